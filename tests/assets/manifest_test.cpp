// The generated asset folder: every file the manifest lists is there, decodes, has the listed
// size, and the generator writes the same bytes on every run.
#include "tests/support/temp_folder.h"

#include <engine/plist.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Holds the generated asset folder to what the screens need from it. The fixture reads
// manifest.txt once per suite, and the tests pick rows out of it by kind and decode the files they
// name, so most loops are preceded or followed by a floor on the count: an empty or short manifest
// must not pass by looping over nothing. Layer tests compare alpha at shared design points, while
// the sound tests add an open mixer around each test and do their arithmetic on samples in its
// format. The generator test uses no fixture; it runs the tool twice as a child process and
// compares bytes.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// One row of the manifest. Rows that are not images still carry two numbers, but these must not
// both be above zero.
struct Entry {
    std::string kind, name;
    int width = 0, height = 0;
};

const fs::path kAssets = VELMORA_ASSET_DIR;

// Each line is four tab-separated fields: kind, name, width, height. Names may hold spaces, which
// is why the split is on tabs. std::stoi throws on an empty or non-numeric field, so rows without
// a picture size need a number there too, and a blank line is not allowed. If the file can't be
// opened the result is an empty list, which the count checks in the tests then report.
std::vector<Entry> read_manifest() {
    std::vector<Entry> out;
    std::ifstream in(kAssets / "manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        Entry e;
        std::string w, h;
        std::getline(ss, e.kind, '\t');
        std::getline(ss, e.name, '\t');
        std::getline(ss, w, '\t');
        std::getline(ss, h, '\t');
        e.width = std::stoi(w);
        e.height = std::stoi(h);
        out.push_back(e);
    }
    return out;
}

// Keeps the manifest's order. The comparison is by the text of the kind, and a kind that matches
// no row gives an empty list, so callers assert a size first where that matters.
std::vector<Entry> of_kind(const std::vector<Entry>& all,
                           std::initializer_list<const char*> kinds) {
    std::vector<Entry> out;
    for (const auto& e : all)
        for (const char* k : kinds)
            if (e.kind == k)
                out.push_back(e);
    return out;
}

// Binary mode keeps the bytes exact for the comparison of generator runs. A file that can't be
// opened reads as an empty string, so callers must test for emptiness or search for expected text.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The manifest is shared by the tests of a suite through a static pointer, made before the first
// test and deleted after the last. Audio inherits these hooks, so its suite loads the list again
// for itself; tests must treat the list as read-only.
class Assets : public ::testing::Test {
protected:
    static void SetUpTestSuite() { manifest_ = new std::vector<Entry>(read_manifest()); }
    static void TearDownTestSuite() { delete manifest_; }
    static const std::vector<Entry>& manifest() { return *manifest_; }
    // Builds a new set on every call; tests with many lookups keep the result in a local.
    static std::set<std::string> names() {
        std::set<std::string> s;
        for (const auto& e : manifest())
            s.insert(e.name);
        return s;
    }

private:
    static std::vector<Entry>* manifest_;
};
std::vector<Entry>* Assets::manifest_ = nullptr;

TEST_F(Assets, ManifestListsEveryFileOnceAndEachIsWritten) {
    // Fatal, since with an empty list the loop below would check nothing and pass.
    ASSERT_GT(manifest().size(), 390u);
    std::set<std::string> seen;
    for (const auto& e : manifest()) {
        EXPECT_TRUE(seen.insert(e.name).second) << "listed twice: " << e.name;
        // The error_code overload reports a missing file without throwing, so the loop goes on to
        // the remaining names. On failure the size comes back as the largest value, so a missing
        // file is reported as missing and not also as empty.
        std::error_code ec;
        auto size = fs::file_size(kAssets / e.name, ec);
        EXPECT_FALSE(ec) << "missing: " << e.name;
        EXPECT_GT(size, 0u) << "empty: " << e.name;
        bool image = e.kind == "image";
        // Works in both directions: an image needs two positive sizes, and any other kind must not
        // have them.
        EXPECT_EQ(image, e.width > 0 && e.height > 0) << e.name;
    }
}

