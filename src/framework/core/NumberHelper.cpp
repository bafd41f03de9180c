#include "framework/core/NumberHelper.h"

#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/Text.h"

namespace Quorvel {

bool NumberExtensions::Approximately(float value, int32_t b) {
    constexpr float tolerance = 0.000001f;
    const auto other = static_cast<float>(b);
    return std::abs(other - value) < std::max(tolerance * std::max(std::abs(value), std::abs(other)), tolerance);
}

std::string NumberExtensions::FormatBytesInternal(double size, int decimals) {
    if (size < 1024) return Format("{0}B", size);
    for (const char prefix : {'K', 'M', 'G', 'T'}) {
        size /= 1024;
        if (size < 1024) return Format("{0}{1}B", ToText(size, Format("N{0}", decimals)), prefix);
    }
    return Format("{0}TB", size);
}

std::string NumberHelper::Encode(int64_t value) {
    const auto bits = static_cast<uint64_t>(value);
    std::string text;
    for (uint64_t rest = value < 0 ? 0 - bits : bits; rest > 0; rest /= Base62Digits.size()) {
        text += Base62Digits[rest % Base62Digits.size()];
    }
    if (value < 0) text += '#';
    return {text.rbegin(), text.rend()};
}

int64_t NumberHelper::Decode(std::string_view text) {
    uint64_t value = 0;
    for (const char16_t unit : Text::ToUtf16(text)) {
        if (unit == '#') continue;
        const int zero = unit >= '0' && unit <= '9' ? '0' : unit >= 'a' && unit <= 'z' ? 'a' - 10 : 'A' - 36;
        value = value * Base62Digits.size() + static_cast<uint64_t>(unit - zero);
    }
    return static_cast<int64_t>(Text::Contains(text, "#") ? 0 - value : value);
}

std::string NumberHelper::FormatSize(int64_t value, int precision, std::string_view unit, bool addSpace) {
    if (value < 1024) return ToText(value);
    std::string_view prefixes = "KMG";
    double scaled = static_cast<double>(value) / 1000;
    for (; scaled >= 1000 && prefixes.size() > 1; prefixes.remove_prefix(1)) scaled /= 1000;
    return Format("{0}{1}{2}{3}", Numeric::Round(scaled, precision), addSpace ? " " : "", prefixes.front(), unit);
}

}  // namespace Quorvel
