#pragma once
// Random sources installed for one scope, so a draw's values are known: a fed sequence (with or
// without the n each answer is for) or a fixed rule. The program's own source is back at the end.
#include "common/RandomSource.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace testing_support {

// Installs source as Random's answer until the end of the scope.
class ScopedRandom {
public:
    explicit ScopedRandom(std::function<int(int)> source) { SetRandomSource(std::move(source)); }
    ~ScopedRandom() { SetRandomSource({}); }
    ScopedRandom(const ScopedRandom&) = delete;
    ScopedRandom& operator=(const ScopedRandom&) = delete;
};

// Every die at its lowest face.
inline int LowestRoll(int) { return 0; }
// Every die at its highest face, n - 1.
inline int HighestRoll(int n) { return n > 0 ? n - 1 : 0; }
// value for every Random(n) it fits, 0 for the others.
inline std::function<int(int)> ConstantRoll(int value)
{
    return [value](int n) { return value < n ? value : 0; };
}

// Random(n) is asked for n and answers value (0 to n - 1).
struct Die {
    int n;
    int value;
};
inline Die D20(int d) { return {20, d - 1}; }
inline Die D100(int d) { return {100, d - 1}; }
inline Die Pick(int low, int high, int v) { return {high - low + 1, v - low}; }

namespace detail {

// The queue behind both fed sources; a die of n 0 answers whatever n is asked.
class FedQueue {
public:
    enum class Fit { Exact, Wrap };

    FedQueue(std::deque<Die> dice, Fit fit)
        : dice_(std::move(dice))
        , fit_(fit)
        , source_([this](int n) { return Answer(n); })
    {
    }

    std::size_t left() const { return dice_.size(); }
    bool AllUsed() const { return dice_.empty(); }
    // The n of each Random(n), in order.
    const std::vector<int>& asked() const { return asked_; }

private:
    int Answer(int n)
    {
        asked_.push_back(n);
        if (dice_.empty()) {
            ADD_FAILURE() << "Random(" << n << ") asked beyond the sequence";
            return 0;
        }
        const Die die = dice_.front();
        dice_.pop_front();
        if (die.n != 0) {
            EXPECT_EQ(die.n, n) << "Random asked in another order";
            return die.value < n ? die.value : 0;
        }
        if (fit_ == Fit::Wrap) return die.value % n;
        EXPECT_TRUE(die.value >= 0 && die.value < n) << die.value << " fed to Random(" << n << ")";
        return die.value;
    }

    std::deque<Die> dice_;
    Fit fit_;
    std::vector<int> asked_;
    ScopedRandom source_;
};

inline std::deque<Die> AnyN(const std::vector<int>& values)
{
    std::deque<Die> dice;
    for (int v : values) dice.push_back({0, v});
    return dice;
}

} // namespace detail

// A fed sequence of dice: each Random(n) must be asked for the n of the next die, in order; a
// question beyond the sequence or with another n fails the test.
class FedDice : public detail::FedQueue {
public:
    explicit FedDice(std::vector<Die> dice)
        : FedQueue({dice.begin(), dice.end()}, Fit::Exact)
    {
    }
};

// A fed sequence of answers for whatever n is asked; each must lie in 0..n-1 (Exact) or is taken
// modulo n (Wrap, for a list that serves dice of several sizes). A question beyond it fails.
class FedRandom : public detail::FedQueue {
public:
    using FedQueue::Fit;
    explicit FedRandom(const std::vector<int>& values, Fit fit = Fit::Exact)
        : FedQueue(detail::AnyN(values), fit)
    {
    }
};

} // namespace testing_support
