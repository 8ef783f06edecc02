// The generated asset pack: every file of its index exists and loads, and the
// files that the naming rules derive from the content tables are all there.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "assetgen/manifest.hpp"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// One row of the index. Width and height stay 0 when the row gives none, and the loading test then
// leaves the size unchecked.
struct Entry {
    std::string path, kind;
    int w = 0, h = 0;
};

// The environment variable wins over the compiled-in macro of the same name. An empty variable
// counts as unset, so it cannot turn the pack into the current directory.
fs::path packDir() {
    const char* env = std::getenv("LUMEKO_ASSET_DIR");
    return env && *env ? fs::path(env) : fs::path(LUMEKO_ASSET_DIR);
}

// Each line holds path, kind, width and height, parted by tabs. An absent column reads as an empty
// string, which atoi turns into 0. An index that cannot be opened gives an empty list, which the
// size check in the loading test reports.
std::vector<Entry> readIndex() {
    std::vector<Entry> out;
    std::ifstream in(packDir() / "manifest.tsv");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        Entry e;
        std::string w, h;
        std::getline(s, e.path, '\t');
        std::getline(s, e.kind, '\t');
        std::getline(s, w, '\t');
        std::getline(s, h, '\t');
        e.w = std::atoi(w.c_str());
        e.h = std::atoi(h.c_str());
        out.push_back(e);
    }
    return out;
}

// The index is held in static members because SetUpTestSuite is static and runs once, before the
// first test of the suite.
class AssetPack : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The last argument 0 keeps a driver the caller has already chosen. The dummy driver lets
        // the tests run on a machine without a sound device, and it must be set before SDL_Init
        // reads it.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        // SDL_mixer converts a sound to the format of the opened device while loading it, so the
        // device must be open before the first Mix_LoadWAV.
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        ASSERT_EQ(TTF_Init(), 0);
        index_ = readIndex();
        for (const auto& e : index_) paths_.insert(e.path);
    }
    static void TearDownTestSuite() {
        TTF_Quit();
        Mix_CloseAudio();
        Mix_Quit();
        IMG_Quit();
        SDL_Quit();
    }
    static bool has(const std::string& p) { return paths_.count(p) > 0; }
    // Both encodings of a sound name.
    static void expectSound(const std::string& name, std::vector<std::string>& missing) {
        // The name "ting" stands for audio/common/ting.mp3 and audio/winphone/ting.ogg, and each
        // one that is absent is listed separately.
        for (const auto& p : {"audio/common/" + name + ".mp3", "audio/winphone/" + name + ".ogg"})
            if (!has(p)) missing.push_back(p);
    }
    static void expectPicture(const std::string& p, std::vector<std::string>& missing) {
        if (!has("image/" + p)) missing.push_back("image/" + p);
    }

    static std::vector<Entry> index_;
    static std::set<std::string> paths_;
};

// Static data members that are not inline need one definition outside the class, or the test does
// not link.
std::vector<Entry> AssetPack::index_;
std::set<std::string> AssetPack::paths_;

TEST_F(AssetPack, EveryFileExistsAndLoads) {
    // Without this check an empty index would let the loop below pass without looking at a single
    // file.
    ASSERT_GT(index_.size(), 500u) << "the pack's index is missing or nearly empty: " << packDir();
    for (const auto& e : index_) {
        SCOPED_TRACE(e.path);
        fs::path file = packDir() / e.path;
        // A missing file ends the whole test here, as there is nothing to hand to the loaders
        // below.
        ASSERT_TRUE(fs::exists(file));
        if (e.kind == "picture") {
            SDL_Surface* s = IMG_Load(file.string().c_str());
            ASSERT_NE(s, nullptr) << IMG_GetError();
            if (e.w > 0) {
                EXPECT_EQ(s->w, e.w);
                EXPECT_EQ(s->h, e.h);
            }
            SDL_FreeSurface(s);
        } else if (e.kind == "sound") {
            // A file can open and still hold no sound, so the decoded length is checked as well as
            // the pointer.
            Mix_Chunk* c = Mix_LoadWAV(file.string().c_str());
            ASSERT_NE(c, nullptr) << Mix_GetError();
            EXPECT_GT(c->alen, 0u);
            Mix_FreeChunk(c);
        } else if (e.kind == "font") {
            TTF_Font* f = TTF_OpenFont(file.string().c_str(), 32);
            ASSERT_NE(f, nullptr) << TTF_GetError();
            int w = 0, h = 0;
            // TTF_SizeUTF8 returns 0 on success. The width must also be positive, which shows that
            // the font gives the sample text some extent.
            EXPECT_EQ(TTF_SizeUTF8(f, "Tap the color", &w, &h), 0);
            EXPECT_GT(w, 0);
            TTF_CloseFont(f);
        } else if (file.extension() == ".json") {
            std::ifstream in(file);
            nlohmann::json doc;
            // The last two arguments make the parser throw on bad input, which the check relies
            // on, and accept comments in the file.
            EXPECT_NO_THROW(doc = nlohmann::json::parse(in, nullptr, true, true));
        }
    }
}

