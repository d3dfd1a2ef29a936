#pragma once
// The window's place between runs: "window.json" in the data folder, written
// beside and renamed, so a crash leaves the old or the new file. A damaged
// file, or a place off every screen, is reported and ignored.
#include <optional>
#include <string>

#include "platform/desktop/desktop_window.h"

namespace engine::desktop {

inline constexpr const char* kWindowFile = "window.json";

std::string PlacementJson(const WindowPlacement& p);
// nullopt (with `problem`) when the text is not a placement.
std::optional<WindowPlacement> ParsePlacement(const std::string& text, std::string& problem);

// The saved placement, or nullopt when there is none or it is unusable
// (logged once).
std::optional<WindowPlacement> LoadPlacement();
bool SavePlacement(const WindowPlacement& p);

// Opens the window where it was: its size, full screen state, and its
// position when that still lies on a connected screen (call after SDL video
// is started; otherwise the window is centred).
void ApplyPlacement(const WindowPlacement& p, WindowOptions& options);

}  // namespace engine::desktop
