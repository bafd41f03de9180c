/*
 * Keeps headers as a list in order of insertion and looks names up by a linear scan that ignores
 * letter case. Text comes in through the Insert methods and Parse, which cut it into names and
 * values and pass these through Add or Set, so a repeated name replaces the earlier value instead
 * of adding a second entry. The typed getters parse the stored text anew at each call and fall
 * back to a default. The writers walk the same list and give a null value out as empty text. Apart
 * from the default HTTP version, which the process shares, the state belongs to the table and has
 * no lock.
 */
#include "framework/net/HeaderTable.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <optional>

#include "framework/core/NetHelper.h"
#include "framework/core/TimeExtensions.h"
#include "framework/io/BinaryStream.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

constexpr std::array SkippedOnCopy = {std::string_view("Content-Length"), std::string_view("Cache-Control"),
                                      std::string_view("Date"), std::string_view("Server"),
                                      std::string_view("Access-Control-Allow-Origin")};

// Loaded and stored as one value, so a reader never sees the major number of one version with the
// minor number of another.
std::atomic<HttpVersion> defaultHttpVersion{HttpVersion{1, 1}};

/// An HTTP date as servers send it, "Tue, 05 Mar 2024 10:20:30 GMT": always UTC, and written back the same way.
std::optional<DateTime> ParseHttpDate(const std::string& text) {
    static constexpr std::string_view Months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    char month[4] = {};
    int day = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // The skipped weekday does not count towards the six conversions, and a mismatch at "GMT"
    // comes after the last of them, so neither is settled by this result.
    if (std::sscanf(text.c_str(), "%*3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d GMT", &day, month, &year, &hour, &minute,
                    &second) != 6) {
        return std::nullopt;
    }
    const size_t monthAt = Months.find(month);
    // A month is valid only at a multiple of three: "Mar" is at 6, which gives 6 / 3 + 1 = 3,
    // while "anF" is found at 1 and refused. The month and year tests stand before DaysInMonth, so
    // that it is asked only about a real month.
    if (monthAt == std::string_view::npos || monthAt % 3 != 0 || hour > 23 || minute > 59 || second > 59 || day < 1 ||
        year < 1 || day > DateTime::DaysInMonth(year, static_cast<int>(monthAt / 3) + 1)) {
        return std::nullopt;
    }
    const DateTime instant(year, static_cast<int>(monthAt / 3) + 1, day, hour, minute, second, DateTimeKind::Utc);
    // The weekday, the padding and the zone must be as the format writes them.
    return instant.ToString("R") == text ? std::optional(instant) : std::nullopt;
}

// The whole text must be the number: from_chars takes no leading space or '+', and anything left
// over, an empty text or a value outside the type gives none. So "70000" read as int16_t ends in
// the caller's default.
template <class Integer>
std::optional<Integer> ParseInteger(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    Integer value{};
    const char* end = text->data() + text->size();
    const auto [rest, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc{} || rest != end) return std::nullopt;
    return value;
}

bool StartsWithBearer(std::string_view text) {
    return Text::StartsWithIgnoreCase(text, "Bearer");
}

}  // namespace

HeaderTable::HeaderTable() {
    entries.reserve(10);
    Setter();
}

HeaderTable::HeaderTable(const HeaderTable& header, bool removeNonAsciiChars, bool decode) : Object() {
    entries.reserve(header.entries.size() + 2);
    Setter();
    // These follow Setter, which would otherwise reset the copied values. The raw status code is
    // taken, so one that was not set stays 0 in the copy.
    method = header.method;
    retryCount = header.retryCount;
    gzipAction = header.gzipAction;
    statusCode = header.statusCode;
    hasResult = header.hasResult;
    InsertRange(header, removeNonAsciiChars, decode);
}

HeaderTable::HeaderTable(const NameValues& c, bool removeNonAsciiChars, bool decode,
                         const std::vector<std::string>& excludeKeys) {
    entries.reserve(c.size() + 2);
    Setter();
    InsertRange(c, removeNonAsciiChars, decode, excludeKeys);
}

// The delegated constructor runs first and zeroes the retry count, so the arguments are stored
// after it. A time-out of 0 passes the test below but is then ignored by SetTimeoutSeconds.
HeaderTable::HeaderTable(RestMethod method, std::string_view contentType, int32_t timeoutSeconds, int32_t retryCount)
    : HeaderTable() {
    this->retryCount = retryCount;
    this->method = method;
    SetContentType(contentType.empty() ? NetHelper::CT_OCTET_STREAM : contentType);
    if (timeoutSeconds >= 0) SetTimeoutSeconds(timeoutSeconds);
}