// Walks each content table and builds the file names the lessons will ask for. Absent names are
// collected instead of failing at once, so one run reports how many there are. A new table or
// naming rule in the lessons needs its own loop here.
TEST_F(AssetPack, ContentTablesHaveTheirFiles) {
    std::ifstream in(packDir() / "content.json");
    ASSERT_TRUE(in) << "content.json is not in the pack";
    nlohmann::json c = nlohmann::json::parse(in);
    std::vector<std::string> missing;

    for (const auto& row : c["color"]) {
        std::string n = row[0];
        expectPicture("color/" + n + ".png", missing);
        expectSound("color/" + n, missing);
    }
    for (const auto& s : c["shape"]) {
        std::string n = s;
        // Each shape has three pictures, so "star" needs star1.png, star2.png and star3.png, as
        // well as one sound for the singular and one for the plural, "stars".
        for (const char* k : {"1", "2", "3"}) expectPicture("shape/" + n + k + ".png", missing);
        expectSound("shape/" + n, missing);
        expectSound("shape/" + n + "s", missing);
    }
    for (const auto& l : c["letter"]) {
        std::string n = l;
        expectPicture("letter/" + n + ".png", missing);
        expectSound("letter/" + n, missing);
        // The trace pictures lie outside image/, so the helper that adds that prefix cannot be
        // used.
        if (!has("trace/alphabet/" + n + ".png")) missing.push_back("trace/alphabet/" + n + ".png");
    }
    // The lessons count to 20, past the table's last row.
    for (int n = 0; n <= 20; ++n) {
        expectPicture("number/" + std::to_string(n) + ".png", missing);
        expectSound("number/" + std::to_string(n), missing);
    }
    // The same word can stand in several tables. The set makes sure that it is checked, and
    // reported, once.
    std::set<std::string> words;
    for (auto& [letter, list] : c["vocabulary"].items()) {
        for (const auto& w : list) words.insert(w);
        // Only the first word of a letter has a combined sound: "a" with apple and ant needs
        // alp_voc/a_apple alone. An empty list makes at(0) throw, which fails the test.
        std::string first = list.at(0);
        expectSound("alp_voc/" + letter + "_" + first, missing);
    }
    for (const char* t : {"fruit", "animal", "animal1", "item"})
        for (const auto& w : c[t]) words.insert(w);
    for (const auto& group : c["ghephinh"])
        for (const auto& w : group) words.insert(w);
    for (const auto& w : words) {
        expectPicture("vocabulary/" + w + ".png", missing);
        expectSound("vocabulary/" + w, missing);
    }
    // This table may be absent, so it is looked for before it is read. Each word in it needs two
    // more pictures, ending in 1 and 2.
    if (c.contains("pictureVariants"))
        for (const auto& w : c["pictureVariants"])
            for (const char* k : {"1", "2"})
                expectPicture("vocabulary/" + std::string(w) + k + ".png", missing);
    for (const auto& v : c["verbs"]) {
        expectPicture("verbs/" + std::string(v) + ".png", missing);
        expectSound("vocabulary/verb/" + std::string(v), missing);
    }
    for (const auto& a : c["animal1"]) expectSound("sound_animal/" + std::string(a), missing);
    for (const auto& b : c["body"]) expectPicture("play/" + std::string(b) + ".png", missing);
    for (auto& [closeup, parts] : c["body1"].items())
        for (const auto& p : parts) {
            expectPicture("play/" + std::string(p) + ".png", missing);
            expectSound("body/" + std::string(p), missing);
        }
    for (auto& [category, lessons] : c["ask"].items())
        for (auto& [lesson, entry] : lessons.items())
            expectSound("title/" + std::string(entry.at(1)), missing);
    if (c.contains("voices"))
        for (auto& [voice, text] : c["voices"].items()) expectSound("title/" + voice, missing);

    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
}

