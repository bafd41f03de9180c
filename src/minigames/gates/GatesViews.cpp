/*
 * Shows the run's interface: localized labels, toasts, progress bars, gradients, labels that
 * follow scene objects, the canvas that lends them out, and the end screens. CanvasSystem takes a
 * view from the pool, files it by id and hands it to a callback; destroying it clears the view and
 * gives it back, so a view must reset its own state each time it is shown. Following labels are
 * placed once on update and again in each late update while active. GatesGameScreen listens for
 * run events and starts the end views. Animations mostly hold weak references, so a view may
 * vanish while one runs.
 */
#include "minigames/gates/GatesViews.h"

#include <algorithm>
#include <cmath>

#include "engine/coroutines/CoroutineManager.h"
#include "engine/coroutines/YieldHelper.h"
#include "engine/localization/Localization.h"
#include "framework/logging/Log.h"
#include "framework/threading/Dispatcher.h"
#include "platform/device/Device.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/RectTransform.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/Text.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick::Gates {

using Quorvel::Engine::IPoolManager;

namespace {

Ref<ILocalizationManager> Localization() {
    return InstanceProvider::TryGet<ILocalizationManager>();
}

Ref<IPoolManager> RunPools() {
    return InstanceProvider::TryGet<IPoolManager>();
}

// Up past the size with an overshoot, and back to it with the plain ease, so that it never dips below its size.
void Pulse(const Ref<SceneObject>& object, float up, float upSeconds, float backSeconds) {
    // MinionsCountUIView passes null when it has no label, so this test is part of the contract.
    if (!object) return;
    Tweens::Scale(object, up, upSeconds)
        .Eased(Ease::OutBack)
        .OnComplete([weak = Weak<SceneObject>(object), backSeconds] {
            // The way back starts only if the object outlived the way up; the weak reference keeps
            // the tween from holding it.
            if (const auto held = weak.Lock()) Tweens::Scale(held, 1, backSeconds);
        });
}

Vector2 Snapped(Vector2 value, bool snapping) {
    return snapping ? Vector2{std::round(value.x), std::round(value.y)} : value;
}

}  // namespace

Tween TweenExtensions::TweenFade(const Ref<CanvasGroup>& group, float alpha, float duration) {
    return Tweens::Fade(group, alpha, duration);
}

// Drives a progress t from 0 to 1 and writes both axes from the start captured at the call. Going
// from 100 to 300, t = 0.25 gives 150. Anything else that moves the rect meanwhile is overwritten.
Tween TweenExtensions::TweenAnchorPos(const Ref<RectTransform>& rect, Vector2 end, float duration, bool snapping) {
    if (!rect) return {};
    const Vector2 start = rect->GetAnchoredPosition();
    // The rect is passed as the tween's target object, while the callback holds it weakly.
    return Tweens::Value(Ref<Object>(rect), 0.0f, 1.0f, duration,
                         [weak = Weak<RectTransform>(rect), start, end, snapping](float t) {
                             if (const auto held = weak.Lock())
                                 held->SetAnchoredPosition(Snapped(start + (end - start) * t, snapping));
                         });
}

// Writes x alone and reads y afresh at each step, so it can run beside a tween of the other axis.
Tween TweenExtensions::TweenAnchorPosX(const Ref<RectTransform>& rect, float x, float duration, bool snapping) {
    if (!rect) return {};
    const float start = rect->GetAnchoredPosition().x;
    return Tweens::Value(
        Ref<Object>(rect), 0.0f, 1.0f, duration, [weak = Weak<RectTransform>(rect), start, x, snapping](float t) {
            const auto held = weak.Lock();
            if (!held) return;
            const float value = start + (x - start) * t;
            held->SetAnchoredPosition({snapping ? std::round(value) : value, held->GetAnchoredPosition().y});
        });
}

// The mirror of TweenAnchorPosX. The end views use it to drop a header from 800 to -100: at t =
// 0.5 it stands at 350.
Tween TweenExtensions::TweenAnchorPosY(const Ref<RectTransform>& rect, float y, float duration, bool snapping) {
    if (!rect) return {};
    const float start = rect->GetAnchoredPosition().y;
    return Tweens::Value(
        Ref<Object>(rect), 0.0f, 1.0f, duration, [weak = Weak<RectTransform>(rect), start, y, snapping](float t) {
            const auto held = weak.Lock();
            if (!held) return;
            const float value = start + (y - start) * t;
            held->SetAnchoredPosition({held->GetAnchoredPosition().x, snapping ? std::round(value) : value});
        });
}

// Labels.

void BaseText::Describe(TypeBuilder<BaseText> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(isLocalized), FIELD(initOnAwake), FIELD(hasKey), FIELD(key),
                                      FIELD(allowEmptyKeyLocalization), FIELD(settingsKey), FIELD(applySettingOnAwake),
                                      FIELD(toUpper), FIELD(toLower), FIELD(refreshOnEnable), FIELD(isHibridLabel));
}

// Found on first use and cached. As long as no Label is found, each call looks again.
Ref<Label> BaseText::TextComponent() const {
    if (!textComponent) textComponent = GetComponent<Label>();
    return textComponent;
}

std::string BaseText::Text() const {
    const auto label = TextComponent();
    return label ? label->GetText() : std::string();
}

// No value means the key itself is shown. The stored key and values stay as they are, so a later
// Refresh replaces text set here.
void BaseText::SetText(std::optional<std::string> value) {
    std::string shown = value ? *std::move(value) : key;
    // Lower case wins when both flags are set.
    if (toLower) {
        shown = Text::ToLower(shown);
    } else if (toUpper) {
        shown = Text::ToUpper(shown);
    }
    if (const auto label = TextComponent()) label->SetText(std::move(shown));
}

