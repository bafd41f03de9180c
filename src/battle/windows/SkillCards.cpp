#include "battle/windows/SkillCards.h"

#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "platform/assets/Assets.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Sprite.h"
#include "runtime/Waits.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

using LocalizationExtensions::ToLocalized;

namespace {

/// A value with a number in it, as "+8%", is written the player's way; a word, as "New!", stays as it is.
std::string LocalizedNumber(const std::string& englishNumber) {
    if (std::ranges::none_of(englishNumber, [](char c) { return c >= '0' && c <= '9'; })) return englishNumber;
    const auto formatting = CommonLocator::TryGet<IFormattingManager>();
    return formatting ? formatting->FromEnglishNumberToLocalized(englishNumber).GetFinalString() : englishNumber;
}

}  // namespace

void PreloadSprite(const std::string& key) {
    if (!key.empty()) Assets::Load<Sprite>(key);
}

void SingleCardRaritySetting::Describe(TypeBuilder<SingleCardRaritySetting> type) {
    type.Fields(FIELD(Rarity), FIELD(BackgroundAddressable), FIELD(RarityNameId), FIELD(TextColor), FIELD(UIShine),
                FIELD(UISparkles));
}

void CardRaritySettings::Describe(TypeBuilder<CardRaritySettings> type) {
    type.Base<Behaviour>().Fields(FIELD(Settings));
}

const SingleCardRaritySetting* CardRaritySettings::Find(AbilityRarity rarity) const {
    for (const auto& setting : Settings) {
        if (setting.Rarity == rarity) return &setting;
    }
    return nullptr;
}

void SingleTagDefinition::Describe(TypeBuilder<SingleTagDefinition> type) {
    type.Fields(FIELD(Type), FIELD(BackgroundAddressable), FIELD(TypeName));
}

void AbilityTagSettings::Describe(TypeBuilder<AbilityTagSettings> type) {
    type.Base<Behaviour>().Fields(FIELD(AbilityTagTypes));
}

const SingleTagDefinition* AbilityTagSettings::Find(Tarnwick::AbilityType type) const {
    for (const auto& tag : AbilityTagTypes) {
        if (tag.Type == type) return &tag;
    }
    return nullptr;
}

void DynamicStarsWidget::Describe(TypeBuilder<DynamicStarsWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(Star), FIELD(layoutGroup), FIELD(starSize), FIELD(layoutSize));
}

float DynamicStarsWidget::Spacing(float layoutSize, float starSize, int32_t amount) {
    if (amount <= 0) return 0;
    const float per = layoutSize / static_cast<float>(amount);
    return starSize < per ? 0 : per - starSize;
}

void DynamicStarsWidget::Prepare(int32_t amount) {
    // Copies of the template come at once: the task has ended when the call returns.
    ShowStars(amount).Forget();
    ShowStars(0).Forget();
}

Task<> DynamicStarsWidget::ShowStars(int32_t amount) {
    const auto parent = layoutGroup ? layoutGroup->GetSceneObject()->GetTransform() : GetSceneObject()->GetTransform();
    if (!starLoader) starLoader = UIContentLoader<Poolable>(parent, Star).DontEnable();
    std::vector<int32_t> items;
    for (int32_t i = 0; i < amount; ++i) items.push_back(i);
    co_await starLoader->Load(items, [](Ref<Poolable> star, int32_t) {
        star->GetSceneObject()->SetActive(true);
        return CompletedTask();
    });
    if (layoutGroup) layoutGroup->SetSpacing(Spacing(layoutSize, starSize, amount));
}

void SkillMiniIconWrapper::Describe(TypeBuilder<SkillMiniIconWrapper> type) {
    type.Base<Behaviour>().Fields(FIELD(icon), FIELD(subIcon));
}

Task<> SkillMiniIconWrapper::Setup(std::string key, std::string subKey) {
    if (key.empty()) {
        SetActive(icon, false);
        SetActive(subIcon, false);
        subIconActive = false;
        co_return;
    }
    co_await icon->SetImage(key);
    SetActive(icon, true);
    if (!subIcon) co_return;
    if (subKey.empty()) {
        SetActive(subIcon, false);
        subIconActive = false;
        co_return;
    }
    co_await subIcon->SetImage(subKey);
    SetActive(subIcon, true);
    subIconActive = true;
}

bool SkillMiniIconWrapper::TrySetupShown(const std::string& key, const std::string& subKey) {
    if (key.empty()) {
        SetActive(icon, false);
        SetActive(subIcon, false);
        subIconActive = false;
        return true;
    }
    if (!icon || !icon->IsSameAssetKeyLoaded(key)) return false;
    if (subIcon && !subKey.empty() && !subIcon->IsSameAssetKeyLoaded(subKey)) return false;
    SetActive(icon, true);
    if (!subIcon) return true;
    subIconActive = !subKey.empty();
    SetActive(subIcon, subIconActive);
    return true;
}

