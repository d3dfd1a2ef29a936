/*
 * Holds the address checks and the clients and browser that need no network library. AddressForLog
 * strips an address for logging, the recording client queues callbacks until a test completes
 * them, and the offline client fails at once. OpenUrl first asks IsWebUrl, then starts the opener
 * through two forks and learns from a pipe and the child's exit status whether it started.
 */
#include "platform/services/web.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/log.h"

namespace engine {

std::string AddressForLog(const std::string& url) {
    std::string out = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = out.find("://");
    const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t hostEnd = std::min(out.find('/', hostStart), out.size());
    // For a text such as "/p" hostEnd is 0, and subtracting 1 would wrap around.
    const size_t at = out.rfind('@', hostEnd == 0 ? 0 : hostEnd - 1);
    if (at != std::string::npos && at >= hostStart && at < hostEnd) out.erase(hostStart, at + 1 - hostStart);
    return Log::Escape(out);
}

void RecordingWebClient::Get(const std::string& url, Done done) {
    requests.push_back(url);
    if (answer) {
        if (done) done(answer->ok, answer->body);
    } else {
        pending.push_back(std::move(done));
    }
}

bool RecordingWebClient::Complete(bool ok, std::string body) {
    if (pending.empty()) return false;
    // Taken off the queue before the call, so the callback may itself call Get or Complete.
    Done done = std::move(pending.front());
    pending.pop_front();
    if (done) done(ok, std::move(body));
    return true;
}

void OfflineWebClient::Get(const std::string& url, Done done) {
    if (done) done(false, "no network access in this build (" + url + ")");
}

DesktopBrowser::DesktopBrowser(std::string opener) : opener_(std::move(opener)) {}

bool DesktopBrowser::IsWebUrl(const std::string& url) {
    // Only the url's letters are folded, so prefixes must be given in lower case.
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    // A local page: an absolute path to an HTML file, nothing else on disk.
    if (startsWith("file:///")) {
        for (unsigned char c : url)
            if (c < ' ' || c == 0x7f) return false;
        const auto ends = [&](std::string_view suffix) {
            return url.size() > 8 + suffix.size() && url.compare(url.size() - suffix.size(), suffix.size(), suffix) == 0;
        };
        return ends(".html") || ends(".htm");
    }
    size_t hostStart = 0;
    if (startsWith("https://")) hostStart = 8;
    else if (startsWith("http://")) hostStart = 7;
    else return false;
    if (url.size() == hostStart || url[hostStart] == '/') return false;  // no host
    // Unlike in a file path, a space is refused too. Bytes from 0x80 up pass, because c is
    // unsigned.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

// True means the opener program was started, not that a page appeared.
bool DesktopBrowser::OpenUrl(const std::string& url) {
    if (!IsWebUrl(url)) {
        std::string shown = url;  // keep the log line whole
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) c = '?';
        Log::Error("Browser: refused to open \"" + shown + "\": only http, https and local file pages are opened");
        return false;
    }
    // Built before forking: the child only calls async-signal-safe functions.
    const char* argv[] = {opener_.c_str(), url.c_str(), nullptr};
    // The grandchild reports an exec failure through this pipe; a successful
    // exec closes it (close-on-exec), so an empty read means it started.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        Log::Error(std::string("Browser: cannot start ") + opener_ + ": " + std::strerror(errno));
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        // Fork twice so the opener is adopted by init and never becomes a
        // zombie of the game, which does not wait for it.
        const pid_t opener = fork();
        if (opener == 0) {
            execvp(argv[0], const_cast<char* const*>(argv));
            const int err = errno;
            (void)!write(report[1], &err, sizeof err);
            _exit(127);
        }
        // _exit skips the exit handlers and stream buffers copied from the game, which exit would
        // run and flush a second time. Status 1 tells the parent that the second fork failed.
        _exit(opener < 0 ? 1 : 0);
    }
    // The parent's own write end must be closed, or the read below would never see the end of the
    // pipe.
    close(report[1]);
    if (child < 0) {
        close(report[0]);
        Log::Error(std::string("Browser: cannot start ") + opener_ + ": " + std::strerror(errno));
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    // Blocks until the grandchild execs or exits. Nothing read leaves n at 0; a failed exec
    // delivers its errno in err.
    while ((n = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (n > 0) {
        Log::Error("Browser: cannot run " + opener_ + ": " + std::strerror(err));
        return false;
    }
    // Catches the failed second fork, where no opener existed to write to the pipe.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::Error("Browser: cannot start " + opener_);
        return false;
    }
    return true;
}

}  // namespace engine
