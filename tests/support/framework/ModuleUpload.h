// What the tests of a module that talks to a server share: one server at a fixed address for every key, and a
// wait that lets the module's pipelines run on the test clock.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/services/Servers.h"
#include "runtime/Scheduler.h"

namespace Quorvel {

class FixedServers final : public IServerResolver {
public:
    class Server final : public IServer {
    public:
        Server(std::string key, std::string uri) : key(std::move(key)), uri(std::move(uri)) {}
        std::string Key() const override { return key; }
        std::string Uri() const override { return uri; }
        std::vector<std::string> Modules() const override { return {}; }

    private:
        std::string key;
        std::string uri;
    };

    FixedServers(std::string key, std::string uri) : server(Make<Server>(std::move(key), std::move(uri))) {}
    void Register(Ref<IServer>) override {}
    Ref<IServer> Find(const std::string&, bool) const override { return server; }
    std::vector<Ref<IServer>> GetAll() const override { return {server}; }

private:
    Ref<IServer> server;
};

/// Lets the pipelines run until the condition holds, within a few seconds of real time.
inline bool RunPipelinesUntil(const std::function<bool()>& condition) {
    for (int step = 0; step < 500; step++) {
        if (condition()) return true;
        Clock::Advance(TimeSpan::FromMilliseconds(100));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

}  // namespace Quorvel