void SkillMiniIconWrapper::Show(bool active) {
    SetActive(icon, active);
    if (subIcon) SetActive(subIcon, active && subIconActive);
}

void SkillCardController::Describe(TypeBuilder<SkillCardController> type) {
    type.Base<Behaviour>().Fields(FIELD(root), FIELD(icon), FIELD(background), FIELD(evolutionImage),
                                  FIELD(smallIconImage), FIELD(skillTag), FIELD(nameText), FIELD(description),
                                  FIELD(rarityText), FIELD(statsValue), FIELD(statsText), FIELD(abilityTypeText),
                                  FIELD(button), FIELD(starWrapper), FIELD(newLabel), FIELD(evolutionHint),
                                  FIELD(smallIcon), FIELD(passiveTag), FIELD(sparkles), FIELD(shine),
                                  FIELD(raritySettings), FIELD(abilityTagSettings));
}

void SkillCardController::Prepare(int32_t mostStars) {
    if (raritySettings) {
        for (const auto& setting : raritySettings->Settings) PreloadSprite(setting.BackgroundAddressable);
    }
    if (abilityTagSettings) {
        for (const auto& tag : abilityTagSettings->AbilityTagTypes) PreloadSprite(tag.BackgroundAddressable);
    }
    if (starWrapper) starWrapper->Prepare(mostStars);
}

Task<> SkillCardController::SetupCard(CardInfo info) {
    std::vector<Task<>> loads;
    const auto load = [&loads](const Ref<UIAddressableImage>& image, const std::string& key) {
        if (image) loads.push_back(image->SetImage(key));
    };
    if (info.UseRarity) {
        std::string backgroundKey;
        const SingleCardRaritySetting* setting = raritySettings ? raritySettings->Find(info.Rarity) : nullptr;
        if (raritySettings) {
            if (setting && rarityText) {
                SetLocalized(rarityText, ToLocalized(setting->RarityNameId));
                rarityText->SetColor(setting->TextColor);
                SetActive(rarityText, true);
            }
            if (statsText && statsValue) {
                SetLocalized(statsText, info.StatsText.value_or(""));
                // The value may come as a text id, as "Ability/Value/Plus15Percent", or as the text itself.
                const std::string value = info.StatsValue.value_or("");
                const bool isTextId = value.find('/') != std::string::npos;
                SetLocalized(statsValue, LocalizedNumber(isTextId ? ToLocalized(value) : value));
            }
            if (shine) shine->SetEnabled(setting && setting->UIShine);
            SetActive(sparkles, setting && setting->UISparkles);
            if (setting) backgroundKey = setting->BackgroundAddressable;
        }
        if (backgroundKey.empty()) backgroundKey = info.BackgroundAddressable;
        load(background, backgroundKey);
        if (smallIcon) {
            if (info.IconAssetName != info.SmallIconAssetName) {
                load(smallIconImage, info.SmallIconAssetName);
                smallIcon->SetActive(true);
            } else {
                smallIcon->SetActive(false);
            }
        }
        load(icon, info.IconAssetName);
        const SingleTagDefinition* tag = abilityTagSettings ? abilityTagSettings->Find(info.AbilityType) : nullptr;
        if (tag) {
            if (abilityTypeText) SetLocalized(abilityTypeText, ToLocalized(tag->TypeName));
            load(skillTag, tag->BackgroundAddressable);
            SetActive(skillTag, true);
        } else {
            SetActive(skillTag, false);
        }
    } else {
        SetActive(smallIcon, false);
        load(background, info.BackgroundAddressable);
        SetActive(rarityText, false);
        load(icon, info.IconAssetName);
        SetActive(skillTag, false);
    }

    if (nameText) SetLocalized(nameText, info.Name.value_or(""));
    SetActive(newLabel, info.Level == 1);
    if (info.TurnOffStars) {
        SetActive(starWrapper, false);
        SetActive(passiveTag, true);
    } else {
        SetActive(passiveTag, false);
        if (starWrapper) {
            co_await starWrapper->ShowStars(info.Level);
            SetActive(starWrapper, true);
        }
    }
    if (info.EvoAddressableName.empty()) {
        SetActive(evolutionHint, false);
    } else {
        load(evolutionImage, info.EvoAddressableName);
        SetActive(evolutionHint, true);
    }
    if (description) SetLocalized(description, info.Description.value_or(""));
    co_await WhenAll(std::move(loads));
}

}  // namespace Tarnwick
