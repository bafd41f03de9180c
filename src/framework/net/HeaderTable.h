// The headers of every request and response that the framework sends or receives, with typed accessors for its own
// headers and for the standard ones it uses, and the text forms in which headers travel. A table belongs to one call
// at a time; the request processor adds its own entries to a caller's table in place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/net/RestMethod.h"
#include "runtime/DateTime.h"
#include "runtime/Object.h"

namespace Quorvel {

class BinaryStream;

enum class GZipAction : int32_t { None = 0, Compress = 1, Decompress = 2 };
ENUM_FLAGS(GZipAction, None, Compress, Decompress);

/// Major and minor, as HTTP names them.
struct HttpVersion {
    int Major = 1;
    int Minor = 1;
    bool operator==(const HttpVersion&) const = default;
};

/// Names compare ignoring letter case; a value may be null, which differs from empty.
class HeaderTable final : public Object {
public:
    using Entry = std::pair<std::string, std::optional<std::string>>;
    /// An ordered list of names and values in which a name may repeat, as a transport gives them.
    using NameValues = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::string_view REQUEST_ID = "X-ID";
    static constexpr std::string_view PROTOCOL = "X-PV";
    static constexpr std::string_view CRYPTO_KEY = "X-CK";
    static constexpr std::string_view SERVER_NAME = "X-SN";
    static constexpr std::string_view AUTH = "X-AU";
    static constexpr std::string_view TIMEOUT = "X-TO";
    static constexpr std::string_view AUTHORIZATION = "Authorization";
    /// What stands in a log or an error in place of a secret header's value.
    static constexpr std::string_view MASK = "***";

    HeaderTable();
    /// Copies the entries and the typed fields, but not the HTTP version nor the external mode.
    explicit HeaderTable(const HeaderTable& header, bool removeNonAsciiChars = false, bool decode = false);
    /// Several values of one name are joined with ','.
    explicit HeaderTable(const NameValues& c, bool removeNonAsciiChars = false, bool decode = false,
                         const std::vector<std::string>& excludeKeys = {});
    /// "application/octet-stream" when no content type is given; a negative time-out sets none.
    explicit HeaderTable(RestMethod method, std::string_view contentType = {}, int32_t timeoutSeconds = -1,
                         int32_t retryCount = 0);

    /// Tokens and keys, whose values never reach a log or an error's details.
    static bool IsSecret(std::string_view name);
    static std::string MaskValue(std::string_view name, std::string_view value);

    static HttpVersion DefaultHttpVersion();
    static void SetDefaultHttpVersion(HttpVersion value);

    // Entries. A null value removes the entry in Add; the indexer stores it as a null value.
    void Add(std::string_view name, std::optional<std::string_view> value, bool removeNonAsciiChars = false,
             bool decode = false);
    void Add(std::string_view name, int64_t value) { Add(name, std::to_string(value)); }
    void Add(std::string_view name, bool value) { Add(name, value ? "True" : "False"); }
    void Add(std::string_view name, const char* value) { Add(name, std::optional<std::string_view>(value)); }
    std::optional<std::string> Get(std::string_view key) const;
    void Set(std::string_view key, std::optional<std::string_view> value);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    bool Remove(std::string_view key);
    int Count() const { return static_cast<int>(entries.size()); }
    const std::vector<Entry>& Entries() const { return entries; }

    std::optional<std::string> GetString(std::string_view name, bool decode = false) const;
    int64_t GetInt64(std::string_view name, int64_t defaultValue = 0) const;
    int32_t GetInt32(std::string_view name, int32_t defaultValue = 0) const;
    int16_t GetInt16(std::string_view name, int16_t defaultValue = 0) const;
    bool GetBoolean(std::string_view name, bool defaultValue = false) const;
    /// In UTC; the minimum date-time when absent or unreadable.
    DateTime GetDateTime(std::string_view name, bool decode = false) const;

    /// Removes every entry and resets the typed fields.
    void Clear();
    /// Skips "Content-Length", "Cache-Control", "Date", "Server" and "Access-Control-Allow-Origin".
    void InsertRange(const HeaderTable& headers, bool removeNonAsciiChars = false, bool decode = false);
    void InsertRange(const NameValues& c, bool removeNonAsciiChars = false, bool decode = false,
                     const std::vector<std::string>& excludeKeys = {});
    /// The compact form: segments split by '|', each a two-letter name and its value.
    void InsertRange(std::string_view headers);
    /// "name=value&name=value", URL-decoded.
    void InsertHeaders(std::string_view headers);
    /// Skips the leading '?'.
    void InsertQuery(std::string_view query);
    /// Returns whether the whole form was read.
    bool InsertForm(const BinaryStream* stream);

    /// None for an empty text. By default the separators are ';', '&' and '|'.
    static Ref<HeaderTable> Parse(std::string_view value, bool urlDecode = true, std::string_view separators = {});

    /// "name:value" pairs. With `masked`, secret values are replaced.
    std::string ToString(char separator, bool masked = false) const;
    std::string ToQueryString(char separator = '&', bool valueUrlEncode = false, bool masked = false) const;
    /// The query form with URL-encoded values and a line end.
    void WriteTo(BinaryStream& s) const;
    /// Every entry whose name is not two letters long.
    void WriteTo(NameValues& c) const;