TEST_F(Assets, NamesAreSpelledAsTheGameSpellsThem) {
    // Looked up in the manifest's names and not on disk, so the match is exact in letter case even
    // on a file system that ignores case.
    const auto all = names();
    // odd spellings the screens rely on, letter for letter
    for (const char* name : {"Hair-1_Left-Eye-Brow'.png",
                             "Hair-1_Right-Wyw-Brow.png",
                             "hair-3_Left-Eye-Brow.png",
                             "Pimple-Dots'.png",
                             "LEft Cuce Use.png",
                             "Face Mask Cream .png",
                             "Towle penal.png",
                             "Stemer.png",
                             "Shoe_Buttoon.png",
                             "Left Eye Balla.png",
                             "multicolor_shine_star copy.plist",
                             "1471709227_Star Red.png",
                             "Penal.png",
                             "Bottom-Penall.png",
                             "fonts/Marker Felt.ttf",
                             "camera_Click.wav",
                             "Halloween.mp3",
                             "nice1.mp3",
                             "Perfect.mp3",
                             "IPhone_6S_Rose_Gold.png"})
        EXPECT_TRUE(all.count(name)) << name;
    // every item format, items 1 to 10
    for (const char* format :
         {"Hair %d_Penal.png",     "Hair-%d_Use.png",         "makeupHair %d_Use.png",
          "Lence %d_Penal.png",    "Lence %d_Use.png",        "Eye Lash %d_Penal.png",
          "Eye Lash %d_Use.png",   "Eye Shadow %d_Penal.png", "Eye Shadow %d_Use.png",
          "Lip %d_Penal.png",      "Lips %d_Use.png",         "Blusher %d_Penal.png",
          "Blusher %d_Use.png",    "Earing %d_Penal.png",     "Earing %d_Use.png",
          "Earing-%d_Use.png",     "neckless_panel_%d.png",   "Neckless %d_Use.png",
          "Neckless-%d_Use.png",   "Dress %d_Penal.png",      "Dress %d_Use.png",
          "Braclate %d_Penal.png", "Braclate %d_Use.png",     "Shoe_panel_%d.png",
          "Shoe %d_use.png"})
        for (int n = 1; n <= 10; ++n) {
            // The longest name built here, "Eye Shadow 10_Penal.png", is 23 characters, well
            // within the buffer; a longer format would be cut short by snprintf and then not be
            // found.
            char buf[64];
            std::snprintf(buf, sizeof buf, format, n);
            EXPECT_TRUE(all.count(buf)) << buf;
        }
    EXPECT_FALSE(all.count("Image_Save.png")) << "the capture is written by the game, not shipped";
}

TEST_F(Assets, ImagesDecodeWithAlphaAtTheListedSize) {
    auto images = of_kind(manifest(), {"image"});
    ASSERT_GT(images.size(), 300u);
    for (const auto& e : images) {
        int w = 0, h = 0, comp = 0;
        std::string path = (kAssets / e.name).string();
        // The last argument asks for four channels in memory whatever the file holds, while comp
        // still reports the file's own count. That is why the check on comp below can tell a real
        // alpha channel from one filled in by the decoder.
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &comp, 4);
        ASSERT_NE(px, nullptr) << e.name << ": " << stbi_failure_reason();
        EXPECT_EQ(w, e.width) << e.name;
        EXPECT_EQ(h, e.height) << e.name;
        EXPECT_EQ(comp, 4) << e.name << " has no alpha channel";
        long opaque = 0;
        // The width is widened before the multiplication so the product is formed in long. Alpha
        // is the fourth byte of each pixel, hence i * 4 + 3.
        for (long i = 0; i < long(w) * h; ++i)
            opaque += px[i * 4 + 3] > 0;
        EXPECT_GT(opaque, 0) << e.name << " is fully transparent";
        stbi_image_free(px);
    }
}

