/*
 * Turns names relative to the resources folder into cached sprites and texts. Sprite lookups find
 * a file on disk, then LoadSpriteFile checks its header and stores the outcome under the
 * normalised path, so different routes to one picture share one object. The size readers look only
 * at header bytes and never decode pixels. One process-wide cache holds the root together with the
 * results derived from it, which is why changing the root also empties the maps.
 */
#include "platform/resources.h"

#include <fmt/format.h>
#include <cstdint>
#include <cstdlib>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_map>

#include "platform/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// A null entry in `sprites` records a picture that failed to load, so a key being present does not
// mean there is a sprite.
struct Cache {
    std::string root = ".";
    std::unordered_map<std::string, SpriteRef> sprites;  // by file path
    std::unordered_map<std::string, std::vector<SpriteRef>> folders;
    std::unordered_map<std::string, std::string> texts;  // by file path
};

// Built on first use, so a call made during static initialisation still finds a constructed cache.
Cache& C() {
    static Cache cache;
    return cache;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Judges the name alone, ignoring case; the contents are checked when the file is loaded.
bool IsPicture(const fs::path& p) {
    std::string ext = Lower(p.extension().string());
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// Each byte is widened to uint32_t before the shift; otherwise a first byte of 0x80 or more would
// be shifted into the sign bit of an int. Bytes 00 00 01 00 give 256.
uint32_t Be32(const unsigned char* b) {
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}
uint32_t Be16(const unsigned char* b) { return (uint32_t(b[0]) << 8) | uint32_t(b[1]); }

// Sets w and h only on success; each failure leaves them alone and puts a reason in `error`.
bool PngSize(std::istream& in, int& w, int& h, std::string& error) {
    // Signature (8), IHDR length (4) and type (4), then width and height.
    unsigned char b[24];
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) {
        error = "PNG file cut short before its header";
        return false;
    }
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(sig, sig + 8, b)) {
        error = "not a PNG file (bad signature)";
        return false;
    }
    // An IHDR payload is 13 bytes long and must come first, so the width is at offset 16 and the
    // height at 20.
    if (Be32(b + 8) != 13 || std::string(reinterpret_cast<char*>(b + 12), 4) != "IHDR") {
        error = "PNG file does not start with an IHDR chunk";
        return false;
    }
    uint32_t uw = Be32(b + 16), uh = Be32(b + 20);
    // The upper bound is the largest int, so the casts below cannot turn negative.
    if (uw == 0 || uh == 0 || uw > 0x7fffffffu || uh > 0x7fffffffu) {
        error = "PNG header has an invalid size";
        return false;
    }
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
    return true;
}

bool JpegSize(std::istream& in, int& w, int& h, std::string& error) {
    unsigned char b[2];
    if (!in.read(reinterpret_cast<char*>(b), 2) || b[0] != 0xFF || b[1] != 0xD8) {
        error = "not a JPEG file (no start of image)";
        return false;
    }
    // Walk the segments up to the first frame header (SOF0..SOF15, except
    // DHT C4, JPG C8 and DAC CC which share the range).
    for (;;) {
        // Each pass must begin exactly on a 0xFF marker prefix; anything else means the previous
        // length led to the wrong place.
        int c = in.get();
        if (c != 0xFF) {
            error = c == EOF ? "JPEG file ends before its frame header" : "JPEG file has a damaged segment marker";
            return false;
        }
        int marker;
        // A marker may be preceded by extra 0xFF fill bytes, so the first other byte is the marker
        // code.
        do marker = in.get();
        while (marker == 0xFF);
        if (marker == EOF) {
            error = "JPEG file ends before its frame header";
            return false;
        }
        // These markers carry no length field; reading one would take the next marker's bytes for
        // a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no payload
        if (marker == 0xD9 || marker == 0xDA) {
            error = "JPEG file has no frame header before its image data";
            return false;
        }
        unsigned char len[2];
        if (!in.read(reinterpret_cast<char*>(len), 2)) break;
        // The length counts its own two bytes. A value below 2 would make the unsigned n - 2
        // further down wrap to a huge skip.
        uint32_t n = Be16(len);
        if (n < 2) {
            error = "JPEG file has a damaged segment length";
            return false;
        }
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            unsigned char f[5];  // precision, height, width
            // Two length bytes plus the five read here make 7, the least a usable frame header can
            // declare.
            if (n < 7 || !in.read(reinterpret_cast<char*>(f), 5)) break;
            uint32_t uh = Be16(f + 1), uw = Be16(f + 3);
            if (uw == 0 || uh == 0) {
                error = "JPEG frame header has an invalid size";
                return false;
            }
            w = static_cast<int>(uw);
            h = static_cast<int>(uh);
            return true;
        }
        // Two bytes of the segment are already consumed: a length of 16 skips 14 more and lands on
        // the next marker. A skip beyond the end is caught here or by the next read.
        in.seekg(n - 2, std::ios::cur);
        if (!in) break;
    }
    error = "JPEG file ends before its frame header";
    return false;
}

