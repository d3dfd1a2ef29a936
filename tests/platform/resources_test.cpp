// Content loading: picture sizes from file headers, folders of pictures,
// text files, and the exception-free JSON helpers.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/json.h"
#include "platform/log_capture.h"
#include "platform/resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Appends v as four bytes, most significant first, the order PNG uses: 512 becomes 00 00 02 00.
// The shift counter must be signed, because the loop ends when it drops from 0 to -8.
void Put32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
}
// Big-endian like Put32, but for JPEG's two-byte fields. Bits above the low 16 are dropped, so a
// side passed to Jpeg must not exceed 65535.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<unsigned char>(v >> 8));
    b.push_back(static_cast<unsigned char>(v));
}

// Signature and IHDR chunk: all a size reader needs of a PNG.
Bytes Png(uint32_t w, uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The chunk length counts its data alone, not the type or the CRC: 4 + 4 for the sides plus
    // the 5 bytes after them. With the 8-byte signature this puts the type at offset 12, the width
    // at 16 and the height at 20, which the damaged cases below rely on.
    Put32(b, 13);
    for (char c : std::string("IHDR")) b.push_back(static_cast<unsigned char>(c));
    Put32(b, w);
    Put32(b, h);
    for (unsigned char c : {8, 6, 0, 0, 0}) b.push_back(c);  // depth, colour type, methods
    Put32(b, 0);                                             // CRC, not checked
    return b;
}

