// The button of every reward that is paid for by watching an advertisement. Its screen gives it a placement and a
// reaction; the button shows whether the placement can be used, plays the advertisement when tapped and calls the
// reaction after a watch that counted. Main thread only.
#pragma once

#include <functional>
#include <optional>

#include "game/analytics/BattleAnalyticsEvents.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {

using namespace Quorvel;

class IPlayerProfileManager;

/// Shows the free-claim look of an advertisement button: a badge in place of the advertisement icon, and a label.
class AdFreeComponent : public Behaviour {
public:
    static void Describe(TypeBuilder<AdFreeComponent> type);

    void SetAsAdFree(bool isAdFree, bool freeCharges);

private:
    Ref<SceneObject> adImage;
    Ref<SceneObject> optionalPremiumImage;
    Ref<SceneObject> optionalFreeChargeImage;
    Ref<Label> adButtonLabel;
    std::string adButtonTextId = "UI/Buttons/Claim";
};

/// The analytics reports of a showing: its start, and how it ended when the mediation told of the advertisement.
namespace AdImpressions {
/// Gives the game time of the start.
float LogStart(const Ref<IAdActivity>& activity, const AdGameContext& context);
void LogEnd(const Ref<IAdActivity>& activity, const AdResult& result, float startTime, const AdGameContext& context);
}  // namespace AdImpressions

/// Plays an interstitial advertisement when asked, such as after a wave, unless none is due or ads are off for the
/// player.
class UIInterstitialAdPlayer final : public Behaviour {
public:
    static void Describe(TypeBuilder<UIInterstitialAdPlayer> type);

    /// Each none takes the template's default; an empty text is a value.
    void InitGameContext(std::optional<std::string> gameContext, std::optional<std::string> referenceType = {},
                         std::optional<std::string> referenceSubType = {});
    /// True when an interstitial was asked for, whatever it did; false when none was due.
    Task<bool> TriggerAd();

    bool showBlockingLayer = false;
    Tarnwick::AdGameContext defaultAdGameContext;
    Selection<IAdActivityDefinition> adActivityDefinitionSelection;

private:
    std::optional<Tarnwick::AdGameContext> adGameContext;
    Ref<IAdActivityApi> adApi;
};

class UIAdButton : public UIButton {
public:
    static void Describe(TypeBuilder<UIAdButton> type);

    /// The reaction to a watch that counted; the owning screen sets it.
    std::function<void(const Ref<IAdActivity>&)> AdWatched;
    /// Holds the button disabled and stops its periodic check.
    bool IsDisabled = false;

    int64_t AdActivityDefinitionId() const { return adActivityDefinitionId; }
    /// Checks the placement's state at once.
    void SetAdActivityDefinitionId(int64_t id);
    /// Each none takes the template's default; an empty text is a value.
    void InitGameContext(std::optional<std::string> gameContext, std::optional<std::string> referenceType = {},
                         std::optional<std::string> referenceSubType = {});
    const std::optional<Tarnwick::AdGameContext>& GetAdGameContext() const { return adGameContext; }
    /// Checks whether the placement can be used and shows it.
    Task<> Refresh();

    /// Seconds between two taps that count.
    float touchBlockDuration = 0.3f;
    /// Covers the screen with the blocking layer while an advertisement is requested and shown.
    bool showBlockingLayer = false;
    static constexpr float VisualUpdateDelay = 0.8f;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnUpdate() override;

private:
    Task<> CheckState();
    Task<> RunTap();
    /// Plays the advertisement and rewards a watch that counted, all under the blocking layer when it is used; the
    /// layer comes down on every way out.
    Task<> Watch(Ref<IAdActivity> activity);
    void ApplyState(AUIButtonState state);
    void ApplyAdFreeLook(bool isAdFree, bool freeCharges);
    Ref<IAdActivityApi> AdApi();
    bool IsProfileAdFree();

    Ref<Image> adImage;
    Ref<Image> adFreeImage;
    Ref<Label> optionalLimitText;
    int64_t adActivityDefinitionId = 0;
    /// The button's look while its placement has uses left that show no advertisement.
    Ref<Sprite> freeChargeSprite;
    float touchBlockCooldown = 0;
    Tarnwick::AdGameContext defaultAdGameContext;
    std::optional<Tarnwick::AdGameContext> adGameContext;
    Ref<IAdActivityApi> adApi;
    Ref<IPlayerProfileManager> profile;
    // The free-claim look among the button's own components, sought once: a window's button is checked each time
    // the window opens.
    Weak<AdFreeComponent> adFreeLook;
    bool adFreeLookSought = false;
    std::optional<AUIButtonState> currentState;
    std::optional<bool> isAdFreeSet;
    std::optional<bool> freeChargesSet;
    float visualUpdateTimer = 0;
};

}  // namespace Tarnwick
