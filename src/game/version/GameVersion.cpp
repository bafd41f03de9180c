/*
 * Builds the line that tells which build is running and puts it on a label. SetVersionText is the
 * whole run: SetVersion gathers application version, build number and server type into fields,
 * then the line is written, through the texts service when one is registered and in plain English
 * otherwise. With the service present the component also listens for a change of language and
 * rewrites the line from the same stored fields. OnDestroyed ends that subscription.
 */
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
constexpr std::string_view VersionTextId = "UI/Labels/Version";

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
    // Without a config the build number reads "dev", as in "Version: 1.4.2 (dev) production".
    buildNumber = config ? config->BuildNumber : "dev";
    connectionType = CurrentServerType();
}

// Writes the English line from the fields SetVersion has filled, so that call has to come first.
// Where the texts are registered, SetVersionText replaces this line right afterwards.
void GameVersionComponent::SetVariant() {
    if (!CommonLocator::TryGet<IGameContext>()) return;
    if (versionText) versionText->SetText(Line());
}

void GameVersionComponent::SetVersionText() {
    SetVersion();
    SetVariant();
    if (!versionText) return;
    if (const auto texts = CommonLocator::TryGet<ITextsApi>()) {
        SetLocalized(versionText, Line(texts));
        // SetVersionText may run more than once; the check keeps a single subscription, which the
        // one Remove in OnDestroyed then ends.
        if (!texts->OnLanguageChanged.Contains(this, &GameVersionComponent::ShowInLanguage))
            texts->OnLanguageChanged.Add(this, &GameVersionComponent::ShowInLanguage);
    } else {
        versionText->SetText(Line());
    }
}

void GameVersionComponent::OnDestroyed() {
    if (const auto texts = CommonLocator::TryGet<ITextsApi>())
        texts->OnLanguageChanged.Remove(this, &GameVersionComponent::ShowInLanguage);
}

void GameVersionComponent::ShowInLanguage() {
    const auto texts = CommonLocator::TryGet<ITextsApi>();
    if (versionText && texts) SetLocalized(versionText, Line(texts));
}

std::string GameVersionComponent::Numbers() const {
    return version + variant + " (" + buildNumber + ") " + connectionType;
}

std::string GameVersionComponent::Line() const {
    return "Version: " + Numbers();
}

// The word is the language's; the numbers and the server's name stay as they are, and in a language that runs right
// to left they run left to right as one piece. Before the texts are loaded, or without this one, the line reads in
// English.
std::string GameVersionComponent::Line(const Ref<ITextsApi>& texts) const {
    const std::string numbers = texts->IsCurrentRightToLeft() ? "\u202A" + Numbers() + "\u202C" : Numbers();
    const std::string line = texts->GetText(VersionTextId, Positional({numbers}));
    // Getting the id itself back means that there is no such text, and showing it would hide the
    // version.
    return line == VersionTextId ? Line() : line;
}

}  // namespace Tarnwick
