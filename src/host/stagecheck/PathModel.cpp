#include "host/stagecheck/PathModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numbers>
#include <queue>
#include <tuple>
#include <vector>

#include "encounters/WaveInfo.h"
#include "host/stagecheck/FallZones.h"
#include "host/stagecheck/LevelRules.h"
#include "host/stagecheck/RailRide.h"

namespace Kestrun::StageCheck {
namespace {

constexpr float kEps = 1e-3f;
constexpr int kMaxPortals = 64;
constexpr float kFallProbeStep = 0.25f;  // along z between the places a fall is looked for

int DimensionOf(float x) {
    return x > WaveInfo::anotherDimensionPosX * 0.5f ? 1 : 0;
}
float CentreOf(int dim) {
    return dim == 1 ? WaveInfo::anotherDimensionPosX : 0.f;
}

struct Row {
    float z = 0.f;
    int dim = 0;
    bool boss = false;
    std::vector<int> units;  // indices into the stage's units, along z
    std::vector<int> rails;  // indices into the stage's rails whose start is here
};

struct State {
    float z = 0.f;
    int dim = 0;
    float x = 0.f;
    int level = 1;
    float moveFrom = NAN;  // z of the pad whose move is running
    PadMove move = PadMove::Jump;
    uint64_t portalsUsed = 0;
    float normalZ = 0.f;             // how far the normal track has been run
    int rail = -1;                   // the rail whose ride (or hop off) is running
    float railX = 0.f, railZ = 0.f;  // where that rail took the body on
};

class Walker {
  public:
    Walker(const StageFacts& s, const PathModelSettings& cfg) : s_(s), cfg_(cfg) { BuildRows(); }

    PathResult Run() {
        PathResult result;
        if (!s_.boss) return result;
        State start;
        start.z = s_.startZ;
        start.x = s_.startX;
        start.dim = DimensionOf(s_.startX);
        start.level = s_.startLevel;
        start.normalZ = s_.startZ;
        Push(start);
        while (!open_.empty()) {
            const State st = open_.top();
            open_.pop();
            if (Best(st) > st.level) continue;  // a better state took its place
            const Row* row = NextRow(st);
            if (!row) continue;
            const float natural = NaturalX(st, row->z);
            if (row->boss) {
                if (Falls(st, row->z, natural)) continue;
                result.bossReached = true;
                result.bestLevel = std::max(result.bestLevel, st.level);
                continue;
            }
            const float reach = s_.steerSpeed * SteerSeconds(st, row->z);
            for (float x : Places(*row, st, natural))
                if (std::abs(x - natural) <= reach + kEps && !Falls(st, row->z, x)) Push(Enter(st, *row, x));
        }
        return result;
    }

  private:
    void BuildRows() {
        const UnitFacts& boss = *s_.boss;
        const int bossDim = DimensionOf(boss.x);
        // What meets the body along z: a unit, or a rail's start (-1 - its index).
        struct Thing {
            float x, z;
            int level;
            int index;
        };
        std::vector<Thing> order;
        for (int i = 0; i < static_cast<int>(s_.units.size()); ++i) {
            const UnitFacts& u = s_.units[i];
            order.push_back({u.x, u.z, u.fight.level, i});
        }
        for (int i = 0; i < static_cast<int>(s_.rails.size()); ++i)
            order.push_back({s_.rails[i].x, s_.rails[i].z, 0, -1 - i});
        // What lies past the boss on its own track belongs to the end game.
        std::erase_if(order, [&](const Thing& t) { return DimensionOf(t.x) == bossDim && t.z >= boss.z; });
        std::sort(order.begin(), order.end(), [](const Thing& a, const Thing& b) {
            return std::tie(a.z, a.level, a.index) < std::tie(b.z, b.level, b.index);
        });
        for (int dim = 0; dim < 2; ++dim) {
            for (const Thing& t : order) {
                if (DimensionOf(t.x) != dim) continue;
                if (rows_.empty() || rows_.back().dim != dim || t.z - rows_.back().z >= cfg_.rowDepth)
                    rows_.push_back({t.z, dim, false, {}, {}});
                if (t.index >= 0)
                    rows_.back().units.push_back(t.index);
                else
                    rows_.back().rails.push_back(-1 - t.index);
            }
        }
        rows_.push_back({boss.z, bossDim, true, {}, {}});
        std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.z < b.z; });
    }

    const Row* NextRow(const State& st) const {
        for (const Row& r : rows_)
            if (r.dim == st.dim && r.z > st.z + kEps) return &r;
        return nullptr;
    }

