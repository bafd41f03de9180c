// What nearly every view needs: assets, pools, English texts, sound, toasts and the other small managers, with no
// server. Hold one as a member of a SceneFixture or an InterfaceTest.
#pragma once

#include "platform/scene/SceneObject.h"
#include "services/texts/TextsApi.h"

namespace Quorvel {

class VersionContent;

/// Agrees to every language.
class OfflineTexts final : public ATextsApi {
public:
    explicit OfflineTexts(Ref<ITextsGetter> getter) : ATextsApi(std::move(getter)) {}

    Task<> Load() override { return StartIn(LocalizationConstants::DEFAULT_LANGUAGE_ID); }
    Task<> SelectUserLanguage(int64_t languageId) override { return ChangeTo(languageId); }
};

class AppServices {
public:
    AppServices();
    AppServices(const AppServices&) = delete;
    ~AppServices();

    /// A language with no texts yet.
    Ref<LanguageDefinition> AddLanguage(int64_t id, std::string name);

    /// It holds the game's table of languages and no other.
    Ref<VersionContent> Languages;
    Ref<ITextsApi> Texts;
};

}  // namespace Quorvel