void BaseText::SetKey(std::string value) {
    key = std::move(value);
    Refresh();
}

// Falls back to a visible marker rather than failing: with key "gate_title" and no manager, no
// translation or a thrown std::exception, the result is "missing: gate_title".
std::string BaseText::GetTranslation() const {
    try {
        const auto texts = Localization();
        const auto text = texts ? texts->Get(key) : std::nullopt;
        if (text) return *text;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"GetTranslation", "BaseText"});
    }
    return "missing: " + key;
}

void BaseText::Refresh() {
    try {
        // A hybrid label without a key keeps the text it was given, which would otherwise be
        // replaced by the missing marker.
        if (isHibridLabel && key.empty()) return;
        SetText(GetTranslation());
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"Refresh", "BaseText"});
    }
}

// The order matters: Refresh brings back the translated pattern with its placeholders, and
// FillValues then consumes them.
void BaseText::Reload() {
    Refresh();
    FillValues();
}

// Uses the text now on the label as the pattern, so the pattern has to be put back before a second
// fill; once filled, the placeholders are gone.
void BaseText::FillValues() {
    if (values.empty() || !TextComponent()) return;
    std::vector<FormatArgument> arguments;
    arguments.reserve(values.size());
    for (const auto& value : values) {
        // Each held alternative is turned into a FormatArgument in the order given, which is the
        // order the pattern's indexes refer to.
        arguments.push_back(std::visit([](const auto& held) { return FormatArgument(held); }, value));
    }
    try {
        SetText(FormatList(Text(), arguments));
    } catch (const std::exception& error) {
        // A text whose pattern does not fit its values stays as translated.
        Log::Error(error, {}, {}, {}, LogSite{"Reload", "BaseText"});
    }
}

// Before OnAwake the values are only stored and the pattern shown; OnAwake does the filling.
// Afterwards the fill happens at once.
void BaseText::SetValues(std::vector<FormatValue> formatValues) {
    values = std::move(formatValues);
    Refresh();
    if (isInited) FillValues();
}

// Made on first request and then fixed, because the language registration is filed under it and
// must be removed under the same id.
const Guid& BaseText::GUID() {
    if (!isGuidExists) {
        guid = Guid::NewGuid();
        isGuidExists = true;
    }
    return guid;
}

void BaseText::SetupLocalization() {
    // An empty key stops the set-up unless allowEmptyKeyLocalization is on; such a label gets no
    // language callback either.
    if (!isLocalized || (key.empty() && !allowEmptyKeyLocalization)) return;
    Refresh();
    if (const auto texts = Localization()) {
        // A weak reference keeps the registration from holding the label, and a language change
        // after its end does nothing.
        const Weak<BaseText> self(this);
        texts->OnLangugeChangeRegistration(GUID(), [self] {
            if (const auto held = self.Lock()) held->Reload();
        });
    }
}

void BaseText::OnAwake() {
    BaseBehaviour::OnAwake();
    GUID();
    TextComponent();
    SetupLocalization();
    // The text that stands now is filled, as given before creation or just translated; no second translation.
    FillValues();
    // Set last, so that SetValues leaves the filling to this method until the translated pattern
    // is in place.
    isInited = true;
}

void BaseText::OnEnableObject() {
    BaseBehaviour::OnEnableObject();
    if (refreshOnEnable) Refresh();
}

void BaseText::OnDestroyObject() {
    BaseBehaviour::OnDestroyObject();
    // Tests the flag instead of calling GUID(), which would make a fresh id that nothing was
    // registered under.
    if (!isLocalized || !isGuidExists) return;
    if (const auto texts = Localization()) texts->OnLaguageChangeUnregister(guid);
}

void LabelView::Describe(TypeBuilder<LabelView> type) {
    type.Base<BaseText>();
}

bool LabelView::CopyToClipboard() {
    Device::SetClipboard(Text());
    return true;
}

// An empty parser returns false and leaves the clipboard as it was.
bool LabelView::CopyToClipboard(const std::function<std::string(const std::string&)>& parser) {
    if (!parser) return false;
    Device::SetClipboard(parser(Text()));
    return true;
}

// The toast.

void ToastView::Describe(TypeBuilder<ToastView> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(rectTransform), FIELD(labelView), FIELD(canvasGroup), FIELD(duration),
                                      FIELD(curve), FIELD(speed), FIELD(gradient), FIELD(positiveGradient),
                                      FIELD(negativeGradient));
}

Ref<SceneObject> ToastView::ViewObject() const {
    return Ref<SceneObject>(GetSceneObject());
}

// One '+', 'x' or '^' anywhere in the text picks the positive gradient: "+5" and "x2" are
// positive, "-5" and an empty text negative.
void ToastView::ApplyGradient(const std::string& text) {
    if (!gradient) return;
    const bool positive = text.find_first_of("+x^") != std::string::npos;
    gradient->SetLinearGradient(positive ? positiveGradient : negativeGradient);
}

// Restarts a toast that may have been used before. Flag, spawn time, scale, place and alpha are
// reset while CanvasSystem still keeps the object inactive, so nothing from the last use is seen.
// The x and y of the position are taken as an anchored position; z is dropped.
void ToastView::Show(const std::string& text, Vector3 position) {
    ApplyGradient(text);
    isComplete = false;
    spawnTime = FrameTime::Now();
    GetTransform()->SetLocalScale(Vector3::Zero);
    if (rectTransform) rectTransform->SetAnchoredPosition({position.x, position.y});
    if (labelView) labelView->SetText(text);
    if (canvasGroup) canvasGroup->SetAlpha(0);
    GetSceneObject()->SetActive(true);
    Tweens::Scale(Ref<SceneObject>(GetSceneObject()), 1, 0.8f).Eased(Ease::OutBack);
    if (canvasGroup) Tweens::Fade(canvasGroup, 1, 0.8f);
}

