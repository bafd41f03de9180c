/*
 * Builds a table of names and values for an enumeration and translates between them. The
 * constructor pairs names with values by position and sorts by value, and both NameOf and ToString
 * depend on that order. TakeItem splits the name list at construction and also the text given to
 * TryParse. Names are views, so the text passed to the constructor must outlive the table.
 */
#include "runtime/Enum.h"

#include <algorithm>
#include <charconv>
#include <ranges>

#include "runtime/Errors.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

/// Takes the text up to the next comma off `list`, without the blanks around it.
std::string_view TakeItem(std::string_view& list) {
    const size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    item.remove_prefix(std::min(item.find_first_not_of(" \t"), item.size()));
    // For an item of blanks only, the search gives npos, and adding 1 wraps to 0, so the result is
    // empty.
    return item.substr(0, item.find_last_not_of(" \t") + 1);
}

std::optional<int64_t> TryParseNumber(std::string_view text) {
    // from_chars accepts a minus sign but no plus.
    if (text.starts_with('+')) text.remove_prefix(1);
    int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return {};
    return number;
}

}  // namespace

EnumTable::EnumTable(std::string_view names, const std::vector<int64_t>& values, EnumStyle style) : style(style) {
    for (int64_t value : values) members.push_back({TakeItem(names), value});
    // Unsigned order puts negative values last. Stability keeps members of equal value as
    // declared, so NameOf returns the first declared.
    std::ranges::stable_sort(members, {}, [](const Member& member) { return static_cast<uint64_t>(member.Value); });
}

std::string_view EnumTable::NameOf(int64_t value) const {
    const auto found = std::ranges::find(members, value, &Member::Value);
    return found == members.end() ? std::string_view() : found->Name;
}

std::string EnumTable::ToString(int64_t value) const {
    if (const auto name = NameOf(value); !name.empty()) return std::string(name);
    if (style != EnumStyle::Flags) return std::to_string(value);

    // Largest first, so that a named combination stands for its bits.
    std::string names;
    int64_t left = value;
    for (auto member = members.rbegin(); member != members.rend(); ++member) {
        // A zero member would match any value, so it is skipped. With A=1, B=2, AB=3 and C=4, the
        // value 7 takes C, then AB, and reads "AB, C".
        if (member->Value == 0 || (left & member->Value) != member->Value) continue;
        left &= ~member->Value;
        names = std::string(member->Name) + (names.empty() ? "" : ", ") + names;
    }
    return left == 0 && !names.empty() ? names : std::to_string(value);
}

std::optional<int64_t> EnumTable::TryParse(std::string_view text, bool ignoreCase) const {
    // TakeItem would leave nothing after a final comma, and the loop would end without noticing
    // the missing name.
    if (text.ends_with(',')) return {};
    const bool isList = text.find(',') != std::string_view::npos;
    int64_t value = 0;
    do {
        const std::string_view item = TakeItem(text);
        // A number counts only when it stands alone, and it is returned even if no member has it.
        if (const auto number = isList ? std::nullopt : TryParseNumber(item)) return number;

        auto found = std::ranges::find(members, item, &Member::Name);
        // The exact spelling wins, which matters when two names differ only in case.
        if (found == members.end() && ignoreCase) {
            found =
                std::ranges::find_if(members, [&](const Member& m) { return Text::EqualsIgnoreCase(m.Name, item); });
        }
        if (found == members.end()) return {};
        value |= found->Value;
    } while (!text.empty());
    return value;
}

void Detail::ThrowUnknownEnumName(std::string_view text) {
    throw ArgumentException("Requested value '" + std::string(text) + "' was not found.");
}

}  // namespace Quorvel
