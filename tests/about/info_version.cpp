// TInfoVersion: the ten values read from an executable, the version and build computed from
// the file version; the block that the build puts into Quelor, and a program without one.
#include "about/InfoVersion.h"
#include "platform/Cp1252.h"
#include "platform/VersionInfo.h"
#include "tests/about/ElfFile.h"
#include "tests/support/TestSupport.h"

#include <QMetaProperty>
#include <QVariant>
#include <gtest/gtest.h>

using platform::Ansi;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Each test gets its own folder and its own reader. The reader keeps its values from one Read to
// the next, which some tests rely on, so a second Read in a test does not start from empty values.
class InfoVersion : public ::testing::Test {
protected:
    // Reads an executable whose block holds those strings.
    void Read(const std::vector<platform::VersionString>& strings)
    {
        WriteBytes(path, elf_test::WithBlock(elf_test::Block(strings)).bytes);
        info.FileName = path;
        info.ReadVersionInfo();
    }

    TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialized in the order of
    // their declaration.
    std::string path = dir.file("Essai");
    TInfoVersion info;
};

} // namespace

TEST_F(InfoVersion, VersionAndBuildOfTheFileVersion)
{
    struct Case {
        const char* fileVersion;
        const char* version;
        const char* build;
    };
    // The rows follow one rule: the build is the text after the last dot, the version the first
    // three parts of what stands before it, with missing parts left empty but their dots kept. So
    // "1.2.3" splits into "1.2" and "3", and the version becomes "1.2."; in "1.2.3.4.5" the 4 is
    // in neither.
    const Case cases[] = {
        {"0.1.0.628", "0.1.0", "628"},
        {"2.0.1.17", "2.0.1", "17"},
        {"1.2.3", "1.2.", "3"}, // a missing part is empty
        {"1.2", "1..", "2"},
        {"628", "..", "628"}, // no dot: two dots, and the whole text
        {"", "..", ""},
        {"1.2.3.4.5", "1.2.3", "5"}, // the build is after the last dot
        {"1.2.3.", "1.2.3", ""},
        {".1.2.3", ".1.2", "3"},
        {"a b.c.d e.f", "a b.c.d e", "f"},
    };
    // One reader serves all the rows, so the empty row also shows that a value present but empty
    // replaces the "628" of the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileVersion);
        Read(elf_test::Strings(c.fileVersion));
        EXPECT_EQ(info.VersionDuFichier(), c.fileVersion);
        EXPECT_EQ(info.Version(), c.version);
        EXPECT_EQ(info.Build(), c.build);
    }
}

TEST_F(InfoVersion, TheTenValuesComeFromTheirKeys)
{
    // Ansi turns the UTF-8 literals into Windows-1252, the form the reader gives: the © is the
    // bytes C2 A9 in this source and A9 alone in the value.
    Read(elf_test::Strings("2.0.1.17"));
    EXPECT_EQ(info.Organisation(), "Atelier d'essai");
    EXPECT_EQ(info.DescriptionDuFichier(), "Un programme d'essai");
    EXPECT_EQ(info.VersionDuFichier(), "2.0.1.17");
    EXPECT_EQ(info.NomInterne(), "Essai");
    EXPECT_EQ(info.Copyright(), Ansi("© 2024 Essais"));
    EXPECT_EQ(info.MarqueLegale(), "");
    EXPECT_EQ(info.NomDOrigineDuFichier(), "Essai.exe");
    EXPECT_EQ(info.NomDuProduit(), "Essai 24");
    EXPECT_EQ(info.VersionDuProduit(), "2.0");
    EXPECT_EQ(info.Commentaires(), Ansi("Rien à signaler"));
}

// A key absent from the block leaves its value untouched. The first block has no Comments, so that
// text is still empty; the second has no ProductName, so "Premier" stays beside the new file
// version. One reader used for two files can thus show values of both.
TEST_F(InfoVersion, AValueMissingStaysEmptyThenKeepsItsLastValue)
{
    Read({{"ProductName", "Premier"}, {"FileVersion", "1.0.0.1"}});
    EXPECT_EQ(info.NomDuProduit(), "Premier");
    EXPECT_EQ(info.Commentaires(), "");
    Read({{"FileVersion", "1.0.0.2"}, {"Comments", "Second"}});
    EXPECT_EQ(info.VersionDuFichier(), "1.0.0.2");
    EXPECT_EQ(info.Commentaires(), "Second");
    EXPECT_EQ(info.NomDuProduit(), "Premier");
}

TEST_F(InfoVersion, OnlyTheFrenchTableIsRead)
{
    // 0x0409 is US English and 0x04E4 is code page 1252, so the strings lie under 040904E4 while
    // the reader looks under 040C04E4. The read does not throw, and the value stays as empty as in
    // a new reader.
    WriteBytes(path, elf_test::WithBlock(elf_test::Block(elf_test::Strings("9.9.9.9"), {}, 0x0409, 0x04E4)).bytes);
    info.FileName = path;
    info.ReadVersionInfo(); // the file has a block, only not in that table
    EXPECT_EQ(info.VersionDuFichier(), "");
}

TEST_F(InfoVersion, NoVersionInformationIsAnError)
{
    // A well-formed executable with a section of another name, so that only the version block is
    // lacking.
    WriteBytes(path, elf_test::Make({{".text", "abc"}}).bytes);
    info.FileName = path;
    try {
        info.ReadVersionInfo();
        FAIL() << "no error";
    } catch (const EInfoVersionError& e) {
        // The message has no full stop; the About box shows it with one.
        EXPECT_EQ(e.message(), "Information Version non disponible");
    }
    // A file that does not exist raises the same type, so a caller needs only one handler for both
    // cases.
    info.FileName = dir.file("absent");
    EXPECT_THROW(info.ReadVersionInfo(), EInfoVersionError);
}

