#pragma once
// The scene definition of the game: builds the studio from the content folder.
// The pieces shared with capture mode's scene (assembly/capture_scene.h) are here.
#include <filesystem>
#include <memory>

#include "platform/engine.h"

class Content;
class ContentSource;
class GameManager;
struct Hud;
struct Studio;

engine::Engine::SceneDefinition GameScene(const std::filesystem::path& contentDir);
// The same from the run's content, parsed once (and again when it changes).
engine::Engine::SceneDefinition GameScene(std::shared_ptr<ContentSource> source);
// The developer key that reads the content folder again and reloads the scene
// at once (F5, only under --developer and never while a text is typed).
void BuildContentReloadKey(engine::Engine& e, const std::shared_ptr<ContentSource>& source);

// Starts reading the stored question list on a thread of its own, so that
// the launch's other work hides it; the first BuildQuestionBank takes it.
void PrefetchQuestionBank(const std::filesystem::path& contentDir);
// Whether the stored question list holds a question (read once per run).
bool HasQuestionsToPlay(const std::filesystem::path& contentDir);
// The question bank with the stored question list (read once per run).
void BuildQuestionBank(engine::Engine& e, const std::filesystem::path& contentDir);
// The screenshot tool on F12 (tools.json "screenshot").
void BuildScreenshotMaker(engine::Engine& e, const Content& c);
// The director's values of the match itself (match.json timings, the seats,
// the studio's props), common to the game and capture mode.
void SetMatchValues(GameManager& gm, const Content& c, const Studio& studio, const Hud& hud);
