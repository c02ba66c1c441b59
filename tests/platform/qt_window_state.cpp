// Window sizes kept in the user's settings: the size fitted to the screen, what is not a usable
// size ignored, the normal size kept for a maximized window. The settings file itself: read only
// when it is a file, and said once when it cannot be kept.
#include "platform/WindowState.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QVariant>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// --- The settings file ---------------------------------------------------------------------------

namespace {

// The folder the test main gives the settings, as the system names it.
std::string ConfigFolder() { return qEnvironmentVariable("XDG_CONFIG_HOME").toStdString(); }

// The sentences the reporter was given while it lives.
class ReportedSentences {
public:
    ReportedSentences()
    {
        platform::SetSettingsReporter([this](const QString& sentence) {
            sentences.push_back(sentence.toStdString());
            return true;
        });
    }
    ~ReportedSentences() { platform::SetSettingsReporter({}); }
    std::vector<std::string> sentences; // UTF-8
};

} // namespace

TEST(Settings, AreKeptInTheProgramsConfigurationFolder)
{
    const QString path = QString::fromStdString(ConfigFolder()) + QStringLiteral("/quelor/Quelor.conf");
    EXPECT_EQ(platform::SettingsPath(), path);
    EXPECT_EQ(platform::Settings().fileName(), path);
}

// The settings lay loose in ~/.config while the user's data had a folder of its own. An earlier
// version's file moves into the program's folder once, and is read there; a file put back in the
// old place afterwards is left alone and the settings stay.
TEST(Settings, AnEarlierVersionsFileMovesIntoTheProgramsFolderOnce)
{
    const std::string earlier = ConfigFolder() + "/Quelor.conf", now = ConfigFolder() + "/quelor/Quelor.conf";
    QDir().mkpath(QString::fromStdString(ConfigFolder()));
    std::filesystem::remove(now);
    testing_support::WriteBytes(earlier, "[essai]\nvaleur=ancienne\n");
    testing_support::WriteBytes(earlier + ".lock", "");

    EXPECT_EQ(platform::Settings().value(QStringLiteral("essai/valeur")).toString(), QStringLiteral("ancienne"));
    EXPECT_FALSE(std::filesystem::exists(earlier));
    EXPECT_FALSE(std::filesystem::exists(earlier + ".lock"));
    EXPECT_EQ(testing_support::ReadBytes(now), "[essai]\nvaleur=ancienne\n");

    platform::Settings().setValue(QStringLiteral("essai/valeur"), QStringLiteral("nouvelle"));
    testing_support::WriteBytes(earlier, "[essai]\nvaleur=remise\n");
    EXPECT_EQ(platform::Settings().value(QStringLiteral("essai/valeur")).toString(), QStringLiteral("nouvelle"));
    EXPECT_EQ(testing_support::ReadBytes(earlier), "[essai]\nvaleur=remise\n");
    std::filesystem::remove(earlier);
    platform::Settings().clear();
}

// A pipe under the settings' name held the start up before any window, for as long as nothing
// wrote into it, and whatever came through it was read as settings; one under the name of the
// lock taken to write them held each write up. The pipe here gives settings to whoever reads it,
// so that the first case fails rather than waits where the settings are read from it.
TEST(Settings, WhatIsNoFileIsNeitherReadNorWrittenAndSaidOnce)
{
    const std::string folder = ConfigFolder() + "/quelor", path = folder + "/Quelor.conf";
    QDir().mkpath(QString::fromStdString(folder));
    struct Case {
        std::string pipe;
        std::string content;
    };
    const Case cases[] = {
        {path, "[essai]\nvaleur=du tuyau\n"},
        {path + ".lock", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pipe);
        std::filesystem::remove(path);
        std::filesystem::remove(path + ".lock");
        if (c.pipe != path) testing_support::WriteBytes(path, "[essai]\nvaleur=du fichier\n");
        ReportedSentences reported;
        {
            testing_support::FeedingPipe pipe(c.pipe, c.content);
            EXPECT_FALSE(platform::Settings().value(QStringLiteral("essai/valeur")).isValid()) << "read";
            platform::Settings().setValue(QStringLiteral("essai/valeur"), 1);
            platform::Settings().setValue(QStringLiteral("essai/valeur"), 2);
            EXPECT_FALSE(platform::Settings().value(QStringLiteral("essai/valeur")).isValid()) << "written";
            struct stat st { };
            ASSERT_EQ(::lstat(c.pipe.c_str(), &st), 0);
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
        }
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name.rfind("Quelor", 0) != 0 || (c.pipe != path && name == "Quelor.conf"))
                << name << " was written beside it";
        }
        if (c.pipe != path) {
            EXPECT_EQ(testing_support::ReadBytes(path), "[essai]\nvaleur=du fichier\n");
        }
        EXPECT_EQ(reported.sentences,
            std::vector<std::string>{"Réglages ni lus ni enregistrés : " + c.pipe + " n'est pas un fichier"});
    }
    std::filesystem::remove(path);
}

// A full or read-only configuration folder lost the settings without a word. On a small file
// system in a child process, mounted on the settings' folder.
TEST(Settings, SettingsThatCannotBeKeptAreSaidOnce)
{
    struct Case {
        const char* label;
        bool readOnly;
        const char* cause; // UTF-8
    };
    const Case cases[] = {
        {"full", false, " (disque plein)"},
        {"read-only", true, " (disque protégé en écriture)"},
    };
    const std::string folder = ConfigFolder();
    QDir().mkpath(QString::fromStdString(folder));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing_support::OnSmallFileSystem(folder, 64, [&c](const std::string& where) -> std::string {
            if (c.readOnly ? !testing_support::MakeReadOnly(where, 64)
                           : !testing_support::FillUp(where + "/remplissage"))
                return "the small file system could not be brought to the fault";
            ReportedSentences reported;
            platform::Settings().setValue(QStringLiteral("essai/valeur"), 1);
            platform::Settings().setValue(QStringLiteral("essai/valeur"), 2); // said once
            EXPECT_EQ(reported.sentences,
                std::vector<std::string>{"Réglages non enregistrés : " + where + "/quelor/Quelor.conf" + c.cause});
            return "";
        });
    }
}
