// Runs every file of the folders (or the files) named on the command line through the target,
// in name order, so that the tests replay each corpus the same way every time. A missing or
// empty folder is an error: a corpus that went astray must not pass unseen.
#include "fuzzing/FuzzSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t replayed = 0;
    for (int a = 1; a < argc; ++a) {
        const fs::path given = argv[a];
        std::vector<fs::path> files;
        std::error_code error;
        if (fs::is_directory(given, error)) {
            for (const auto& entry : fs::directory_iterator(given))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
        } else if (fs::is_regular_file(given, error)) {
            files.push_back(given);
        }
        if (files.empty()) {
            std::cerr << given.string() << ": no input to replay\n";
            return 1;
        }
        for (const auto& file : files) {
            const std::string bytes = ReadAll(file);
            // Named first, so that a crash shows which input it was.
            std::cerr << "replay " << file.string() << " (" << bytes.size() << " bytes)\n";
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    std::cout << replayed << " inputs replayed\n";
    return replayed > 0 ? 0 : 1;
}
