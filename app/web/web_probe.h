#pragma once
// What the browser tests read of the running game, as JSON: the frame
// count, the saved level and balance, whether progress is being saved, the
// match's state, and every control a finger could press now with its place
// in canvas pixels. It only reads: the tests press the controls through the
// page's touch events, as a player would.
#include <string>

#include "platform/desktop/viewport.h"
#include "platform/engine.h"

std::string WebProbe(engine::Engine& engine, const engine::desktop::Viewport& viewport, long frames);
