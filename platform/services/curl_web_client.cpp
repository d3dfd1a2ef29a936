/*
 * Runs each GET on its own thread and hands the outcome back through a mutex-guarded queue. Get
 * starts a worker that calls Fetch, a blocking libcurl transfer whose callbacks enforce the size
 * cap and watch the abort flag; Fetch asks RedirectAllowed before each further hop. The worker
 * queues its result with the caller's callback, and Poll later empties the queue and calls them.
 * The lock covers only that queue: pending_ and workers_ have none, so Get and Poll must be called
 * from the same thread.
 */
#include "platform/services/curl_web_client.h"

#include <curl/curl.h>

#include <fmt/format.h>

#include <cctype>

namespace engine {
namespace {

// State of one Fetch, reached by both libcurl callbacks through their user pointer. It can live on
// Fetch's stack because curl_easy_perform blocks; a null abort means the transfer cannot be
// cancelled.
struct Transfer {
    std::string body;
    std::size_t cap = 0;
    bool tooLarge = false;
    const std::atomic<bool>* abort = nullptr;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // An answer of exactly cap bytes passes. With a cap of 262144 and 262000 bytes held, a chunk
    // of 1000 would make 263000 and is dropped whole.
    if (t.body.size() + n > t.cap) {
        t.tooLarge = true;
        return 0;  // stops the transfer
    }
    t.body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    return t.abort && t.abort->load() ? 1 : 0;
}

void GlobalInit() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

// The host of an address, lower case; empty when it has none.
std::string HostOf(const std::string& url, std::string* scheme) {
    CURLU* u = curl_url();
    char* host = nullptr;
    char* sch = nullptr;
    std::string out;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_SCHEME, &sch, 0) == CURLUE_OK) {
        out = host;
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (scheme) *scheme = sch;
    }
    curl_free(host);
    curl_free(sch);
    curl_url_cleanup(u);
    return out;
}

}  // namespace

bool RedirectAllowed(const std::string& from, const std::string& to, const WebClientSettings& settings) {
    std::string scheme;
    const std::string target = HostOf(to, &scheme);
    if (target.empty() || scheme != "https") return false;
    if (target == HostOf(from, nullptr)) return true;
    for (std::string host : settings.redirectHosts) {
        for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (host == target) return true;
    }
    return false;
}

CurlWebClient::CurlWebClient(WebClientSettings settings) : settings_(settings) { GlobalInit(); }

CurlWebClient::~CurlWebClient() {
    // Set before joining, so that OnProgress ends running transfers early. The workers use this
    // object's members and must finish before those go; answers still queued are dropped without a
    // call.
    abort_ = true;
    for (auto& w : workers_)
        if (w.joinable()) w.join();
}

CurlWebClient::Result CurlWebClient::Fetch(const std::string& url, const WebClientSettings& s,
                                           const std::atomic<bool>* abort) {
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) return {false, "cannot start a web request"};
    Transfer t;
    t.cap = s.maxResponseBytes;
    t.abort = abort;
    char error[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Redirects are followed here, one at a time, each judged first.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Applies to each hop separately: at 10000 ms, a request with three redirects may take up to
    // 40000 ms.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, s.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, s.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Without this libcurl never calls OnProgress, and abort would go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    if (!s.userAgent.empty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, s.userAgent.c_str());
    std::string address = url;
    CURLcode code = CURLE_OK;
    long status = 0;
    for (int hop = 0;; ++hop) {
        t.body.clear();
        curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
        code = curl_easy_perform(curl);
        // A file address has no response code, so status stays 0 and counts as success below.
        status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        char* next = nullptr;
        if (code != CURLE_OK || status < 300 || status >= 400 ||
            curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next)
            break;
        // Copied because libcurl owns the string behind next and releases it with the handle.
        const std::string target = next;
        // Hops 0 to 2 may each follow a redirect; a fourth one is refused.
        if (hop == 3 || !RedirectAllowed(address, target, s)) {
            curl_easy_cleanup(curl);
            return {false, hop == 3 ? std::string("too many redirects")
                                    : "refused a redirect to " + AddressForLog(target) +
                                          " (only the same host over https is followed)"};
        }
        address = target;
    }
    curl_easy_cleanup(curl);
    // Tested before code, since stopping in OnData also makes libcurl report a write error, which
    // would hide the real reason.
    if (t.tooLarge) return {false, fmt::format("the answer is larger than {} bytes", s.maxResponseBytes)};
    if (code != CURLE_OK) return {false, error[0] ? std::string(error) : std::string(curl_easy_strerror(code))};
    if (status >= 400) return {false, fmt::format("HTTP error {}", status)};
    return {true, std::move(t.body)};
}

void CurlWebClient::Get(const std::string& url, Done done) {
    ++pending_;
    workers_.emplace_back([this, url, done = std::move(done)]() mutable {
        Result r = Fetch(url, settings_, &abort_);
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.push_back({std::move(done), std::move(r)});
    });
}

void CurlWebClient::Poll() {
    std::deque<Answer> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so that callbacks run without the lock: workers can go on queueing, and a
        // callback may call Get.
        ready.swap(answers_);
    }
    for (auto& a : ready) {
        --pending_;
        if (a.done) a.done(a.result.ok, std::move(a.result.body));
    }
    // Finished workers are joined here, on the main thread.
    if (pending_ == 0) {
        for (auto& w : workers_)
            if (w.joinable()) w.join();
        workers_.clear();
    }
}

}  // namespace engine