TEST_F(Assets, ItemsOfOneCategoryShareOneCanvas) {
    // the screens swap a layer's texture without moving it, so all ten items must line up
    std::map<std::string, std::pair<int, int>> first;
    for (const auto& e : of_kind(manifest(), {"image"})) {
        // The first run of digits becomes "#", so "Lips 3_Use.png" and "Lips 10_Use.png" both give
        // "Lips #_Use.png". Replacing the whole run and not one digit is what puts item 10 with
        // items 1 to 9. Backgrounds and names without digits are left out.
        std::string key = e.name;
        auto digit = key.find_first_of("0123456789");
        if (digit == std::string::npos || key.find("Background") != std::string::npos)
            continue;
        auto end = key.find_first_not_of("0123456789", digit);
        key.replace(digit, end - digit, "#");
        // emplace does two jobs: the first image of a key stores its size as the reference, and
        // later ones get that stored entry back with fresh false. Panel images are stored too, but
        // only names with "_Use" are compared.
        auto [it, fresh] = first.emplace(key, std::pair{e.width, e.height});
        if (!fresh && key.find("_Use") != std::string::npos) {
            EXPECT_EQ(it->second, (std::pair{e.width, e.height})) << e.name;
        }
    }
}

TEST_F(Assets, LayersOfTheGirlEndInsideTheirCanvas) {
    // a layer drawn past its canvas shows a straight cut edge on the girl (a cheek, a lock);
    // only the close-up bodies run on under the tool strips and so may touch their edges
    const std::set<std::string> face_layers = {"Eye White part.png",
                                               "Left Eye Balla.png",
                                               "Right Eye Ball.png",
                                               "Towel.png",
                                               "Lips.png",
                                               "Face-Dirty-Mask.png",
                                               "Left Eye Dark part.png",
                                               "Right Eye Dark Part.png",
                                               "Face Mask.png",
                                               "Cream 2 Face mask.png",
                                               "Eye-White-Part.png",
                                               "Eye-Ball.png",
                                               "dress_Character.png",
                                               "dress_Eye-White-Part.png",
                                               "Left-Eye-Ball.png",
                                               "Right-Eye-Ball.png",
                                               "Character-1.png",
                                               "Character-2.png"};
    int checked = 0;
    for (const auto& e : of_kind(manifest(), {"image"})) {
        // Both spellings are needed: the shoes are named "_use" in lower case, the other worn
        // items "_Use".
        const bool worn =
            e.name.find("_Use") != std::string::npos || e.name.find("_use") != std::string::npos;
        if (!worn && !face_layers.count(e.name))
            continue;
        int w = 0, h = 0, comp = 0;
        unsigned char* px = stbi_load((kAssets / e.name).string().c_str(), &w, &h, &comp, 4);
        ASSERT_NE(px, nullptr) << e.name;
        // Coordinates are pixels from the top left, rows stored one after another, four bytes
        // each.
        auto alpha = [&](int x, int y) { return px[(std::size_t(y) * w + x) * 4 + 3]; };
        int opaque = 0;
        // Walks the top and bottom rows, then the left and right columns. Corners are counted
        // twice, which does no harm because the only accepted total is zero. Even the faintest
        // alpha on the border counts.
        for (int x = 0; x < w; ++x)
            opaque += (alpha(x, 0) > 0) + (alpha(x, h - 1) > 0);
        for (int y = 0; y < h; ++y)
            opaque += (alpha(0, y) > 0) + (alpha(w - 1, y) > 0);
        EXPECT_EQ(opaque, 0) << e.name << " is cut off at its canvas' edge";
        stbi_image_free(px);
        ++checked;
    }
    // Shows that the name filter still finds the layers; if the naming changed, the loop could
    // skip nearly everything and pass.
    EXPECT_GT(checked, 150);
}

// A layer image as the screen places it: centre at a design point, one pixel a design unit.
struct Placed {
    std::string name;
    double cx, cy;
    int w = 0, h = 0;
    // Owned by this object and released in its destructor, so objects are built in place and
    // handed on by reference: a copy would hold the same pointer and release it again. Null when
    // the image didn't load, which tests check before reading pixels.
    unsigned char* px = nullptr;

