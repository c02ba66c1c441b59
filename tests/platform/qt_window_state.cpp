// Window sizes kept in the user's settings: the size fitted to the screen, what is not a usable
// size ignored, the normal size kept for a maximized window.
#include "platform/WindowState.h"

#include <QCoreApplication>
#include <QVariant>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const QString Key = QStringLiteral("essai/fenetre");

class WindowState : public ::testing::Test {
protected:
    // Cleared before and after each test, so a size saved by one test cannot be restored in
    // another.
    void SetUp() override { platform::Settings().clear(); }
    void TearDown() override { platform::Settings().clear(); }
};

} // namespace

// Width and height are handled separately, and the minimum wins over the room: 3000x2000 wanted in
// a room of 800x600 with a minimum of 900x700 gives 900x700.
TEST(FitSize, CutToTheRoomNeverBelowTheMinimum)
{
    struct Case {
        const char* what;
        QSize wanted, minimum, room, fitted;
    };
    const Case cases[] = {
        {"it fits", {700, 500}, {600, 400}, {1280, 900}, {700, 500}},
        {"too wide", {2000, 500}, {600, 400}, {1280, 900}, {1280, 500}},
        {"too tall", {700, 1500}, {600, 400}, {1280, 900}, {700, 900}},
        {"too large both ways", {3000, 2000}, {600, 400}, {1280, 900}, {1280, 900}},
        {"below the minimum", {300, 200}, {600, 400}, {1280, 900}, {600, 400}},
        {"a screen smaller than the minimum", {3000, 2000}, {900, 700}, {800, 600}, {900, 700}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::FitSize(c.wanted, c.minimum, c.room), c.fitted) << c.what;
}

TEST_F(WindowState, WhatIsNotAUsableSizeLeavesTheWindowAsItIs)
{
    struct Case {
        const char* what;
        QVariant saved;
    };
    const Case cases[] = {
        {"nothing saved", QVariant()},
        {"a text", QStringLiteral("grand")},
        {"a negative size", QSize(-5, 300)},
        {"an empty size", QSize(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, so each turn of the loop must drop the previous
        // case's value itself.
        platform::Settings().clear();
        // An invalid QVariant stands for "nothing saved", so no key is written. The suffix must be
        // the one RestoreFormSize reads, or the other cases would only repeat that one.
        if (c.saved.isValid()) platform::Settings().setValue(Key + QStringLiteral("/taille"), c.saved);
        QWidget window;
        window.resize(320, 240);
        EXPECT_FALSE(platform::RestoreFormSize(window, Key));
        EXPECT_EQ(window.size(), QSize(320, 240));
    }
}

TEST_F(WindowState, AMaximizedWindowKeepsItsNormalSize)
{
    QWidget window;
    window.resize(320, 240);
    window.show();
    window.showMaximized();
    QCoreApplication::processEvents(); // the screen's answer: the new geometry
    ASSERT_TRUE(window.isMaximized());
    // If maximizing left the size at 320x240, the last check could not tell the normal size from
    // the maximized one.
    ASSERT_NE(window.size(), QSize(320, 240));
    // Saved while still maximized: window.size() is now the large size, so the normal one must
    // come from elsewhere.
    platform::SaveFormSize(window, Key);
    window.hide();

    QWidget next;
    EXPECT_TRUE(platform::RestoreFormSize(next, Key));
    EXPECT_EQ(next.size(), QSize(320, 240));
}
