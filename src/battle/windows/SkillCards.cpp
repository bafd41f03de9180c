/*
 * Fills skill cards, owned-skill icons and star rows, using texts and pictures that were looked up
 * or loaded beforehand where it can. Texts pass through one shared set of tables, emptied at the
 * first lookup after the texts service or its language changes; pictures come from a SkillPictures
 * that the widgets share, with a load by key as the fallback. The Prepare methods and
 * PrepareCardTexts fill these stores ahead of time, but nothing depends on them having run: a
 * later lookup fills its own entry, and a missing picture is loaded when shown. The tables have no
 * lock, so lookups belong on one thread.
 */
#include "battle/windows/SkillCards.h"

#include <array>
#include <map>
#include <span>

#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "platform/assets/Assets.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Sprite.h"
#include "runtime/Waits.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponents.h"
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

/// The texts and stat values shown so far in the current language of the current texts.
struct KnownTexts {
    using Table = std::map<std::string, std::string, std::less<>>;

    /// Forgets every text once the texts, the language or anything that a change of language brings has changed: a
    /// change that comes back to the language before may still change the texts, as the developers' highlight does.
    void Follow() {
        // Both sides may be null: with no texts service the language counts as 0, and the tables
        // then serve whatever is made without one.
        const auto current = CommonLocator::TryGet<ITextsApi>();
        const int64_t currentLanguage = current ? current->CurrentLanguageId() : 0;
        const auto followed = texts.Lock();
        if (followed == current && language == currentLanguage && !languageChanged) return;
        // The handler moves only when the service itself changes, so a mere change of language
        // does not add a second one. An old service that is already gone locks to null and needs
        // no removal.
        if (followed != current) {
            if (followed) followed->OnLanguageChanged.RemoveAll(this);
            if (current) current->OnLanguageChanged.Add(this, [this] { languageChanged = true; });
        }
        texts = current;
        language = currentLanguage;
        languageChanged = false;
        byId.clear();
        statValues.clear();
        shown.clear();
    }

    Weak<ITextsApi> texts;
    int64_t language = 0;
    /// Set by the texts; the tables are cleared at the next lookup, so that a text handed out stays until then.
    bool languageChanged = false;
    // Keyed by text id.
    Table byId;
    // Keyed by the value as the caller gave it, so an id and the text it stands for can each have
    // an entry.
    Table statValues;
    /// The localized texts in the form that a label shows them.
    std::map<std::string, LocalizedText, std::less<>> shown;
};

// The object's address is registered with the texts service as the handler's owner, so it has to
// stay in one place; a function-local static does, and is made at the first lookup.
KnownTexts& Known() {
    static KnownTexts known;
    return known;
}

// Returns the kept entry, or makes and keeps it. A map never moves its entries, so a returned
// reference survives later insertions and ends only when Follow clears the table. The transparent
// comparison finds a key without building a string; one is built only for a new entry. `make` may
// itself look up another table, as LocalizedStatValue does with byId.
template <class Table, class Make>
const typename Table::mapped_type& KnownOr(Table& table, std::string_view key, Make make) {
    if (const auto found = table.find(key); found != table.end()) return found->second;
    return table.emplace(std::string(key), make()).first->second;
}

/// A stat value as its card shows it: a text id, as "Ability/Value/Plus15Percent", or the text itself, with its
/// number written the player's way.
const std::string& LocalizedStatValue(std::string_view value) {
    // A slash anywhere marks a text id. "+10%" has none and goes straight to the number
    // formatting, while "Ability/Value/Plus15Percent" is first looked up through LocalizedOnce and
    // its text is then formatted.
    auto& known = Known();
    known.Follow();
    return KnownOr(known.statValues, value, [value] {
        const bool isTextId = value.find('/') != std::string_view::npos;
        return LocalizedNumber(isTextId ? LocalizedOnce(value) : std::string(value));
    });
}

/// The text as SetLocalized would show it in the current language.
const LocalizedText& ShownOnce(std::string_view text) {
    // The key is the finished text, not its id, so callers with an id pass it through
    // LocalizedOnce first. Follow runs before the lock, so the form is made with the service that
    // the tables now belong to.
    auto& known = Known();
    known.Follow();
    return KnownOr(known.shown, text, [&] { return Localized(text, known.texts.Lock()); });
}

