/*
 * Builds lists of boxes for the states the spa, makeup and dress-up screens can show, then
 * measures them as drawn. views() turns the screens' own layout tables and the manifest's image
 * sizes into View records; check() looks in these for boxes cut by the screen's edge and for touch
 * targets too close together. check_buttons() runs that same pair again with a button made one
 * unit larger, to prove that a neighbour really limits it. working_end_faults() stands apart and
 * compares a tool's working end with its tip marker. Faults come back as lines of text, and an
 * empty list means none were found.
 */
#include "targets.h"

#include "app/category_panel.h"
#include "dressup/dressup_tables.h"
#include "makeup/makeup_tables.h"
#include "spa/tools.h"

#include <engine/image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace targets {

// Fields are split at tabs: kind, name, width, height, then an optional working end x and y.
// Returns false only when the file cannot be opened, so an empty file gives true and leaves out as
// it was.
bool read_manifest(const std::string& path, Sizes& out, WorkingEnds* ends) {
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::string kind, name, w, h, ex, ey;
        std::getline(ss, kind, '\t');
        std::getline(ss, name, '\t');
        std::getline(ss, w, '\t');
        std::getline(ss, h, '\t');
        if (kind != "image")
            continue;
        // The size fields of an image line must begin with a whole number, since std::stoi throws
        // otherwise. A name listed twice keeps its last size.
        out[name] = {std::stoi(w), std::stoi(h)};
        // A caller that passes no ends skips this. A line with just one of the two extra fields
        // adds no working end, which working_end_faults() later reports if a tool needs it.
        if (ends && std::getline(ss, ex, '\t') && std::getline(ss, ey, '\t'))
            (*ends)[name] = {std::stod(ex), std::stod(ey)};
    }
    return true;
}

namespace {

// Where the screen layer draws its own point y: squashed about the layer's centre.
double drawn_y(double y, double k) {
    // 512 is half of kScreenH, so a point there stays put and others move towards it. With k at
    // 0.9, y 112 is drawn at 512 - 400 * 0.9 = 152.
    return 512 + (y - 512) * k;
}

// The edges of a box after the squash. y grows upwards here, so top is the larger number.
struct Drawn {
    double left, right, bottom, top;
};
Drawn drawn(const Box& b, double k) {
    // Boxes are given by their centre. The squash touches y alone, and k must be positive for
    // bottom to stay below top.
    return {b.x - b.w / 2, b.x + b.w / 2, drawn_y(b.y - b.h / 2, k), drawn_y(b.y + b.h / 2, k)};
}

// The screen runs from 0 to these limits in the same units as the boxes.
constexpr double kScreenW = 768, kScreenH = 1024;
constexpr double kEpsilon = 1e-3;

// A box that touches the screen's edge from outside counts as on it: a touch at the very edge
// would still find it.
bool on_screen(const Drawn& d) {
    // A box 60 wide centred at x -30 ends exactly at 0, so it counts as on screen and check()
    // reports it as cut. At x -31 it ends at -1 and is ignored as parked.
    return d.right > -kEpsilon && d.left < kScreenW + kEpsilon && d.top > -kEpsilon &&
           d.bottom < kScreenH + kEpsilon;
}
// The tolerance works in the box's favour: an overshoot of up to kEpsilon, such as a rounding
// error, is not a cut.
bool inside_screen(const Drawn& d) {
    return d.left >= -kEpsilon && d.right <= kScreenW + kEpsilon && d.bottom >= -kEpsilon &&
           d.top <= kScreenH + kEpsilon;
}

// The larger of the horizontal and the vertical gap: negative when the boxes overlap.
double gap(const Drawn& a, const Drawn& b) {
    // One of the two differences is positive when the boxes lie side by side. Spans 0 to 50 and 60
    // to 100 give max(-100, 10) = 10.
    const double dx = std::max(a.left - b.right, b.left - a.right);
    const double dy = std::max(a.bottom - b.top, b.bottom - a.top);
    // Boxes that share a row have a negative dy, so dx decides. Diagonal neighbours 10 apart in x
    // and 30 in y count as 30 apart, not as the straight distance between corners. For an overlap
    // this is the shallower of the two depths.
    return std::max(dx, dy);
}

// The result is part of the fault text and also of the key by which check() drops repeats.
// faults_name() searches for the name with these quotes around it, so they must stay.
std::string where(const Box& b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " at (%g, %g)", b.x, b.y);
    return "\"" + b.what + "\"" + buf;
}

