#pragma once

#include <filesystem>
#include <vector>

namespace engine {

// Saves the screen to an image file at `superSize` times its resolution.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    virtual bool Capture(const std::filesystem::path& file, int superSize) = 0;
};

// Test double: every request, answered with `result`.
class RecordingScreenCapture : public ScreenCapture {
public:
    struct Request {
        std::filesystem::path file;
        int superSize;
        bool operator==(const Request&) const = default;
    };
    bool Capture(const std::filesystem::path& file, int superSize) override {
        requests.push_back({file, superSize});
        return result;
    }
    std::vector<Request> requests;
    bool result = true;
};

// Stands in until the window exists (the front end installs a real one):
// logs "screen capture unavailable" and fails.
class UnavailableScreenCapture : public ScreenCapture {
public:
    bool Capture(const std::filesystem::path& file, int superSize) override;
};

}  // namespace engine
