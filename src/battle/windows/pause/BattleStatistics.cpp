/*
 * Fills the statistics window from one DamageDoneEvent. The transition in opens the first tab,
 * writes the hero's figures at the bottom, then loads both lists side by side and shows the view
 * when they are ready. Each list goes through the same steps: sort by amount, share out 100
 * percent, look up a name and icon for each source, load a pooled row for it. Tapping the confirm
 * button fires ConfirmDamageDoneEvent, which BattleStatisticsState answers by going back to the
 * previous checkpoint. The two row loaders outlive a closing, which just empties them.
 */
#include "battle/windows/pause/BattleStatistics.h"

#include <cmath>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "runtime/Format.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/texts/TextSetters.h"

namespace Tarnwick {

using LocalizationExtensions::ToLocalized;

namespace {

std::string PerSecond(const std::string& value) {
    return ToLocalized(BattleStatisticsViewController::PER_SECOND, {{"value", value}});
}

/// The invariant general form: "1.5", "2".
std::string Invariant(float value) {
    return Format("{0}", value);
}

struct Source {
    std::string name;
    std::string icon;
};

// Finds the name and icon of a damage source in the version content. An empty result means that
// the source gets no row: its definition is missing, or it is of a kind that is not listed. The
// override touches weapons alone.
std::optional<Source> SourceOf(const StatisticKey& key, bool heroOverride, const BattleStatisticsWindowView& view) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    switch (key.entityType) {
        case AbilityType::Weapon: {
            // In the received list the hero's text and image from the view stand in for the
            // weapon. The content is not asked, so this row appears even without a definition.
            if (heroOverride) return Source{view.OverrideDamageReceivedTarnText, view.OverrideDamageReceivedTarnImage};
            const auto weapon = content ? content->Find<PlayerWeaponDefinition>(key.definitionId) : nullptr;
            if (!weapon) return std::nullopt;
            return Source{weapon->DisplayName, weapon->IconAsset.Asset2DKey};
        }
        case AbilityType::Minion: {
            const auto minion = content ? content->Find<MinionDefinition>(key.definitionId) : nullptr;
            if (!minion) return std::nullopt;
            return Source{minion->DisplayName, minion->MinionIcon.Asset2DKey};
        }
        case AbilityType::Hex: {
            const auto hex = content ? content->Find<HexDefinition>(key.definitionId) : nullptr;
            if (!hex) return std::nullopt;
            return Source{hex->DisplayName, hex->HexIcon.Asset2DKey};
        }
        case AbilityType::Passive:
        case AbilityType::None: return std::nullopt;
    }
    throw ArgumentOutOfRangeException("A damage source of no known kind.");
}

}  // namespace

void DamageDoneWidget::Describe(TypeBuilder<DamageDoneWidget> type) {
    type.Base<Poolable>().Fields(FIELD(image), FIELD(nameText), FIELD(amountText), FIELD(percentText));
}

Task<> DamageDoneWidget::Setup(std::string imageKey, std::string name, std::string amount, std::string percent) {
    // The image is awaited first, so the texts change once it is set; the strings come by value
    // because the coroutine still needs them after that wait.
    if (image) co_await image->SetImage(imageKey);
    if (nameText) SetLocalized(nameText, name);
    if (amountText) SetLocalized(amountText, amount);
    if (percentText) SetLocalized(percentText, percent);
}

void BattleStatisticsWindowView::Describe(TypeBuilder<BattleStatisticsWindowView> type) {
    type.Base<AWindowView>().Fields(
        FIELD(DpsText), FIELD(DamageText), FIELD(HpRegenText), FIELD(HpText), FIELD(InnerPanelMiddleText),
        FIELD(DamageWidgetContainer), FIELD(DamageReceivedWidgetContainer), FIELD(DamageDoneScrollView),
        FIELD(DamageReceivedScrollView), FIELD(PlaySound), FIELD(ConfirmButton), FIELD(DamageDoneTabButton),
        FIELD(DamageReceivedTabButton), FIELD(OverrideDamageReceivedTarnText), FIELD(OverrideDamageReceivedTarnImage));
}

