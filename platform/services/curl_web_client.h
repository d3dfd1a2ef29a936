#pragma once
// The web client on libcurl: GET requests over http, https (certificates
// checked) and file addresses, each with a time-out and a cap on the answer's
// size. Requests run on worker threads; answers wait in a queue until Poll,
// which the game calls once per frame, delivers them on the main thread.
#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/web.h"

namespace engine {

struct WebClientSettings {
    long timeoutMs = 10000;
    std::size_t maxResponseBytes = 256 * 1024;
    std::string userAgent;  // the product's name, given by the game; empty: libcurl sends none
    // A redirect is followed only to the same host over https, or to one of
    // these hosts (over https too); any other is refused.
    std::vector<std::string> redirectHosts;
};

// Whether a request to `from` may follow a redirect to `to`.
bool RedirectAllowed(const std::string& from, const std::string& to, const WebClientSettings& settings);

class CurlWebClient : public WebClient {
public:
    explicit CurlWebClient(WebClientSettings settings = {});
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    void Get(const std::string& url, Done done) override;
    void Poll() override;
    // Requests not yet delivered (running or waiting for Poll).
    int pending() const { return pending_; }

    struct Result {
        bool ok = false;
        std::string body;  // the answer, or the error text
    };
    // One request on the calling thread (what each worker runs).
    static Result Fetch(const std::string& url, const WebClientSettings& settings, const std::atomic<bool>* abort);

private:
    struct Answer {
        Done done;
        Result result;
    };
    WebClientSettings settings_;
    std::mutex mutex_;
    std::deque<Answer> answers_;
    std::vector<std::thread> workers_;
    std::atomic<bool> abort_{false};
    int pending_ = 0;
};

}  // namespace engine
