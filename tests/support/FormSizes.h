#pragma once
// Shared by the tests of the dialogs that grow.
#include "platform/Form.h"

#include <QScreen>
#include <QSize>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

// A form left at a size far beyond the screen: made again, its whole window, frame included, is
// on the screen, unless the form needs more. `then` looks further at the form made again.
inline void ExpectASizeLeftOnALargerScreenCutToThisOne(
    const std::function<std::unique_ptr<platform::Form>()>& make, const std::function<void(platform::Form&)>& then = {})
{
    QSize least;
    {
        std::unique_ptr<platform::Form> form = make();
        least = form->minimumSize();
        form->show();
        form->resize(5000, 4000);
        ASSERT_EQ(form->size(), QSize(5000, 4000));
        form->hide();
    }
    std::unique_ptr<platform::Form> form = make();
    form->show();
    const QSize frame = form->frameGeometry().size() - form->size();
    EXPECT_EQ(form->frameGeometry().size(), form->screen()->availableGeometry().size().expandedTo(least + frame));
    if (then) then(*form);
    form->hide();
}

} // namespace testing_support
