#pragma once
// The help window: the help file (HTML, one anchor per context string) shown at a context.
#include <string>

namespace platform {

// Opens (or raises) the help window at that anchor. A missing file is reported in an error box.
void OpenHelp(const std::string& helpFile, const std::string& context);

} // namespace platform