bool HeaderTable::IsSecret(std::string_view name) {
    return Text::EqualsIgnoreCase(name, AUTHORIZATION) || Text::EqualsIgnoreCase(name, AUTH) ||
           Text::EqualsIgnoreCase(name, CRYPTO_KEY);
}

std::string HeaderTable::MaskValue(std::string_view name, std::string_view value) {
    // An empty secret stays empty, so a masked text still shows that no value was there.
    if (!IsSecret(name) || value.empty()) return std::string(value);
    return std::string(MASK);
}

HttpVersion HeaderTable::DefaultHttpVersion() {
    return defaultHttpVersion.load();
}

void HeaderTable::SetDefaultHttpVersion(HttpVersion value) {
    defaultHttpVersion.store(value);
}

// Brings a table to its starting state for the constructors and Clear. The method and the HTTP
// version are not touched here, so they outlast a Clear.
void HeaderTable::Setter() {
    retryCount = 0;
    gzipAction = GZipAction::Compress | GZipAction::Decompress;
    statusCode = 0;
    hasResult = true;
    externalMode = false;
    Remove(TIMEOUT);
}

// The pointer is good only until an entry is added or removed, since either can move the entries.
const HeaderTable::Entry* HeaderTable::Find(std::string_view key) const {
    for (const Entry& entry : entries) {
        if (Text::EqualsIgnoreCase(entry.first, key)) return &entry;
    }
    return nullptr;
}

HeaderTable::Entry* HeaderTable::Find(std::string_view key) {
    return const_cast<Entry*>(std::as_const(*this).Find(key));
}

void HeaderTable::Add(std::string_view name, std::optional<std::string_view> value, bool removeNonAsciiChars,
                      bool decode) {
    if (!value) {
        Remove(name);
        return;
    }
    std::string text(*value);
    // Filtering comes before decoding, so it sees only the encoded form: "%C3%A9" is plain ASCII,
    // passes whole, and may still decode to a character outside ASCII.
    if (removeNonAsciiChars) text = EncoderHelper::RemoveNonAsciiChars(text);
    if (decode) text = EncoderHelper::UrlDecode(text);
    Set(name, text);
}

// Answers none both for an absent entry and for a null value; Contains tells the two apart.
std::optional<std::string> HeaderTable::Get(std::string_view key) const {
    const Entry* entry = Find(key);
    return entry ? entry->second : std::nullopt;
}

void HeaderTable::Set(std::string_view key, std::optional<std::string_view> value) {
    // The copy is made before the old text is released, so the value may be a view into the entry
    // that it replaces. A replaced entry keeps its position and the spelling of its name.
    std::optional<std::string> stored;
    if (value) stored.emplace(*value);
    if (Entry* entry = Find(key)) {
        entry->second = std::move(stored);
        return;
    }
    entries.emplace_back(std::string(key), std::move(stored));
}

bool HeaderTable::Remove(std::string_view key) {
    return std::erase_if(entries, [key](const Entry& entry) { return Text::EqualsIgnoreCase(entry.first, key); }) > 0;
}

std::optional<std::string> HeaderTable::GetString(std::string_view name, bool decode) const {
    auto text = Get(name);
    if (text && decode) return EncoderHelper::UrlDecode(*text);
    return text;
}

int64_t HeaderTable::GetInt64(std::string_view name, int64_t defaultValue) const {
    return ParseInteger<int64_t>(Get(name)).value_or(defaultValue);
}

int32_t HeaderTable::GetInt32(std::string_view name, int32_t defaultValue) const {
    return ParseInteger<int32_t>(Get(name)).value_or(defaultValue);
}

int16_t HeaderTable::GetInt16(std::string_view name, int16_t defaultValue) const {
    return ParseInteger<int16_t>(Get(name)).value_or(defaultValue);
}

bool HeaderTable::GetBoolean(std::string_view name, bool defaultValue) const {
    const Entry* entry = Find(name);
    // The default serves only an absent entry. Unlike in the integer getters, a null or unreadable
    // value is false even when the default is true.
    if (!entry) return defaultValue;
    const std::string text = entry->second.value_or("");
    return Text::EqualsIgnoreCase(text, "true") || text == "1";
}

