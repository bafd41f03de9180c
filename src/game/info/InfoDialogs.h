// Info pop-ups: an info button names an info definition, and pressing it opens a large centred dialog or a small
// pop-up beside the button, with the definition's title, subtitle, body and picture or video. The close button or a
// set time closes it.
#pragma once

#include "data/version_contents/Selection.h"
#include "framework/core/IManager.h"
#include "game_logic/settings/shared/ClientDefinitions.h"
#include "platform/toolkit/Fwd.h"
#include "runtime/Cancellation.h"
#include "ui/elements/Dialogs.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"

namespace Quorvel {
class VideoPlayer;
}

namespace Tarnwick {

using namespace Quorvel;

class IInfoManager : public virtual Object {
public:
    /// Ends once the dialog shows. A small pop-up opens beside the anchor.
    virtual Task<> ShowInfo(int64_t infoId, Ref<Transform> anchor) = 0;
};

class InfoManager final : public Behaviour, public IInfoManager, public IManager {
public:
    static void Describe(TypeBuilder<InfoManager> type);

    Task<> Initialize() override;
    Task<> ShowInfo(int64_t infoId, Ref<Transform> anchor) override;
    static Task<> ShowInfoDialog(Ref<IInfoDefinition> definition, Ref<Transform> anchor);
};

/// Names the info definition of the button it sits on.
class InfoButtonData final : public Behaviour {
public:
    static void Describe(TypeBuilder<InfoButtonData> type);

    SelectionField InfoDefinition;
};

class UIInfoButton final : public UIButton {
public:
    static void Describe(TypeBuilder<UIInfoButton> type);

private:
    void OnCreated() override;

    Ref<InfoButtonData> data;
};

class InfoDialogData : public ADialogData {
public:
    const Ref<IInfoDefinition> InfoDefinition;
    const Ref<Transform> Anchor;

protected:
    InfoDialogData(Ref<IInfoDefinition> definition, Ref<Transform> anchor);
};

class LargeInfoDialogData final : public InfoDialogData {
public:
    /// Centred: the anchor is not kept.
    LargeInfoDialogData(Ref<IInfoDefinition> definition, const Ref<Transform>& anchor);
};

class SmallInfoDialogData final : public InfoDialogData {
public:
    SmallInfoDialogData(Ref<IInfoDefinition> definition, Ref<Transform> anchor);
};

/// Plays the definition's clip, or else its address.
class Video final : public Behaviour {
public:
    static void Describe(TypeBuilder<Video> type);

    Task<> TryPlayVideo(Ref<IInfoDefinition> definition);
    void Release();

private:
    Ref<VideoPlayer> videoPlayer;
    Ref<Image> videoImage;
    Ref<Object> loadedClip;
};

/// Lets a scroll view grow with its content up to a size, and scroll beyond it.
class ScrollRectSizeModifier final : public Behaviour {
public:
    static constexpr float ContentSizeResizeTreshold = 5;

    static void Describe(TypeBuilder<ScrollRectSizeModifier> type);

private:
    void OnUpdate() override;

    Ref<ScrollView> scrollRect;
    Vector2 contentSizeTresholds{900, 900};
    Vector2 contentSize{};
};

/// The content of both info dialogs.
class InfoDialogComponent final : public Behaviour {
public:
    static void Describe(TypeBuilder<InfoDialogComponent> type);

    Task<> Show(Ref<InfoDialogData> data);
    Task<> Hide();
    void Clear();
    void UpdateData(const Ref<InfoDialogData>& data);

private:
    void OnCreated() override;
    void WriteText(const Ref<Label>& label, const std::string& text);
    static void FollowWithExtraSpace(const Ref<SceneObject>& object);
    void Anchor(const Ref<Transform>& anchor);
    Task<> AutoHide(float seconds, CancellationToken token);

    Ref<Label> titleText;
    Ref<Label> subTitleText;
    Ref<Label> bodyText;
    Ref<UIAddressableImage> image;
    Ref<ScrollView> bodyTextScrollRect;
    Ref<Video> video;
    Ref<UIButton> closeButton;
    Ref<RectTransform> rootTransform;
    Ref<ColumnLayout> verticalLayoutGroup;
    Ref<SizeFitter> contentSizeFitter;
    Ref<ScrollRectSizeModifier> scrollRectSizeModifier;
    bool hideTriggered = false;
    std::optional<CancellationTokenSource> autoHideCancellationTokenSource;
};

class LargeInfoDialog final : public ADialog<LargeInfoDialogData> {
public:
    static void Describe(TypeBuilder<LargeInfoDialog> type);

private:
    Task<> OnShow(Ref<LargeInfoDialogData> data) override { return infoDialogComponent->Show(data); }
    void OnClear() override {
        if (infoDialogComponent) infoDialogComponent->Clear();
    }

    Ref<InfoDialogComponent> infoDialogComponent;
};

class SmallInfoDialog final : public ADialog<SmallInfoDialogData> {
public:
    static void Describe(TypeBuilder<SmallInfoDialog> type);

private:
    Task<> OnShow(Ref<SmallInfoDialogData> data) override { return infoDialogComponent->Show(data); }
    void OnClear() override {
        if (infoDialogComponent) infoDialogComponent->Clear();
    }

    Ref<InfoDialogComponent> infoDialogComponent;
};

void RegisterInfo();

}  // namespace Tarnwick
