// The windows that present a reward just received. The reward window lists XP, energy, gems, gold, gear, runes and the
// other currencies as entries that light up one after another, with the card of a skin when the reward holds one; the
// skin reward window shows one skin as a living figure. The shop, the chest window, the quest book, the battle pass,
// the level-up and idle windows and the merging screens open them by name with the reward as data; they close on a
// tap anywhere, back to the previous checkpoint.
#pragma once

#include <optional>

#include "data/version_contents/Selection.h"
#include "game/widgets/CharacterWidgets.h"
#include "game/widgets/RewardData.h"
#include "game/widgets/RewardItemWidget.h"
#include "services/audio/Triggers.h"
#include "ui/extension/Window.h"
#include "ui/utilities/UIContentLoader.h"

namespace Tarnwick {

class RewardWindowView final : public AWindowView {
public:
    static void Describe(TypeBuilder<RewardWindowView> type);

    Ref<UIButton> CloseAreaButton;
    Ref<ATrigger> RewardSfxEffect;
    Ref<RewardItemWidget> RewardItemPrefab;
    Ref<Transform> RewardArea;
    Ref<CharacterCard> SkinCard;
    Selection<ICurrencyDefinition> GoldCurrency;
    Selection<ICurrencyDefinition> GemCurrency;
};

class RewardWindowController final : public AWindowViewController<RewardWindowView> {
public:
    /// Between two entries lighting up, in game seconds.
    static constexpr float RevealStepSeconds = 0.2f;

    std::string OnGetViewKey() const override { return "RewardWindow"; }

    /// XP, energy, gems, gold, gear items, one entry for each rune, then the other currencies merged by currency;
    /// an internal currency is left out unless it is gems or gold. The reward is left as it is.
    static std::vector<RewardData> ListOf(const IGameReward& reward, int64_t goldId, int64_t gemId);
    /// Sets a widget up to show one entry of such a list. The chest window shows its list the same way.
    static Task<> ShowEntry(Ref<RewardItemWidget> widget, RewardData entry);
    /// Lights the first `count` entries one by one until the window starts to close.
    Task<> ShowRewards(int32_t count);

    bool IsRevealing() const { return animationInProgress; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    std::optional<UIContentLoader<RewardItemWidget>> rewardsLoader;
    bool animationInProgress = false;
};

class RewardWindow final : public Displayable<RewardWindowController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo>) override { return CompletedTask(); }
    Task<> OnTransitionOut(Ref<TransitionInfo>) override { return CompletedTask(); }
    Task<> OnFocusLost(Ref<TransitionInfo>) override { return CompletedTask(); }
};

class RewardSkinWindowView final : public AWindowView {
public:
    static void Describe(TypeBuilder<RewardSkinWindowView> type);

    Ref<UIButton> CloseAreaButton;
    Ref<CharacterWidget> Character;
};

class RewardSkinWindowController final : public AWindowViewController<RewardSkinWindowView> {
public:
    std::string OnGetViewKey() const override { return "RewardSkinWindow"; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
};

class RewardSkinWindow final : public Displayable<RewardSkinWindowController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
};

void RegisterRewardWindows();

}  // namespace Tarnwick