DateTime HeaderTable::GetDateTime(std::string_view name, bool decode) const {
    const auto text = GetString(name, decode);
    if (!text) return DateTime::MinValue;
    const std::string trimmed = Text::Trim(*text);
    if (const auto http = ParseHttpDate(trimmed)) return *http;
    const auto parsed = DateTime::TryParse(trimmed);
    return parsed ? parsed->ToUniversalTime() : DateTime::MinValue;
}

void HeaderTable::Clear() {
    entries.clear();
    Setter();
}

void HeaderTable::InsertRange(const HeaderTable& headers, bool removeNonAsciiChars, bool decode) {
    for (const auto& [name, value] : headers.entries) {
        // Entries of these names that the target already has are left as they are.
        if (std::ranges::find(SkippedOnCopy, name) != SkippedOnCopy.end()) continue;
        // A null in the source is not passed over: it deletes the target's entry of that name.
        if (!value) {
            Remove(name);
            continue;
        }
        Add(name, *value, removeNonAsciiChars, decode);
    }
}

void HeaderTable::InsertRange(const NameValues& c, bool removeNonAsciiChars, bool decode,
                              const std::vector<std::string>& excludeKeys) {
    // Several values of one name read as one text, joined with commas.
    std::vector<std::pair<std::string, std::string>> joined;
    for (const auto& [name, value] : c) {
        if (std::ranges::find(excludeKeys, name) != excludeKeys.end()) continue;
        const auto same =
            std::ranges::find_if(joined, [&](const auto& pair) { return Text::EqualsIgnoreCase(pair.first, name); });
        // Joining has to happen before Add, which would replace the value each time and leave only
        // the last. "Accept: a" and "accept: b" become "a,b" under "Accept", the first spelling.
        if (same == joined.end()) {
            joined.emplace_back(name, value);
        } else {
            same->second += "," + value;
        }
    }
    for (const auto& [name, value] : joined) Add(name, value, removeNonAsciiChars, decode);
}

void HeaderTable::InsertRange(std::string_view headers) {
    if (headers.empty()) return;
    for (const std::string& segment : Text::Split(headers, '|')) {
        // "IP10" stores "10" under "IP", and a segment of just two letters stores an empty value.
        // Segments before a bad one are already in the table when this throws.
        if (segment.size() < 2) throw FormatException("A header segment needs a two-letter name: '" + segment + "'");
        Set(std::string_view(segment).substr(0, 2), std::string_view(segment).substr(2));
    }
}

void HeaderTable::InsertHeaders(std::string_view headers) {
    if (headers.empty()) return;
    for (const std::string& piece : Text::Split(headers, '&')) {
        const auto parts = Text::Split(piece, '=');
        if (parts.size() < 2) throw FormatException("A header needs a name and a value: '" + piece + "'");
        Add(parts[0], parts[1], false, true);
    }
}

// Adds pairs from `start` on and stops at the first rest without a '='. `consumed` ends just past
// the last pair and its '&', or stays at `start` when there was none. With "?a=1&b=2" from 1, it
// goes to 5 and then to 8, the size; the min is needed because the last step moves `start` to 9.
void HeaderTable::InsertPairs(std::string_view text, size_t start, size_t& consumed) {
    consumed = start;
    while (start < text.size()) {
        const size_t equals = text.find('=', start);
        if (equals == std::string_view::npos) break;
        size_t ampersand = text.find('&', equals + 1);
        if (ampersand == std::string_view::npos) ampersand = text.size();
        Add(text.substr(start, equals - start), text.substr(equals + 1, ampersand - equals - 1), false, true);
        start = ampersand + 1;
        consumed = std::min(start, text.size());
    }
}

void HeaderTable::InsertQuery(std::string_view query) {
    if (query.empty()) return;
    size_t consumed = 0;
    InsertPairs(query, 1, consumed);
    // Nothing was consumed, so the query holds no pair, and the text after its first character is
    // kept under the empty name: "?abc" stores "abc".
    if (consumed == 1) Add("", query.substr(1), false, true);
}

bool HeaderTable::InsertForm(const BinaryStream* stream) {
    if (!stream || stream->Length32() == 0) return true;
    const std::string text = stream->ToString();
    if (text.empty()) return true;
    size_t consumed = 0;
    InsertPairs(text, 0, consumed);
    // "a=1&b" stops at 4 of 5 characters and gives false, yet "a" has been stored by then. A
    // missing or empty stream counts as read.
    return consumed >= text.size();
}

