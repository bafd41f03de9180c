// Overlays that stay on the screen over the game while the debug menu is closed, and the section that switches them
// on and off: one toggle for each overlay that the options list. The only overlay is the frame counter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "debug/menu/DebugMenuOptions.h"
#include "debug/menu/DebugSection.h"
#include "platform/math/Color.h"

namespace Quorvel {

class IDebugAlwaysOnTopElementView : public virtual Object {
public:
    virtual const std::string& Key() const = 0;
    virtual SceneObject* GetElementObject() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class BaseAOTView : public BaseBehaviour, public virtual IDebugAlwaysOnTopElementView {
public:
    static void Describe(TypeBuilder<BaseAOTView> type);

    const std::string& Key() const override { return key; }
    SceneObject* GetElementObject() const override { return GetSceneObject(); }
    void Show() override { OnShow(); }
    void Hide() override { OnHide(); }

    std::string key;

protected:
    virtual void OnShow() = 0;
    virtual void OnHide() = 0;
};

/// The frames a second, averaged over real time in windows of updateInterval seconds of game time, so that it stands
/// still while the game is paused.
class AOTFpsView final : public BaseAOTView {
public:
    static void Describe(TypeBuilder<AOTFpsView> type);

    /// One frame of the measure, with its game and real durations in seconds.
    void Measure(float gameSeconds, float realSeconds);

    Ref<DebugLabelView> labelView;
    Color goodFpsColor{0, 1, 0, 1};
    Color warningFpsColor{1, 0.92156863f, 0.015686275f, 1};
    Color badFpsColor{1, 0, 0, 1};
    float updateInterval = 0.5f;
    int32_t goodFpsThreshold = 60;
    int32_t warningFpsThreshold = 30;

protected:
    void OnShow() override;
    void OnHide() override;
    void OnUpdate() override;

private:
    float accumulatedFrameTime = 0;
    int32_t framesAccumulated = 0;
    float timeLeft = 0;
};

class DebugAOTView final : public BaseDebugSectionView {
public:
    static void Describe(TypeBuilder<DebugAOTView> type);

    const std::vector<Ref<IDebugSectionButton>>& Views() const { return views; }

    Ref<Transform> parent;

protected:
    void OnShow() override;
    void OnHide() override { Deactivate(); }
    void OnClear() override;

private:
    /// Buttons that arrive after the showing that asked for them ended are destroyed.
    struct Showing {
        bool ended = false;
    };

    Task<> TryCreateAOTAction(std::vector<DebugAOTElementModel> elements, std::shared_ptr<Showing> showing);

    std::vector<Ref<IDebugSectionButton>> views;
    std::shared_ptr<Showing> showing;
};

}  // namespace Quorvel
