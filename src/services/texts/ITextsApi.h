// The texts of the current language. The application registers one for the life of the process.
#pragma once

#include "runtime/Object.h"
#include "services/texts/LocalizationExtensions.h"

namespace Quorvel {

class ITextsApi : public virtual Object {
public:
    virtual std::string GetText(std::string_view textId) = 0;
    virtual std::string GetText(std::string_view textId, const TextParameters& parameters) = 0;
};

}  // namespace Quorvel
