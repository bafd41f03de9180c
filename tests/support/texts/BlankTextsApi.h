// Texts for tests that write their own: loading, choosing a language and the pieces that the application plugs in do
// nothing, and a text is preprocessed into itself. A test says its language, its direction and its texts.
#pragma once

#include "services/texts/ITextsApi.h"

namespace Tarnwick {

class BlankTextsApi : public ITextsApi {
public:
    std::string PreprocessText(std::string_view text) override { return std::string(text); }
    Task<> Load() override { return CompletedTask(); }
    Task<> SelectUserLanguage(int64_t) override { return CompletedTask(); }
    void LoadStartupLocalizer(Ref<IStartupTextLocalizer>) override {}
    void SetTextPreprocessor(Ref<ITextPreprocessor>) override {}
    void SetFontLoader(Ref<IFontLoader>) override {}
};

}  // namespace Tarnwick
