// Images whose sprites are loaded by key when a screen fills itself, and released when it clears itself.
#pragma once

#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Image.h"
#include "runtime/Task.h"

namespace Quorvel {

/// Its object is active only while it has a sprite.
class UIAddressableImage : public Image {
public:
    /// Of several requests on their way only the latest counts. An empty or unknown key is a warning.
    Task<> SetImage(std::string assetKey);
    /// Does what SetImage does once its load has ended, at once, with a sprite that is loaded already under that key;
    /// none is a warning. The image keeps room for its longest key, so that showing another takes nothing from the
    /// heap.
    void ShowLoaded(std::string_view assetKey, const Ref<Sprite>& sprite);
    bool IsSameAssetKeyLoaded(std::string_view assetKey) const {
        return !assignedKey.empty() && assignedKey == assetKey;
    }
    /// A sprite that came with the template stays.
    void Clear();

protected:
    void OnStart() override;

private:
    std::string assignedKey;
    int64_t latestRequest = 0;
};

/// An invisible touch area.
using UIEmptyGraphics = HitArea;

/// An icon over its outline, the sprite "<key>_Stroke".
class UIIconStrokeGroup : public Behaviour {
public:
    static void Describe(TypeBuilder<UIIconStrokeGroup> type);

    Task<> LoadIconStrokeImage(std::string assetKey);
    /// Hides the outline, and leaves it loaded.
    Task<> LoadIconImage(std::string assetKey);
    void Clear();

private:
    Ref<UIAddressableImage> iconStroke;
    Ref<UIAddressableImage> icon;
    /// Of the outline alone.
    Ref<CanvasGroup> canvasGroup;
};

}  // namespace Quorvel
