/*
 * Polls for F12 and turns a press into a PNG under the data folder. The name is built from the
 * label, a running counter and the local minute and second, then goes through a free-name search
 * before the capture is requested. With no data folder set, the attempt ends before the disk is
 * touched and the counter stays put.
 */
#include "scene_helpers/debug_screenshot_maker.h"

#include <ctime>
#include <system_error>

#include "platform/data_folder.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/screen_capture.h"

namespace fs = std::filesystem;

std::string DEBUG_ScreenshotMaker::FileName(const std::string& name, int counter, int minute, int second) {
    // The digits run together, so different moments can share a name: counter 1 at minute 12,
    // second 3 and counter 11 at minute 2, second 3 both end in 1123. FreePath settles such
    // clashes.
    return "Screenshot_" + name + "_" + std::to_string(counter) + std::to_string(minute) + std::to_string(second) +
           ".png";
}

fs::path DEBUG_ScreenshotMaker::FreePath(const fs::path& dir, const std::string& fileName) {
    const fs::path plain = dir / fileName;
    std::error_code ec;
    if (!fs::exists(plain, ec)) return plain;
    const std::string stem = fs::path(fileName).stem().string();
    const std::string ext = fs::path(fileName).extension().string();
    for (int i = 1;; ++i) {
        fs::path next = dir / (stem + "_" + std::to_string(i) + ext);
        if (!fs::exists(next, ec)) return next;
    }
}

// Not while a text is typed: F12 is then the player's key.
void DEBUG_ScreenshotMaker::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::F12) && !engine::Input::typingText()) TakeScreenshot();
}

void DEBUG_ScreenshotMaker::TakeScreenshot() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (engine::DataFolder::Path().empty()) {
        engine::Log::Error("Screenshot: no data folder is set; nothing is written");
        return;
    }
    const fs::path dir = engine::DataFolder::Path() / kFolder;
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path path = FreePath(dir, FileName(screenshotName, currentScreenshot, local.tm_min, local.tm_sec));
    const bool written = engine::ScreenCapture::CaptureScreenshot(path, superSizeScreenshot);
    currentScreenshot += 1;
    // A failed capture has logged why; it is not reported as taken.
    if (written) engine::Log::Error("Screenshot captured");
}