// The curve gives the step for each update, not a height: a value of 0.5 with speed 4 adds 2 units
// per call. From 1 upwards the toast stands still, which is also the case for a curve without
// keys.
void ToastView::UpdatePosition(float age) {
    const float rise = curve.Keys.empty() ? 1 : curve.Evaluate(age);
    if (rise < 1 && rectTransform) {
        const Vector2 at = rectTransform->GetAnchoredPosition();
        rectTransform->SetAnchoredPosition({at.x, at.y + rise * speed});
    }
}

void ToastView::OnUpdate() {
    BaseBehaviour::OnUpdate();
    const float age = FrameTime::Now() - spawnTime;
    if (age < duration) {
        UpdatePosition(age);
    } else {
        // Reached on each update until the toast goes back to the pool; Hide lets only the first
        // call through.
        Hide();
    }
}

void ToastView::Hide() {
    // Reads the old flag and sets it in one step, so the object is returned to the pool once per
    // showing.
    if (std::exchange(isComplete, true)) return;
    if (const auto routines = InstanceProvider::TryGet<ICoroutineManager>())
        StartRunRoutine(*routines, HideRoutine(Ref<ToastView>(this)));
}

// Takes a strong reference because the routine outlives the call that started it.
Routine ToastView::HideRoutine(Ref<ToastView> self) {
    if (self->canvasGroup) Tweens::Fade(self->canvasGroup, 0, 0.2f);
    // The wait equals the fade, so the toast is invisible by the time the pool takes it. The scene
    // object is tested afterwards, as it may be gone by then.
    co_yield YieldHelper::WaitForSecond(0.2f);
    if (const auto pools = RunPools(); pools && self->GetSceneObject())
        pools->Return(Ref<SceneObject>(self->GetSceneObject()), true);
}

void ToastView::ClearView() {
    if (canvasGroup) canvasGroup->SetAlpha(0);
    if (labelView) labelView->SetText(std::string());
}

// Progress bars.

void ProgressBarBase::Describe(TypeBuilder<ProgressBarBase> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(labelFormat), FIELD(text), FIELD(imageFill), FIELD(type), FIELD(fillType),
                                      FIELD(offsetMaxX), FIELD(offsetMinX), FIELD(rect), FIELD(minValue));
}

void ProgressBarBase::OnAwake() {
    BaseBehaviour::OnAwake();
    if (rect && imageFill) rect = Ref<RectTransform>(imageFill->GetRectTransform());
}

// An equal value costs no layout or label work. The comparison is exact, so the smallest change
// redraws.
void ProgressBarBase::SetValue(float value) {
    if (value == currentValue) return;
    currentValue = value;
    UpdateProgress();
}

void ProgressBarBase::SetMaxValue(int32_t value) {
    if (value == maxValue) return;
    maxValue = value;
    UpdateProgress();
}

void ProgressBarBase::SetTextValueDif(int32_t value) {
    if (value == textValueDif) return;
    textValueDif = value;
    UpdateProgress();
}

int32_t ProgressBarBase::IntValue() const {
    return Numeric::RoundToInt(currentValue);
}

// Turns value over maximum into an anchor position, so the fill resizes with its parent and needs
// no pixel widths. The label follows at the end, except when the fraction is NaN.
void ProgressBarBase::UpdateProgress() {
    if (rect) {
        float fraction = currentValue / static_cast<float>(maxValue);
        // 0 of 0 is NaN and leaves fill and label as they stand. A positive value over 0 is
        // infinite and the clamp below makes it 1.
        if (std::isnan(fraction)) return;
        // The minimum applies only above zero: with minValue 0.1, 2 of 100 is drawn as 0.1, while
        // 0 stays empty.
        if (fraction > 0) fraction = std::clamp(fraction, minValue, 1.0f);
        // Only the horizontal offsets are set; the vertical ones are read back and kept.
        rect->SetOffsetMax({offsetMaxX, rect->GetOffsetMax().y});
        rect->SetOffsetMin({offsetMinX, rect->GetOffsetMin().y});
        const bool horizontal = type == ProgressBarType::Horizontal;
        // Here the far edge moves and the fill grows from the left or the bottom.
        if (fillType == ProgressBarFillType::LtR_DtU) {
            const Vector2 anchor = rect->GetAnchorMax();
            rect->SetAnchorMax(horizontal ? Vector2{fraction, anchor.y} : Vector2{anchor.x, fraction});
        } else {
            // Here the near edge moves instead: a fraction of 0.3 puts the lower anchor at 0.7, so
            // the fill grows from the right or the top.
            const Vector2 anchor = rect->GetAnchorMin();
            rect->SetAnchorMin(horizontal ? Vector2{1 - fraction, anchor.y} : Vector2{anchor.x, 1 - fraction});
        }
    }
    UpdateLabel();
}

void ProgressBarBase::UpdateLabel() {
    if (!text) return;
    text->SetText(Format(labelFormat, IntValue() + textValueDif, maxValue));
}

