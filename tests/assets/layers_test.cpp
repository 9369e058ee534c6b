// The girl's layers where the screens place them: every worn makeup and dress-up item and each
// spa cream mask lies on the girl (few of its pixels outside her silhouette), and the masks
// cover both cheeks out to the face's outline.
#include "dressup/dressup_tables.h"
#include "makeup/makeup_tables.h"
#include "spa/tools.h"

#include <engine/image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kAssets = VELMORA_ASSET_DIR;

engine::Image load(const std::string& name) {
    std::ifstream in(kAssets + "/" + name, std::ios::binary);
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    engine::Image image;
    std::string error;
    EXPECT_TRUE(engine::decode_image(data.data(), data.size(), image, &error))
        << name << ": " << error;
    return image;
}

// An image standing with its centre at a design point (y up), as the screens place sprites.
struct Placed {
    engine::Image image;
    double x = 0, y = 0;

    // The pixel over design point (dx, dy), or 0 outside the image.
    std::uint32_t at(double dx, double dy) const {
        const int px = int(std::floor(dx - (x - image.width / 2.0)));
        const int py = int(std::floor((y + image.height / 2.0) - dy));
        if (px < 0 || py < 0 || px >= image.width || py >= image.height)
            return 0;
        return image.pixel(px, py);
    }
    bool opaque(double dx, double dy) const { return (at(dx, dy) & 0xFF) >= 128; }
    // The design point at the middle of pixel (px, py).
    double design_x(int px) const { return x - image.width / 2.0 + px + 0.5; }
    double design_y(int py) const { return y + image.height / 2.0 - py - 0.5; }
};

// The screens' tables hold floats: each point is widened here.
template <class X, class Y> Placed place(const std::string& name, X x, Y y) {
    return {load(name), double(x), double(y)};
}

// The girl as drawn (her body layer and the eye whites in its openings), grown by `reach`
// design units: a bracelet, a chain or a sole may stand that far past the skin's edge.
class Silhouette {
public:
    Silhouette(const std::vector<Placed>& parts, int reach) {
        std::vector<bool> body(std::size_t(kW) * kH, false);
        for (const Placed& p : parts)
            for (int py = 0; py < p.image.height; ++py)
                for (int px = 0; px < p.image.width; ++px)
                    if ((p.image.pixel(px, py) & 0xFF) >= 128)
                        set(body, int(std::floor(p.design_x(px))), int(std::floor(p.design_y(py))));
        // grown by a square of side 2 * reach + 1: along the rows, then along the columns
        std::vector<bool> rows(body.size(), false);
        for (int y = -kMargin; y < kH - kMargin; ++y)
            for (int x = -kMargin; x < kW - kMargin; ++x)
                if (body[index(x, y)])
                    for (int d = -reach; d <= reach; ++d)
                        set(rows, x + d, y);
        grown_.assign(body.size(), false);
        for (int y = -kMargin; y < kH - kMargin; ++y)
            for (int x = -kMargin; x < kW - kMargin; ++x)
                if (rows[index(x, y)])
                    for (int d = -reach; d <= reach; ++d)
                        set(grown_, x, y + d);
    }
    bool covers(double x, double y) const {
        const int ix = int(std::floor(x)), iy = int(std::floor(y));
        return inside(ix, iy) && grown_[index(ix, iy)];
    }

private:
    // design space with room around the screen for layers that stand past its edges
    static constexpr int kMargin = 200, kW = 768 + 2 * kMargin, kH = 1024 + 2 * kMargin;
    static bool inside(int x, int y) {
        return x >= -kMargin && y >= -kMargin && x < kW - kMargin && y < kH - kMargin;
    }
    static std::size_t index(int x, int y) {
        return std::size_t(y + kMargin) * kW + std::size_t(x + kMargin);
    }
    static void set(std::vector<bool>& grid, int x, int y) {
        if (inside(x, y))
            grid[index(x, y)] = true;
    }
    std::vector<bool> grown_;
};

