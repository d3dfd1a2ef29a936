#pragma once
// Which scene the builders assemble: the game, or capture mode's staged match
// (the capture twins of the match components, nothing around the match).
enum class SceneKind { Game, Capture };
