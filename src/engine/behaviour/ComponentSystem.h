// A table of objects keyed by the type under which they were registered; the first registration of a type wins.
// Runs work on an entry with its errors logged and swallowed.
#pragma once

#include <functional>
#include <typeindex>
#include <vector>

#include "platform/scene/Routine.h"
#include "runtime/Task.h"

namespace Quorvel {

class ComponentSystem {
public:
    template <class T>
    void Register(const Ref<T>& component) {
        if (!Find(typeid(T))) components.push_back({typeid(T), component});
    }
    template <class T>
    void Unregister() {
        Erase(typeid(T));
    }
    /// Null when the type has no entry.
    template <class T>
    Ref<T> Get() const {
        return As<T>(Find(typeid(T)));
    }
    void Clear() { components.clear(); }
    size_t Count() const { return components.size(); }

    template <class T>
    void Run(const std::function<void(Ref<T>)>& action) const {
        if (!action) return;
        Guard("Run", [&] { action(Get<T>()); });
    }
    /// The empty result when the function is missing or fails.
    template <class T, class TResult>
    TResult Run(const std::function<TResult(Ref<T>)>& function) const {
        TResult result{};
        if (function) Guard("Run", [&] { result = function(Get<T>()); });
        return result;
    }
    /// A routine that runs, nested, the one made for the entry.
    template <class T>
    Routine RunRoutine(std::function<Routine(Ref<T>)> routine) const {
        if (routine) co_yield routine(Get<T>());
    }
    /// Runs the routines in order, each on the entry as it is when it starts.
    template <class T>
    Routine RunRoutines(std::vector<std::function<Routine(Ref<T>)>> routines) const {
        for (const auto& routine : routines) {
            if (routine) co_yield routine(Get<T>());
        }
    }
    /// Never fails: an error, the function's or its task's, is logged and gives the empty result.
    template <class T, class TResult>
    Task<TResult> RunAsync(std::function<Task<TResult>(Ref<T>)> function) const {
        try {
            if (!function) throw ArgumentNullException("function");
            co_return co_await function(Get<T>());
        } catch (const std::exception& error) {
            LogFailure("RunAsync", error);
        }
        co_return TResult{};
    }
    /// Calls the action for every entry; the first entry that is not a T, or the first failure, ends the walk.
    template <class T>
    void ForEach(const std::function<void(Ref<T>)>& action) const {
        if (!action) return;
        Guard("ForEach", [&] {
            for (const auto& entry : Snapshot()) {
                if (!entry) continue;
                const Ref<T> typed = As<T>(entry);
                if (!typed) ThrowNotA(typeid(T));
                action(typed);
            }
        });
    }
    /// Calls every action for each entry that is a T; a failing action is logged and the next one runs.
    template <class T>
    void ForEach(const std::vector<std::function<void(Ref<T>)>>& actions) const {
        for (const auto& entry : Snapshot()) {
            const Ref<T> typed = As<T>(entry);
            if (!typed) continue;
            for (const auto& action : actions) {
                if (action) Guard("ForEach", [&] { action(typed); });
            }
        }
    }

private:
    struct Entry {
        std::type_index Type;
        Ref<Object> Component;
    };

    Ref<Object> Find(std::type_index type) const;
    void Erase(std::type_index type);
    std::vector<Ref<Object>> Snapshot() const;
    static void Guard(const char* member, const std::function<void()>& work);
    static void LogFailure(const char* member, const std::exception& error);
    [[noreturn]] static void ThrowNotA(const std::type_info& type);

    std::vector<Entry> components;
};

}  // namespace Quorvel
