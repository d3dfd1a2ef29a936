/*
 * Answers each capture request with a warning naming the file, and false; no image is written.
 */
#include "platform/services/screen_capture.h"

#include "platform/log.h"

namespace engine {

bool UnavailableScreenCapture::Capture(const std::filesystem::path& file, int) {
    Log::Warning("Cannot capture " + file.string() + ": screen capture unavailable until the window exists");
    return false;
}

}  // namespace engine
