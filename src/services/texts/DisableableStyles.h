// The two looks of a label that can appear disabled. A change of direction exchanges both.
#pragma once

#include "runtime/Object.h"

namespace Quorvel {

class TextStyle;

struct DisableableStyles : virtual Object {
    Ref<TextStyle> defaultTextPreset;
    Ref<TextStyle> disabledTextPreset;
};

}  // namespace Quorvel