// These names come from no content table, so they are listed by hand. A shared sound, mascot frame
// or button added to the framework has to be added here to be checked.
TEST_F(AssetPack, SharedFilesOfTheFrameworkArePresent) {
    std::vector<std::string> missing;
    // The loading screen's shared sounds.
    for (const char* s :
         {"menu", "click1", "play", "balloon", "ting", "ting1", "ting2", "ting3", "ting4", "bbn",
          "hand", "tip1", "tip2", "tip3", "tip4", "tip5", "xylophone"})
        expectSound(s, missing);
    for (int i = 1; i <= 8; ++i) expectSound("tumbi/true/t" + std::to_string(i), missing);
    for (int i = 1; i <= 4; ++i) expectSound("tumbi/false/f" + std::to_string(i), missing);
    for (int i = 1; i <= 45; ++i)
        expectPicture("tumbi/tumbi" + std::to_string(i) + ".png", missing);
    for (const char* b : {"sh", "home", "next", "replay"})
        for (const char* k : {"1", "2"})
            expectPicture(std::string("control/btn_") + b + k + ".png", missing);
    for (int i = 1; i <= 10; ++i) {
        expectPicture("play/sticker" + std::to_string(i) + ".png", missing);
        expectPicture("sticker/p" + std::to_string(i) + ".png", missing);
    }
    for (const char* f : {"HelveticaNeue.ttf", "GosmickSansBold.ttf"})
        if (!has(f)) missing.push_back(f);
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
}

// The sizes are compared with the index, not with the pictures themselves. The loading test is
// what holds the index to the real pixels, so the two belong together.
TEST_F(AssetPack, PicturesMeetTheirStageSizes) {
    struct Case {
        std::string path;
        int w, h;
    };
    // Backgrounds cover the stage; overlay buttons are 100 x 100 points; the
    // question bar is shown at half scale; the focus frame is 431 x 372.
    const std::vector<Case> cases = {
        {"image/control/bg1.jpg", 800, 480},
        {"image/control/bg2.jpg", 800, 480},
        {"image/control/bg3.jpg", 800, 480},
        {"image/menu/bgmenu.jpg", 800, 480},
        {"image/menu/bgloading.jpg", 800, 480},
        {"image/control/btn_home1.png", 100, 100},
        {"image/control/btn_sh1.png", 100, 100},
        {"image/play/bg_question.png", 1000, 110},
        {"module/mParentalGates/bg.png", 1600, 960},
        {"image/control/view_choice2.png", 431, 372},
        {"image/play/elephant.png", 735, 466},
        {"image/play/dog.png", 648, 458},
        {"image/play/cat.png", 444, 470},
    };
    std::map<std::string, Entry> byPath;
    for (const auto& e : index_) byPath[e.path] = e;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // This must come before the lookups below, because operator[] on a map would add an empty
        // entry of size 0 by 0 for an unknown path.
        ASSERT_TRUE(byPath.count(c.path));
        EXPECT_EQ(byPath[c.path].w, c.w);
        EXPECT_EQ(byPath[c.path].h, c.h);
    }
}

TEST_F(AssetPack, JpegsAreJpegsAndMasksAreBlackAndWhite) {
    for (const auto& e : index_) {
        if (e.kind != "picture") continue;
        SCOPED_TRACE(e.path);
        fs::path file = packDir() / e.path;
        if (file.extension() == ".jpg") {
            std::ifstream in(file, std::ios::binary);
            // A JPEG file starts with the bytes FF D8. The zeros make a file too short to fill the
            // array fail the check instead of comparing leftover memory.
            unsigned char magic[2] = {0, 0};
            in.read(reinterpret_cast<char*>(magic), 2);
            EXPECT_TRUE(magic[0] == 0xFF && magic[1] == 0xD8);
        }
        // rfind with position 0 asks whether the name begins with "mask". Other pictures are done
        // at this point.
        if (file.filename().string().rfind("mask", 0) != 0) continue;
        SDL_Surface* raw = IMG_Load(file.string().c_str());
        ASSERT_NE(raw, nullptr);
        // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, so the
        // offsets 0 to 3 below hold whatever format the file had.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        int grey = 0, coloured = 0, seeThrough = 0, white = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                // Rows are pitch bytes apart, which can be more than four times the width, so the
                // offset must not be worked out from the width.
                const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
                if (p[3] != 255) ++seeThrough;
                if (p[0] != p[1] || p[1] != p[2]) ++coloured;
                if (p[0] > 8 && p[0] < 247) ++grey;  // only the anti-aliased edge
                if (p[0] >= 247) ++white;
            }
        SDL_FreeSurface(s);
        EXPECT_EQ(seeThrough, 0);
        EXPECT_EQ(coloured, 0);
        EXPECT_GT(white, 0);
        // Less than a twentieth of the area may be grey: for a 200 by 200 mask, fewer than 2000
        // points. The area comes from the index, so a mask listed without a size fails here.
        EXPECT_LT(grey, e.w * e.h / 20);
    }
}

