/*
 * Loads ten text values from a file's Windows version resource and cuts the file version into a
 * build and a three-part number. ReadVersionInfo has to run first: until then the getters and
 * Build give empty text. Keys and values_ share one index, so reordering the keys changes what the
 * getters return.
 */
#include "about/InfoVersion.h"

#include "platform/LineFile.h"
#include "platform/VersionInfo.h"

#include <vector>

EInfoVersionError::EInfoVersionError()
    : platform::Exception("Information Version non disponible")
{
}

TInfoVersion::TInfoVersion(QObject* parent)
    : QObject(parent)
{
    setObjectName("InfoVersion");
}

const std::array<const char*, 10>& TInfoVersion::Keys()
{
    static const std::array<const char*, 10> keys = {
        "CompanyName",
        "FileDescription",
        "FileVersion",
        "InternalName",
        "LegalCopyright",
        "LegalTradeMarks",
        "OriginalFilename",
        "ProductName",
        "ProductVersion",
        "Comments",
    };
    return keys;
}

void TInfoVersion::ReadVersionInfo()
{
    const std::string path = FileName.empty() ? platform::RunningExecutablePath() : FileName;
    const std::uint32_t size = platform::GetFileVersionInfoSize(path);
    // Thrown before values_ is touched, so the values of an earlier read stay.
    if (size < 1) throw EInfoVersionError();
    std::vector<unsigned char> buffer(size);
    // The file may have changed since its size was asked for.
    if (!platform::GetFileVersionInfo(path, size, buffer.data())) throw EInfoVersionError();
    // The array is not a C string, so its size goes to the constructor below. Only the French,
    // Windows-1252 string table is queried.
    const std::array<char, 8> table
        = platform::StringTableName(platform::LanguageFrench, platform::CodePageWindows1252);
    const std::string prefix = "\\StringFileInfo\\" + std::string(table.data(), table.size()) + "\\";
    for (std::size_t i = 0; i < Keys().size(); ++i) {
        std::string value;
        if (platform::VerQueryValue(buffer.data(), size, prefix + Keys()[i], value)) values_[i] = value;
    }
}

std::string TInfoVersion::Build() const
{
    const std::string& version = VersionDuFichier();
    const std::size_t dot = version.rfind('.');
    return dot == std::string::npos ? version : version.substr(dot + 1);
}

std::string TInfoVersion::Version() const
{
    std::string rest = VersionDuFichier();
    std::string parts[3];
    for (std::string& part : parts) {
        const std::size_t dot = rest.find('.');
        if (dot == std::string::npos) continue; // an empty part; nothing dropped
        part = rest.substr(0, dot);
        rest.erase(0, dot + 1);
    }
    return parts[0] + "." + parts[1] + "." + parts[2];
}
