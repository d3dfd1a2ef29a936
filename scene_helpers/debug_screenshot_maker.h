#pragma once
// DEBUG_ScreenshotMaker: F12 writes a picture of the window into the
// "screenshots" folder of the data folder. A file already there is never
// replaced: the new one takes a suffix.
#include <filesystem>
#include <string>

#include "platform/component.h"

class DEBUG_ScreenshotMaker : public engine::Behaviour<DEBUG_ScreenshotMaker> {
public:
    static constexpr const char* kFolder = "screenshots";

    std::string screenshotName;
    int currentScreenshot = 0;
    int superSizeScreenshot = 1;  // resolution multiplier

    void Update() override;
    void TakeScreenshot();

    // "Screenshot_" + name + "_" + counter, then the minute and the second
    // with no separator or padding, + ".png".
    static std::string FileName(const std::string& name, int counter, int minute, int second);
    // `dir/fileName`, or with "_1", "_2"... before the extension when taken.
    static std::filesystem::path FreePath(const std::filesystem::path& dir, const std::string& fileName);
};
