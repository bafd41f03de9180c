// The texts of the current language. The application registers one for the life of the process.
#pragma once

#include "runtime/Event.h"
#include "runtime/Task.h"
#include "services/texts/LocalizationExtensions.h"

namespace Quorvel {

class IFontLoader;
class IStartupTextLocalizer;
class ITextPreprocessor;

class ITextsApi : public virtual Object {
public:
    /// 0 until Load has run.
    virtual int64_t CurrentLanguageId() const = 0;
    virtual bool IsCurrentRightToLeft() const = 0;
    virtual bool IsCurrentPercentageFirst() const = 0;

    virtual std::string GetText(std::string_view textId, const TextParameters& parameters = {}) = 0;
    virtual std::string PreprocessText(std::string_view text) = 0;

    /// Takes over the player's stored language. It raises no event.
    virtual Task<> Load() = 0;
    /// A refusal changes nothing.
    virtual Task<> SelectUserLanguage(int64_t languageId) = 0;

    virtual void LoadStartupLocalizer(Ref<IStartupTextLocalizer> localizer) = 0;
    virtual void SetTextPreprocessor(Ref<ITextPreprocessor> preprocessor) = 0;
    virtual void SetFontLoader(Ref<IFontLoader> loader) = 0;

    Event<> OnLanguageChanged;
    /// Once every text has changed.
    Event<> OnAfterLanguageChanged;
};

}  // namespace Quorvel
