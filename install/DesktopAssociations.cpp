#include "install/DesktopAssociations.h"

#include "platform/Cp1252.h"
#include "platform/LineFile.h"
#include "platform/Text.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace install {

namespace {

using platform::Ansi;

const QString OurPrefix = QStringLiteral("quelor-assoc-");
const QString OurMimePrefix = QStringLiteral("application/x-quelor-assoc-");

// The icon names of an association's pictures: the program's, the documents'.
const QString OurTypeIconPrefix = QStringLiteral("application-x-quelor-assoc-");

// The keys of a menu entry that the class's "Desktop Entry" may give, in the entry's order.
const char* const MenuKeys[] = {"Name", "GenericName", "Comment", "Categories", "StartupWMClass"};

struct Association {
    QString token; // lower case letters, digits, '_'
    QString id; // the desktop entry's name, without ".desktop": also the program's icon and the type's file
    QString type; // the MIME type of the documents
    std::string extension;
    std::string command; // "\"/path/Prog\" \"%1\""
    std::string icon;
    bool menu = false; // the class has its "Desktop Entry"
    std::vector<std::pair<QString, std::string>> entry; // what it gives, in the order of MenuKeys
};

std::optional<std::string> DefaultValue(const platform::RegistryContent& store, const std::string& keyName)
{
    const platform::RegistryKeyContent* key = platform::FindKey(store, keyName);
    return key ? platform::FindValue(*key, {}) : std::nullopt;
}

// A class's name is one key under the root.
bool IsClassName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return c != '\\' && static_cast<unsigned char>(c) >= 0x20;
    });
}

// A name the desktop takes as an entry's or a type's: letters, digits and ".-_+" (and one "/" in a
// type), which no path can be made of.
bool IsDesktopName(const std::string& name, bool type)
{
    const auto slash = std::count(name.begin(), name.end(), '/');
    return !name.empty() && name.size() <= 200 && name.front() != '.' && name.front() != '/' && name.back() != '/'
        && slash == (type ? 1 : 0) && name.find("..") == std::string::npos
        && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'
                   || c == '_' || c == '+' || c == '/';
           });
}

// The icon name of a MIME type.
QString TypeIconName(const QString& type)
{
    QString name = type;
    return name.replace(u'/', u'-');
}

// A value of the registry for the desktop, whose files are UTF-8.
QString FromStored(const std::string& text) { return QString::fromUtf8(platform::DecodePathText(text)); }

std::vector<Association> Associations(const platform::RegistryContent& store)
{
    std::vector<Association> out;
    const std::string root = platform::RootName(platform::RegistryRoot::ClassesRoot);
    for (const platform::RegistryKeyContent& key : store.keys) {
        if (!platform::SameRegistryName(key.name.substr(0, root.size()), root) || key.name.size() <= root.size() + 2)
            continue;
        const std::string part = key.name.substr(root.size() + 1);
        if (key.name[root.size()] != '\\' || part.front() != '.' || part.find('\\') != std::string::npos) continue;
        const std::optional<std::string> className = DefaultValue(store, key.name);
        if (!className || !IsClassName(*className)) continue;
        const std::optional<std::string> command
            = DefaultValue(store, root + "\\" + *className + "\\Shell\\Open\\command");
        if (!command || command->empty()) continue;
        Association a;
        a.extension = part.substr(1);
        for (char c : a.extension) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
            a.token += plain ? QChar::fromLatin1(c) : QChar(u'_');
        }
        a.command = *command;
        a.icon = DefaultValue(store, root + "\\" + *className + "\\DefaultIcon").value_or(std::string());
        a.id = OurPrefix + a.token;
        a.type = OurMimePrefix + a.token;
        if (const auto* entry = platform::FindKey(store, root + "\\" + *className + "\\Desktop Entry")) {
            a.menu = true;
            for (const char* name : MenuKeys)
                if (const auto value = platform::FindValue(*entry, name))
                    a.entry.emplace_back(QString::fromLatin1(name), *value);
            // The names the program's package uses, given together.
            const auto id = platform::FindValue(*entry, "Id");
            const auto type = platform::FindValue(*entry, "MimeType");
            if (id && type && IsDesktopName(*id, false) && IsDesktopName(*type, true)) {
                a.id = QString::fromLatin1(*id);
                a.type = QString::fromLatin1(*type).toLower();
            }
        }
        if (std::none_of(out.begin(), out.end(),
                [&](const Association& o) { return o.token == a.token || o.id == a.id || o.type == a.type; }))
            out.push_back(std::move(a));
    }
    return out;
}

