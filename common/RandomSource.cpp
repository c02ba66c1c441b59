/*
 * Draws from one shared Mersenne Twister, unless a replacement source is set, which Random then
 * asks first.
 */
#include "common/RandomSource.h"

#include <chrono>
#include <random>

// ---- Number generator ------------------------------------------------------------------------

namespace {

std::mt19937& Generator()
{
    static std::mt19937 generator(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

std::function<int(int)>& RandomSource()
{
    static std::function<int(int)> source;
    return source;
}

// Seeded when the program starts.
const bool g_seeded = (Randomize(), true);

} // namespace

int Random(int n)
{
    if (auto& source = RandomSource()) return source(n);
    // The distribution needs a lower bound no greater than the upper one, so n of 0 or less must
    // stop here.
    if (n <= 1) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(Generator());
}

void Randomize()
{
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Both halves of the clock count go into the seed.
    std::seed_seq seq{static_cast<unsigned>(now), static_cast<unsigned>(static_cast<unsigned long long>(now) >> 32)};
    Generator().seed(seq);
}

// An empty function brings the generator back.
void SetRandomSource(std::function<int(int)> source) { RandomSource() = std::move(source); }

bool RandomSourceSet() { return static_cast<bool>(RandomSource()); }
