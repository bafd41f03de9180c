#include "services/texts/RightToLeft.h"

#include <algorithm>
#include "framework/core/CommonLocator.h"
#include "runtime/Text.h"
#include "services/texts/ITextsApi.h"

namespace Quorvel {

namespace {

constexpr std::string_view LeftToRightEmbedding = "\u202A";
constexpr std::string_view EndOfEmbedding = "\u202C";

bool IsArabic(char32_t code) {
    return (code >= 0x0600 && code <= 0x06FF) || (code >= 0x0750 && code <= 0x077F) ||
           (code >= 0x08A0 && code <= 0x08FF) || (code >= 0xFB50 && code <= 0xFDFF) ||
           (code >= 0xFE70 && code <= 0xFEFF);
}

bool IsHebrew(char32_t code) {
    return (code >= 0x0590 && code <= 0x05FF) || (code >= 0xFB1D && code <= 0xFB4F);
}

/// The Arabic comma and decimal separator belong to the number around them.
bool IsArabicWordCharacter(char32_t code) {
    return IsArabic(code) && code != 0x060C && code != 0x066B;
}

/// An embedding ends with its paragraph, so each line gets its own.
std::string KeepLeftToRight(std::string_view text) {
    return Text::Join("\n", Text::Split(text, '\n'), [](const std::string& line) {
        return std::string(LeftToRightEmbedding).append(line).append(EndOfEmbedding);
    });
}

}  // namespace

bool LocalizationTextUtils::IsRTLCharacter(char32_t character) {
    return IsArabic(character) || IsHebrew(character);
}

bool LocalizationTextUtils::IsRTLText(std::string_view text) {
    for (size_t position = 0; position < text.size();) {
        if (IsRTLCharacter(Text::NextCodePoint(text, position))) return true;
    }
    return false;
}

std::string RTLTextPreprocessor::Process(std::string_view text) {
    if (text.empty()) return {};
    if (!LocalizationTextUtils::IsRTLText(text)) {
        const auto texts = CommonLocator::TryGet<ITextsApi>();
        return ForceFix || (texts && texts->IsCurrentRightToLeft()) ? KeepLeftToRight(text) : std::string(text);
    }

    std::u32string characters = Text::ToUtf32(text);
    bool insideTag = false;
    for (char32_t& character : characters) {
        if (character == '<' || character == '>') insideTag = FixTags && character == '<';
        if (!insideTag) character = InScript(character);
    }
    return Text::FromUtf32(characters);
}

char32_t RTLTextPreprocessor::InScript(char32_t character) const {
    constexpr char32_t ArabicZero = 0x0660;
    constexpr char32_t PersianZero = 0x06F0;
    constexpr char32_t ArabicYeh = 0x064A;
    constexpr char32_t PersianYeh = 0x06CC;
    if (!PreserveNumbers && character >= '0' && character <= '9')
        return (Farsi ? PersianZero : ArabicZero) + (character - '0');
    return Farsi && character == ArabicYeh ? PersianYeh : character;
}

std::string ArabicNumericExpressionFixer::FixGeneratedNumbers(std::string_view expression) {
    const std::u32string characters = Text::ToUtf32(expression);
    std::u32string reversed;
    for (auto start = characters.begin(); start != characters.end();) {
        const bool arabic = IsArabicWordCharacter(*start);
        const auto end =
            std::find_if(start, characters.end(), [&](char32_t code) { return IsArabicWordCharacter(code) != arabic; });
        reversed.insert(reversed.begin(), start, end);
        start = end;
    }
    return Text::FromUtf32(reversed);
}

}  // namespace Quorvel
