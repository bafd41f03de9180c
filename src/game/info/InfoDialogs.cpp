/*
 * Finds an info definition by its id and opens it in a large or small dialog, both filled by the
 * same InfoDialogComponent. A press on an info button leads to ShowInfo, which looks the
 * definition up, and then to ShowInfoDialog, which wraps it in the data for one of the two
 * dialogs. The component's Show writes the texts, starts loading the picture and video, places the
 * window and starts the timer if there is one. Hide serves both the close button and the timer,
 * and Clear gives up the picture and video.
 */
#include "game/info/InfoDialogs.h"

#include "data/assets/IAssetManager.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "platform/animation/VideoPlayer.h"
#include "platform/device/Device.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Layout.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/toolkit/ScrollView.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {
namespace {

/// The outermost rectangle above it: the screen that its canvas fills.
Ref<RectTransform> ScreenOf(const Ref<Transform>& transform) {
    // The walk goes on to the root and each RectTransform replaces the one before, so the last one
    // found is the outermost. A null start, or a chain without any, gives null.
    Ref<RectTransform> screen;
    for (Ref<Transform> at = transform; at; at = at->GetParent()) {
        if (const auto rect = As<RectTransform>(at)) screen = rect;
    }
    return screen;
}

/// The image shows itself once its sprite has loaded.
Task<> ShowWhenLoaded(Ref<UIAddressableImage> image, std::string key) {
    // The key is taken by value because UpdateData does not await this task, and a reference could
    // outlive its string.
    co_await image->SetImage(std::move(key));
    image->GetSceneObject()->SetActive(true);
}

}  // namespace

void InfoManager::Describe(TypeBuilder<InfoManager> type) {
    type.Base<Behaviour>();
}

Task<> InfoManager::Initialize() {
    CommonLocator::Register<IInfoManager>(this);
    return CompletedTask();
}

Task<> InfoManager::ShowInfo(int64_t infoId, Ref<Transform> anchor) {
    // A missing content service and an unknown id end the same way: the id is logged and no dialog
    // opens.
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto definition = content ? content->Find<IInfoDefinition>(infoId) : nullptr;
    if (!definition) {
        Log::Error(Format("Could not find info with id {0}", infoId));
        co_return;
    }
    co_await ShowInfoDialog(definition, std::move(anchor));
}

Task<> InfoManager::ShowInfoDialog(Ref<IInfoDefinition> definition, Ref<Transform> anchor) {
    const auto dialogs = CommonLocator::Get<IDialogManager>();
    switch (definition->InfoType) {
        case InfoType::Popup: co_await dialogs->Show(Make<LargeInfoDialogData>(definition, anchor)); break;
        case InfoType::Small:
            // A missing anchor is only logged. The dialog still opens, and
            // InfoDialogComponent::Anchor then leaves its place and pivot as they are.
            if (!anchor) Log::Error("Trying to show small info popup without anchor!");
            co_await dialogs->Show(Make<SmallInfoDialogData>(definition, anchor));
            break;
        default: Log::Error(Format("Info dialog of type {0} is not supported", int32_t(definition->InfoType)));
    }
}

void InfoButtonData::Describe(TypeBuilder<InfoButtonData> type) {
    type.Base<Behaviour>().Fields(FIELD(InfoDefinition).With(SelectionTypeAttribute<Tarnwick::InfoDefinition>()));
}

void UIInfoButton::Describe(TypeBuilder<UIInfoButton> type) {
    type.Base<UIButton>().Fields(FIELD(data));
}

void UIInfoButton::OnCreated() {
    UIButton::OnCreated();
    AddEventTrigger(this, [this] {
        // The manager is looked up at each press, so the button may be created before InfoManager
        // has registered itself. The task is not awaited, and the press returns without waiting
        // for the dialog.
        const auto manager = CommonLocator::TryGet<IInfoManager>();
        if (manager && data) (void)manager->ShowInfo(data->InfoDefinition.DefinitionId, GetTransform());
    });
}

