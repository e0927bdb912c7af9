#pragma once
#include <cstdint>

namespace eng {

// Deterministic random source (xoshiro256**, seeded through splitmix64): the same seed gives the
// same draws on every platform, which the headless runs and scenario scripts rely on.
class Random {
   public:
    explicit Random(uint64_t seed);

    void Seed(uint64_t seed);
    // Uniform in [minInclusive, maxExclusive); an empty range gives minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both ends included; min > max works the same way reversed.
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float Value();
    uint64_t Next();

   private:
    uint64_t state[4];
};

// The game's draws. Seeded unpredictably at first use unless SeedGlobalRandom ran first
// (`--seed N`, tests). Main thread only.
Random& GlobalRandom();
void SeedGlobalRandom(uint64_t seed);

}  // namespace eng
