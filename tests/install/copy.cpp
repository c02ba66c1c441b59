// CopyFileByBlocks: whole content across block edges, permission bits, the two errors.
#include "install/Installation.h"
#include "platform/Cp1252.h"

#include "tests/install/InstallTestSupport.h"

#include <gtest/gtest.h>

using install_tests::ModeOf;
using install_tests::WriteFile;
using testing_support::ReadBytes;
using testing_support::TempDir;

namespace {

// Copies small files in a temporary folder with CopyFileByBlocks and reads the results back,
// checking content, permission bits and error texts. Pattern makes content in which a lost or
// displaced block shows, and EntriesIn counts what the folder holds, so that a leftover temporary
// file is noticed.
std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    // 8192 is a multiple of 256, so i * 131 alone would repeat in every block. Adding i / 8192
    // shifts each block by one: byte 0 is 0, byte 8192 is 1.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 8192) & 0xFF);
    return bytes;
}

std::size_t EntriesIn(const std::string& folder)
{
    std::size_t n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST(CopyFileByBlocks, CopiesEverySizeAroundTheBlock)
{
    TempDir dir;
    // Empty, one byte, either side of a block edge, whole blocks, and 100000, which is 12 blocks
    // and 1696 bytes.
    for (std::size_t size : {0u, 1u, 8191u, 8192u, 8193u, 3u * 8192u, 100000u}) {
        SCOPED_TRACE(size);
        const std::string bytes = Pattern(size);
        WriteFile(dir.file("source"), bytes);
        install::CopyFileByBlocks(dir.file("source"), dir.file("target"));
        EXPECT_EQ(ReadBytes(dir.file("target")), bytes);
    }
    EXPECT_EQ(EntriesIn(dir.path()), 2u) << "no temporary file is left";
}

TEST(CopyFileByBlocks, KeepsThePermissionBitsAndReplacesTheTarget)
{
    TempDir dir;
    WriteFile(dir.file("Quelor"), "#!/bin/sh\n", 0755);
    WriteFile(dir.file("Secret"), "x", 0600);
    // The old content is longer than the new, so a target that was not cut would keep a tail.
    WriteFile(dir.file("old"), "an older and longer content", 0644);
    install::CopyFileByBlocks(dir.file("Quelor"), dir.file("old"));
    install::CopyFileByBlocks(dir.file("Secret"), dir.file("Secret copy"));
    EXPECT_EQ(ReadBytes(dir.file("old")), "#!/bin/sh\n");
    EXPECT_EQ(ModeOf(dir.file("old")), 0755u);
    EXPECT_EQ(ModeOf(dir.file("Secret copy")), 0600u);
}

TEST(CopyFileByBlocks, CopyingAFileOntoItselfLeavesItWhole)
{
    TempDir dir;
    WriteFile(dir.file("Monstres.Dat"), Pattern(20000));
    // The two paths differ as text but name one file; emptying the target before reading would
    // lose the content.
    install::CopyFileByBlocks(dir.file("Monstres.Dat"), dir.path() + "/./Monstres.Dat");
    EXPECT_EQ(ReadBytes(dir.file("Monstres.Dat")), Pattern(20000));
}

TEST(CopyFileByBlocks, ErrorsNameThePath)
{
    TempDir dir;
    WriteFile(dir.file("source"), "abc");
    std::filesystem::create_directory(dir.file("folder"));
    const std::string accented = dir.path() + "/Trésor.Dat"; // as the system names it
    struct Case {
        std::string source, target, message;
    };
    // Neither a failed open nor a failed creation may leave anything: the two entries counted
    // below are source and folder.
    const Case cases[] = {
        {dir.file("missing"), dir.file("t"), "Ne peut ouvrir le fichier " + dir.file("missing")},
        {dir.file("folder"), dir.file("t"), "Ne peut ouvrir le fichier " + dir.file("folder")},
        {accented, dir.file("t"), "Ne peut ouvrir le fichier " + platform::Utf8ToCp1252(accented)},
        {dir.file("source"), dir.file("nowhere/t"),
            platform::Ansi("Ne peut créer le fichier ") + dir.file("nowhere/t")},
        {dir.file("source"), dir.file("folder"), platform::Ansi("Ne peut créer le fichier ") + dir.file("folder")},
    };
    for (const Case& c : cases) {
        try {
            install::CopyFileByBlocks(c.source, c.target);
            ADD_FAILURE() << "no error copying " << c.source << " to " << c.target;
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("t")));
    EXPECT_EQ(EntriesIn(dir.path()), 2u) << "no temporary file is left";
}

} // namespace
