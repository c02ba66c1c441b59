#include "platform/Registry.h"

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
#include <cerrno>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// ---- Names ----

char FoldCase(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
    // Windows-1252 capitals: À..Þ but ×, and Š Œ Ž Ÿ.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);
    if (b == 0x8A || b == 0x8C || b == 0x8E) return static_cast<char>(b + 16);
    if (b == 0x9F) return static_cast<char>(0xFF);
    return c;
}

std::string Folded(const std::string& text)
{
    std::string out = text;
    for (char& c : out) c = FoldCase(c);
    return out;
}

bool SameName(const std::string& a, const std::string& b) { return a.size() == b.size() && Folded(a) == Folded(b); }

// "a\b\c" as given (one leading "\" allowed) -> its parts; nullopt when a part is empty or holds a
// line break, so that no name can reach another key than the one it reads as.
std::optional<std::vector<std::string>> KeyParts(const std::string& key)
{
    std::string rest = key;
    if (!rest.empty() && rest.front() == '\\') rest.erase(0, 1);
    std::vector<std::string> parts;
    if (rest.empty()) return parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = rest.find('\\', start);
        std::string part = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty()) return std::nullopt;
        for (char c : part)
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
        parts.push_back(std::move(part));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

std::string FullName(RegistryRoot root, const std::vector<std::string>& parts, std::size_t count)
{
    std::string name = RootName(root);
    for (std::size_t i = 0; i < count; ++i) name += "\\" + parts[i];
    return name;
}

// ---- The file ----

using Key = RegistryKeyContent;

struct Store : RegistryContent {
    Key* find(const std::string& name)
    {
        for (Key& key : keys)
            if (SameName(key.name, name)) return &key;
        return nullptr;
    }
    const Key* find(const std::string& name) const { return const_cast<Store*>(this)->find(name); }
};

QString NativeDataHome()
{
    // Relative values are to be ignored, as the base directory rules say.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!data.isEmpty() && QDir::isAbsolutePath(data)) return data;
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) return {};
    return home + QStringLiteral("/.local/share");
}

QString NativeConfigHome()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config.isEmpty() && QDir::isAbsolutePath(config)) return config;
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) return {};
    return home + QStringLiteral("/.config");
}

