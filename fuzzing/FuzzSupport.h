#pragma once
// Shared by the fuzz targets: the input cut into parts, the number generator fed from the input
// (so that a run depends on its input alone), and a check that stops the run on a broken rule.
#include "common/RandomSource.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// Every target defines this; libFuzzer calls it, and so does the replay program.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

[[noreturn]] inline void Fail(const char* file, int line, const char* rule)
{
    std::fprintf(stderr, "%s:%d: rule broken: %s\n", file, line, rule);
    std::abort();
}

#define FUZZ_CHECK(rule) ((rule) ? (void)0 : ::fuzz::Fail(__FILE__, __LINE__, #rule))

inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at each of the first (count - 1) occurrences of the marker; missing parts are
// empty. Seeds stay readable: parts are written one after the other with the marker between.
inline std::vector<std::string_view> SplitParts(std::string_view input, std::string_view marker, std::size_t count)
{
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        const std::size_t at = input.find(marker);
        if (at == std::string_view::npos) break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + marker.size());
    }
    parts.push_back(input);
    parts.resize(count);
    return parts;
}

// Takes small decisions from the front of the input, 0 once it is used up.
class Bytes {
public:
    explicit Bytes(std::string_view input)
        : input_(input)
    {
    }
    std::uint8_t next()
    {
        if (input_.empty()) return 0;
        const auto b = static_cast<std::uint8_t>(input_.front());
        input_.remove_prefix(1);
        return b;
    }
    // A count of bytes taken as a text, at most what is left.
    std::string_view take(std::size_t n)
    {
        if (n > input_.size()) n = input_.size();
        std::string_view taken = input_.substr(0, n);
        input_.remove_prefix(n);
        return taken;
    }
    std::string_view rest() const { return input_; }

private:
    std::string_view input_;
};

// Thrown by a FedRandom that was given a budget, at the first question past it: ends an input
// whose draws are all legitimate but too many to be worth the fuzzer's time.
struct OutOfDice { };

// Random(n) answers from the given bytes for the scope, then from a generator with a fixed seed,
// so that every run of one input draws the same numbers. It counts the questions asked and,
// given a budget (questions, > 0), throws OutOfDice past it.
class FedRandom {
public:
    explicit FedRandom(std::string_view feed = {}, long long budget = 0)
        : feed_(feed)
        , budget_(budget)
    {
        SetRandomSource([this](int n) { return answer(n); });
    }
    ~FedRandom() { SetRandomSource({}); }
    FedRandom(const FedRandom&) = delete;
    FedRandom& operator=(const FedRandom&) = delete;

    long long asked() const { return asked_; }

private:
    int answer(int n)
    {
        if (budget_ > 0 && asked_ >= budget_) throw OutOfDice{};
        ++asked_;
        if (n <= 1) return 0;
        std::uint32_t v;
        if (feed_.size() >= 2) {
            v = static_cast<std::uint32_t>(static_cast<std::uint8_t>(feed_[0]))
                | static_cast<std::uint32_t>(static_cast<std::uint8_t>(feed_[1])) << 8;
            feed_.remove_prefix(2);
        } else {
            // splitmix64
            std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            v = static_cast<std::uint32_t>(z ^ (z >> 31));
        }
        return static_cast<int>(v % static_cast<std::uint32_t>(n));
    }

    std::string_view feed_;
    std::uint64_t state_ = 0x5EED;
    long long budget_ = 0;
    long long asked_ = 0;
};

} // namespace fuzz
