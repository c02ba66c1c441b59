#pragma once
// Windows cursor files (.cur) and the program's table of screen cursors.
#include <QCursor>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The system's last-error code, as the cursor loader sets it.
void SetLastError(unsigned code);
unsigned GetLastError();
constexpr unsigned ERROR_FILE_NOT_FOUND = 2;
constexpr unsigned ERROR_INVALID_DATA = 13;
constexpr unsigned ERROR_ACCESS_DENIED = 5;

// Parses a cursor file's bytes (icon directory of type 2, the largest image; DIB of 1, 4, 8, 24
// or 32 bits with its AND mask, or PNG) with its hot spot. Empty on any malformation.
std::optional<QCursor> ParseCursorFile(std::string_view bytes);

// Loads a .cur file. On failure returns nullopt and sets the last error: 2 when the file does not
// exist, 5 when it cannot be read, 13 when it is not a cursor file. Success leaves it unchanged.
std::optional<QCursor> LoadCursorFromFile(const std::string& path);

// The screen cursor table: crDefault (0) is the arrow; other numbers are registered by the program.
constexpr int crDefault = 0;
constexpr int crHandPoint = 5; // the program's hand, loaded from Main.cur
void SetScreenCursor(int number, const QCursor& cursor);
QCursor ScreenCursor(int number); // the arrow for a number never registered

} // namespace platform
