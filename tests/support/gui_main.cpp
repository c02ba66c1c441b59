// Test main for programs that need widgets: one QApplication on the offscreen platform, with the
// user's folders (settings, state, recovery copies) in a scratch folder of the run, so that no
// test reads or writes the real ones and no run sees another's.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // A child of a death test inherits the folders of its parent: it runs in the same test.
    if (qEnvironmentVariableIsEmpty("QUELOR_TEST_HOME")) {
        static QTemporaryDir home;
        qputenv("QUELOR_TEST_HOME", home.path().toUtf8());
    }
    const QByteArray home = qgetenv("QUELOR_TEST_HOME");
    qputenv("XDG_CONFIG_HOME", home + "/config");
    qputenv("XDG_DATA_HOME", home + "/data");
    qputenv("XDG_DATA_DIRS", home + "/system-data"); // no installed copy of the data can answer
    qputenv("XDG_STATE_HOME", home + "/state");
    qputenv("XDG_CACHE_HOME", home + "/cache");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
