#pragma once
// The three errors of the program, with their French messages (Windows-1252).
#include "platform/Errors.h"

#include <string>

// "'%s' n'est pas une valeur entière correcte"
class EConvertError : public platform::Exception {
public:
    explicit EConvertError(const std::string& text);
};

// "Débordement d'entier"
class EIntOverflow : public platform::Exception {
public:
    EIntOverflow();
};

// "Index de liste hors limites (%d)"
class EListError : public platform::Exception {
public:
    explicit EListError(long long index);
};
