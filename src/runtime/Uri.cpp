#include "runtime/Uri.h"

#include <algorithm>

#include "runtime/Encoding.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

constexpr size_t npos = std::string_view::npos;

int DefaultPort(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    return scheme == "ftp" ? 21 : -1;
}

/// Splits off the front of `text` up to the first of `delimiters`, which stays.
std::string_view TakeUntil(std::string_view& text, std::string_view delimiters) {
    const auto front = text.substr(0, text.find_first_of(delimiters));
    text.remove_prefix(front.size());
    return front;
}

bool IsAsciiWord(std::string_view text, std::string_view punctuation) {
    return Percent::Encode(text, punctuation) == text;
}

bool IsScheme(std::string_view text) {
    return !text.empty() && IsAsciiWord(text, "+-.") && Text::IsLetter(static_cast<char32_t>(text.front()));
}

bool IsHost(std::string_view text) {
    if (text.starts_with('[') && text.ends_with(']')) {
        return text.size() > 2 && text.find_first_not_of("0123456789abcdef:.", 1) == text.size() - 1;
    }
    return std::ranges::all_of(Text::ToUtf32(text), [](char32_t code) {
        return Text::IsLetterOrDigit(code) || code == '-' || code == '.' || code == '_' || code == '~';
    });
}

std::string Escaped(std::string_view text) {
    return Percent::Encode(text, "-._~:/?#[]@!$&'()*+,;=%");
}

/// `path` starts with "/".
std::string WithoutDotSegments(std::string_view path) {
    const auto segments = Text::Split(path.substr(1), '/');
    std::vector<std::string> kept;
    for (const auto& segment : segments) {
        if (segment == ".." && !kept.empty()) kept.pop_back();
        if (segment != "." && segment != "..") kept.push_back(segment);
    }
    if (segments.back() == "." || segments.back() == "..") kept.emplace_back();
    return "/" + Text::Join("/", kept);
}

}  // namespace

Uri::Uri(std::string_view text, UriKind kind) {
    auto parsed = TryCreate(text, kind);
    if (!parsed) throw FormatException("Invalid URI: The format of the URI could not be determined.");
    *this = std::move(*parsed);
}

Uri::Uri(const Uri& base, std::string_view reference) : Uri(reference, UriKind::RelativeOrAbsolute) {
    if (!base.IsAbsoluteUri()) throw ArgumentOutOfRangeException("base", "The base address must be absolute.");
    if (IsAbsoluteUri()) return;

    scheme = base.scheme;
    if (!hasAuthority) {
        hasAuthority = base.hasAuthority;
        userInfo = base.userInfo;
        host = base.host;
        port = base.port;
        if (path.empty()) {
            path = base.path;
            if (query.empty()) query = base.query;
        } else if (!path.starts_with('/')) {
            path = base.path.substr(0, base.path.rfind('/') + 1) + path;
        }
    }
    Normalize();
    original = ToString();
}

std::optional<Uri> Uri::TryCreate(std::string_view text, UriKind kind) {
    Uri uri;
    uri.original = text;
    if (!uri.Read(Text::Trim(text))) return std::nullopt;
    if (kind == (uri.IsAbsoluteUri() ? UriKind::Relative : UriKind::Absolute)) return std::nullopt;
    if (uri.IsAbsoluteUri()) uri.Normalize();
    return uri;
}

bool Uri::Read(std::string_view text) {
    if (const size_t colon = text.find(':'); colon != npos && IsScheme(text.substr(0, colon))) {
        scheme = Text::ToLower(text.substr(0, colon));
        text.remove_prefix(colon + 1);
    }
    hasAuthority = text.starts_with("//");
    if (hasAuthority) {
        text.remove_prefix(2);
        if (!ReadAuthority(TakeUntil(text, "/?#"))) return false;
    }
    path = Escaped(TakeUntil(text, "?#"));
    query = Escaped(TakeUntil(text, "#"));
    fragment = Escaped(text);
    return !host.empty() || DefaultPort(scheme) < 0;
}

bool Uri::ReadAuthority(std::string_view text) {
    if (const size_t at = text.rfind('@'); at != npos) {
        userInfo = Percent::Encode(text.substr(0, at), "-._~:!$&'()*+,;=%");
        text.remove_prefix(at + 1);
    }
    if (const size_t colon = text.rfind(':'); colon != npos && !text.ends_with(']')) {
        const auto digits = text.substr(colon + 1);
        port = TryParse<uint16_t>(digits);
        if (!digits.empty() && (!port || !IsAsciiWord(digits, ""))) return false;
        text = text.substr(0, colon);
    }
    host = Text::ToLower(text);
    return IsHost(host);
}

void Uri::Normalize() {
    if (port == DefaultPort(scheme)) port.reset();
    if (hasAuthority && path.empty()) path = "/";
    if (path.starts_with('/')) path = WithoutDotSegments(path);
}

int Uri::Port() const {
    return port.value_or(DefaultPort(scheme));
}

std::string Uri::Authority() const {
    return port ? Format("{0}:{1}", host, port) : host;
}

std::string Uri::ToString() const {
    if (!IsAbsoluteUri()) return original;
    std::string text = scheme + ":";
    if (hasAuthority) text += "//" + (userInfo.empty() ? "" : userInfo + "@") + Authority();
    return text + path + query + fragment;
}

}  // namespace Quorvel