InfoDialogData::InfoDialogData(Ref<IInfoDefinition> definition, Ref<Transform> anchor)
    : InfoDefinition(std::move(definition)), Anchor(std::move(anchor)) {
    TextSetter = SetLocalizedIfPresent;
}

// The null handed to the base makes InfoDialogComponent::Anchor return at once, so the large
// dialog stays where its own layout puts it.
LargeInfoDialogData::LargeInfoDialogData(Ref<IInfoDefinition> definition, const Ref<Transform>& /*anchor*/)
    : InfoDialogData(std::move(definition), nullptr) {
    DialogAssetKey = "InfoDialogLarge";
}

SmallInfoDialogData::SmallInfoDialogData(Ref<IInfoDefinition> definition, Ref<Transform> anchor)
    : InfoDialogData(std::move(definition), std::move(anchor)) {
    DialogAssetKey = "InfoDialogSmall";
}

void Video::Describe(TypeBuilder<Video> type) {
    type.Base<Behaviour>().Fields(FIELD(videoPlayer), FIELD(videoImage));
}

Task<> Video::TryPlayVideo(Ref<IInfoDefinition> definition) {
    if (!videoPlayer) co_return;
    // UpdateData starts this task without awaiting it, so the task holds its own reference to the
    // component while the clip loads.
    const Ref<Video> self(this);
    // The addressable key wins over the address: when both are set the address is not used, even
    // if the clip fails to load.
    if (definition->VideoAddressableKey.empty()) {
        if (!definition->VideoUrl.empty()) videoPlayer->SetAddress(definition->VideoUrl);
    } else if (const auto assets = CommonLocator::TryGet<IAssetManager>()) {
        const auto clip = co_await assets->LoadAssetAsync<VideoClip>(definition->VideoAddressableKey);
        if (clip) {
            // Kept apart from the player's clip so that Release gives back to the asset manager
            // just what was loaded here.
            loadedClip = clip;
            videoPlayer->SetClip(clip);
        }
    }
    if (videoImage) videoImage->GetSceneObject()->SetActive(videoPlayer->GetClip() != nullptr);
}

void Video::Release() {
    if (videoPlayer && videoPlayer->GetClip()) {
        if (const auto assets = CommonLocator::TryGet<IAssetManager>(); assets && loadedClip)
            assets->ReleaseAsset(loadedClip);
        videoPlayer->SetClip(nullptr);
    }
    loadedClip = nullptr;
    // Cleared outside the clip check above, as a video played from an address sets no clip.
    if (videoPlayer) videoPlayer->SetAddress({});
    if (videoImage) videoImage->GetSceneObject()->SetActive(false);
}

void ScrollRectSizeModifier::Describe(TypeBuilder<ScrollRectSizeModifier> type) {
    type.Base<Behaviour>().Fields(FIELD(scrollRect), FIELD(contentSizeTresholds));
}

// Compares the content with the size last handled and returns while both axes differ by 5 or less.
// With a limit of 900, vertical content 1200 high gives a view 900 high that scrolls, and content
// 400 high gives a view of 400 with scrolling off.
void ScrollRectSizeModifier::OnUpdate() {
    if (!scrollRect || !scrollRect->GetContent()) return;
    const Vector2 content = scrollRect->GetContent()->GetSize();
    if (std::abs(content.x - contentSize.x) <= ContentSizeResizeTreshold &&
        std::abs(content.y - contentSize.y) <= ContentSizeResizeTreshold)
        return;
    const auto view = RectTransform::Of(*scrollRect);
    Vector2 size = view->GetSize();
    if (scrollRect->Horizontal) {
        size.x = std::min(content.x, contentSizeTresholds.x);
        scrollRect->SetEnabled(content.x > contentSizeTresholds.x);
    }
    if (scrollRect->Vertical) {
        size.y = std::min(content.y, contentSizeTresholds.y);
        scrollRect->SetEnabled(content.y > contentSizeTresholds.y);
    }
    view->SetSize(size);
    // Stored only after a resize, so small changes add up: growth of 3 is skipped, but 3 more
    // makes 6 and triggers the next resize.
    contentSize = content;
}

