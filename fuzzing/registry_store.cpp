// The installer's registry file: any content reads without a fault, what is written back reads
// as what was read, and a change through the registry keeps every key, value and line that the
// file held, adding only what it writes.
// Input: the content of registre.ini.
#include "fuzzing/FuzzSupport.h"
#include "platform/Registry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

bool SameContent(const platform::RegistryContent& a, const platform::RegistryContent& b)
{
    if (a.leading != b.leading || a.keys.size() != b.keys.size()) return false;
    for (std::size_t i = 0; i < a.keys.size(); ++i) {
        const auto &x = a.keys[i], &y = b.keys[i];
        if (x.name != y.name || x.values != y.values || x.kept != y.kept) return false;
    }
    return true;
}

// Letters only: enough for the names the change below uses.
std::string Lower(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// The change the registry makes for openKey(key, true) then writeString(name, value), applied to
// the content as read: missing keys appended, parents first; the value replaced or appended.
void Apply(platform::RegistryContent& content, const std::vector<std::string>& keys, const std::string& name,
    const std::string& value)
{
    auto find = [&](const std::string& wanted) -> platform::RegistryKeyContent* {
        for (auto& k : content.keys)
            if (Lower(k.name) == Lower(wanted)) return &k;
        return nullptr;
    };
    // Parents are made only when the key itself is missing.
    if (!find(keys.back()))
        for (const std::string& wanted : keys)
            if (!find(wanted)) content.keys.push_back({wanted, {}, {}});
    platform::RegistryKeyContent* key = find(keys.back());
    for (auto& v : key->values)
        if (Lower(v.first) == Lower(name)) {
            v.second = value;
            return;
        }
    key->values.emplace_back(name, value);
}

// The store lives in a folder of its own, in memory where the system offers it; removed at exit.
struct Scratch {
    std::string data;
    Scratch()
    {
        std::string pattern
            = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/quelor-fuzz-XXXXXX" : "/tmp/quelor-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) return;
        data = pattern;
        std::filesystem::create_directories(data + "/quelor");
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    }
    ~Scratch()
    {
        std::error_code ignored;
        if (!data.empty()) std::filesystem::remove_all(data, ignored);
    }
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::AsText(data, size);
    const platform::RegistryContent read = platform::ParseRegistry(bytes);
    FUZZ_CHECK(read.unreadable.size() <= size);

    // Written back, it reads the same, the same lines unread, and writes the same bytes again.
    const std::string written = platform::FormatRegistry(read);
    const platform::RegistryContent again = platform::ParseRegistry(written);
    FUZZ_CHECK(SameContent(read, again));
    FUZZ_CHECK(again.unreadable.size() == read.unreadable.size());
    FUZZ_CHECK(platform::FormatRegistry(again) == written);
    FUZZ_CHECK(read.unreadable.empty() == platform::UnreadableLinesText(read.unreadable).empty());

    // Through the file: the registry reads what the parse gives and a change loses nothing.
    static const Scratch scratch;
    FUZZ_CHECK(!scratch.data.empty());
    const std::string path = platform::Registry::StorePath();
    FUZZ_CHECK(path == scratch.data + "/quelor/registre.ini");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    FUZZ_CHECK(platform::Registry::StoreFault().empty());
    FUZZ_CHECK(platform::Registry::StoreDamage().empty() == read.unreadable.empty());

    platform::Registry registry;
    FUZZ_CHECK(registry.setRootKey(platform::RegistryRoot::LocalMachine));
    const std::string root = std::string(platform::RootName(platform::RegistryRoot::LocalMachine)) + "\\";
    std::size_t checked = 0;
    for (const auto& key : read.keys) {
        if (checked == 8) break; // each question reads the file again
        if (key.name.rfind(root, 0) != 0) continue;
        const std::string rest = key.name.substr(root.size());
        // Only names that the registry's own key names can give.
        bool plain
            = !rest.empty() && rest.front() != '\\' && rest.back() != '\\' && rest.find("\\\\") == std::string::npos;
        for (char c : rest) plain = plain && static_cast<unsigned char>(c) >= 0x20;
        if (!plain) continue;
        ++checked;
        FUZZ_CHECK(registry.openKey(rest, false));
        for (const auto& [name, value] : key.values) FUZZ_CHECK(registry.readString(name) == value);
    }

    FUZZ_CHECK(registry.openKey("Quelor\\Fuzz", true));
    registry.writeString("Valeur", "\"x\"\r\n");
    platform::RegistryContent expected = read;
    Apply(expected, {root + "Quelor", root + "Quelor\\Fuzz"}, "Valeur", "\"x\"\r\n");
    FUZZ_CHECK(ReadAll(path) == platform::FormatRegistry(expected));
    return 0;
}
