#include "services/texts/TextsGetter.h"

#include <algorithm>
#include <optional>

#include "data/version_contents/IVersionContent.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"
#include "runtime/Text.h"
#include "services/texts/Languages.h"

namespace Quorvel {

namespace {

/// The count a parameter's text shows, of its digits alone ("1,250" counts 1250); none without a digit.
std::optional<int64_t> CountOf(std::string_view value) {
    std::optional<int64_t> count;
    for (size_t position = 0; position < value.size();) {
        const char32_t code = Text::NextCodePoint(value, position);
        int digit = -1;
        if (code >= '0' && code <= '9') digit = int(code - '0');
        if (code >= 0x0660 && code <= 0x0669) digit = int(code - 0x0660);
        if (code >= 0x06F0 && code <= 0x06F9) digit = int(code - 0x06F0);
        if (digit < 0) continue;
        count = std::min<int64_t>(count.value_or(0) * 10 + digit, int64_t{1} << 53);
    }
    return count;
}

/// Whether a form's selector takes the count: "=N" exactly N; "zero", "one" and "two" those numbers; "few" 3 to 10
/// and "many" 11 to 99 in the last two digits; "other" every count. A language writes only the forms it has, and the
/// first that takes the count is shown, so English writes one and other, Arabic all six.
bool Takes(std::string_view selector, std::optional<int64_t> count) {
    if (selector == "other") return true;
    if (!count) return false;
    const int64_t n = *count;
    if (selector.starts_with('=')) return TryParse<int64_t>(selector.substr(1)) == n;
    if (selector == "zero") return n == 0;
    if (selector == "one") return n == 1;
    if (selector == "two") return n == 2;
    if (selector == "few") return n % 100 >= 3 && n % 100 <= 10;
    if (selector == "many") return n % 100 >= 11 && n % 100 <= 99;
    return false;
}

/// Replaces each "{name, plural, one {# boss} other {# bosses}}" by the form that the parameter's count takes, with
/// "#" as the parameter's text. A block that does not close is left as written.
std::string SelectPluralForms(std::string text, std::string_view name, std::string_view value) {
    const std::string opening = "{" + std::string(name) + ", plural,";
    for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at)) {
        size_t position = at + opening.size();
        std::optional<std::string> chosen;
        bool closed = false;
        while (position < text.size()) {
            while (position < text.size() && text[position] == ' ') ++position;
            if (position < text.size() && text[position] == '}') {
                closed = true;
                ++position;
                break;
            }
            const size_t brace = text.find('{', position);
            if (brace == std::string::npos) break;
            const std::string selector = Text::Trim(std::string_view(text).substr(position, brace - position));
            size_t depth = 1;
            size_t end = brace + 1;
            for (; end < text.size() && depth > 0; ++end) {
                if (text[end] == '{') ++depth;
                if (text[end] == '}') --depth;
            }
            if (depth > 0) break;
            if (!chosen && Takes(selector, CountOf(value))) chosen = text.substr(brace + 1, end - brace - 2);
            position = end;
        }
        if (!closed) {
            at += opening.size();
            continue;
        }
        const std::string form = Text::Replace(chosen.value_or(""), "#", value);
        text.replace(at, position - at, form);
        at += form.size();
    }
    return text;
}

}  // namespace

std::string TextsGetter::GetText(std::string_view textId, const TextParameters& parameters) const {
    std::string text = LookUp(textId);
    for (const auto& [name, value] : parameters) {
        text = SelectPluralForms(std::move(text), name, value);
        text = Text::Replace(text, "{" + name + "}", value);
    }
    return text;
}

std::string TextsGetter::LookUp(std::string_view textId) const {
    if (textId.empty()) return {};
    if (const auto text = Find(textId))
        return HighlightLocalized ? "<u><color=#FF00FF>" + *text + "</color></u>" : *text;

    const std::string id(textId);
    if (tagMissingTexts) return "<color=#FF0099>" + id + "</color>";
    Log::Warning("Localized string not found: " + id);
    return id;
}

std::optional<std::string> TextsGetter::Find(std::string_view textId) const {
    const auto isUsable = [this](const std::string& text) { return !returnIdIfEmpty || !text.empty(); };
    if (const auto language = CurrentLanguage()) {
        const std::string* text = language->Texts.Find(std::string(textId));
        if (text && isUsable(*text)) return *text;
    }
    if (!startupTextLocalizer) return std::nullopt;
    const auto text = startupTextLocalizer->TryGetText(textId);
    return text && isUsable(*text) ? text : std::nullopt;
}

std::string TextsGetter::PreprocessText(std::string_view text) const {
    return textPreprocessor ? textPreprocessor->Process(text) : std::string(text);
}

void TextsGetter::SetLanguage(int64_t languageId) {
    CurrentLanguageId = languageId;
    TakeFlags(CurrentLanguage());
}

void TextsGetter::LoadStartupLocalizer(Ref<IStartupTextLocalizer> localizer) {
    startupTextLocalizer = std::move(localizer);
    startupTextLocalizer->Load();
    TakeFlags(startupTextLocalizer->LanguageDefinition());
}

Ref<LanguageDefinition> TextsGetter::CurrentLanguage() const {
    return versionContent ? versionContent->Find<LanguageDefinition>(CurrentLanguageId) : nullptr;
}

void TextsGetter::TakeFlags(const Ref<LanguageDefinition>& language) {
    if (!language) return;
    IsCurrentRightToLeft = language->IsRightToLeft;
    IsCurrentPercentageFirst = language->IsPercentageFirst;
}

}  // namespace Quorvel
