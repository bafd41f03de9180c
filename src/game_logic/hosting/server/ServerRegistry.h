// Owns everything that the in-process server is made of. Each feature enters its tables, collaborators and services,
// in any order, and they find one another through it:
//
//     server.AddTable<Currency>("CurrenciesTable");
//     server.Add<CurrencyTeller, ICurrencyTeller>();
//     server.AddService<CurrencyService>();
#pragma once

#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/core/ITime.h"
#include "game_logic/hosting/server/DefinitionRepository.h"
#include "game_logic/hosting/server/PlayerTable.h"

namespace Tarnwick {

class ServerRegistry {
public:
    /// Set by the host before the first request.
    Ref<IVersionContent> Content;
    Ref<ITime> Time;
    /// Whether the actions that grant something for nothing are answered.
    bool CheatsEnabled = false;

    ServerRegistry() = default;
    ServerRegistry(const ServerRegistry&) = delete;

    template <class TRecord>
    void AddTable(std::string name) {
        const auto table = Make<PlayerTable<TRecord>>(std::move(name));
        tables.push_back(table);
        Provide<PlayerTable<TRecord>>(table);
    }

    /// Makes a TPart from this registry and offers it as each of the interfaces.
    template <class TPart, class... TInterfaces>
    Ref<TPart> Add() {
        const auto part = Make<TPart>(*this);
        (Provide<TInterfaces>(part), ...);
        return part;
    }

    /// As Add, for a part that answers requests.
    template <class TService, class... TInterfaces>
    void AddService() {
        services.push_back(Add<TService, TInterfaces...>());
    }

    /// Offers an object made elsewhere, in place of any earlier T.
    template <class T>
    void Provide(std::type_identity_t<Ref<T>> part) {
        parts[typeid(T)] = std::move(part);
    }

    /// None when nobody provides a T.
    template <class T>
    T* Find() const {
        return dynamic_cast<T*>(Find(typeid(T)));
    }
    /// Throws InvalidOperationException when nobody provides a T.
    template <class T>
    T& Get() const {
        T* part = Find<T>();
        if (!part) ThrowMissing(NameOf<T>());
        return *part;
    }

    /// Runs after every load of the tables, as at the start and when an action that failed is undone: the place to
    /// rebuild an index over a table.
    void OnTablesLoaded(std::function<void()> hook) { loadHooks.push_back(std::move(hook)); }
    void TablesLoaded() const {
        for (const auto& hook : loadHooks) hook();
    }

    // In the order of registration.
    const std::vector<Ref<IPlayerTable>>& Tables() const { return tables; }
    const std::vector<Ref<Object>>& Services() const { return services; }

private:
    Object* Find(std::type_index type) const;
    [[noreturn]] static void ThrowMissing(const std::string& name);

    std::unordered_map<std::type_index, Ref<Object>> parts;
    std::vector<Ref<IPlayerTable>> tables;
    std::vector<Ref<Object>> services;
    std::vector<std::function<void()>> loadHooks;
};

/// What one part of the server needs of another, looked up at each use: `Part<ICurrencyTeller> teller{server};`.
template <class T>
class Part {
public:
    explicit Part(const ServerRegistry& server) : server(server) {}

    T* operator->() const { return &server.Get<T>(); }
    T& operator*() const { return server.Get<T>(); }
    /// Whether anybody provides it.
    explicit operator bool() const { return server.Find<T>() != nullptr; }

private:
    const ServerRegistry& server;
};

/// The base of the server's collaborators and services. The registry outlives them.
class ServerPart {
public:
    explicit ServerPart(ServerRegistry& server) : server(server) {}

protected:
    const IVersionContent& Content() const { return *server.Content; }
    template <class TDefinition>
    DefinitionRepository<TDefinition> Definitions() const {
        return DefinitionRepository<TDefinition>(Content());
    }
    /// In UTC.
    DateTime Now() const { return server.Time->DateTime(); }

    ServerRegistry& server;
};

}  // namespace Tarnwick
