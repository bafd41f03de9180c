// An HTTP peer on the loopback interface, in the test's own process: it keeps every request and answers each with the
// next status of its script (200 once the script is used up) and the one body it was given. Each connection carries
// one request.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Errors.h"

namespace Quorvel {

// One background thread accepts and answers connections in turn, so requests are kept in the order
// they were served. That thread shares the script and the kept requests with the test, and the
// mutex guards both.
class HttpRecorder {
public:
    struct Request {
        std::string Method, Path, Body;
    };

    explicit HttpRecorder(std::deque<int> statuses = {}, std::string body = "{}")
        : statuses(std::move(statuses)), body(std::move(body)) {
        // Close-on-exec keeps a child process started by a test from inheriting the socket and
        // holding the port open.
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port in the address is still 0, so bind lets the system choose a free one, and
        // getsockname writes the choice back into the address.
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw IOException("The loopback peer could not listen");
        }
        port = ntohs(address.sin_port);
        // Started last, once the listener is ready and every member is constructed.
        serving = std::thread([this] { Serve(); });
    }
    HttpRecorder(const HttpRecorder&) = delete;
    ~HttpRecorder() {
        // Set before the shutdown, which wakes an accept that is blocked; Serve then returns and
        // the join can finish. The join must come before the members go, since the thread uses
        // them.
        stopping = true;
        shutdown(listener, SHUT_RDWR);
        close(listener);
        serving.join();
    }

    /// "http://127.0.0.1:port/".
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

    // Returns a copy, so the caller can walk it while the thread adds more.
    std::vector<Request> Requests() const {
        const std::lock_guard lock(mutex);
        return requests;
    }

private:
    void Serve() {
        while (!stopping) {
            const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) return;
            Answer(connection);
            close(connection);
        }
    }

    // Reads one whole request, keeps it, then answers. Because it is kept before the answer is
    // sent, a client that has its response can count on finding the request in Requests.
    void Answer(int connection) {
        std::string data;
        char buffer[4096];
        size_t headerEnd = std::string::npos;
        size_t contentLength = 0;
        while (true) {
            if (headerEnd == std::string::npos) {
                // Searches from the start each time, so a blank line split between two reads is
                // still found. Once found, the headers are not parsed again.
                headerEnd = data.find("\r\n\r\n");
                if (headerEnd != std::string::npos) {
                    std::string lower = data.substr(0, headerEnd);
                    // Header names are case-insensitive. The unsigned cast matters because tolower
                    // is undefined for negative values.
                    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    const auto at = lower.find("content-length:");
                    // 15 is the length of "content-length:", and stoul skips the space after it.
                    // Without the header the length stays 0 and the body is empty.
                    if (at != std::string::npos) contentLength = std::stoul(lower.substr(at + 15));
                }
            }
            // The 4 is the blank line's length: with headerEnd at 100 and a length of 5, it reads
            // until 109 bytes are there.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
            const ssize_t read = recv(connection, buffer, sizeof buffer, 0);
            // A peer that closes or fails early leaves no request behind and uses up no status.
            if (read <= 0) return;
            data.append(buffer, static_cast<size_t>(read));
        }
        Request request;
        const auto firstSpace = data.find(' ');
        const auto secondSpace = data.find(' ', firstSpace + 1);
        request.Method = data.substr(0, firstSpace);
        // For "POST /a HTTP/1.1" the spaces are at 4 and 7, so the path is the 2 characters from
        // 5, "/a". A query string stays in it.
        request.Path = data.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        request.Body = data.substr(headerEnd + 4, contentLength);
        int status = 200;
        {
            const std::lock_guard lock(mutex);
            requests.push_back(request);
            if (!statuses.empty()) {
                status = statuses.front();
                statuses.pop_front();
            }
        }
        const std::string answer = "HTTP/1.1 " + std::to_string(status) +
                                   " X\r\nContent-Length: " + std::to_string(body.size()) +
                                   "\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n" + body;
        // Without MSG_NOSIGNAL, writing to a client that has hung up would raise SIGPIPE and by
        // default end the test process.
        send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
    }

    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping = false;
    std::thread serving;
    mutable std::mutex mutex;
    std::deque<int> statuses;
    const std::string body;
    std::vector<Request> requests;
};

}  // namespace Quorvel