Ref<HeaderTable> HeaderTable::Parse(std::string_view value, bool urlDecode, std::string_view separators) {
    if (value.empty()) return {};
    if (separators.empty()) separators = ";&|";
    auto table = Make<HeaderTable>();
    for (const std::string& piece : Text::SplitAny(value, separators)) {
        const auto parts = Text::Split(piece, '=');
        // A piece that does not split into exactly two parts is passed over, where InsertHeaders
        // throws for one without a value.
        if (parts.size() != 2) continue;
        table->Add(parts[0], parts[1], false, urlDecode);
    }
    return table;
}

std::string HeaderTable::ToString(char separator, bool masked) const {
    std::string text;
    for (const auto& [name, value] : entries) {
        const std::string shown = masked ? MaskValue(name, value.value_or("")) : value.value_or("");
        text += name + ':' + shown + separator;
    }
    // Drops the separator after the last entry; an empty table has none to drop.
    if (!text.empty()) text.pop_back();
    return text;
}

std::string HeaderTable::ToQueryString(char separator, bool valueUrlEncode, bool masked) const {
    std::string text;
    for (const auto& [name, value] : entries) {
        // Masking precedes encoding, so the secret itself is never encoded into a masked text.
        // Names are written as they stand, even when values are encoded.
        std::string shown = masked ? MaskValue(name, value.value_or("")) : value.value_or("");
        if (valueUrlEncode) shown = EncoderHelper::UrlEncode(shown);
        text += name + '=' + shown + separator;
    }
    if (!text.empty()) text.pop_back();
    return text;
}

void HeaderTable::WriteTo(BinaryStream& s) const {
    // Written unmasked: the receiver gets the real tokens and keys, so this output does not belong
    // in a log.
    s.Write(ToQueryString('&', true), ByteSpan(NetHelper::HEADER_DELIMITER));
}

void HeaderTable::WriteTo(NameValues& c) const {
    for (const auto& [name, value] : entries) {
        if (name.size() != 2) c.emplace_back(name, value.value_or(""));
    }
}

int32_t HeaderTable::TimeoutSeconds() const {
    return GetInt32(TIMEOUT, NetHelper::DefaultTimeout());
}

void HeaderTable::SetTimeoutSeconds(int32_t value) {
    if (value <= 0) return;
    // With a default of 30, setting 30 on a table without the entry writes nothing, as
    // TimeoutSeconds answers 30 anyway; over a stored 60 it must be written, or the 60 would stay.
    // The cast to int64_t picks the overload, since a plain int32_t fits the bool one equally
    // well.
    if (Contains(TIMEOUT) || value != NetHelper::DefaultTimeout()) Add(TIMEOUT, int64_t{value});
}

void HeaderTable::SetUserAgent(std::optional<std::string_view> value) {
    if (!value) {
        Remove("User-Agent");
        return;
    }
    Add("User-Agent", EncoderHelper::RemoveNonAsciiChars(*value));
}

std::optional<std::string> HeaderTable::Authorization() const {
    auto text = Get(AUTHORIZATION);
    if (!text) text = Get(AUTH);
    if (!text) return std::nullopt;
    // Cuts the six letters of "Bearer" and trims the rest, so "bearer abc" gives "abc"; a value
    // without the prefix is returned untouched.
    if (StartsWithBearer(*text)) return Text::Trim(std::string_view(*text).substr(6));
    return text;
}

void HeaderTable::SetAuthorization(std::optional<std::string_view> value) {
    if (!value) {
        // "X-AU" stays, so Authorization can still answer with a token after this.
        Remove(AUTHORIZATION);
        return;
    }
    // A value that already has the prefix, in whatever letter case, is stored as given, so it is
    // not doubled.
    Add(AUTHORIZATION, StartsWithBearer(*value) ? std::string(*value) : "Bearer " + std::string(*value));
}

std::optional<std::string> HeaderTable::Auth() const {
    // Returned as stored: a "Bearer" prefix in "X-AU" is kept here, while Authorization strips it.
    if (auto text = Get(AUTH)) return text;
    return Authorization();
}

void HeaderTable::SetDate(DateTime value) {
    Add("Date", DateTimeExtensions::ToAlignedString(value));
}

void HeaderTable::SetExternalMode(bool value) {
    externalMode = value;
    // Overrides an earlier choice of compression in both directions: turning the mode off switches
    // compression on, even if it was off before. A caller that wants otherwise sets it after this
    // call. Decompression is not affected.
    SetAutoCompression(!value);
}

}  // namespace Quorvel
