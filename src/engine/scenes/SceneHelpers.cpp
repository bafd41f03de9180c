/*
 * Implements the engine-side helpers that need more than a line of code. Links, whether present at
 * launch or arriving later, pass through DeeplinkActivated, which stores them before calling the
 * derived class. The transition getters read a boxed value by trying one type after another. Both
 * screenshot managers go through Make, which hands a built path to the one capture function set by
 * SetScreenCapture. The text helpers double braces so that a later formatting step reads them as
 * literal characters.
 */
#include "engine/scenes/SceneHelpers.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/device/DeviceInfo.h"
#include "framework/logging/Log.h"
#include "framework/texts/TextBuilder.h"
#include "platform/device/Device.h"
#include "platform/scene/Clock.h"
#include "runtime/FewCharacters.h"
#include "runtime/Format.h"
#include "runtime/Text.h"
#include "runtime/TypeBuilder.h"

namespace Quorvel {
namespace {

// Shared by all screenshot managers and empty until SetScreenCapture is called. It is never
// destroyed, so it can be used during static destruction too.
ScreenCapture& Capture() {
    static auto& capture = *new ScreenCapture;
    return capture;
}

template <class T>
T ParseInteger(std::string_view text) {
    const std::string trimmed = Text::Trim(text);
    std::string_view digits = trimmed;
    // std::from_chars accepts a minus sign but no plus, so " +42 " is trimmed, loses its plus and
    // gives 42.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number that does not fit T is told apart from bad text: for int32_t, "3000000000"
    // overflows, while "4x" fails below because parsing stops before the end.
    if (error == std::errc::result_out_of_range) throw OverflowException();
    if (error != std::errc{} || end != digits.data() + digits.size() || digits.empty()) {
        throw FormatException("The input string '" + std::string(text) + "' was not in a correct format.");
    }
    return value;
}

}  // namespace

void BaseEngineDeeplinkManager::OnAwake() {
    OnDontDestroyOnLoad();
    // The handler is tied to this object, so OnDestroyObject has to remove it again.
    Device::OnDeepLink().Add(this, &BaseEngineDeeplinkManager::DeeplinkActivated);
    SetupAbsoluteURL();
}

void BaseEngineDeeplinkManager::OnDestroyObject() {
    Device::OnDeepLink().Remove(this, &BaseEngineDeeplinkManager::DeeplinkActivated);
}

// Without a launch link the stored one is cleared and the derived class is not called.
void BaseEngineDeeplinkManager::SetupAbsoluteURL() {
    const std::string url = AbsoluteURL();
    if (!url.empty()) return DeeplinkActivated(url);
    deeplinkURL.clear();
}

void BaseEngineDeeplinkManager::DeeplinkActivated(const std::string& url) {
    // Stored before the hook runs, so the derived class can already read DeeplinkURL, and the link
    // remains even if the hook throws.
    deeplinkURL = url;
    try {
        OnDeeplinkActivated(url);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, {"DeeplinkActivated", "BaseEngineDeeplinkManager"});
    }
}

TransitionParams& TransitionParams::Set(const std::string& key, Boxed value) {
    // emplace leaves an existing entry untouched, so the first value survives the exception.
    if (!parameters->emplace(key, std::move(value)).second) {
        throw ArgumentException("An item with the same key has already been added. Key: " + key);
    }
    return *this;
}

void TransitionParams::ThrowNotA(const std::type_info& type) {
    throw InvalidCastException("The parameter is not a " + TypeOf(type).FullName() + ".");
}

// The number 0 gives false and the text " TRUE " gives true, but the text "1" throws. A value of
// another type, such as int64_t, gives the default.
bool TransitionParams::GetBool(const std::string& key, bool defaultValue) const {
    const Boxed value = Get(key);
    if (value.IsNull()) return defaultValue;
    if (const bool* flag = value.TryGet<bool>()) return *flag;
    if (const int32_t* number = value.TryGet<int32_t>()) return *number != 0;
    if (const std::string* text = value.TryGet<std::string>()) {
        const std::string trimmed = Text::Trim(*text);
        if (Text::EqualsIgnoreCase(trimmed, "true")) return true;
        if (Text::EqualsIgnoreCase(trimmed, "false")) return false;
        throw FormatException("String '" + *text + "' was not recognized as a valid Boolean.");
    }
    return defaultValue;
}

// The text "12" gives 12 and a true flag gives 1. A boxed int64_t is not narrowed; it gives the
// default.
int32_t TransitionParams::GetInt(const std::string& key, int32_t defaultValue) const {
    const Boxed value = Get(key);
    if (value.IsNull()) return defaultValue;
    if (const bool* flag = value.TryGet<bool>()) return *flag ? 1 : 0;
    if (const int32_t* number = value.TryGet<int32_t>()) return *number;
    if (const std::string* text = value.TryGet<std::string>()) return ParseInteger<int32_t>(*text);
    return defaultValue;
}

