/*
 * Wraps PCRE2's 8-bit library. The constructor compiles a pattern into a Program, which copies of
 * the Regex share and searches only read. Match runs one search and copies what it found into
 * strings; Matches repeats it from a moving offset, and Replace and Split walk that list, copying
 * the text between matches. Replacement text goes through the callback form of Replace, where
 * Substitute expands its references with a Regex of its own.
 */
#include "runtime/Regex.h"

// Must stand before the include: it makes pcre2.h map names such as pcre2_compile to the 8-bit
// functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>

#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

// Returned by reference for a missing group, so its address tells that case from a group that
// exists but took no part.
const RegexGroup NoGroup;

uint32_t ToFlags(RegexOptions options) {
    // An option is set if adding it changes nothing: 17 | 1 is 17, so IgnoreCase counts, while 17
    // | 2 is 19, so Multiline does not.
    const auto flag = [&](RegexOptions option, uint32_t value) { return (options | option) == options ? value : 0; };
    return PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | flag(RegexOptions::IgnoreCase, PCRE2_CASELESS) |
           flag(RegexOptions::Multiline, PCRE2_MULTILINE) | flag(RegexOptions::Singleline, PCRE2_DOTALL) |
           flag(RegexOptions::IgnorePatternWhitespace, PCRE2_EXTENDED);
}

PCRE2_SPTR Units(std::string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
}

std::string ErrorText(int code) {
    PCRE2_UCHAR buffer[256] = {};
    pcre2_get_error_message(code, buffer, sizeof buffer);
    return reinterpret_cast<const char*>(buffer);
}

template <class T>
T Info(const pcre2_code* code, uint32_t what) {
    T value{};
    pcre2_pattern_info(code, what, &value);
    return value;
}

std::string Substitute(const RegexMatch& match, std::string_view replacement) {
    // The (?|...) lets both spellings capture as group 1. Digits are taken greedily, so $10 is
    // group 10, while ${1}0 is group 1 and a zero. A reference to a group the pattern lacks stays
    // as written.
    static const Regex reference(R"(\$(?|([0-9]+|[$&])|\{(\w+)\}))");
    return reference.Replace(replacement, [&](const RegexMatch& found) -> std::string {
        const std::string& name = found[1].Value;
        if (name == "$") return name;
        if (name == "&") return match.Value;
        const auto number = TryParse<size_t>(name);
        const RegexGroup& group = number ? match[*number] : match[name];
        return &group == &NoGroup ? found.Value : group.Value;
    });
}

}  // namespace

struct Regex::Program {
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code{nullptr, pcre2_code_free};
    std::vector<std::string> groupNames;
};

const RegexGroup& RegexMatch::operator[](size_t number) const {
    return number < Groups.size() ? Groups[number] : NoGroup;
}

const RegexGroup& RegexMatch::operator[](std::string_view name) const {
    const auto found = std::ranges::find(Groups, name, &RegexGroup::Name);
    // Unnamed groups have an empty Name, so an empty `name` would otherwise find one of them.
    return found == Groups.end() || name.empty() ? NoGroup : *found;
}

Regex::Regex(std::string_view pattern, RegexOptions options) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    auto made = std::make_shared<Program>();
    made->code.reset(pcre2_compile(Units(pattern), pattern.size(), ToFlags(options), &error, &offset, nullptr));
    const pcre2_code* code = made->code.get();
    if (!code) {
        throw ArgumentException(Format("Invalid pattern '{0}' at offset {1}: {2}.", pattern, offset, ErrorText(error)),
                                "pattern");
    }

    // Each entry of the name table is a big-endian group number and a zero-terminated name.
    made->groupNames.resize(Info<uint32_t>(code, PCRE2_INFO_CAPTURECOUNT) + 1);
    auto entry = Info<PCRE2_SPTR>(code, PCRE2_INFO_NAMETABLE);
    for (auto left = Info<uint32_t>(code, PCRE2_INFO_NAMECOUNT); left > 0; --left) {
        // The bytes 0, 2, "day", 0 name group 2. Groups without an entry keep an empty name.
        made->groupNames[static_cast<size_t>(entry[0] << 8 | entry[1])] = reinterpret_cast<const char*>(entry + 2);
        entry += Info<uint32_t>(code, PCRE2_INFO_NAMEENTRYSIZE);
    }
    program = std::move(made);
}

