#pragma once
// Shared by the tests of the dialogs that grow.
#include "platform/Form.h"
#include "platform/WindowState.h"
#include "tests/support/TestSupport.h"

#include <QScreen>
#include <QSize>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class GrowingDialogs : public ::testing::Test {
protected:
    // Every run of the test starts as the first run of the program.
    void SetUp() override { platform::Settings().clear(); }
    void TearDown() override { platform::Settings().clear(); }

    ScriptedDialogs dialogs;
};

using MakeForm = std::function<std::unique_ptr<platform::Form>()>;

// A form opened the first time: at its least size, which `then` looks at further, and which it
// cannot be made smaller than.
inline void ExpectItOpensAtItsLeastSize(const MakeForm& make, const std::function<void(platform::Form&)>& then)
{
    std::unique_ptr<platform::Form> form = make();
    form->show();
    EXPECT_EQ(form->size(), form->minimumSize());
    then(*form);
    const QSize least = form->size();
    form->resize(least / 2);
    EXPECT_EQ(form->size(), least);
    form->hide();
}

// A form left larger, as far as the screen has room for: made again, it opens at that size, and
// what grows with it (`growers`) is laid out at that size before it is shown.
inline void ExpectANewOneOpensAtTheSizeTheLastOneWasLeftAt(
    const MakeForm& make, const std::function<std::vector<QWidget*>(platform::Form&)>& growers)
{
    QSize left;
    std::vector<QSize> grown;
    {
        std::unique_ptr<platform::Form> form = make();
        form->show();
        const QSize room = form->screen()->availableGeometry().size() - (form->frameGeometry().size() - form->size());
        const QSize larger = (form->size() + QSize(120, 90)).boundedTo(room);
        ASSERT_TRUE(larger.width() > form->width() || larger.height() > form->height());
        form->resize(larger.expandedTo(form->size()));
        left = form->size();
        for (const QWidget* w : growers(*form)) grown.push_back(w->size());
        form->hide();
    }
    std::unique_ptr<platform::Form> form = make();
    const auto expectGrown = [&] {
        const std::vector<QWidget*> now = growers(*form);
        ASSERT_EQ(now.size(), grown.size());
        for (std::size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i]->size(), grown[i]) << now[i]->objectName().toStdString();
    };
    // Laid out before it is shown: what the form reads of its widgets is true.
    EXPECT_EQ(form->size(), left);
    expectGrown();
    form->show();
    EXPECT_EQ(form->size(), left);
    expectGrown();
    form->hide();
}

// A form left at a size far beyond the screen: made again, its whole window, frame included, is
// on the screen, unless the form needs more. `then` looks further at the form made again.
inline void ExpectASizeLeftOnALargerScreenCutToThisOne(
    const MakeForm& make, const std::function<void(platform::Form&)>& then = {})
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