// A point of a picture in CIE L*a*b*, where the distance of two colours
// follows how different they look.
struct Lab {
    double l, a, b;
};
// Takes channels from 0 to 1, not bytes. They are made linear, turned into XYZ relative to the
// white point and then into Lab. White comes out at about l 100 with a and b near 0, and black at
// l 0.
Lab labOf(double r, double g, double b) {
    auto lin = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double R = lin(r), G = lin(g), B = lin(b);
    const double x = (0.4124 * R + 0.3576 * G + 0.1805 * B) / 0.95047;
    const double y = 0.2126 * R + 0.7152 * G + 0.0722 * B;
    const double z = (0.0193 * R + 0.1192 * G + 0.9505 * B) / 1.08883;
    // The cube root grows without limit in steepness near 0, so very dark values use a straight
    // line instead. At 0 it gives 16/116, which is what makes l exactly 116 * 16/116 - 16 = 0.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
double labDistance(const Lab& p, const Lab& q) {
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) +
                     (p.b - q.b) * (p.b - q.b));
}

// A thing in a colour the lessons ask for ("pop the green stars") stands out
// of the backgrounds the lessons stand on: no colour of the content table
// looks like much of the place below the question bar where the items are
// (a green star rising over a meadow of that same green is lost in it).
TEST_F(AssetPack, TheColoursTheLessonsAskForStandOutOfTheBackgrounds) {
    std::ifstream in(packDir() / "content.json");
    ASSERT_TRUE(in);
    const nlohmann::json c = nlohmann::json::parse(in);
    // Closer than this, two flat colours side by side read as one.
    constexpr double kAlike = 20;
    // The largest share of the sampled points that may be this close to one colour.
    constexpr double kMostAlike = 0.3;
    for (const char* bg :
         {"image/control/bg1.jpg", "image/control/bg2.jpg", "image/control/bg3.jpg"}) {
        SDL_Surface* raw = IMG_Load((packDir() / bg).string().c_str());
        ASSERT_NE(raw, nullptr) << bg;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        std::vector<Lab> below;
        // Starting an eighth down leaves out the strip behind the question bar. On an 800 by 480
        // background that means rows from 60 on; with every second row and column taken, 210 * 400
        // = 84000 points are compared with each colour.
        for (int y = s->h / 8; y < s->h; y += 2)
            for (int x = 0; x < s->w; x += 2) {
                const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
                below.push_back(labOf(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0));
            }
        SDL_FreeSurface(s);
        for (const auto& row : c["color"]) {
            const std::string name = row[0];
            // The table stores its channels as fractions already, so they are not divided by 255
            // as the pixel bytes are.
            const Lab colour = labOf(row[1][0], row[1][1], row[1][2]);
            std::size_t alike = 0;
            // The comparison adds 1 for a point that is too close and 0 otherwise.
            for (const auto& p : below) alike += labDistance(p, colour) < kAlike;
            EXPECT_LE(double(alike) / below.size(), kMostAlike)
                << name << " looks like " << int(100.0 * alike / below.size()) << "% of " << bg;
        }
    }
}

