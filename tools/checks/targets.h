// The touch-target check: every resting state of the spa, makeup and dress-up screens, built
// from the screens' own layout tables and the generated images' sizes, and the rules their
// targets must keep where they are drawn.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace targets {

// Pixel size of every generated image, by name (one design unit is one texture pixel).
using Sizes = std::map<std::string, std::pair<int, int>>;
// Where each in-hand tool's image draws its working end, by image name: from the image's
// centre, in design units, y up.
using WorkingEnds = std::map<std::string, std::pair<double, double>>;
// Reads manifest.txt (kind, name, width, height, tab separated, and for an in-hand tool the
// working end's x and y); false if it cannot be read.
bool read_manifest(const std::string& path, Sizes& out, WorkingEnds* ends = nullptr);

// A node's box in the screen layer's units: centre, full size (image size times scale).
struct Box {
    std::string what;
    double x = 0, y = 0, w = 0, h = 0;
};

// One resting state of a screen: the targets one touch is tested against there, and the
// pictures that must not be cut by the screen's edge. The layer is squashed vertically about
// (384, 512) by `squash`.
struct View {
    std::string screen;
    std::string state;
    double squash = 1;
    std::vector<Box> targets;
    std::vector<Box> pictures;
};

// The gap a small finger needs between two targets, in drawn design units: the spacing that
// touch guidelines give between targets of 44 points or more.
inline constexpr double kFingerGap = 8;

// Every resting state of the three screens. A missing image size is reported in `missing`.
std::vector<View> views(const Sizes& sizes, std::vector<std::string>& missing);

// The faults of these views, one line each, each naming the screen, the pair (or the node) and
// one state where it happens; the same fault in several states is named once.
// - two targets drawn closer than kFingerGap (overlapping ones included);
// - a target or picture drawn partly off the screen (it must be wholly on or wholly off).
std::vector<std::string> check(const std::vector<View>& views);

// How far, in drawn design units, an in-hand tool's working end may lie from the tip marker
// where the spa tests the tool's effect.
inline constexpr double kWorkingEndReach = 10;

// The faults of the spa's in-hand tools, one line each naming the tool and its image: a tool
// with a tip marker whose image gives no working end, or draws it further than
// kWorkingEndReach from the marker (measured through the screen's squash).
std::vector<std::string> working_end_faults(const WorkingEnds& ends);

// --- Button sizes ---------------------------------------------------------------------------

// What a small finger wants of a page button or a category button: its drawn picture (the
// opaque part of its image, not only its box) this many design units both ways.
inline constexpr double kMinButton = 64;

// One page or category button. Where a neighbour in the layout leaves less than kMinButton in
// a direction, `wide_limited` or `high_limited` says so and `limit` names the neighbour: there
// the box must take all the room there is, so one unit more would break a rule above.
struct ButtonRule {
    const char* image;
    bool wide_limited, high_limited;
    const char* limit;
};
const std::vector<ButtonRule>& button_rules();

// The opaque extent (alpha at least half) of every image of `names`, read from the PNG files
// in `folder`; a name that cannot be read is left out.
Sizes painted_sizes(const std::string& folder, const std::vector<std::string>& names);

// The faults of the button rules, one line each: a button drawn under kMinButton where nothing
// limits it, a limited one that could grow by a unit and still keep every rule, or a limit
// noted where the picture is big enough anyway. `boxes` are the images' sizes (the
// manifest's), `painted` their opaque extents.
std::vector<std::string> check_buttons(const Sizes& boxes, const Sizes& painted);

} // namespace targets
