// Shows a list of items as widgets under one parent. Widget i always serves item i; spare ones are hidden and kept.
//
//     UIContentLoader<RewardWidget> rewards{list, rewardTemplate};
//     co_await rewards.Load(items, [](Ref<RewardWidget> widget, const Reward& item) { return widget->Show(item); });
#pragma once

#include <functional>
#include "data/assets/Poolable.h"
#include "runtime/Task.h"

namespace Quorvel {

namespace Detail {

/// All of the loader that does not depend on the class of widget. Running loads keep it alive.
class WidgetList final : public Object {
public:
    using Widget = Ref<Component>;
    using Step = std::function<Task<>(Widget)>;

    static Ref<WidgetList> OfCopies(Ref<Transform> parent, Widget widgetTemplate);
    static Ref<WidgetList> OfPooled(Ref<Transform> parent, std::string key);

    /// One initializer for each item.
    Task<int32_t> Load(std::vector<Step> initializers);
    void Clear();

    std::function<Task<Widget>()> Factory;
    std::function<void(Widget)> Destroyer = [](Widget widget) { Destroy(widget->GetSceneObject()); };
    /// Without one, the widget is activated.
    Step Enabler;
    std::vector<Widget> Widgets;
    std::vector<Widget> UnusedWidgets;

private:
    Task<> Append(Task<> previous, Task<Widget> making);
    /// Calls the factory or the initializer at once, so that a throw there stops the load; the rest is the task.
    Task<> Start(size_t position, Step initializer);
    Task<> Arrive(size_t position, Step initializer);
    Task<> Enable(size_t position, Widget widget, Task<> initialized);
    void HideSurplus();

    /// Widgets join the list in the order they were asked for; this ends when the last has.
    Task<> lastArrival = CompletedTask();
    size_t widgetsOnTheWay = 0;
    /// Of the latest load.
    size_t itemCount = 0;
};

}  // namespace Detail

/// A handle: copies share their widgets. A default one must be assigned before use.
template <class TWidget>
class UIContentLoader {
public:
    using Widget = Ref<TWidget>;

    UIContentLoader() = default;
    /// Takes its widgets from the pool.
    UIContentLoader(Ref<Transform> parent, std::string widgetKey)
        : list(Detail::WidgetList::OfPooled(parent, std::move(widgetKey))) {}
    /// Copies a template. With `useExisting` it starts with the widgets that are under the parent, active or not.
    UIContentLoader(Ref<Transform> parent, Widget widgetTemplate, bool useExisting = true)
        : list(Detail::WidgetList::OfCopies(parent, widgetTemplate)) {
        if (useExisting) Adopt(*parent);
    }
    UIContentLoader(Ref<Transform> parent, std::function<Task<Widget>()> customWidgetFactory,
                    std::function<void(Widget)> destroyerFunc, bool useExisting = true)
        : list(Make<Detail::WidgetList>()) {
        list->Factory = [customWidgetFactory] { return Untyped(customWidgetFactory()); };
        list->Destroyer = [destroyerFunc](Ref<Component> widget) { destroyerFunc(Typed(widget)); };
        if (useExisting) Adopt(*parent);
    }

    UIContentLoader WithAltEnabler(std::function<Task<>(Widget)> enabler) const {
        list->Enabler = [enabler](Ref<Component> widget) { return enabler(Typed(widget)); };
        return *this;
    }
    /// For an initializer that decides itself whether its widget shows.
    UIContentLoader DontEnable() const {
        return WithAltEnabler([](Widget) { return CompletedTask(); });
    }

    /// The initializer takes a widget, an item and optionally the item's index, and returns a task or nothing. All
    /// start at once, in order. Gives the number of items when every widget is ready. A factory, or the initializer
    /// of a widget that is there, that throws at its call stops the load there: it hides nothing and fails.
    template <class Items, class Initializer>
    Task<int32_t> Load(Items&& items, Initializer initializer) const {
        std::vector<Detail::WidgetList::Step> steps;
        for (const auto& item : items) {
            const auto index = static_cast<int32_t>(steps.size());
            steps.push_back([initializer, item, index](Ref<Component> widget) {
                return Initialize(initializer, Typed(widget), item, index);
            });
        }
        return list->Load(std::move(steps));
    }
    /// Disposes of every widget.
    void Clear() const { list->Clear(); }

    /// In the order of the items, followed by the hidden ones.
    std::vector<Widget> Widgets() const { return Typed(list->Widgets); }
    /// Those that the latest load hid.
    std::vector<Widget> UnusedWidgets() const { return Typed(list->UnusedWidgets); }

    explicit operator bool() const { return list != nullptr; }

private:
    template <class Initializer, class Item>
    static Task<> Initialize(const Initializer& initializer, Widget widget, const Item& item, int32_t index) {
        const auto call = [&] {
            if constexpr (std::is_invocable_v<const Initializer&, Widget&, const Item&, int32_t>) {
                return std::invoke(initializer, widget, item, index);
            } else {
                return std::invoke(initializer, widget, item);
            }
        };
        if constexpr (IsTask<decltype(call())>) {
            return call();
        } else {
            call();
            return CompletedTask();
        }
    }

    void Adopt(const Transform& parent) {
        for (const Widget& widget : parent.FindAllInChildren<TWidget>(Inactive::Include))
            list->Widgets.emplace_back(widget);
    }

    static Task<Ref<Component>> Untyped(Task<Widget> making) { co_return co_await making; }
    static Widget Typed(const Ref<Component>& widget) {
        const Widget typed = As<TWidget>(widget);
        return typed || !widget ? typed : widget->GetComponent<TWidget>();
    }
    static std::vector<Widget> Typed(const std::vector<Ref<Component>>& widgets) {
        std::vector<Widget> typed;
        for (const auto& widget : widgets) typed.push_back(Typed(widget));
        return typed;
    }

    Ref<Detail::WidgetList> list;
};

}  // namespace Quorvel
