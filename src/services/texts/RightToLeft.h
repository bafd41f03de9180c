// Right-to-left text. Labels join and order the letters themselves, so a text stays in reading order here.
#pragma once

#include "services/texts/TextsGetter.h"

namespace Quorvel {

namespace LocalizationTextUtils {
bool IsRTLCharacter(char32_t character);
/// Whether any character is.
bool IsRTLText(std::string_view text);
}  // namespace LocalizationTextUtils

/// Picks the digits and letter forms of a right-to-left text, and keeps any other text running left to right in a
/// label that runs the other way.
class RTLTextPreprocessor final : public ITextPreprocessor {
public:
    explicit RTLTextPreprocessor(bool preserveNumbers = true, bool farsi = true, bool fixTags = true,
                                 bool forceFix = false)
        : PreserveNumbers(preserveNumbers), Farsi(farsi), FixTags(fixTags), ForceFix(forceFix) {}

    std::string Process(std::string_view text) override;

    /// Off writes the script's own digits.
    bool PreserveNumbers;
    /// Persian digits and letter forms in place of Arabic ones.
    bool Farsi;
    /// Leaves rich-text tags alone.
    bool FixTags;
    /// Acts as if the current language ran right to left.
    bool ForceFix;

private:
    char32_t InScript(char32_t character) const;
};

namespace ArabicNumericExpressionFixer {
/// Keeps each number of a generated text, with the signs, separators and Latin units around it, as one left-to-right
/// run inside right-to-left text: "x9٬560" reads so, not split at its separator. Labels order the runs themselves, so
/// the text stays in reading order: "12 يوم" keeps its number before its word.
std::string FixGeneratedNumbers(std::string_view expression);
}  // namespace ArabicNumericExpressionFixer

}  // namespace Quorvel
