#include "framework/core/NetHelper.h"

#include <fstream>

#include "framework/core/ApplicationManager.h"
#include "framework/texts/StringExtensions.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"

namespace Quorvel {
namespace {

bool IsDebuggerAttached() {
    constexpr std::string_view field = "TracerPid:";
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field)) return TryParse<int>(line.substr(field.size())) > 0;
    }
    return false;
}

int Timeout(int onServer, int onClient) {
    static const bool isDebugger = IsDebuggerAttached();
    if (ApplicationManager::IsServer()) return isDebugger ? 60 : onServer;
    return isDebugger ? 90 : onClient;
}

}  // namespace

int NetHelper::DefaultTimeout() {
    return Timeout(6, 10);
}

int NetHelper::StandardTimeout() {
    return Timeout(20, 30);
}

Uri NetHelper::Create(std::string_view url, std::string_view relative) {
    if (url.empty()) throw ArgumentNullException("url");
    const std::string text = Text::TrimEnd(url, "/") + "/" + Text::TrimStart(relative, "/");
    if (auto uri = Uri::TryCreate(text, UriKind::RelativeOrAbsolute)) return std::move(*uri);
    throw ArgumentException(Format("Uri cannot create from '{0}'", text));
}

std::string EncoderHelper::HtmlEncode(std::string_view text, bool convertUnicodeChars) {
    return convertUnicodeChars ? StringExtensions::ToUnicode(Html::Encode(text)) : Html::Encode(text);
}

std::string EncoderHelper::RemoveNonAsciiChars(std::string_view text) {
    return StringHelper::RemoveNonTextChars(text, 'X');
}

}  // namespace Quorvel