std::vector<std::pair<StatisticKey, int32_t>> BattleStatisticsViewController::Ordered(const DamageStatistics& amounts) {
    std::vector<std::pair<StatisticKey, int32_t>> ordered(amounts.begin(), amounts.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return ordered;
}

OrderedMap<StatisticKey, int32_t> BattleStatisticsViewController::GetRoundedPercentages(
    const std::vector<std::pair<StatisticKey, int32_t>>& amounts) {
    OrderedMap<StatisticKey, int32_t> result;
    if (amounts.empty()) return result;
    // Summed in 64 bits, because several int32_t amounts together can pass the range of one.
    int64_t sum = 0;
    for (const auto& [key, amount] : amounts) sum += amount;
    // With a sum of zero the divisor 1 makes each share 0, and the loop below then hands out the
    // full 100: three sources get 34, 33 and 33.
    const float divisor = sum == 0 ? 1.0f : static_cast<float>(sum);
    std::vector<std::pair<size_t, float>> remainders;
    int32_t total = 0;
    for (size_t i = 0; i < amounts.size(); ++i) {
        const float share = static_cast<float>(amounts[i].second) / divisor * 100.0f;
        // Rounding down leaves the total short of 100 by the fractions cut off, and these decide
        // who gets the rest. Amounts 1, 1 and 1 give 33 each with 1 missing, and the first becomes
        // 34.
        const auto percent = static_cast<int32_t>(std::floor(share));
        result[amounts[i].first] = percent;
        remainders.emplace_back(i, share - static_cast<float>(percent));
        total += percent;
    }
    if (total == 100) return result;
    // The stable sort settles equal fractions in favour of the earlier entry, which has the larger
    // or equal amount when the list comes from Ordered.
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    const int32_t missing = 100 - total;
    for (int32_t k = 0; k < missing; ++k) {
        // The modulo starts again at the front when more points are missing than there are
        // entries, as for a sum of zero with fewer than 100 entries.
        const size_t position = remainders[static_cast<size_t>(k) % remainders.size()].first;
        ++result[amounts[position].first];
    }
    return result;
}

void BattleStatisticsViewController::OpenTab(int32_t tab) {
    const auto view = View();
    for (const auto& list : {view->DamageDoneScrollView, view->DamageReceivedScrollView}) {
        // Both lists go back to the same scroll position at each change of tab, so a tab does not
        // keep where the player left it.
        if (list) list->SetVerticalPosition(1);
    }
    const auto& button = tab == 0 ? view->DamageDoneTabButton : view->DamageReceivedTabButton;
    if (view->InnerPanelMiddleText && button) {
        // The heading repeats the text of the chosen tab's button, taken by its text id even if
        // that label is inactive.
        const auto label = button->GetSceneObject()->FindInChildren<LocalizedTextSetterUI>(Inactive::Include);
        if (label) SetLocalized(view->InnerPanelMiddleText, ToLocalized(label->TextId));
    }
    if (view->DamageDoneScrollView) view->DamageDoneScrollView->GetSceneObject()->SetActive(tab == 0);
    if (view->DamageReceivedScrollView) view->DamageReceivedScrollView->GetSceneObject()->SetActive(tab == 1);
    const auto colour = [this](const Ref<UIButton>& tabButton, bool selected) {
        if (const auto image = tabButton ? tabButton->GetTargetImage() : nullptr)
            image->SetColor(selected ? selectedTabColor : unselectedTabColor);
    };
    colour(view->DamageDoneTabButton, tab == 0);
    colour(view->DamageReceivedTabButton, tab == 1);
}

void BattleStatisticsViewController::FillBottomPanel(const DamageDoneEvent& event) {
    const auto view = View();
    int64_t total = 0;
    for (const auto& [key, amount] : event.DamageDoneBySourceType) total += amount;
    // Truncated to a whole number: 1000 damage over a time of 3 gives 333. A time of zero or less
    // gives 0 and avoids the division.
    const int64_t dps =
        event.ParametersBattleTotalTime > 0
            ? static_cast<int64_t>(std::trunc(static_cast<double>(total) / event.ParametersBattleTotalTime))
            : 0;
    const auto& stats = event.ParametersPlayerStats;
    if (view->DpsText) SetLocalized(view->DpsText, PerSecond(std::to_string(dps)));
    if (view->DamageText) SetLocalized(view->DamageText, Format("{0} + {1}", stats.BaseAttack, stats.BonusAttack));
    if (view->HpRegenText) {
        SetLocalized(view->HpRegenText,
                     PerSecond(Invariant(stats.HealthRegen)) + " + " + PerSecond(Invariant(stats.BonusHealthRegen)));
    }
    if (view->HpText) SetLocalized(view->HpText, Format("{0} + {1}", stats.BaseHealth, stats.BonusHealth));
}

Task<> BattleStatisticsViewController::FillList(DamageStatistics amounts, bool heroOverride,
                                                UIContentLoader<DamageDoneWidget>* loader) {
    const auto view = View();
    const auto ordered = Ordered(amounts);
    // Percentages are taken from the full sorted list, before sources without a name are dropped
    // below. A dropped source keeps its share, so the visible rows can add up to less than 100.
    const auto percentages = GetRoundedPercentages(ordered);
    const auto formatting = CommonLocator::TryGet<IFormattingManager>();
    struct Entry {
        Source source;
        int32_t amount;
        int32_t percent;
    };
    std::vector<Entry> entries;
    for (const auto& [key, amount] : ordered) {
        if (const auto source = SourceOf(key, heroOverride, *view))
            entries.push_back({*source, amount, percentages.at(key)});
    }
    co_await loader->Load(entries, [formatting](Ref<DamageDoneWidget> widget, const Entry& entry) {
        const std::string amount = formatting ? formatting->FormatNumberShortLocalized(entry.amount).GetFinalString()
                                              : std::to_string(entry.amount);
        const std::string percent = formatting ? formatting->FormatPercentageLocalized(float(entry.percent), false)
                                               : std::to_string(entry.percent) + "%";
        return widget->Setup(entry.source.icon, ToLocalized(entry.source.name), amount, percent);
    });
}

Task<> BattleStatisticsViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto event = info->GetData<DamageDoneEvent>();
    if (!event) co_return;
    const auto view = View();
    OpenTab(0);
    FillBottomPanel(*event);
    FireOnTap<ConfirmDamageDoneEvent>(view->ConfirmButton);
    if (view->DamageDoneTabButton) view->DamageDoneTabButton->AddEventTrigger(this, [this] { OpenTab(0); });
    if (view->DamageReceivedTabButton) view->DamageReceivedTabButton->AddEventTrigger(this, [this] { OpenTab(1); });
    // Made on the first transition and reused on later ones; the pointers handed to FillList stay
    // valid because the optionals are members and are not reset here.
    if (!doneLoader) doneLoader = UIContentLoader<DamageDoneWidget>(view->DamageWidgetContainer, ASSET_WIDGET_KEY);
    if (!receivedLoader)
        receivedLoader = UIContentLoader<DamageDoneWidget>(view->DamageReceivedWidgetContainer, ASSET_WIDGET_KEY);
    co_await WhenAll(FillList(event->DamageDoneBySourceType, false, &*doneLoader),
                     FillList(event->DamageReceived, true, &*receivedLoader));
    co_await view->Show();
    if (view->PlaySound) view->PlaySound->PerformTrigger();
    TransitionInFinished();
}

Task<> BattleStatisticsViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionOut(info);
    // Clearing empties the lists but keeps the loaders, which the next transition in fills again.
    if (doneLoader) doneLoader->Clear();
    if (receivedLoader) receivedLoader->Clear();
    if (HasView()) co_await View()->Hide();
}

void BattleStatisticsState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<ConfirmDamageDoneEvent>(this, [this] { SwitchToPreviousCheckpoint(); });
}

}  // namespace Tarnwick
