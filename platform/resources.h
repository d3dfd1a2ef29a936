#pragma once
// Read-only game content under <root>/resources/: pictures (only their size is
// read here; the renderer decodes them) and text files. Results are cached
// until the root changes or ClearCache is called, so loading a folder twice
// gives the same sprite objects.
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace engine {

// The largest width or height of a picture the game loads; the header is read
// first, so a larger one is never decoded (a few bytes can claim 65,535 on a
// side: gigabytes once decoded). The question source's check uses the same.
constexpr int kMaxPictureSide = 4096;

class Resources {
public:
    // The content folder; resources live in its "resources" subfolder.
    // Clears the cache.
    static void SetRoot(const std::string& contentRoot);
    static const std::string& root();
    static std::string resourcesPath();

    // Every .png, .jpg and .jpeg file directly in the folder (relative to the
    // resources folder), sorted by file name. A file whose size cannot be
    // read is logged as an error and left out. Empty when the folder is
    // missing.
    static std::vector<SpriteRef> LoadAllSprites(const std::string& folder);
    // One picture; the extension may be left out. Null when missing or
    // malformed (malformed is logged).
    static SpriteRef LoadSprite(const std::string& path);
    // The picture of `folder` that LoadAllSprites would give under `name`
    // (its file name without extension), found without reading the rest of
    // the folder. Null when there is none, or when the name is a path.
    static SpriteRef FindSprite(const std::string& folder, const std::string& name);
    // A whole text file; the extension may be left out (.txt, .csv and .json
    // are tried). Nothing when missing.
    static std::optional<std::string> LoadText(const std::string& name);
    static void ClearCache();

    // Width and height from a PNG's IHDR chunk or a JPEG's frame header,
    // without decoding. False with a reason when the file is not one of them
    // or is cut short.
    static bool ReadImageSize(const std::string& file, int& width, int& height, std::string& error);
    // The size from the header (PNG, JPEG, or BMP, which the renderer also
    // decodes), both sides at most kMaxPictureSide: what must hold before a
    // picture is decoded. False with the reason otherwise.
    static bool PictureFits(const std::string& file, std::string& error);
};

}  // namespace engine
