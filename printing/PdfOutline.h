#pragma once
// An outline (bookmarks) added to a finished PDF file as an incremental update: the file's bytes
// stay as they are and a new catalog, the outline's objects, a cross-reference section and a
// trailer pointing back to the old one are appended. The print engine has no outline of its own.
// Only the plain form it writes is understood (a cross-reference table, not a compressed stream;
// no encryption); anything else is left untouched and the reason returned.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One entry of the outline, in order: a Windows-1252 title and the 0-based page it opens.
struct OutlineItem {
    std::string title;
    int page = 0;
};

struct OutlineUpdate {
    std::string appended; // the bytes to add at the end of the file (none for no items)
    std::string failure; // why the file was not understood (French, Windows-1252); empty on success
};

// The update for the file's bytes. Reads nothing outside pdf and parses each object once.
OutlineUpdate PdfOutlineUpdate(std::string_view pdf, const std::vector<OutlineItem>& items);

// The title as a PDF text string: UTF-16BE after its byte order mark, written in hexadecimal.
std::string PdfTextString(std::string_view cp1252);

// The largest file that gets an outline.
constexpr std::size_t MaxOutlinedPdfBytes = std::size_t{256} << 20;

// Adds the outline to the file at path (a system path); empty when done, else why not, the file
// then being as it was.
std::string AddPdfOutline(const std::string& path, const std::vector<OutlineItem>& items);
