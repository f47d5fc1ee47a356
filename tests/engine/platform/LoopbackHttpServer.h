/*
 * Gives tests a real HTTP endpoint without leaving the machine. The constructor binds and listens
 * before it starts the one worker thread, so a client may connect as soon as the object exists.
 * That thread accepts a connection, reads the request up to the blank line, answers from the table
 * and closes, one client at a time. The table never changes after construction, so the two threads
 * share only the atomic stop flag and the request counter. The destructor ends the loop and joins
 * the thread.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace engine::tests {

// A small HTTP/1.0 server on 127.0.0.1 for tests: answers GET requests from a table of
// paths, 404 for the rest, and never answers paths in `stalled` (to test time-outs).
class LoopbackHttpServer {
public:
    // Keys and stalled entries are compared with the path exactly as it stands in the request
    // line, so they need the leading slash.
    LoopbackHttpServer(std::map<std::string, std::vector<std::uint8_t>> files,
                       std::vector<std::string> stalled = {})
        : files_(std::move(files)), stalled_(std::move(stalled)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, so parallel test runs do not collide.
        // getsockname below finds out which one it was.
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackHttpServer() {
        // The flag is set before the shutdown, so the worker already sees it when its blocked
        // accept returns.
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requestsServed() const { return served_; }

private:
    void serve() {
        while (!stopping_) {
            // While a stalled client is being held, later connections wait in the backlog, so a
            // test should request a stalled path last.
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[1024];
            // TCP may deliver the headers in several pieces, so reading goes on until the blank
            // line that ends them.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const auto got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            const auto start = request.find(' ') + 1;
            // For "GET /weapons.hd HTTP/1.1" `start` is 4 and the next space is at 15, which gives
            // the 11 characters "/weapons.hd".
            const std::string path = request.substr(start, request.find(' ', start) - start);
            // Counted before the answer is chosen, so 404s and stalled requests are included.
            ++served_;
            if (std::find(stalled_.begin(), stalled_.end(), path) != stalled_.end()) {
                // Hold the connection open without an answer until the client gives up.
                while (!stopping_ && ::recv(client, buffer, sizeof buffer, 0) > 0) {
                }
                ::close(client);
                continue;
            }
            const auto it = files_.find(path);
            std::string head;
            std::vector<std::uint8_t> body;
            if (it == files_.end()) {
                head = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";
            } else {
                body = it->second;
                head =
                    "HTTP/1.0 200 OK\r\nContent-Type: "
                    "application/octet-stream\r\nX-Package-Version: 7\r\n"
                    "Content-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n";
            }
            ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
            if (!body.empty())
                ::send(client, body.data(), body.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    const std::map<std::string, std::vector<std::uint8_t>> files_;
    const std::vector<std::string> stalled_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> served_{0};
    std::thread thread_;
};

}  // namespace engine::tests
