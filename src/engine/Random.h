// Seeded random numbers that come out the same on every platform: std::mt19937
// (whose output the standard fixes) with our own mapping to ranges, since the
// standard distributions differ between standard libraries.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

// One random stream. Not thread-safe: each thread that needs numbers owns a source.
class RandomSource {
  public:
    static constexpr uint32_t kDefaultSeed = 5489u;  // std::mt19937's own default

    explicit RandomSource(uint32_t seed = kDefaultSeed) { InitState(seed); }

    void InitState(uint32_t seed);
    uint32_t Seed() const { return seed_; }

    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // Uniform between the two bounds, both included (either order).
    float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    float Value();
    // The next raw 32-bit output of the generator.
    uint32_t NextUInt() { return engine_(); }

  private:
    std::mt19937 engine_;
    uint32_t seed_ = kDefaultSeed;
};

// The engine-wide stream, for game code (main thread only). It starts from
// RandomSource::kDefaultSeed, so a program that never seeds still plays the same
// every time; the application seeds it (from --seed, or the clock).
class Random {
  public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();
    static uint32_t Seed();
    static RandomSource& Shared();
};

}  // namespace engine