// Builds boxes from image names, noting the names the manifest does not know.
struct Maker {
    // Both are references to the caller's objects, which must outlive the Maker. That is also why
    // the const methods can add to missing.
    const Sizes& sizes;
    std::vector<std::string>& missing;

    // The screens' tables hold floats, the check works in doubles: each number is widened here.
    template <class X, class Y, class SX = double, class SY = double>
    Box box(const std::string& image, X x, Y y, SX sx = 1, SY sy = 1) const {
        // The scales default to 1, which keeps the size the manifest gives.
        return sized(image, double(x), double(y), double(sx), double(sy));
    }
    Box sized(const std::string& image, double x, double y, double sx, double sy) const {
        auto it = sizes.find(image);
        if (it == sizes.end()) {
            // The same image is asked for in many states, so its name is noted once.
            if (std::find(missing.begin(), missing.end(), image) == missing.end())
                missing.push_back(image);
            // A box without size keeps the building of views going. The caller learns of the gap
            // through missing, and target_check fails on it.
            return {image, x, y, 0, 0};
        }
        return {image, x, y, it->second.first * sx, it->second.second * sy};
    }
};

// The page buttons of a side panel after each of the three moves that place them.
struct PageButtons {
    // Goes into the state's text, so that a fault line says which move put the buttons there.
    const char* when;
    engine::Vec2 next, back;
};

// The thumbnail columns a category's panel can show: first item and the five y's.
struct Column {
    const char* what;
    // Number of the item in the top slot; the four below it count on from there.
    int first;
    const velmora::Column5* ys;
};

// The open panel of one category in every combination of shown items and page buttons (a
// page button touched again while it slides away leaves the items where they were).
template <class Category>
void add_panel_states(std::vector<View>& out, const View& base, const Category& c, const char* name,
                      const PageButtons (&buttons)[3], const char* next_image,
                      const char* back_image, double thumb_scale, const Maker& make) {
    // Three columns times three button placings give nine views for a category. The first and
    // third columns show the same items but may place them at different heights.
    const Column columns[] = {{"items 1-5 after opening", 1, &c.rows.opening},
                              {"items 6-10 after page-next", 6, &c.rows.next},
                              {"items 1-5 after page-back", 1, &c.rows.back}};
    for (const Column& col : columns)
        for (const PageButtons& b : buttons) {
            // Each combination starts from a fresh copy, so base must already hold the targets and
            // pictures that stay visible while the panel is open.
            View v = base;
            v.state += std::string(", ") + name + " open, " + col.what + ", page buttons " + b.when;
            v.targets.push_back(make.box(next_image, b.next.x, b.next.y));
            v.targets.push_back(make.box(back_image, b.back.x, b.back.y));
            for (int i = 0; i < 5; ++i) {
                // Item numbers start at 1: the column that begins at 6 asks for items 6 to 10.
                const std::string image = velmora::item_image(c.thumb_image, col.first + i);
                // Callers pass the largest scale a thumbnail reaches, so the gaps are measured
                // when they are tightest.
                v.targets.push_back(
                    make.box(image, velmora::kSlotX, (*col.ys)[i], thumb_scale, thumb_scale));
            }
            out.push_back(std::move(v));
        }
}

// --- Makeup ----------------------------------------------------------------------------------

const char* const kMakeupCategoryNames[] = {"lenses", "hair",    "eyelashes", "eye shadow",
                                            "lips",   "blusher", "earrings",  "necklaces"};
