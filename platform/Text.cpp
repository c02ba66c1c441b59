#include "platform/Text.h"

#include "platform/Cp1252.h"

#include <QList>

namespace platform {

QString ToQ(std::string_view cp1252)
{
    QString out;
    out.reserve(static_cast<qsizetype>(cp1252.size()));
    // Every character of the code page lies in the Basic Multilingual Plane.
    for (char c : cp1252) out.append(QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(c)))));
    return out;
}

std::string FromQ(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    // Walk by code point so that a character outside the plane gives one '?', not two.
    const QList<uint> codePoints = text.toUcs4();
    for (uint cp : codePoints) out.push_back(UnicodeToCp1252(static_cast<char32_t>(cp)));
    return out;
}

std::string FieldFromQ(const QString& text)
{
    std::string out = FromQ(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') c = ' ';
    return out;
}

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

QString PathToQ(const std::string& path) { return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())); }

std::string PathFromQ(const QString& path) { return path.toUtf8().toStdString(); }

} // namespace platform
