/*
 * Runs two windows: one lists a game reward as tiles revealed one after another, the other
 * previews the reward's first skin. On the way in, the reward window flattens the reward into
 * entries, loads a tile for each, hides the tiles' contents, shows the view and then starts the
 * reveal without waiting for it. The reveal and the transition out share animationInProgress,
 * which stops the reveal when it is cleared. A tap on the close area fires ReturnEvent, and both
 * windows answer it by going back to the previous checkpoint.
 */
#include "game/widgets/RewardWindows.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/launch/EndGameParameters.h"
#include "game_logic/currency/shared/Currency.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/Text.h"
#include "runtime/Waits.h"
#include "ui/extension/playables/APlayable.h"

namespace Tarnwick {

namespace {

// Looked up from the tile's own transform, so it has to match the prefab's hierarchy; when nothing
// is found the particles are skipped.
constexpr const char* FrameParticles = "Root/FrameParticles";

// Ignores case, so a currency named "InternalPoints" matches. One whose definition cannot be
// resolved does not count as internal and stays in the list.
bool IsInternal(const CurrencyTransactionDefinition& transaction) {
    const auto currency = transaction.CurrencyDefinitionId.GetOrDefault();
    return currency && Text::ToLower(currency->Name).find("internal") != std::string::npos;
}

// The reward must hold at least one skin, because front() is read unchecked; both callers test for
// that first. Without a version content the result is null.
Ref<ISkinDefinition> FirstSkin(const IGameReward& reward) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    Ref<ISkinDefinition> skin;
    if (content) content->TryGet<ISkinDefinition>(reward.Skins.front(), skin);
    return skin;
}

}  // namespace

void RewardWindowView::Describe(TypeBuilder<RewardWindowView> type) {
    type.Base<AWindowView>().Fields(FIELD(CloseAreaButton), FIELD(RewardSfxEffect), FIELD(RewardItemPrefab),
                                    FIELD(RewardArea), FIELD(SkinCard), FIELD(GoldCurrency), FIELD(GemCurrency));
}

void RewardSkinWindowView::Describe(TypeBuilder<RewardSkinWindowView> type) {
    type.Base<AWindowView>().Fields(FIELD(CloseAreaButton), FIELD(Character));
}

// The reward window.

Task<> RewardWindowController::ShowEntry(Ref<RewardItemWidget> widget, RewardData entry) {
    if (entry.transaction) {
        // The label is built here, so the tile's own amount format does not apply: 15 reads "x15".
        // SetCurrency also gives a clear frame whatever the currency's type.
        co_await widget->SetCurrency(entry.transaction->CurrencyDefinitionId.GetOrDefault(),
                                     Format("x{0:N0}", entry.transaction->Amount));
    } else if (entry.gearItem) {
        co_await widget->SetupFromGear(entry.gearItem, true);
    } else if (entry.runeReward) {
        co_await widget->SetupFromRuneReward(*entry.runeReward);
    } else if (entry.xp > 0) {
        co_await widget->SetupFromXp(entry.xp);
    } else if (entry.energy > 0) {
        co_await widget->SetupFromEnergy(entry.energy);
    } else {
        Log::Error("Unsupported reward data", {}, {}, LogSite{"OnTransitionIn", "RewardWindowController"});
    }
}

// Fixes the order on screen: XP, energy, gems, gold, gear, runes, then the other currencies in the
// order of their first appearance.
std::vector<RewardData> RewardWindowController::ListOf(const IGameReward& reward, int64_t goldId, int64_t gemId) {
    std::vector<RewardData> entries;
    if (reward.Xp >= 1) entries.push_back(RewardData::FromXp(reward.Xp));
    if (reward.Energy >= 1) entries.push_back(RewardData::FromEnergy(reward.Energy));
    // Gems and gold keep one entry per transaction; the merging and the filters further down apply
    // to the other currencies.
    for (const int64_t kept : {gemId, goldId}) {
        for (const auto& transaction : reward.Currencies) {
            if (transaction && transaction->DefinitionId() == kept) entries.push_back(RewardData(transaction));
        }
    }
    for (const auto& gear : reward.GearItems) entries.push_back(RewardData(gear));
    for (const auto& rune : reward.Runes) {
        // One tile per unit: an amount of 3 gives three entries, and 0 or less gives none.
        for (int32_t unit = 0; unit < rune.Amount; ++unit) entries.push_back(RewardData(rune));
    }
    // Merged into copies, so that the reward that the opener holds keeps its own amounts.
    std::vector<Ref<CurrencyTransactionDefinition>> others;
    for (const auto& transaction : reward.Currencies) {
        if (!transaction || transaction->DefinitionId() == goldId || transaction->DefinitionId() == gemId) continue;
        if (transaction->Amount < 1 || IsInternal(*transaction)) continue;
        const auto same = std::find_if(others.begin(), others.end(), [&](const auto& merged) {
            return merged->DefinitionId() == transaction->DefinitionId();
        });
        // Amounts of 40 and 60 for one currency become a single entry of 100. The saturating sum
        // stops at the type's limit instead of wrapping round.
        if (same != others.end()) {
            (*same)->Amount = Numeric::SaturatingAdd((*same)->Amount, transaction->Amount);
            continue;
        }
        others.push_back(Clone(transaction));
    }
    for (const auto& merged : others) entries.push_back(RewardData(merged));
    return entries;
}