// Start of image, an APP0 segment, optional extra segments, then a frame
// header with the given marker.
Bytes Jpeg(uint32_t w, uint32_t h, unsigned char sof = 0xC0, const Bytes& before = {}) {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0};
    // A JPEG segment length includes its own two bytes, so 16 stands for the 14 payload bytes that
    // follow. The segment ends at offset 20, where the frame marker starts if no extra segments
    // are given.
    Put16(b, 16);
    b.insert(b.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    b.insert(b.end(), before.begin(), before.end());
    b.push_back(0xFF);
    b.push_back(sof);
    // 2 for the length itself, 1 for the precision, 4 for the sides, 1 for the component count and
    // 3 for each of the 3 components make 17.
    Put16(b, 17);
    b.push_back(8);
    // A JPEG frame header stores height before width, the reverse of PNG. Cases with unequal
    // sides, such as 640 by 480, would show a reader that swaps them.
    Put16(b, h);
    Put16(b, w);
    b.push_back(3);
    for (int i = 0; i < 9; ++i) b.push_back(1);
    b.push_back(0xFF);
    b.push_back(0xD9);
    return b;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Gives each test its own directory tree on disk and points the static Resources at it. Since that
// root is shared by the whole process, it has to be put back after each test.
class ResourcesTest : public ::testing::Test {
protected:
    // The directory carries the test's name, so tests of this fixture don't see each other's
    // files. Removing it first clears what an interrupted run may have left behind.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("qs_resources_" + std::string(info->name()));
        fs::remove_all(root);
        fs::create_directories(root / "resources");
        Resources::SetRoot(root.string());
    }
    void TearDown() override {
        Resources::SetRoot(".");
        fs::remove_all(root);
    }
    // Takes a path relative to the resources folder and returns the full one. The temporary stream
    // closes at the end of its statement, so the bytes are on disk before the caller reads them.
    // Binary mode keeps line endings untouched, and an existing file is replaced.
    fs::path Write(const std::string& relative, const Bytes& bytes) {
        fs::path p = root / "resources" / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    fs::path root;
};

TEST_F(ResourcesTest, ImageSizeComesFromTheHeaderOrTheReadFails) {
    Bytes dht = {0xFF, 0xC4, 0x00, 0x05, 0x00, 0x00, 0x00};  // a table, not a frame, in the SOF range
    // Reading a length after this marker would take the next marker's bytes, FF C2, for a size and
    // skip past the frame.
    Bytes restart = {0xFF, 0xD0};                           // a marker without length
    Bytes sosFirst = Jpeg(1, 1);
    // With no extra segments, offset 20 holds 0xFF and offset 21 the marker code.
    sosFirst[21] = 0xDA;  // the frame marker replaced by start of scan
    Bytes cut = Png(4, 4);
    // Twenty bytes keep the width at 16 to 19 but lose the height.
    cut.resize(20);
    Bytes badSig = Png(4, 4);
    badSig[1] = 'Q';
    Bytes zero = Png(0, 10);
    Bytes notIhdr = Png(4, 4);
    notIhdr[12] = 'X';
    Bytes jpegCut = Jpeg(5, 5);
    // Ends inside the first segment, which claims to run up to offset 20.
    jpegCut.resize(12);
    struct Case {
        const char* what;
        Bytes bytes;
        bool ok;
        int w, h;
    } cases[] = {
        {"png", Png(512, 256), true, 512, 256},
        {"large png", Png(70000, 3), true, 70000, 3},
        {"baseline jpeg", Jpeg(640, 480), true, 640, 480},
        {"progressive jpeg after a table and a restart marker", Jpeg(33, 17, 0xC2, [&] {
             Bytes b = dht;
             b.insert(b.end(), restart.begin(), restart.end());
             return b;
         }()),
         true, 33, 17},
        {"jpeg with fill bytes before a marker", Jpeg(7, 9, 0xC0, {0xFF, 0xFF, 0xFE, 0x00, 0x03, 'x'}), true, 7, 9},
        {"png cut inside its header", cut, false, 0, 0},
        {"png with a bad signature", badSig, false, 0, 0},
        {"png without IHDR first", notIhdr, false, 0, 0},
        {"png of zero width", zero, false, 0, 0},
        {"jpeg with scan data before any frame", sosFirst, false, 0, 0},
        {"jpeg cut short", jpegCut, false, 0, 0},
        {"empty file", {}, false, 0, 0},
        {"text", Text("hello"), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path p = Write("probe.bin", c.bytes);
        // The -1 values can't pass for a result, so a successful read has to set both sides. After
        // a failure the sides are not compared; a non-empty error is required instead.
        int w = -1, h = -1;
        std::string error;
        bool ok = Resources::ReadImageSize(p.string(), w, h, error);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    std::string error;
    int w = 0, h = 0;
    EXPECT_FALSE(Resources::ReadImageSize((root / "missing.png").string(), w, h, error));
}

TEST_F(ResourcesTest, FolderLoadsPicturesSortedByNameAndSkipsBrokenOnesWithAnError) {
    Write("ImageQuestions_Sprites/paris.png", Png(200, 100));
    Write("ImageQuestions_Sprites/eiffel.tower.jpg", Jpeg(64, 48));
    Write("ImageQuestions_Sprites/Zebra.PNG", Png(3, 5));
    Write("ImageQuestions_Sprites/broken.png", Text("not a picture"));
    Write("ImageQuestions_Sprites/notes.txt", Text("ignored"));
    Write("ImageQuestions_Sprites/deeper/hidden.png", Png(1, 1));

    ::testing::internal::CaptureStderr();
    std::vector<SpriteRef> sprites = Resources::LoadAllSprites("ImageQuestions_Sprites");
    std::string log = ::testing::internal::GetCapturedStderr();

    struct Want {
        // Names lose just the last extension, so "eiffel.tower" keeps its dot. The order is by
        // character code, which puts the capital Z before the lower-case e, and an upper-case .PNG
        // counts as a picture. The subfolder's picture is not listed.
        std::string name;
        int w, h;
    } want[] = {{"Zebra", 3, 5}, {"eiffel.tower", 64, 48}, {"paris", 200, 100}};
    // Has to stop the test on a mismatch, since the loop and the later sprites[2], which is paris,
    // index by position.
    ASSERT_EQ(sprites.size(), std::size(want));
    for (size_t i = 0; i < sprites.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(sprites[i]->name, want[i].name);
        EXPECT_EQ(sprites[i]->width, want[i].w);
        EXPECT_EQ(sprites[i]->height, want[i].h);
        EXPECT_TRUE(fs::exists(sprites[i]->path));
    }
    EXPECT_NE(log.find("broken.png"), std::string::npos) << log;
    EXPECT_NE(log.find("error"), std::string::npos) << log;

    // Cached: the same sprites again, also when loaded one by one, with or
    // without the extension.
    EXPECT_EQ(Resources::LoadAllSprites("ImageQuestions_Sprites")[2], sprites[2]);
    EXPECT_EQ(Resources::LoadSprite("ImageQuestions_Sprites/paris"), sprites[2]);
    EXPECT_EQ(Resources::LoadSprite("ImageQuestions_Sprites/paris.png"), sprites[2]);
    EXPECT_EQ(Resources::LoadSprite("ImageQuestions_Sprites/nothing"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("ImageQuestions_Sprites/notes.txt"), nullptr);
    EXPECT_TRUE(Resources::LoadAllSprites("NoSuchFolder").empty());

    // A new root forgets the cache.
    fs::path other = root / "other";
    // The folder exists under the new root but is empty, so sprites turning up here could only
    // come from the old root's cache. It lies inside the first root, so TearDown removes it too.
    fs::create_directories(other / "resources" / "ImageQuestions_Sprites");
    Resources::SetRoot(other.string());
    EXPECT_TRUE(Resources::LoadAllSprites("ImageQuestions_Sprites").empty());
}

TEST_F(ResourcesTest, TextLoadsWholeFilesByNameWithOrWithoutExtension) {
    // Tab, bare LF, CRLF, an empty line and a two-byte UTF-8 letter must come back byte for byte,
    // with no newline or encoding conversion.
    const std::string names = "Alice\tBob\nCarol\r\n\nDan\xC3\xA9";
    Write("Names/menNames.txt", Text(names));
    Write("questions.csv", Text("Q,A,B\nQ2,C,D\n"));
    EXPECT_EQ(Resources::LoadText("Names/menNames"), names);
    EXPECT_EQ(Resources::LoadText("Names/menNames.txt"), names);
    EXPECT_EQ(Resources::LoadText("questions"), "Q,A,B\nQ2,C,D\n");
    // A missing file gives nullopt, which callers can tell apart from an empty one.
    EXPECT_EQ(Resources::LoadText("Names/womenNames"), std::nullopt);
    // A file created after a miss is found.
    Write("Names/womenNames.txt", Text("Eve"));
    EXPECT_EQ(Resources::LoadText("Names/womenNames"), "Eve");
}

struct TimerRecord {
    std::string timerName;
    bool timerActivate = false;
    int64_t nextEpochTime = 0;
};
// The JSON library finds this and from_json by argument-dependent lookup, so both must stay in the
// same namespace as TimerRecord.
void to_json(Json& j, const TimerRecord& t) {
    j = Json{{"timerName", t.timerName}, {"timerActivate", t.timerActivate}, {"nextEpochTime", t.nextEpochTime}};
}
// A missing key takes the given default, while a value of the wrong type, or a document that is
// not an object, makes value() throw. FromJson has to turn that into a false return with an error
// text.
void from_json(const Json& j, TimerRecord& t) {
    t.timerName = j.value("timerName", std::string());
    t.timerActivate = j.value("timerActivate", false);
    // The default's type picks the type read, so a plain 0 would narrow large times to int.
    t.nextEpochTime = j.value("nextEpochTime", int64_t{0});
}

TEST(JsonTest, ParsingAndConversionReportFailuresInsteadOfThrowing) {
    struct Case {
        const char* text;
        bool parses;
        bool fitsRecord;
    } cases[] = {
        {R"({"timerName":"t","timerActivate":true,"nextEpochTime":1700000000})", true, true},
        {R"({"timerActivate":true})", true, true},  // missing members take empty values
        {R"({"timerName":"t",)", false, false},
        {"", false, false},
        {"not json", false, false},
        {R"({"timerName":5})", true, false},  // wrong member type
        {"[1,2]", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Json j;
        // Starting with text shows that success clears the error, not merely leaves it alone. For
        // the wrong-type row ParseJson must empty it and FromJson must then fill it again.
        std::string error = "stale";
        EXPECT_EQ(ParseJson(c.text, j, error), c.parses);
        EXPECT_EQ(error.empty(), c.parses);
        TimerRecord r;
        EXPECT_EQ(FromJson(c.text, r, error), c.fitsRecord);
        EXPECT_EQ(error.empty(), c.fitsRecord);
    }
    TimerRecord r{"League", true, 1700000000};
    // Keys come out in alphabetical order, not in the order to_json lists them, and without
    // spaces.
    EXPECT_EQ(ToJson(r), R"({"nextEpochTime":1700000000,"timerActivate":true,"timerName":"League"})");
    TimerRecord back;
    std::string error;
    ASSERT_TRUE(FromJson(ToJson(r), back, error)) << error;
    EXPECT_EQ(back.timerName, "League");
    EXPECT_TRUE(back.timerActivate);
    EXPECT_EQ(back.nextEpochTime, 1700000000);
    // Invalid UTF-8 is replaced rather than thrown on.
    EXPECT_NO_THROW(ToJson(TimerRecord{"bad\xFF", false, 0}));
}

}  // namespace

namespace engine {
namespace {

// A picture claiming more than the limit on a side is refused from its header
// (never decoded: a few bytes can claim gigabytes), with one message, and left
// blank; the limit itself is taken.
TEST_F(ResourcesTest, PicturesLargerThanTheLimitAreRefusedFromTheirHeader) {
    Write("Pics/huge.png", Png(65535, 65535));
    // One side over the limit is enough to be refused, here 4097 by 10.
    Write("Pics/wide.jpg", Jpeg(kMaxPictureSide + 1, 10));
    Write("Pics/limit.png", Png(kMaxPictureSide, kMaxPictureSide));
    // Must exist before the loads, as their messages are counted below.
    LogCapture log;
    EXPECT_EQ(Resources::LoadSprite("Pics/huge"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("Pics/huge.png"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("Pics/wide"), nullptr);
    ASSERT_NE(Resources::LoadSprite("Pics/limit"), nullptr);
    // Both spellings of the huge picture were asked for, yet one message is expected in total. The
    // 4096 is spelled out, so changing kMaxPictureSide means changing these texts too.
    EXPECT_EQ(log.Count("65535 x 65535 pixels, larger than 4096 on a side; it is left blank"), 1);
    EXPECT_EQ(log.Count("4097 x 10 pixels"), 1);
    std::string error;
    // PictureFits takes a full path with its extension, unlike LoadSprite, which looks names up
    // under the resources folder.
    EXPECT_FALSE(Resources::PictureFits((root / "resources/Pics/huge.png").string(), error));
    EXPECT_TRUE(Resources::PictureFits((root / "resources/Pics/limit.png").string(), error));
    // A BMP (the renderer decodes those too): its header's sides.
    Bytes bmp = {'B', 'M'};
    // 26 bytes reach just past the height field: width sits at offset 18 and height at 22, four
    // bytes each.
    bmp.resize(26, 0);
    // BMP stores the low byte first, so 88 13 reads as 0x1388, which is 5000.
    bmp[18] = 0x88, bmp[19] = 0x13;  // 5000 wide
    bmp[22] = 0x10;                  // 16 high
    const auto wide = Write("Pics/wide.bmp", bmp);
    EXPECT_FALSE(Resources::PictureFits(wide.string(), error));
    EXPECT_EQ(error, "5000 x 16 pixels, larger than 4096 on a side");
}

}  // namespace
}  // namespace engine
