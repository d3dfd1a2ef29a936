#pragma once
// The browser's own devices behind the engine's services: pages open in a
// new tab, haptics go to the phone's vibration motor (navigator.vibrate,
// where the browser has it).
#include <string>

#include "platform/services/haptics.h"
#include "platform/services/web.h"

namespace engine::web {

class TabBrowser : public Browser {
public:
    // Plain http(s) addresses and the site's own pages (a relative path such
    // as the shipped privacy page), opened in a new tab without access to
    // this page (noopener).
    bool OpenUrl(const std::string& url) override;
    static bool IsSitePage(const std::string& url);
};

class VibrationHaptics : public Haptics {
public:
    void Play(HapticType type) override;
    // Milliseconds of vibration for each kind: short ticks for selections,
    // patterns for outcomes.
    static const char* Pattern(HapticType type);
};

}  // namespace engine::web