    // The path is built from the member, because the parameter has already been moved from.
    Placed(std::string n, double x, double y) : name(std::move(n)), cx(x), cy(y) {
        int comp = 0;
        px = stbi_load((kAssets / name).string().c_str(), &w, &h, &comp, 4);
    }
    ~Placed() { stbi_image_free(px); }
    // Alpha at design point (x, y), 0 off the canvas.
    int alpha_at(double x, double y) const {
        // Design y grows upwards and image rows grow downwards, so the row is measured from the
        // top edge. With a width of 10 and cx of 100 the left edge is 95: x = 95.5 gives column 0
        // and x = 105 gives column 10, which is off the canvas. floor matters just left of the
        // edge: x = 94.5 gives -1 and is rejected, where plain truncation would give column 0.
        int ix = int(std::floor(x - (cx - w / 2.0))), iy = int(std::floor((cy + h / 2.0) - y));
        return ix < 0 || iy < 0 || ix >= w || iy >= h ? 0 : px[(std::size_t(iy) * w + ix) * 4 + 3];
    }
};

TEST_F(Assets, SpaDirtStaysOnTheFaceAndUnderEitherMask) {
    // places of the spa screen's layers
    const Placed dirt("Face-Dirty-Mask.png", 372.019257, 667.744202);
    const Placed body("spa_character.png", 373.017639, 552.9328);
    // Both masks stand at one point, and each dirt pixel must lie under both, since either may be
    // the one applied.
    const Placed masks[] = {{"Face Mask.png", 382, 659}, {"Cream 2 Face mask.png", 382, 659}};
    ASSERT_TRUE(dirt.px && body.px && masks[0].px && masks[1].px);
    int smudged = 0;
    for (int y = 0; y < dirt.h; ++y)
        for (int x = 0; x < dirt.w; ++x) {
            // Nearly invisible pixels of the soft edge are not held to the rule.
            if (dirt.px[(std::size_t(y) * dirt.w + x) * 4 + 3] < 8)
                continue;
            // The reverse of the mapping in alpha_at, taken at the pixel's middle: for a width of
            // 10 centred on 100, column 0 becomes 95.5. The half unit keeps the point away from
            // pixel borders, where rounding could pick a neighbour.
            const double dx = dirt.cx - dirt.w / 2.0 + x + 0.5;
            const double dy = dirt.cy + dirt.h / 2.0 - y - 0.5;
            ++smudged;
            // Fatal on purpose of volume: one misplaced layer would otherwise report thousands of
            // pixels. The body must be fully opaque here, while the masks below may be slightly
            // see-through.
            ASSERT_EQ(body.alpha_at(dx, dy), 255) << "dirt off the girl at " << dx << ", " << dy;
            for (const Placed& m : masks)
                ASSERT_GT(m.alpha_at(dx, dy), 200)
                    << "dirt outside " << m.name << " at " << dx << ", " << dy;
        }
    // A blank or nearly blank dirt layer would meet the conditions above without proving anything.
    EXPECT_GT(smudged, 5000);
}

TEST_F(Assets, ShoesLeaveTheGapBetweenTheFeetClear) {
    // each shoe's parts (a sneaker's sole, a heel) stay on its own foot
    for (int n = 1; n <= 10; ++n) {
        // One position serves all ten pairs, as the screen changes the texture and leaves the
        // layer where it is.
        const Placed shoes("Shoe " + std::to_string(n) + "_use.png", 460.873352, 146.600174);
        ASSERT_NE(shoes.px, nullptr) << shoes.name;
        int between = 0;
        // Samples a strip 13 units wide and 140 high, one point per unit; a single pixel with any
        // alpha in it fails the pair.
        for (double y = 100; y < 240; ++y)
            for (double x = 390; x <= 402; ++x)
                between += shoes.alpha_at(x, y) > 0;
        EXPECT_EQ(between, 0) << shoes.name << " has something between the feet";
    }
}

// Opens the mixer afresh for each test. A fatal failure in SetUp skips the test's body, but
// TearDown still runs. Chunks must be freed inside the test, before the mixer is closed.
class Audio : public Assets {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        // The mixer converts loaded sounds to the format it was opened with, and the sample
        // arithmetic in this file counts on this one: 16-bit samples, two channels, 44100 frames a
        // second. A change here has to be carried into the window, offset and duration formulas.
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};

