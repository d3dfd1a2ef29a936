#pragma once
// The scene of capture mode (`quizstudio --capture`): a match staged for
// recording, built from the capture twins of the match components and the
// designer values of content/capture.json.
#include <filesystem>
#include <memory>

#include "platform/engine.h"

class ContentSource;

engine::Engine::SceneDefinition CaptureScene(const std::filesystem::path& contentDir);
engine::Engine::SceneDefinition CaptureScene(std::shared_ptr<ContentSource> source);
