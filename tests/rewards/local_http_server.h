/*
 * Answers HTTP requests on the loopback interface from a table of routes. A test fills the table
 * with Serve(), calls Start() and builds its addresses with Url(). One thread accepts connections
 * and gives each its own handler thread; the handlers read the table without a lock, so every
 * Serve() must come before Start().
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for the web tests: each path answers a
// fixed status and body, optionally after a pause. Nothing leaves the machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        int delayMs = 0;
        std::string location;  // a redirect's target
    };

    LocalHttpServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname() then reads back, so servers
        // running side by side do not collide.
        addr.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        listen(fd_, 16);
    }
    ~LocalHttpServer() {
        // The flag goes first so that handlers cut their pauses short, then the shutdown wakes the
        // blocked accept(). The accepting thread is joined before the handlers because it is the
        // one that adds to their list.
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        if (thread_.joinable()) thread_.join();
        for (auto& t : handlers_)
            if (t.joinable()) t.join();
    }

    void Serve(const std::string& path, Route route) { routes_[path] = std::move(route); }
    // Starts answering; routes are fixed from here on.
    void Start() {
        thread_ = std::thread([this] {
            while (!stop_) {
                int c = accept(fd_, nullptr, nullptr);
                if (c < 0) return;
                handlers_.emplace_back([this, c] { Handle(c); });
            }
        });
    }
    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    void Handle(int c) {
        char buf[4096];
        ssize_t n = read(c, buf, sizeof buf - 1);
        std::string req(buf, n > 0 ? static_cast<size_t>(n) : 0);
        std::string path = "/";
        auto sp = req.find(' ');
        // "GET /a HTTP/1.1" has spaces at 3 and 6, so this takes 2 characters from position 4:
        // "/a". A query string stays part of the path.
        if (sp != std::string::npos) path = req.substr(sp + 1, req.find(' ', sp + 1) - sp - 1);
        auto it = routes_.find(path);
        Route r = it == routes_.end() ? Route{404, "not found", 0, ""} : it->second;
        // Sleeping in steps of 10 ms lets a stop end a long pause early; a delay of 25 becomes 30.
        for (int waited = 0; waited < r.delayMs && !stop_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nContent-Length: " +
                          std::to_string(r.body.size()) + "\r\n" +
                          (r.location.empty() ? "" : "Location: " + r.location + "\r\n") +
                          "Connection: close\r\n\r\n" + r.body;
        // A write may take only part of the data, so the loop continues from what was sent.
        for (size_t sent = 0; sent < out.size();) {
            ssize_t w = write(c, out.data() + sent, out.size() - sent);
            if (w <= 0) break;
            sent += static_cast<size_t>(w);
        }
        close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::map<std::string, Route> routes_;
    std::thread thread_;
    std::vector<std::thread> handlers_;
};