// The things a child looks at are drawn whole in their pictures: nothing of
// them runs into the picture's top or side edges, where it shows cut off (a
// basket's handle, a flower's top petals cut flat). What stands on the
// ground may reach the lower edge.
TEST_F(AssetPack, ThingsAreDrawnWholeInTheirPictures) {
    std::vector<std::string> files = {"image/play/gio1.png", "image/play/gio3_1.png"};
    for (int k = 1; k <= 4; ++k) {
        files.push_back("image/play/cao" + std::to_string(k) + ".png");
        files.push_back("image/play/thap" + std::to_string(k) + ".png");
    }
    for (const auto& f : files) {
        SDL_Surface* raw = IMG_Load((packDir() / f).string().c_str());
        ASSERT_NE(raw, nullptr) << f;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        const auto drawn = [&](int x, int y) {
            // Reads the alpha byte. Points up to 64 of 255 count as empty, so a faint soft edge or
            // shadow touching the border is let through.
            return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3] > 64;
        };
        int top = 0, left = 0, right = 0;
        for (int x = 0; x < s->w; ++x) top += drawn(x, 0);
        for (int y = 0; y < s->h; ++y) {
            left += drawn(0, y);
            right += drawn(s->w - 1, y);
        }
        SDL_FreeSurface(s);
        EXPECT_EQ(top, 0) << f << " is cut off at its top edge";
        EXPECT_EQ(left, 0) << f << " is cut off at its left edge";
        EXPECT_EQ(right, 0) << f << " is cut off at its right edge";
    }
}

// Jigsaw pieces laid out by the boards' slot rules come together as the whole
// picture: each slot's centre, relative to slot 1, is where that piece's part of
// the picture lies.
TEST_F(AssetPack, JigsawSlotRulesReassembleThePicture) {
    std::map<std::string, std::pair<float, float>> size;
    for (const auto& e : index_) size[e.path] = {static_cast<float>(e.w), static_cast<float>(e.h)};
    auto sz = [&](const std::string& p) {
        // A missing piece is reported but does not end the test. The lookup then yields 0 by 0, so
        // the position checks after it are likely to fail too.
        EXPECT_TRUE(size.count(p)) << p;
        return size[p];
    };
    for (const char* name : {"elephant", "apple2", "zipper"}) {
        SCOPED_TRACE(name);
        const std::string base = std::string("image/puzzle/") + name;
        auto [W, H] = sz(std::string("image/vocabulary/") +
                         (std::string(name) == "apple2" ? "apple2" : name) + ".png");
        // Index 0 is left unused so that the indexes match the piece numbers.
        std::pair<float, float> s[5];
        for (int k = 1; k <= 4; ++k) s[k] = sz(base + "_" + std::to_string(k) + ".png");
        // The four-piece board's rules (cursor from the board's corner).
        float cx = 0, cy = 0, slot[5][2];
        slot[1][0] = cx + 0.5f * s[1].first, slot[1][1] = cy + 0.5f * s[1].second, cx += s[1].first;
        // The factor 0.3 instead of 0.5 lets piece 2 reach back over piece 1. The two placings
        // agree when W equals the width of piece 1 plus 0.8 of the width of piece 2, which is an
        // overlap of a fifth of piece 2. The cursor then returns to the left edge and goes down by
        // the height of piece 2.
        slot[2][0] = cx + 0.3f * s[2].first, slot[2][1] = cy + 0.5f * s[2].second, cx = 0,
        cy += s[2].second;
        slot[3][0] = cx + 0.5f * s[3].first, slot[3][1] = cy + 0.5f * s[3].second, cx += s[3].first;
        // By the same reckoning this piece overlaps both ways: W must equal the width of piece 3
        // plus 0.76 of this one's, and H the height of piece 2 plus 0.81 of this one's.
        slot[4][0] = cx + 0.26f * s[4].first, slot[4][1] = cy + 0.31f * s[4].second;
        // Where each piece's part lies: 1 top left, 2 top right, 3 bottom left, 4 bottom right.
        const float part[5][2] = {{0, 0},
                                  {s[1].first / 2, s[1].second / 2},
                                  {W - s[2].first / 2, s[2].second / 2},
                                  {s[3].first / 2, H - s[3].second / 2},
                                  {W - s[4].first / 2, H - s[4].second / 2}};
        for (int k = 2; k <= 4; ++k) {
            EXPECT_NEAR(slot[k][0] - slot[1][0], part[k][0] - part[1][0], 2.0) << "piece " << k;
            EXPECT_NEAR(slot[k][1] - slot[1][1], part[k][1] - part[1][1], 2.0) << "piece " << k;
        }
    }
    // Six pieces: the corners and piece 4 (the middle pieces' places depend on
    // their knobs, which these sizes do not tell).
    for (const char* name : {"elephant", "zipper"}) {
        SCOPED_TRACE(name);
        const std::string base = std::string("image/puzzle/") + name + "_6_";
        std::pair<float, float> s[7];
        for (int k = 1; k <= 6; ++k) s[k] = sz(base + std::to_string(k) + ".png");
        float X = 0, Y = 0, slot[7][2];
        for (int k = 1; k <= 6; ++k) {
            // The x value is not a centre but a point near the piece's left side. Piece 4
            // therefore lines up under piece 1 only if the two are almost equally wide: 0.45 of
            // their difference must stay within 2 points.
            slot[k][0] = X + (k <= 4 ? 0.05f : 0.04f) * s[k].first;
            slot[k][1] = Y + (k <= 4 ? 0.5f : k == 5 ? 0.27f : 0.49f) * s[k].second;
            X += (k == 2 || k == 5) ? 0.65f * s[k].first : s[k].first;
            // Piece 3 ends the first row. This has to come after the step in x, which it undoes.
            // The row is 0.77 of piece 3 high, which must match the height of piece 1: a piece 3
            // of 200 goes with a piece 1 of about 154.
            if (k == 3) X = 0, Y += 0.77f * s[k].second;
        }
        // The whole size is worked out from the pieces here: three widths of piece 1, and the
        // height of piece 1 plus that of piece 4.
        const float W = 3 * s[1].first, H1 = s[1].second, H = H1 + s[4].second;
        // The zeros at 2 and 5 only fill the table. The loop below compares pieces 3, 4 and 6.
        const float part[7][2] = {{0, 0},
                                  {s[1].first / 2, H1 / 2},
                                  {0, 0},
                                  {W - s[3].first / 2, s[3].second / 2},
                                  {s[4].first / 2, H1 + s[4].second / 2},
                                  {0, 0},
                                  {W - s[6].first / 2, H - s[6].second / 2}};
        for (int k : {3, 4, 6}) {
            EXPECT_NEAR(slot[k][0] - slot[1][0], part[k][0] - part[1][0], 2.0) << "piece " << k;
            EXPECT_NEAR(slot[k][1] - slot[1][1], part[k][1] - part[1][1], 2.0) << "piece " << k;
        }
    }
}

