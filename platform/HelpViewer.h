#pragma once
// The help window: the help file (HTML, one anchor per context string) shown at a context.
#include <cstddef>
#include <string>

namespace platform {

// A help file beyond these is refused with a message rather than shown: the viewer's time grows
// much faster than the file (it doubles with each table nested in a table, and goes with the
// square of a list's items, of a word's length, or of the style rules times the tags), and its
// layout recurses once per level.
constexpr std::size_t MaxHelpFileBytes = 128 * 1024;
constexpr std::size_t MaxHelpTags = 4000;
constexpr std::size_t MaxHelpImages = 200;
constexpr std::size_t MaxHelpStyleBytes = 2 * 1024;
constexpr std::size_t MaxHelpNesting = 64;
constexpr std::size_t MaxHelpTableNesting = 3;

// What the help may show beside it, for each showing: images and style sheets, files or "data:"
// addresses; files of 4 MB at most each and 16 MB in all, images 64 MB in all once decoded.
// Whatever goes beyond is left out of the page.
constexpr std::size_t MaxHelpResourceBytes = std::size_t{4} << 20;
constexpr std::size_t MaxHelpResourceTotal = std::size_t{16} << 20;
constexpr std::size_t MaxHelpPictureBytes = std::size_t{64} << 20;

// Opens (or raises) the help window at that anchor. A missing file, or one beyond the limits
// above, is reported in an error box; the help window is then left as it was.
void OpenHelp(const std::string& helpFile, const std::string& context);

} // namespace platform