QString NativeStoreFile()
{
    const QString data = NativeDataHome();
    return data.isEmpty() ? QString() : data + QStringLiteral("/quelor/registre.ini");
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

// Reads a quoted text at pos; pos is left after the closing quote.
std::optional<std::string> Unquoted(std::string_view line, std::size_t& pos)
{
    if (pos >= line.size() || line[pos] != '"') return std::nullopt;
    std::string out;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        if (c == '\\' && pos + 1 < line.size()) {
            char e = line[++pos];
            out += e == 'r' ? '\r' : e == 'n' ? '\n' : e;
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

std::string StoreComment() { return "; " + Ansi("Registre des programmes installés"); }

// A value line, whole: a quoted name or "@", "=", a quoted value and nothing after it.
std::optional<std::pair<std::string, std::string>> ValueLine(std::string_view line)
{
    std::size_t pos = 0;
    std::optional<std::string> name;
    if (line.substr(0, 2) == "@=") {
        name = std::string();
        pos = 1;
    } else {
        name = Unquoted(line, pos);
    }
    if (!name || pos >= line.size() || line[pos] != '=') return std::nullopt;
    ++pos;
    std::optional<std::string> value = Unquoted(line, pos);
    if (!value || pos != line.size()) return std::nullopt;
    return std::make_pair(std::move(*name), std::move(*value));
}

using ReadResult = FileRead;

// Far above what the installer writes; keeps a stray file from costing the memory of its lines.
constexpr std::size_t MaxStoreBytes = std::size_t{4} << 20;

// Reads a regular file whole, within maxBytes.
ReadResult ReadRegular(const QString& path, QByteArray& bytes, std::size_t maxBytes = MaxDataFileBytes)
{
    const FileBytes file = ReadRegularFile(QFile::encodeName(path).toStdString(), maxBytes);
    bytes = QByteArray(file.bytes.data(), static_cast<qsizetype>(file.bytes.size()));
    return file.result;
}

// The file, parsed; a missing file is an empty registry, one that cannot be read as a regular
// file gives nothing, so that no change is written over what it may hold.
std::optional<Store> LoadStore()
{
    QByteArray bytes;
    const ReadResult read = ReadRegular(NativeStoreFile(), bytes, MaxStoreBytes);
    if (read == ReadResult::Missing) return Store{};
    if (read != ReadResult::Read) return std::nullopt;
    return Store{ParseRegistry(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))};
}

// For the readers: what cannot be read holds no key.
Store StoreOrEmpty() { return LoadStore().value_or(Store{}); }

// Replaces a file of ours whole through the one writer, as a user file: through a link the
// file it points to is replaced and the link kept; anything but a regular file in its place, a
// file without a write bit or one with further hard links is left as it is (false). The paths
// are the system's, which need not be Windows-1252.
bool SaveNative(const QString& path, const QByteArray& content)
{
    const QFileInfo file(path);
    if (!QDir().mkpath(file.absolutePath())) return false;
    try {
        WriteNativeFile(NativeTarget{QFile::encodeName(path).toStdString(), {}},
            std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
        return true;
    } catch (const EFCreateError&) {
        return false;
    }
}

bool SaveStore(const Store& store)
{
    const QString path = NativeStoreFile();
    if (path.isEmpty()) return false;
    const std::string content = FormatRegistry(store);
    // A store that could not be read back would lose every key.
    if (content.size() > MaxStoreBytes) return false;
    return SaveNative(path, QByteArray(content.data(), static_cast<qsizetype>(content.size())));
}

// ---- The desktop's document associations ----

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

std::optional<std::string> ValueIn(const Key& key, const std::string& name)
{
    for (const auto& [n, value] : key.values)
        if (SameName(n, name)) return value;
    return std::nullopt;
}

std::optional<std::string> DefaultValue(const Store& store, const std::string& keyName)
{
    const Key* key = store.find(keyName);
    return key ? ValueIn(*key, {}) : std::nullopt;
}

// A value of the registry for the desktop, whose files are UTF-8.
QString FromStored(const std::string& text) { return QString::fromUtf8(DecodePathText(text)); }

std::vector<Association> Associations(const Store& store)
{
    std::vector<Association> out;
    const std::string root = RootName(RegistryRoot::ClassesRoot);
    for (const Key& key : store.keys) {
        if (!SameName(key.name.substr(0, root.size()), root) || key.name.size() <= root.size() + 2) continue;
        const std::string part = key.name.substr(root.size() + 1);
        if (key.name[root.size()] != '\\' || part.front() != '.' || part.find('\\') != std::string::npos) continue;
        const std::optional<std::string> className = DefaultValue(store, key.name);
        if (!className || !KeyParts(*className) || KeyParts(*className)->size() != 1) continue;
        const std::optional<std::string> command
            = DefaultValue(store, root + "\\" + *className + "\\Shell\\Open\\command");
        if (!command || command->empty()) continue;
        Association a;
        a.extension = part.substr(1);
        for (char c : Folded(a.extension)) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
            a.token += plain ? QChar::fromLatin1(c) : QChar(u'_');
        }
        a.command = *command;
        a.icon = DefaultValue(store, root + "\\" + *className + "\\DefaultIcon").value_or(std::string());
        if (const Key* entry = store.find(root + "\\" + *className + "\\Desktop Entry")) {
            a.menu = true;
            for (const char* name : MenuKeys)
                if (const auto value = ValueIn(*entry, name)) a.entry.emplace_back(QString::fromLatin1(name), *value);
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

// The files of the associations that the last change of the classes root could not write.
QStringList& UnwrittenDesktopFiles()
{
    static QStringList files;
    return files;
}

bool SaveDesktopFile(const QString& path, const QByteArray& content)
{
    if (SaveNative(path, content)) return true;
    UnwrittenDesktopFiles() << path;
    return false;
}

// Writes the file when its content differs; true when it changed.
bool Refresh(const QString& path, const QByteArray& content, bool association = true)
{
    QByteArray current;
    if (ReadRegular(path, current) == ReadResult::Read && current == content) return false;
    return association ? SaveDesktopFile(path, content) : SaveNative(path, content);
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
    QByteArray bytes;
    if (picture.isEmpty() || ReadRegular(picture, bytes, MaxPictureBytes) != ReadResult::Read) return false;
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
bool RefreshMimeApps(const std::vector<Association>& associations)
{
    const QString config = NativeConfigHome();
    if (config.isEmpty()) return false;
    const QString path = config + QStringLiteral("/mimeapps.list");
    QByteArray before;
    const ReadResult read = ReadRegular(path, before);
    if (read != ReadResult::Read && read != ReadResult::Missing) {
        // Not ours to replace.
        if (!associations.empty()) UnwrittenDesktopFiles() << path;
        return false;
    }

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
    if (after == before || (read == ReadResult::Missing && associations.empty())) return false;
    return SaveDesktopFile(path, after);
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

// Brings the desktop in line with the associations of the classes root. The registry itself is
// already written: the desktop's part is done as far as it can be, without a message.
void SyncDesktop(const Store& store)
{
    const QString data = NativeDataHome();
    if (data.isEmpty()) return;
    const QString applications = data + QStringLiteral("/applications");
    const QString packages = data + QStringLiteral("/mime/packages");
    const QString hicolor = data + QStringLiteral("/icons/hicolor");
    const std::vector<Association> associations = Associations(store);
    UnwrittenDesktopFiles().clear();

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
        desktopChanged |= Refresh(applications + u'/' + desktopName, desktop.toUtf8());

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
        mimeChanged |= Refresh(packages + u'/' + packageName, xml.toUtf8());
    }
    // A picture that cannot be written only leaves the theme's own in its place.
    for (const auto& [relative, content] : pictures)
        picturesChanged |= Refresh(hicolor + u'/' + relative, content, false);
    picturesChanged |= RemoveOurPictures(hicolor, pictures);
    desktopChanged |= RemoveOurs(applications, QStringLiteral(".desktop"), wantedDesktop);
    mimeChanged |= RemoveOurs(packages, QStringLiteral(".xml"), wantedPackages);
    desktopChanged |= RefreshMimeApps(associations);

    if (mimeChanged) RunIfPresent(QStringLiteral("update-mime-database"), data + QStringLiteral("/mime"));
    if (desktopChanged) RunIfPresent(QStringLiteral("update-desktop-database"), applications);
    // The theme's folder changed is what tells the desktop to look at its pictures again.
    if (picturesChanged) ::utimensat(AT_FDCWD, QFile::encodeName(hicolor).constData(), nullptr, 0);
}

bool Commit(RegistryRoot root, const Store& store)
{
    if (!SaveStore(store)) return false;
    if (root == RegistryRoot::ClassesRoot) SyncDesktop(store);
    return true;
}

} // namespace

RegistryContent ParseRegistry(std::string_view bytes)
{
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    RegistryContent content;
    // Looked up by folded name, so that a file of many keys or values reads in linear time.
    std::unordered_map<std::string, std::size_t> keyAt;
    std::vector<std::unordered_map<std::string, std::size_t>> valueAt;
    const std::string comment = StoreComment();
    std::size_t current = none; // where values go; none before the first key or after a broken header
    std::size_t keptAt = none; // where kept lines go: the last key met, or the leading lines
    auto keep = [&](std::string_view line) {
        (keptAt == none ? content.leading : content.keys[keptAt].kept).emplace_back(line);
    };
    // Cut as SplitLines does, without holding every line at once.
    std::size_t number = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
        const std::string_view line = bytes.substr(pos, end - pos);
        pos = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
        ++number;
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        if (line.front() == ';') {
            if (line != comment) keep(line);
            continue;
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            std::string name(line.substr(1, line.size() - 2));
            const auto [at, added] = keyAt.emplace(Folded(name), content.keys.size());
            if (added) {
                content.keys.push_back(Key{std::move(name), {}, {}});
                valueAt.emplace_back();
            }
            current = keptAt = at->second;
            continue;
        }
        std::optional<std::pair<std::string, std::string>> value;
        if (current != none && line.front() != '[') value = ValueLine(line);
        if (!value) {
            if (line.front() == '[') current = none; // its values are not the previous key's
            keep(line);
            content.unreadable.push_back(number);
            continue;
        }
        auto& values = content.keys[current].values;
        const auto [at, added] = valueAt[current].emplace(Folded(value->first), values.size());
        if (added)
            values.push_back(std::move(*value));
        else
            values[at->second].second = std::move(value->second);
    }
    return content;
}

std::string FormatRegistry(const RegistryContent& content)
{
    std::string out = StoreComment() + "\r\n";
    for (const std::string& line : content.leading) out += line + "\r\n";
    for (const Key& key : content.keys) {
        out += "[" + key.name + "]\r\n";
        for (const auto& [name, value] : key.values)
            out += (name.empty() ? std::string("@") : Quoted(name)) + "=" + Quoted(value) + "\r\n";
        for (const std::string& line : key.kept) out += line + "\r\n";
    }
    return out;
}

std::string UnreadableLinesText(const std::vector<std::size_t>& lines)
{
    if (lines.empty()) return {};
    if (lines.size() == 1)
        return "la ligne " + std::to_string(lines.front()) + Ansi(" ne peut être lue, elle est gardée telle quelle");
    constexpr std::size_t shown = 10;
    std::string list;
    const std::size_t named = std::min(lines.size(), shown);
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0) list += i + 1 == named && lines.size() <= shown ? " et " : ", ";
        list += std::to_string(lines[i]);
    }
    if (lines.size() > shown) list += " et " + GroupedNumber(lines.size() - shown) + " autres";
    return "les lignes " + list + Ansi(" ne peuvent être lues, elles sont gardées telles quelles");
}

namespace {
const std::string Utf8Mark = "\xEF\xBB\xBF";
}

std::string EncodePathText(const std::string& utf8)
{
    const std::string ansi = Utf8ToCp1252(utf8);
    if (Cp1252ToUtf8(ansi) == utf8 && ansi.rfind(Utf8Mark, 0) != 0) return ansi;
    return Utf8Mark + utf8;
}

std::string DecodePathText(const std::string& text)
{
    if (text.rfind(Utf8Mark, 0) == 0) return text.substr(Utf8Mark.size());
    return Cp1252ToUtf8(text);
}

const char* RootName(RegistryRoot root)
{
    return root == RegistryRoot::ClassesRoot ? "HKEY_CLASSES_ROOT" : "HKEY_LOCAL_MACHINE";
}

std::string Registry::StorePath() { return FromQ(NativeStoreFile()); }

std::string Registry::StoreFault()
{
    const QString path = NativeStoreFile();
    if (path.isEmpty()) return {};
    QByteArray bytes;
    switch (ReadRegular(path, bytes, MaxStoreBytes)) {
    case ReadResult::TooLarge:
        return Ansi("le registre ") + FromQ(path) + " fait " + SizeLimitText(MaxStoreBytes);
    case ReadResult::NotRegular:
        return Ansi("le registre ") + FromQ(path) + Ansi(" n'est pas un fichier ordinaire");
    case ReadResult::Unreadable:
        return Ansi("le registre ") + FromQ(path) + Ansi(" ne peut être lu");
    default:
        return {};
    }
}

std::string Registry::StoreDamage()
{
    const QString path = NativeStoreFile();
    QByteArray bytes;
    if (path.isEmpty() || ReadRegular(path, bytes, MaxStoreBytes) != ReadResult::Read) return {};
    const RegistryContent content
        = ParseRegistry(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (content.unreadable.empty()) return {};
    return Ansi("le registre ") + FromQ(path) + Ansi(" est endommagé : ") + UnreadableLinesText(content.unreadable);
}

std::string Registry::WriteProblem(std::size_t growth)
{
    const QString path = NativeStoreFile();
    if (path.isEmpty()) return {};
    if (std::string fault = StoreFault(); !fault.empty()) return fault;
    const std::string shown = Ansi("le registre ") + FromQ(path);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return Ansi("le dossier ") + FromQ(folder) + Ansi(" ne peut être créé");
    const std::string native = QFile::encodeName(path).toStdString();
    struct stat st { };
    const bool exists = ::stat(native.c_str(), &st) == 0;
    if (exists && st.st_nlink > 1) return shown + Ansi(" a plusieurs liens physiques et ne peut être remplacé");
    if (exists && (st.st_mode & 0222) == 0) return shown + Ansi(" est protégé en écriture");
    const std::size_t size = exists ? static_cast<std::size_t>(st.st_size) : 0;
    if (size + growth > MaxStoreBytes) return shown + " ferait " + SizeLimitText(MaxStoreBytes);
    // The change itself, as large as it will be, beside the store and then dropped: the writer's
    // own checks and the room on the disk.
    try {
        StagedFile trial(NativeTarget{native, FromQ(path)});
        const std::string block(65536, ' ');
        bool written = true;
        for (std::size_t left = size + growth; written && left > 0;) {
            const std::size_t n = std::min(left, block.size());
            written = trial.write(std::string_view(block.data(), n));
            left -= n;
        }
        if (!written || !trial.flush())
            return errno == ENOSPC || errno == EDQUOT ? Ansi("le disque du registre ") + FromQ(path) + " est plein"
                                                      : shown + Ansi(" ne peut être écrit");
    } catch (const EFCreateError&) {
        return shown + Ansi(" ne peut être écrit");
    }
    return {};
}

std::optional<Registry::Snapshot> Registry::TakeSnapshot()
{
    const QString path = NativeStoreFile();
    if (path.isEmpty()) return std::nullopt;
    QByteArray bytes;
    switch (ReadRegular(path, bytes, MaxStoreBytes)) {
    case ReadResult::Missing:
        return Snapshot{};
    case ReadResult::Read:
        return Snapshot{true, bytes.toStdString()};
    default:
        return std::nullopt;
    }
}

bool Registry::Restore(const Snapshot& snapshot)
{
    const QString path = NativeStoreFile();
    if (path.isEmpty()) return false;
    if (snapshot.existed) {
        if (!SaveNative(path, QByteArray::fromStdString(snapshot.bytes))) return false;
    } else if (QFileInfo::exists(path) && !QFile::remove(path)) {
        return false;
    }
    SyncDesktop(StoreOrEmpty());
    return true;
}

std::string Registry::DesktopFault()
{
    const QStringList& files = UnwrittenDesktopFiles();
    if (files.isEmpty()) return {};
    std::string names;
    for (qsizetype i = 0; i < files.size(); ++i)
        names += (i == 0 ? "" : i + 1 == files.size() ? " et " : ", ") + FromQ(files[i]);
    return files.size() == 1 ? Ansi("le fichier ") + names + Ansi(" n'a pu être écrit")
                             : Ansi("les fichiers ") + names + Ansi(" n'ont pu être écrits");
}

bool Registry::setRootKey(RegistryRoot root)
{
    closeKey();
    root_ = root;
    return !NativeStoreFile().isEmpty();
}

bool Registry::openKey(const std::string& key, bool canCreate)
{
    closeKey();
    const auto parts = KeyParts(key);
    if (!parts || NativeStoreFile().isEmpty()) return false;
    const std::string name = FullName(root_, *parts, parts->size());
    if (parts->empty()) { // the root itself always exists
        current_ = name;
        return true;
    }
    std::optional<Store> loaded = LoadStore();
    if (!loaded) return false;
    Store& store = *loaded;
    if (Key* found = store.find(name)) {
        current_ = found->name;
        return true;
    }
    if (!canCreate) return false;
    for (std::size_t count = 1; count <= parts->size(); ++count) {
        const std::string partial = FullName(root_, *parts, count);
        if (!store.find(partial)) store.keys.push_back(Key{partial, {}, {}});
    }
    if (!Commit(root_, store)) return false;
    current_ = name;
    return true;
}

void Registry::closeKey() { current_.reset(); }

bool Registry::keyExists(const std::string& key) const
{
    const auto parts = KeyParts(key);
    return parts && StoreOrEmpty().find(FullName(root_, *parts, parts->size())) != nullptr;
}

bool Registry::deleteKey(const std::string& key)
{
    const auto parts = KeyParts(key);
    if (!parts || parts->empty()) return false; // never the root itself
    std::optional<Store> loaded = LoadStore();
    if (!loaded) return false;
    Store& store = *loaded;
    const std::string name = Folded(FullName(root_, *parts, parts->size()));
    const std::size_t before = store.keys.size();
    store.keys.erase(std::remove_if(store.keys.begin(), store.keys.end(),
                         [&](const Key& k) {
                             const std::string folded = Folded(k.name);
                             return folded == name || folded.rfind(name + "\\", 0) == 0;
                         }),
        store.keys.end());
    if (store.keys.size() == before) return false;
    if (current_ && (Folded(*current_) == name || Folded(*current_).rfind(name + "\\", 0) == 0)) current_.reset();
    return Commit(root_, store);
}

void Registry::writeString(const std::string& name, const std::string& value)
{
    if (!current_)
        throw ERegistryException(Ansi("Impossible d'écrire la valeur '") + name + Ansi("' : aucune clé n'est ouverte"));
    const std::string valueName = name.empty() ? Ansi("par défaut") : "'" + name + "'";
    const std::string failure
        = Ansi("Impossible d'écrire la valeur ") + valueName + Ansi(" de la clé ") + *current_ + " dans le registre";
    std::optional<Store> loaded = LoadStore();
    if (!loaded) throw ERegistryException(failure);
    Store& store = *loaded;
    Key* key = store.find(*current_);
    if (!key) {
        // Deleted by someone else since it was opened: made again, as the open asked.
        store.keys.push_back(Key{*current_, {}, {}});
        key = &store.keys.back();
    }
    auto same
        = std::find_if(key->values.begin(), key->values.end(), [&](const auto& v) { return SameName(v.first, name); });
    if (same != key->values.end())
        same->second = value;
    else
        key->values.emplace_back(name, value);
    if (!Commit(root_, store)) throw ERegistryException(failure);
}

std::optional<std::string> Registry::readString(const std::string& name) const
{
    if (!current_) return std::nullopt;
    const Store store = StoreOrEmpty();
    const Key* key = store.find(*current_);
    if (!key) return std::nullopt;
    for (const auto& [n, value] : key->values)
        if (SameName(n, name)) return value;
    return std::nullopt;
}

bool Registry::valueExists(const std::string& name) const { return readString(name).has_value(); }

std::vector<std::string> Registry::valueNames() const
{
    std::vector<std::string> names;
    if (!current_) return names;
    const Store store = StoreOrEmpty();
    if (const Key* key = store.find(*current_))
        for (const auto& value : key->values) names.push_back(value.first);
    return names;
}

std::vector<std::string> Registry::subKeyNames() const
{
    std::vector<std::string> names;
    if (!current_) return names;
    const std::string prefix = Folded(*current_) + "\\";
    for (const Key& key : StoreOrEmpty().keys) {
        const std::string folded = Folded(key.name);
        if (folded.rfind(prefix, 0) == 0 && key.name.find('\\', prefix.size()) == std::string::npos)
            names.push_back(key.name.substr(prefix.size()));
    }
    return names;
}

} // namespace platform