// The app walked through its screens by the headless runner asks for no file
// that the pack lacks. Lesson issues add their lessons' walks to the script.
const char* kWalk = R"(until scene script.menu 3000
wait 1000
tapimg select_grade/bt_configure.png
until scene script.app_settings 3000
wait 800
tapimg mMoreApps/bt_back.png
until scene script.menu 3000
wait 500
tapimg menu/bt_achivement.png
until scene script.sticker_gift 3000
wait 800
tapimg bt_large_sticker
wait 800
tapimg mMoreApps/bt_back.png
until scene script.menu 3000
wait 500
tapimg menu/btnl1.png
until scene script.select_grade 3000
wait 1000
tapimg select_grade/shape_color.png
wait 3000
key escape
wait 1500
)";

TEST_F(AssetPack, TheAppFindsEveryFileItAsksFor) {
    fs::path runner = fs::path(LUMEKO_BINARY_DIR) / "lumeko-headless";
    if (!fs::exists(runner)) GTEST_SKIP() << "no headless runner built";
    // The process id keeps test runs going on at the same time out of each other's directories.
    fs::path dir = fs::temp_directory_path() / ("assets-walk-" + std::to_string(::getpid()));
    fs::create_directories(dir / "docs");
    { std::ofstream(dir / "walk.txt") << kWalk; }
    std::vector<std::string> args = {runner.string(),
                                     "--assets",
                                     packDir().string(),
                                     "--script",
                                     (dir / "walk.txt").string(),
                                     "--log",
                                     (dir / "log.jsonl").string(),
                                     "--documents",
                                     (dir / "docs").string(),
                                     "--shots",
                                     dir.string()};
    // posix_spawn wants a null-terminated array of writable strings. The pointers lead into args,
    // so args must stay unchanged and alive until the call is over.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The path is used as given, without a search through PATH, and the runner inherits this
    // process's environment. The call returns 0 or an error number.
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    // Waits for the runner to end, so the log is complete before it is read.
    waitpid(pid, &status, 0);

    std::set<std::string> scenes;
    std::vector<std::string> missing;
    std::ifstream log(dir / "log.jsonl");
    std::string line;
    while (std::getline(log, line)) {
        // The third argument turns exceptions off, so a line that is not JSON is skipped instead
        // of ending the test.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        if (j.value("ev", "") == "scene") scenes.insert(j.value("name", ""));
        if (j.value("ev", "") == "missing") missing.push_back(j.value("file", "?"));
    }
    fs::remove_all(dir);
    // WIFEXITED is true for a normal exit with any code and false when a signal ended the runner.
    EXPECT_TRUE(WIFEXITED(status)) << "the runner crashed";
    // The walk must have happened for its silence to mean anything.
    for (const char* s :
         {"script.menu", "script.app_settings", "script.sticker_gift", "script.select_grade"})
        EXPECT_TRUE(scenes.count(s)) << "the walk never reached " << s;
    EXPECT_TRUE(missing.empty()) << missing.size() << " files missing, first: " << missing.front();
}

}  // namespace

