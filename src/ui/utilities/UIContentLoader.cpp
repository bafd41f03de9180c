/*
 * Pairs widgets with items by position, asking the factory only for those that are missing. A load
 * reuses the widgets in the list, shares those that an earlier load still has on the way and
 * orders the rest. Arrivals are chained, so the list keeps its order. Work that resumes after a
 * wait compares its position with itemCount and gives up if a later load or Clear has lowered it.
 */
#include "ui/utilities/UIContentLoader.h"

#include "data/assets/IPoolManager.h"
#include "data/assets/InterfaceSpawns.h"
#include "framework/core/CommonLocator.h"
#include "runtime/Guards.h"

namespace Quorvel::Detail {

namespace {

// Parameters by value keep the pool alive while the spawn is pending.
Task<Ref<Component>> SpawnPooled(Ref<IPoolManager> pool, std::string key, Ref<Transform> parent) {
    co_return co_await SpawnInterfaceAsync(*pool, std::move(key), parent);
}

}  // namespace

Ref<WidgetList> WidgetList::OfCopies(Ref<Transform> parent, Widget widgetTemplate) {
    const auto list = Make<WidgetList>();
    list->Factory = [=] { return TaskFromResult(Instantiate(widgetTemplate, parent)); };
    return list;
}

Ref<WidgetList> WidgetList::OfPooled(Ref<Transform> parent, std::string key) {
    const auto list = Make<WidgetList>();
    const auto pool = CommonLocator::Get<IPoolManager>();
    list->Factory = [=] { return SpawnPooled(pool, key, parent); };
    list->Destroyer = [pool](Widget widget) { pool->Despawn(Cast<Poolable>(widget)); };
    return list;
}

Task<int32_t> WidgetList::Load(std::vector<Step> initializers) {
    // Set before the loop: a widget can arrive during Start, and an old count of 0 would leave it
    // hidden and uninitialised.
    itemCount = initializers.size();
    std::vector<Task<>> pending;
    for (Step& initializer : initializers) pending.push_back(Start(pending.size(), std::move(initializer)));
    HideSurplus();
    co_await WhenAll(pending);
    co_return static_cast<int32_t>(pending.size());
}

Task<> WidgetList::Start(size_t position, Step initializer) {
    if (position < Widgets.size()) {
        const Widget widget = Widgets[position];
        return Enable(position, widget, initializer(widget));
    }
    // With 2 widgets listed and 1 on the way, position 2 waits for that one and position 3 calls
    // the factory.
    if (position >= Widgets.size() + widgetsOnTheWay) lastArrival = Append(lastArrival, Factory());
    return Arrive(position, std::move(initializer));
}

Task<> WidgetList::Arrive(size_t position, Step initializer) {
    // Waits on a copy, since later loads replace lastArrival.
    co_await Task<>(lastArrival);
    // A shorter list, or a Clear, may overtake the wait.
    if (position >= itemCount) co_return;
    const Widget widget = Widgets.at(position);
    co_await Enable(position, widget, initializer(widget));
}

Task<> WidgetList::Enable(size_t position, Widget widget, Task<> initialized) {
    co_await initialized;
    if (position >= itemCount || !widget) co_return;
    if (Enabler) co_return co_await Enabler(widget);
    widget->GetSceneObject()->SetActive(true);
}

Task<> WidgetList::Append(Task<> previous, Task<Widget> making) {
    ++widgetsOnTheWay;
    const Finally arrived([this] { --widgetsOnTheWay; });
    // A widget made sooner still waits its turn; Try lets the chain continue after a failed
    // predecessor.
    co_await Try(previous);
    const Widget widget = co_await making;
    if (!widget) throw InvalidOperationException("The list's factory made no widget.");
    Widgets.push_back(widget);
    if (Widgets.size() > itemCount) HideSurplus();
}

void WidgetList::HideSurplus() {
    UnusedWidgets.assign(Widgets.begin() + std::min(itemCount, Widgets.size()), Widgets.end());
    for (const Widget& widget : UnusedWidgets) widget->GetSceneObject()->SetActive(false);
}

// Widgets still on the way join the list later and are hidden, because the count is 0.
void WidgetList::Clear() {
    itemCount = 0;
    UnusedWidgets.clear();
    for (const Widget& widget : std::exchange(Widgets, {})) {
        if (widget) Destroyer(widget);
    }
}

}  // namespace Quorvel::Detail