// Runs the bar from one value to another, with the label's difference moving alongside. The start
// state is drawn at once, so during a delay the bar already stands at the first value.
void ProgressBarBase::AnimateValue(float from, float to, int32_t maximum, float duration, int32_t differenceFrom,
                                   int32_t differenceTo, std::function<void()> onComplete, float delay, bool eased) {
    // The fields are written directly to draw once for all three, and to draw even when none of
    // them changed.
    maxValue = maximum;
    currentValue = from;
    textValueDif = differenceFrom;
    UpdateProgress();
    // An earlier animation has to end before the new one is made, or both would write the value in
    // turn.
    StopAnimation();
    const Weak<ProgressBarBase> self(this);
    animationTween =
        Tweens::Value(Ref<Object>(this), 0.0f, 1.0f, duration, [self, from, to, differenceFrom, differenceTo](float p) {
            const auto held = self.Lock();
            if (!held) return;
            // Keeps the shown value between both ends even if an ease overshoots.
            p = std::clamp(p, 0.0f, 1.0f);
            held->SetValue(from + p * (to - from));
            // Equal ends skip the work. Otherwise the difference is rounded at each step: from 0
            // to 10, p = 0.5 gives 5.
            if (differenceFrom != differenceTo)
                held->SetTextValueDif(Numeric::RoundToInt(differenceFrom + p * (differenceTo - differenceFrom)));
        });
    // A rising bar slows towards its end; a falling one starts slowly and speeds up.
    if (eased) animationTween = animationTween.Eased(from <= to ? Ease::OutQuint : Ease::InQuint);
    if (delay > 0) animationTween = animationTween.Delayed(delay);
    if (onComplete) animationTween = animationTween.OnComplete(std::move(onComplete));
}

// The bar stays at the value it had reached. The handle is emptied, so a second call finds nothing
// to end.
void ProgressBarBase::StopAnimation() {
    if (animationTween.IsAlive()) animationTween.Kill();
    animationTween = {};
}

void StageProgressBar::Describe(TypeBuilder<StageProgressBar> type) {
    type.Base<ProgressBarBase>();
}

// Gives the format one argument, a percentage, where the base gives two; the text difference plays
// no part. 1 of 4 gives 25, and a maximum of 0 gives 0 instead of a division by zero.
void StageProgressBar::UpdateLabel() {
    if (!text) return;
    const int32_t percent = maxValue == 0 ? 0 : Numeric::ToInt(Value() / static_cast<float>(maxValue) * 100);
    text->SetText(Format(labelFormat, percent));
}

// Gradients.

void UIGradient::Describe(TypeBuilder<UIGradient> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(linearGradient));
}

// Tints each Graphic on this object from the two ends of the gradient alone; keys in between are
// stored but don't reach the tint.
void UIGradient::SetLinearGradient(Gradient value) {
    linearGradient = std::move(value);
    for (const auto& graphic : GetComponents<Graphic>()) {
        graphic->ColorGradient = TintGradient{linearGradient.Evaluate(0), linearGradient.Evaluate(1), false};
    }
}

void ShadowGradient::Describe(TypeBuilder<ShadowGradient> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(effectColor), FIELD(effectDistance), FIELD(useGraphicAlpha),
                                      FIELD(linearGradient));
}

void ShadowGradient::SetEffectColor(Color value) {
    effectColor = value;
    ApplyShadow();
}

void ShadowGradient::SetUseGraphicAlpha(bool value) {
    useGraphicAlpha = value;
    ApplyShadow();
}

// Clamps first and compares after, so asking for more than the limit while already at it changes
// nothing.
void ShadowGradient::SetEffectDistance(Vector2 value) {
    value.x = std::clamp(value.x, -MAX_EFFECT_DISTANCE, MAX_EFFECT_DISTANCE);
    value.y = std::clamp(value.y, -MAX_EFFECT_DISTANCE, MAX_EFFECT_DISTANCE);
    const Vector2 change = value - effectDistance;
    // The squared length is compared, so 1e-10 stands for a move shorter than 0.00001.
    if (change.x * change.x + change.y * change.y < 1e-10f) return;
    effectDistance = value;
    ApplyShadow();
}

// Copies the settings to a ShadowEffect on the same object, adding one the first time. Called by
// the setters, so a field written directly shows only after the next of them.
void ShadowGradient::ApplyShadow() {
    if (!GetSceneObject()) return;
    auto shadow = GetComponent<ShadowEffect>();
    if (!shadow) shadow = GetSceneObject()->AddComponent<ShadowEffect>();
    shadow->Distance = effectDistance;
    shadow->EffectColor = effectColor;
    // Each vertex of the copy takes the gradient at its own height across the graphic, raised by the offset.
    if (linearGradient.Keys.empty()) {
        // The effect may still hold a gradient from an earlier call, which has to be cleared when
        // this one has no keys.
        shadow->Gradient.reset();
    } else {
        shadow->Gradient = linearGradient;
    }
    shadow->GradientRise = effectDistance.y;
}

// The height paint.

void MeshColor::Describe(TypeBuilder<MeshColor> type) {
    type.Base<Behaviour>().Fields(FIELD(test));
}

// The flag works as a one-time switch: setting it paints on the next update. It is cleared before
// painting, so a paint that throws isn't repeated each update.
void MeshColor::OnUpdate() {
    if (!test) return;
    test = false;
    ApplyMeshColors();
}

void MeshColor::ApplyMeshColors() {
    const auto renderer = GetComponent<ModelRenderer>();
    if (!renderer || !renderer->Model) return;
    renderer->Model->PaintVertices([](Vector3 position) {
        // Height 0 is red and height 1 green; 0.25 gives (0.75, 0.25, 0). Heights outside that
        // range take the nearer end's colour.
        const float t = std::clamp(position.y, 0.f, 1.f);
        return Color{1 - t, t, 0, 1};
    });
}