// The share of a layer's opaque pixels that lie off the girl.
double share_outside(const Placed& layer, const Silhouette& girl) {
    int opaque = 0, outside = 0;
    for (int py = 0; py < layer.image.height; ++py)
        for (int px = 0; px < layer.image.width; ++px) {
            if ((layer.image.pixel(px, py) & 0xFF) < 128)
                continue;
            ++opaque;
            outside += !girl.covers(layer.design_x(px), layer.design_y(py));
        }
    return opaque == 0 ? 1.0 : double(outside) / opaque;
}

// The girl's middle line: the middle of her eye whites' opaque pixels.
double middle_of(const Placed& eyes) {
    double sum = 0;
    int n = 0;
    for (int py = 0; py < eyes.image.height; ++py)
        for (int px = 0; px < eyes.image.width; ++px)
            if ((eyes.image.pixel(px, py) & 0xFF) >= 128) {
                sum += eyes.design_x(px);
                ++n;
            }
    return n ? sum / n : 0;
}

// The middle of a layer's opaque extent, left to right.
double centre_of(const Placed& layer) {
    int x0 = layer.image.width, x1 = -1;
    for (int py = 0; py < layer.image.height; ++py)
        for (int px = 0; px < layer.image.width; ++px)
            if ((layer.image.pixel(px, py) & 0xFF) >= 128) {
                x0 = std::min(x0, px);
                x1 = std::max(x1, px);
            }
    return x1 < 0 ? -1e9 : (layer.design_x(x0) + layer.design_x(x1)) / 2;
}

// The share of the top of the girl's head (her body's highest `band` units within `half` of
// her middle) that a layer covers: hair sits on the head, whatever its style below.
double crown_covered(const Placed& layer, const Placed& body, double middle) {
    constexpr double kBand = 12, kHalf = 50;
    double top = -1e9;
    for (double x = middle - kHalf; x <= middle + kHalf; x += 1)
        for (double y = body.y + body.image.height / 2.0; y > top; y -= 1)
            if (body.opaque(x, y)) {
                top = std::max(top, y);
                break;
            }
    int skin = 0, covered = 0;
    for (double x = middle - kHalf; x <= middle + kHalf; x += 1)
        for (double y = top; y > top - kBand; y -= 1)
            if (body.opaque(x, y)) {
                ++skin;
                covered += layer.opaque(x, y);
            }
    return skin == 0 ? 0.0 : double(covered) / skin;
}

