// The pooled widgets of a pass's track: a reward of one stage on one track, which derives its look from three flags
// and raises the claim; the glowing kind for the last stage and its two lines of text; a reward of a live event's pass;
// the stage's number; and a dialog's running amount.
#pragma once

#include "data/assets/Poolable.h"
#include "runtime/Task.h"
#include "screens/battle_pass/BattlePassEvents.h"

namespace Quorvel {
class CanvasGroup;
class Image;
class Label;
class PlayableTween;
class ShineEffect;
class UIAddressableImage;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

enum class BattlePassRewardWidgetState : int32_t { None = 0, Locked = 1, Claimed = 2, Claimable = 3, NotReached = 4 };

class ABattlePassRewardWidget : public Poolable {
public:
    /// Switches to a state, playing the unlock when it leaves Locked.
    virtual void SetToState(BattlePassRewardWidgetState state, bool isSimpleSparkles, bool animate) = 0;
    /// Derives the state from the flags; a change applies the look, the amount and the image. Ends once the image is
    /// shown.
    virtual Task<> UpdateWidget(std::string amountText, std::string assetKey, bool lockEnable, bool isClaimed,
                                bool isClaimable, bool hasVideo, bool isEpicSparkles, bool animate) = 0;
    /// Binds the claim button, replacing its earlier action.
    virtual void SetupButton(int32_t index, bool isFree, bool isAdvanced, bool isPremium,
                             Ref<EventBuilder> eventBuilder, const BattlePassStageReward& stageReward) = 0;

    BattlePassRewardWidgetState CurrentState() const { return currentState; }

protected:
    BattlePassRewardWidgetState currentState = BattlePassRewardWidgetState::None;
    BattlePassRewardWidgetState previousState = BattlePassRewardWidgetState::None;
};

/// The parts and the look that the battle pass's and the live event's reward widgets share.
class RewardWidgetLook : public ABattlePassRewardWidget {
public:
    void SetToState(BattlePassRewardWidgetState state, bool isSimpleSparkles, bool animate) override;
    Task<> UpdateWidget(std::string amountText, std::string assetKey, bool lockEnable, bool isClaimed, bool isClaimable,
                        bool hasVideo, bool isEpicSparkles, bool animate) override;
    void SetupButton(int32_t index, bool isFree, bool isAdvanced, bool isPremium, Ref<EventBuilder> eventBuilder,
                     const BattlePassStageReward& stageReward) override;

    Ref<CanvasGroup> backgroundButton;
    Ref<UIAddressableImage> image;
    Ref<Label> amount;
    Ref<CanvasGroup> checkmark;
    Ref<Image> locked;
    Ref<UIButton> button;
    Ref<PlayableTween> bumpTween;
    Ref<PlayableTween> lockTween;

protected:
    /// The background's alpha of a reward that is not reached yet.
    virtual float NotReachedBackgroundAlpha() const { return 1; }
    /// A live event's widget also lights its background when it becomes claimable.
    virtual bool FadesInOnClaimable() const { return false; }

private:
    void Apply(BattlePassRewardWidgetState old, BattlePassRewardWidgetState state, bool animate, bool fromUpdate);
};

class BattlePassRewardWidget : public RewardWidgetLook {
public:
    static void Describe(TypeBuilder<BattlePassRewardWidget> type);
};

class BattlePassRewardWidgetGlow : public BattlePassRewardWidget {
public:
    static void Describe(TypeBuilder<BattlePassRewardWidgetGlow> type);

    void SetToState(BattlePassRewardWidgetState state, bool isSimpleSparkles, bool animate) override;
    Task<> UpdateWidget(std::string amountText, std::string assetKey, bool lockEnable, bool isClaimed, bool isClaimable,
                        bool hasVideo, bool isEpicSparkles, bool animate) override;

    Ref<SceneObject> glowGroup;
    Ref<SceneObject> simpleSparkles;
    Ref<SceneObject> epicSparkles;
    Ref<ShineEffect> shineEffect;

private:
    void ShowSparkles(const Ref<SceneObject>& sparkles);
};

class FinalRewardWidget final : public BattlePassRewardWidgetGlow {
public:
    static void Describe(TypeBuilder<FinalRewardWidget> type);

    void SetTexts(const std::string& left, const std::string& right);

    Ref<Label> leftText;
    Ref<Label> rightText;
};

class LiveOpsRewardWidget final : public RewardWidgetLook {
public:
    static void Describe(TypeBuilder<LiveOpsRewardWidget> type);

protected:
    float NotReachedBackgroundAlpha() const override { return 0; }
    bool FadesInOnClaimable() const override { return true; }
};

class BattlePassStageWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<BattlePassStageWidget> type);

    void UpdateWidget(const std::string& stageNumber);

    Ref<Label> stageText;
};

/// A reward's picture and a running amount. No dialog of the pass shows one yet.
class BattlePassDialogRewardWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<BattlePassDialogRewardWidget> type);

    Task<> SetImage(std::string assetKey);
    void AddValue(int32_t value);
    void SetValue(int32_t value);
    void Clear();

    Ref<UIAddressableImage> image;
    Ref<Label> amountText;
    int32_t currentAmount = 0;
};

}  // namespace Tarnwick
