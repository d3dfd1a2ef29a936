/*
 * Polls the desktop ad network in Update and mirrors it on screen: the root is switched on or off
 * to match whether a video is playing, then that video's trailer index, elapsed time, length and
 * closable flag go to Animate. Animate keeps no clock of its own, so the whole picture is
 * recomputed from those values on each call. Close only passes the press to the network; the root
 * is hidden by Update once nothing is playing.
 */
#include "rewards/rewarded_video_screen.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/services/desktop_ad_network.h"
#include "platform/services/services.h"
#include "platform/transform.h"

namespace {
engine::DesktopAdNetwork* Network() {
    // The cast gives null when the mediation object is absent or of another type; Update then
    // treats it as no video playing, and Close does nothing.
    return dynamic_cast<engine::DesktopAdNetwork*>(engine::Services::Get().adMediation.get());
}

void Place(engine::Image* image, glm::vec2 pos) {
    if (image) image->transform().localPosition = glm::vec3(pos, 0.0f);
}
}  // namespace

void RewardedVideoScreen::Awake() {
    if (root) root->SetActive(false);
}

void RewardedVideoScreen::Update() {
    engine::DesktopAdNetwork* network = Network();
    const bool playing = network && network->playing();
    if (root && root->activeSelf() != playing) root->SetActive(playing);
    if (!playing) return;
    const auto& v = *network->playing();
    Animate(v.trailer, v.elapsed, v.length, v.Closable());
}

void RewardedVideoScreen::Animate(int index, float t, float length, bool closable) {
    // The modulo wraps an index past the list: with 3 trailers, index 4 shows trailer 1. An empty
    // list falls back to the default colours and blank texts, which also avoids a modulo by zero.
    const Trailer look = trailers.empty() ? Trailer{} : trailers[static_cast<size_t>(index) % trailers.size()];
    if (background) background->color = look.background;
    // Light bars sweep across the screen, as the studio's light panels do;
    // narrow, so that little of the screen changes each frame.
    for (size_t i = 0; i < stripes.size(); ++i) {
        if (!stripes[i]) continue;
        // Each bar starts 360 units after the previous one and wraps after 2160. Bar 2 at t = 4
        // gives 1680 + 720 = 2400, which wraps to 240 and lands at x = -840.
        const float x = std::fmod(t * 420.0f + static_cast<float>(i) * 360.0f, 2160.0f) - 1080.0f;
        Place(stripes[i].get(), {x, 420.0f - static_cast<float>(i % 3) * 560.0f});
        glm::vec4 c = look.accent;
        c.a = 0.18f + 0.08f * static_cast<float>(i % 3);
        stripes[i]->color = c;
    }
    // The podium bounces in and its buzzer pulses.
    const float in = std::min(1.0f, t / 0.8f);
    // Cubic ease-out: at t = 0.4, in is 0.5 and bounce 0.875, so y is -325. From 0.8 s on, y rests
    // at -200.
    const float bounce = 1.0f - std::pow(1.0f - in, 3.0f);
    const float y = -1200.0f + bounce * 1000.0f;
    const glm::vec2 offsets[] = {{0.0f, -110.0f}, {0.0f, 40.0f}, {0.0f, 190.0f}};
    for (size_t i = 0; i < podium.size() && i < 3; ++i) {
        if (!podium[i]) continue;
        Place(podium[i].get(), glm::vec2(0.0f, y) + offsets[i]);
        podium[i]->color = i == 2 ? glm::mix(look.accent, glm::vec4(1.0f), 0.5f + 0.5f * std::sin(t * 8.0f))
                                  : (i == 1 ? look.accent : glm::vec4(0.95f, 0.95f, 1.0f, 1.0f));
    }
    // The title pops in once; still text costs nothing to draw again.
    if (title) {
        title->text = look.title;
        const float s = std::min(1.0f, 0.6f + t * 0.8f);
        title->transform().localScale = glm::vec3(s, s, 1.0f);
    }
    if (subtitle) subtitle->text = look.subtitle;
    const float left = std::max(0.0f, length - t);
    // Rounding up keeps the count at 1 through the last fraction of a second, so zero is never
    // shown: doneText takes over once nothing is left.
    if (countdown)
        countdown->text =
            left > 0.0f ? fmt::format(fmt::runtime(rewardText), static_cast<int>(std::ceil(left))) : doneText;
    // A length of zero counts as finished, which avoids the division.
    const float done = length > 0.0f ? std::min(1.0f, t / length) : 1.0f;
    if (progress) progress->fillAmount = done;
    if (ring) ring->fillAmount = 1.0f - done;
    if (closeButton && closeButton->activeSelf() != closable) closeButton->SetActive(closable);
    if (closeCaption) closeCaption->text = left > 0.0f ? closeEarlyText : closeText;
}

void RewardedVideoScreen::Close() {
    if (engine::DesktopAdNetwork* network = Network()) network->CloseVideo();
}
