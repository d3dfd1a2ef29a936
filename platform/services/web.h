#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// An address as it may be logged: without credentials ("user:password@"),
// query ("?token=...") or fragment, and with control characters escaped.
std::string AddressForLog(const std::string& url);

// HTTP GET returning text. `done` is called on the main thread, possibly
// frames later; when `ok` is false, `body` holds the error text.
class WebClient {
public:
    using Done = std::function<void(bool ok, std::string body)>;
    virtual ~WebClient() = default;
    virtual void Get(const std::string& url, Done done) = 0;
    // Delivers the answers that arrived; called once per frame on the main
    // thread.
    virtual void Poll() {}
};

// The device's web browser.
class Browser {
public:
    virtual ~Browser() = default;
    // True when the page was handed to the browser.
    virtual bool OpenUrl(const std::string& url) = 0;
};

// Test double: records every url. With `answer` set, each request is
// answered at once; otherwise requests wait until the test calls Complete,
// as a real request would take a few frames.
class RecordingWebClient : public WebClient {
public:
    struct Answer {
        bool ok;
        std::string body;
    };
    void Get(const std::string& url, Done done) override;
    // Answers the oldest waiting request; false when none waits.
    bool Complete(bool ok, std::string body);

    std::vector<std::string> requests;
    std::optional<Answer> answer;
    std::deque<Done> pending;
};

// Test double: records every url and answers `result`.
class RecordingBrowser : public Browser {
public:
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return result;
    }
    std::vector<std::string> opened;
    bool result = true;
};

// For builds without network access: every request fails at once.
class OfflineWebClient : public WebClient {
public:
    void Get(const std::string& url, Done done) override;
};

// Opens http(s) pages with the desktop's opener program (xdg-open). The url
// is passed as the program's single argument, never through a shell, and
// anything that is not a plain http(s) url is refused: a url can come from
// data and must not be able to open local files or run anything.
class DesktopBrowser : public Browser {
public:
    // The opener can be replaced (for tests, or another desktop).
    explicit DesktopBrowser(std::string opener = "xdg-open");
    bool OpenUrl(const std::string& url) override;

    // http:// or https:// (any case), a host, and no spaces or control
    // characters; or file:// followed by the absolute path of an HTML page
    // (a page shipped with the game), with no control characters.
    static bool IsWebUrl(const std::string& url);

private:
    std::string opener_;
};

}  // namespace engine