TEST_F(Audio, EverySoundDecodesToSomethingAudible) {
    auto sounds = of_kind(manifest(), {"sound", "music"});
    ASSERT_GE(sounds.size(), 18u);
    for (const auto& e : sounds) {
        Mix_Chunk* c = Mix_LoadWAV((kAssets / e.name).string().c_str());
        ASSERT_NE(c, nullptr) << e.name << ": " << Mix_GetError();
        ASSERT_GT(c->alen, 0u) << e.name;
        const auto* s = reinterpret_cast<const Sint16*>(c->abuf);
        int peak = 0;
        // alen is in bytes, so half of it is the number of 16-bit samples, both channels together.
        for (Uint32 i = 0; i < c->alen / 2; ++i)
            peak = std::max(peak, std::abs(int(s[i])));
        EXPECT_GT(peak, 3000) << e.name << " is silent";
        // One second is 44100 frames of 2 channels of 2 bytes, or 176400 bytes; a chunk of 882000
        // bytes lasts 5 seconds.
        double seconds = c->alen / (44100.0 * 2 * 2);
        if (e.kind == "music") {
            EXPECT_GT(seconds, 15.0) << e.name;
        } else {
            EXPECT_LT(seconds, 5.0) << e.name;
        }
        Mix_FreeChunk(c);
    }
}

// A sound as the mixer plays it: 16-bit stereo at 44100 Hz.
struct Decoded {
    // Left and right samples alternate, so indexes and lengths count both channels: one second is
    // 88200 entries.
    std::vector<Sint16> samples;
    int peak = 0;
    // The RMS of the loudest 100 ms (of the whole sound when shorter), in dB of full scale.
    double loudness_db = -100;
    double seconds = 0;
};

// A failed load is recorded as a test failure and returns the defaults, with no samples and -100
// dB. The fatal ASSERT macros can't be used in a function that returns a value, hence the explicit
// return.
Decoded decode(const std::string& name) {
    Decoded d;
    Mix_Chunk* c = Mix_LoadWAV((kAssets / name).string().c_str());
    EXPECT_NE(c, nullptr) << name << ": " << Mix_GetError();
    if (!c)
        return d;
    const auto* s = reinterpret_cast<const Sint16*>(c->abuf);
    // The samples are copied out so the chunk can be freed at once and the result outlives it.
    d.samples.assign(s, s + c->alen / 2);
    Mix_FreeChunk(c);
    // 4410 frames of two channels, or 8820 samples, make 100 ms.
    const std::size_t window = std::min<std::size_t>(d.samples.size(), 4410 * 2);
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < d.samples.size(); ++i) {
        d.peak = std::max(d.peak, std::abs(int(d.samples[i])));
        // Keeps a sliding sum of squares: each sample enters, and once more than a window has been
        // read the one leaving is taken off. With 8820 samples the first full window ends at index
        // 8819, and at 8820 sample 0 drops out. The squares are whole numbers small enough for a
        // double to hold their sum exactly, so the subtractions leave no drift.
        sum += double(d.samples[i]) * d.samples[i];
        if (i >= window)
            sum -= double(d.samples[i - window]) * d.samples[i - window];
        if (i + 1 >= window)
            best = std::max(best, sum);
    }
    // Mean, root, then decibels against 32768: an RMS of 16384 gives about -6 dB. The tiny addend
    // keeps digital silence from reaching log10(0); it comes out near -180 dB instead.
    d.loudness_db = 20 * std::log10(std::sqrt(best / double(window)) / 32768.0 + 1e-9);
    d.seconds = double(d.samples.size()) / (44100.0 * 2);
    return d;
}

// The game plays the music at half volume and every effect at full volume.
constexpr double kMusicVolume = 0.5;
const char* const kPraiseWords[] = {"pretty.mp3", "ohwow.mp3", "Perfect.mp3"};
const char* const kSpaWords[] = {"ohwow.mp3", "cool.mp3", "nice1.mp3"};

// Effects that sound together, each started `at` seconds after the first frame of the moment.
struct Start {
    std::string sound;
    double at;
};

