// The full check of a question picture: every chunk whole and undamaged, a
// sane size read from the header, and pixel data that inflates to exactly the
// rows the header promises.
#include <cstdint>

#include <fmt/format.h>
#include <zlib.h>

#include "match/bank_check.h"

namespace bank_check {

namespace {

// Reads four bytes as a big-endian number, so 00 00 01 00 gives 256. The caller must make sure
// that `at + 3` is inside the string. The casts through uint8_t keep bytes above 127 from being
// sign-extended into the higher bits.
uint32_t ReadU32(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

struct Header {
    uint32_t width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
};

// A palette picture stores one index per pixel, hence one channel. The 0 for other types does not
// reach the row arithmetic, because HeaderProblem rejects them through DepthAllowed first.
int Channels(int colorType) {
    switch (colorType) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
        default: return 0;
    }
}

bool DepthAllowed(int colorType, int depth) {
    switch (colorType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2: case 4: case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

// Fills `h` field by field even when it then reports a problem, so `h` may be used only after an
// empty result.
std::string HeaderProblem(const std::string& data, Header& h) {
    if (data.size() != 13) return "the header chunk has the wrong length";
    h.width = ReadU32(data, 0);
    h.height = ReadU32(data, 4);
    h.depth = uint8_t(data[8]);
    h.colorType = uint8_t(data[9]);
    h.interlace = uint8_t(data[12]);
    if (h.width == 0 || h.height == 0) return "the header gives an empty size";
    // Compared as unsigned, so a side of 2^31 or more is refused here instead of turning negative.
    if (h.width > uint32_t(kMaxPictureSide) || h.height > uint32_t(kMaxPictureSide))
        return fmt::format("{} x {} pixels, larger than {} on a side", h.width, h.height, kMaxPictureSide);
    if (!DepthAllowed(h.colorType, h.depth)) return "the header's colour type and bit depth do not go together";
    if (data[10] != 0 || data[11] != 0 || h.interlace > 1) return "the header names an unknown compression, filter or interlace";
    return "";
}

// The rows of one (sub)image: each is a filter byte and the packed pixels.
uint64_t RowBytes(const Header& h, uint64_t width) { return 1 + (width * Channels(h.colorType) * h.depth + 7) / 8; }

// Bytes of filtered pixel data, over the seven Adam7 passes when interlaced.
uint64_t ExpectedBytes(const Header& h) {
    // A row 10 pixels wide with 3 channels of 8 bits takes 1 + (240 + 7) / 8 = 31 bytes, so 4 rows
    // take 124.
    if (h.interlace == 0) return uint64_t(h.height) * RowBytes(h, h.width);
    static const int x0[] = {0, 4, 0, 2, 0, 1, 0}, dx[] = {8, 8, 4, 4, 2, 2, 1};
    static const int y0[] = {0, 0, 4, 0, 2, 0, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
    uint64_t total = 0;
    for (int p = 0; p < 7; ++p) {
        // Rounds up the number of columns the pass touches. For width 5, the second pass starts at
        // 4 and gives (5 - 4 + 7) / 8 = 1. For width 4 the guard gives 0, where the unsigned
        // subtraction could otherwise wrap.
        const uint64_t w = h.width > uint32_t(x0[p]) ? (h.width - x0[p] + dx[p] - 1) / dx[p] : 0;
        const uint64_t rows = h.height > uint32_t(y0[p]) ? (h.height - y0[p] + dy[p] - 1) / dy[p] : 0;
        // A pass without pixels has no filter bytes either, while RowBytes would still count 1 for
        // a width of 0.
        if (w && rows) total += rows * RowBytes(h, w);
    }
    return total;
}

// Inflates in small pieces, so a picture costs little memory whatever its size.
std::string InflateProblem(const std::string& compressed, const Header& h) {
    const uint64_t expected = ExpectedBytes(h);
    const uint64_t row = RowBytes(h, h.width);
    // Zeroed because inflateInit reads the allocator and input fields.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return "cannot be inflated";
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = static_cast<uInt>(compressed.size());
    unsigned char piece[1 << 15];
    uint64_t got = 0;
    int rc = Z_OK;
    std::string problem;
    while (rc == Z_OK && problem.empty()) {
        z.next_out = piece;
        z.avail_out = sizeof piece;
        rc = inflate(&z, Z_NO_FLUSH);
        // `got` still excludes this piece, so `got + i` is the offset in the whole output. With
        // 31-byte rows and 32768 bytes already out, the next filter byte is at i = 30, the start
        // of row 1058.
        const uint64_t n = sizeof piece - z.avail_out;
        // Each row of a plain picture starts with its filter type, 0 to 4.
        for (uint64_t i = 0; h.interlace == 0 && i < n && problem.empty(); ++i)
            if ((got + i) % row == 0 && got + i < expected && piece[i] > 4)
                problem = fmt::format("row {} has an unknown filter", (got + i) / row);
        got += n;
        // Stops at the first piece past the promised size, so an endlessly expanding stream is not
        // followed further.
        if (got > expected) problem = "the pixel data holds more than the header's rows";
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // input ended before the stream did
    }
    inflateEnd(&z);
    // Comes before the tests of `rc`, which can still be Z_OK when a problem ended the loop.
    if (!problem.empty()) return problem;
    if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_MEM_ERROR) return "the pixel data is damaged";
    if (got < expected) return fmt::format("the pixel data is cut short ({} of {} bytes)", got, expected);
    // All rows arrived, but the stream's own end with its checksum did not.
    if (rc != Z_STREAM_END) return "the pixel data is cut short";
    return "";
}

}  // namespace

std::string PngProblem(const std::string& b) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (b.size() < 8 || b.compare(0, 8, kSignature, 8) != 0) return "not a PNG file";
    Header h;
    std::string pixels;
    bool haveHeader = false, havePalette = false;
    for (size_t at = 8;;) {
        // 12 bytes are the least a chunk can take: length, type and checksum of 4 each. `at` does
        // not pass the end of `b`, so the subtraction cannot wrap.
        if (b.size() - at < 12) return "cut short (no end chunk)";
        const uint32_t length = ReadU32(b, at);
        // Subtracts from the file size rather than adding to `length`, which could overflow. With
        // 50 bytes and `at` = 8, at most 30 bytes of data fit.
        if (length > b.size() - at - 12) return "cut short inside a chunk";
        const std::string type = b.substr(at + 4, 4);
        const std::string data = b.substr(at + 8, length);
        const uint32_t crc = ReadU32(b, at + 8 + length);
        // The checksum covers the type and the data but not the length field, hence the start at
        // `at + 4` and the 4 extra bytes.
        if (crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(b.data() + at + 4), length + 4) != crc)
            return fmt::format("the {} chunk is damaged (checksum)", type);
        at += 12 + size_t(length);
        if (!haveHeader) {
            if (type != "IHDR") return "does not start with a header chunk";
            if (auto p = HeaderProblem(data, h); !p.empty()) return p;
            haveHeader = true;
        } else if (type == "PLTE") {
            havePalette = true;
        } else if (type == "IDAT") {
            // One compressed stream may be split over several chunks, so the parts are joined
            // before inflating.
            pixels += data;
        } else if (type == "IEND") {
            break;
        }
    }
    if (h.colorType == 3 && !havePalette) return "a palette picture without its palette";
    if (pixels.empty()) return "no pixel data";
    return InflateProblem(pixels, h);
}

}  // namespace bank_check
