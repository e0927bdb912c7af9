#include "engine/math/Random.h"

#include <chrono>
#include <random>

namespace eng {
namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

constexpr uint64_t RotL(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t UnpredictableSeed() {
    std::random_device device;
    uint64_t s = (static_cast<uint64_t>(device()) << 32) ^ device();
    return s ^ static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
    // splitmix64 spreads any seed, 0 included, over a state that is never all zeros.
    for (uint64_t& s : state) s = SplitMix64(seed);
}

uint64_t Random::Next() {
    uint64_t result = RotL(state[1] * 5, 7) * 9;
    uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotL(state[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Reject the top sliver that would make low results more likely than high ones.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Value() {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes 1 reachable.
    constexpr float top = 16777215.0f;
    return static_cast<float>(Next() >> 40) / top;
}

float Random::Range(float min, float max) {
    float r = min + (max - min) * Value();
    float lo = min < max ? min : max, hi = min < max ? max : min;
    return r < lo ? lo : (r > hi ? hi : r);
}

Random& GlobalRandom() {
    static Random random(UnpredictableSeed());
    return random;
}

void SeedGlobalRandom(uint64_t seed) { GlobalRandom().Seed(seed); }

}  // namespace eng