// Names and categories are paired by index. This catches a category added without a name, but not
// a change of order.
static_assert(std::size(kMakeupCategoryNames) == std::size(makeup::kCategories));

// A sprite's box together with the Screen member it belongs to. The member is the identity by
// which page moves and add_makeup() find the node.
struct MakeupNode {
    makeup::SpriteMember member;
    Box box;
};

// The tool bar after set-up and after each page turn, forward to page 3 and back to page 1.
std::vector<std::pair<std::string, std::vector<MakeupNode>>>
makeup_tool_bar_states(const Maker& make) {
    using namespace makeup;
    // One working set of nodes is moved from page to page, and each state stores a copy of it.
    std::vector<MakeupNode> nodes;
    for (const SpriteRow& row : kSprites)
        nodes.push_back({row.member, make.box(row.image, row.x, row.y, row.kx, row.ky)});
    // Applies the moves listed for one page to the nodes. A node the page does not mention stays
    // where the previous turn left it, which is why the turns must be replayed in order.
    auto turn = [&](const ToolBarPage* pages, std::size_t count, int page) {
        for (std::size_t i = 0; i < count; ++i) {
            if (pages[i].page != page)
                continue;
            for (int m = 0; m < pages[i].count; ++m)
                for (MakeupNode& n : nodes)
                    if (n.member == pages[i].moves[m].node) {
                        // Moves change the place but not the size, which stays as the sprite row
                        // scaled it.
                        n.box.x = double(pages[i].moves[m].x);
                        n.box.y = double(pages[i].moves[m].y);
                    }
        }
    };
    std::vector<std::pair<std::string, std::vector<MakeupNode>>> states;
    states.push_back({"tool bar page 1", nodes});
    // Forward to 2 and 3, then back to 2 and 1. Page 2 and page 1 are recorded again on the way
    // back because the back moves come from another table and may leave nodes elsewhere.
    for (int page : {2, 3}) {
        turn(kForwardPages, std::size(kForwardPages), page);
        states.push_back({"tool bar page " + std::to_string(page), nodes});
    }
    for (int page : {2, 1}) {
        turn(kBackPages, std::size(kBackPages), page);
        states.push_back({"tool bar page " + std::to_string(page) + " (back)", nodes});
    }
    return states;
}

void add_makeup(std::vector<View>& out, const Maker& make) {
    using namespace makeup;
    // The opening y of the next button differs by category, so it is filled in from page_next_y
    // further down.
    const PageButtons buttons[3] = {{"after opening", {kPageNextOpenX, 0}, kPageBackOnOpen},
                                    {"after page-next", kPageNextAwayOnNext, kPageBackInOnNext},
                                    {"after page-back", kPageNextInOnBack, kPageBackAwayOnBack}};
    for (const auto& [state, nodes] : makeup_tool_bar_states(make)) {
        View base{"makeup", state, double(kSquash), {}, {}};
        // These point into nodes, which must not change while they are in use. kSprites has to
        // hold a row for each of the three members, as they are used below without a test.
        const Box* panel = nullptr;
        const Box* parked_next = nullptr;
        const Box* parked_back = nullptr;
        for (const MakeupNode& n : nodes) {
            bool icon = false;
            // A node is a category icon when some category names its member; besides these, only
            // the two tool bar buttons are taken as targets.
            for (const Category& c : kCategories)
                icon = icon || c.icon == n.member;
            if (icon || n.member == &Screen::tool_bar_next_button ||
                n.member == &Screen::tool_bar_back_button)
                base.targets.push_back(n.box);
            if (n.member == &Screen::side_panel)
                panel = &n.box;
            if (n.member == &Screen::page_next_button)
                parked_next = &n.box;
            if (n.member == &Screen::page_back_button)
                parked_back = &n.box;
        }
        // Copied before the open panel is added to base, so this state has the parked panel alone.
        // The parked page buttons are still targets: check() skips them if they are wholly off
        // screen and reports them if they stick in.
        View closed = base;
        closed.state += ", no category open";
        closed.targets.push_back(*parked_next);
        closed.targets.push_back(*parked_back);
        closed.pictures.push_back(*panel);
        out.push_back(closed);

        // The opened panel is the parked box moved, with its size unchanged. As a picture it is
        // tested against the screen's edge but not for gaps, since thumbnails lie on it.
        Box open_panel = *panel;
        open_panel.x = double(kPanelOpenAt.x);
        open_panel.y = double(kPanelOpenAt.y);
        base.pictures.push_back(open_panel);
        for (int c = 0; c < kCategoryCount; ++c) {
            const Category& row = kCategories[c];
            // A copy for this category, so that its opening height does not carry over to the next
            // one.
            PageButtons b[3] = {buttons[0], buttons[1], buttons[2]};
            b[0].next.y = row.page_next_y;
            // A thumbnail may rest at k or pulse up to pulse_high; the larger one is what needs
            // room.
            const double k = double(std::max(row.k, row.pulse_high));
            add_panel_states(out, base, row, kMakeupCategoryNames[c], b, parked_next->what.c_str(),
                             parked_back->what.c_str(), k, make);
        }
    }
}

