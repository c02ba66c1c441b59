#pragma once
// The version information of the running executable, read afresh each time it is asked for.
// Texts are Windows-1252 bytes.
#include "platform/Errors.h"

#include <QObject>
#include <array>
#include <string>

// "Information Version non disponible"
class EInfoVersionError : public platform::Exception {
public:
    EInfoVersionError();
};

class TInfoVersion : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::string Organisation READ Organisation)
    Q_PROPERTY(std::string DescriptionDuFichier READ DescriptionDuFichier)
    Q_PROPERTY(std::string VersionDuFichier READ VersionDuFichier)
    Q_PROPERTY(std::string NomInterne READ NomInterne)
    Q_PROPERTY(std::string Copyright READ Copyright)
    Q_PROPERTY(std::string MarqueLegale READ MarqueLegale)
    Q_PROPERTY(std::string NomDOrigineDuFichier READ NomDOrigineDuFichier)
    Q_PROPERTY(std::string NomDuProduit READ NomDuProduit)
    Q_PROPERTY(std::string VersionDuProduit READ VersionDuProduit)
    Q_PROPERTY(std::string Commentaires READ Commentaires)
    Q_PROPERTY(std::string Build READ Build)
    Q_PROPERTY(std::string Version READ Version)
public:
    explicit TInfoVersion(QObject* parent = nullptr);

    // The keys of the string table, in the order of the ten values below.
    static const std::array<const char*, 10>& Keys();

    // Reads the ten values from the file: each key found replaces its value, a key missing
    // leaves it as it was. Throws EInfoVersionError when the file has no version information.
    void ReadVersionInfo();

    // The file read; the running executable when empty.
    std::string FileName;

    const std::string& Organisation() const { return values_[0]; } // CompanyName
    const std::string& DescriptionDuFichier() const { return values_[1]; } // FileDescription
    const std::string& VersionDuFichier() const { return values_[2]; } // FileVersion
    const std::string& NomInterne() const { return values_[3]; } // InternalName
    const std::string& Copyright() const { return values_[4]; } // LegalCopyright
    const std::string& MarqueLegale() const { return values_[5]; } // LegalTradeMarks
    const std::string& NomDOrigineDuFichier() const { return values_[6]; } // OriginalFilename
    const std::string& NomDuProduit() const { return values_[7]; } // ProductName
    const std::string& VersionDuProduit() const { return values_[8]; } // ProductVersion
    const std::string& Commentaires() const { return values_[9]; } // Comments

    // The text after the last "." of the file version; the whole text when it holds none.
    std::string Build() const;
    // The first three dot-separated parts of the file version joined by "."; a part missing is
    // empty ("1.2.3" gives "1.2.", a version without "." gives "..").
    std::string Version() const;

private:
    std::array<std::string, 10> values_;
};
