// Designer files (match.json, studio.json, levels.json, hud.json): any bytes
// are read with a message or used; every value is then asked for as each type
// the game reads, with defaults, as the scene builders do.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "assembly/content.h"
#include "platform/log.h"

namespace fs = std::filesystem;

namespace {
const char* const kFiles[] = {"match", "studio", "levels", "hud"};

// One folder per designer file, holding only that file: each run overwrites
// it in place, which keeps the runs fast and independent.
fs::path Folder(const std::string& file) {
    const fs::path f = fs::temp_directory_path() / ("quizstudio-content-fuzz-" + std::to_string(getpid())) / file;
    static bool made = false;
    if (!made) {
        for (const char* name : kFiles) fs::create_directories(f.parent_path() / name);
        made = true;
    }
    return f;
}

// Every value under `at`, by its "/"-separated path, as every type.
void AskEverything(const Content& c, const std::string& file, const engine::Json& at, const std::string& path,
                   int depth) {
    if (depth > 32) return;
    if (!path.empty()) {
        c.Int(file, path, 1);
        c.Float(file, path, 1.0f);
        c.Bool(file, path, true);
        c.String(file, path, "x");
        c.Vec2(file, path, glm::vec2(1.0f));
        c.Vec3(file, path, glm::vec3(1.0f));
        c.Color(file, path, glm::vec4(1.0f));
    }
    if (at.is_object())
        for (const auto& [key, value] : at.items()) AskEverything(c, file, value, path.empty() ? key : path + "/" + key, depth + 1);
    if (at.is_array())
        for (size_t i = 0; i < at.size() && i < 64; ++i) AskEverything(c, file, at[i], path + "/" + std::to_string(i), depth + 1);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string file = kFiles[data[0] % 4];
    std::ofstream(Folder(file) / (file + ".json"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    const Content content = Content::Load(Folder(file));
    AskEverything(content, file, content.File(file), "", 0);
    return 0;
}
