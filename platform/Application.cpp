/*
 * Answers the standard command-line switches, finds the data folders and sets a Qt application up
 * in French. The two switch functions work on argv alone and return an exit code, or nullopt to go
 * on, so main can call them before it makes a QApplication. InitApplication needs that object,
 * because the translators are installed on it. It also sets the application name, which Qt puts
 * into the data folder paths, so the folders are to be asked for after it.
 */
#include "platform/Application.h"

#include "platform/DialogService.h"
#include "platform/Text.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <string_view>

namespace platform {

const char* LicenceNotice()
{
    return "Ce programme est un logiciel libre : vous pouvez le redistribuer et le modifier selon les "
           "termes de la licence publique générale GNU (GPL), version 3 ou toute version ultérieure. "
           "Il est fourni SANS AUCUNE GARANTIE, dans la mesure permise par la loi.";
}

const char* ContactAddress() { return QUELOR_CONTACT; }

std::optional<int> AnswerStandardSwitch(int argc, char** argv, const char* usage, const char* version)
{
    // The switch has to stand alone: "--help x" gives argc 3 and goes on as an ordinary command
    // line.
    if (argc != 2) return std::nullopt;
    const std::string_view argument = argv[1];
    const bool help = argument == "--help" || argument == "-h";
    if (!help && argument != "--version") return std::nullopt;
    if (help)
        std::fputs(usage, stdout);
    else
        std::printf("%s%s\n\n%s\n\nRemarques et suggestions : %s\n", version, QUELOR_COPYRIGHT, LicenceNotice(),
            ContactAddress());
    // Standard output may be buffered, so a failed write can show only at this flush; the exit
    // code is then 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

std::optional<int> RefuseUnknownSwitch(
    int argc, char** argv, const char* program, std::initializer_list<std::string_view> known, std::string_view last)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Tested before the "--" check, so that a folder called "--old" after "/s" is accepted. An
        // empty `last` stops nothing, not even at an empty argument.
        if (!last.empty() && argument == last) break;
        // Only the double dash counts: "-x" passes, while a bare "--" is refused unless `known`
        // holds it.
        if (argument.substr(0, 2) != "--" || argument == "--help" || argument == "--version") continue;
        if (std::find(known.begin(), known.end(), argument) != known.end()) continue;
        std::fprintf(stderr,
            "%s : option inconnue « %s ».\nLes options sont décrites par « %s --help » ; un nom de fichier qui "
            "commence par « -- » s'écrit « ./--nom ».\n",
            program, argv[i], program);
        return 2;
    }
    return std::nullopt;
}

// Only names the folder; nothing here creates it.
std::string UserDataFolder() { return PathFromQ(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)); }

std::vector<std::string> SystemDataFolders(const std::string& programDirectory)
{
    // An installation under a prefix that the data dirs do not name (/opt/quelor, a user's
    // ~/.local) is found all the same.
    const QString relative = QStringLiteral(QUELOR_DATA_FROM_PROGRAM);
    // With "../share/quelor" as the relative path, a program in /opt/quelor/bin gets
    // /opt/quelor/share/quelor. The ".." is resolved as text, so the folder need not exist and the
    // comparison below can match.
    const QString installed = QDir::isAbsolutePath(relative)
        ? relative
        : QDir::cleanPath(PathToQ(programDirectory) + QLatin1Char('/') + relative);
    std::vector<std::string> folders = {PathFromQ(installed)};
    const QStringList all = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    // The program's own installation stays first, and is not listed again when the data dirs name
    // it too.
    for (qsizetype i = 1; i < all.size(); ++i) // the first is the user's
        if (QDir::cleanPath(all[i]) != installed) folders.push_back(PathFromQ(all[i]));
    return folders;
}

namespace {

// What Qt's French file leaves in English: the type column of the file dialog ("Folder"), whose
// texts moved to a context of their own that the file does not know yet.
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    // No file is loaded into this translator, so the base class would report it as empty, and
    // installTranslator sends no LanguageChange event for an empty one.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char*, int) const override
    {
        static const std::pair<const char*, const char*> types[] = {
            {"Folder", "Dossier"},
            {"File Folder", "Dossier"},
            {"Drive", "Disque"},
            {"File", "Fichier"},
            {"Shortcut", "Raccourci"},
            {"Unknown", "Inconnu"},
        };
        // A null string tells Qt that the text is unknown here, so the source text is shown if no
        // other translator has it.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        for (const auto& [english, french] : types)
            if (qstrcmp(source, english) == 0) return QString::fromUtf8(french);
        return {};
    }
};

} // namespace

void InstallQtTranslations(QCoreApplication& app)
{
    // Asked last: Qt's own files first, when they know a text.
    app.installTranslator(new MissingQtTexts(&app));
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt asks the last installed translator first: qt_fr, then qtbase_fr, then the table above.
    // One that does not load is deleted at once; the others belong to the application.
    for (const char* name : {"qtbase_fr", "qt_fr"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(name), dir))
            app.installTranslator(translator);
        else
            delete translator;
    }
}

void InitApplication(QApplication& app, const std::string& title)
{
    // QLocale objects made by default from here on are French, whatever the system's settings.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    InstallQtTranslations(app);
    SetApplicationTitle(title);
    app.setApplicationName(ToQ(title));
}

} // namespace platform
