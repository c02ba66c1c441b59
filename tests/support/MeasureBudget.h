#pragma once
// The budget of the text measures kept (platform/TextMeasures) for one test: set and emptied at
// the start, the program's budget and an empty cache again at the end.
#include "platform/TextMeasures.h"

#include <cstddef>

namespace testing_support {

class MeasureBudget {
public:
    explicit MeasureBudget(std::size_t bytes) { platform::TextMeasures().setBudget(bytes); }
    ~MeasureBudget() { platform::TextMeasures().setBudget(platform::TextMeasureCache::DefaultBudget); }
    MeasureBudget(const MeasureBudget&) = delete;
    MeasureBudget& operator=(const MeasureBudget&) = delete;
};

} // namespace testing_support
