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
    QString token; // file names and MIME type: lower case letters, digits, '_'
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
        if (const auto* entry = platform::FindKey(store, root + "\\" + *className + "\\Desktop Entry")) {
            a.menu = true;
            for (const char* name : MenuKeys)
                if (const auto value = platform::FindValue(*entry, name))
                    a.entry.emplace_back(QString::fromLatin1(name), *value);
        }
        if (std::none_of(out.begin(), out.end(), [&](const Association& o) { return o.token == a.token; }))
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

// The file of an association; one that cannot be written is named in unwritten.
bool SaveDesktopFile(const QString& path, const QByteArray& content, QStringList& unwritten)
{
    if (Save(path, content)) return true;
    unwritten << path;
    return false;
}

// A file of the desktop's as it is: its bytes and how reading it went.
platform::FileBytes Current(const QString& path)
{
    return platform::ReadRegularFile(platform::PathFromQ(path), platform::MaxDataFileBytes);
}

// Writes the file when its content differs; true when it changed. Only the files of an
// association (unwritten given) are named when they cannot be written.
bool Refresh(const QString& path, const QByteArray& content, QStringList* unwritten)
{
    const platform::FileBytes current = Current(path);
    if (current.result == platform::FileRead::Read
        && current.bytes == std::string_view(content.constData(), static_cast<std::size_t>(content.size())))
        return false;
    return unwritten ? SaveDesktopFile(path, content, *unwritten) : Save(path, content);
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
bool RefreshMimeApps(const std::vector<Association>& associations, QStringList& unwritten)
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
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                    [&](const QByteArray& line) { return LineText(line).startsWith(ourType); }),
        lines.end());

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
    QList<QByteArray> defaults, added;
    for (const Association& a : associations) {
        const QString type = OurMimePrefix + a.token;
        const QString desktop = OurPrefix + a.token + QStringLiteral(".desktop");
        defaults << (type + u'=' + desktop).toUtf8();
        added << (type + u'=' + desktop + u';').toUtf8();
    }
    addToSection(QByteArrayLiteral("[Default Applications]"), defaults);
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
    if (after == before || (read == platform::FileRead::Missing && associations.empty())) return false;
    return SaveDesktopFile(path, after, unwritten);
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

    bool desktopChanged = false, mimeChanged = false, picturesChanged = false;
    QStringList wantedDesktop, wantedPackages;
    std::map<QString, QByteArray> pictures;
    for (const Association& a : associations) {
        const QStringList args = QProcess::splitCommand(FromStored(a.command));
        if (args.isEmpty()) continue;
        const QString program = args.first();
        QString name = QFileInfo(program).completeBaseName().isEmpty() ? QFileInfo(program).fileName()
                                                                       : QFileInfo(program).completeBaseName();
        const QString type = OurMimePrefix + a.token;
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
        const QString programIcon = OurPrefix + a.token;
        const QString documentIcon = OurTypeIconPrefix + a.token;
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
        const QString desktopName = OurPrefix + a.token + QStringLiteral(".desktop");
        wantedDesktop << desktopName;
        desktopChanged |= Refresh(applications + u'/' + desktopName, desktop.toUtf8(), &unwritten);

        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
        xml += QStringLiteral("  <mime-type type=\"") + type + QStringLiteral("\">\n");
        xml += QStringLiteral("    <comment>Document ") + XmlText(name) + QStringLiteral("</comment>\n");
        if (hasDocumentIcon) xml += QStringLiteral("    <icon name=\"") + documentIcon + QStringLiteral("\"/>\n");
        xml += QStringLiteral("    <generic-icon name=\"x-office-document\"/>\n");
        xml += QStringLiteral("    <glob pattern=\"*.") + XmlText(extension) + QStringLiteral("\" weight=\"60\"/>\n");
        xml += QStringLiteral("  </mime-type>\n</mime-info>\n");
        const QString packageName = OurPrefix + a.token + QStringLiteral(".xml");
        wantedPackages << packageName;
        mimeChanged |= Refresh(packages + u'/' + packageName, xml.toUtf8(), &unwritten);
    }
    // A picture that cannot be written only leaves the theme's own in its place.
    for (const auto& [relative, content] : pictures)
        picturesChanged |= Refresh(hicolor + u'/' + relative, content, nullptr);
    picturesChanged |= RemoveOurPictures(hicolor, pictures);
    desktopChanged |= RemoveOurs(applications, QStringLiteral(".desktop"), wantedDesktop);
    mimeChanged |= RemoveOurs(packages, QStringLiteral(".xml"), wantedPackages);
    desktopChanged |= RefreshMimeApps(associations, unwritten);

    if (mimeChanged) RunIfPresent(QStringLiteral("update-mime-database"), data + QStringLiteral("/mime"));
    if (desktopChanged) RunIfPresent(QStringLiteral("update-desktop-database"), applications);
    // The theme's folder changed is what tells the desktop to look at its pictures again.
    if (picturesChanged) ::utimensat(AT_FDCWD, QFile::encodeName(hicolor).constData(), nullptr, 0);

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
