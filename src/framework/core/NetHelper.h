// What the request code shares: content types, time-outs, the joining of addresses, and text escapes.
#pragma once

#include <string>
#include <string_view>

#include "runtime/Encoding.h"
#include "runtime/Uri.h"

namespace Quorvel {

namespace NetHelper {

inline constexpr std::string_view CT_APP_JSON = "application/json";
inline constexpr std::string_view CT_TEXT_PLAIN = "text/plain";
inline constexpr std::string_view CT_TEXT_HTML = "text/html";
inline constexpr std::string_view CT_TEXT_XML = "text/xml";
inline constexpr std::string_view CT_IMAGE_GIF = "image/gif";
inline constexpr std::string_view CT_FORM_URL_ENCODED = "application/x-www-form-urlencoded";
inline constexpr std::string_view CT_OCTET_STREAM = "application/octet-stream";
inline constexpr uint8_t HEADER_DELIMITER[] = {'\r', '\n'};

// In seconds: shorter on a server, and much longer under a debugger.
int DefaultTimeout();
int StandardTimeout();

/// Joins the two with exactly one "/".
Uri Create(std::string_view url, std::string_view relative = {});

}  // namespace NetHelper

namespace EncoderHelper {

inline std::string UrlEncode(std::string_view text) {
    return Percent::EncodeForm(text);
}
inline std::string UrlDecode(std::string_view text) {
    return Percent::DecodeForm(text);
}

/// With `convertUnicodeChars`, what is still beyond ASCII afterwards is written as \uXXXX.
std::string HtmlEncode(std::string_view text, bool convertUnicodeChars = false);
inline std::string HtmlDecode(std::string_view text) {
    return Html::Decode(text);
}

/// Puts "X" in place of whatever is not printable ASCII.
std::string RemoveNonAsciiChars(std::string_view text);

}  // namespace EncoderHelper
}  // namespace Quorvel
