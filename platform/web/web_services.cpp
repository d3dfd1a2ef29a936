#include "platform/web/web_services.h"

#include <algorithm>

#include <emscripten.h>

#include "platform/log.h"

namespace engine::web {

namespace {
EM_JS(int, qs_open_tab, (const char* url), {
    // A page of the site (the shipped privacy page) opens relative to the game's page.
    var w = window.open(new URL(UTF8ToString(url), location.href).href, "_blank", "noopener");
    // With noopener the browser gives no handle back; a blocked pop-up
    // throws or is reported by the browser itself.
    return 1;
});

EM_JS(void, qs_vibrate, (const char* pattern), {
    if (!navigator.vibrate) return;
    // Before the player's first tap the browser refuses (and complains).
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    try { navigator.vibrate(JSON.parse(UTF8ToString(pattern))); } catch (e) {}
});
}  // namespace

// A page of the site itself: a plain relative path, no scheme, no way out of
// the site's folder.
bool TabBrowser::IsSitePage(const std::string& url) {
    if (url.empty() || url.front() == '/' || url.find(':') != std::string::npos) return false;
    if (url.find("..") != std::string::npos || url.find('\\') != std::string::npos) return false;
    return std::all_of(url.begin(), url.end(), [](unsigned char ch) { return ch > ' ' && ch < 0x7f; });
}

bool TabBrowser::OpenUrl(const std::string& url) {
    if (!DesktopBrowser::IsWebUrl(url) && !IsSitePage(url)) {
        Log::Error("Browser: refused to open a page that is not a plain http or https address");
        return false;
    }
    return qs_open_tab(url.c_str()) != 0;
}

const char* VibrationHaptics::Pattern(HapticType type) {
    switch (type) {
        case HapticType::Selection: return "8";
        case HapticType::LightImpact: return "12";
        case HapticType::MediumImpact: return "20";
        case HapticType::HeavyImpact: return "35";
        case HapticType::Success: return "[15,60,25]";
        case HapticType::Warning: return "[25,80,25]";
        case HapticType::Failure: return "[40,60,40,60,40]";
    }
    return "10";
}

void VibrationHaptics::Play(HapticType type) { qs_vibrate(Pattern(type)); }

}  // namespace engine::web
