/*
 * Cuts a sheet line into its fields in one pass, and converts notes between text with line breaks
 * and the form a field can hold. Standard and Prepared copy out runs of neighbouring fields,
 * counted again from zero.
 */
#include "common/RecordView.h"

#include "common/FieldStrings.h"

#include <algorithm>

RecordView::RecordView(std::string_view line)
    : RecordView(line, field::Count - 1)
{
}

RecordView::RecordView(std::string_view line, int last)
{
    std::size_t start = 0;
    // The last index is included: 1 reads fields 0 and 1. A negative one reads none, and the size
    // of at_ is the ceiling.
    const std::size_t count = last < 0 ? 0 : std::min<std::size_t>(at_.size(), static_cast<std::size_t>(last) + 1);
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t end = line.find(FieldSeparator, start);
        if (end == std::string_view::npos) {
            at_[index] = line.substr(start);
            // The line ends here; fields it does not have are left as they were initialised.
            break;
        }
        at_[index] = line.substr(start, end - start);
        start = end + 1;
    }
}

std::array<std::string_view, field::StandardCount> RecordView::Standard() const
{
    std::array<std::string_view, field::StandardCount> fields{};
    // Entry 0 is field 1, the climate: the name is not among them.
    for (std::size_t n = 0; n < fields.size(); ++n) fields[n] = at_[field::FirstStandard + n];
    return fields;
}

std::array<std::string_view, field::PreparedCount> RecordView::Prepared() const
{
    std::array<std::string_view, field::PreparedCount> fields{};
    for (std::size_t n = 0; n < fields.size(); ++n) fields[n] = at_[field::FirstPrepared + n];
    return fields;
}

std::string NoteText(std::string_view stored)
{
    std::string text(stored);
    for (char& c : text)
        if (c == field::NoteLineBreak) c = '\n';
    return text;
}

std::string StoredNote(std::string_view text)
{
    std::string stored;
    stored.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A "\r\n" pair makes one break, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            stored += field::NoteLineBreak;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
            // A raw FieldSeparator in the note would start a new field, and a raw NoteLineBreak a
            // new line, so control characters become spaces.
            stored += ' ';
        } else {
            stored += c;
        }
    }
    while (!stored.empty() && (stored.back() == field::NoteLineBreak || stored.back() == ' ')) {
        // Blank lines and spaces at the end show nothing; a note of only those is no note.
        const std::size_t lineStart = stored.find_last_of(field::NoteLineBreak);
        // Looks at the last line alone. Blank, it goes with the break before it, and the loop
        // tries the next one up; with text in it, it stays whole, trailing spaces included.
        const std::string_view last
            = std::string_view(stored).substr(lineStart == std::string::npos ? 0 : lineStart + 1);
        if (last.find_first_not_of(' ') != std::string_view::npos) break;
        stored.resize(lineStart == std::string::npos ? 0 : lineStart);
    }
    return stored;
}