void InfoDialogComponent::Describe(TypeBuilder<InfoDialogComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(titleText), FIELD(subTitleText), FIELD(bodyText), FIELD(image),
                                  FIELD(bodyTextScrollRect), FIELD(video), FIELD(closeButton), FIELD(rootTransform),
                                  FIELD(verticalLayoutGroup), FIELD(contentSizeFitter), FIELD(scrollRectSizeModifier));
}

void InfoDialogComponent::OnCreated() {
    if (image) image->KeepAspect = true;
}

// A spacer belongs to an object by position and name: it must be the very next sibling and be
// called "ExtraSpace". It copies the object's own active flag, so call this after that flag has
// been set.
void InfoDialogComponent::FollowWithExtraSpace(const Ref<SceneObject>& object) {
    if (!object) return;
    const auto transform = object->GetTransform();
    const auto parent = transform->GetParent();
    if (!parent) return;
    const auto& siblings = parent->GetChildren();
    const auto at = std::ranges::find(siblings, transform);
    if (at == siblings.end() || at + 1 == siblings.end()) return;
    const auto next = (*(at + 1))->GetSceneObject();
    if (next->GetName() == "ExtraSpace") next->SetActive(object->IsActiveSelf());
}

void InfoDialogComponent::WriteText(const Ref<Label>& label, const std::string& text) {
    // An empty text hides its label, and a text without a label is logged. With neither, nothing
    // happens, so a dialog may leave out labels its definitions do not use.
    if (!text.empty() && label) {
        SetLocalized(label, text);
        label->GetSceneObject()->SetActive(true);
    } else if (!text.empty()) {
        Log::Error("Trying to set text, but no text component is assigned");
    } else if (label) {
        label->GetSceneObject()->SetActive(false);
    }
    if (label) FollowWithExtraSpace(label->GetSceneObject());
}

void InfoDialogComponent::UpdateData(const Ref<InfoDialogData>& data) {
    const auto& definition = data->InfoDefinition;
    const bool hasVisual = !definition->Image.Asset2DKey.empty() || !definition->VideoUrl.empty();
    if (scrollRectSizeModifier) scrollRectSizeModifier->SetEnabled(hasVisual);
    WriteText(titleText, LocalizationExtensions::ToLocalized(definition->Title));
    WriteText(subTitleText, LocalizationExtensions::ToLocalized(definition->Subtitle));
    const std::string body = LocalizationExtensions::ToLocalized(definition->Body);
    WriteText(bodyText, body);
    if (bodyTextScrollRect) {
        bodyTextScrollRect->GetSceneObject()->SetActive(!body.empty());
        FollowWithExtraSpace(bodyTextScrollRect->GetSceneObject());
    }
    const std::string& key = definition->Image.Asset2DKey;
    if (!key.empty() && image) {
        // Hidden until ShowWhenLoaded turns it on, so a picture from an earlier showing is not
        // seen during the load.
        image->GetSceneObject()->SetActive(false);
        (void)ShowWhenLoaded(image, key);
    } else if (!key.empty()) {
        Log::Error("Trying to set image, but UIAddressableImage component is not assigned");
    } else if (image) {
        image->GetSceneObject()->SetActive(false);
    }
    if (image) FollowWithExtraSpace(image->GetSceneObject());
    if (video) (void)video->TryPlayVideo(definition);
}

