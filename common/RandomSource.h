#pragma once
#include <functional>

// The number generator: uniform 0..n-1 (0 for n <= 0), seeded from the clock.
int Random(int n);
void Randomize();
// Test seam: while set, Random(n) returns source(n) instead of drawing.
void SetRandomSource(std::function<int(int)> source);
// True while a source is set: the dice then ask it even for a die that has one outcome.
bool RandomSourceSet();