    bool Moving(const State& st) const { return !std::isnan(st.moveFrom); }
    bool Riding(const State& st) const { return st.rail >= 0; }

    // The running rail ride, made once for each place a rail took a body on.
    const std::vector<RidePoint>& Ride(const State& st) const {
        const auto key = std::make_tuple(st.rail, Cm(st.railX), Cm(st.railZ));
        auto it = rides_.find(key);
        if (it == rides_.end())
            it = rides_.emplace(key, RideFrom(s_.rails[st.rail], {st.railX, 0.f, st.railZ}, s_.runSpeed))
                     .first;
        return it->second;
    }
    // Seconds since the rail took the body on when it is at `z`, past the ride too.
    float RideSeconds(const State& st, float z) const {
        const std::vector<RidePoint>& ride = Ride(st);
        if (z <= ride.back().z) return RideAt(ride, z).seconds;
        return ride.back().seconds + (z - ride.back().z) / s_.runSpeed;
    }
    // Whether the body at `z` is still held on the rail (no steering).
    bool OnRail(const State& st, float z) const { return Riding(st) && z <= LetOff(Ride(st)).z + kEps; }
    static bool OnWall(PadMove m) { return m == PadMove::WallRideLeft || m == PadMove::WallRideRight; }

    // Where the next wall-ride end takes a rider off the wall (never, when
    // the stage has none past the pad).
    float RideEnd(float padZ) const {
        for (float z : s_.wallRideEnds)
            if (z > padZ + kEps) return z;
        return std::numeric_limits<float>::infinity();
    }
    float WallEnterLength() const { return s_.runSpeed * cfg_.wallEnterSeconds; }
    // Along z from the pad to where the rider leaves the wall.
    float WallLength(const State& st) const {
        return std::max(RideEnd(st.moveFrom) - st.moveFrom, WallEnterLength());
    }
    // Seconds from the pad until the wall is left.
    float WallSeconds(const State& st) const {
        return cfg_.wallEnterSeconds +
               (WallLength(st) - WallEnterLength()) / (s_.runSpeed * cfg_.wallForwardRate);
    }

    // The running move's length along z and in seconds.
    float MoveLength(const State& st) const {
        const float v = s_.runSpeed;
        switch (st.move) {
            case PadMove::Jump:
                return v * cfg_.jumpForwardRate * cfg_.jumpSeconds;
            case PadMove::FlashStrike:
                return v * cfg_.strikeSeconds * (cfg_.strikeForwardRate - cfg_.strikeSlowdown * 0.5f);
            default:
                return WallLength(st) + v * cfg_.wallExitSeconds;
        }
    }
    float MoveSeconds(const State& st) const {
        switch (st.move) {
            case PadMove::Jump:
                return cfg_.jumpSeconds;
            case PadMove::FlashStrike:
                return cfg_.strikeSeconds;
            default:
                return WallSeconds(st) + cfg_.wallExitSeconds;
        }
    }
    // Seconds since the pad at `dz` past it, within the move.
    float TimeInMove(const State& st, float dz) const {
        const float v = s_.runSpeed;
        switch (st.move) {
            case PadMove::Jump:
                return dz / (v * cfg_.jumpForwardRate);
            case PadMove::FlashStrike: {
                // dz / v = r t - s t^2 / (2 T): the leap slows as it goes.
                const float r = cfg_.strikeForwardRate;
                const float k = cfg_.strikeSlowdown / cfg_.strikeSeconds;
                if (k <= 0.f) return dz / (v * r);
                return (r - std::sqrt(std::max(0.f, r * r - 2.f * k * dz / v))) / k;
            }
            default: {
                const float enter = WallEnterLength();
                const float wall = WallLength(st);
                if (dz < enter) return dz / v;
                if (dz < wall) return cfg_.wallEnterSeconds + (dz - enter) / (v * cfg_.wallForwardRate);
                return WallSeconds(st) + (dz - wall) / v;
            }
        }
    }
    // Seconds since the pad when the body is at `z`, past the move too.
    float TimeSincePad(const State& st, float z) const {
        const float dz = z - st.moveFrom;
        const float length = MoveLength(st);
        if (dz >= length) return MoveSeconds(st) + (dz - length) / s_.runSpeed;
        return TimeInMove(st, std::max(dz, 0.f));
    }

    // Seconds to run from the state to `z`: the move sets the pace.
    float Seconds(const State& st, float z) const {
        if (Riding(st)) return RideSeconds(st, z) - RideSeconds(st, st.z);
        if (!Moving(st)) return (z - st.z) / s_.runSpeed;
        return TimeSincePad(st, z) - TimeSincePad(st, st.z);
    }

