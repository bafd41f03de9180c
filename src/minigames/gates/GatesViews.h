// The gates runner's interface parts: localised labels, the floating toast, the progress bars and gradients, the
// labels that follow gates and crowds on the screen, the canvas system that pools them, the game screen and its end
// views, the tween helpers and the effect that returns itself to its pool. All of it runs on the main thread.
#pragma once

#include <variant>

#include <optional>

#include "engine/pooling/Pooling.h"
#include "minigames/gates/GatesInterfaces.h"
#include "platform/math/Curve.h"
#include "platform/tween/Tweens.h"
#include "runtime/Guid.h"

namespace Quorvel {
class CanvasGroup;
class Image;
class Label;
class RectTransform;
}  // namespace Quorvel

namespace Tarnwick::Gates {

/// Tweens of interface elements, with the library's default ease.
namespace TweenExtensions {
Tween TweenFade(const Ref<CanvasGroup>& group, float alpha, float duration);
Tween TweenAnchorPos(const Ref<RectTransform>& rect, Vector2 end, float duration, bool snapping = false);
Tween TweenAnchorPosX(const Ref<RectTransform>& rect, float x, float duration, bool snapping = false);
Tween TweenAnchorPosY(const Ref<RectTransform>& rect, float y, float duration, bool snapping = false);
}  // namespace TweenExtensions

/// A label that may be localised by key, formatted with values, and upper- or lower-cased. Its text fills the values
/// as a composite format does: "{0}", "{1,6}" (a width), "{0:N0}" (a number format, "2,160"), "{{" for a brace.
class BaseText : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<BaseText> type);

    /// One value for the text's "{i}": a number keeps its kind, so that a number format applies to it.
    using FormatValue = std::variant<std::string, int64_t, double>;

    const std::string& Key() const { return key; }
    void SetKey(std::string value);
    /// The shown text; empty without a label.
    std::string Text() const;
    /// None shows the key.
    void SetText(std::optional<std::string> value);
    void SetValues(std::vector<FormatValue> formatValues);
    void Reload();
    void Refresh();
    void SetLocalization() { Refresh(); }
    std::string GetTranslation() const;
    Ref<Label> TextComponent() const;

    bool isLocalized = false;
    bool initOnAwake = false;
    bool hasKey = false;
    std::string key;
    bool allowEmptyKeyLocalization = false;
    std::string settingsKey = "default";
    bool applySettingOnAwake = false;
    bool toUpper = false;
    bool toLower = false;
    bool refreshOnEnable = false;
    bool isHibridLabel = false;

protected:
    void OnAwake() override;
    void OnEnableObject() override;
    void OnDestroyObject() override;

private:
    void SetupLocalization();
    /// Formats the shown text with the values, when there are values and a label.
    void FillValues();
    const Guid& GUID();

    Guid guid;
    bool isGuidExists = false;
    bool isInited = false;
    mutable Ref<Label> textComponent;
    std::vector<FormatValue> values;
};

class LabelView final : public BaseText {
public:
    static void Describe(TypeBuilder<LabelView> type);

    bool CopyToClipboard();
    bool CopyToClipboard(const std::function<std::string(const std::string&)>& parser);
};

/// The text that rises where a gate or trap changed the crowd, tinted by whether the change helps.
class ToastView final : public BaseBehaviour, public IToastView {
public:
    static void Describe(TypeBuilder<ToastView> type);

    void Show(const std::string& text, Vector3 position) override;
    Ref<SceneObject> ViewObject() const override;
    int32_t ID() const override { return IdentityOf(this); }
    void ClearView() override;
    void Hide();

    Ref<RectTransform> rectTransform;
    Ref<LabelView> labelView;
    Ref<CanvasGroup> canvasGroup;
    float duration = 1;
    Curve curve;
    float speed = 2;
    Ref<class UIGradient> gradient;
    Gradient positiveGradient;
    Gradient negativeGradient;

protected:
    void OnUpdate() override;

private:
    void ApplyGradient(const std::string& text);
    void UpdatePosition(float age);
    static Routine HideRoutine(Ref<ToastView> self);

    float spawnTime = 0;
    bool isComplete = false;
};

enum class ProgressBarType : int32_t { Horizontal, Vertical };
ENUM_NAMES(ProgressBarType, Horizontal, Vertical);
enum class ProgressBarFillType : int32_t { LtR_DtU, RtL_UtD };
ENUM_NAMES(ProgressBarFillType, LtR_DtU, RtL_UtD);

