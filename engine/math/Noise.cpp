/*
 * Computes a smooth, repeatable value for a 2D point by blending gradients from the four corners
 * of its unit cell. PerlinNoise wraps the cell indices to 0..255, hashes the corners through the
 * table from Permutation, then mixes along x and after that along y. The table is built on first
 * use and is the only state kept.
 */
#include "engine/math/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/math/Random.h"

namespace eng {
namespace {

// A fixed shuffle of 0..255, doubled so corner hashes need no wrap.
const std::array<uint8_t, 512>& Permutation() {
    static const std::array<uint8_t, 512> table = [] {
        std::array<uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
        // A local generator leaves GlobalRandom's sequence untouched. The seed and the order of
        // draws decide the table, so changing either changes the noise everywhere.
        Random random(0x5eed401full);
        for (int i = 255; i > 0; --i) {
            // The upper bound is exclusive, so i + 1 lets an entry stay in place, as an even
            // shuffle requires.
            int j = random.Range(0, i + 1);
            uint8_t t = p[i];
            p[i] = p[j];
            p[j] = t;
        }
        std::array<uint8_t, 512> doubled{};
        // The largest index used is 255 + 255 + 1 = 511, the last slot.
        for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
        return doubled;
    }();
    return table;
}

// Eight unit gradients, 45 degrees apart.
float Gradient(int hash, float x, float y) {
    constexpr float d = 0.70710678f;
    switch (hash & 7) {
        case 0:
            return x;
        case 1:
            return -x;
        case 2:
            return y;
        case 3:
            return -y;
        case 4:
            return d * (x + y);
        case 5:
            return d * (x - y);
        case 6:
            return d * (-x + y);
        default:
            return d * (-x - y);
    }
}

// The slope is 0 at both 0 and 1, so neighbouring cells join without a crease.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const auto& p = Permutation();
    float fx = std::floor(x), fy = std::floor(y);
    // Wrap the cell index in double so huge coordinates do not overflow an int.
    int xi = static_cast<int>(static_cast<long long>(std::fmod(static_cast<double>(fx), 256.0) + 256.0) & 255);
    // fmod keeps the sign, so 256 is added before masking: a floor of -1 becomes 255.
    int yi = static_cast<int>(static_cast<long long>(std::fmod(static_cast<double>(fy), 256.0) + 256.0) & 255);
    float tx = x - fx, ty = y - fy;
    float u = Fade(tx), v = Fade(ty);
    // The first letter is the x side of the corner and the second the y side, with b the higher
    // one.
    int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
    int ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    float n = Mix(Mix(Gradient(aa, tx, ty), Gradient(ba, tx - 1.0f, ty), u),
                  Mix(Gradient(ab, tx, ty - 1.0f), Gradient(bb, tx - 1.0f, ty - 1.0f), u), v);
    // With unit gradients |n| stays within sqrt(1/2); scale that onto 0..1.
    float out = 0.5f + n * 0.70710678f;
    return out < 0.0f ? 0.0f : (out > 1.0f ? 1.0f : out);
}

}  // namespace eng
