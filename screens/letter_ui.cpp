/*
 * Plays one key's feedback. Start records the resting alpha and scale, and Press uses both as end
 * points of two tweens, one on the image's alpha through ChangeColor and one on the object's
 * scale. Start must therefore run before the first Press.
 */
#include "screens/letter_ui.h"

#include "platform/game_object.h"
#include "platform/tween.h"
#include "services/sound_manager.h"

void LetterUI::Start() {
    ownImage = gameObject().GetComponent<engine::Image>();
    if (ownImage) {
        alphaNormal = ownImage->color.a;
        ownImage->color = glm::vec4(0.0f);  // the highlight is invisible at rest
    }
    scaleInit = gameObject().transform().localScale;
}

void LetterUI::Press(bool rightLetter) {
    SoundManager::Play(cue::Key);
    engine::GameObject& o = gameObject();
    if (ownImage) ownImage->color = rightLetter ? glm::vec4(0.0f, 1.0f, 0.0f, 0.0f) : glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
    engine::Tweens::Cancel(idColor);
    engine::Ref<LetterUI> self(this);
    // Fades in then out once, ending invisible.
    idColor = engine::Tweens::Value(o, 0.0f, alphaNormal, kFlashTime, [self](float a) {
                  if (self) self->ChangeColor(a);
              }).SetLoopPingPong(1);
    if (NoScale) return;
    engine::Tweens::Cancel(idScale);
    engine::Ref<engine::GameObject> key(&o);
    // Growth is measured from the resting scale, not the current one, so quick presses don't add
    // up: 1.0 goes to 1.1 and back to 1.0.
    glm::vec3 rest = scaleInit;
    idScale = engine::Tweens::Scale(o, scaleInit + glm::vec3(kBumpSize), kBumpTime).SetOnComplete([key, rest] {
        if (key) engine::Tweens::Scale(*key, rest, kBumpTime);
    });
}

void LetterUI::ChangeColor(float t) {
    if (ownImage) ownImage->color.a = t;
}
