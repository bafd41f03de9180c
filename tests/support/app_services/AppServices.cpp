/*
 * Brings up the small application services in a fixed order: the modules, a table of languages
 * read from the content, the texts getter and the texts API built on that table, and last the
 * managers found in two instantiated assets. The getter and the public Languages member share one
 * version content, and AddLanguage writes to the table inside it. The destructor resets
 * CommonLocator, through which the getter and the API were registered.
 */
#include "support/app_services/AppServices.h"

#include "data/assets/Module.h"
#include "data/version_contents/VersionContent.h"
#include "framework/core/IManager.h"
#include "platform/animation/Module.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Tables.h"
#include "platform/audio/Module.h"
#include "platform/toolkit/Module.h"
#include "platform/tween/Module.h"
#include "services/audio/Module.h"
#include "services/framerate/Module.h"
#include "services/performance/Module.h"
#include "services/texts/Module.h"
#include "services/texts/RightToLeft.h"
#include "services/toasts/Module.h"
#include "services/updates/Module.h"
#include "services/vibration/Module.h"

namespace Quorvel {
namespace {

using LanguageTable = SerializableDataTable<LanguageDefinition>;

// The key comes from the row type, so the constructor and AddLanguage reach the same entry of
// Definitions.
const std::string& TableName() {
    return VersionContentDefinition::GetDefinitionName<LanguageDefinition>();
}

}  // namespace

AppServices::AppServices() : Languages(Make<VersionContent>(1)) {
    for (const auto registerModule : {RegisterToolkit, RegisterAnimation, RegisterTweens, RegisterAudio,
                                      RegisterAssetManagers, RegisterTexts, RegisterAudioServices, RegisterFramerate,
                                      RegisterToasts, RegisterUpdates, RegisterVibration, RegisterPerformanceTracking})
        registerModule();

    const auto table = Make<LanguageTable>();
    for (const auto& language : Tables::ReadRows<LanguageDefinition>()) table->Data.Add(language->Id, language);
    Languages->Definitions[TableName()] = table;

    const auto getter = Make<TextsGetter>(false, true);
    // The getter has its content and preprocessor before OfflineTexts is made on it and Load
    // starts the default language.
    getter->SetVersionContent(Languages);
    getter->SetTextPreprocessor(Make<RTLTextPreprocessor>(true, false));
    Texts = Make<OfflineTexts>(getter);
    Texts->Load();
    CommonLocator::Register<ITextsGetter>(getter);
    CommonLocator::Register<ITextsApi>(Texts);

    for (const auto key : {"AssetManagers", "ServiceManagers"}) {
        // Wait blocks on each manager in turn, so those under AssetManagers have finished before
        // ServiceManagers is even instantiated.
        for (const auto& manager : Assets::Instantiate(key)->FindAllInChildren<IManager>())
            manager->Initialize().Wait();
    }
}

AppServices::~AppServices() {
    CommonLocator::Reset();
}

Ref<LanguageDefinition> AppServices::AddLanguage(int64_t id, std::string name) {
    const auto language = Make<LanguageDefinition>();
    language->Id = id;
    language->Name = std::move(name);
    language->CanBeSelected = true;
    return Cast<LanguageTable>(Languages->Definitions[TableName()])->Data.Add(id, language);
}

}  // namespace Quorvel
