// The opening of a chest that a meta screen granted: the chest's art plays its opening, everything that the chest pays
// shows under it, and the claim closes the window or, for a chest of several entries, hands the whole reward to the
// reward window.
#pragma once

#include "game/widgets/CharacterWidgets.h"
#include "game/widgets/RewardItemWidget.h"
#include "platform/animation/Animator.h"
#include "services/audio/Triggers.h"
#include "ui/extension/Window.h"
#include "ui/utilities/UIContentLoader.h"

namespace Tarnwick {

struct ShopChestParameter final : Object {
    ShopChestParameter(Ref<IGameReward> gameReward, std::optional<std::string> sourceAssetKey)
        : GameReward(std::move(gameReward)), SourceAssetKey(std::move(sourceAssetKey)) {}

    const Ref<IGameReward> GameReward;
    /// The art of the chest; may be none.
    const std::optional<std::string> SourceAssetKey;
};

/// The player claims the chest's reward.
struct OpenRewardEvent : AbstractEvent {
    explicit OpenRewardEvent(Ref<IGameReward> reward) : Reward(std::move(reward)) {}

    Ref<IGameReward> Reward;
};

/// Another art for a chest whose key is `IconKey`.
struct ChestIconOverride {
    std::string IconKey;
    std::string ChestKey;

    static void Describe(TypeBuilder<ChestIconOverride> type);
};

class ShopChestWindowView final : public AWindowView {
public:
    static void Describe(TypeBuilder<ShopChestWindowView> type);

    Ref<Animator> Animator;
    Ref<UIButton> SkipButton;
    Ref<UIButton> ClaimButton;
    Ref<RewardItemWidget> RewardItemPrefab;
    Ref<Transform> RewardArea;
    std::vector<Ref<SceneObject>> HiddenAtStart;
    Ref<ATrigger> ChestSfx;
    Ref<CharacterCard> Skin;
    Selection<ICurrencyDefinition> GoldCurrency;
    Selection<ICurrencyDefinition> GemCurrency;
    Ref<UIAddressableImage> ChestImage;
    Ref<UIAddressableImage> ChestBodyImage;
    Ref<UIAddressableImage> ChestLidImage;
    std::vector<ChestIconOverride> ChestIconOverrides;
};

class ShopChestWindowViewController final : public ViewController<ShopChestWindowView, WindowControllerBase> {
public:
    static constexpr NameHash Speed{"Speed"};
    static constexpr float SkipSpeed = 1000;

    std::string OnGetViewKey() const override { return "ShopChestWindowView"; }

    void OnSkip();
    Task<> NextReward();
    void SetToStartState();
    /// Everything that the reward pays, in the reward window's order: XP, energy, gems, gold, gear, each rune, then
    /// the other currencies.
    static std::vector<RewardData> ListOf(const IGameReward& reward, int64_t goldId, int64_t gemId);
    /// The entries of the current opening.
    int32_t Entries() const { return loaded; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    std::optional<UIContentLoader<RewardItemWidget>> rewardsLoader;
    Ref<IGameReward> gameReward;
    std::optional<std::string> sourceAssetKey;
    /// Entries of the current opening.
    int32_t loaded = 0;
};

class ShopChestWindow final : public Displayable<ShopChestWindowViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;

private:
    void Return(const OpenRewardEvent& event);
};

void RegisterShopChestWindow();

}  // namespace Tarnwick