// The escapes of a string value of a desktop entry.
QString DesktopString(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

// An argument of the Exec line: quoted, with a backslash before the characters that keep their
// meaning between double quotes, "%%" for a "%", then escaped as a string value.
QString DesktopArgument(const QString& arg)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        if (c == u'%') quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    return DesktopString(quoted);
}

// The Exec line: each argument quoted, the document's place given as the file field code.
QString DesktopExec(const QStringList& args)
{
    QStringList out;
    // GLib looks for the program under its name as written, "%%" and all, and drops the entry
    // when none is there: a program whose path holds a "%" is started through the shell.
    if (!args.isEmpty() && args.first().contains(u'%'))
        out << QStringLiteral("sh") << QStringLiteral("-c") << DesktopArgument(QStringLiteral("exec \"$0\" \"$@\""));
    bool document = false;
    for (const QString& arg : args) {
        if (arg == QLatin1String("%1") || arg == QLatin1String("%L")) {
            out << QStringLiteral("%f");
            document = true;
            continue;
        }
        out << DesktopArgument(arg);
    }
    if (!document) out << QStringLiteral("%f");
    return out.join(u' ');
}

QString XmlText(const QString& text) { return text.toHtmlEscaped(); }

// Replaces a file of the desktop's whole through the one writer, as a user file: through a link the
// file it points to is replaced and the link kept; anything but a regular file in its place, a
// file without a write bit or one with further hard links is left as it is (false).
bool Save(const QString& path, const QByteArray& content)
{
    return platform::SaveUserFile(
        platform::PathFromQ(path), std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
}

// A file of the desktop's as it is: its bytes and how reading it went.
platform::FileBytes Current(const QString& path)
{
    return platform::ReadRegularFile(platform::PathFromQ(path), platform::MaxDataFileBytes);
}

// What the installer made for the desktop, kept beside the registry's store, so that what goes
// with an association is what was made for it and nothing else: the files, the folders that were
// not there before them, the default applications it put into mimeapps.list, and that file itself
// when it made it. One line each, a word and a path ("dossier /home/a/.local/share/applications").
struct Made {
    QStringList folders, files, defaults; // defaults: "type=entry.desktop"
    QString list; // mimeapps.list, when it was made for us
    QString index; // the desktop entries' index, when its tool first made it for ours

    bool operator==(const Made&) const = default;
    bool empty() const
    {
        return folders.isEmpty() && files.isEmpty() && defaults.isEmpty() && list.isEmpty() && index.isEmpty();
    }
};

const QLatin1String FolderWord("dossier "), FileWord("fichier "), DefaultWord("type "), ListWord("liste "),
    IndexWord("index ");

QString MadeRecordPath(const QString& data) { return data + QStringLiteral("/quelor/bureau.lst"); }

Made ReadMade(const QString& path)
{
    Made made;
    const platform::FileBytes file = Current(path);
    if (file.result != platform::FileRead::Read) return made;
    const QStringList lines = QString::fromUtf8(file.bytes.data(), static_cast<qsizetype>(file.bytes.size()))
                                  .split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        for (const auto& [word, list] : {std::pair{FolderWord, &made.folders}, std::pair{FileWord, &made.files},
                 std::pair{DefaultWord, &made.defaults}})
            if (line.startsWith(word) && line.size() > word.size()) *list << line.mid(word.size());
        if (line.startsWith(ListWord) && line.size() > ListWord.size()) made.list = line.mid(ListWord.size());
        if (line.startsWith(IndexWord) && line.size() > IndexWord.size()) made.index = line.mid(IndexWord.size());
    }
    return made;
}

void WriteMade(const QString& path, const Made& made)
{
    if (made.empty()) {
        QFile::remove(path);
        return;
    }
    QString text;
    for (const QString& f : made.folders) text += FolderWord + f + u'\n';
    for (const QString& f : made.files) text += FileWord + f + u'\n';
    for (const QString& d : made.defaults) text += DefaultWord + d + u'\n';
    if (!made.list.isEmpty()) text += ListWord + made.list + u'\n';
    if (!made.index.isEmpty()) text += IndexWord + made.index + u'\n';
    Save(path, text.toUtf8());
}