// --- Dress-up --------------------------------------------------------------------------------

const char* const kDressupCategoryNames[] = {"hair",     "dress",    "earrings",
                                             "necklace", "bracelet", "shoes"};
// As for makeup, the names above are matched to the categories by index.
static_assert(std::size(kDressupCategoryNames) == std::size(dressup::kCategories));

void add_dressup(std::vector<View>& out, const Maker& make) {
    using namespace dressup;
    // The buttons have no pages here, so one base serves the closed state and all the open ones.
    // They are taken at the end of their way in, row.to.
    View base{"dress-up", "category buttons in", double(kSquash), {}, {}};
    for (const ButtonRow& row : kButtons)
        base.targets.push_back(make.box(row.image, row.to.x, row.to.y));
    base.targets.push_back(make.box(kFinishImage, kFinishAt.x, kFinishAt.y));

    View closed = base;
    closed.state += ", no category open";
    closed.targets.push_back(make.box(kPageNextImage, kPageNextParked.x, kPageNextParked.y));
    closed.targets.push_back(make.box(kPageBackImage, kPageBackParked.x, kPageBackParked.y));
    closed.pictures.push_back(
        make.box(kSidePanelImage, kSidePanelParked.x, kSidePanelParked.y, 1, kSidePanelScaleY));
    out.push_back(closed);

    // Must come after closed is copied, or the closed state would show the panel twice.
    base.pictures.push_back(
        make.box(kSidePanelImage, kPanelOpenAt.x, kPanelOpenAt.y, 1, kSidePanelScaleY));
    // Thumbnail scale and pulse are common to the dress-up categories, so one value serves for the
    // whole loop.
    const double k = double(std::max(kThumbScale, kPulseHigh));
    for (int c = 0; c < kCategoryCount; ++c) {
        const Category& row = kCategories[c];
        const PageButtons b[3] = {
            {"after opening", {kPageNextOpenX, row.page_next_y}, kPageBackOnOpen},
            {"after page-next", kPageNextAwayOnNext, kPageBackInOnNext},
            {"after page-back", kPageNextInOnBack, kPageBackAwayOnBack}};
        add_panel_states(out, base, row, kDressupCategoryNames[c], b, kPageNextImage,
                         kPageBackImage, k, make);
    }
}

// --- Spa -------------------------------------------------------------------------------------

const spa::SetUpRow& spa_row(spa::SpriteRef sprite) {
    for (const spa::SetUpRow& row : spa::kSetUpRows)
        if (row.sprite == sprite)
            return row;
    // A sprite without a row of its own gets the first one.
    return spa::kSetUpRows[0];
}

