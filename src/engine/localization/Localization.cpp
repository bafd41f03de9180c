/*
 * Turns a JSON text asset into a table of texts for one language and answers lookups from it.
 * SetLanguage drives the flow: it stores the name, replaces the cache through the loader and only
 * then runs the registered actions, so they already read the new texts. When LocalizationLoader
 * can't parse the resource the table is empty, and lookups give back their keys.
 */
#include "engine/localization/Localization.h"

#include <algorithm>

#include "framework/core/ExceptionExtensions.h"
#include "framework/logging/Log.h"
#include "platform/assets/Assets.h"
#include "runtime/Format.h"
#include "runtime/JsonValue.h"
#include "runtime/Text.h"

namespace Quorvel {

LocalizedTexts LocalizationLoader::Load(std::string_view resource, const std::string& language) {
    const JsonValue document = JsonValue::Parse(resource);
    const JsonValue* table = nullptr;
    for (const JsonMember& member : document.AsObject()) {
        // The name matches in any letter case, and the loop runs on, so the last matching member
        // wins.
        if (Text::EqualsIgnoreCase(member.Key, "localization")) table = &member.Value;
    }
    if (!table) throw InvalidDataException("The localization has no \"localization\" member.");
    LocalizedTexts texts;
    for (const JsonMember& entry : table->AsObject()) {
        // One null entry fails the whole load, and Get then returns no texts at all.
        if (entry.Value.IsNull()) throw NullReferenceException("The key '" + entry.Key + "' has no texts.");
        const JsonValue* chosen = entry.Value.Find(language);
        // A null text counts as missing: for {"en": "Hello", "de": null}, asking for "de" gives
        // "Hello". Without a usable "en" the key is still stored, but with no text.
        if (!chosen || chosen->IsNull()) chosen = entry.Value.Find("en");
        texts[entry.Key] = chosen && !chosen->IsNull() ? std::optional<std::string>(chosen->AsString()) : std::nullopt;
    }
    return texts;
}

LocalizedTexts LocalizationLoader::Get(const std::string& language) {
    const auto resource = Assets::Load<TextAsset>(LOCALIZATION_FILE_PATH);
    if (!resource) return {};
    try {
        return Load(resource->Text, language);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, {"Load", "LocalizationLoader"});
        return {};
    }
}

void LocalizationManagerBase::SetLanguage(const std::string& language) {
    currentLanguage = language;
    LoadLanguageFile();
    ReloadLocalization();
}

void LocalizationManagerBase::LoadLanguageFile() {
    cache = loader ? loader->Get(currentLanguage) : LocalizedTexts{};
}

void LocalizationManagerBase::ReloadLocalization() {
    // Walks a copy, so an action may register or unregister listeners without upsetting the loop;
    // such changes count from the next reload. The catch inside lets the remaining actions run
    // after one fails.
    for (const auto& [id, action] : std::vector(onLanguageChanged)) {
        if (!action) continue;
        try {
            action();
        } catch (const std::exception& error) {
            Log::Error(ExceptionExtensions::ToTrace(error), {}, {}, {"ReloadLocalization", "LocalizationManager"});
        }
    }
}

void LocalizationManagerBase::OnLangugeChangeRegistration(Guid id, std::function<void()> action) {
    if (std::ranges::find(onLanguageChanged, id, &decltype(onLanguageChanged)::value_type::first) !=
        onLanguageChanged.end()) {
        throw Exception(Format("Guid already exists! [{0}]", id.ToString()));
    }
    onLanguageChanged.emplace_back(id, std::move(action));
}

void LocalizationManagerBase::OnLaguageChangeUnregister(Guid id) {
    std::erase_if(onLanguageChanged, [id](const auto& entry) { return entry.first == id; });
}

std::optional<std::string> LocalizationManagerBase::Get(const std::string& key) const {
    const auto found = cache.find(key);
    // An unknown key gives the key itself, but a known key without a text gives nullopt, so
    // callers must handle both.
    return found == cache.end() ? std::optional(key) : found->second;
}

}  // namespace Quorvel
