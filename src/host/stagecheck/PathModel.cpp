#include "host/stagecheck/PathModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <queue>
#include <tuple>
#include <vector>

#include "encounters/WaveInfo.h"
#include "host/stagecheck/LevelRules.h"

namespace Kestrun::StageCheck {
namespace {

constexpr float kEps = 1e-3f;
constexpr int kMaxPortals = 64;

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
};

struct State {
    float z = 0.f;
    int dim = 0;
    float x = 0.f;
    int level = 1;
    float jumpFrom = NAN;  // z where the running jump began
    uint64_t portalsUsed = 0;
    float normalZ = 0.f;  // how far the normal track has been run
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
            if (row->boss) {
                result.bossReached = true;
                result.bestLevel = std::max(result.bestLevel, st.level);
                continue;
            }
            const float reach = s_.steerSpeed * Seconds(st, row->z);
            for (float x : Places(*row, st))
                if (std::abs(x - st.x) <= reach + kEps) Push(Enter(st, *row, x));
        }
        return result;
    }

  private:
    void BuildRows() {
        const UnitFacts& boss = *s_.boss;
        const int bossDim = DimensionOf(boss.x);
        std::vector<int> order;
        for (int i = 0; i < static_cast<int>(s_.units.size()); ++i) {
            const UnitFacts& u = s_.units[i];
            // What lies past the boss on its own track belongs to the end game.
            if (DimensionOf(u.x) == bossDim && u.z >= boss.z) continue;
            order.push_back(i);
        }
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const UnitFacts& ua = s_.units[a];
            const UnitFacts& ub = s_.units[b];
            return std::tie(ua.z, ua.fight.level) < std::tie(ub.z, ub.fight.level);
        });
        for (int dim = 0; dim < 2; ++dim) {
            for (int i : order) {
                const UnitFacts& u = s_.units[i];
                if (DimensionOf(u.x) != dim) continue;
                if (rows_.empty() || rows_.back().dim != dim || u.z - rows_.back().z >= cfg_.rowDepth)
                    rows_.push_back({u.z, dim, false, {}});
                rows_.back().units.push_back(i);
            }
        }
        rows_.push_back({boss.z, bossDim, true, {}});
        std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.z < b.z; });
    }

    const Row* NextRow(const State& st) const {
        for (const Row& r : rows_)
            if (r.dim == st.dim && r.z > st.z + kEps) return &r;
        return nullptr;
    }

    float JumpEnd(const State& st) const {
        return std::isnan(st.jumpFrom) ? st.z
                                       : st.jumpFrom + s_.runSpeed * cfg_.jumpForwardRate * cfg_.jumpSeconds;
    }

    // Seconds to run from the state to `z`: faster along the rest of a jump.
    float Seconds(const State& st, float z) const {
        const float inJump = std::clamp(JumpEnd(st), st.z, z) - st.z;
        const float onFoot = (z - st.z) - inJump;
        return inJump / (s_.runSpeed * cfg_.jumpForwardRate) + onFoot / s_.runSpeed;
    }

    float HeightAt(const State& st, float z) const {
        if (std::isnan(st.jumpFrom) || z < st.jumpFrom || z >= JumpEnd(st)) return 0.f;
        const float t = (z - st.jumpFrom) / (s_.runSpeed * cfg_.jumpForwardRate);
        return std::sin(std::numbers::pi_v<float> * t / cfg_.jumpSeconds) * cfg_.jumpHeight;
    }

    std::vector<float> Places(const Row& row, const State& st) const {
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
        if (!std::isnan(st.jumpFrom) && st.z >= JumpEnd(from)) st.jumpFrom = NAN;
        if (st.dim == 0) st.normalZ = std::max(st.normalZ, st.z);
        const float y = HeightAt(from, row.z);
        for (int i : row.units) {
            const UnitFacts& u = s_.units[i];
            if (!Touches(u, x, y)) continue;
            st.level = Contact(st.level, u.fight).level;
            const uint64_t bit = i < kMaxPortals ? (uint64_t{1} << i) : 0;
            switch (u.type) {
                case E_UnitType::E_JUMPPAD:
                    st.jumpFrom = u.z;
                    break;
                case E_UnitType::E_PORTAL:
                    if (st.dim == 0 && !(st.portalsUsed & bit) && st.level >= u.fight.initialLevel) {
                        st.portalsUsed |= bit;
                        st.dim = 1;
                        st.x += WaveInfo::anotherDimensionPosX;
                        st.jumpFrom = NAN;
                        return st;  // the rest of this row is on the other track
                    }
                    break;
                case E_UnitType::E_PORTAL_OUT:
                    if (st.dim == 1) {
                        st.dim = 0;
                        st.x -= WaveInfo::anotherDimensionPosX;
                        const float back = s_.portalObjZ ? *s_.portalObjZ + cfg_.returnOffsetZ : st.z;
                        st.z = std::max(back, st.normalZ);
                        st.jumpFrom = NAN;
                        return st;
                    }
                    break;
                default:
                    break;
            }
        }
        return st;
    }

    using Key = std::tuple<long, int, long, long, uint64_t, long>;
    static long Cm(float v) { return std::isnan(v) ? -1000000000L : std::lround(v * 100.f); }
    static Key KeyOf(const State& st) {
        return {Cm(st.z), st.dim, Cm(st.x), Cm(st.jumpFrom), st.portalsUsed, Cm(st.normalZ)};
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
    std::map<Key, int> best_;
    std::priority_queue<State, std::vector<State>, Later> open_;
};

}  // namespace

PathResult BestLevelAtBoss(const StageFacts& stage, const PathModelSettings& settings) {
    return Walker(stage, settings).Run();
}

}  // namespace Kestrun::StageCheck