void add_spa(std::vector<View>& out, const Maker& make) {
    using namespace spa;
    const SetUpRow& next = spa_row(&Screen::panel_next_button);
    const SetUpRow& back = spa_row(&Screen::panel_back_button);
    // The places each button can take: where set-up puts it, and where the two kinds of page turn
    // leave it. They are combined freely below, so a pair may be tested that play does not reach.
    const engine::Vec2 nexts[] = {{next.x, next.y}, kNextButtonAfterBack, kNextButtonOnLastPage};
    const engine::Vec2 backs[] = {{back.x, back.y}, kBackButtonAfterNext, kBackButtonOnFirstPage};
    // A tray item pulses up to scale 1 whatever its own scale.
    auto tray_box = [&](const char* image, engine::Vec2 at, float scale, int page) {
        const double s = double(std::max(1.0f, scale));
        // Turning a page shifts the strip left by one page width. An item at kStripPageWidth +
        // tray_x therefore lands at kStripAt.x + tray_x when page is 1.
        return make.box(image, kStripAt.x + at.x - page * kStripPageWidth, kStripAt.y + at.y, s, s);
    };
    // Pages count from 0, the strip's unshifted place.
    for (int page = 0; page < 6; ++page) {
        std::vector<Box> trays;
        for (const SpaTool& t : kTools) {
            const float x = t.past_first_page ? kStripPageWidth + t.tray_x : t.tray_x;
            trays.push_back(tray_box(t.tray_image, {x, t.tray_y}, t.tray_scale, page));
        }
        const Box plate = tray_box(kPlateImage, kPlatePosition, 1, page);
        for (const engine::Vec2& n : nexts)
            for (const engine::Vec2& b : backs)
                for (const SpaTool& due : kTools) {
                    // One view for each tool that may be due, on each strip page and with each
                    // placing of the two buttons.
                    View v{"spa",
                           "strip page " + std::to_string(page) + ", tool " +
                               std::to_string(due.number) + " due",
                           double(kSquash),
                           {},
                           trays};
                    v.pictures.push_back(plate);
                    v.targets.push_back(make.box(next.file, n.x, n.y));
                    v.targets.push_back(make.box(back.file, b.x, b.y));
                    // The trays follow the order of kTools, so the numbers must run from 1 in that
                    // same order: tool 3 takes trays[2].
                    v.targets.push_back(trays[std::size_t(due.number - 1)]);
                    out.push_back(std::move(v));
                }
    }
}

} // namespace

// Names without a size are appended to missing, which is not cleared first. The order of the
// screens and states matters for the report, because check() names the first state in which it
// meets a fault.
std::vector<View> views(const Sizes& sizes, std::vector<std::string>& missing) {
    const Maker make{sizes, missing};
    std::vector<View> out;
    add_spa(out, make);
    add_makeup(out, make);
    add_dressup(out, make);
    return out;
}

std::vector<std::string> working_end_faults(const WorkingEnds& ends) {
    std::vector<std::string> faults;
    char buf[160];
    for (const spa::SpaTool& tool : spa::kTools) {
        // A tool without a tip marker has nothing to compare.
        if (!tool.tip)
            continue;
        const std::string image = spa_row(tool.in_hand).file;
        const std::string what =
            "spa: tool " + std::to_string(tool.number) + " in hand (\"" + image + "\")";
        const auto it = ends.find(image);
        // An image line without the two extra manifest fields ends up here, so a tool with a tip
        // marker has to state its working end.
        if (it == ends.end()) {
            faults.push_back(what + " gives no working end");
            continue;
        }
        // Both are drawn in the squashed screen layer.
        const double dx = it->second.first - double(tool.tip_offset.x);
        // The manifest's point and tip_offset are subtracted directly, so both must be measured
        // from the same origin. The squash shortens the y part alone: with a factor of 0.5,
        // differences of 3 and 8 become 3 and 4, which is 5 apart.
        const double dy = (it->second.second - double(tool.tip_offset.y)) * double(spa::kSquash);
        const double apart = std::sqrt(dx * dx + dy * dy);
        // A distance of exactly kWorkingEndReach still passes.
        if (apart <= kWorkingEndReach)
            continue;
        std::snprintf(buf, sizeof buf,
                      " draws its working end at (%g, %g), %.1f from its tip marker at (%g, %g) "
                      "(%g allowed)",
                      it->second.first, it->second.second, apart, double(tool.tip_offset.x),
                      double(tool.tip_offset.y), kWorkingEndReach);
        faults.push_back(what + buf);
    }
    return faults;
}

