/*
 * Passes screenshot requests to the single installed writer and logs when there is none or it
 * reports an error.
 */
#include "platform/screen_capture.h"

#include "platform/log.h"

namespace engine {

namespace {
ScreenCapture::Writer& CurrentWriter() {
    static ScreenCapture::Writer writer;
    return writer;
}
}  // namespace

// Installing an empty function makes captures unavailable again.
void ScreenCapture::SetWriter(Writer writer) { CurrentWriter() = std::move(writer); }

bool ScreenCapture::available() { return static_cast<bool>(CurrentWriter()); }

bool ScreenCapture::CaptureScreenshot(const std::filesystem::path& path, int superSize) {
    if (!available()) {
        Log::Error("ScreenCapture : no screen to capture");
        return false;
    }
    std::string error;
    // A factor below 1 is raised to 1, so the writer always gets a positive one.
    if (CurrentWriter()(path, superSize < 1 ? 1 : superSize, error)) return true;
    Log::Error("ScreenCapture : " + error);
    return false;
}

}  // namespace engine
