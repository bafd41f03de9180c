#include "runtime/Event.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <span>

namespace Quorvel::Detail {
namespace {

/// One lock serves all events: it is held only to swap or copy a list, never while a handler runs or is freed.
std::mutex listMutex;
std::atomic<uint64_t> lastId{0};

struct Subscription {
    bool HasLapsed() const { return watched.IsBound() && !watched.IsAlive(); }
    bool Matches(HandlerOwner other, MethodKey key) const { return owner == other.address && method == key; }

    std::unique_ptr<ErasedHandler> handler;
    WeakHandle watched;
    const void* owner = nullptr;
    MethodKey method;
    HandlerId id = HandlerId::None;
    std::atomic<bool> removed{false};
};

using Subscriptions = std::vector<std::shared_ptr<Subscription>>;

/// The subscriptions that a change takes out, held until the lock is let go: a handler is never freed under it. The
/// few that a removal takes stay in place, so that removing a handler asks nothing of the heap.
class Dropped {
public:
    void push_back(std::shared_ptr<Subscription> subscription) {
        if (held < few.size()) {
            few[held++] = std::move(subscription);
        } else {
            more.push_back(std::move(subscription));
        }
    }
    size_t size() const { return held + more.size(); }
    void MarkRemoved() const {
        for (size_t i = 0; i < held; ++i) few[i]->removed = true;
        for (const auto& subscription : more) subscription->removed = true;
    }

private:
    std::array<std::shared_ptr<Subscription>, 4> few;
    size_t held = 0;
    Subscriptions more;
};

template <class Predicate>
bool MoveOut(Subscriptions& from, Dropped& to, Predicate predicate) {
    const size_t before = to.size();
    for (auto& subscription : from) {
        if (predicate(*subscription)) to.push_back(std::move(subscription));
    }
    std::erase(from, nullptr);
    return to.size() > before;
}

}  // namespace

/// Shared by an event, its copies and the raises under way; it is copied before a change while shared.
struct EventBase::List {
    static void Release(List* list) {
        if (list && list->users.fetch_sub(1, std::memory_order_acq_rel) == 1) delete list;
    }

    Subscriptions subscriptions;
    std::atomic<int> users{1};
};

class EventBase::Snapshot {
public:
    explicit Snapshot(const EventBase& event) {
        const std::lock_guard lock(listMutex);
        held = event.list;
        if (held) ++held->users;
    }
    Snapshot(const Snapshot&) = delete;
    ~Snapshot() { List::Release(held); }

    std::span<const std::shared_ptr<Subscription>> All() const {
        if (!held) return {};
        return held->subscriptions;
    }

    List* held;
};

ErasedHandler::~ErasedHandler() = default;

EventBase::EventBase(const EventBase& other) {
    *this = other;
}

EventBase& EventBase::operator=(const EventBase& other) {
    if (!list && !other.list) return *this;
    Snapshot snapshot(other);
    const std::lock_guard lock(listMutex);
    snapshot.held = list.exchange(snapshot.held);
    return *this;
}

EventBase::~EventBase() {
    List::Release(list.load(std::memory_order_acquire));
}

template <class Change>
void EventBase::Edit(Change change) {
    Dropped dropped;
    List* replaced = nullptr;
    {
        const std::lock_guard lock(listMutex);
        List* current = list;
        if (!current || current->users > 1) {
            replaced = current;
            current = new List{current ? current->subscriptions : Subscriptions{}};
            list = current;
        }
        change(current->subscriptions, dropped);
    }
    dropped.MarkRemoved();
    List::Release(replaced);
}

HandlerId EventBase::Insert(ErasedHandler* handler, HandlerOwner owner, MethodKey method) {
    const auto id = static_cast<HandlerId>(++lastId);
    auto added = std::make_shared<Subscription>(std::unique_ptr<ErasedHandler>(handler), WeakHandle(owner.object),
                                                owner.address, method, id);
    Edit([&](Subscriptions& all, Dropped& dropped) {
        // Sweeping only when the list would grow keeps adding cheap and the lapsed from piling up.
        if (all.size() == all.capacity()) MoveOut(all, dropped, [](const auto& each) { return each.HasLapsed(); });
        all.push_back(std::move(added));
    });
    return id;
}

bool EventBase::Remove(HandlerId id) {
    bool found = false;
    Edit([&](Subscriptions& all, Dropped& dropped) {
        found = MoveOut(all, dropped, [id](const auto& each) { return each.id == id; });
    });
    return found;
}

bool EventBase::RemoveLast(HandlerOwner owner, MethodKey method) {
    HandlerId id = HandlerId::None;
    for (const Snapshot snapshot(*this); const auto& each : snapshot.All()) {
        if (each->Matches(owner, method) && !each->HasLapsed()) id = each->id;
    }
    return id != HandlerId::None && Remove(id);
}

void EventBase::RemoveAll(HandlerOwner owner) {
    if (!list || !owner.address) return;
    Edit([&](Subscriptions& all, Dropped& dropped) {
        MoveOut(all, dropped, [&](const auto& each) { return each.owner == owner.address; });
    });
}

void EventBase::Clear() {
    // A list that a raise under way holds is let go of as it stands, where a copy of it would be made only to be
    // emptied: the event is then without one, as before its first handler.
    List* taken = nullptr;
    Subscriptions dropped;
    {
        const std::lock_guard lock(listMutex);
        List* current = list;
        if (!current) return;
        if (current->users > 1) {
            taken = current;
            list = nullptr;
        } else {
            current->subscriptions.swap(dropped);
        }
    }
    for (const auto& subscription : taken ? taken->subscriptions : dropped) subscription->removed = true;
    List::Release(taken);
}

bool EventBase::HoldsOnly(const std::vector<HandlerId>& ids) const {
    const Snapshot snapshot(*this);
    return std::ranges::all_of(snapshot.All(), [&](const auto& each) {
        return each->HasLapsed() || std::ranges::find(ids, each->id) != ids.end();
    });
}

bool EventBase::Holds(HandlerOwner owner, MethodKey method) const {
    const Snapshot snapshot(*this);
    return std::ranges::any_of(snapshot.All(),
                               [&](const auto& each) { return each->Matches(owner, method) && !each->HasLapsed(); });
}

int EventBase::Count() const {
    const Snapshot snapshot(*this);
    return static_cast<int>(std::ranges::count_if(snapshot.All(), [](const auto& each) { return !each->HasLapsed(); }));
}

void EventBase::Dispatch(void (*visit)(ErasedHandler&, const Object*, void*), void* context) const {
    const Snapshot snapshot(*this);
    for (const auto& each : snapshot.All()) {
        if (each->watched.IsBound()) {
            Object* owner = each->watched.TryRetain();
            const Ref<Object> held(Adopt{}, owner, owner);
            if (owner) visit(*each->handler, owner, context);
        } else if (!each->owner || !each->removed) {
            // An owner that cannot be watched may be gone once it has removed its handler.
            visit(*each->handler, nullptr, context);
        }
    }
}

}  // namespace Quorvel::Detail