void AddOnce(QStringList& list, const QString& item)
{
    if (!list.contains(item)) list << item;
}

// The folders above path that are not there yet, before a file is put there.
void NoteMissingFolders(const QString& path, Made& made)
{
    for (QString folder = QFileInfo(path).absolutePath(); folder.size() > 1 && !QFileInfo::exists(folder);
         folder = QFileInfo(folder).absolutePath())
        if (!folder.contains(u'\n')) AddOnce(made.folders, folder);
}

// Writes the file when its content differs; true when it changed. The file is ours from now on
// (wanted). Only the files of an association (unwritten given) are named when they cannot be
// written.
bool Refresh(const QString& path, const QByteArray& content, QStringList* unwritten, Made& made, QStringList& wanted)
{
    if (!path.contains(u'\n')) AddOnce(wanted, path);
    const platform::FileBytes current = Current(path);
    if (current.result == platform::FileRead::Read
        && current.bytes == std::string_view(content.constData(), static_cast<std::size_t>(content.size())))
        return false;
    NoteMissingFolders(path, made);
    if (Save(path, content)) return true;
    if (unwritten) *unwritten << path;
    return false;
}

bool RemoveOurs(const QString& folder, const QString& suffix, const QStringList& wanted)
{
    bool changed = false;
    const QStringList names = QDir(folder).entryList({OurPrefix + QStringLiteral("*") + suffix}, QDir::Files);
    for (const QString& name : names)
        if (!wanted.contains(name) && QFile::remove(folder + u'/' + name)) changed = true;
    return changed;
}

// ---- Pictures in the user's icon theme ----

constexpr std::size_t MaxPictureBytes = std::size_t{4} << 20;
constexpr int MaxPictureSide = 4096;
// The sizes of the theme's folders that a raster picture is given in, up to its own.
constexpr int ThemeSizes[] = {16, 24, 32, 48, 64, 128, 256};

bool IsPictureName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"png" || suffix == u"svg" || suffix == u"xpm";
}

// The picture that stands for a file the registry names: the file itself when it is a picture,
// else one beside it, as a program there carries its picture beside it rather than inside it.
QString PictureFor(const QString& file)
{
    if (file.isEmpty()) return {};
    if (IsPictureName(file) && QFileInfo(file).isFile()) return file;
    for (const QLatin1String suffix : {QLatin1String(".svg"), QLatin1String(".png")})
        if (QFileInfo(file + suffix).isFile()) return file + suffix;
    return {};
}

// The theme's files for a picture under that icon name (relative to the hicolor folder, with
// their content): an SVG as it is, a raster picture centred on a transparent square of each size.
// False when the picture cannot be read as one.
bool AddThemePictures(
    const QString& picture, const QString& context, const QString& name, std::map<QString, QByteArray>& files)
{
    if (picture.isEmpty()) return false;
    const platform::FileBytes file = platform::ReadRegularFile(platform::PathFromQ(picture), MaxPictureBytes);
    if (file.result != platform::FileRead::Read) return false;
    QByteArray bytes(file.bytes.data(), static_cast<qsizetype>(file.bytes.size()));
    if (QFileInfo(picture).suffix().toLower() == u"svg") {
        if (!bytes.contains("<svg")) return false;
        files[QStringLiteral("scalable/") + context + u'/' + name + QStringLiteral(".svg")] = bytes;
        return true;
    }
    QBuffer in(&bytes);
    QImageReader reader(&in);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxPictureSide || size.height() > MaxPictureSide) return false;
    const QImage image = reader.read();
    if (image.isNull()) return false;
    const int side = std::max({image.width(), image.height(), ThemeSizes[0]});
    for (const int s : ThemeSizes) {
        if (s > side) break;
        QImage square(s, s, QImage::Format_ARGB32);
        square.fill(Qt::transparent);
        const QImage scaled = image.scaled(s, s, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&square);
        painter.drawImage((s - scaled.width()) / 2, (s - scaled.height()) / 2, scaled);
        painter.end();
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        square.save(&out, "PNG");
        files[QStringLiteral("%1x%1/").arg(s) + context + u'/' + name + QStringLiteral(".png")] = png;
    }
    return true;
}

