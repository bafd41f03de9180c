#include "framework/texts/RegexHelper.h"

#include "framework/core/ApplicationManager.h"

namespace Quorvel {
namespace {

/// The scheme is "http" or "https".
constexpr std::string_view DEFAULT_URL_PATTERN =
    R"(^(https?://)?(([0-9a-z_!~*'().&=+$%-]+: )?[0-9a-z_!~*'().&=+$%-]+@)?)"
    R"((([0-9]{1,3}\.){3}[0-9]{1,3}|([0-9a-z_!~*'()-]+\.)*([0-9a-z][0-9a-z-]{0,61})?[0-9a-z]\.[a-z]{2,6}))"
    R"((:[0-9]{1,4})?((/?)|(/[0-9a-z_!~*'().;?:@&=+$,%#-]+)+/?)$)";

constexpr std::string_view DEFAULT_EMAIL_PATTERN =
    R"(^([a-zA-Z0-9_\-\.]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([a-zA-Z0-9\-]+\.)+)))"
    R"(([a-zA-Z]{2,4}|[0-9]{1,3})(\]?)$)";

}  // namespace

RegexOptions RegexHelper::GetOptions(RegexOptions options) {
    options = options | RegexOptions::IgnoreCase | RegexOptions::CultureInvariant;
    return ApplicationManager::IsServer() ? options | RegexOptions::Multiline | RegexOptions::Compiled : options;
}

RegexMatch RegexHelper::Match(std::string_view value, std::string_view pattern, RegexOptions options) {
    return value.empty() ? RegexMatch() : Regex(pattern, GetOptions(options)).Match(value);
}

bool RegexHelper::IsMatch(std::string_view value, std::string_view pattern) {
    return Match(value, pattern).Success;
}

std::string RegexHelper::Replace(std::string_view value, std::string_view pattern, std::string_view replacement,
                                 RegexOptions options) {
    return Regex(pattern, options).Replace(value, replacement);
}

bool RegexExtensions::IsUrl(std::string_view url) {
    static const Regex pattern(DEFAULT_URL_PATTERN);
    return pattern.IsMatch(url);
}

bool RegexExtensions::IsEmail(std::string_view email) {
    static const Regex pattern(DEFAULT_EMAIL_PATTERN);
    return pattern.IsMatch(email);
}

bool RegexExtensions::IsMsisdn(std::string_view msisdn) {
    static const Regex pattern(R"(^[+\d]\d{8,12}\z)");
    return pattern.IsMatch(msisdn);
}

}  // namespace Quorvel
