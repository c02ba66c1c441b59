#pragma once
// The system registry of the installer, kept in one file of ours:
// $XDG_DATA_HOME/quelor/registre.ini (~/.local/share when the variable is not set).
// Two roots; keys are given from the root with "\" between their parts and compared without
// regard to case; a key holds named text values and a default value (the empty name).
// Every operation reads the file afresh and every change rewrites it whole, atomically, but
// within a RegistryBatch, which reads the file once and writes every change at once. A file
// that is there but cannot be read as a regular file (a pipe, a folder, no read right) holds no
// key for the readers and is never written over.
// Texts are Windows-1252 bytes; values that hold a path follow EncodePathText.
//
// Reading a damaged file: sections named alike (without regard to case) make one key, and a value
// named twice in a key keeps the last. A line that reads as neither a section, a value nor a
// comment (cut short, stray bytes, a value before any section or under a header that does not
// close) gives nothing to the readers but is kept as it is under the key it followed and written
// back with every change, so that a change loses nothing the file held.
#include "platform/Errors.h"
#include "platform/LineFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class RegistryRoot { ClassesRoot, LocalMachine };

// "Impossible d'écrire la valeur '<name>' de la clé <key> dans le registre"
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// The registry file's content, as read from its bytes and written back.
struct RegistryKeyContent {
    std::string name; // root included, as first met
    std::vector<std::pair<std::string, std::string>> values;
    Lines kept; // comments and lines that did not read, found under the key
};

struct RegistryContent {
    Lines leading; // kept lines before the first key
    std::vector<RegistryKeyContent> keys;
    std::vector<std::size_t> unreadable; // numbers (from 1) of the lines that did not read
};

class RegistryBatch;

class Registry {
public:
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // False when the registry file has no place (neither XDG_DATA_HOME nor HOME is set).
    bool setRootKey(RegistryRoot root);
    RegistryRoot rootKey() const { return root_; }

    // Opens the key, creating it and its missing parents when canCreate; false when it does
    // not exist (and may not be created), when its name is not valid, or the file cannot be
    // written. A leading "\" is allowed.
    bool openKey(const std::string& key, bool canCreate);
    void closeKey();
    bool hasCurrentKey() const { return current_.has_value(); }

    bool keyExists(const std::string& key) const;
    // True when the key exists and holds nothing: no value, no kept line, no key below it.
    bool isEmptyKey(const std::string& key) const;
    // Deletes the key with all its sub-keys; false when it does not exist or cannot be deleted.
    bool deleteKey(const std::string& key);

    // On the open key. Throws ERegistryException when no key is open or the file cannot be
    // written. The empty name is the default value.
    void writeString(const std::string& name, const std::string& value);
    std::optional<std::string> readString(const std::string& name) const;
    bool valueExists(const std::string& name) const;
    // The names of the open key's values and sub-keys, in the order they were made.
    std::vector<std::string> valueNames() const;
    std::vector<std::string> subKeyNames() const;

    // Where the registry lives, as messages show it; empty when it has no place.
    static std::string StorePath();
    // Why the registry file cannot be used, as the end of a French sentence ("le registre <path>
    // n'est pas un fichier ordinaire", "... ne peut être lu", "... fait plus de 4 Mo"); empty when
    // it can, or is missing.
    static std::string StoreFault();
    // The lines of a usable file that did not read, as the end of a French sentence ("le registre
    // <path> est endommagé : la ligne 3 ne peut être lue, elle est gardée telle quelle"); empty
    // when every line read.
    static std::string StoreDamage();

    // Why a change that makes the store up to `growth` bytes larger could not be written, as the
    // end of a French sentence ("le registre <path> fait plus de 4 Mo", "... est protégé en
    // écriture", "le disque du registre <path> est plein"); empty when it can, or when the
    // registry has no place. Tried with a file of that size beside the store, then dropped.
    static std::string WriteProblem(std::size_t growth);

