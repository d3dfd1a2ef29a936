#pragma once
// The web client in the browser: GET requests through the page's fetch
// (emscripten's fetch API), with the desktop client's time-out and cap on
// the answer's size, and only plain http(s) addresses. Answers wait in a
// queue until Poll, which the game calls once per frame, delivers them.
#include <deque>
#include <string>

#include "platform/services/curl_web_client.h"
#include "platform/services/web.h"

struct emscripten_fetch_t;

namespace engine::web {

class FetchWebClient : public WebClient {
public:
    explicit FetchWebClient(WebClientSettings settings = {}) : settings_(settings) {}
    ~FetchWebClient() override;
    FetchWebClient(const FetchWebClient&) = delete;
    FetchWebClient& operator=(const FetchWebClient&) = delete;

    void Get(const std::string& url, Done done) override;
    void Poll() override;

private:
    struct Request;
    static void OnSuccess(emscripten_fetch_t* fetch);
    static void OnError(emscripten_fetch_t* fetch);
    static void OnProgress(emscripten_fetch_t* fetch);
    void Finish(Request* request, bool ok, std::string body);

    struct Answer {
        Done done;
        bool ok;
        std::string body;
    };
    WebClientSettings settings_;
    std::deque<Answer> answers_;
    std::deque<Request*> running_;
};

}  // namespace engine::web