// The returning effect.

void AutoDespawnObject::Describe(TypeBuilder<AutoDespawnObject> type) {
    type.Base<Quorvel::Engine::PoolObjectInfo>().Fields(FIELD(duration));
}

// Each enabling starts a new countdown, so an object reused from the pool gets its full duration
// again.
void AutoDespawnObject::OnEnableObject() {
    PoolObjectInfo::OnEnableObject();
    if (const auto routines = InstanceProvider::TryGet<ICoroutineManager>())
        autoDespawnCoroutine = StartRunRoutine(*routines, DespawnCoroutine(Ref<AutoDespawnObject>(this)));
}

// Can be called with no countdown running: the empty id skips the stop, so disabling and then
// destroying the object does no harm.
void AutoDespawnObject::StopDespawn() {
    if (autoDespawnCoroutine != RoutineId{}) {
        if (const auto routines = InstanceProvider::TryGet<ICoroutineManager>())
            routines->StopCoroutine(autoDespawnCoroutine);
    }
    autoDespawnCoroutine = {};
}

void AutoDespawnObject::OnDisableObject() {
    PoolObjectInfo::OnDisableObject();
    // An object put away early must lose its countdown, or the old one would return it in the
    // middle of its next use.
    StopDespawn();
}

void AutoDespawnObject::OnDestroyObject() {
    PoolObjectInfo::OnDestroyObject();
    StopDespawn();
}

Routine AutoDespawnObject::DespawnCoroutine(Ref<AutoDespawnObject> self) {
    co_yield YieldHelper::WaitForSecond(self->duration);
    // Cleared before the return: if that disables the object, StopDespawn finds no id and doesn't
    // stop the routine it is being called from.
    self->autoDespawnCoroutine = {};
    try {
        const auto pools = RunPools();
        // Only an object with a pool key goes back; one without a key stays where it is after the
        // countdown.
        if (self->GetSceneObject() && !self->Key().empty() && pools)
            pools->Return(Ref<Quorvel::SceneObject>(self->GetSceneObject()), true);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"DespawnCoroutine", "AutoDespawnObject"});
    }
}

// Floating labels.

void GateUIView::Describe(TypeBuilder<GateUIView> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(rectTransform), FIELD(labelView), FIELD(anchorOffset));
}

void GameEndStepUIView::Describe(TypeBuilder<GameEndStepUIView> type) {
    type.Base<GateUIView>();
}

Ref<SceneObject> GateUIView::ViewObject() const {
    return Ref<SceneObject>(GetSceneObject());
}

// Binds the label to a text and an object to follow, then places it in the same call so that it
// doesn't appear at its old spot first.
void GateUIView::UpdateView(const std::string& text, const Ref<SceneObject>& follow) {
    try {
        value = text;
        parent = follow;
        // The camera is looked up once and kept; while none is found, each update tries again.
        if (!mainCamera) {
            const auto cameras = System<ICameraSystem>();
            mainCamera = cameras ? cameras->GetCamera() : nullptr;
        }
        const auto canvasSystem = System<ICanvasSystem>();
        const auto canvas = canvasSystem ? canvasSystem->GetCanvas() : nullptr;
        // Read once per update here and reused by Place; it is 1 when there is no canvas to ask.
        scaleFactor = Systems() ? (canvas ? canvas->GetScaleFactor() : 1) : 1;
        if (labelView) labelView->SetText(text);
        GetSceneObject()->SetActive(true);
        isActive = true;
        Place();
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"UpdateView", "GateUIView"});
    }
}

// Projects the followed object to the screen and adds the offset in canvas units: screen x 300,
// offset 20 and scale 0.5 give 310. If the object or camera is missing, the label stays where it
// is.
void GateUIView::Place() {
    const auto follow = parent.Lock();
    if (!mainCamera || !follow) return;
    const Vector3 screen = mainCamera->WorldToScreenPoint(follow->GetTransform()->GetPosition());
    GetTransform()->SetPosition((screen + anchorOffset * scaleFactor).WithZ(0));
}

// Runs in the late update, so that the label follows the place its object reached in this frame.
void GateUIView::OnLateUpdate() {
    if (isActive) Place();
}

void GateUIView::ClearView() {
    // Ends the placing in OnLateUpdate until UpdateView sets the flag again.
    isActive = false;
    if (labelView) labelView->SetKey(std::string());
    GetSceneObject()->SetActive(false);
}

void MinionsCountUIView::Describe(TypeBuilder<MinionsCountUIView> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(parent), FIELD(rectTransform), FIELD(labelView), FIELD(anchorOffset),
                                      FIELD(containerCanvas));
}

Ref<SceneObject> MinionsCountUIView::ViewObject() const {
    return Ref<SceneObject>(GetSceneObject());
}

void MinionsCountUIView::UpdateView(const std::string& text) {
    try {
        if (!mainCamera) {
            const auto cameras = System<ICameraSystem>();
            mainCamera = cameras ? cameras->GetCamera() : nullptr;
        }
        const auto label = labelView ? Ref<SceneObject>(labelView->GetSceneObject()) : nullptr;
        // The pulse scales the label's object, while OnEnableObject scales the view's own.
        Pulse(label, 1.15f, 0.25f, 0.15f);
        if (labelView) labelView->SetText(text);
        GetSceneObject()->SetActive(true);
        isActive = true;
        Place();
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"UpdateView", "MinionsCountUIView"});
    }
}

// Fades the container but leaves the view active, so placing goes on underneath.
void MinionsCountUIView::Hide() {
    if (containerCanvas) TweenExtensions::TweenFade(containerCanvas, 0, 0.5f);
}

