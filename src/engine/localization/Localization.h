// A small text localization of its own: one built-in text resource holds every text in every language; the loader
// picks one language out of it, falling back to "en"; the manager keeps the picked texts and tells listeners of a
// change of language. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/CommonLocator.h"
#include "runtime/Guid.h"
#include "runtime/OrderedMap.h"

namespace Quorvel {

/// A text key's texts; a key without the language or "en" has none.
using LocalizedTexts = OrderedMap<std::string, std::optional<std::string>>;

class ILocalizationLoader : public virtual Object {
public:
    virtual LocalizedTexts Get(const std::string& language) = 0;
};

class LocalizationLoader final : public ILocalizationLoader {
public:
    static constexpr std::string_view LOCALIZATION_FILE_PATH = "Localization/localizations";

    /// Reads the resource anew; a missing or unreadable one gives no texts.
    LocalizedTexts Get(const std::string& language) override;
    /// The resource's text read for one language; throws on a malformed one.
    static LocalizedTexts Load(std::string_view resource, const std::string& language);
};

class ILocalizationManager : public virtual ISingleton {
public:
    virtual void SetLanguage(const std::string& language) = 0;
    /// Throws "Guid already exists! [...]" for a listener's id that is registered.
    virtual void OnLangugeChangeRegistration(Guid id, std::function<void()> action) = 0;
    virtual void OnLaguageChangeUnregister(Guid id) = 0;
    /// The text of the current language, or the key itself when the key is unknown.
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
};

/// Loads nothing until the first SetLanguage.
class LocalizationManagerBase : public ILocalizationManager {
public:
    explicit LocalizationManagerBase(Ref<ILocalizationLoader> loader) : loader(std::move(loader)) {}

    /// Reloads and notifies even when the language is the same.
    void SetLanguage(const std::string& language) override;
    void OnLangugeChangeRegistration(Guid id, std::function<void()> action) override;
    void OnLaguageChangeUnregister(Guid id) override;
    std::optional<std::string> Get(const std::string& key) const override;

    const std::string& CurrentLanguage() const { return currentLanguage; }

private:
    void LoadLanguageFile();
    void ReloadLocalization();

    std::string currentLanguage = "-1";
    Ref<ILocalizationLoader> loader;
    LocalizedTexts cache;
    std::vector<std::pair<Guid, std::function<void()>>> onLanguageChanged;
};

template <class TLoader>
class LocalizationManager final : public LocalizationManagerBase {
public:
    LocalizationManager() : LocalizationManagerBase(Make<TLoader>()) {}
};

}  // namespace Quorvel