// The loudest moments the game makes: every effect one frame can start, with what an earlier
// frame started and still sounds (the makeup's item lock is the shortest, 0.7 s).
std::vector<std::pair<std::string, std::vector<Start>>> loudest_moments() {
    // Gives 18 moments: nine ordered pairs of praise words, a word following itself included,
    // three spa words with the particle sound, and six effects on their own.
    std::vector<std::pair<std::string, std::vector<Start>>> out;
    for (const char* earlier : kPraiseWords)
        for (const char* word : kPraiseWords)
            out.push_back(
                {std::string("an item applied 0.7 s after another, ") + earlier + " then " + word,
                 {{earlier, 0}, {"texture_change.mp3", 0.7}, {word, 0.7}}});
    for (const char* word : kSpaWords)
        out.push_back(
            {std::string("a spa tool finished: ") + word, {{word, 0}, {"Particle_sound.mp3", 0}}});
    for (const char* one : {"level_viewtap.mp3", "play_btn.mp3", "well_done.mp3", "tap_sound.mp3",
                            "click.mp3", "camera_Click.wav"})
        out.push_back({one, {{one, 0}}});
    return out;
}

TEST_F(Audio, TheLoudestMomentsLeaveHeadroomOverTheMusic) {
    std::map<std::string, Decoded> sounds;
    // Decodes each file once, however many moments use it. The returned references stay valid
    // while more sounds are added, because std::map doesn't move its entries.
    auto sound = [&](const std::string& n) -> const Decoded& {
        auto it = sounds.find(n);
        return it != sounds.end() ? it->second : sounds.emplace(n, decode(n)).first->second;
    };
    // The music can be at any point of its loop: its loudest sample is counted in, same sign.
    const double music = sound("Halloween.mp3").peak * kMusicVolume;
    for (const auto& [what, starts] : loudest_moments()) {
        // Sums are kept in int, so overlapping sounds can pass the 16-bit range and be measured
        // instead of wrapping round.
        std::vector<int> mix;
        for (const Start& s : starts) {
            const Decoded& d = sound(s.sound);
            // Whole frames are counted first and doubled afterwards, so the offset is even and
            // left samples are added to left. A start at 0.5 s is frame 22050, entry 44100.
            const std::size_t offset = std::size_t(s.at * 44100) * 2;
            // Only ever grows: a short sound added later must not cut off the tail of an earlier
            // one. The new entries are zero, which is silence.
            if (mix.size() < offset + d.samples.size())
                mix.resize(offset + d.samples.size(), 0);
            for (std::size_t i = 0; i < d.samples.size(); ++i)
                mix[offset + i] += d.samples[i];
        }
        int clipped = 0, peak = 0;
        for (int v : mix) {
            // The worst case for this sample: with a music peak of 12000 at half volume, an
            // effects sum of -20000 counts as 26000.
            const double loudest = std::abs(v) + music;
            peak = std::max(peak, int(loudest));
            clipped += loudest > 32767;
        }
        // Puts the peak in the test report even when the test passes, so a shrinking margin can be
        // seen.
        RecordProperty("peak, " + what, peak);
        EXPECT_EQ(clipped, 0) << what;
        // a margin for the decoder's and the mixer's rounding
        EXPECT_LT(peak, 0.9 * 32767) << what;
    }
}

