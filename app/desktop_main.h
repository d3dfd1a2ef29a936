#pragma once
// The windowed run of the game: the loaded scene in a desktop window, played
// with the mouse, touches and keys, or replayed from an input script.
#include "app/app_options.h"
#include "app/runtime.h"

#include <string>

// Runs until the window closes or the scene quits (or, with a screenshot,
// until it is written), then runs the quit callbacks. Returns the process
// exit status.
int RunDesktop(Runtime& runtime, const AppOptions& options);

// Tells a player who started the game from the desktop (where no terminal
// shows standard error) why it cannot start, in a message box; nothing when
// no box can be shown (no display).
void ShowStartupProblem(const std::string& text);
