// Owns everything that the in-process server is made of. Each feature enters its tables, collaborators and services,
// in any order, and they find one another through it:
//
//     server.AddTable<CurrencyDataRepository>();
//     server.Add<CurrencyTeller, ICurrencyTeller>();
//     server.AddService<CurrencyService>();
#pragma once

#include <functional>
#include <string>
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
    /// Time since this launch began, by a clock that never goes back and that no change of the device's date moves;
    /// it starts again from nought with each launch. The process's elapsed time unless replaced.
    std::function<TimeSpan()> Uptime = ProcessUptime;
    /// Whether the actions that grant something for nothing are answered.
    bool CheatsEnabled = false;
    /// Whether the real-money items are granted with no payment, as a developer's setting sells them at no price. This
    /// server takes no payments: otherwise it grants none of them.
    bool FreePurchasesEnabled = false;
    /// The texts of the gates minigame's stages that the game ships, which bound what a run of it can pay. Set by the
    /// host before the first request.
    std::vector<std::string> GateStages;
    /// Whether the running action has answered with an error: then what it changed is not kept.
    bool ActionRefused = false;

    ServerRegistry() = default;
    ServerRegistry(const ServerRegistry&) = delete;

    /// Enters a repository of player records, offered as itself, as the table of its record and as each of the
    /// interfaces. It is loaded and written with the others.
    template <class TRepository, class... TInterfaces>
    Ref<TRepository> AddTable() {
        const auto table = Make<TRepository>();
        tables.push_back(table);
        Provide<TRepository>(table);
        Provide<PlayerTable<typename TRepository::Record>>(table);
        (Provide<TInterfaces>(table), ...);
        return table;
    }

    /// Enters a feature's repository of one definition table, offered as itself and as each of the interfaces.
    template <class TRepository, class... TInterfaces>
    Ref<TRepository> AddDefinitions() {
        return Add<TRepository, TRepository, TInterfaces...>();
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

    // In the order of registration.
    const std::vector<Ref<IPlayerTable>>& Tables() const { return tables; }
    const std::vector<Ref<Object>>& Services() const { return services; }

private:
    static TimeSpan ProcessUptime();
    Object* Find(std::type_index type) const;
    [[noreturn]] static void ThrowMissing(const std::string& name);

    std::unordered_map<std::type_index, Ref<Object>> parts;
    std::vector<Ref<IPlayerTable>> tables;
    std::vector<Ref<Object>> services;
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
    /// In UTC.
    DateTime Now() const { return server.Time->DateTime(); }

    ServerRegistry& server;
};

/// The base of a feature's named repository of one definition table, entered with
/// `server.Add<GearDefinitionsRepository, IGearDefinitionsRepository>()`. It reads the server's content, so it may be
/// entered before the tables are loaded.
template <class TDefinition>
class ADefinitionRepository : public virtual Object, public DefinitionRepository<TDefinition> {
public:
    explicit ADefinitionRepository(const ServerRegistry& server) : DefinitionRepository<TDefinition>(server.Content) {}
};

}  // namespace Tarnwick