// Unlike GetInt, this accepts both integer widths, and a 32-bit value is widened without loss.
int64_t TransitionParams::GetLong(const std::string& key, int64_t defaultValue) const {
    const Boxed value = Get(key);
    if (value.IsNull()) return defaultValue;
    if (const bool* flag = value.TryGet<bool>()) return *flag ? 1 : 0;
    if (const int32_t* number = value.TryGet<int32_t>()) return *number;
    if (const int64_t* number = value.TryGet<int64_t>()) return *number;
    if (const std::string* text = value.TryGet<std::string>()) return ParseInteger<int64_t>(*text);
    return defaultValue;
}

void ScreenshotManager::Describe(TypeBuilder<ScreenshotManager> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(makeScreenshot), FIELD(defaultFileName), FIELD(defaultFileType));
}

void ScreenshotManagerEditor::Describe(TypeBuilder<ScreenshotManagerEditor> type) {
    type.Base<ScreenshotManager>().Fields(FIELD(defaultFilePath), FIELD(enablePostfix));
}

std::string ScreenshotManager::BuildPath(const std::string& fileName, const std::string& filePath, bool enablePostfix,
                                         const std::string& postfix) const {
    // The parts are joined without a separator, so a given filePath must end in one: "shots/" and
    // "a" give "shots/a.png". The type is appended to given names as well, so "a.png" would become
    // "a.png.png".
    const std::string path = filePath.empty() ? Device::DataFolder() + "/" : filePath;
    const std::string name = fileName.empty() ? defaultFileName : fileName;
    std::string suffix;
    if (enablePostfix) suffix = postfix.empty() ? Format("{0}", FrameTime::Now()) : postfix;
    return path + name + suffix + defaultFileType;
}

std::string ScreenshotManager::Make(const std::string& fileName, const std::string& filePath, bool enablePostfix,
                                    const std::string& postfix) {
    const std::string path = BuildPath(fileName, filePath, enablePostfix, postfix);
    // The first test keeps an empty function from being called, which would throw. The path is
    // returned even when the capture fails, so it does not prove that a file exists.
    if (!Capture() || !Capture()(path)) Log::Warning("The screen cannot be captured here: " + path);
    return path;
}

void ScreenshotManager::OnUpdate() {
    BaseBehaviour::OnUpdate();
    // The flag is lowered before the capture, so raising it once gives one screenshot even if Make
    // throws.
    if (!std::exchange(makeScreenshot, false)) return;
    Make({}, {}, false, {});
}

void ScreenshotManagerEditor::OnUpdate() {
    // Skips ScreenshotManager::OnUpdate on purpose: that would consume the flag and save under the
    // default path, without the postfix.
    BaseBehaviour::OnUpdate();
    if (!std::exchange(makeScreenshot, false)) return;
    Make({}, defaultFilePath, enablePostfix, {});
}

void SetScreenCapture(ScreenCapture capture) {
    Capture() = std::move(capture);
}

namespace EngineText {

// For example, "hi" in red and bold gives "<color=red><b>hi</b></color>".
std::string Color(std::string_view text, std::string_view color, bool bold) {
    if (text.empty() || color.empty()) return std::string(text);
    const std::string open = "<color=" + std::string(color) + ">";
    return bold ? open + "<b>" + std::string(text) + "</b></color>" : open + std::string(text) + "</color>";
}

std::string Format(DateTime time) {
    const DateTime local = time.ToLocalTime();
    // Three minutes and 7 milliseconds past nine gives "09:03:00.0007".
    return Quorvel::Format("{0:00}:{1:00}:{2:00}.{3:0000}", local.Hour(), local.Minute(), local.Second(),
                           local.Millisecond());
}

// Each run of plain characters goes in whole: a stack trace is long and has few braces.
void AppendAndReplaceBrackets(TextBuilder& builder, std::string_view text, bool, bool) {
    // For "a{b}" the loop appends "a", "{{", "b" and "}}". Next returns the text's length when no
    // brace is left, which ends the loop after the last run.
    FewCharacters braces(text, "{}");
    for (size_t position = 0; position < text.size();) {
        const size_t brace = braces.Next(position);
        builder.Append(text.substr(position, brace - position));
        if (brace == text.size()) return;
        builder.Append(text[brace], 2);
        position = brace + 1;
    }
}

void AppendAndReplaceBracketsAndNewlines(TextBuilder& builder, std::string_view text) {
    FewCharacters specials(text, "{}\r\n");
    for (size_t position = 0; position < text.size();) {
        const size_t special = specials.Next(position);
        builder.Append(text.substr(position, special - position));
        if (special == text.size()) return;
        const char character = text[special];
        if (character == '\n' || character == '\r') {
            // Each character is replaced separately, so a "\r\n" pair becomes two blanks.
            builder.Append(' ');
        } else {
            builder.Append(character, 2);
        }
        position = special + 1;
    }
}

bool ContainsNewline(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace EngineText
}  // namespace Quorvel