    // Of those seconds, the ones the player can steer in: not on the way
    // out to the wall nor along it.
    float SteerSeconds(const State& st, float z) const {
        if (Riding(st)) {
            const float from = std::max(RideSeconds(st, st.z), LetOff(Ride(st)).seconds);
            return std::max(0.f, RideSeconds(st, z) - from);
        }
        if (!Moving(st) || !OnWall(st.move)) return Seconds(st, z);
        const float from = std::max(TimeSincePad(st, st.z), WallSeconds(st));
        return std::max(0.f, TimeSincePad(st, z) - from);
    }

    float HeightAt(const State& st, float z) const {
        if (Riding(st)) return z > Ride(st).back().z ? 0.f : RideAt(Ride(st), z).y;
        if (!Moving(st) || z < st.moveFrom || z - st.moveFrom >= MoveLength(st)) return 0.f;
        const float t = TimeInMove(st, z - st.moveFrom);
        const float pi = std::numbers::pi_v<float>;
        switch (st.move) {
            case PadMove::Jump:
                return std::sin(pi * t / cfg_.jumpSeconds) * cfg_.jumpHeight;
            case PadMove::FlashStrike:
                return std::sin(pi * t / cfg_.strikeSeconds) * cfg_.strikeHeight;
            default: {
                if (t < cfg_.wallEnterSeconds) return cfg_.wallHeight * t / cfg_.wallEnterSeconds;
                const float off = t - WallSeconds(st);
                if (off <= 0.f) return cfg_.wallHeight;
                return cfg_.wallHeight * std::max(0.f, 1.f - off / cfg_.wallExitSeconds);
            }
        }
    }

    // Where the body is at `z` without steering: a wall ride carries it out
    // to the wall, holds it there and drifts it back toward the middle.
    float NaturalX(const State& st, float z) const {
        if (Riding(st)) {
            // On the rail the curve places the body; off it, it goes straight on.
            const RidePoint& off = LetOff(Ride(st));
            if (z <= off.z) return RideAt(Ride(st), z).x;
            return st.z >= off.z ? st.x : off.x;
        }
        if (!Moving(st) || !OnWall(st.move)) return st.x;
        const float side = st.move == PadMove::WallRideLeft ? -1.f : 1.f;
        const float c = CentreOf(st.dim);
        const float wallX = c + side * (s_.moveMaxX + cfg_.wallOutset);
        const float ts = TimeSincePad(st, st.z);
        const float tz = TimeSincePad(st, z);
        const float te = cfg_.wallEnterSeconds;
        const float off = WallSeconds(st);
        if (tz <= te) {
            if (ts >= te) return wallX;
            return wallX - (wallX - st.x) * (1.f - tz / te) / (1.f - ts / te);
        }
        if (tz <= off) return wallX;
        const float startX = ts >= off ? st.x : wallX;
        const float drift = std::max(0.f, std::min(tz, off + cfg_.wallExitSeconds) - std::max(ts, off));
        const float x = startX - side * cfg_.wallExitDrift * drift;
        return std::clamp(x, c - s_.moveMaxX - cfg_.wallOutset, c + s_.moveMaxX + cfg_.wallOutset);
    }

    // Whether the body, going from the state to `x` at `z` (steering evenly
    // along the way), touches a fall zone.
    bool Falls(const State& st, float z, float x) const {
        if (z <= st.z || std::none_of(s_.fallZones.begin(), s_.fallZones.end(),
                                      [&](const FallZoneFacts& f) { return f.zTo >= st.z && f.zFrom <= z; }))
            return false;
        const float shift = x - NaturalX(st, z);
        const int steps = std::max(1, static_cast<int>(std::ceil((z - st.z) / kFallProbeStep)));
        for (int k = 0; k <= steps; ++k) {
            const float share = static_cast<float>(k) / static_cast<float>(steps);
            const float at = st.z + (z - st.z) * share;
            if (FallZoneAt(s_, NaturalX(st, at) + shift * share, HeightAt(st, at), at)) return true;
        }
        return false;
    }

    std::vector<float> Places(const Row& row, const State& st, float natural) const {
        const float c = CentreOf(row.dim);
        const float m = s_.moveMaxX;
        std::vector<float> out;
        for (float x = -m; x <= m + kEps; x += cfg_.laneStep) out.push_back(c + x);
        for (int i : row.units) {
            const UnitFacts& u = s_.units[i];
            const float r = u.slideHalfRange.value_or(0.f);
            out.push_back(u.x);
            if (r > 0.f) out.push_back(std::clamp(st.x, u.x - r, u.x + r));
        }
        for (float& x : out) x = std::clamp(x, c - m, c + m);
        out.push_back(natural);  // where the body goes by itself (beside the lane on a wall)
        return out;
    }

