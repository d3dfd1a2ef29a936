#pragma once
// Screen capture to an image file. The front end that draws the screen
// installs the writer; without one (a headless run) a capture fails with a
// log line.
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class ScreenCapture {
public:
    // Writes the screen as a PNG at `superSize` times its resolution into a
    // new file at `path`; never replaces an existing file. False (with
    // `error`) on failure.
    using Writer = std::function<bool(const std::filesystem::path& path, int superSize, std::string& error)>;

    static void SetWriter(Writer writer);
    static bool available();
    static bool CaptureScreenshot(const std::filesystem::path& path, int superSize);
};

}  // namespace engine
