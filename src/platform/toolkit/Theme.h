// The named colours of content/theme/colors.yaml. Any colour in content may be one of them: `Gold`, or `Ink/0.6` with
// an opacity.
#pragma once

#include "platform/assets/Asset.h"
#include "platform/math/Color.h"

namespace Quorvel {

class ThemeColor : public Asset {
public:
    static void Describe(TypeBuilder<ThemeColor> type);

    /// A theme colour, or anything that `Color::Parse` reads, with an optional "/opacity".
    static std::optional<Color> Parse(std::string_view text);

    Color Value;
};

}  // namespace Quorvel
