/*
 * Hands a web address to the system through SDL_OpenURL once IsWebUrl has accepted it; a refusal
 * or an SDL failure is logged and returned as false.
 */
#include "platform/desktop/sdl_browser.h"

#include <SDL.h>

#include "platform/log.h"

namespace engine::desktop {

bool SdlBrowser::OpenUrl(const std::string& url) {
    if (!DesktopBrowser::IsWebUrl(url)) {
        Log::Error("Browser: refused to open a page that is not a plain http, https or local file address");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error(std::string("Browser: cannot open the page: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine::desktop