// Loads through the cache, keyed by normalised path so that "a/./b.png" and "a/b.png" are one
// entry. The limit is checked first, then the size is read into the sprite. PictureFits also
// accepts BMP data but ReadImageSize does not, so a BMP renamed to .png is refused here.
SpriteRef LoadSpriteFile(const fs::path& file) {
    std::string key = file.lexically_normal().string();
    auto& cache = C().sprites;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto s = std::make_shared<Sprite>();
    std::string error;
    if (!Resources::PictureFits(key, error) || !Resources::ReadImageSize(key, s->width, s->height, error)) {
        Log::Error("Resources: cannot load picture " + key + ": " + error + "; it is left blank");
        cache[key] = nullptr;  // one message per picture
        return nullptr;
    }
    s->name = file.stem().string();
    s->path = key;
    cache[key] = s;
    return s;
}

// The file named, or with the first of `extensions` that exists.
std::optional<fs::path> Resolve(const std::string& relative, std::initializer_list<const char*> extensions) {
    // The name as given wins over one with an added extension. File system errors go into `ec` and
    // count as not found.
    fs::path base = fs::path(Resources::resourcesPath()) / relative;
    std::error_code ec;
    if (fs::is_regular_file(base, ec)) return base;
    for (const char* ext : extensions) {
        // Appending keeps dots in the name: "v1.2" becomes "v1.2.png", where replace_extension
        // would give "v1.png".
        fs::path p = base;
        p += ext;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}
}  // namespace

void Resources::SetRoot(const std::string& contentRoot) {
    C().root = contentRoot;
    ClearCache();
}

const std::string& Resources::root() { return C().root; }

std::string Resources::resourcesPath() { return (fs::path(C().root) / "resources").string(); }

void Resources::ClearCache() {
    C().sprites.clear();
    C().folders.clear();
    C().texts.clear();
}

// The first byte picks the parser, whatever the extension says. It is only peeked at, because both
// parsers check their signature from the start.
bool Resources::ReadImageSize(const std::string& file, int& width, int& height, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    int first = in.peek();
    if (first == 0x89) return PngSize(in, width, height, error);
    if (first == 0xFF) return JpegSize(in, width, height, error);
    error = first == EOF ? "the file is empty" : "neither a PNG nor a JPEG file";
    return false;
}

// Returns a copy of the cached list, so a caller may reorder its own vector while the sprites stay
// shared.
std::vector<SpriteRef> Resources::LoadAllSprites(const std::string& folder) {
    fs::path dir = fs::path(resourcesPath()) / folder;
    std::string key = dir.lexically_normal().string();
    if (auto it = C().folders.find(key); it != C().folders.end()) return it->second;

    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && IsPicture(it->path())) files.push_back(it->path());
    // A listing that breaks off after some pictures were found keeps those. The empty result is
    // not cached, so a folder created later is picked up by the next call.
    if (ec && files.empty()) {
        Log::Warning("Resources: no picture folder " + key);
        return {};
    }
    // Directory order is unspecified, so sorting makes the result repeatable. The comparison is by
    // character, not by number: "10.png" comes before "2.png".
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    std::vector<SpriteRef> out;
    for (const fs::path& f : files)
        if (SpriteRef s = LoadSpriteFile(f)) out.push_back(s);
    C().folders[key] = out;
    return out;
}