/// Ends as WhenAll does, once each has ended, with the first failure in list order, else as cancelled if one was:
/// awaited in turn they need none of its bookkeeping, and a card's pictures have nearly always loaded already.
Task<> EachEnded(std::span<Task<>> tasks) {
    std::exception_ptr canceled;
    std::exception_ptr failed;
    for (Task<>& task : tasks) {
        // Try turns a failure into an outcome, so the loop goes on to the remaining tasks instead
        // of leaving them unawaited. With the outcomes cancelled, failed A, failed B, all three
        // are awaited and A is thrown.
        const auto outcome = co_await Try(std::move(task));
        if (outcome.IsFaulted() && !failed) failed = outcome.Error;
        if (outcome.IsCanceled() && !canceled) canceled = outcome.Error;
    }
    if (failed) std::rethrow_exception(failed);
    if (canceled) std::rethrow_exception(canceled);
}

}  // namespace

// An empty id returns a permanent empty string and touches no table; any other reference lasts
// until the first lookup after a change of texts or language.
const std::string& LocalizedOnce(std::string_view textId) {
    static const std::string none;
    if (textId.empty()) return none;
    auto& known = Known();
    known.Follow();
    return KnownOr(known.byId, textId, [textId] { return ToLocalized(textId); });
}

void ShowLocalizedOnce(const Ref<Label>& label, std::string_view text) {
    if (label) SetLocalized(label, ShownOnce(text), CommonLocator::TryGet<ILocalizationComponentsManager>());
}

// Each text is run through the same calls that a card makes later, which fills the tables as a
// side effect; the results are dropped. After a change of language the entries are gone, and the
// cards make them again as they need them.
void PrepareCardTexts(const IAbilityDefinition& ability) {
    const auto prepare = [](std::string_view text) { ShownOnce(text); };
    prepare(LocalizedOnce(ability.DisplayName));
    prepare(LocalizedOnce(ability.Description));
    prepare(LocalizedOnce(ability.StatsText));
    // The level-up's card gives the stat value localized, the chest's as it stands.
    prepare(LocalizedStatValue(LocalizedOnce(ability.StatsValue)));
    prepare(LocalizedStatValue(ability.StatsValue));
}

// A key counts as held even when its load gave a null picture, so it is not tried again here; Find
// reports such an entry as none.
void SkillPictures::Add(std::string_view key) {
    if (key.empty() || sprites.contains(key)) return;
    sprites.emplace(std::string(key), Assets::Load<Sprite>(key));
}

// The pointer leads into the map, whose entries are never removed, so it stays good as long as
// this object lives, even while more pictures are added.
const Ref<Sprite>* SkillPictures::Find(std::string_view key) const {
    const auto found = sprites.find(key);
    return found != sprites.end() && found->second ? &found->second : nullptr;
}

// `pictures` may be null, which means that nothing was prepared. The key is copied into a string
// only on the path that has to load.
Task<> ShowPicture(UIAddressableImage& image, std::string_view key, const SkillPictures* pictures) {
    if (const Ref<Sprite>* sprite = pictures ? pictures->Find(key) : nullptr) {
        image.ShowLoaded(key, *sprite);
        return CompletedTask();
    }
    return image.SetImage(std::string(key));
}

void SingleCardRaritySetting::Describe(TypeBuilder<SingleCardRaritySetting> type) {
    type.Fields(FIELD(Rarity), FIELD(BackgroundAddressable), FIELD(RarityNameId), FIELD(TextColor), FIELD(UIShine),
                FIELD(UISparkles));
}

void CardRaritySettings::Describe(TypeBuilder<CardRaritySettings> type) {
    type.Base<Behaviour>().Fields(FIELD(Settings));
}

// The first setting of that rarity wins and null means there is none. The pointer leads into
// Settings, so it must not be kept across a change to that list.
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

// Works as CardRaritySettings::Find does: first match, null without one, and a pointer that a
// change to the list can break.
const SingleTagDefinition* AbilityTagSettings::Find(Tarnwick::AbilityType type) const {
    for (const auto& tag : AbilityTagTypes) {
        if (tag.Type == type) return &tag;
    }
    return nullptr;
}

