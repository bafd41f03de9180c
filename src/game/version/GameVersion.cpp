#include "game/version/GameVersion.h"

#include "communication/client/ProfileFactory.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/Principal.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Assets.h"
#include "platform/device/Device.h"
#include "platform/toolkit/Label.h"
#include "runtime/Json.h"
#include "runtime/TypeInfo.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {

namespace {

constexpr std::string_view VersionConfigPath = "Settings/GameVersion/CurrentGameVersion";

}  // namespace

void GameVersionConfig::Describe(TypeBuilder<GameVersionConfig> type) {
    type.Fields(FIELD(BuildNumber));
}

void GameVersionComponent::Describe(TypeBuilder<GameVersionComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(versionText), FIELD(variant));
}

Ref<GameVersionConfig> GameVersionComponent::GetAppVersionConfig() {
    if (!Assets::Exists(VersionConfigPath)) return nullptr;
    const auto asset = Assets::Load<TextAsset>(VersionConfigPath);
    return asset ? FromJson<GameVersionConfig>(asset->Text) : nullptr;
}

void GameVersionComponent::SetVersion() {
    version = std::string(Device::AppVersion);
    const auto config = GetAppVersionConfig();
    buildNumber = config ? config->BuildNumber : "dev";
    connectionType = CurrentServerType();
}

void GameVersionComponent::SetVariant() {
    if (!CommonLocator::TryGet<IGameContext>()) return;
    if (versionText) versionText->SetText(Line());
}

void GameVersionComponent::SetVersionText() {
    SetVersion();
    SetVariant();
    if (!versionText) return;
    if (CommonLocator::TryGet<ITextsApi>()) {
        SetLocalized(versionText, Line());
    } else {
        versionText->SetText(Line());
    }
}

std::string GameVersionComponent::Line() const {
    return "Version: " + version + variant + " (" + buildNumber + ") " + connectionType;
}

}  // namespace Tarnwick