// The manifest's pattern language, tested on its own with a small content file.
namespace {

using assetgen::expandRow;
using assetgen::Item;

// The tables overlap on purpose: apple stands in both vocabulary and ghephinh, which the test of
// unions needs to see that a repeated name is kept once.
const char* kContent = R"({
  "color": [["red", [1.0, 0.0, 0.0]], ["green", [0.5529411764705883, 0.7764705882352941, 0.24705882352941178]]],
  "shape": ["circle", "star"],
  "vocabulary": {"a": ["apple", "ant"], "b": ["bell"]},
  "ghephinh": [["apple"], ["dog", "cat"]],
  "body1": {"head": ["eye", "ear"]},
  "voices": {"where_is_the": "Where is the", "it_is": "It is"}
})";

std::vector<std::string> paths(const std::vector<Item>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.path);
    return out;
}

// The first binding in the row changes fastest: both shapes come for layer 1, then both for layer
// 2. Two shapes and three layers give six items, and item 3 is the star of layer 2. The text after
// the bar goes through the same bindings and becomes the description.
TEST(ManifestPatterns, ExpandsEveryCombinationInOrder) {
    auto src = assetgen::loadContent(kContent);
    auto items = expandRow(
        "image/shape/{s:shape}{k:1..3}.png shape shape={s} layer={k} | the {s}, layer {k}", src,
        "t:1");
    EXPECT_EQ(paths(items),
              (std::vector<std::string>{"image/shape/circle1.png", "image/shape/star1.png",
                                        "image/shape/circle2.png", "image/shape/star2.png",
                                        "image/shape/circle3.png", "image/shape/star3.png"}));
    EXPECT_EQ(items[3].recipe, "shape");
    EXPECT_EQ(items[3].params.get("shape"), "star");
    EXPECT_EQ(items[3].params.get("layer"), "2");
    EXPECT_EQ(items[3].description, "the star, layer 2");
}

// A binding made anywhere in the row serves the whole row: {w.key} is used here before
// {w:vocabulary.first} binds w. The ".first" takes one word for each letter, so the three words of
// the table give two items.
TEST(ManifestPatterns, BindingsCarryTheirTablesAttributes) {
    auto src = assetgen::loadContent(kContent);
    auto letters = expandRow(
        R"(sound:alp_voc/{w.key}_{w:vocabulary.first} voice say="{w.key|upper}, {w}")", src, "t");
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(letters[0].path, "sound:alp_voc/a_apple");
    EXPECT_EQ(letters[0].params.get("say"), "A, apple");
    EXPECT_EQ(letters[1].path, "sound:alp_voc/b_bell");

    auto colours = expandRow("image/color/{c:color}.png splat color={c.hex}", src, "t");
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].params.get("color"), "#ff0000");
    EXPECT_EQ(colours[1].params.get("color"), "#8dc63f");  // 141, 198, 63 stored as fractions

    auto voices = expandRow(R"(sound:title/{v:voices} voice say="{v.text}")", src, "t");
    ASSERT_EQ(voices.size(), 2u);
    // JSON objects are walked in the order of their keys, not as written, so "it_is" comes first
    // and "where_is_the" is item 1 although the text lists it first.
    EXPECT_EQ(voices[1].path, "sound:title/where_is_the");
    EXPECT_EQ(voices[1].params.get("say"), "Where is the");

    // The number after the table name counts from 1, so ".2" is the second group, dog and cat.
    auto group = expandRow("image/vocabulary/{w:ghephinh.2}.png word word={w}", src, "t");
    EXPECT_EQ(paths(group),
              (std::vector<std::string>{"image/vocabulary/dog.png", "image/vocabulary/cat.png"}));
}