namespace {
// A BMP's width and height from its header (the renderer's decoder takes BMP
// too); false when the file is not one.
bool ReadBmpSize(const std::string& file, long long& width, long long& height) {
    // 26 bytes reach just past the height: the width is at offset 18 and the height at 22, four
    // bytes each, lowest byte first.
    std::ifstream in(file, std::ios::binary);
    unsigned char h[26] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[0] != 'B' || h[1] != 'M') return false;
    auto le32 = [&](int at) {
        return static_cast<int32_t>(uint32_t(h[at]) | uint32_t(h[at + 1]) << 8 | uint32_t(h[at + 2]) << 16 |
                                    uint32_t(h[at + 3]) << 24);
    };
    // Widened before taking the absolute value, since the magnitude of the smallest int32_t does
    // not fit in 32 bits.
    width = std::llabs(static_cast<long long>(le32(18)));
    height = std::llabs(static_cast<long long>(le32(22)));  // negative: rows top down
    return true;
}
}  // namespace

// BMP is tried first because ReadImageSize would reject it. A side of exactly 4096 passes and 4097
// fails.
bool Resources::PictureFits(const std::string& file, std::string& error) {
    long long bmpWidth = 0, bmpHeight = 0;
    if (ReadBmpSize(file, bmpWidth, bmpHeight)) {
        if (bmpWidth <= kMaxPictureSide && bmpHeight <= kMaxPictureSide) return true;
        error = fmt::format("{} x {} pixels, larger than {} on a side", bmpWidth, bmpHeight, kMaxPictureSide);
        return false;
    }
    int width = 0, height = 0;
    if (!ReadImageSize(file, width, height, error)) return false;
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        error = fmt::format("{} x {} pixels, larger than {} on a side", width, height, kMaxPictureSide);
        return false;
    }
    return true;
}

// With both a.png and a.jpg present, "a" gives the .png, whereas FindSprite tries .jpg before
// .png. A name that resolves to a file without a picture extension gives null without a log line.
SpriteRef Resources::LoadSprite(const std::string& path) {
    auto file = Resolve(path, {".png", ".jpg", ".jpeg"});
    if (!file || !IsPicture(*file)) return nullptr;
    return LoadSpriteFile(*file);
}

SpriteRef Resources::FindSprite(const std::string& folder, const std::string& name) {
    // A name from the content reaches no file outside the folder.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
        return nullptr;
    const fs::path dir = fs::path(resourcesPath()) / folder;
    std::error_code ec;
    // The usual spellings, in the order the folder's listing sorts them.
    for (const char* ext : {".jpeg", ".jpg", ".png"}) {
        // The extension is joined to the whole name, so dots in the name survive. A candidate that
        // exists but fails to load does not end the search.
        const fs::path file = dir / (name + ext);
        if (fs::is_regular_file(file, ec))
            if (SpriteRef s = LoadSpriteFile(file)) return s;
    }
    // Any other case of the extension (.PNG): the folder is listed only then.
    std::vector<fs::path> files;
    // Only the extension may differ in case; the stem must equal `name` exactly.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && IsPicture(it->path()) && it->path().stem().string() == name)
            files.push_back(it->path());
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    for (const fs::path& f : files)
        if (SpriteRef s = LoadSpriteFile(f)) return s;
    return nullptr;
}

// The file is resolved on disk before the cache is consulted, so a deleted file gives nothing even
// if its text is still cached. Failures are not remembered, and a later call tries again.
std::optional<std::string> Resources::LoadText(const std::string& name) {
    auto file = Resolve(name, {".txt", ".csv", ".json"});
    if (!file) return std::nullopt;
    std::string key = file->lexically_normal().string();
    if (auto it = C().texts.find(key); it != C().texts.end()) return it->second;
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    C().texts[key] = text;
    return text;
}

}  // namespace engine