TEST_F(Audio, EffectsAndWordsAreMatchedInLoudnessAboveTheMusic) {
    // the clicks and the shutter are ticks, too short to be heard as loud or soft; the spa's
    // loops are a background under the effects
    const std::set<std::string> ticks = {"click.mp3", "tap_sound.mp3", "camera_Click.wav"};
    const std::set<std::string> loops = {"Cream_playing.mp3", "shower.mp3", "towel_playing.mp3",
                                         "steam_playing.mp3"};
    // Every sound that is neither a loop nor a tick ends up here, so a newly added effect is held
    // to the common loudness unless it is named in one of the two sets.
    std::vector<std::pair<std::string, double>> loud;
    double loudest_loop = -100;
    for (const auto& e : of_kind(manifest(), {"sound"})) {
        const Decoded d = decode(e.name);
        if (loops.count(e.name))
            loudest_loop = std::max(loudest_loop, d.loudness_db);
        else if (!ticks.count(e.name))
            loud.push_back({e.name, d.loudness_db});
    }
    ASSERT_GE(loud.size(), 10u);
    // The starting values are the two ends of the scale: 0 dB is full scale and -100 lies below
    // any real effect, so the first entry replaces them.
    double lo = 0, hi = -100;
    for (const auto& [name, db] : loud) {
        lo = std::min(lo, db);
        hi = std::max(hi, db);
    }
    for (const auto& [name, db] : loud)
        EXPECT_NEAR(db, (lo + hi) / 2, 2.5) << name;
    // Playing at half volume lowers the level by about 6 dB, so music decoded at -14 dB counts as
    // about -20. With the softest effect at -18 dB, the accepted range for it is between -26 and
    // -18.
    const double music = decode("Halloween.mp3").loudness_db + 20 * std::log10(kMusicVolume);
    EXPECT_LT(music, lo) << "the music, at its volume, is under the effects";
    EXPECT_GT(music, lo - 8) << "and not lost under them";
    EXPECT_LT(loudest_loop, lo);
}

TEST_F(Assets, ParticlePlistsParseWithEveryKeyAndALocalTexture) {
    static const char* keys[] = {"maxParticles",
                                 "duration",
                                 "emitterType",
                                 "angle",
                                 "angleVariance",
                                 "speed",
                                 "speedVariance",
                                 "gravityx",
                                 "gravityy",
                                 "radialAcceleration",
                                 "radialAccelVariance",
                                 "tangentialAcceleration",
                                 "tangentialAccelVariance",
                                 "particleLifespan",
                                 "particleLifespanVariance",
                                 "startParticleSize",
                                 "startParticleSizeVariance",
                                 "finishParticleSize",
                                 "finishParticleSizeVariance",
                                 "startColorRed",
                                 "startColorGreen",
                                 "startColorBlue",
                                 "startColorAlpha",
                                 "startColorVarianceRed",
                                 "startColorVarianceGreen",
                                 "startColorVarianceBlue",
                                 "startColorVarianceAlpha",
                                 "finishColorRed",
                                 "finishColorGreen",
                                 "finishColorBlue",
                                 "finishColorAlpha",
                                 "finishColorVarianceRed",
                                 "finishColorVarianceGreen",
                                 "finishColorVarianceBlue",
                                 "finishColorVarianceAlpha",
                                 "rotationStart",
                                 "rotationStartVariance",
                                 "rotationEnd",
                                 "rotationEndVariance",
                                 "sourcePositionx",
                                 "sourcePositiony",
                                 "sourcePositionVariancex",
                                 "sourcePositionVariancey",
                                 "maxRadius",
                                 "maxRadiusVariance",
                                 "minRadius",
                                 "minRadiusVariance",
                                 "rotatePerSecond",
                                 "rotatePerSecondVariance",
                                 "blendFuncSource",
                                 "blendFuncDestination",
                                 "textureFileName"};
    // sprays, steam and the lotion's shine run until the screen removes them
    const std::set<std::string> endless = {"shower_particle.plist", "steam.plist",
                                           "multicolor_shine_star copy.plist"};
    const auto all = names();
    auto plists = of_kind(manifest(), {"plist"});
    // An exact count, so an added or removed particle file has to be acknowledged here.
    ASSERT_EQ(plists.size(), 10u);
    for (const auto& e : plists) {
        std::string error;
        auto root = engine::load_plist((kAssets / e.name).string(), &error);
        // Fatal because everything below reads through root.
        ASSERT_TRUE(root) << e.name << ": " << error;
        ASSERT_EQ(root->type, engine::PlistValue::Type::dict) << e.name;
        for (const char* k : keys)
            EXPECT_NE(root->find(k), nullptr) << e.name << " lacks " << k;
        EXPECT_EQ(root->find("emitterType")->type, engine::PlistValue::Type::integer) << e.name;
        std::string texture = root->string_or("textureFileName", "");
        // The texture is named without a folder, and the next check looks for that same name in
        // the manifest.
        EXPECT_EQ(texture.find('/'), std::string::npos) << e.name;
        EXPECT_TRUE(all.count(texture)) << e.name << " uses missing texture " << texture;
        // The fallback values here and below lie outside the accepted ranges, so an absent number
        // fails its check: 1e9 is over the cap, and 0 is neither an endless nor a valid finite
        // duration, nor a long enough life.
        EXPECT_LE(root->number_or("maxParticles", 1e9), 150) << e.name;
        double duration = root->number_or("duration", 0),
               life = root->number_or("particleLifespan", 0);
        // A duration of -1 marks an emitter without an end. The others must stop emitting by
        // themselves within a second.
        if (endless.count(e.name))
            EXPECT_EQ(duration, -1) << e.name;
        else
            EXPECT_TRUE(duration > 0 && duration <= 1.0) << e.name << " duration " << duration;
        EXPECT_TRUE(life >= 0.3 && life <= 2.0) << e.name << " life " << life;
    }
}

