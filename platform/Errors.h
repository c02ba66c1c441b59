#pragma once
// Errors that carry a French message (Windows-1252 bytes); the uncaught-error guard shows them.
#include <exception>
#include <string>

namespace platform {

class Exception : public std::exception {
public:
    explicit Exception(std::string message)
        : message_(std::move(message))
    {
    }
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

// "Ne peut ouvrir le fichier <path>"
class EFOpenError : public Exception {
public:
    explicit EFOpenError(const std::string& path);
};

// "Ne peut créer le fichier <path>", and "(<cause>)" after it when the cause is known: "disque
// plein", "fichier protégé en écriture"...
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const std::string& path, const std::string& cause = {});
};

// "Le fichier <path> est trop grand (<limit>).", the limit as "plus de 64 Mo"
class EFileTooLarge : public Exception {
public:
    EFileTooLarge(const std::string& path, const std::string& limit);
};

} // namespace platform
