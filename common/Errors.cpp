/*
 * Builds the French message of each exception; fixed text with accents goes through
 * platform::Ansi, and the refused text through platform::Quoted first.
 */
#include "common/Errors.h"

#include "platform/Cp1252.h"

EConvertError::EConvertError(const std::string& text)
    : platform::Exception("'" + platform::Quoted(text) + platform::Ansi("' n'est pas une valeur entière correcte"))
{
}

EIntOverflow::EIntOverflow()
    : platform::Exception(platform::Ansi("Débordement d'entier"))
{
}

EListError::EListError(long long index)
    : platform::Exception("Index de liste hors limites (" + std::to_string(index) + ")")
{
}