std::string item(const char* pattern, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// How far past the skin's edge a worn item may stand, and the share of it allowed further out.
constexpr int kReach = 12;
constexpr double kOffTheGirl = 0.04;
// Earrings hanging from the lobes and the skirts fall free of the body by design: they stand
// evenly about her middle instead. Hair falls free too, and covers the top of her head.
constexpr double kOffCentre = 6, kCrown = 0.9;

enum class Fit { on_skin, evenly, on_head };

Fit fit_of(const std::string& worn) {
    if (worn.find("Hair") != std::string::npos)
        return Fit::on_head;
    if (worn.find("Earing") != std::string::npos || worn.find("Dress") != std::string::npos)
        return Fit::evenly;
    return Fit::on_skin;
}

template <class Row, std::size_t N, class Member> Row row_of(const Row (&rows)[N], Member member) {
    for (const Row& r : rows)
        if (r.member == member)
            return r;
    ADD_FAILURE() << "no layout row for a layer";
    return rows[0];
}

// Every worn item of `categories` at its layer's place on the girl made of `body` and `eyes`.
template <class Categories, class Rows, class Row>
int check_worn(const Categories& categories, const Rows& rows, const Row& body, const Row& eyes) {
    const Placed eye_whites = place(eyes.image, eyes.x, eyes.y);
    const Placed skin = place(body.image, body.x, body.y);
    const Silhouette girl({skin, eye_whites}, kReach);
    const double middle = middle_of(eye_whites);
    int checked = 0;
    for (const auto& c : categories) {
        const Row layer = row_of(rows, c.layer);
        for (int n = 1; n <= 10; ++n) {
            const std::string name = item(c.worn_image, n);
            const Placed worn = place(name, layer.x, layer.y);
            switch (fit_of(c.worn_image)) {
            case Fit::on_skin:
                EXPECT_LE(share_outside(worn, girl), kOffTheGirl) << name;
                break;
            case Fit::evenly:
                EXPECT_NEAR(centre_of(worn), middle, kOffCentre) << name;
                break;
            case Fit::on_head:
                EXPECT_GE(crown_covered(worn, skin, middle), kCrown) << name;
                break;
            }
            ++checked;
        }
    }
    return checked;
}

TEST(Layers, EveryWornMakeupItemLiesOnTheGirl) {
    using namespace makeup;
    EXPECT_EQ(check_worn(kCategories, kSprites, row_of(kSprites, &Screen::character_sprite),
                         row_of(kSprites, &Screen::eye_white_sprite)),
              80);
}

TEST(Layers, EveryWornDressUpItemLiesOnTheGirl) {
    using namespace dressup;
    EXPECT_EQ(check_worn(kCategories, kSprites, row_of(kSprites, &Screen::character_sprite),
                         row_of(kSprites, &Screen::eye_white_sprite)),
              60);
}

// The same measures fail when a layer is put off its place: a blush moved onto the hair, an
// earring pair moved sideways, hair lowered off the top of the head.
TEST(Layers, ALayerOffItsPlaceIsCaught) {
    using namespace makeup;
    const SpriteRow body = row_of(kSprites, &Screen::character_sprite);
    const SpriteRow eyes = row_of(kSprites, &Screen::eye_white_sprite);
    const Placed skin = place(body.image, body.x, body.y);
    const Placed eye_whites = place(eyes.image, eyes.x, eyes.y);
    const Silhouette girl({skin, eye_whites}, kReach);
    const double middle = middle_of(eye_whites);
    const SpriteRow blush = row_of(kSprites, &Screen::blusher_sprite);
    const SpriteRow earrings = row_of(kSprites, &Screen::earing_sprite);
    const SpriteRow hair = row_of(kSprites, &Screen::hair_sprite);
    EXPECT_LE(share_outside(place("Blusher 1_Use.png", blush.x, blush.y), girl), kOffTheGirl);
    EXPECT_GT(share_outside(place("Blusher 1_Use.png", blush.x - 150, blush.y), girl), kOffTheGirl);
    const Placed moved = place("Earing 1_Use.png", earrings.x + 10, earrings.y);
    EXPECT_GT(std::abs(centre_of(moved) - middle), kOffCentre);
    EXPECT_LT(crown_covered(place("makeupHair 4_Use.png", hair.x, hair.y - 80), skin, middle),
              kCrown);
}

// The spa's cream masks: on the face, and over both cheeks out to the face's outline.
class SpaMask : public ::testing::TestWithParam<const char*> {};

const spa::SetUpRow& spa_row(spa::SpriteRef sprite) {
    for (const spa::SetUpRow& row : spa::kSetUpRows)
        if (row.sprite == sprite)
            return row;
    ADD_FAILURE() << "no spa row";
    return spa::kSetUpRows[0];
}

Placed spa_placed(spa::SpriteRef sprite) {
    const spa::SetUpRow& row = spa_row(sprite);
    return place(row.file, row.x, row.y);
}

bool dark(std::uint32_t rgba) {
    const int r = int(rgba >> 24), g = int(rgba >> 16 & 0xFF), b = int(rgba >> 8 & 0xFF);
    return (rgba & 0xFF) >= 128 && r + g + b < 3 * 128;
}

// The bare skin left between the mask's edge and the face's outline on the rows through the
// cheeks, on one side (-1 the viewer's left): the widest gap over those rows.
double bare_cheek(const Placed& mask, const Placed& body, double middle, double eye_y,
                  double eyes_apart, double side) {
    double widest = 0;
    for (double y = eye_y - 0.45 * eyes_apart; y >= eye_y - 0.8 * eyes_apart; y -= 4) {
        // from inside the cheek outwards to the outline (the first dark pixel of the body)
        const double start = middle + side * 0.4 * eyes_apart;
        double outline = start;
        while (std::abs(outline - middle) < 400 && !dark(body.at(outline, y)))
            outline += side;
        double edge = start;
        while (mask.opaque(edge + side, y) && side * (edge + side - outline) < 0)
            edge += side;
        widest = std::max(widest, side * (outline - edge));
    }
    return widest;
}

TEST_P(SpaMask, CoversTheFaceOutToItsOutlineOnBothCheeks) {
    using namespace spa;
    const Placed body = spa_placed(&Screen::character_sprite);
    const Placed eye_whites = spa_placed(&Screen::eye_white_sprite);
    const SetUpRow& left = spa_row(&Screen::left_eye_ball);
    const SetUpRow& right = spa_row(&Screen::right_eye_ball);
    const double middle = middle_of(eye_whites);
    const double apart = double(right.x - left.x), eye_y = double((left.y + right.y) / 2);
    const std::string name = GetParam();
    const SpriteRef member =
        name == "Face Mask.png" ? &Screen::cream_mask_1 : &Screen::cream_mask_2;
    const Placed mask = spa_placed(member);
    EXPECT_EQ(spa_row(member).file, name);
    EXPECT_LE(share_outside(mask, Silhouette({body, eye_whites}, kReach)), kOffTheGirl);
    // the outline's own line width and the soft edge: a few units of skin at most
    constexpr double kBare = 8;
    EXPECT_LE(bare_cheek(mask, body, middle, eye_y, apart, -1), kBare) << "her left cheek";
    EXPECT_LE(bare_cheek(mask, body, middle, eye_y, apart, +1), kBare) << "her right cheek";
    // a mask moved a little sideways leaves one cheek bare
    const Placed moved{mask.image, mask.x - 20, mask.y};
    EXPECT_GT(bare_cheek(moved, body, middle, eye_y, apart, +1), kBare);
}

INSTANTIATE_TEST_SUITE_P(Creams, SpaMask,
                         ::testing::Values("Face Mask.png", "Cream 2 Face mask.png"));

// Makeup: no tool-bar icon of pages 1 and 2 covers any part of a worn necklace.
TEST(Layers, TheToolBarLeavesEveryNecklaceInSight) {
    using namespace makeup;
    struct Icon {
        SpriteMember member;
        double x, y;
    };
    std::vector<Icon> icons;
    for (const Category& c : kCategories) {
        const SpriteRow row = row_of(kSprites, c.icon);
        icons.push_back({c.icon, double(row.x), double(row.y)});
    }
    const SpriteRow necklace = row_of(kSprites, &Screen::neckless_sprite);
    std::vector<Placed> worn;
    for (int n = 1; n <= 10; ++n)
        worn.push_back(place(item("Neckless %d_Use.png", n), necklace.x, necklace.y));
    for (int page = 1; page <= 2; ++page) {
        for (const ToolBarPage& p : kForwardPages)
            if (p.page == page)
                for (int m = 0; m < p.count; ++m)
                    for (Icon& icon : icons)
                        if (icon.member == p.moves[std::size_t(m)].node) {
                            icon.x = double(p.moves[std::size_t(m)].x);
                            icon.y = double(p.moves[std::size_t(m)].y);
                        }
        int shown = 0;
        for (const Icon& icon : icons) {
            if (icon.x < -200 || icon.x > 968)
                continue;
            ++shown;
            const Placed picture = place(row_of(kSprites, icon.member).image, icon.x, icon.y);
            for (int n = 0; n < 10; ++n) {
                int hidden = 0;
                const Placed& w = worn[std::size_t(n)];
                for (int py = 0; py < w.image.height; ++py)
                    for (int px = 0; px < w.image.width; ++px)
                        hidden += (w.image.pixel(px, py) & 0xFF) >= 128 &&
                                  picture.opaque(w.design_x(px), w.design_y(py));
                EXPECT_EQ(hidden, 0)
                    << "page " << page << ": " << picture.image.width << "-wide "
                    << row_of(kSprites, icon.member).image << " over necklace " << n + 1;
            }
        }
        EXPECT_EQ(shown, 3) << "page " << page;
    }
}

} // namespace