// A plus joins sources, a bar separates literal names and two dots make a range with both ends in
// it. Names keep the place where they first appear: apple and bell come again in later sources but
// stay among the vocabulary words.
TEST(ManifestPatterns, UnionsListsAndRangesKeepEachNameOnce) {
    auto src = assetgen::loadContent(kContent);
    auto items =
        expandRow("x/{w:vocabulary+ghephinh+bell|kettle+9..10}.png word word={w}", src, "t");
    EXPECT_EQ(paths(items),
              (std::vector<std::string>{"x/apple.png", "x/ant.png", "x/bell.png", "x/dog.png",
                                        "x/cat.png", "x/kettle.png", "x/9.png", "x/10.png"}));
}

TEST(ManifestPatterns, Filters) {
    struct Case {
        std::string value, filter, expected;
    };
    // In "sub" the underscore parts words just as a space does, so "is" is replaced in
    // where_is_the but not inside "this".
    const std::vector<Case> cases = {
        {"where_is_the", "sub:is:are", "where_are_the"},
        {"this is it", "sub:is:are", "this are it"},  // whole words only
        {"drag_the_longer_bar", "sub:longer:shorter", "drag_the_shorter_bar"},
        {"apple", "cap", "Apple"},
        {"b", "upper", "B"},
        {"xmas_tree", "words", "xmas tree"},
        {"ice-cream", "words", "ice cream"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(assetgen::applyFilter(c.value, c.filter), c.expected) << c.filter;
    // The lookup table is set for the whole library and not passed to applyFilter, so it stays in
    // place for tests that run later in this process.
    assetgen::setLookup("cry", "dog", "woof, woof!");
    EXPECT_EQ(assetgen::applyFilter("dog", "table:cry"), "woof, woof!");
    EXPECT_EQ(assetgen::applyFilter("fish", "table:cry"), "fish");  // not in the table: unchanged
    EXPECT_THROW(assetgen::applyFilter("x", "shout"), std::runtime_error);
}

TEST(ManifestPatterns, BadRowsAreReportedAndTheRestStillLoads) {
    auto src = assetgen::loadContent(kContent);
    // Three faults that expandRow itself refuses: an unknown table, a name used without a binding,
    // and a name bound twice in one row. loadManifest below turns a bad row into a warning and
    // goes on.
    EXPECT_THROW(expandRow("a/{w:nosuchtable}.png word", src, "t"), std::runtime_error);
    EXPECT_THROW(expandRow("a/{w}.png word", src, "t"), std::runtime_error);  // not bound
    EXPECT_THROW(expandRow("a/{w:shape}{w:shape}.png word", src, "t"), std::runtime_error);

    fs::path dir = fs::temp_directory_path() / ("assets-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The inner block closes both files before the manifest is loaded. Without that the text
        // could still be in the stream buffers and the loader would read empty files.
        std::ofstream m(dir / "manifest");
        m << "# a comment\n"
          << "@include more\n"
          << "image/a.png card label=A | first wins\n"
          << "image/{w:nosuchtable}.png word word={w}\n"
          << "image/a.png card label=B | a second recipe for the same file\n"
          << "image/{s:shape}.png shape shape={s} | {s} with a | in its description\n";
        std::ofstream inc(dir / "more");
        inc << "@say x-ray \"ex ray\"\n@draw apple U+1F34E, U+1F34F\n";
    }
    auto m = assetgen::loadManifest((dir / "manifest").string(), src);
    fs::remove_all(dir);
    // The first row for image/a.png is kept and the later one dropped, so the label is A. The row
    // after the bad ones still gives circle and star.
    EXPECT_EQ(paths(m.items),
              (std::vector<std::string>{"image/a.png", "image/circle.png", "image/star.png"}));
    EXPECT_EQ(m.items[0].params.get("label"), "A");
    // Only the first bar parts the recipe from the description; later ones belong to the text.
    EXPECT_EQ(m.items[1].description, "circle with a | in its description");
    EXPECT_EQ(m.respell["x-ray"], "ex ray");
    EXPECT_EQ(m.drawings["apple"], "U+1F34E, U+1F34F");
    // The count is asserted first because the lines below index the list. The warnings come in the
    // order of the rows: the unknown table, then the file that already has a recipe.
    ASSERT_EQ(m.warnings.size(), 2u);
    EXPECT_NE(m.warnings[0].find("nosuchtable"), std::string::npos);
    EXPECT_NE(m.warnings[1].find("already made"), std::string::npos);
}

}  // namespace