Task<> RewardWindowController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    FireOnTap(view->CloseAreaButton, ReturnEvent{});
    const auto given = info->GetData<IGameReward>();
    // Without a reward an empty one stands in, so the window still opens and can be closed.
    const auto reward = given ? given : Make<IGameReward>();
    const auto entries = ListOf(*reward, view->GoldCurrency.DefinitionId, view->GemCurrency.DefinitionId);
    // Created on the first transition and kept for later ones.
    if (!rewardsLoader) rewardsLoader = UIContentLoader<RewardItemWidget>(view->RewardArea, view->RewardItemPrefab);
    const int32_t count = co_await rewardsLoader->Load(entries, &ShowEntry);
    for (const auto& widget : rewardsLoader->Widgets()) {
        const auto root =
            widget && widget->GetTransform()->GetChildCount() > 0 ? widget->GetTransform()->GetChild(0) : nullptr;
        // Hidden before the view appears, so that the contents do not show ahead of the reveal.
        // Tiles without children are skipped.
        if (root) root->GetSceneObject()->SetActive(false);
    }
    if (view->SkinCard) {
        // Set both ways, so a card left visible by an earlier reward is hidden when this one has
        // no skin.
        view->SkinCard->GetSceneObject()->SetActive(!reward->Skins.empty());
        if (!reward->Skins.empty()) {
            co_await view->SkinCard->SetupData(FirstSkin(*reward));
            view->SkinCard->SetupState(CardAvailability::Unknown);
        }
    }
    co_await view->Show();
    TransitionInFinished();
    // Not awaited, so the transition ends while the tiles are still being revealed and the window
    // can already be left.
    ShowRewards(count).Forget();
}

Task<> RewardWindowController::ShowRewards(int32_t count) {
    animationInProgress = true;
    // Works on its own copy of the list, which stays stable across the delays below.
    const auto widgets = rewardsLoader ? rewardsLoader->Widgets() : std::vector<Ref<RewardItemWidget>>{};
    const auto view = View();
    // The flag is read again after each delay, so closing the window stops the reveal before the
    // next tile.
    for (int32_t i = 0; i < count && i < int32_t(widgets.size()) && animationInProgress; ++i) {
        const auto& widget = widgets[size_t(i)];
        if (const auto playable = widget->GetSceneObject()->GetComponent<APlayable>()) playable->PlayAndForget();
        const auto particles = widget->GetTransform()->Find(FrameParticles);
        if (const auto playable = particles ? particles->GetSceneObject()->GetComponent<APlayable>() : nullptr)
            playable->PlayAndForget();
        if (view->RewardSfxEffect) view->RewardSfxEffect->PerformTrigger();
        co_await ScaledDelaySeconds(RevealStepSeconds);
    }
}

Task<> RewardWindowController::OnTransitionOut(Ref<TransitionInfo> info) {
    // Cleared before the first await, so the reveal does not run on while the window closes.
    animationInProgress = false;
    co_await WindowControllerBase::OnTransitionOut(info);
    if (HasView()) co_await View()->Hide();
}

void RewardWindow::OnEventRegister(EventBuilder& events) {
    events.AddListener<ReturnEvent>(this, [this] { SwitchToPreviousCheckpoint(); });
}

// The skin reward window.

Task<> RewardSkinWindowController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    FireOnTap(view->CloseAreaButton, ReturnEvent{});
    const auto reward = info->GetData<IGameReward>();
    // A missing skin is logged and the window is shown regardless, so the transition completes and
    // the close area stays usable.
    if (!reward || reward->Skins.empty()) {
        Log::Error("No skin to show.", {}, {}, LogSite{"OnTransitionIn", "RewardSkinWindowController"});
    } else if (view->Character) {
        co_await view->Character->SetPreview(FirstSkin(*reward));
    }
    co_await view->Show();
    TransitionInFinished();
}

Task<> RewardSkinWindowController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionOut(info);
    // The view is checked again because the awaited base transition comes before this use.
    if (HasView()) co_await View()->Hide();
}

void RewardSkinWindow::OnEventRegister(EventBuilder& events) {
    events.AddListener<ReturnEvent>(this, [this] { SwitchToPreviousCheckpoint(); });
}

void RegisterRewardWindows() {
    RegisterTypes<CharacterCard, CharacterWidget>();
    DeclareWindow<RewardWindow>();
    DeclareWindow<RewardSkinWindow>();
}

}  // namespace Tarnwick
