// Looks texts up and holds the current language. It exists before the game data does, and answers from the start-up
// table until then.
#pragma once

#include <optional>
#include "runtime/Task.h"
#include "services/texts/LocalizationExtensions.h"

namespace Quorvel {

class IVersionContent;
struct LanguageDefinition;

class IStartupTextLocalizer : public virtual Object {
public:
    virtual void Load() = 0;
    /// None when the table is not loaded or lacks the remembered language.
    virtual Ref<Quorvel::LanguageDefinition> LanguageDefinition() const = 0;
    /// Remembers the language for the next start.
    virtual void CacheLanguageId(int64_t languageId) = 0;
    virtual std::optional<std::string> TryGetText(std::string_view textId) const = 0;
};

class ITextPreprocessor : public virtual Object {
public:
    virtual std::string Process(std::string_view text) = 0;
};

class IFontLoader : public virtual Object {
public:
    virtual Task<> LoadFont(int64_t languageId) = 0;
};

class TextsGetter final : public Object {
public:
    /// A missing text is shown as its id, either coloured or with a warning in the log.
    explicit TextsGetter(bool tagMissingTexts = true, bool returnIdIfEmpty = false)
        : tagMissingTexts(tagMissingTexts), returnIdIfEmpty(returnIdIfEmpty) {}

    std::string GetText(std::string_view textId, const TextParameters& parameters = {}) const;
    bool HasText(std::string_view textId) const { return Find(textId).has_value(); }
    std::string PreprocessText(std::string_view text) const;

    /// A language that the game data lacks keeps the earlier flags.
    void SetLanguage(int64_t languageId);
    void SetVersionContent(Ref<IVersionContent> content) { versionContent = std::move(content); }
    void LoadStartupLocalizer(Ref<IStartupTextLocalizer> localizer);
    void SetTextPreprocessor(Ref<ITextPreprocessor> preprocessor) { textPreprocessor = std::move(preprocessor); }
    void SetFontLoader(Ref<IFontLoader> loader) { fontLoader = std::move(loader); }

    const Ref<IStartupTextLocalizer>& StartupTextLocalizer() const { return startupTextLocalizer; }
    const Ref<ITextPreprocessor>& TextPreprocessor() const { return textPreprocessor; }
    const Ref<IFontLoader>& FontLoader() const { return fontLoader; }

    int64_t CurrentLanguageId = 0;
    bool IsCurrentRightToLeft = false;
    bool IsCurrentPercentageFirst = false;
    /// Marks every text that was found, which shows up those that are hard-coded.
    bool HighlightLocalized = false;

private:
    std::string LookUp(std::string_view textId) const;
    std::optional<std::string> Find(std::string_view textId) const;
    Ref<LanguageDefinition> CurrentLanguage() const;
    void TakeFlags(const Ref<LanguageDefinition>& language);

    bool tagMissingTexts;
    bool returnIdIfEmpty;
    Ref<IStartupTextLocalizer> startupTextLocalizer;
    Ref<ITextPreprocessor> textPreprocessor;
    Ref<IFontLoader> fontLoader;
    Ref<IVersionContent> versionContent;
};
using ITextsGetter = TextsGetter;

}  // namespace Quorvel
