/*
 * Looks up an element's display text by its enumerator name: Spectral reads the key
 * ElementTypes/Spectral.
 */
#include "game_logic/definitions/shared/EntityElement.h"

#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

std::string EntityElementExtension::ToLocalized(EntityElement element) {
    return LocalizationExtensions::ToLocalized("ElementTypes/" + EnumName(element));
}

}  // namespace Tarnwick
