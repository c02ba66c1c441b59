#pragma once
// The Qt boundary for texts: Windows-1252 bytes <-> QString.
#include <QString>
#include <string>
#include <string_view>

namespace platform {

QString ToQ(std::string_view cp1252);
// Characters outside the code page become '?'.
std::string FromQ(const QString& text);
// What the user typed or pasted, as the bytes of a record field: FromQ, and every control
// character (line breaks, the field separator, the separators of nested fields) becomes a space,
// so a record can neither split across lines nor shift its fields.
std::string FieldFromQ(const QString& text);
// A caption written in the source (UTF-8), for display; data literals go through Ansi instead.
QString Q(const char* utf8);
// A path of the system (UTF-8) and back: no conversion loses a character.
QString PathToQ(const std::string& path);
std::string PathFromQ(const QString& path);

} // namespace platform
