#pragma once

namespace eng {

// Classic 2D gradient noise mapped to [0, 1]; 0.5 on every integer lattice point, smooth between.
// The same inputs give the same value on every run. Repeats every 256 units on each axis.
float PerlinNoise(float x, float y);

}  // namespace eng
