// The child processes that fault tests run in: whatever fails or is skipped there must reach the
// calling test, or those tests would pass whatever the program did.
#include "tests/support/TestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using ::testing::TestPartResult;
using testing_support::TempDir;

namespace {

// What the child's results make of the calling test, caught before they fail it.
std::vector<TestPartResult> Reported(const std::function<void()>& body)
{
    ::testing::TestPartResultArray caught;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &caught);
        testing_support::InChild(body);
    }
    std::vector<TestPartResult> results;
    for (int i = 0; i < caught.size(); ++i) results.push_back(caught.GetTestPartResult(i));
    return results;
}

bool Says(const TestPartResult& result, const char* text)
{
    return std::string(result.message()).find(text) != std::string::npos;
}

} // namespace

TEST(InChild, TheChildsFailuresSkipsAndCrashesReachTheTest)
{
    const int line = __LINE__ + 2;
    std::vector<TestPartResult> results = Reported([] {
        EXPECT_EQ(1 + 1, 3) << "la somme";
        ASSERT_TRUE(false) << "fatale"; // ends the body, as in a test
        ADD_FAILURE() << "after a fatal failure";
    });
    ASSERT_EQ(results.size(), 2u);
    for (int i : {0, 1}) {
        EXPECT_STREQ(results[i].file_name(), __FILE__);
        EXPECT_EQ(results[i].line_number(), line + i);
    }
    EXPECT_TRUE(results[0].nonfatally_failed());
    EXPECT_PRED2(Says, results[0], "la somme");
    EXPECT_TRUE(results[1].fatally_failed());
    EXPECT_PRED2(Says, results[1], "fatale");

    results = Reported([] { GTEST_SKIP() << "pas de tmpfs"; });
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].skipped());
    EXPECT_STREQ(results[0].file_name(), __FILE__);
    EXPECT_PRED2(Says, results[0], "pas de tmpfs");

    // What failed before the child died is kept.
    results = Reported([] {
        ADD_FAILURE() << "avant";
        ::raise(SIGKILL);
    });
    ASSERT_EQ(results.size(), 2u);
    EXPECT_PRED2(Says, results[0], "avant");
    EXPECT_PRED2(Says, results[1], "signal 9");
    EXPECT_TRUE(results[1].failed());

    results = Reported([] { throw std::runtime_error("lancée"); });
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].failed());
    EXPECT_PRED2(Says, results[0], "lancée");

    EXPECT_TRUE(Reported([] { EXPECT_EQ(1 + 1, 2); }).empty());
}

// Root, as CI runs the tests, becomes a user whom the rights stop; anyone else stays who they are.
TEST(AsUnprivilegedUser, TheRightsOfFilesStopTheBody)
{
    const uid_t parent = ::geteuid();
    testing_support::AsUnprivilegedUser([parent] {
        EXPECT_NE(::geteuid(), 0u);
        EXPECT_NE(::getuid(), 0u);
        if (parent == 0) {
            EXPECT_NE(::getegid(), 0u);
            EXPECT_EQ(::getgroups(0, nullptr), 0) << "root's groups were kept";
        } else {
            EXPECT_EQ(::geteuid(), parent);
        }
        TempDir dir;
        const std::string path = dir.file("secret");
        testing_support::WriteBytes(path, "x");
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        const int fd = ::open(path.c_str(), O_RDONLY);
        EXPECT_LT(fd, 0) << "a file without read right was opened";
        if (fd >= 0) ::close(fd);
        ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
        EXPECT_LT(::open(dir.file("nouveau").c_str(), O_WRONLY | O_CREAT, 0644), 0)
            << "a file was made in a read-only folder";
    });
}
