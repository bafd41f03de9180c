// The full-screen loading cover and the line that names the running build. The cover counts units of start-up work
// and moves its bar smoothly towards the share that is done. It is one of the root's managers.
#pragma once

#include <optional>

#include "data/assets/ILoadingOverlayComponent.h"
#include "framework/core/IManager.h"
#include "game/version/GameVersion.h"
#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Fwd.h"
#include "platform/tween/Tween.h"

namespace Tarnwick {

using namespace Quorvel;

class LoadingOverlayComponent final : public Behaviour, public ILoadingOverlayComponent, public IManager {
public:
    static void Describe(TypeBuilder<LoadingOverlayComponent> type);

    Task<> Initialize() override;

    Task<Ref<ILoadingOverlayComponent>> Show(bool useFade) override;
    void Hide() override;
    void TrackOnCompleted(const std::vector<Task<>>& preload, const std::vector<std::string>& texts) override;
    Task<> TrackTimed(Task<> task, std::string text, float duration) override;
    Task<> TrackOnCompleted(Task<> task, std::string text) override;
    Task<> IsProgressBarDone() override;
    void SetProgress(int64_t bytesDownloaded, int64_t bytesTotal, std::string text) override;
    void AddToTotalTasks(int32_t count) override { totalTasks += count; }
    void AddToTotalTasks() override { totalTasks += 1; }
    void AddToTasksDone() override { tasksDone += 1; }
    void SetText(std::string text) override;
    void SetVariant() override;

    /// The share that the bar is heading for.
    float TargetPercentage() const { return totalProgressbarPercentage; }
    int32_t TasksDone() const { return tasksDone; }
    int32_t TotalTasks() const { return totalTasks; }

private:
    void SetPercentage(float percentage, float duration, bool previouslyFake);
    float Fraction() const { return static_cast<float>(tasksDone) / static_cast<float>(totalTasks); }
    void ShowOnBar(float value);
    /// While the cover is up, the connection's line stands at `connectionPlace`, among the cover's own lines, where
    /// no top bar is there to stand under; once it is down, the line goes back to where the screens have it.
    void PlaceConnectionLine(bool covered);
    Task<> WatchPreload(Task<> task, std::shared_ptr<int32_t> counter, size_t count,
                        std::shared_ptr<const std::vector<std::string>> texts);

    /// An image that fills from the left.
    Ref<Image> progressBar;
    Ref<Label> loadingInfoText;
    Ref<CanvasGroup> cg;
    float fadeTime = 0.2f;
    Ref<GameVersionComponent> gameVersionComponent;
    /// The connection's line, of another canvas, and where it stands while the cover is up.
    Ref<RectTransform> connectionLine;
    Ref<RectTransform> connectionPlace;

    int32_t totalTasks = 0;
    int32_t tasksDone = 0;
    float totalProgressbarPercentage = 0;
    Tween currentTween;
    /// Where the line stood before the cover took it: anchors, pivot, position and size.
    struct Placement {
        Vector2 AnchorMin, AnchorMax, Pivot, Position, SizeDelta;
    };
    std::optional<Placement> lineHome;
};

}  // namespace Tarnwick
