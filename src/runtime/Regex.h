// Regular expressions over UTF-8 text, in Perl's syntax. A Regex is compiled once, is cheap to copy and may be used by
// several threads at once. Positions count bytes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel {

/// Flags. Matching never depends on a locale and patterns are always compiled, so those two change nothing.
enum class RegexOptions {
    None = 0,
    IgnoreCase = 1,
    Multiline = 2,
    Compiled = 8,
    Singleline = 16,
    IgnorePatternWhitespace = 32,
    CultureInvariant = 512,
};

constexpr RegexOptions operator|(RegexOptions a, RegexOptions b) {
    return static_cast<RegexOptions>(static_cast<int>(a) | static_cast<int>(b));
}

struct RegexGroup {
    bool Success = false;
    size_t Index = 0;
    std::string Value;
    std::string Name;
};

/// The match itself is group 0. A group that does not exist reads as one that took no part.
struct RegexMatch : RegexGroup {
    std::vector<RegexGroup> Groups;

    explicit operator bool() const { return Success; }
    const RegexGroup& operator[](size_t number) const;
    const RegexGroup& operator[](std::string_view name) const;
};

/// A search that backtracks without end raises the time-out error.
class Regex {
public:
    /// Raises the argument error for a malformed pattern.
    explicit Regex(std::string_view pattern, RegexOptions options = RegexOptions::None);

    /// A pattern that matches exactly `text`.
    static std::string Escape(std::string_view text);

    bool IsMatch(std::string_view text) const { return Match(text).Success; }
    RegexMatch Match(std::string_view text, size_t from = 0) const;
    std::vector<RegexMatch> Matches(std::string_view text) const;

    /// Replaces every match. In `replacement`, $1 and ${name} are groups, $& is the match and $$ a dollar sign.
    std::string Replace(std::string_view text, std::string_view replacement) const;
    std::string Replace(std::string_view text, const std::function<std::string(const RegexMatch&)>& replacement) const;

    /// The pieces between the matches, with each match's groups between them.
    std::vector<std::string> Split(std::string_view text) const;

private:
    struct Program;
    std::shared_ptr<const Program> program;
};

}  // namespace Quorvel
