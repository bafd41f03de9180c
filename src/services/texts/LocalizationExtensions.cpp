/*
 * Looks the texts service up on every call, so the same call that returns the id early in the
 * start returns the real text once the service is registered.
 */
#include "services/texts/LocalizationExtensions.h"

#include "framework/core/CommonLocator.h"
#include "services/texts/ITextsApi.h"

namespace Quorvel {

TextParameters Positional(const std::vector<std::string>& values) {
    TextParameters parameters;
    // The size before the append is the next index: the values "Ann" and "7" become ("0", "Ann")
    // and ("1", "7").
    for (const std::string& value : values) parameters.emplace_back(std::to_string(parameters.size()), value);
    return parameters;
}

std::string LocalizationExtensions::ToLocalized(std::string_view textId) {
    return ToLocalized(textId, {});
}

std::string LocalizationExtensions::ToLocalized(std::string_view textId, const TextParameters& parameters) {
    const auto texts = CommonLocator::TryGet<ITextsApi>();
    return texts ? texts->GetText(textId, parameters) : std::string(textId);
}

}  // namespace Quorvel
