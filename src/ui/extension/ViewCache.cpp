/*
 * Fetches views from the window or screen provider before they are needed, switches them off and
 * returns them, so that the provider has them at hand later. PrepareView also fills the view with
 * shared data in between. The named groups at the end are plain lists of views, looked up by name.
 */
#include "ui/extension/ViewCache.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"

namespace Quorvel {

void ViewCacheManager::Describe(TypeBuilder<ViewCacheManager> type) {
    type.Base<Component>().Fields(FIELD(windowViewProviderParent), FIELD(screenProviderParent));
}

Task<> ViewCacheManager::Initialize() {
    // Registered under the interface, so callers that ask the locator for IViewCacheManager find
    // it only after this has run.
    CommonLocator::Register<IViewCacheManager>(this);
    return CompletedTask();
}

Ref<IDisplayableViewProvider> ViewCacheManager::ProviderFor(DisplayableType type) const {
    // Any type other than Window goes to the screen provider.
    const auto parent = type == DisplayableType::Window ? windowViewProviderParent : screenProviderParent;
    return parent->GetComponent<IDisplayableViewProvider>();
}

Task<> ViewCacheManager::Cache(const std::type_info* type, CacheData data, IDisplayableViewProvider::Purpose purpose) {
    const auto provider = ProviderFor(data.Type);
    const auto view = co_await provider->GetView(type, data.ViewKey, purpose);
    const std::string typeName = TypeOf(*type).FullName();
    if (!view) {
        // A missing view is logged and the task ends normally, so a caller that caches several can
        // go on with the rest.
        Log::Error(Format("Cannot cache view of type {0} and key {1}, view is null.", typeName, data.ViewKey));
        co_return;
    }
    // Switched off before it goes back, since a view fetched for showing may come active and would
    // otherwise stay on screen in the provider.
    view->GetSceneObject()->SetActive(false);
    provider->Return(view);
    Log::Debug(Format("View cached viewType: {0} key: {1} cached", typeName, data.ViewKey));
}

Task<> ViewCacheManager::PrepareView(CacheData data, Boxed shared) {
    const auto provider = ProviderFor(data.Type);
    // Taken without the spawn hook, it stays inactive while it is filled.
    const auto view =
        co_await provider->GetView(&typeid(GameView), data.ViewKey, IDisplayableViewProvider::Purpose::Cache);
    if (!view) {
        Log::Error(Format("Cannot prepare view of key {0}, view is null.", data.ViewKey));
        co_return;
    }
    view->Prepare(shared);
    view->GetSceneObject()->SetActive(false);
    provider->Return(view);
}

void ViewIdentifier::Describe(TypeBuilder<ViewIdentifier> type) {
    type.Fields(FIELD(ViewType), FIELD(Key).With(HoldsAssetKey{}));
}

void CacheGroup::Describe(TypeBuilder<CacheGroup> type) {
    type.Fields(FIELD(Name), FIELD(ViewKeys));
}

void CacheGroups::Describe(TypeBuilder<CacheGroups> type) {
    type.Base<Asset>().Fields(FIELD(list));
}

// Compares names exactly and gives the first of any duplicates. The pointer leads into the asset's
// own list, so it must not outlive the asset.
const CacheGroup* CacheGroups::Get(std::string_view name) const {
    const auto found = std::ranges::find(list, name, &CacheGroup::Name);
    return found == list.end() ? nullptr : &*found;
}

}  // namespace Quorvel
