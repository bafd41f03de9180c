// A peer process of the loopback tests. Its input and output are one socket, whose closing ends it; it first prints
// the ports it listens on.
#pragma once

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/Errors.h"
#include "runtime/Uri.h"

namespace Quorvel {

class Peer {
public:
    // Starts the script and returns once it has printed `portCount` ports. The tests use index 0
    // for http and 1 for https.
    Peer(const char* script, int portCount = 2) {
        int ends[2];
        // Close-on-exec keeps this side's end out of the child, which would otherwise never see
        // its input close. The copies made by dup2 below lose the flag and stay open.
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw IOException("No socket pair");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO})
            posix_spawn_file_actions_adddup2(&actions, ends[1], stream);
        const char* arguments[] = {"/usr/bin/python3", script, nullptr};
        const int error =
            posix_spawn(&process, arguments[0], &actions, nullptr, const_cast<char**>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With this copy left open, reading from a peer that died would wait forever instead of
        // ending.
        close(ends[1]);
        line = fdopen(ends[0], "r");
        for (int index = 0; index < portCount; index++) {
            int port = 0;
            if (error != 0 || fscanf(line, "%d", &port) != 1) throw IOException("The peer did not start");
            ports.push_back(port);
        }
    }
    Peer(const Peer&) = delete;
    ~Peer() {
        // Closing comes first because it ends the peer; waiting first would never return.
        fclose(line);
        waitpid(process, nullptr, 0);
    }

    // `port` is an index into the printed ports, and `path` brings its own leading slash.
    Uri Address(std::string_view scheme, int port, std::string_view path) const {
        return Uri(std::string(scheme) + "://127.0.0.1:" + std::to_string(ports.at(static_cast<size_t>(port))) +
                   std::string(path));
    }

private:
    pid_t process = 0;
    FILE* line = nullptr;
    std::vector<int> ports;
};

}  // namespace Quorvel