// Our pictures in the theme that are no longer wanted go.
bool RemoveOurPictures(const QString& hicolor, const std::map<QString, QByteArray>& wanted)
{
    bool changed = false;
    const QStringList sizes = QDir(hicolor).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& size : sizes) {
        for (const auto& [context, prefix] :
            {std::pair{QStringLiteral("apps"), OurPrefix}, std::pair{QStringLiteral("mimetypes"), OurTypeIconPrefix}}) {
            const QString folder = size + u'/' + context;
            for (const QString& name : QDir(hicolor + u'/' + folder).entryList({prefix + u'*'}, QDir::Files)) {
                const QString relative = folder + u'/' + name;
                if (!wanted.count(relative) && QFile::remove(hicolor + u'/' + relative)) changed = true;
            }
        }
    }
    return changed;
}

// Put just before a section header that we added, so that the section goes with our last entry
// and the user's own sections, even empty ones, stay.
const QByteArray OurSectionMark = QByteArrayLiteral("# Section ajoutée pour quelor-assoc"); // UTF-8, as the file

// A line of mimeapps.list without the CR of a CR LF end, which stays with the line.
QByteArray LineText(const QByteArray& line) { return line.endsWith('\r') ? line.chopped(1) : line; }

bool IsHeader(const QByteArray& line) { return LineText(line).trimmed().startsWith('['); }

// The default application of our types in mimeapps.list. Only the lines we add are touched:
// every other byte of the file, blank lines and empty sections included, stays as it was.
bool RefreshMimeApps(const std::vector<Association>& associations, QStringList& unwritten, Made& made)
{
    const QString config = platform::PathToQ(platform::UserConfigHome());
    if (config.isEmpty()) return false;
    const QString path = config + QStringLiteral("/mimeapps.list");
    const platform::FileBytes current = Current(path);
    const platform::FileRead read = current.result;
    if (read != platform::FileRead::Read && read != platform::FileRead::Missing) {
        // Not ours to replace.
        if (!associations.empty()) unwritten << path;
        return false;
    }
    const QByteArray before(current.bytes.data(), static_cast<qsizetype>(current.bytes.size()));

    QList<QByteArray> lines;
    if (!before.isEmpty()) lines = before.split('\n');
    bool endsWithLineEnd = before.isEmpty() || before.endsWith('\n');
    if (before.endsWith('\n')) lines.removeLast();
    const QByteArray ourType = OurMimePrefix.toUtf8();
    QStringList defaults;
    for (const Association& a : associations) defaults << a.type + u'=' + a.id + QStringLiteral(".desktop");
    auto ours = [&](const QByteArray& line) {
        const QByteArray text = LineText(line);
        if (text.startsWith(ourType)) return true;
        const QString entry = QString::fromUtf8(text.endsWith(';') ? text.chopped(1) : text);
        return made.defaults.contains(entry) || defaults.contains(entry);
    };
    lines.erase(std::remove_if(lines.begin(), lines.end(), ours), lines.end());
    made.defaults = defaults;

    auto addToSection = [&](const QByteArray& section, const QList<QByteArray>& entries) {
        if (entries.isEmpty()) return;
        qsizetype at = -1;
        for (qsizetype i = 0; i < lines.size() && at < 0; ++i)
            if (LineText(lines[i]) == section) at = i;
        if (at < 0) {
            lines << OurSectionMark << section;
            at = lines.size() - 1;
            endsWithLineEnd = true;
        }
        for (qsizetype i = 0; i < entries.size(); ++i) lines.insert(at + 1 + i, entries[i]);
    };
    QList<QByteArray> lineDefaults, added;
    for (const QString& d : defaults) {
        lineDefaults << d.toUtf8();
        added << (d + u';').toUtf8();
    }
    addToSection(QByteArrayLiteral("[Default Applications]"), lineDefaults);
    addToSection(QByteArrayLiteral("[Added Associations]"), added);
    // A section we added goes with its mark once nothing is left in it but blank lines, which
    // another program may have put there and which stay.
    for (qsizetype i = lines.size() - 2; i >= 0; --i) {
        if (LineText(lines[i]) != OurSectionMark || !IsHeader(lines[i + 1])) continue;
        qsizetype next = i + 2;
        while (next < lines.size() && LineText(lines[next]).trimmed().isEmpty()) ++next;
        if (next < lines.size() && !IsHeader(lines[next]) && LineText(lines[next]) != OurSectionMark) continue;
        lines.erase(lines.begin() + i, lines.begin() + i + 2);
    }

    QByteArray after = lines.join('\n');
    if (!lines.isEmpty() && endsWithLineEnd) after += '\n';
    // A file made for our lines alone goes with the last of them.
    if (made.list == path && after.trimmed().isEmpty()) {
        if (read == platform::FileRead::Missing || QFile::remove(path)) {
            made.list.clear();
            return read != platform::FileRead::Missing;
        }
    }
    if (after == before || (read == platform::FileRead::Missing && associations.empty())) return false;
    if (read == platform::FileRead::Missing) {
        NoteMissingFolders(path, made);
        made.list = path;
    }
    if (Save(path, after)) return true;
    unwritten << path;
    return false;
}

