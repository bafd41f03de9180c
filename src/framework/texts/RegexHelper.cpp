#include "framework/texts/RegexHelper.h"

#include <memory>
#include <mutex>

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

/// A pattern that may be replaced while others match with it.
class SettablePattern {
public:
    explicit SettablePattern(std::string_view pattern) { Set(std::string(pattern)); }

    std::string Text() const {
        const std::lock_guard lock(mutex);
        return text;
    }
    /// A pattern that does not compile is the engine's error, and the old one stays.
    void Set(std::string pattern) {
        auto compiled = std::make_shared<const Regex>(pattern);
        const std::lock_guard lock(mutex);
        text = std::move(pattern);
        regex = std::move(compiled);
    }
    bool IsMatch(std::string_view value) const {
        if (value.empty()) return false;
        std::shared_ptr<const Regex> current;
        {
            const std::lock_guard lock(mutex);
            current = regex;
        }
        return current->IsMatch(value);
    }

private:
    mutable std::mutex mutex;
    std::string text;
    std::shared_ptr<const Regex> regex;
};

SettablePattern& UrlPattern() {
    static SettablePattern pattern(DEFAULT_URL_PATTERN);
    return pattern;
}

SettablePattern& EmailPattern() {
    static SettablePattern pattern(DEFAULT_EMAIL_PATTERN);
    return pattern;
}

}  // namespace

std::string RegexHelper::PatternUrl() {
    return UrlPattern().Text();
}

void RegexHelper::SetPatternUrl(std::string pattern) {
    UrlPattern().Set(std::move(pattern));
}

std::string RegexHelper::PatternEmail() {
    return EmailPattern().Text();
}

void RegexHelper::SetPatternEmail(std::string pattern) {
    EmailPattern().Set(std::move(pattern));
}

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
    return UrlPattern().IsMatch(url);
}

bool RegexExtensions::IsEmail(std::string_view email) {
    return EmailPattern().IsMatch(email);
}

bool RegexExtensions::IsMsisdn(std::string_view msisdn) {
    static const Regex pattern(R"(^[+\d]\d{8,12}\z)");
    return pattern.IsMatch(msisdn);
}

}  // namespace Quorvel