    // Typed accessors over entries.
    int64_t RequestId() const { return GetInt64(REQUEST_ID); }
    void SetRequestId(int64_t value) { Add(REQUEST_ID, value); }
    int32_t Version() const { return GetInt32(PROTOCOL); }
    void SetVersion(int32_t value) { Add(PROTOCOL, int64_t{value}); }
    std::optional<std::string> CryptoKey() const { return Get(CRYPTO_KEY); }
    void SetCryptoKey(std::optional<std::string_view> value) { Set(CRYPTO_KEY, value); }
    std::optional<std::string> ServerName() const { return Get(SERVER_NAME); }
    void SetServerName(std::optional<std::string_view> value) { Set(SERVER_NAME, value); }
    /// The default request time-out when absent.
    int32_t TimeoutSeconds() const;
    /// Ignores 0 and less; the default is written only over an existing entry.
    void SetTimeoutSeconds(int32_t value);
    std::optional<std::string> Uri() const { return Get("URI"); }
    void SetUri(std::optional<std::string_view> value) { Add("URI", value); }
    int32_t ContentLength() const { return GetInt32("Content-Length"); }
    void SetContentLength(int32_t value) { Add("Content-Length", int64_t{value}); }
    std::optional<std::string> ContentType() const { return Get("Content-Type"); }
    void SetContentType(std::optional<std::string_view> value) { Add("Content-Type", value); }
    std::optional<std::string> ContentEncoding() const { return Get("Content-Encoding"); }
    void SetContentEncoding(std::optional<std::string_view> value) { Add("Content-Encoding", value); }
    std::optional<std::string> AcceptEncoding() const { return Get("Accept-Encoding"); }
    void SetAcceptEncoding(std::optional<std::string_view> value) { Add("Accept-Encoding", value); }
    std::optional<std::string> CacheControl() const { return Get("Cache-Control"); }
    void SetCacheControl(std::optional<std::string_view> value) { Set("Cache-Control", value); }
    bool KeepAlive() const { return GetBoolean("Keep-Alive"); }
    void SetKeepAlive(bool value) { Add("Keep-Alive", value); }
    int32_t ConnectionLeaseTimeout() const { return GetInt32("ConnectionLeaseTimeout", -1); }
    void SetConnectionLeaseTimeout(int32_t value) { Add("ConnectionLeaseTimeout", int64_t{value}); }
    std::optional<std::string> UserAgent() const { return Get("User-Agent"); }
    /// Whatever is not printable ASCII is removed.
    void SetUserAgent(std::optional<std::string_view> value);
    std::optional<std::string> RefererUserAgent() const { return Get("UA"); }
    void SetRefererUserAgent(std::optional<std::string_view> value) { Add("UA", value); }
    std::optional<std::string> IpAddress() const { return Get("IP"); }
    void SetIpAddress(std::optional<std::string_view> value) { Add("IP", value); }
    std::optional<std::string> ForwardedIpAddress() const { return Get("X-FORWARDED-FOR"); }
    void SetForwardedIpAddress(std::optional<std::string_view> value) { Add("X-FORWARDED-FOR", value); }
    int32_t ForwardedPort() const { return GetInt32("X-FORWARDED-PORT"); }
    void SetForwardedPort(int32_t value) { Add("X-FORWARDED-PORT", int64_t{value}); }
    std::optional<std::string> ForwardedHost() const { return Get("X-FORWARDED-HOST"); }
    void SetForwardedHost(std::optional<std::string_view> value) { Add("X-FORWARDED-HOST", value); }
    /// The bearer token of "Authorization", else of "X-AU", without its "Bearer" prefix.
    std::optional<std::string> Authorization() const;
    /// Writes "Authorization" with a "Bearer " prefix.
    void SetAuthorization(std::optional<std::string_view> value);
    /// "X-AU", else the authorization token.
    std::optional<std::string> Auth() const;
    void SetAuth(std::optional<std::string_view> value) { Add(AUTH, value); }
    DateTime Date() const { return GetDateTime("Date"); }
    void SetDate(DateTime value);

    // Fields that never travel as headers.
    RestMethod Method() const { return method; }
    void SetMethod(RestMethod value) { method = value; }
    /// None means the process-wide default.
    std::optional<HttpVersion> GetHttpVersion() const { return httpVersion; }
    void SetHttpVersion(std::optional<HttpVersion> value) { httpVersion = value; }
    int32_t RetryCount() const { return retryCount; }
    void SetRetryCount(int32_t value) { retryCount = value; }
    bool HasResult() const { return hasResult; }
    void SetHasResult(bool value) { hasResult = value; }
    /// 200 until set.
    int32_t StatusCode() const { return statusCode == 0 ? 200 : statusCode; }
    void SetStatusCode(int32_t value) { statusCode = value; }
    bool AutoCompression() const { return HasFlag(gzipAction, GZipAction::Compress); }
    void SetAutoCompression(bool value) { SetAction(GZipAction::Compress, value); }
    bool AutoDecompression() const { return HasFlag(gzipAction, GZipAction::Decompress); }
    void SetAutoDecompression(bool value) { SetAction(GZipAction::Decompress, value); }
    /// A foreign server: the processor adds none of the framework's headers, and bodies go uncompressed.
    bool ExternalMode() const { return externalMode; }
    void SetExternalMode(bool value);

private:
    void Setter();
    void SetAction(GZipAction action, bool on) { gzipAction = on ? gzipAction | action : gzipAction & ~action; }
    const Entry* Find(std::string_view key) const;
    Entry* Find(std::string_view key);
    void InsertPairs(std::string_view text, size_t start, size_t& consumed);

    std::vector<Entry> entries;
    RestMethod method = RestMethod::UNKNOWN;
    std::optional<HttpVersion> httpVersion;
    int32_t retryCount = 0;
    GZipAction gzipAction = GZipAction::Compress | GZipAction::Decompress;
    int32_t statusCode = 0;
    bool hasResult = true;
    bool externalMode = false;
};

}  // namespace Quorvel
