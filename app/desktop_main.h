#pragma once
// The windowed run of the game: the loaded scene in a desktop window, played
// with the mouse, touches and keys, or replayed from an input script.
#include "app/app_options.h"
#include "app/runtime.h"

// Runs until the window closes or the scene quits (or, with a screenshot,
// until it is written), then runs the quit callbacks. Returns the process
// exit status.
int RunDesktop(Runtime& runtime, const AppOptions& options);
