// The battle's windows on a stepped interface, with a wallet, a stage service and game data of their own.
#pragma once

#include "battle/model/stats/AbilityTree.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/stage/shared/StageMessages.h"
#include "platform/toolkit/Label.h"
#include "runtime/Waits.h"
#include "support/ads/BlankAdActivityApi.h"
#include "support/app_services/AppServices.h"
#include "support/currency/MemoryCurrencyApi.h"
#include "support/stage/BlankStageApi.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"
#include "ui/navigation/EmptyState.h"

namespace Tarnwick {

/// Answers each call as told; a revive can be held open to see what the window does meanwhile.
class ScriptedStageApi final : public BlankStageApi {
public:
    Task<Ref<ReviveResult>> UseRevive() override {
        ++revives;
        return reviveAnswer.GetTask();
    }
    Task<Ref<DoubledStageRewardResult>> DoubleRewards() override {
        ++doublings;
        const auto answer = Make<DoubledStageRewardResult>();
        answer->StageReward = doubled;
        co_return answer;
    }
    /// Answers in the frame after it is asked, as the in-process server does.
    Task<Ref<AbandonStageResult>> AbandonStage() override {
        ++abandons;
        co_await NextFrame();
        co_return Make<AbandonStageResult>();
    }
    /// Answers in the frame after the report, as the in-process server does.
    Task<Ref<WaveRewardResult>> GenerateWaveRewards(Ref<WaveRewardRequest> report) override {
        reports.push_back(report);
        co_await NextFrame();
        co_return waveAnswer;
    }

    TaskCompletionSource<Ref<ReviveResult>> reviveAnswer;
    Ref<IGameReward> doubled;
    int32_t revives = 0;
    int32_t doublings = 0;
    int32_t abandons = 0;
    Ref<WaveRewardResult> waveAnswer = Make<WaveRewardResult>();
    std::vector<Ref<WaveRewardRequest>> reports;
};

/// Every placement available, its limits met: a rewarded advertisement plays for `Seconds` of real time, as the
/// stand-in's panel does, and then counts as watched.
class PlayingAds final : public BlankAdActivityApi {
public:
    static constexpr float Seconds = 3;

    bool IsAdAvailable(const Ref<IAdActivity>&) const override { return true; }
    bool IsAdAvailable(int64_t) override { return true; }
    Task<std::pair<Ref<Result>, AdResult>> WatchRewardAd(Ref<IAdActivity>) override {
        ++watches;
        playing = true;
        co_await RealtimeDelaySeconds(Seconds);
        playing = false;
        co_return std::pair<Ref<Result>, AdResult>{Make<Result>(), AdResult{.Success = true, .ADData = "Local"}};
    }
    std::vector<Ref<IAdActivity>> GetAdsActivity() const override { return {activity}; }
    Ref<IAdActivity> GetAdsActivityByDefinition(const Selection<IAdActivityDefinition>&) override { return activity; }

    Ref<IAdActivity> activity = Make<IAdActivity>();
    int32_t watches = 0;
    bool playing = false;
};

namespace Probe {

/// A screen that the result windows and the leave question lead to; it keeps what it was opened with.
template <class Screen>
class Keeping : public Displayable<EmptyViewController> {
public:
    static inline Boxed lastData;

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override {
        lastData = info->Data();
        return CompletedTask();
    }
};

class MainState final : public Keeping<MainState> {};
class ElementalDungeonsState final : public Keeping<ElementalDungeonsState> {};

}  // namespace Probe

class WindowsTest : public UiTest {
protected:
    WindowsTest();

    template <class T>
    static Boxed Box(const Ref<T>& data) {
        return Boxed(Ref<Quorvel::Object>(data));
    }
    /// A tree of the battle, with one ability for each level.
    Ref<AbilityTree> Tree(int64_t id, std::string name, bool active, int32_t levels);
    Ref<CurrencyTransactionDefinition> Coins(int64_t currency, int32_t amount) const;
    /// The label on the first object of that name in the interface.
    Ref<Label> LabelOf(std::string_view objectName) const;
    /// An object on screen and what it must lie within.
    struct Placed {
        Ref<Transform> object;
        Ref<Transform> within;
    };
    /// Lays the interface out upright (540 x 960) and wide (1280 x 720) in turn and expects in each that every object
    /// lies within its bounds and over no other, and that no text overflows; then the default size is back.
    void ExpectPlacedUprightAndWide(const std::vector<Placed>& placed);
    /// Advertisements that play. No blocking layer covers the screen meanwhile: the window itself must take no tap.
    Ref<PlayingAds> UseAds();
    /// Taps the two together with two fingers, each first in turn, in one frame and 1 and 3 frames apart: `open` shows
    /// them before each, and `check` is told whether `first` came first, once the advertisement has had time to play.
    void TapTogetherEachWay(std::string_view first, std::string_view second, const std::function<void()>& open,
                            const std::function<void(bool firstCameFirst)>& check);

    AppServices services;
    TestTables tables;
    Ref<MemoryCurrencyApi> wallet = Make<MemoryCurrencyApi>();
    Ref<ScriptedStageApi> stages = Make<ScriptedStageApi>();
    static constexpr int64_t Gold = 1;
    static constexpr int64_t Gems = 2;
    std::vector<Ref<AbilityTreeDefinition>> treeDefinitions;
};

}  // namespace Tarnwick
