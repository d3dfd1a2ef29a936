#pragma once
// Opens web pages in the system's browser through SDL (never a shell). Only
// plain http(s) addresses are opened: an address can come from data and
// must not open local files or run anything.
#include "platform/services/web.h"

namespace engine::desktop {

class SdlBrowser : public Browser {
public:
    bool OpenUrl(const std::string& url) override;
};

}  // namespace engine::desktop
