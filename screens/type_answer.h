#pragma once
// One answer layout of the gameplay panel: a container and its buttons in slot
// order; the number of buttons is the number of answers it serves.
#include <vector>

#include "platform/game_object.h"
#include "platform/ref.h"
#include "screens/input_button_answer.h"

struct TypeAnswer {
    engine::Ref<engine::GameObject> parentAnswer;
    std::vector<engine::Ref<InputButtonAnswer>> listAnswer;
};
