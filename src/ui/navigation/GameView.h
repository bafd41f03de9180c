// The scene side of a screen or window, and the layer that such views live on.
#pragma once

#include "data/assets/Poolable.h"
#include "runtime/Boxed.h"
#include "runtime/Task.h"
#include "ui/navigation/Fwd.h"

namespace Quorvel {

/// Pooled: one object serves many showings, each with a controller of its own.
class GameView : public Poolable {
public:
    /// Each time a controller takes it.
    virtual void Setup() {}
    /// Before the controller's hook.
    virtual void TransitionIn(const Ref<TransitionInfo>&) {}
    /// After the controller's hook, just before the view is given back.
    virtual void TransitionOut(const Ref<TransitionInfo>&) {}
    virtual void OnTimerTick() {}
    /// While the game loads, with what the coming showings share (a battle's stage, say), so that a showing builds
    /// only what differs. The view is cached and inactive meanwhile.
    virtual void Prepare(const Boxed&) {}

    /// Whether it waits in its provider's pool for its next showing. What lies in it is then no part of the interface,
    /// though its objects and their registrations live on: a screen shown anew over itself takes a second view while
    /// the first goes back to wait.
    bool IsIdle() const { return idle; }

private:
    friend class ViewProvider;

    bool idle = false;
};

using IGameView = GameView;

class IDisplayableViewProvider : public virtual Object {
public:
    enum class Purpose { Show, Cache };

    /// An active view, drawn above the others. Fails for an unknown key; none when the template has no T.
    template <class T>
    Task<Ref<T>> Get(std::string key) {
        co_return As<T>(co_await GetView(&typeid(T), std::move(key), Purpose::Show));
    }
    /// The same without the spawn hook.
    template <class T>
    Task<Ref<T>> GetForCache(std::string key) {
        co_return As<T>(co_await GetView(&typeid(T), std::move(key), Purpose::Cache));
    }
    virtual Task<Ref<GameView>> GetView(const std::type_info* type, std::string key, Purpose purpose) = 0;
    virtual void Return(const Ref<GameView>& view) = 0;
    /// Destroys all its views, shown or pooled.
    virtual void Clear() = 0;
};

/// Keeps the views that come back under its own object, and asks the pool manager for more.
class ViewProvider final : public Component, public IDisplayableViewProvider {
public:
    Task<Ref<GameView>> GetView(const std::type_info* type, std::string key, Purpose purpose) override;
    void Return(const Ref<GameView>& view) override;
    void Clear() override;

private:
    Ref<GameView> TakeIdle(const TypeInfo& type, const std::string& key);

    std::vector<Ref<GameView>> views;
};

}  // namespace Quorvel
