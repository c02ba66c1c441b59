#pragma once
// The Qt boundary for texts: Windows-1252 bytes <-> QString.
#include <QString>
#include <string>
#include <string_view>

namespace platform {

QString ToQ(std::string_view cp1252);
// Characters outside the code page become '?'.
std::string FromQ(const QString& text);

} // namespace platform