std::vector<std::string> check(const std::vector<View>& views) {
    std::vector<std::string> faults;
    // The same two boxes meet in many states. Keys leave the state out, so a fault is given once,
    // with the state that showed it first.
    std::set<std::string> seen;
    auto report = [&](const std::string& key, const std::string& line) {
        if (seen.insert(key).second)
            faults.push_back(line);
    };
    char buf[96];
    for (const View& v : views) {
        const std::string in = " (" + v.state + ")";
        auto edge = [&](const Box& b, const char* kind) {
            const Drawn d = drawn(b, v.squash);
            // A box wholly outside is parked and no fault; one wholly inside is fine. What remains
            // is a box that crosses or touches the edge from outside.
            if (on_screen(d) && !inside_screen(d))
                report(v.screen + where(b), v.screen + ": " + kind + " " + where(b) +
                                                " is cut by the screen's edge" + in);
        };
        // Pictures come before targets, so a box listed as both is reported as a picture: the key
        // holds no kind.
        for (const Box& b : v.pictures)
            edge(b, "picture");
        for (std::size_t i = 0; i < v.targets.size(); ++i) {
            const Box& a = v.targets[i];
            edge(a, "target");
            const Drawn da = drawn(a, v.squash);
            if (!on_screen(da))
                continue;
            // Starting after i compares each pair once and keeps a box from being measured against
            // itself.
            for (std::size_t j = i + 1; j < v.targets.size(); ++j) {
                const Box& b = v.targets[j];
                const Drawn db = drawn(b, v.squash);
                if (!on_screen(db))
                    continue;
                const double g = gap(da, db);
                // A gap of exactly kFingerGap is enough.
                if (g >= kFingerGap)
                    continue;
                std::string first = where(a), second = where(b);
                // Sorted by text, so that a pair met in the other order in a later state gives the
                // same key.
                if (second < first)
                    std::swap(first, second);
                // Boxes that just touch have a gap of 0 and are given as 0.0 apart; a gap of -4
                // reads as an overlap by 4.0.
                if (g < 0)
                    std::snprintf(buf, sizeof buf, " overlap by %.1f", -g);
                else
                    std::snprintf(buf, sizeof buf, " are %.1f apart (%g needed)", g, kFingerGap);
                report(v.screen + first + second,
                       v.screen + ": " + first + " and " + second + buf + " where drawn" + in);
            }
        }
    }
    return faults;
}

// --- Button sizes ---------------------------------------------------------------------------

const std::vector<ButtonRule>& button_rules() {
    // Built on the first call and kept, so callers may hold on to the reference.
    static const std::vector<ButtonRule> rules = [] {
        // A true flag claims that something stops the button from growing in that direction, and
        // the text says what. check_buttons() tests the claim, so a change of layout can make a
        // rule here fail.
        std::vector<ButtonRule> r = {
            {"down_panal_next_button.png", true, true,
             "the screen's right edge at x 735 and the makeup panel's page-next button 60 "
             "above it"},
            {"down_panal_back_button.png", true, false,
             "the screen's left edge, at x 30 on the makeup tool bar's page 2 and at x -30 "
             "parked"},
            {"dress_up_next_button.png", false, true,
             "the makeup tool bar's next button 60 below it"},
            {"dress_up_back_button.png", false, true,
             "makeup's top thumbnail slot 75 below it (the earrings' 80 high)"},
        };
        // These claim no limit in either direction, so they must reach kMinButton both ways and
        // their empty text is not printed.
        for (const dressup::ButtonRow& row : dressup::kButtons)
            r.push_back({row.image, false, false, ""});
        // A category knows its icon as a Screen member; the file name has to be looked up in the
        // sprite row with that member.
        for (const makeup::Category& c : makeup::kCategories)
            for (const makeup::SpriteRow& row : makeup::kSprites)
                if (row.member == c.icon)
                    r.push_back({row.image, false, false, ""});
        return r;
    }();
    return rules;
}

