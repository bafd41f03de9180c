// The element of a unit or of its damage.
#pragma once

#include <string>

#include "runtime/Enum.h"

namespace Tarnwick {

enum class EntityElement { Neutral, Skeletal, Spectral, Demonic };
ENUM_NAMES(EntityElement, Neutral, Skeletal, Spectral, Demonic);

namespace EntityElementExtension {
std::string ToLocalized(EntityElement element);
}  // namespace EntityElementExtension

}  // namespace Tarnwick
