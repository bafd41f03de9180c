// The places of a few characters in a text that holds few of them, as a line's writer looks for its braces and line
// ends.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace Quorvel {

/// Read from the front: each character's next place is found with a vectorised search, and again only once the reading
/// has passed it, where find_first_of would test every character against the set (a line with its call stack is some
/// thousand characters long). The set holds at most four characters; neither text nor set is copied.
class FewCharacters {
public:
    FewCharacters(std::string_view text, std::string_view set) : text(text), set(set) {
        next.fill(0);
        searched.fill(false);
    }

    /// The first place at or after `from` that holds one of the set, or the text's size.
    size_t Next(size_t from) {
        size_t found = text.size();
        for (size_t i = 0; i < set.size(); ++i) {
            if (!searched[i] || (next[i] < from)) {
                next[i] = std::min(text.find(set[i], from), text.size());
                searched[i] = true;
            }
            found = std::min(found, next[i]);
        }
        return found;
    }

private:
    static constexpr size_t MostCharacters = 4;

    std::string_view text;
    std::string_view set;
    std::array<size_t, MostCharacters> next{};
    std::array<bool, MostCharacters> searched{};
};

}  // namespace Quorvel
