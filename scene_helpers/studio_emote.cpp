#include "scene_helpers/studio_emote.h"

#include "platform/engine.h"
#include "platform/tween.h"

void StudioEmote::Start() {
    auto& self = gameObject();
    const glm::vec3 full = self.transform().localScale;
    self.transform().localScale = glm::vec3(0.0f);
    engine::Tweens::Scale(self, full, popTime).SetEase(engine::Ease::OutBack);
    const glm::vec3 top = self.transform().position() + glm::vec3(0.0f, rise, 0.0f);
    // The tween dies with the object, so the removal cannot outlive it.
    engine::Tweens::Move(self, top, lifetime).SetEase(engine::Ease::OutSine).SetOnComplete([&self] {
        engine::Destroy(self);
    });
}
