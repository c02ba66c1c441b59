// A fuzzed file given an outline of two entries (pages 1 and 2): it is refused with a reason and
// nothing to append, or given an update that ends the file, after which the file reads again and
// takes a second outline.
// Input: the file's bytes.
#include "fuzzing/FuzzSupport.h"
#include "printing/PdfOutline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string pdf(fuzz::AsText(data, size));
    const std::vector<OutlineItem> items = {{"Zone \xE9", 0}, {"Jour 2", 1}};
    const OutlineUpdate update = PdfOutlineUpdate(pdf, items);
    if (!update.failure.empty()) {
        FUZZ_CHECK(update.appended.empty());
        return 0;
    }
    FUZZ_CHECK(update.appended.ends_with("%%EOF\n"));
    const OutlineUpdate again = PdfOutlineUpdate(pdf + update.appended, items);
    FUZZ_CHECK(again.failure.empty());
    return 0;
}
