#pragma once

// Puts every piece of class-wide game state back as a new process has it. Tests and benchmarks
// start each run with this one call, so state added later cannot be missed by one of them.
void ResetGameStateForTests();