std::string Regex::Escape(std::string_view text) {
    std::string pattern;
    for (const char symbol : text) {
        // Blanks and # are escaped too, for patterns compiled with IgnorePatternWhitespace.
        if (std::string_view("\\^$.|?*+()[]{}# \t\r\n").find(symbol) != std::string_view::npos) pattern += '\\';
        pattern += symbol;
    }
    return pattern;
}

RegexMatch Regex::Match(std::string_view text, size_t from) const {
    if (from > text.size()) return {};
    // Made for each call, so that threads sharing one Program do not share results.
    const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(program->code.get(), nullptr), pcre2_match_data_free);
    // The whole text goes in with an offset, not just its tail, so that ^, \b and lookbehinds see
    // what precedes `from`.
    const int result = pcre2_match(program->code.get(), Units(text), text.size(), from, 0, data.get(), nullptr);
    if (result == PCRE2_ERROR_NOMATCH) return {};
    if (result < 0) throw TimeoutException("The search was given up: " + ErrorText(result) + ".");

    RegexMatch match;
    const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer(data.get());
    // Each group has a pair of bounds: (a)|(b) on "b" gives 0-1, unset, 0-1, so group 1 has no
    // Success and group 2 has.
    for (const auto& name : program->groupNames) {
        auto& group = match.Groups.emplace_back();
        group.Name = name;
        group.Success = bounds[0] != PCRE2_UNSET;
        if (group.Success) {
            group.Index = bounds[0];
            group.Value = text.substr(bounds[0], bounds[1] - bounds[0]);
        }
        bounds += 2;
    }
    static_cast<RegexGroup&>(match) = match.Groups.front();
    return match;
}

std::vector<RegexMatch> Regex::Matches(std::string_view text) const {
    std::vector<RegexMatch> matches;
    size_t from = 0;
    // With a* on "ba" this finds an empty match at 0, steps to 1, finds "a", then an empty match
    // at 2, the end: three in all.
    while (auto match = Match(text, from)) {
        from = match.Index + match.Value.size();
        matches.push_back(std::move(match));
        if (!matches.back().Value.empty()) continue;
        if (from == text.size()) break;
        Text::NextCodePoint(text, from);  // An empty match would be found again for ever.
    }
    return matches;
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const {
    return Replace(text, [&](const RegexMatch& match) { return Substitute(match, replacement); });
}

std::string Regex::Replace(std::string_view text,
                           const std::function<std::string(const RegexMatch&)>& replacement) const {
    std::string result;
    size_t copied = 0;
    for (const auto& match : Matches(text)) {
        result += text.substr(copied, match.Index - copied);
        result += replacement(match);
        copied = match.Index + match.Value.size();
    }
    return result.append(text.substr(copied));
}

std::vector<std::string> Regex::Split(std::string_view text) const {
    std::vector<std::string> pieces;
    size_t copied = 0;
    for (const auto& match : Matches(text)) {
        pieces.emplace_back(text.substr(copied, match.Index - copied));
        // Splitting "a,b" by (,) gives "a", "," and "b". Groups that took no part add no piece, so
        // the number of pieces per match can vary.
        for (size_t number = 1; number < match.Groups.size(); ++number) {
            if (match[number].Success) pieces.push_back(match[number].Value);
        }
        copied = match.Index + match.Value.size();
    }
    pieces.emplace_back(text.substr(copied));
    return pieces;
}

}  // namespace Quorvel
