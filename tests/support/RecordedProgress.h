#pragma once
// A progress that keeps every step it is told, as (done, total), and answers to stop from a
// step on.
#include "platform/Progress.h"

#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace testing_support {

struct RecordedProgress : platform::Progress {
    using Steps = std::vector<std::pair<std::size_t, std::size_t>>;
    explicit RecordedProgress(std::size_t stopAt = std::numeric_limits<std::size_t>::max())
        : stopAt(stopAt)
    {
    }
    bool Step(std::size_t done, std::size_t total) override
    {
        steps.emplace_back(done, total);
        return done < stopAt;
    }
    Steps steps;
    std::size_t stopAt;
};

} // namespace testing_support
