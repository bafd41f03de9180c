#include "services/texts/LocalizationExtensions.h"

#include "framework/core/CommonLocator.h"
#include "services/texts/ITextsApi.h"

namespace Quorvel::LocalizationExtensions {

std::string ToLocalized(std::string_view textId) {
    const auto texts = CommonLocator::TryGet<ITextsApi>();
    return texts ? texts->GetText(textId) : std::string(textId);
}

std::string ToLocalized(std::string_view textId, const TextParameters& parameters) {
    const auto texts = CommonLocator::TryGet<ITextsApi>();
    return texts ? texts->GetText(textId, parameters) : std::string(textId);
}

}  // namespace Quorvel::LocalizationExtensions
