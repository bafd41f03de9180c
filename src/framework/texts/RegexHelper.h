// Patterns run with the framework's standard options, and checks of addresses. The empty text matches nothing.
#pragma once

#include <string>
#include <string_view>

#include "runtime/Regex.h"

namespace Quorvel {

namespace RegexHelper {

/// Adds the standard ones: ignoring case, and on a server multi-line mode.
RegexOptions GetOptions(RegexOptions options = RegexOptions::None);

RegexMatch Match(std::string_view value, std::string_view pattern, RegexOptions options = RegexOptions::None);
bool IsMatch(std::string_view value, std::string_view pattern);

/// With exactly the options given.
std::string Replace(std::string_view value, std::string_view pattern, std::string_view replacement,
                    RegexOptions options = RegexOptions::None);

/// What IsUrl and IsEmail test, the defaults until the framework sets others. Safe on any thread.
std::string PatternUrl();
void SetPatternUrl(std::string pattern);
std::string PatternEmail();
void SetPatternEmail(std::string pattern);

/// Empty for a group that took no part.
inline std::string GetValue(const RegexMatch& match, std::string_view groupName) {
    return match[groupName].Value;
}

}  // namespace RegexHelper

namespace RegexExtensions {
/// In lower case only.
bool IsUrl(std::string_view url);
bool IsEmail(std::string_view email);
/// A mobile number: 9 to 13 digits, of which the first may be a "+".
bool IsMsisdn(std::string_view msisdn);
}  // namespace RegexExtensions

}  // namespace Quorvel