/// Fills by moving one anchor of a fill rectangle, with a value label.
class ProgressBarBase : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<ProgressBarBase> type);

    float Value() const { return currentValue; }
    void SetValue(float value);
    int32_t MaxValue() const { return maxValue; }
    void SetMaxValue(int32_t value);
    int32_t TextValueDif() const { return textValueDif; }
    void SetTextValueDif(int32_t value);
    /// Rounded halves to even.
    int32_t IntValue() const;
    void UpdateProgress();
    virtual void UpdateLabel();
    void AnimateValue(float from, float to, int32_t maximum, float duration, int32_t differenceFrom,
                      int32_t differenceTo, std::function<void()> onComplete = {}, float delay = 0, bool eased = false);
    void StopAnimation();

    std::string labelFormat = "{0}/{1}";
    Ref<BaseText> text;
    Ref<Image> imageFill;
    ProgressBarType type = ProgressBarType::Horizontal;
    ProgressBarFillType fillType = ProgressBarFillType::LtR_DtU;
    float offsetMaxX = 0;
    float offsetMinX = 0;
    Ref<RectTransform> rect;
    float minValue = 0.05f;

protected:
    void OnAwake() override;

    int32_t maxValue = 0;
    float currentValue = 0;
    int32_t textValueDif = 0;
    Tween animationTween;
};

/// Labels itself with the share done, in percent.
class StageProgressBar final : public ProgressBarBase {
public:
    static void Describe(TypeBuilder<StageProgressBar> type);
    void UpdateLabel() override;
};

/// Tints its object's graphics with a gradient.
class UIGradient final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<UIGradient> type);

    const Gradient& LinearGradient() const { return linearGradient; }
    void SetLinearGradient(Gradient value);

    Gradient linearGradient;
};

/// A gradient-coloured copy behind its object's graphics.
class ShadowGradient final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<ShadowGradient> type);
    static constexpr float MAX_EFFECT_DISTANCE = 600;

    Color EffectColor() const { return effectColor; }
    void SetEffectColor(Color value);
    Vector2 EffectDistance() const { return effectDistance; }
    /// Each axis is held within 600 units.
    void SetEffectDistance(Vector2 value);
    bool UseGraphicAlpha() const { return useGraphicAlpha; }
    void SetUseGraphicAlpha(bool value);
    void ApplyShadow();

    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
    Gradient linearGradient;

protected:
    void OnAwake() override { ApplyShadow(); }
};

/// Returns a short-lived effect to its pool some seconds after each spawn.
class AutoDespawnObject final : public Quorvel::Engine::PoolObjectInfo {
public:
    static void Describe(TypeBuilder<AutoDespawnObject> type);

    float duration = 2;

protected:
    void OnEnableObject() override;
    void OnDisableObject() override;
    void OnDestroyObject() override;

private:
    static Routine DespawnCoroutine(Ref<AutoDespawnObject> self);
    void StopDespawn();

    RoutineId autoDespawnCoroutine{};
};

/// A figure-maker's aid: ticking `test` paints the figure's model on the same object from red at its feet (height 0) to
/// green at height 1 and above, in the model's own space, so that the heights a rig's parts reach can be seen. Every
/// figure drawn from that model changes with it.
class MeshColor final : public Behaviour {
public:
    static void Describe(TypeBuilder<MeshColor> type);

    /// Cleared once the colours are applied.
    bool test = false;

    void ApplyMeshColors();

protected:
    void OnUpdate() override;
};

/// A label that follows a scene object on the screen: a gate's operation, or a finish step's value.
class GateUIView : public BaseBehaviour, public IGateUIView {
public:
    static void Describe(TypeBuilder<GateUIView> type);

    const std::string& Value() const override { return value; }
    void UpdateView(const std::string& text, const Ref<SceneObject>& follow) override;
    Ref<SceneObject> ViewObject() const override;
    int32_t ID() const override { return IdentityOf(this); }
    void ClearView() override;

    Ref<RectTransform> rectTransform;
    Ref<LabelView> labelView;
    /// In reference units, before canvas scaling.
    Vector3 anchorOffset;

protected:
    void OnLateUpdate() override;

private:
    void Place();

    Ref<Camera> mainCamera;
    float scaleFactor = 1;
    bool isActive = false;
    Weak<SceneObject> parent;
    std::string value;
};

class GameEndStepUIView final : public GateUIView {
public:
    static void Describe(TypeBuilder<GameEndStepUIView> type);
};

/// The number over a crowd, bouncing when it changes.
class MinionsCountUIView : public BaseBehaviour, public virtual IBasePoolableView {
public:
    static void Describe(TypeBuilder<MinionsCountUIView> type);