    bool Touches(const UnitFacts& u, float x, float y) const {
        const float r = u.slideHalfRange.value_or(0.f);
        const float dx = std::max(0.f, std::abs(x - u.x) - r);
        if (dx >= u.halfWidth + s_.playerHalfWidth) return false;
        return y < u.top && y + s_.playerHeight > u.bottom;
    }

    State Enter(const State& from, const Row& row, float x) {
        State st = from;
        st.z = row.z;
        st.x = x;
        if (Moving(from) && row.z - from.moveFrom >= MoveLength(from)) st.moveFrom = NAN;
        if (Riding(from) && row.z > Ride(from).back().z) st.rail = -1;
        if (st.dim == 0) st.normalZ = std::max(st.normalZ, st.z);
        const float y = HeightAt(from, row.z);
        for (int i : row.units) {
            const UnitFacts& u = s_.units[i];
            if (!Touches(u, x, y)) continue;
            st.level = Contact(st.level, u.fight).level;
            const uint64_t bit = i < kMaxPortals ? (uint64_t{1} << i) : 0;
            switch (u.type) {
                case E_UnitType::E_JUMPPAD:
                    // The new move cuts off the running one, a rail ride too.
                    st.move = u.pad;
                    st.moveFrom = u.z;
                    st.rail = -1;
                    break;
                case E_UnitType::E_PORTAL:
                    if (st.dim == 0 && !(st.portalsUsed & bit) && st.level >= u.fight.initialLevel) {
                        st.portalsUsed |= bit;
                        st.dim = 1;
                        st.x += WaveInfo::anotherDimensionPosX;
                        st.moveFrom = NAN;
                        st.rail = -1;
                        return st;  // the rest of this row is on the other track
                    }
                    break;
                case E_UnitType::E_PORTAL_OUT:
                    if (st.dim == 1) {
                        st.dim = 0;
                        st.x -= WaveInfo::anotherDimensionPosX;
                        const float back = s_.portalObjZ ? *s_.portalObjZ + cfg_.returnOffsetZ : st.z;
                        st.z = std::max(back, st.normalZ);
                        st.moveFrom = NAN;
                        st.rail = -1;
                        return st;
                    }
                    break;
                default:
                    break;
            }
        }
        // A rail's start takes on a body that touches it, unless the body is
        // held on a rail already; whatever move ran is cut off.
        for (int r : row.rails) {
            const RailFacts& rail = s_.rails[r];
            if (OnRail(st, row.z)) break;
            if (std::abs(x - rail.x) >= rail.halfWidth + s_.playerHalfWidth) continue;
            if (!(y < rail.top && y + s_.playerHeight > rail.bottom)) continue;
            st.rail = r;
            st.railX = x;
            st.railZ = row.z;
            st.moveFrom = NAN;
        }
        return st;
    }

    using Key = std::tuple<long, int, long, long, int, uint64_t, long, int, long, long>;
    static long Cm(float v) { return std::isnan(v) ? -1000000000L : std::lround(v * 100.f); }
    static Key KeyOf(const State& st) {
        return {Cm(st.z),
                st.dim,
                Cm(st.x),
                Cm(st.moveFrom),
                static_cast<int>(st.move),
                st.portalsUsed,
                Cm(st.normalZ),
                st.rail,
                st.rail >= 0 ? Cm(st.railX) : 0L,
                st.rail >= 0 ? Cm(st.railZ) : 0L};
    }
    int Best(const State& st) const {
        auto it = best_.find(KeyOf(st));
        return it == best_.end() ? -1 : it->second;
    }
    void Push(const State& st) {
        auto [it, fresh] = best_.try_emplace(KeyOf(st), st.level);
        if (!fresh) {
            if (it->second >= st.level) return;
            it->second = st.level;
        }
        open_.push(st);
    }

    struct Later {
        bool operator()(const State& a, const State& b) const { return a.z > b.z; }
    };

    const StageFacts& s_;
    const PathModelSettings& cfg_;
    std::vector<Row> rows_;
    mutable std::map<std::tuple<int, long, long>, std::vector<RidePoint>> rides_;
    std::map<Key, int> best_;
    std::priority_queue<State, std::vector<State>, Later> open_;
};

}  // namespace

PathResult BestLevelAtBoss(const StageFacts& stage, const PathModelSettings& settings) {
    return Walker(stage, settings).Run();
}

}  // namespace Kestrun::StageCheck