void MinionsCountUIView::ClearView() {
    isActive = false;
    if (labelView) labelView->SetKey(std::string());
    // The whole label goes, its plate with its number: a pooled label that only lost its number came back to the next
    // pack as an empty plate, since showing it again shows the view and not the number inside it.
    GetSceneObject()->SetActive(false);
}

// Only the end scale is given; the view grows or shrinks from whatever scale it has when enabled.
void MinionsCountUIView::OnEnableObject() {
    BaseBehaviour::OnEnableObject();
    Tweens::Scale(Ref<SceneObject>(GetSceneObject()), 1, 0.15f).Eased(Ease::OutBack);
}

void MinionsCountUIView::Place() {
    const auto follow = parent;
    if (!mainCamera || !follow) return;
    const auto canvasSystem = System<ICanvasSystem>();
    const auto canvas = canvasSystem ? canvasSystem->GetCanvas() : nullptr;
    const float scale = canvas ? canvas->GetScaleFactor() : 1;
    const Vector3 screen = mainCamera->WorldToScreenPoint(follow->GetTransform()->GetPosition());
    // Without a rectTransform the view's own transform is moved.
    const auto target = rectTransform ? Ref<Transform>(rectTransform) : Ref<Transform>(GetTransform());
    Vector3 placed = (screen + anchorOffset * scale).WithZ(0);
    // A crowd at the road's edge reaches past the picture's side: its count stays whole on the screen beside it.
    if (const auto rect = RectTransform::Of(*target)) {
        // Half the drawn width in screen pixels: a rect of 200 at canvas scale 0.5 and own scale 1
        // gives 50. On a display 1080 wide, x is then held between 50 and 1030.
        const float half = rect->GetRect().width * scale * target->GetLocalScale().x / 2;
        const float width = static_cast<float>(Display::Width());
        // A label as wide as the display skips the clamp, whose lower bound would otherwise pass
        // the upper one, which std::clamp doesn't allow.
        if (width > 2 * half) placed.x = std::clamp(placed.x, half, width - half);
    }
    target->SetPosition(placed);
}

void MinionsCountUIView::OnLateUpdate() {
    if (isActive) Place();
}

void EnemiesCountUIView::Describe(TypeBuilder<EnemiesCountUIView> type) {
    type.Base<MinionsCountUIView>();
}

void EnemiesCountUIView::UpdateView(const std::string& text, const Ref<SceneObject>& follow) {
    // Set before the base call, which places the label at once and needs the new object to follow.
    parent = follow;
    MinionsCountUIView::UpdateView(text);
}

// The canvas.

Ref<Object> ICanvasSystem::FindOnObject(const Ref<SceneObject>& object, const std::function<bool(Object*)>& fits) {
    if (!object) return nullptr;
    for (const auto& component : object->GetComponents<Component>()) {
        if (fits(component.Get())) return Ref<Object>(component);
    }
    return nullptr;
}

void CanvasSystem::Describe(TypeBuilder<CanvasSystem> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(canvas), FIELD(coreGameContent), FIELD(blockingLayer));
}

// Keeps the manager once found and asks again while there is none, so callers have to test the
// result for null.
IPoolManager* CanvasSystem::Pools() {
    if (!poolManager) poolManager = RunPools();
    return poolManager.Get();
}

void CanvasSystem::OnRegister() {
    const auto listener = EventListener();
    // Unlike the screen below, which skips registration without a listener, the canvas refuses to
    // register.
    if (!listener) throw InvalidOperationException("The run has no event listener");
    Subscribe(listener, GatesGameEventKey::ON_PATH_PREPARED, &CanvasSystem::OnPathPrepared);
}

Task<> CanvasSystem::OnPathPrepared(Ref<GatesGameEvent>) {
    // Logged under the hook that subscribed it.
    return OnMainThread("OnRegister", [this] {
        if (blockingLayer) blockingLayer->SetActive(false);
    });
}

namespace {

/// A view from the pool keeps where it stands and its own scale, which the pool reset to one, so that the canvas draws
/// it at its authored size in any window. Keeping its world scale instead made it as many times larger as the canvas
/// is scaled down.
void MoveUnder(SceneObject& object, const Ref<SceneObject>& content) {
    const auto transform = object.GetTransform();
    // Read before the new parent is set: keeping the local pose changes the world position, which
    // is then restored.
    const Vector3 position = transform->GetPosition();
    transform->SetParent(content->GetTransform(), Keep::LocalPose);
    transform->SetPosition(position);
}

}  // namespace

// Gives the callback the view filed under the id, or takes one from the pool by key. For a known
// id the key isn't looked at. The callback gets null when there is no pool, no object or no
// fitting view, and also after an exception, so one that throws itself is called a second time.
void CanvasSystem::TryCreateOrGetViewOf(int32_t id, std::string_view key,
                                        const std::function<void(const Ref<Object>&)>& callback,
                                        const std::function<Ref<Object>(const Ref<SceneObject>&)>& find) {
    try {
        if (const auto found = views.find(id); found != views.end()) {
            callback(Ref<Object>(found->second));
            return;
        }
        const auto pools = Pools();
        const auto object = pools ? pools->Get(std::string(key)) : nullptr;
        if (!object) {
            callback(nullptr);
            return;
        }
        const auto view = find(object);
        const auto poolable = As<IBasePoolableView>(view);
        if (!view || !poolable) {
            callback(nullptr);
            // The object is of no use without its view, so it goes straight back instead of
            // leaking out of the pool.
            pools->Return(object, true);
            return;
        }
        if (coreGameContent) MoveUnder(*object, coreGameContent);
        // Filed before the callback runs, so the callback can already ask for the same id and get
        // this view.
        views[id] = poolable;
        callback(view);
    } catch (const std::exception& error) {
        callback(nullptr);
        Log::Error(error, {}, {}, {}, LogSite{"TryCreateOrGetView", "CanvasSystem"});
    }
}