    // The store as it is, so that a series of changes can be undone whole.
    struct Snapshot {
        bool existed = false;
        std::string bytes;
    };
    // The store goes when it holds no key and no line of its own any more. Its folder stays: it
    // is also the program's folder of the user's data.
    static void RemoveEmptyStore();
    // Puts the store back as it was (removed when it was missing); false when it cannot be
    // written.
    static bool Restore(const Snapshot& snapshot);

private:
    friend class RegistryBatch;
    // The store a change works on: the batch's, or the file's as it is now (held in scratch);
    // null when it cannot be read.
    RegistryContent* toChange(std::optional<RegistryContent>& scratch);
    // After a change of that store: the file rewritten now, or the change left to the batch.
    bool changed(const RegistryContent& store);
    // The store the readers see: empty when it cannot be read.
    const RegistryContent& toRead(std::optional<RegistryContent>& scratch) const;

    RegistryRoot root_ = RegistryRoot::ClassesRoot;
    std::optional<std::string> current_; // full name of the open key, root included
    RegistryBatch* batch_ = nullptr;
};

// The registry's changes of a scope, read from the file once and written to it once. From its
// making the registry works on the store as it was read then, in memory; commit() writes every
// change in one replacement of the file. Ended without a commit, the changes are dropped and the
// file is as it was. One at a time on a registry, which outlives it.
class RegistryBatch {
public:
    explicit RegistryBatch(Registry& registry);
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

    // False when the file could not be read as a registry (then it holds no key and takes no
    // change), or the registry has no place.
    bool readable() const { return before_.has_value(); }
    // The file as the batch read it; nothing when it was not readable.
    const std::optional<Registry::Snapshot>& before() const { return before_; }
    // The store with the changes made so far.
    const RegistryContent& content() const { return store_; }
    // As Registry::StoreDamage, of the store as the batch read it.
    std::string damage() const;

    // Writes the changes, when there are any, and ends the batch: empty when they were written
    // (or there were none), otherwise why not, as Registry::WriteProblem says it; the file is
    // then as it was.
    std::string commit();

private:
    friend class Registry;
    void end();

    Registry* registry_;
    std::optional<Registry::Snapshot> before_;
    RegistryContent store_;
    bool changed_ = false;
};

// The key of that full name (root included), without regard to case; null when there is none.
const RegistryKeyContent* FindKey(const RegistryContent& content, const std::string& fullName);
// The value of that name in the key, without regard to case.
std::optional<std::string> FindValue(const RegistryKeyContent& key, const std::string& name);
// Whether two names of keys or values are the same for the registry.
bool SameRegistryName(const std::string& a, const std::string& b);

// The user's folders of the desktop's base directory rules, as the system names them: the data
// folder ($XDG_DATA_HOME, else ~/.local/share) and the settings folder ($XDG_CONFIG_HOME, else
// ~/.config); a relative value is ignored. Empty when neither the variable nor HOME is set.
std::string UserDataHome();
std::string UserConfigHome();

RegistryContent ParseRegistry(std::string_view bytes);
// Our heading comment, then the leading lines, then each key with its values and kept lines.
std::string FormatRegistry(const RegistryContent& content);
// "la ligne 3 ne peut être lue, elle est gardée telle quelle"; empty for no line.
std::string UnreadableLinesText(const std::vector<std::size_t>& lines);

// "HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE"
const char* RootName(RegistryRoot root);

// A text that holds a path of the system (UTF-8), as the files of earlier versions hold it: the
// registry's values and the folder line of the uninstall record. When every character of the text
// has a byte in Windows-1252, the text is written in Windows-1252, byte for byte as those versions
// wrote it. Otherwise it is written whole in UTF-8 after the mark EF BB BF (U+FEFF), which no path
// of those versions begins with: an earlier version reads such a text as a folder that does not
// exist, never as another one, and the bytes stay as they are (also those that are no UTF-8).
std::string EncodePathText(const std::string& utf8);
// The text as the system names it: after the mark, the bytes as they are; otherwise the
// Windows-1252 bytes in UTF-8.
std::string DecodePathText(const std::string& text);

} // namespace platform