// The folders made for our files go once they hold nothing else, the deepest first; with them the
// caches the desktop's tools made there for our files alone: the desktop entries' index, and the
// MIME database once no type is left to build it from.
void RemoveMadeFolders(const QString& data, Made& made)
{
    QStringList folders = made.folders;
    std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    const auto all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& folder : folders) {
        if (folder == data + QStringLiteral("/mime")
            && QDir(folder + QStringLiteral("/packages")).entryList(all).isEmpty())
            QDir(folder).removeRecursively();
        if (folder == data + QStringLiteral("/applications")
            && QDir(folder).entryList(all) == QStringList{QStringLiteral("mimeinfo.cache")})
            QFile::remove(folder + QStringLiteral("/mimeinfo.cache"));
        if (!QFileInfo::exists(folder) || QDir().rmdir(folder)) made.folders.removeAll(folder);
    }
}

void RunIfPresent(const QString& program, const QString& folder)
{
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) return;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(found, {folder});
    if (process.waitForStarted()) process.waitForFinished(60000);
}

} // namespace

std::string SyncDesktop(const platform::RegistryContent& store)
{
    const QString data = platform::PathToQ(platform::UserDataHome());
    if (data.isEmpty()) return {};
    const QString applications = data + QStringLiteral("/applications");
    const QString packages = data + QStringLiteral("/mime/packages");
    const QString hicolor = data + QStringLiteral("/icons/hicolor");
    const std::vector<Association> associations = Associations(store);
    QStringList unwritten;
    const QString recordPath = MadeRecordPath(data);
    const Made before = ReadMade(recordPath);
    Made made = before;
    QStringList wanted; // every file of ours that stays

    bool desktopChanged = false, mimeChanged = false, picturesChanged = false;
    QStringList wantedDesktop, wantedPackages;
    std::map<QString, QByteArray> pictures;
    for (const Association& a : associations) {
        const QStringList args = QProcess::splitCommand(FromStored(a.command));
        if (args.isEmpty()) continue;
        const QString program = args.first();
        QString name = QFileInfo(program).completeBaseName().isEmpty() ? QFileInfo(program).fileName()
                                                                       : QFileInfo(program).completeBaseName();
        const QString& type = a.type;
        const QString extension = FromStored(a.extension);
        auto given = [&](const char* key) -> std::optional<QString> {
            for (const auto& [k, value] : a.entry)
                if (k == QLatin1String(key)) return FromStored(value);
            return std::nullopt;
        };
        if (a.menu) name = given("Name").value_or(name);

        // One picture stands for the other when only one is found.
        QString programPicture = PictureFor(program);
        QString documentPicture = PictureFor(FromStored(a.icon));
        if (programPicture.isEmpty()) programPicture = documentPicture;
        if (documentPicture.isEmpty()) documentPicture = programPicture;
        const QString& programIcon = a.id;
        const QString documentIcon = TypeIconName(a.type);
        const bool hasProgramIcon = AddThemePictures(programPicture, QStringLiteral("apps"), programIcon, pictures);
        const bool hasDocumentIcon
            = AddThemePictures(documentPicture, QStringLiteral("mimetypes"), documentIcon, pictures);

        QString desktop = QStringLiteral("[Desktop Entry]\nType=Application\n");
        desktop += QStringLiteral("Name=") + DesktopString(name) + u'\n';
        if (const auto generic = given("GenericName"))
            desktop += QStringLiteral("GenericName=") + DesktopString(*generic) + u'\n';
        desktop += QStringLiteral("Comment=")
            + DesktopString(given("Comment").value_or(QStringLiteral("Ouvre les documents .") + extension)) + u'\n';
        desktop += QStringLiteral("Exec=") + DesktopExec(args) + u'\n';
        // A menu entry always has its picture, the theme's own for games when the program has none.
        if (hasProgramIcon || a.menu)
            desktop += QStringLiteral("Icon=") + (hasProgramIcon ? programIcon : QStringLiteral("applications-games"))
                + u'\n';
        desktop += QStringLiteral("MimeType=") + type + QStringLiteral(";\n");
        if (a.menu) {
            for (const char* key : {"Categories", "StartupWMClass"})
                if (const auto value = given(key)) desktop += QLatin1String(key) + u'=' + DesktopString(*value) + u'\n';
        } else {
            desktop += QStringLiteral("NoDisplay=true\n");
        }
        desktop += QStringLiteral("Terminal=false\n");
        const QString desktopName = a.id + QStringLiteral(".desktop");
        wantedDesktop << desktopName;
        desktopChanged |= Refresh(applications + u'/' + desktopName, desktop.toUtf8(), &unwritten, made, wanted);

        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
        xml += QStringLiteral("  <mime-type type=\"") + type + QStringLiteral("\">\n");
        xml += QStringLiteral("    <comment>Document ") + XmlText(name) + QStringLiteral("</comment>\n");
        if (hasDocumentIcon) xml += QStringLiteral("    <icon name=\"") + documentIcon + QStringLiteral("\"/>\n");
        xml += QStringLiteral("    <generic-icon name=\"x-office-document\"/>\n");
        xml += QStringLiteral("    <glob pattern=\"*.") + XmlText(extension) + QStringLiteral("\" weight=\"60\"/>\n");
        xml += QStringLiteral("  </mime-type>\n</mime-info>\n");
        const QString packageName = a.id + QStringLiteral(".xml");
        wantedPackages << packageName;
        mimeChanged |= Refresh(packages + u'/' + packageName, xml.toUtf8(), &unwritten, made, wanted);
    }
    // A picture that cannot be written only leaves the theme's own in its place.
    for (const auto& [relative, content] : pictures)
        picturesChanged |= Refresh(hicolor + u'/' + relative, content, nullptr, made, wanted);
    // What was made for associations that went; then what earlier versions left under our prefix.
    made.files.clear();
    for (const QString& file : before.files) {
        if (wanted.contains(file)) continue;
        if (QFile::remove(file) || !QFileInfo::exists(file)) {
            desktopChanged |= file.startsWith(applications + u'/');
            mimeChanged |= file.startsWith(packages + u'/');
            picturesChanged |= file.startsWith(hicolor + u'/');
        } else {
            made.files << file;
        }
    }
    made.files += wanted;
    picturesChanged |= RemoveOurPictures(hicolor, pictures);
    desktopChanged |= RemoveOurs(applications, QStringLiteral(".desktop"), wantedDesktop);
    mimeChanged |= RemoveOurs(packages, QStringLiteral(".xml"), wantedPackages);
    desktopChanged |= RefreshMimeApps(associations, unwritten, made);

    if (mimeChanged) RunIfPresent(QStringLiteral("update-mime-database"), data + QStringLiteral("/mime"));
    const QString index = applications + QStringLiteral("/mimeinfo.cache");
    if (desktopChanged && made.files.isEmpty() && made.index == index) {
        // Made for our entries, it goes with the last of them.
        QFile::remove(index);
        made.index.clear();
    } else if (desktopChanged) {
        if (!made.files.isEmpty() && !QFileInfo::exists(index) && !index.contains(u'\n')) made.index = index;
        RunIfPresent(QStringLiteral("update-desktop-database"), applications);
    }
    // The theme's folder changed is what tells the desktop to look at its pictures again.
    if (picturesChanged) ::utimensat(AT_FDCWD, QFile::encodeName(hicolor).constData(), nullptr, 0);
    RemoveMadeFolders(data, made);
    // Once nothing of ours is left, what still holds the user's files is the user's.
    if (made.files.isEmpty()) {
        made.folders.clear();
        made.list.clear();
    }
    if (made != before) WriteMade(recordPath, made);

    if (unwritten.isEmpty()) return {};
    std::string names;
    for (qsizetype i = 0; i < unwritten.size(); ++i) {
        if (i > 0) names += i + 1 == unwritten.size() ? " et " : ", ";
        names += platform::ShownPath(platform::PathFromQ(unwritten[i]));
    }
    return unwritten.size() == 1 ? Ansi("le fichier ") + names + Ansi(" n'a pu être écrit")
                                 : Ansi("les fichiers ") + names + Ansi(" n'ont pu être écrits");
}

} // namespace install