TEST_F(Assets, FontOpensAndCarriesItsLicence) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* f = TTF_OpenFont((kAssets / "fonts/Marker Felt.ttf").string().c_str(), 45);
    ASSERT_NE(f, nullptr) << TTF_GetError();
    int w = 0, h = 0;
    // Measures the line without drawing it; a width above 200 at size 45 shows that the font
    // yields real glyph widths for the text.
    EXPECT_EQ(TTF_SizeUTF8(f, "Princess Is Waiting For you", &w, &h), 0);
    EXPECT_GT(w, 200);
    TTF_CloseFont(f);
    TTF_Quit();
    // A missing licence file reads as empty text, so the search fails and so does the test.
    EXPECT_NE(slurp(kAssets / "fonts/LICENSE-OFL.txt").find("SIL Open Font License"),
              std::string::npos);
}

// Runs the generator for the comma-separated names in `only` and waits for it. Returns its exit
// code, or -1 when it couldn't be started or was ended by a signal, so 0 means a normal,
// successful finish.
int run_generator(const fs::path& out, const std::string& only) {
    std::string o = out.string();
    // The array points into the two strings, which must stay alive until the process is started,
    // and it has to end with a null pointer.
    const char* argv[] = {ASSETGEN_PATH, o.c_str(), "--only", only.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns an error number directly, 0 meaning started. The cast only fits its
    // older parameter type, and passing environ gives the child this process's environment.
    if (posix_spawn(&pid, ASSETGEN_PATH, nullptr, nullptr, const_cast<char* const*>(argv),
                    environ) != 0)
        return -1;
    int status = 0;
    // Waiting here ensures the output is finished before the caller reads it, and reaps the child.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Generator, WritesTheSameBytesOnEveryRun) {
    // one of each kind of output, including a spoken word and the long tune
    const std::vector<std::string> subset = {
        "Hair-8_Use.png", "makeup_Character.png", "pretty.mp3",  "Halloween.mp3",
        "shower.mp3",     "camera_Click.wav",     "steam.plist", "fonts/Marker Felt.ttf"};
    std::string only;
    for (const auto& n : subset)
        only += (only.empty() ? "" : ",") + n;
    const velmora::test::TempFolder folder_a("assetgen_a"), folder_b("assetgen_b");
    const fs::path a = folder_a.path(), b = folder_b.path();
    ASSERT_EQ(run_generator(a, only), 0);
    ASSERT_EQ(run_generator(b, only), 0);
    for (const auto& n : subset) {
        std::string first = slurp(a / n);
        // Needed before comparing: files missing from both runs would both read as empty and count
        // as equal.
        ASSERT_FALSE(first.empty()) << n;
        EXPECT_EQ(first, slurp(b / n)) << n << " differs between two runs";
        // Also ties the fresh output to the folder the other tests examine, so a stale folder is
        // noticed.
        EXPECT_EQ(first, slurp(kAssets / n)) << n << " differs from the build's asset folder";
    }
    // An unknown name has to be an error, or a misspelt entry in a list of names could pass as
    // nothing to do.
    EXPECT_NE(run_generator(a, "no-such-file.png"), 0);
}

} // namespace
