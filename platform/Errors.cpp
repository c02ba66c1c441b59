/*
 * Composes the French text of each file error in its constructor, so that handlers need only the
 * base Exception.
 */
#include "platform/Errors.h"

#include "platform/Cp1252.h"

namespace platform {

EFOpenError::EFOpenError(const std::string& path)
    : Exception(Ansi("Ne peut ouvrir le fichier ") + path)
{
}

// An empty cause leaves out the parentheses too.
EFCreateError::EFCreateError(const std::string& path, const std::string& cause)
    : Exception(Ansi("Ne peut créer le fichier ") + path + (cause.empty() ? std::string() : " (" + cause + ")"))
{
}

EFileTooLarge::EFileTooLarge(const std::string& path, const std::string& limit)
    : Exception("Le fichier " + path + " est trop grand (" + limit + ").")
{
}

} // namespace platform
