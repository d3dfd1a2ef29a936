// The browser's entry point: the game in the page's canvas. The page's
// script (platform/web/site/game.js) has by then loaded the saved game from
// IndexedDB into /data and the content into /content; each animation frame
// then steps the same loop the desktop window runs.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "assembly/game_identity.h"
#include "assembly/game_scene.h"
#include "app/runtime.h"
#include "app/web/canvas_presenter.h"
#include "app/web/web_probe.h"
#include "platform/desktop/desktop_loop.h"
#include "platform/desktop/gamepads.h"
#include "platform/desktop/mixer_sound.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "platform/ui_event_system.h"
#include "platform/services/services.h"
#include "platform/web/canvas_fit.h"
#include "platform/web/fetch_web_client.h"
#include "platform/web/web_services.h"
#include "screens/back_navigation.h"
#include "services/sound_manager.h"

using namespace engine::desktop;

namespace {

EM_JS(double, qs_option, (const char* name), {
    var o = Module.qsOptions || {};
    var v = o[UTF8ToString(name)];
    return typeof v === "number" ? v : -1;
});

EM_JS(void, qs_set_typing, (int on), {
    if (Module.qsSetTyping) Module.qsSetTyping(!!on);
});

// The page's safe area (env(safe-area-inset-*): a notch, a status bar over a
// home-screen game, a home bar) at the top (0) or bottom (1), in canvas pixels.
EM_JS(double, qs_safe_inset, (int bottom), {
    var probe = document.getElementById("safe-area");
    var canvas = Module.canvas;
    if (!probe || !canvas) return 0;
    var style = getComputedStyle(probe);
    var css = parseFloat(bottom ? style.paddingBottom : style.paddingTop) || 0;
    var box = canvas.getBoundingClientRect();
    return box.height > 0 ? css * canvas.height / box.height : 0;
});

EM_JS(void, qs_first_frame, (), {
    Module.qsFirstFrameAt = performance.now();
});

EM_JS(void, qs_started, (), {
    if (Module.qsStarted) Module.qsStarted();
});

struct WebGame {
    AppOptions options;
    std::unique_ptr<Runtime> runtime;
    Gamepads pads;
    std::unique_ptr<DesktopWindow> window;
    engine::web::CanvasPresenter canvas;
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<DesktopLoop> loop;
    bool typing = false;
    bool resized = true;  // the page's size changed since the canvas last followed it
    int stepsPerFrame = 1;
    std::string probe;
    // The browser tests' client with a short time-out of their own (the
    // game's comes from its content: seconds).
    std::unique_ptr<engine::web::FetchWebClient> testClient;
    // Milliseconds each animation frame took (for the browser benchmark),
    // kept until read.
    std::vector<float> frameMs;
};

WebGame* web = nullptr;

glm::ivec2 CanvasPixels() {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    return engine::web::FitCanvas({w, h}, emscripten_get_device_pixel_ratio());
}

// The canvas follows the page: rotating or resizing lays the game out
// again at once, at the device's pixels. The page's size is read only after
// the window said it changed (reading it costs a style look-up every frame).
void FitWindow() {
    if (!web->resized) return;
    web->resized = false;
    const glm::ivec2 want = CanvasPixels();
    int w = 0, h = 0;
    SDL_GetWindowSize(web->window->window(), &w, &h);
    if (w != want.x || h != want.y) {
        SDL_SetWindowSize(web->window->window(), want.x, want.y);
        web->renderer->Invalidate();
    }
    engine::Canvas::SetSafeInsets(float(qs_safe_inset(0)), float(qs_safe_inset(1)));
}

void Step() {
    const double start = emscripten_get_now();
    SDL_PumpEvents();
    FitWindow();
    for (int i = 0; i < web->stepsPerFrame; ++i)
        if (!web->loop->Frame()) {
            emscripten_cancel_main_loop();
            web->runtime->engine().Quit();
            return;
        }
    if (web->testClient) web->testClient->Poll();
    const bool typing = web->runtime->engine().input().typingText;
    if (typing != web->typing) qs_set_typing(web->typing = typing);
    if (web->frameMs.empty() && web->loop->frames() <= web->stepsPerFrame) qs_first_frame();
    constexpr size_t kKeptFrames = 100000;
    if (web->frameMs.size() < kKeptFrames) web->frameMs.push_back(static_cast<float>(emscripten_get_now() - start));
}

void InstallDevices() {
    engine::Services::Get().sound = std::make_unique<MixerSound>();
    engine::Services::Get().haptics = std::make_unique<engine::web::VibrationHaptics>();
    SoundManager::ApplySettings();
}

}  // namespace

extern "C" {
// The test probe (see web_probe.h); the text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* qs_probe() {
    if (!web || !web->loop) return "{}";
    web->probe = WebProbe(web->runtime->engine(), web->renderer->viewport(), web->loop->frames());
    return web->probe.c_str();
}