void InfoDialogComponent::Anchor(const Ref<Transform>& anchor) {
    if (!anchor || !rootTransform) return;
    const auto anchorRect = As<RectTransform>(anchor);
    const auto screen = ScreenOf(anchor);
    if (anchorRect && screen) {
        const Rect place = anchorRect->GetScreenRect();
        const Rect whole = screen->GetScreenRect();
        // The anchor's centre as a share of the screen's width. On a screen 1000 wide starting at
        // 0, an anchor at 700 that is 100 wide gives 0.75, so the pivot goes to the right edge and
        // the window opens to the left. At 0.5 or less, or with a screen of no width, it opens to
        // the right.
        const float viewportX = whole.width > 0 ? (place.x + place.width / 2 - whole.x) / whole.width : 0.5f;
        rootTransform->SetPivot({viewportX > 0.5f ? 1.f : 0.f, rootTransform->GetPivot().y});
    }
    // Also reached when the anchor is no RectTransform or has no screen; the pivot then stays as
    // it was.
    rootTransform->SetPosition(anchor->GetPosition());
}

Task<> InfoDialogComponent::AutoHide(float seconds, CancellationToken token) {
    const Ref<InfoDialogComponent> self(this);
    const auto waited = co_await Try(ScaledDelaySeconds(seconds, token));
    // A cancelled wait ends here without hiding. The token is checked as well, in case the
    // cancellation comes just as the wait completes.
    if (!waited || token.IsCancellationRequested()) co_return;
    co_await Hide();
}

Task<> InfoDialogComponent::Show(Ref<InfoDialogData> data) {
    const Ref<InfoDialogComponent> self(this);
    // Hide does nothing once this flag is set, so it must be cleared before the same component can
    // be closed again.
    hideTriggered = false;
    if (rootTransform) rootTransform->GetSceneObject()->SetActive(true);
    if (closeButton) closeButton->AddEventTrigger(this, [this] { (void)Hide(); });
    UpdateData(data);
    Anchor(data->Anchor);
    // A time of 0 or less starts no timer, and the dialog stays until something else closes it.
    // Each timed showing gets a new source, since a cancelled one cannot be used again.
    if (data->InfoDefinition->AutoHideTime > 0) {
        autoHideCancellationTokenSource.emplace();
        (void)AutoHide(data->InfoDefinition->AutoHideTime, autoHideCancellationTokenSource->Token());
    }
    // The layout is switched off over one frame and on again, and the fitter is toggled after it,
    // so that both work from the contents UpdateData has just set.
    if (verticalLayoutGroup) verticalLayoutGroup->SetEnabled(false);
    co_await NextFrame();
    if (bodyTextScrollRect) bodyTextScrollRect->SetVerticalPosition(1);
    if (verticalLayoutGroup) verticalLayoutGroup->SetEnabled(true);
    if (contentSizeFitter) {
        contentSizeFitter->SetEnabled(false);
        contentSizeFitter->SetEnabled(true);
    }
}

Task<> InfoDialogComponent::Hide() {
    // Lets only the first call after Show through. The close button and the timer may both fire,
    // and the manager's Hide below names no dialog, so a second call could reach another one.
    if (std::exchange(hideTriggered, true)) co_return;
    // Stops a timer still waiting when the close button was used. If the timer itself made this
    // call, its wait is already over.
    if (autoHideCancellationTokenSource && !autoHideCancellationTokenSource->IsCancellationRequested())
        autoHideCancellationTokenSource->Cancel();
    if (const auto dialogs = CommonLocator::TryGet<IDialogManager>()) dialogs->Hide();
}

void InfoDialogComponent::Clear() {
    if (image) image->Clear();
    if (video) video->Release();
}

void LargeInfoDialog::Describe(TypeBuilder<LargeInfoDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(infoDialogComponent));
}

void SmallInfoDialog::Describe(TypeBuilder<SmallInfoDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(infoDialogComponent));
}

// The two dialog data classes are not listed: ShowInfoDialog creates them directly with Make.
void RegisterInfo() {
    RegisterTypes<InfoManager, InfoButtonData, UIInfoButton, Video, ScrollRectSizeModifier, InfoDialogComponent,
                  LargeInfoDialog, SmallInfoDialog>();
}

}  // namespace Tarnwick