void CanvasSystem::TryDestroyView(int32_t id) {
    const auto found = views.find(id);
    if (found == views.end()) return;
    // Holds the view past the erase, which comes first so that a repeated call for this id finds
    // nothing to destroy.
    const auto view = found->second;
    views.erase(found);
    // A gate leaves its text behind as a toast. Its value and position are read before ClearView,
    // which puts the label away.
    if (const auto gate = As<IGateUIView>(view)) {
        const auto object = gate->ViewObject();
        const auto rect = object ? As<RectTransform>(object->GetTransform()) : nullptr;
        if (rect) ShowToast(gate->Value(), Vector3(rect->GetAnchoredPosition().x, rect->GetAnchoredPosition().y, 0));
    }
    view->ClearView();
    if (const auto pools = Pools(); pools && view->ViewObject()) pools->Return(view->ViewObject(), true);
}

void CanvasSystem::ShowToast(const std::string& text, Vector3 position) {
    // An empty text takes nothing from the pool, so a gate without a value vanishes without a
    // toast.
    if (text.empty()) return;
    const auto pools = Pools();
    const auto object = pools ? pools->Get(std::string(GatesGameKeys::UI_VIEW_TOAST)) : nullptr;
    if (!object) return;
    // Kept inactive until Show has reset scale and alpha; Show turns it on itself.
    object->SetActive(false);
    if (coreGameContent) MoveUnder(*object, coreGameContent);
    object->GetTransform()->SetPosition(Vector3::Zero);
    if (const auto toast = object->GetComponent<ToastView>()) {
        toast->Show(text, position);
        return;
    }
    pools->Return(object, true);
}

// The end views and the screen.

void BaseMatchEndView::Describe(TypeBuilder<BaseMatchEndView> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(canvasGroup), FIELD(headerObj), FIELD(footerObj));
}

// Without a canvas group there is no fade and the returned tween is empty.
Tween BaseMatchEndView::FadeIn() {
    return canvasGroup ? Tweens::Fade(canvasGroup, 1, 0.15f) : Tween{};
}

void BaseMatchEndView::UpdateView(int32_t) {
    if (canvasGroup) canvasGroup->SetAlpha(0);
    GetSceneObject()->SetActive(true);
    FadeIn();
}

void MatchEndFailView::Describe(TypeBuilder<MatchEndFailView> type) {
    type.Base<BaseMatchEndView>().Fields(FIELD(headerRect));
}

// Hides and shifts all parts first, then plays them in a chain: fade 0.15 s, header 0.35 s, footer
// 0.15 s, about 0.65 s in all. The reset makes the view ready for a second showing.
void MatchEndFailView::UpdateView(int32_t) {
    if (canvasGroup) canvasGroup->SetAlpha(0);
    if (footerObj) footerObj->GetTransform()->SetLocalScale(Vector3::Zero);
    if (headerObj) headerObj->GetTransform()->SetLocalScale(Vector3::Zero);
    if (headerRect) headerRect->SetAnchoredPosition({headerRect->GetAnchoredPosition().x, 800});
    GetSceneObject()->SetActive(true);
    const Weak<MatchEndFailView> self(this);
    FadeIn().OnComplete([self] {
        const auto held = self.Lock();
        if (!held) return;
        // The drop runs beside the header's scaling and isn't waited for.
        TweenExtensions::TweenAnchorPosY(held->headerRect, -100, 0.15f).Eased(Ease::OutBack);
        if (!held->headerObj) return;
        Tweens::Scale(held->headerObj, 1, 0.35f).Eased(Ease::OutBack).OnComplete([self] {
            const auto again = self.Lock();
            if (again && again->footerObj) Tweens::Scale(again->footerObj, 1, 0.15f).Eased(Ease::OutBack);
        });
    });
}

void MatchEndSuccessView::Describe(TypeBuilder<MatchEndSuccessView> type) {
    type.Base<BaseMatchEndView>().Fields(FIELD(headerRect), FIELD(coinsContainer), FIELD(labelView));
}

// Plays a longer chain than the fail view: fade 0.15, header 0.35, coins 0.15, count 0.35 and
// footer 0.15 s, about 1.15 s together. A missing header object or coin container is skipped and
// the next step starts at once.
void MatchEndSuccessView::UpdateView(int32_t score) {
    value = score;
    if (canvasGroup) canvasGroup->SetAlpha(0);
    for (const auto& part : {footerObj, headerObj, coinsContainer}) {
        if (part) part->GetTransform()->SetLocalScale(Vector3::Zero);
    }
    // Emptied so that the score of an earlier showing isn't seen before counting begins.
    if (labelView) labelView->SetText(std::string());
    if (headerRect) headerRect->SetAnchoredPosition({headerRect->GetAnchoredPosition().x, 800});
    GetSceneObject()->SetActive(true);
    const Weak<MatchEndSuccessView> self(this);
    const auto count = [self] {
        const auto held = self.Lock();
        if (!held) return;
        // Counts from 0 to the value held when this step starts, not when the view was shown. Each
        // reported number also starts a pulse on the label.
        Tweens::Value(Ref<Object>(held), 0, held->value, 0.35f, [self](int32_t shown) {
            const auto view = self.Lock();
            if (!view || !view->labelView) return;
            view->labelView->SetText(std::to_string(shown));
            Pulse(Ref<SceneObject>(view->labelView->GetSceneObject()), 1.15f, 0.25f, 0.15f);
        }).OnComplete([self] {
            const auto view = self.Lock();
            if (view && view->footerObj) Tweens::Scale(view->footerObj, 1, 0.15f).Eased(Ease::OutBack);
        });
    };
    FadeIn().OnComplete([self, count] {
        const auto held = self.Lock();
        if (!held) return;
        TweenExtensions::TweenAnchorPosY(held->headerRect, -100, 0.15f).Eased(Ease::OutBack);
        // A named step, since it is reached either from the end of the header's tween or directly
        // when there is no header object.
        const auto coins = [self, count] {
            const auto again = self.Lock();
            if (!again) return;
            if (again->coinsContainer) {
                Tweens::Scale(again->coinsContainer, 1, 0.15f).Eased(Ease::OutBack).OnComplete(count);
            } else {
                count();
            }
        };
        if (held->headerObj) {
            Tweens::Scale(held->headerObj, 1, 0.35f).Eased(Ease::OutBack).OnComplete(coins);
        } else {
            coins();
        }
    });
}