// Whether a text field is under this canvas pixel: the page asks inside the
// tap itself, the only moment a phone agrees to show its keyboard.
EMSCRIPTEN_KEEPALIVE int qs_text_field_at(double x, double y) {
    if (!web || !web->loop) return 0;
    engine::Engine& engine = web->runtime->engine();
    const glm::vec2 at = web->renderer->viewport().PixelToCanvas(glm::vec2(float(x), float(y)));
    for (engine::GameObject* o = engine.events().RaycastTop(engine, at); o; o = o->parent())
        if (o->GetComponent<engine::InputField>()) return 1;
    return 0;
}

// The frame times kept since the last call, as a JSON list (the browser
// benchmark); the text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* qs_frame_times() {
    if (!web) return "[]";
    web->probe = nlohmann::json(web->frameMs).dump();
    web->frameMs.clear();
    return web->probe.c_str();
}

// A request through the game's web client, as the game makes them; the
// answer lands in Module.qsWebAnswers[id] (the browser tests).
EM_JS(void, qs_web_answer, (int id, int ok, const char* body), {
    (Module.qsWebAnswers = Module.qsWebAnswers || {})[id] = { ok: !!ok, body: UTF8ToString(body) };
});

EMSCRIPTEN_KEEPALIVE void qs_web_get(int id, const char* url) {
    engine::Services::Get().web->Get(url, [id](bool ok, std::string body) { qs_web_answer(id, ok, body.c_str()); });
}

// The same through a client of the browser's kind that gives up after
// `timeoutMs` (the browser tests' time-out, which should not take seconds);
// a request of an earlier call still running is dropped unanswered.
EMSCRIPTEN_KEEPALIVE void qs_web_get_within(int id, const char* url, int timeoutMs) {
    if (!web) return;
    engine::WebClientSettings settings;
    settings.timeoutMs = timeoutMs;
    web->testClient = std::make_unique<engine::web::FetchWebClient>(settings);
    web->testClient->Get(url, [id](bool ok, std::string body) { qs_web_answer(id, ok, body.c_str()); });
}

// The phone's back gesture (the page's history): back as Escape gives it;
// 0 when there is nothing to go back from (the title), and the page leaves.
EMSCRIPTEN_KEEPALIVE int qs_back() {
    return web && web->loop && BackNavigation::instance && BackNavigation::instance->Back() ? 1 : 0;
}

// Text typed on the phone's own keyboard (the page's hidden text field).
EMSCRIPTEN_KEEPALIVE void qs_text(const char* text) {
    if (web && web->runtime && web->runtime->engine().input().typingText)
        web->runtime->engine().input().queuedText += text;
}
}

int main() {
    web = new WebGame;
    AppOptions& o = web->options;
    o.dataDir = "/data";
    o.contentDir = "/content";
    if (const double seed = qs_option("seed"); seed >= 0) o.seed = static_cast<uint64_t>(seed);
    web->runtime = std::make_unique<Runtime>(o);
    engine::Engine& engine = web->runtime->engine();
    engine.SetQuitAllowed(false);  // a page cannot close itself: no quitting is offered
    engine.SetSceneDefinition(GameScene(web->runtime->content()));  // the content the services read
    engine.LoadScene();
    try {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        InstallDevices();
        WindowOptions wo;
        const glm::ivec2 size = CanvasPixels();
        wo.width = size.x, wo.height = size.y;
        wo.title = game::kWindowTitle;
        web->window = std::make_unique<DesktopWindow>(wo);
#ifdef __EMSCRIPTEN_PTHREADS__
        web->renderer = std::make_unique<SceneRenderer>(web->window->renderer());
#else
        web->renderer = std::make_unique<SceneRenderer>(web->window->renderer(), 0);
#endif
        web->renderer->SetHalfResolutionMotion(true);
        web->renderer->SetPresenter(&web->canvas);
        LoopOptions lo;
        lo.pace = false;  // the browser's animation frame paces the loop
        lo.presentWindow = false;  // the canvas presenter puts the picture
        // Tests step a fixed 1/60 s a frame, so that a match replays alike.
        lo.fixedStep = qs_option("fixedStep") > 0;
        lo.reportVisibility = !lo.fixedStep;
        // Tests may step several fixed frames per animation frame (each one
        // drawn), to play a match in less real time.
        if (lo.fixedStep) web->stepsPerFrame = std::clamp(static_cast<int>(qs_option("stepsPerFrame")), 1, 8);
        web->loop = std::make_unique<DesktopLoop>(engine, *web->window, *web->renderer, std::move(lo));
        web->loop->SetGamepads(&web->pads);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("cannot start the game in the page: ") + e.what());
        return 1;
    }
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false,
                                   [](int, const EmscriptenUiEvent*, void*) -> EM_BOOL {
                                       web->resized = true;
                                       return EM_FALSE;
                                   });
    qs_started();
    emscripten_set_main_loop(Step, 0, 0);
    return 0;
}