// The made stars and the `adopted` flag are left out, being state that builds up while the row is
// in use.
void DynamicStarsWidget::Describe(TypeBuilder<DynamicStarsWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(Star), FIELD(layoutGroup), FIELD(starSize), FIELD(layoutSize));
}

// Each star gets an equal share of the width. With 240 and 48, four stars have 60 each and need no
// squeeze, so the gap is 0; six have 40 each, so the gap is -8 and each star starts 40 after the
// one before. The check for zero or less also guards the division.
float DynamicStarsWidget::Spacing(float layoutSize, float starSize, int32_t amount) {
    if (amount <= 0) return 0;
    const float per = layoutSize / static_cast<float>(amount);
    return starSize < per ? 0 : per - starSize;
}

// Showing 0 stars hides those just made as well as those the row came with. ShowStars awaits
// nothing, so there is no later result to wait for.
void DynamicStarsWidget::Prepare(int32_t amount) {
    MakeStars(amount);
    ShowStars(0).Forget();
}

void DynamicStarsWidget::MakeStars(int32_t amount) {
    const auto parent = layoutGroup ? layoutGroup->GetSceneObject()->GetTransform() : GetSceneObject()->GetTransform();
    // The search must run only once: a second one would find the stars already listed, and the
    // copies made since, and list them twice. Hidden stars are included, so they count toward the
    // amount. A row that holds one star and is asked for five gets four copies; asked for three
    // afterwards, it gets none.
    if (!adopted) {
        adopted = true;
        for (const auto& star : parent->FindAllInChildren<Poolable>(Inactive::Include)) stars.push_back(star);
    }
    while (Star && int32_t(stars.size()) < amount) stars.push_back(Instantiate(Star, parent));
}

Task<> DynamicStarsWidget::ShowStars(int32_t amount) {
    // The row shows each level-up's cards: its stars are kept, and made only when a longer row than any before asks.
    MakeStars(amount);
    for (size_t i = 0; i < stars.size(); ++i) {
        if (stars[i]) stars[i]->GetSceneObject()->SetActive(int32_t(i) < amount);
    }
    if (layoutGroup) layoutGroup->SetSpacing(Spacing(layoutSize, starSize, amount));
    co_return;
}

void SkillMiniIconWrapper::Describe(TypeBuilder<SkillMiniIconWrapper> type) {
    type.Base<Behaviour>().Fields(FIELD(icon), FIELD(subIcon));
}

// The keys are taken by value because they are used again after a wait. Each image is activated
// only once its picture is set, so a hidden icon does not appear with its former picture.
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

// Readiness of both pictures is checked before anything is changed, so a false result leaves the
// icons as they were and the caller can go on to Setup. If the main picture is ready but the
// partner's is not, neither is shown.
bool SkillMiniIconWrapper::TrySetupShown(std::string_view key, std::string_view subKey) {
    if (key.empty()) {
        SetActive(icon, false);
        SetActive(subIcon, false);
        subIconActive = false;
        return true;
    }
    const auto ready = [this](const UIAddressableImage& image, std::string_view shown) {
        return image.IsSameAssetKeyLoaded(shown) || (pictures && pictures->Find(shown));
    };
    if (!icon || !ready(*icon, key)) return false;
    // A partner picture matters only when there is an image for it and a key; otherwise it cannot
    // hold up the main icon.
    if (subIcon && !subKey.empty() && !ready(*subIcon, subKey)) return false;
    // Without a prepared picture, the check above has shown that the image already has this key
    // loaded, so activating it is enough.
    if (const Ref<Sprite>* sprite = pictures ? pictures->Find(key) : nullptr) icon->ShowLoaded(key, *sprite);
    SetActive(icon, true);
    if (!subIcon) return true;
    subIconActive = !subKey.empty();
    if (const Ref<Sprite>* sprite = subIconActive && pictures ? pictures->Find(subKey) : nullptr)
        subIcon->ShowLoaded(subKey, *sprite);
    SetActive(subIcon, subIconActive);
    return true;
}

// Hiding leaves subIconActive alone, so showing again brings back the small icon only if the last
// set-up gave it a picture.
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