// Measures what is painted in a picture rather than its full canvas, since a wide empty margin
// would make a button seem larger than it looks. A file that cannot be opened or decoded is left
// out, which check_buttons() reports as having no picture to measure.
Sizes painted_sizes(const std::string& folder, const std::vector<std::string>& names) {
    Sizes out;
    for (const std::string& name : names) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        if (!in)
            continue;
        const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
        engine::Image image;
        if (!engine::decode_image(data.data(), data.size(), image))
            continue;
        // Starts inside out, so the first pixel that counts sets all four edges. If none does, x1
        // stays at -1.
        int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if ((image.pixel(x, y) & 0xFF) >= 128) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        // Both edges are part of the picture, hence the 1: columns 10 to 73 are 64 wide. A picture
        // with no pixel that counts is given as 0 by 0.
        out[name] = x1 < 0 ? std::pair{0, 0} : std::pair{x1 - x0 + 1, y1 - y0 + 1};
    }
    return out;
}

namespace {

// True when the check names `image` in one of its faults.
bool faults_name(const Sizes& boxes, const std::string& image) {
    // Needed by views() but not read here; the caller of the main check has its own list.
    std::vector<std::string> missing;
    // Rebuilds and checks all the states for this one question. The quotes keep a name from
    // matching as the tail of a longer one.
    for (const std::string& line : check(views(boxes, missing)))
        if (line.find("\"" + image + "\"") != std::string::npos)
            return true;
    return false;
}

} // namespace

// Takes two sizes for a button: painted decides whether it looks big enough, while boxes is the
// touch area used to test whether it could grow.
std::vector<std::string> check_buttons(const Sizes& boxes, const Sizes& painted) {
    std::vector<std::string> faults;
    char buf[160];
    for (const ButtonRule& rule : button_rules()) {
        const std::string name = std::string("\"") + rule.image + "\"";
        const auto box = boxes.find(rule.image);
        const auto drawn = painted.find(rule.image);
        // Either size missing ends the work on this button, as both are needed below.
        if (box == boxes.end() || drawn == painted.end()) {
            faults.push_back(name + " has no picture to measure");
            continue;
        }
        const auto [w, h] = drawn->second;
        // Width and height are judged apart, since a button may be hemmed in one way and free the
        // other.
        for (const bool wide : {true, false}) {
            const bool limited = wide ? rule.wide_limited : rule.high_limited;
            const int size = wide ? w : h;
            const char* way = wide ? "wide" : "high";
            if (!limited && size < kMinButton) {
                std::snprintf(buf, sizeof buf, " is drawn %d %s, under %g", size, way, kMinButton);
                faults.push_back(name + buf);
            } else if (limited && size >= kMinButton) {
                // The button has reached the minimum although the rule says it cannot, so the rule
                // no longer holds and should lose its flag.
                std::snprintf(buf, sizeof buf, " is drawn %d %s: nothing limits it there", size,
                              way);
                faults.push_back(name + buf);
            } else if (limited) {
                // The copy leaves the caller's sizes alone. The box grows about its centre, half a
                // unit to each side before any scale or squash, so the limit must be tight enough
                // for that small step to cause a fault.
                Sizes grown = boxes;
                (wide ? grown[rule.image].first : grown[rule.image].second) += 1;
                // Any fault that names the button counts, whichever neighbour or edge causes it;
                // the text in rule.limit is not compared with it.
                if (!faults_name(grown, rule.image)) {
                    std::snprintf(buf, sizeof buf, " could be a unit %s and still keep clear of %s",
                                  wide ? "wider" : "higher", rule.limit);
                    faults.push_back(name + buf);
                }
            }
        }
    }
    return faults;
}

} // namespace targets
