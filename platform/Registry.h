#pragma once
// The system registry of the installer, kept in one file of ours:
// $XDG_DATA_HOME/quelor/registre.ini (~/.local/share when the variable is not set).
// Two roots; keys are given from the root with "\" between their parts and compared without
// regard to case; a key holds named text values and a default value (the empty name).
// Every operation reads the file afresh and every change rewrites it whole, atomically. A file
// that is there but cannot be read as a regular file (a pipe, a folder, no read right) holds no
// key for the readers and is never written over.
//
// The document associations of the classes root (".ext" naming a class whose
// "Shell\Open\command" is set) are also given to the desktop: a desktop entry, a MIME type for
// the extension and the default application for that type, refreshed after each change of that
// root and taken away when the association goes.
// Texts are Windows-1252 bytes.
#include "platform/Errors.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class RegistryRoot { ClassesRoot, LocalMachine };

// "Impossible d'écrire la valeur '<name>' de la clé <key> dans le registre"
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

class Registry {
public:
    Registry() = default;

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

    // Where the registry lives; empty when it has no place.
    static std::string StorePath();
    // Why the registry file cannot be used, as the end of a French sentence ("le registre <path>
    // n'est pas un fichier ordinaire", "... ne peut être lu"); empty when it can, or is missing.
    static std::string StoreFault();

private:
    RegistryRoot root_ = RegistryRoot::ClassesRoot;
    std::optional<std::string> current_; // full name of the open key, root included
};

// "HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE"
const char* RootName(RegistryRoot root);

} // namespace platform