void GatesGameScreen::Describe(TypeBuilder<GatesGameScreen> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(headerRectTransform), FIELD(footerRectTransform), FIELD(successView),
                                      FIELD(failView));
}

void GatesGameScreen::OnAwake() {
    BaseBehaviour::OnAwake();
    OnRegisterEvents(EventListener());
}

void GatesGameScreen::OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) {
    if (!listener) return;
    // The handlers hold the screen strongly, so it lives at least as long as its registrations.
    const Ref<GatesGameScreen> self(this);
    const auto bind = [&](std::string_view key, Task<> (GatesGameScreen::*handler)(Ref<GatesGameEvent>)) {
        listener->Register(key, GatesEventHandler([self, handler](Ref<GatesGameEvent> event) {
                               return ((*self).*handler)(std::move(event));
                           }));
    };
    bind(GatesGameEventKey::ON_PATH_PREPARED, &GatesGameScreen::OnPathPreparedAsync);
    const auto data = System<IDataSystem>();
    const auto viewModel = data ? data->Get<GatesViewModel>() : nullptr;
    // Decided once, at registration: turning the end screens on later has no effect on this
    // screen.
    if (!viewModel || !viewModel->ShowGameEndScreens) return;
    bind(GatesGameEventKey::MATCH_END, &GatesGameScreen::OnTimeIsUpAsync);
    // Shares its handler with MATCH_END, so both events may arrive in one run; the handler's test
    // for a visible view lets only the first one show.
    bind(GatesGameEventKey::MATCH_END_TIME_IS_UP, &GatesGameScreen::OnTimeIsUpAsync);
    bind(GatesGameEventKey::MATCH_END_OUT_OF_MINIONS, &GatesGameScreen::OnOutOfMinionsAsync);
}

// Brings in the header, then the footer, and raises READY after both, about 0.7 s later. If the
// screen vanishes between the two, READY isn't raised.
Task<> GatesGameScreen::OnPathPreparedAsync(Ref<GatesGameEvent>) {
    const Ref<GatesGameScreen> self(this);
    try {
        co_await InstanceProvider::Get<IDispatcher>()->YieldToMain();
        const Weak<GatesGameScreen> weak(this);
        const auto ready = [] { GatesGameEvent::Raise(GatesGameEventKey::READY, true); };
        // With either bar missing there is nothing to wait for, so READY is raised at once and
        // whoever waits for it isn't held up.
        if (!headerRectTransform || !footerRectTransform) {
            ready();
            co_return;
        }
        TweenExtensions::TweenAnchorPosY(headerRectTransform, -100, 0.15f).Eased(Ease::OutBack);
        Tweens::Scale(headerRectTransform, 1, 0.35f).Eased(Ease::OutBack).OnComplete([weak, ready] {
            const auto held = weak.Lock();
            if (!held) return;
            Tweens::Scale(held->footerRectTransform, 1, 0.35f).Eased(Ease::OutBack).OnComplete(ready);
        });
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnPathPreparedAsync", "GatesGameScreen"});
    }
}

Task<> GatesGameScreen::OnTimeIsUpAsync(Ref<GatesGameEvent>) {
    const Ref<GatesGameScreen> self(this);
    try {
        co_await InstanceProvider::Get<IDispatcher>()->YieldToMain();
        // A view already on screen is left alone; showing it again would restart its chain and the
        // count.
        if (!successView || successView->GetSceneObject()->IsActiveInHierarchy()) co_return;
        const auto player = CurrentPlayerData();
        // The coefficient multiplies the input score: 1.5 times 20 shows 30. Without player data
        // the view shows 0.
        const int32_t score =
            player ? Numeric::ToInt(player->OutputCoeficient() * static_cast<float>(player->InputScore())) : 0;
        successView->UpdateView(score);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnTimeIsUpAsync", "GatesGameScreen"});
    }
}

Task<> GatesGameScreen::OnOutOfMinionsAsync(Ref<GatesGameEvent>) {
    const Ref<GatesGameScreen> self(this);
    try {
        co_await InstanceProvider::Get<IDispatcher>()->YieldToMain();
        // The same test as for the success view: a repeated event doesn't replay the animation.
        if (!failView || failView->GetSceneObject()->IsActiveInHierarchy()) co_return;
        const auto swarm = System<ISwarmSystem>();
        failView->UpdateView(swarm ? swarm->Value() : 0);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnOutOfMinionsAsync", "GatesGameScreen"});
    }
}

}  // namespace Tarnwick::Gates
