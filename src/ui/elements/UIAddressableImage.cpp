/*
 * Loads sprites by key into images and releases them again. Clear raises latestRequest, by which a
 * load that ends later finds itself outdated, and assignedKey marks a sprite that the image has to
 * release. An icon group drives two such images, the icon and its outline.
 */
#include "ui/elements/UIAddressableImage.h"

#include "data/assets/IAssetManager.h"
#include "framework/core/CommonLocator.h"
#include "runtime/Diagnostics.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void UIAddressableImage::OnStart() {
    if (!GetSprite()) GetSceneObject()->SetActive(false);
}

Task<> UIAddressableImage::SetImage(std::string assetKey) {
    if (IsSameAssetKeyLoaded(assetKey)) co_return;
    Clear();
    if (assetKey.empty()) {
        Diagnostics::Warning("AssetKey is null or empty to load image for UIAddressableImage");
        co_return;
    }
    // Read after Clear has raised it. If A starts as request 1 and B as request 2, A finds 2 when
    // it ends and gives its sprite back, whichever ends first.
    const int64_t request = latestRequest;
    const auto assets = CommonLocator::Get<IAssetManager>();
    const auto loaded = co_await assets->LoadAssetAsync<Sprite>(assetKey);
    if (!loaded) {
        Diagnostics::Warning("No Sprite was loaded for asset Key: " + assetKey);
    } else if (request != latestRequest) {
        assets->ReleaseAsset(loaded);
    } else {
        SetSprite(loaded);
        assignedKey = std::move(assetKey);
        GetSceneObject()->SetActive(true);
    }
}

void UIAddressableImage::ShowLoaded(std::string_view assetKey, const Ref<Sprite>& sprite) {
    if (IsSameAssetKeyLoaded(assetKey)) return;
    Clear();
    if (!sprite) {
        Diagnostics::Warning("No Sprite was loaded for asset Key: " + std::string(assetKey));
        return;
    }
    // From here on Clear releases this sprite as it does one loaded by SetImage.
    SetSprite(sprite);
    assignedKey.assign(assetKey);
    GetSceneObject()->SetActive(true);
}

void UIAddressableImage::Clear() {
    // Raised even if nothing is assigned, because a load may be on its way.
    ++latestRequest;
    const bool assigned = !assignedKey.empty();
    assignedKey.clear();
    // Without a key the sprite came with the template and is not the asset manager's to take back.
    if (!assigned || !GetSprite()) return;
    GetSceneObject()->SetActive(false);
    CommonLocator::Get<IAssetManager>()->ReleaseAsset(GetSprite());
    SetSprite(nullptr);
}

void UIIconStrokeGroup::Describe(TypeBuilder<UIIconStrokeGroup> type) {
    type.Base<Behaviour>().Fields(FIELD(iconStroke), FIELD(icon), FIELD(canvasGroup));
}

Task<> UIIconStrokeGroup::LoadIconStrokeImage(std::string assetKey) {
    canvasGroup->Alpha = 1;
    const Task<> iconLoad = icon->SetImage(assetKey);
    // The key "sword" loads "sword" and "sword_Stroke"; the task ends when both loads have.
    return WhenAll(iconLoad, iconStroke->SetImage(assetKey + "_Stroke"));
}

Task<> UIIconStrokeGroup::LoadIconImage(std::string assetKey) {
    canvasGroup->Alpha = 0;
    return icon->SetImage(std::move(assetKey));
}

void UIIconStrokeGroup::Clear() {
    icon->Clear();
    iconStroke->Clear();
}

}  // namespace Quorvel
