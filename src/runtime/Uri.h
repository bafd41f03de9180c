// An absolute or relative address (RFC 3986), as a value. An absolute one is kept in normal form: scheme and host in
// lower case, no default port, no "." or ".." segments, and characters that an address cannot hold escaped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quorvel {

enum class UriKind { RelativeOrAbsolute, Absolute, Relative };

class Uri {
public:
    /// The empty relative address.
    Uri() = default;
    /// Raises the format error for a text that is no address of that kind.
    explicit Uri(std::string_view text, UriKind kind = UriKind::Absolute);
    /// `reference` as a link on the page at `base`, which must be absolute.
    Uri(const Uri& base, std::string_view reference);

    static std::optional<Uri> TryCreate(std::string_view text, UriKind kind = UriKind::Absolute);

    bool IsAbsoluteUri() const { return !scheme.empty(); }
    const std::string& OriginalString() const { return original; }
    const std::string& Scheme() const { return scheme; }
    const std::string& UserInfo() const { return userInfo; }
    /// An IPv6 address keeps its brackets.
    const std::string& Host() const { return host; }
    /// The given port, else the scheme's usual one, else -1.
    int Port() const;
    bool IsDefaultPort() const { return !port; }
    /// The host, and the port unless it is the usual one.
    std::string Authority() const;
    /// Still escaped.
    const std::string& AbsolutePath() const { return path; }
    /// With its "?", or empty.
    const std::string& Query() const { return query; }
    /// With its "#", or empty.
    const std::string& Fragment() const { return fragment; }
    std::string PathAndQuery() const { return path + query; }

    /// The normal form; for a relative address, the text as given.
    std::string ToString() const;
    std::string AbsoluteUri() const { return ToString(); }

    bool operator==(const Uri& other) const { return ToString() == other.ToString(); }

private:
    bool Read(std::string_view text);
    bool ReadAuthority(std::string_view text);
    void Normalize();

    std::string original;
    std::string scheme;
    std::string userInfo;
    std::string host;
    std::optional<int> port;
    std::string path;
    std::string query;
    std::string fragment;
    bool hasAuthority = false;
};

}  // namespace Quorvel
