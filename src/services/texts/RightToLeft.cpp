/*
 * Recognises right-to-left text and prepares strings so that numbers and left-to-right passages
 * read correctly within it. Process takes one of two paths: text without a right-to-left letter is
 * at most wrapped in embedding marks, while text with one has its characters replaced one for one.
 * FixGeneratedNumbers works on its own and wraps only the numeric parts of an expression. All of
 * them work on code points, since the letters concerned take several bytes in UTF-8.
 */
#include "services/texts/RightToLeft.h"

#include <algorithm>
#include "framework/core/CommonLocator.h"
#include "runtime/Text.h"
#include "services/texts/ITextsApi.h"

namespace Quorvel {

namespace {

// Invisible Unicode controls: what stands between the two is laid out left to right even inside a
// right-to-left paragraph. Each opening mark needs its closing one.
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

/// Digits, separators and signs of the Arabic script belong to the numbers around them, not to its words.
bool IsArabicNumberCharacter(char32_t code) {
    return code == 0x060C || (code >= 0x0660 && code <= 0x066D) || (code >= 0x06F0 && code <= 0x06F9);
}

bool IsArabicLetter(char32_t code) {
    // Digits are left out here, so a text made only of Arabic digits, such as 0x0663, does not
    // count as right to left.
    return IsArabic(code) && !IsArabicNumberCharacter(code);
}

bool IsDigit(char32_t code) {
    return (code >= '0' && code <= '9') || (code >= 0x0660 && code <= 0x0669) || (code >= 0x06F0 && code <= 0x06F9);
}

/// An embedding ends with its paragraph, so each line gets its own.
std::string KeepLeftToRight(std::string_view text) {
    return Text::Join("\n", Text::Split(text, '\n'), [](const std::string& line) {
        return std::string(LeftToRightEmbedding).append(line).append(EndOfEmbedding);
    });
}

}  // namespace

bool LocalizationTextUtils::IsRTLCharacter(char32_t character) {
    return IsArabicLetter(character) || IsHebrew(character);
}

bool LocalizationTextUtils::IsRTLText(std::string_view text) {
    for (size_t position = 0; position < text.size();) {
        // NextCodePoint moves the position on, which is why the loop has no step of its own.
        if (IsRTLCharacter(Text::NextCodePoint(text, position))) return true;
    }
    return false;
}

std::string RTLTextPreprocessor::Process(std::string_view text) {
    if (text.empty()) return {};
    if (!LocalizationTextUtils::IsRTLText(text)) {
        const auto texts = CommonLocator::TryGet<ITextsApi>();
        // The whole "or" is the condition. In a left-to-right language the text passes unchanged
        // unless ForceFix is set. Digits keep their form on this path.
        return ForceFix || (texts && texts->IsCurrentRightToLeft()) ? KeepLeftToRight(text) : std::string(text);
    }

    std::u32string characters = Text::ToUtf32(text);
    bool insideTag = false;
    for (char32_t& character : characters) {
        // With FixTags, everything from '<' up to the next '>' is left alone, so the 20 in
        // "<size=20>" stays readable as markup. Without it, digits inside tags are converted like
        // the others.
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
    const std::u32string embedding = Text::ToUtf32(LeftToRightEmbedding);
    const std::u32string end = Text::ToUtf32(EndOfEmbedding);
    const auto isBlank = [](char32_t code) { return code == ' ' || code == '\n' || code == 0x00A0; };
    std::u32string fixed;
    // Cuts the expression into alternating runs of words and of everything else. The character at
    // start always belongs to its own run, so stop lies beyond it and the loop moves on.
    for (auto start = characters.begin(); start != characters.end();) {
        // A line break counts as part of the words, so no embedding reaches across two lines.
        const bool word = IsArabicLetter(*start) || *start == '\n';
        const auto stop = std::find_if(start, characters.end(),
                                       [&](char32_t code) { return (IsArabicLetter(code) || code == '\n') != word; });
        auto first = start;
        auto last = stop;
        // Blanks at the edges stay outside the marks, so they still separate the number from the
        // words in the surrounding direction. Of " 12 / 30 " between two words, only "12 / 30" is
        // wrapped.
        if (!word) {
            while (first != last && isBlank(*first)) ++first;
            while (last != first && isBlank(*(last - 1))) --last;
        }
        // A run without a digit, such as a lone " - ", is copied without marks.
        const bool number = !word && std::any_of(first, last, IsDigit);
        fixed.append(start, first);
        if (number) fixed += embedding;
        fixed.append(first, last);
        if (number) fixed += end;
        fixed.append(last, stop);
        start = stop;
    }
    return Text::FromUtf32(fixed);
}

}  // namespace Quorvel
