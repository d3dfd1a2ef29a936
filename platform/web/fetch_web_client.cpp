#include "platform/web/fetch_web_client.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

namespace engine::web {

namespace {
// Closing a fetch in flight frees it but leaves its request running, whose
// end would then write into the freed record: the request is stopped first.
EM_JS(void, qs_abort_fetch, (unsigned id), {
    var xhr = typeof Fetch !== "undefined" && Fetch.xhrs && Fetch.xhrs[id - 1];
    if (xhr) xhr.abort();
});

// Where the answer came from after the browser followed any redirect.
EM_JS(char*, qs_fetch_final_url, (unsigned id), {
    var xhr = typeof Fetch !== "undefined" && Fetch.xhrs && Fetch.xhrs[id - 1];
    return allocateUTF8(xhr && xhr.responseURL ? xhr.responseURL : "");
});

// "scheme://host" of an address (the browser's own reading), lower case.
EM_JS(char*, qs_url_origin_parts, (const char* url), {
    try { var u = new URL(UTF8ToString(url)); return allocateUTF8(u.protocol + "//" + u.hostname.toLowerCase()); }
    catch (e) { return allocateUTF8(""); }
});

std::string Take(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

// The desktop client's rule: a redirect only to https, on the same host or
// one of the content's redirect hosts.
bool RedirectAllowedHere(const std::string& from, const std::string& to, const WebClientSettings& settings) {
    const std::string target = Take(qs_url_origin_parts(to.c_str()));
    if (target.rfind("https://", 0) != 0) return false;
    const std::string host = target.substr(8);
    const std::string origin = Take(qs_url_origin_parts(from.c_str()));
    if (origin.size() > host.size() && origin.compare(origin.size() - host.size(), host.size(), host) == 0 &&
        origin[origin.size() - host.size() - 1] == '/')
        return true;
    for (std::string h : settings.redirectHosts) {
        for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (h == host) return true;
    }
    return false;
}

void CloseInFlight(emscripten_fetch_t* fetch) {
    qs_abort_fetch(fetch->id);
    emscripten_fetch_close(fetch);
}
}  // namespace

struct FetchWebClient::Request {
    FetchWebClient* client;
    Done done;
    std::string url;
    double startedMs = 0.0;  // the page's clock when the request went out
    emscripten_fetch_t* fetch = nullptr;
    bool tooLarge = false;
    // Set before closing a fetch still in flight: the close calls OnError,
    // which must then leave the request alone.
    bool closing = false;
};

FetchWebClient::~FetchWebClient() {
    // Requests still running are closed: their callbacks never come.
    for (Request* r : running_) {
        r->closing = true;
        if (r->fetch) CloseInFlight(r->fetch);
        delete r;
    }
}

void FetchWebClient::Get(const std::string& url, Done done) {
    if (!DesktopBrowser::IsWebUrl(url)) {
        answers_.push_back({std::move(done), false, "only http and https addresses are fetched"});
        return;
    }
    auto* request = new Request{this, std::move(done), url, emscripten_get_now()};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, settings_.timeoutMs));
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    attr.userData = request;
    running_.push_back(request);
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    // A request refused at once has already been answered (and freed).
    if (std::find(running_.begin(), running_.end(), request) != running_.end()) request->fetch = fetch;
}

void FetchWebClient::Finish(Request* request, bool ok, std::string body) {
    running_.erase(std::remove(running_.begin(), running_.end(), request), running_.end());
    answers_.push_back({std::move(request->done), ok, std::move(body)});
    delete request;
}

void FetchWebClient::OnSuccess(emscripten_fetch_t* fetch) {
    auto* r = static_cast<Request*>(fetch->userData);
    FetchWebClient& c = *r->client;
    const std::size_t cap = c.settings_.maxResponseBytes;
    if (r->tooLarge || fetch->numBytes > cap) {
        emscripten_fetch_close(fetch);
        return c.Finish(r, false, fmt::format("the answer is larger than {} bytes", cap));
    }
    if (fetch->status >= 400) {
        const int status = fetch->status;
        emscripten_fetch_close(fetch);
        return c.Finish(r, false, fmt::format("HTTP error {}", status));
    }
    const std::string final = Take(qs_fetch_final_url(fetch->id));
    if (!final.empty() && final != r->url && !RedirectAllowedHere(r->url, final, c.settings_)) {
        emscripten_fetch_close(fetch);
        return c.Finish(r, false, "refused a redirect to " + final);
    }
    std::string body(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    emscripten_fetch_close(fetch);
    c.Finish(r, true, std::move(body));
}

void FetchWebClient::OnError(emscripten_fetch_t* fetch) {
    auto* r = static_cast<Request*>(fetch->userData);
    if (r->closing) return;
    FetchWebClient& c = *r->client;
    std::string why;
    if (r->tooLarge)
        why = fmt::format("the answer is larger than {} bytes", c.settings_.maxResponseBytes);
    else if (fetch->status >= 400)
        why = fmt::format("HTTP error {}", fetch->status);
    // The browser reports a time-out as it does a failed connection (status
    // 0, no text): a failure once the time-out has passed is the time-out.
    else if (fetch->status == 0 && emscripten_get_now() - r->startedMs >= double(c.settings_.timeoutMs) - 1.0)
        why = fmt::format("no answer within {:g} s (time-out)", double(c.settings_.timeoutMs) / 1000.0);
    else
        why = fetch->statusText[0] ? std::string("cannot reach the address: ") + fetch->statusText
                                   : std::string("cannot reach the address (network error)");
    emscripten_fetch_close(fetch);
    c.Finish(r, false, std::move(why));
}

// An answer that says (or turns out) to be over the cap is stopped as soon
// as that is known, so that a huge answer never fills the page's memory.
void FetchWebClient::OnProgress(emscripten_fetch_t* fetch) {
    auto* r = static_cast<Request*>(fetch->userData);
    const std::size_t cap = r->client->settings_.maxResponseBytes;
    if (!r->tooLarge && (fetch->totalBytes > cap || fetch->dataOffset + fetch->numBytes > cap)) {
        r->tooLarge = true;
        r->closing = true;
        r->fetch = nullptr;
        FetchWebClient& c = *r->client;
        CloseInFlight(fetch);
        c.Finish(r, false, fmt::format("the answer is larger than {} bytes", cap));
    }
}

void FetchWebClient::Poll() {
    std::deque<Answer> ready;
    ready.swap(answers_);
    for (Answer& a : ready)
        if (a.done) a.done(a.ok, std::move(a.body));
}

}  // namespace engine::web
