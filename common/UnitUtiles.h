#pragma once
// Numbers and dice: integer conversion, guarded arithmetic, the number generator, dice
// expressions, row keys, die types; the program directory; the backup of data files.
// Numbers travel as decimal texts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <string_view>

// Integer conversion: leading spaces, optional sign, decimal digits and nothing after ("$" and
// hexadecimal digits also), signed 32 bits. Throws EConvertError.
int StrToInt(std::string_view text);
bool TryStrToInt(std::string_view text, int& value);
std::string IntToStr(long long value);

// Signed 32-bit arithmetic that throws EIntOverflow instead of wrapping.
int CheckedAdd(int a, int b);
int CheckedSub(int a, int b);
int CheckedMul(int a, int b);
int CheckedNeg(int a);

// The number generator: uniform 0..n-1 (0 for n <= 0), seeded from the clock.
int Random(int n);
void Randomize();
// Test seam: while set, Random(n) returns source(n) instead of drawing.
void SetRandomSource(std::function<int(int)> source);

// A roll of more dice than this is refused: no table comes near it, and a typing slip such as
// "2000000000d6" would otherwise hold the program for minutes.
constexpr int MaxDiceCount = 10000;

// Throws EConvertError, EIntOverflow (at once when even the smallest total leaves 32 bits), and a
// platform::Exception with a French message above MaxDiceCount dice.
std::string RollDice(std::string_view expression);
bool IsDiceExpression(std::string_view text);
bool IsInteger(std::string_view text);
std::string RollBetween(std::string_view low, std::string_view high); // throws
bool RollMatchesKey(int value, std::string_view key); // throws EConvertError
int DiceMinimum(std::string_view dieType);
int DiceMaximum(std::string_view dieType);
bool IsValidDieType(std::string_view dieType);
std::string RemoveSpaces(std::string_view text);
bool IsInsideRect(int x, int y, int left, int top, int right, int bottom);

// The directory of the running executable, without a trailing separator.
const std::string& ProgramDirectory();
void SetProgramDirectory(const std::string& directory);

// Where the data files are looked up. Beside the executable first when that folder can be
// written (the portable layout: edits stay there); when it cannot (a packaged or read-only
// installation), the user's data folder first, since that is where edits went; then the system's
// data folders. Unset, only the program directory.
void SetDataFolders(const std::string& userFolder, const std::vector<std::string>& systemFolders);
// The first of those folders that holds the file; when none does, the path beside the
// executable (what a missing-file message names).
std::string DataFilePath(const std::string& name);
// Where an edited data file read from `path` is written: that path when its folder can be
// written, else the same name in the user's data folder (made when needed). Without a user
// folder, the path itself (the writer then says it cannot create the file).
std::string DataFileTarget(const std::string& path);

// Copies the data file to the same name with ".BAK", after telling the user; reports a copy
// that fails. The data file stays under its own name. Does nothing when it does not exist.
void BackupDataFile(const std::string& path);
// How the editors rewrite a data file: the new content is written beside it and flushed first,
// then the old file is kept as ".BAK", then the new one takes its place, so that one complete
// data file is under its name at every moment. A new file that cannot be written throws
// EFCreateError before anything is backed up or changed.
void SaveDataFile(const std::string& path, const std::vector<std::string>& lines);
// The backup path: the file name's extension (from its last ".") replaced by ".BAK".
std::string BackupPathOf(const std::string& path);