// Adds only the backgrounds and tag pictures that the card's own settings name; the ability icons
// have to be added to the same SkillPictures elsewhere to show at once. With null pictures only
// the stars are prepared.
void SkillCardController::Prepare(int32_t mostStars, Ref<SkillPictures> prepared) {
    pictures = std::move(prepared);
    if (pictures && raritySettings) {
        for (const auto& setting : raritySettings->Settings) {
            pictures->Add(setting.BackgroundAddressable);
            ShownOnce(LocalizedOnce(setting.RarityNameId));
        }
    }
    if (pictures && abilityTagSettings) {
        for (const auto& tag : abilityTagSettings->AbilityTagTypes) {
            pictures->Add(tag.BackgroundAddressable);
            ShownOnce(LocalizedOnce(tag.TypeName));
        }
    }
    if (starWrapper) starWrapper->Prepare(mostStars);
}

// Sets the texts first, then the stars, and finally waits for the pictures together. A card can be
// filled again and again, so most branches switch parts off as well as on.
Task<> SkillCardController::SetupCard(CardInfo info) {
    // The background, the small icon, the icon, the tag and the evolution hint.
    std::array<Task<>, 5> loads;
    size_t loading = 0;
    // An image that the card's template lacks takes no slot. The array has room for one load of
    // each of the five pictures, so a further picture needs a larger array.
    const auto load = [this, &loads, &loading](const Ref<UIAddressableImage>& image, std::string_view key) {
        if (image) loads[loading++] = ShowPicture(*image, key, pictures.Get());
    };
    const auto shown = [](const std::optional<std::string_view>& text) { return text.value_or(std::string_view()); };
    if (info.UseRarity) {
        std::string_view backgroundKey;
        const SingleCardRaritySetting* setting = raritySettings ? raritySettings->Find(info.Rarity) : nullptr;
        if (raritySettings) {
            if (setting && rarityText) {
                ShowLocalizedOnce(rarityText, LocalizedOnce(setting->RarityNameId));
                rarityText->SetColor(setting->TextColor);
                SetActive(rarityText, true);
            }
            if (statsText && statsValue) {
                ShowLocalizedOnce(statsText, shown(info.StatsText));
                ShowLocalizedOnce(statsValue, LocalizedStatValue(shown(info.StatsValue)));
            }
            // Without a setting for the rarity both effects are switched off, so none stays on
            // from the card's previous ability.
            if (shine) shine->SetEnabled(setting && setting->UIShine);
            SetActive(sparkles, setting && setting->UISparkles);
            if (setting) backgroundKey = setting->BackgroundAddressable;
        }
        // The caller's background is used when there are no rarity settings, none for this rarity,
        // or one that names no background.
        if (backgroundKey.empty()) backgroundKey = info.BackgroundAddressable;
        load(background, backgroundKey);
        if (smallIcon) {
            // A small icon equal to the main one would only repeat it, so it is hidden and not
            // loaded.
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
            if (abilityTypeText) ShowLocalizedOnce(abilityTypeText, LocalizedOnce(tag->TypeName));
            load(skillTag, tag->BackgroundAddressable);
            SetActive(skillTag, true);
        } else {
            SetActive(skillTag, false);
        }
    } else {
        // A plain card hides the small icon, the rarity name and the tag, which an earlier filling
        // with rarity may have left visible.
        SetActive(smallIcon, false);
        load(background, info.BackgroundAddressable);
        SetActive(rarityText, false);
        load(icon, info.IconAssetName);
        SetActive(skillTag, false);
    }

    // The texts are the ones LocalizedOnce keeps, set before anything is awaited.
    ShowLocalizedOnce(nameText, shown(info.Name));
    ShowLocalizedOnce(description, shown(info.Description));
    SetActive(newLabel, info.Level == 1);
    // The star row and the passive tag exclude each other: a card without stars shows the tag
    // instead.
    if (info.TurnOffStars) {
        SetActive(starWrapper, false);
        SetActive(passiveTag, true);
    } else {
        SetActive(passiveTag, false);
        if (starWrapper) {
            // The row is activated after its count is set, so it does not appear with the stars of
            // the card's previous level.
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
    // Only the slots in use are awaited. With no evolution hint and equal icons, for instance, at
    // most three of the five are filled: background, icon and tag.
    co_await EachEnded(std::span(loads).first(loading));
}

}  // namespace Tarnwick