TEST_F(InfoVersion, PropertiesAreReadOnlyTextsInTheirOrder)
{
    const QMetaObject* meta = info.metaObject();
    const char* names[] = {"Organisation", "DescriptionDuFichier", "VersionDuFichier", "NomInterne", "Copyright",
        "MarqueLegale", "NomDOrigineDuFichier", "NomDuProduit", "VersionDuProduit", "Commentaires", "Build", "Version"};
    // propertyOffset skips the properties inherited from the base classes, such as objectName. A
    // new property changes this count, the loop's bound and the list of names, whose order is that
    // of the declarations.
    ASSERT_EQ(meta->propertyCount() - meta->propertyOffset(), 12);
    for (int i = 0; i < 12; ++i) {
        const QMetaProperty p = meta->property(meta->propertyOffset() + i);
        EXPECT_STREQ(p.name(), names[i]);
        EXPECT_FALSE(p.isWritable()) << names[i];
    }
    Read(elf_test::Strings("2.0.1.17"));
    // The property holds a std::string, not a QString, so it is taken out by that type.
    EXPECT_EQ(info.property("Version").value<std::string>(), "2.0.1");
}

// ---- The built program and a program without version information ----

TEST(BuiltProgram, QuelorCarriesItsVersionBlock)
{
    const std::string quelor = QUELOR_EXECUTABLE;
    const std::uint32_t size = platform::GetFileVersionInfoSize(quelor);
    ASSERT_GT(size, 0u) << quelor;
    std::vector<unsigned char> block(size);
    ASSERT_TRUE(platform::GetFileVersionInfo(quelor, size, block.data()));

    std::string fixed;
    ASSERT_TRUE(platform::VerQueryValue(block.data(), size, "\\", fixed));
    // The root block "\\" is the standard VS_FIXEDFILEINFO: 13 fields of 4 bytes.
    ASSERT_EQ(fixed.size(), 52u);
    // Reads a little-endian field at a byte offset. The casts to unsigned char matter: where char
    // is signed, a byte from 0x80 up would otherwise spread its sign over the higher bits.
    auto dword = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(fixed[at]))
            | static_cast<unsigned char>(fixed[at + 1]) << 8 | static_cast<unsigned char>(fixed[at + 2]) << 16
            | static_cast<std::uint32_t>(static_cast<unsigned char>(fixed[at + 3])) << 24;
    };
    // Each field packs two numbers of 16 bits, the first in the high half: 0.1 gives 0x00000001,
    // and 628 is 0x274. Offsets 8 and 12 hold the file version, 16 and 20 the product version.
    EXPECT_EQ(dword(8), 0x00000001u); // 0.1
    EXPECT_EQ(dword(12), 0x00000274u); // 0.628
    EXPECT_EQ(dword(16), 0x00000001u);
    EXPECT_EQ(dword(20), 0x00000274u);
    EXPECT_TRUE(dword(28) & 0x2u); // pre-release
    std::string translation;
    ASSERT_TRUE(platform::VerQueryValue(block.data(), size, "\\VarFileInfo\\Translation", translation));
    // Two little-endian words, language 0x040C (French) and code page 0x04E4 (1252). They spell
    // the 040C04E4 in the string paths below, so the two must change together.
    EXPECT_EQ(translation, std::string("\x0C\x04\xE4\x04", 4));

    TInfoVersion info;
    info.FileName = quelor;
    info.ReadVersionInfo();
    EXPECT_EQ(info.NomDuProduit(), "Quelor 98");
    EXPECT_EQ(info.VersionDuFichier(), "0.1.0.628");
    EXPECT_EQ(info.VersionDuProduit(), "0.1.0") << "one version number everywhere";
    EXPECT_EQ(info.NomInterne(), "Quelor");
    EXPECT_EQ(info.NomDOrigineDuFichier(), "Quelor.exe");
    EXPECT_EQ(info.MarqueLegale(), "");
    EXPECT_EQ(info.Version(), "0.1.0");
    EXPECT_EQ(info.Build(), "628");
    for (const std::string* text :
        {&info.Organisation(), &info.DescriptionDuFichier(), &info.Copyright(), &info.Commentaires()})
        EXPECT_FALSE(text->empty());
    // Every one of the ten keys is in the table, the empty trade marks included.
    for (const char* key : TInfoVersion::Keys()) {
        std::string value;
        // The return value is what counts here: it tells a key with an empty text from a key that
        // is absent.
        EXPECT_TRUE(
            platform::VerQueryValue(block.data(), size, std::string("\\StringFileInfo\\040C04E4\\") + key, value))
            << key;
    }
}

TEST(BuiltProgram, TheTestProgramHasNone)
{
    // Size 0 is the answer for a program without a block, so a caller tests it before making a
    // buffer.
    EXPECT_EQ(platform::GetFileVersionInfoSize(platform::RunningExecutablePath()), 0u);
    // FileName is left as the constructor sets it. The failed read leaves the values empty.
    TInfoVersion info;
    EXPECT_THROW(info.ReadVersionInfo(), EInfoVersionError);
    EXPECT_EQ(info.NomDuProduit(), "");
}