    void UpdateView(const std::string& text);
    void Hide();
    Ref<SceneObject> ViewObject() const override;
    int32_t ID() const override { return IdentityOf(this); }
    void ClearView() override;
    Ref<CanvasGroup> Container() const { return containerCanvas; }

    Ref<SceneObject> parent;
    Ref<RectTransform> rectTransform;
    Ref<LabelView> labelView;
    Vector3 anchorOffset;
    Ref<CanvasGroup> containerCanvas;

protected:
    void OnEnableObject() override;
    void OnLateUpdate() override;

private:
    void Place();

    Ref<Camera> mainCamera;
    bool isActive = false;
};

class EnemiesCountUIView final : public MinionsCountUIView, public IEnemiesCountUIView {
public:
    static void Describe(TypeBuilder<EnemiesCountUIView> type);

    using MinionsCountUIView::ClearView;
    using MinionsCountUIView::ID;
    using MinionsCountUIView::ViewObject;
    void UpdateView(const std::string& text, const Ref<SceneObject>& follow) override;
    void UpdateView(const std::string& text) override { MinionsCountUIView::UpdateView(text); }
    Ref<SceneObject> ViewObject() const override { return MinionsCountUIView::ViewObject(); }
    int32_t ID() const override { return MinionsCountUIView::ID(); }
    void ClearView() override { MinionsCountUIView::ClearView(); }
};

/// The run's canvas: the pooled labels keyed by id, the toasts and the blocking layer lifted once the path is ready.
class CanvasSystem final : public BaseMonoSystem<ICanvasSystem>, public ICanvasSystem {
public:
    static void Describe(TypeBuilder<CanvasSystem> type);

    Ref<Canvas> GetCanvas() const override { return canvas; }
    void TryDestroyView(int32_t id) override;
    void ShowToast(const std::string& text, Vector3 position) override;
    void OnRegister() override;
    size_t ViewCount() const { return views.size(); }

    Ref<Canvas> canvas;
    Ref<SceneObject> coreGameContent;
    Ref<SceneObject> blockingLayer;

protected:
    void TryCreateOrGetViewOf(int32_t id, std::string_view key, const std::function<void(const Ref<Object>&)>& callback,
                              const std::function<Ref<Object>(const Ref<SceneObject>&)>& find) override;

private:
    Task<> OnPathPrepared(Ref<GatesGameEvent> event);
    Quorvel::Engine::IPoolManager* Pools();

    std::map<int32_t, Ref<IBasePoolableView>> views;
    Ref<Quorvel::Engine::IPoolManager> poolManager;
};

/// Shows a won or a lost run.
class BaseMatchEndView : public BaseBehaviour, public IBaseMatchEndView {
public:
    static void Describe(TypeBuilder<BaseMatchEndView> type);

    void UpdateView(int32_t value) override;
    int32_t ID() const override { return IdentityOf(this); }
    void ClearView() override {}

    Ref<CanvasGroup> canvasGroup;
    Ref<SceneObject> headerObj;
    Ref<SceneObject> footerObj;

protected:
    Tween FadeIn();
};

class MatchEndFailView final : public BaseMatchEndView {
public:
    static void Describe(TypeBuilder<MatchEndFailView> type);
    void UpdateView(int32_t value) override;

    Ref<RectTransform> headerRect;
};

/// Counts the score up.
class MatchEndSuccessView final : public BaseMatchEndView {
public:
    static void Describe(TypeBuilder<MatchEndSuccessView> type);
    void UpdateView(int32_t value) override;

    Ref<RectTransform> headerRect;
    Ref<SceneObject> coinsContainer;
    Ref<LabelView> labelView;
    int32_t value = 0;
};

/// Brings the header and footer in once the path is ready, then lets the joystick take fingers; shows the end views
/// when the host asks for them.
class GatesGameScreen final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<GatesGameScreen> type);

    void OnRegisterEvents(const Ref<IGatesGameEventListener>& listener);

    Ref<RectTransform> headerRectTransform;
    Ref<RectTransform> footerRectTransform;
    Ref<BaseMatchEndView> successView;
    Ref<BaseMatchEndView> failView;

protected:
    void OnAwake() override;

private:
    Task<> OnPathPreparedAsync(Ref<GatesGameEvent> event);
    Task<> OnTimeIsUpAsync(Ref<GatesGameEvent> event);
    Task<> OnOutOfMinionsAsync(Ref<GatesGameEvent> event);
};

}  // namespace Tarnwick::Gates
