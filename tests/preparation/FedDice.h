#pragma once
// A fed number sequence for the draws' tests: each die names the n that Random(n) must be asked
// for and the value it answers.
#include "common/UnitUtiles.h"

#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace fed {

// Random(n) is asked for n and answers value (0 to n - 1).
struct Die {
    int n;
    int value;
};
inline Die D20(int d) { return {20, d - 1}; }
inline Die D100(int d) { return {100, d - 1}; }
inline Die Pick(int low, int high, int v) { return {high - low + 1, v - low}; }

// Installs a fed sequence for the scope; a question beyond it or with another n fails the test.
class Fed {
public:
    explicit Fed(std::vector<Die> dice) : dice_(dice.begin(), dice.end())
    {
        SetRandomSource([this](int n) {
            if (dice_.empty()) {
                ADD_FAILURE() << "Random(" << n << ") asked beyond the sequence";
                return 0;
            }
            const Die die = dice_.front();
            dice_.pop_front();
            EXPECT_EQ(die.n, n) << "Random asked in another order";
            return die.value < n ? die.value : 0;
        });
    }
    ~Fed() { SetRandomSource({}); }
    std::size_t left() const { return dice_.size(); }

private:
    std::deque<Die> dice_;
};

} // namespace fed
