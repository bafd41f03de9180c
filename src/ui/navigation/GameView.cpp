/*
 * Hands out views by template key and class, and takes them back. A request first looks through
 * the views that have come back, and goes to the pool manager only when none of them fits. A taken
 * view leaves that list until it is returned.
 */
#include "ui/navigation/GameView.h"

#include <algorithm>

#include "data/assets/IPoolManager.h"
#include "framework/core/CommonLocator.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

Task<Ref<GameView>> ViewProvider::GetView(const std::type_info* type, std::string key, Purpose purpose) {
    if (const Ref<GameView> idle = TakeIdle(TypeOf(*type), key)) {
        if (purpose == Purpose::Show) idle->Spawn(key);
        idle->GetTransform()->SetAsLastSibling();
        co_return idle;
    }
    const auto pool = CommonLocator::Get<IPoolManager>();
    const SpawnData request(key, GetTransform());
    const auto spawned = co_await (purpose == Purpose::Show ? pool->SpawnUnderParentAsync(request)
                                                            : pool->CacheUnderParentAsync(request));
    if (!spawned) throw InvalidOperationException("There is no view \"" + key + "\".");
    for (const Ref<GameView>& view : spawned->GetComponents<GameView>()) {
        if (!TypeOf(*view).IsA(TypeOf(*type))) continue;
        view->AssignKey(key);
        co_return view;
    }
    // The template has no component of the wanted class, so the spawned object goes back to the
    // pool rather than staying under this layer.
    pool->Despawn(spawned);
    co_return nullptr;
}

Ref<GameView> ViewProvider::TakeIdle(const TypeInfo& type, const std::string& key) {
    // The key counts as well as the class, since two templates that share a view class do not look alike.
    const auto newest = std::find_if(views.rbegin(), views.rend(), [&](const Ref<GameView>& view) {
        return view && view->AssignedKey() == key && TypeOf(*view).IsA(type);
    });
    if (newest == views.rend()) return nullptr;
    // Copied first, because the erase shifts the elements and leaves the iterator invalid.
    const Ref<GameView> view = *newest;
    std::erase(views, view);
    view->idle = false;
    return view;
}

void ViewProvider::Return(const Ref<GameView>& view) {
    view->Despawn();
    view->idle = true;
    if (std::ranges::count(views, view) == 0) views.push_back(view);
}

void ViewProvider::Clear() {
    // Views being shown are not in the list, so destroying the children is what reaches them too.
    GetTransform()->DestroyChildren();
    views.clear();
}

}  // namespace Quorvel
