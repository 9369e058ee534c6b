// The touch-target check: the generated images pass it, and it names the pair (or the node)
// when an image is made too big, where drawn through the screen's squash.
#include "engine/image.h"
#include "targets.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
const std::string kManifest = std::string(VELMORA_ASSET_DIR) + "/manifest.txt";

targets::Sizes real_sizes() {
    targets::Sizes sizes;
    EXPECT_TRUE(targets::read_manifest(kManifest, sizes));
    return sizes;
}

std::vector<std::string> faults_with(const targets::Sizes& sizes) {
    std::vector<std::string> missing;
    auto faults = targets::check(targets::views(sizes, missing));
    EXPECT_TRUE(missing.empty());
    return faults;
}

// True when one fault line holds every one of `parts`.
bool named(const std::vector<std::string>& faults, std::initializer_list<std::string> parts) {
    for (const auto& line : faults) {
        bool all = true;
        for (const auto& p : parts)
            all = all && line.find(p) != std::string::npos;
        if (all)
            return true;
    }
    return false;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

TEST(TouchTargets, GeneratedImagesKeepEveryTargetApartOnEveryScreen) {
    const targets::Sizes sizes = real_sizes();
    std::vector<std::string> missing;
    const auto views = targets::views(sizes, missing);
    EXPECT_TRUE(missing.empty()) << joined(missing);
    for (const char* screen : {"spa", "makeup", "dress-up"}) {
        int states = 0;
        for (const auto& v : views)
            states += v.screen == screen && !v.targets.empty();
        EXPECT_GT(states, 10) << screen;
    }
    EXPECT_EQ(joined(targets::check(views)), "");
}

struct Enlarged {
    const char* image;
    int w, h;
    std::initializer_list<std::string> named;
};

// Each row makes one image as big as it once was (or bigger) and expects the fault it causes.
TEST(TouchTargets, AnImageMadeTooBigIsNamedWithWhatItMeets) {
    // clang-format off
    const Enlarged rows[] = {
        // dress-up hair page 2: slots 90 apart, a thumbnail 120 high at 0.6
        {"Hair 7_Penal.png", 200, 200, {"dress-up", "\"Hair 7_Penal.png\" at (715, 630)",
                                        "\"Hair 8_Penal.png\" at (715, 540)", "overlap"}},
        // makeup page-back button over the first slot
        {"dress_up_back_button.png", 80, 80,
         {"makeup", "dress_up_back_button.png", "Lence 6_Penal.png"}},
        // the tool bar's next arrow and the panel's next arrow
        {"down_panal_next_button.png", 58, 80,
         {"makeup", "down_panal_next_button.png", "dress_up_next_button.png"}},
        // a back arrow wide enough to show half of itself at x -30
        {"down_panal_back_button.png", 160, 160,
         {"\"down_panal_back_button.png\" at (-30", "cut by the screen's edge"}},
        // the dress-up side panel at x 700 wider than the screen leaves room for
        {"Side-Penal.png", 160, 760,
         {"dress-up: picture \"Side-Penal.png\" at (700, 500)", "edge"}},
        // an eye-shadow icon 160 high: it does not overlap the arrow, but is closer than a finger
        {"Eye-Shadow-Tool.png", 160, 160,
         {"makeup", "Eye-Shadow-Tool.png", "down_panal_next_button.png", "apart (8 needed)"}},
    };
    // clang-format on
    for (const Enlarged& row : rows) {
        targets::Sizes sizes = real_sizes();
        ASSERT_TRUE(sizes.count(row.image)) << row.image;
        sizes[row.image] = {row.w, row.h};
        const auto faults = faults_with(sizes);
        EXPECT_TRUE(named(faults, row.named)) << row.image << " gave:\n" << joined(faults);
    }
}

TEST(TouchTargets, GapsAreMeasuredWhereDrawnThroughTheSquash) {
    // two 50 x 50 targets one above the other, centres 60 apart in the layer
    auto view = [](double squash, double apart) {
        targets::View v{"test", "fixture", squash, {}, {}};
        v.targets.push_back({"a", 300, 512, 50, 50});
        v.targets.push_back({"b", 300, 512 + apart, 50, 50});
        return v;
    };
    const double gap = targets::kFingerGap;
    EXPECT_TRUE(targets::check({view(1.0, 50 + gap)}).empty());
    EXPECT_EQ(targets::check({view(1.0, 50 + gap - 0.5)}).size(), 1u);
    // the same layer gap squashed to 0.85 is drawn smaller than a finger's gap
    EXPECT_EQ(targets::check({view(0.85, 50 + gap)}).size(), 1u);
    EXPECT_TRUE(targets::check({view(0.85, (50 + gap) / 0.85)}).empty());
    // side by side the squash does not shrink the gap
    targets::View side{
        "test", "fixture", 0.85, {{"a", 300, 700, 50, 50}, {"b", 358, 700, 50, 50}}, {}};
    EXPECT_TRUE(targets::check({side}).empty());
    // the squash pulls a box at the top edge inside the screen: 1030 is drawn at 952.3
    targets::View top{"test", "fixture", 0.85, {{"a", 300, 1020, 40, 20}}, {}};
    EXPECT_TRUE(targets::check({top}).empty());
    top.squash = 1;
    EXPECT_TRUE(named(targets::check({top}), {"\"a\" at (300, 1020)", "edge"}));
}

TEST(ButtonSizes, GeneratedButtonsAreDrawnAsBigAsTheirNeighboursLeaveRoomFor) {
    const targets::Sizes boxes = real_sizes();
    std::vector<std::string> names;
    for (const auto& rule : targets::button_rules())
        names.push_back(rule.image);
    const targets::Sizes painted = targets::painted_sizes(VELMORA_ASSET_DIR, names);
    EXPECT_EQ(painted.size(), names.size());
    EXPECT_EQ(joined(targets::check_buttons(boxes, painted)), "");
}

struct Resized {
    const char* what;
    const char* image;
    int box_w, box_h;         // 0 keeps the generated box
    int painted_w, painted_h; // what its picture is taken to cover
    const char* named;
};

// Each row changes one button's box or its drawn picture and expects the fault it causes.
TEST(ButtonSizes, AButtonDrawnSmallerThanItCouldBeIsNamed) {
    // clang-format off
    const Resized rows[] = {
        {"a category button drawn small in its full box", "Hair Button.png", 0, 0, 110, 60,
         "\"Hair Button.png\" is drawn 60 high, under 64"},
        {"a tool icon whose tile is too narrow", "Comb-Tool-penal.png", 0, 0, 50, 110,
         "\"Comb-Tool-penal.png\" is drawn 50 wide, under 64"},
        {"the page-back button a unit lower than the room above the top slot",
         "dress_up_back_button.png", 100, 50, 94, 44,
         "\"dress_up_back_button.png\" could be a unit higher"},
        {"the tool bar's next button narrower than the screen's edge allows",
         "down_panal_next_button.png", 63, 51, 58, 45,
         "\"down_panal_next_button.png\" could be a unit wider"},
        {"a limit noted where the picture is big enough", "dress_up_next_button.png", 0, 0, 76,
         70, "\"dress_up_next_button.png\" is drawn 70 high: nothing limits it there"},
    };
    // clang-format on
    const targets::Sizes real = real_sizes();
    std::vector<std::string> names;
    for (const auto& rule : targets::button_rules())
        names.push_back(rule.image);
    const targets::Sizes real_painted = targets::painted_sizes(VELMORA_ASSET_DIR, names);
    for (const Resized& row : rows) {
        targets::Sizes boxes = real, painted = real_painted;
        if (row.box_w > 0)
            boxes[row.image] = {row.box_w, row.box_h};
        painted[row.image] = {row.painted_w, row.painted_h};
        const auto faults = targets::check_buttons(boxes, painted);
        EXPECT_TRUE(named(faults, {row.named})) << row.what << " gave:\n" << joined(faults);
    }
    // a button whose picture cannot be read is named, not passed
    targets::Sizes painted = real_painted;
    painted.erase("Shoe_Buttoon.png");
    EXPECT_TRUE(named(targets::check_buttons(real, painted),
                      {"\"Shoe_Buttoon.png\" has no picture to measure"}));
}

TEST(TouchTargets, TheCheckProgramFailsNamingThePair) {
    struct Planted {
        const char* image;
        const char* line; // what the image's manifest line becomes
        const char* named;
    };
    const Planted rows[] = {
        {"Hair 8_Penal.png", "image\tHair 8_Penal.png\t170\t170",
         "\"Hair 7_Penal.png\" at (715, 630) and \"Hair 8_Penal.png\" at (715, 540)"},
        {"Twizzer_use.png", "image\tTwizzer_use.png\t200\t60\t0\t0",
         "tool 13 in hand (\"Twizzer_use.png\") draws its working end at (0, 0)"},
    };
    for (const Planted& row : rows) {
        SCOPED_TRACE(row.image);
        const velmora::test::TempFolder folder("target_check");
        const fs::path dir = folder.path();
        std::ifstream in(kManifest);
        std::ofstream out(dir / "manifest.txt");
        const std::string prefix = std::string("image\t") + row.image + "\t";
        std::string line;
        while (std::getline(in, line))
            out << (line.rfind(prefix, 0) == 0 ? row.line : line) << "\n";
        out.close();
        const std::string log = (dir / "log.txt").string();
        const std::string cmd = std::string("'") + TARGET_CHECK_PATH + "' '" +
                                (dir / "manifest.txt").string() + "' 2>'" + log + "'";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        std::ifstream err(log);
        const std::string text((std::istreambuf_iterator<char>(err)), {});
        EXPECT_NE(text.find(row.named), std::string::npos) << text;
    }
}

targets::WorkingEnds real_ends() {
    targets::Sizes sizes;
    targets::WorkingEnds ends;
    EXPECT_TRUE(targets::read_manifest(kManifest, sizes, &ends));
    return ends;
}

// True when the picture is drawn (nearly opaque) somewhere within `reach` of (x, y) from its
// centre, y up.
bool drawn_near(const std::string& image, double x, double y, double reach) {
    std::ifstream in(std::string(VELMORA_ASSET_DIR) + "/" + image, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    engine::Image picture;
    if (!engine::decode_image(bytes.data(), bytes.size(), picture))
        return false;
    const double px = picture.width / 2.0 + x, py = picture.height / 2.0 - y;
    for (int j = 0; j < picture.height; ++j)
        for (int i = 0; i < picture.width; ++i)
            if (std::hypot(i + 0.5 - px, j + 0.5 - py) <= reach &&
                (picture.pixel(i, j) & 0xFF) >= 0xC0)
                return true;
    return false;
}

// Every tool in hand that tests its effect at a tip marker draws its working end there, and
// its picture has paint at that point.
TEST(WorkingEnds, GeneratedToolsWorkWhereTheirTipMarkersAre) {
    const targets::WorkingEnds ends = real_ends();
    for (const char* image :
         {"Cream Applier.png", "Cream 2 Applier.png", "Shower.png", "Pimple Remover_Use.png",
          "Pimple Dot remover.png", "Twizzer_use.png", "Eye Dark Part Remover.png"}) {
        ASSERT_EQ(ends.count(image), 1u) << image;
        const auto [x, y] = ends.at(image);
        EXPECT_TRUE(drawn_near(image, x, y, targets::kWorkingEndReach)) << image;
    }
    EXPECT_EQ(joined(targets::working_end_faults(ends)), "");
}

// Each row moves (or removes) one image's working end and expects the fault, or none: the
// reach is measured where drawn, through the spa's squash.
TEST(WorkingEnds, AToolDrawnOffItsTipMarkerIsNamed) {
    struct Moved {
        const char* image;
        bool has_end;
        double x, y;
        const char* named; // null: no fault
    };
    const Moved rows[] = {
        // the loop drawn under the finger while the effect is tested 110 to the left
        {"Pimple Remover_Use.png", true, 0, 0, "tool 11 in hand (\"Pimple Remover_Use.png\")"},
        {"Pimple Dot remover.png", false, 0, 0,
         "tool 12 in hand (\"Pimple Dot remover.png\") "
         "gives no working end"},
        // 10.5 to the side is too far; 11.5 up is drawn 9.8 up
        {"Eye Dark Part Remover.png", true, -45 + 10.5, 80, "tool 14"},
        {"Eye Dark Part Remover.png", true, -45, 80 + 11.5, nullptr},
        {"Shower.png", true, -65, 15 + 12.5, "tool 2 in hand (\"Shower.png\")"},
    };
    for (const Moved& row : rows) {
        SCOPED_TRACE(std::string(row.image) + " at " + std::to_string(row.x) + ", " +
                     std::to_string(row.y));
        targets::WorkingEnds ends = real_ends();
        if (row.has_end)
            ends[row.image] = {row.x, row.y};
        else
            ends.erase(row.image);
        const auto faults = targets::working_end_faults(ends);
        if (row.named)
            EXPECT_TRUE(named(faults, {row.named})) << joined(faults);
        else
            EXPECT_EQ(joined(faults), "");
    }
}

} // namespace
