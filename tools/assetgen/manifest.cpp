/*
 * Builds, once, the list of assets the generator makes: each entry pairs a file name with a
 * closure that draws an image or writes a sound, plist, font or licence file. The add_ functions
 * fill a Builder in turn; its helpers look up pixel sizes by family and wrap the drawing code,
 * which runs later, when render calls draw or a caller calls write. The closures therefore hold
 * copies of what they need, not references to locals of the add_ functions. manifest() keeps the
 * finished list in a static, and find_asset indexes it with pointers into that list, so it must
 * not change once built.
 */
#include "manifest.h"

#include "art.h"
#include "audio.h"
#include "figure.h"
#include "items.h"
#include "particles.h"

#include <cstdio>
#include <map>
#include <stdexcept>

namespace assetgen {

// The result is cut at 127 characters, as snprintf never writes past the buffer. The pattern must
// take exactly one int: anything else in it would read an argument that was not passed.
std::string fmt(const char* pattern, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// The switch has no default, so a compiler with switch warnings on can point out a Kind added
// without a name. The "?" is reached only by a value outside the enum.
const char* kind_name(Kind k) {
    switch (k) {
    case Kind::image:
        return "image";
    case Kind::sound:
        return "sound";
    case Kind::music:
        return "music";
    case Kind::plist:
        return "plist";
    case Kind::font:
        return "font";
    case Kind::licence:
        return "licence";
    }
    return "?";
}

namespace {

// Sizes of the image families and why they are so. One design unit is one texture pixel, so
// these sizes are the hit boxes the screens test.
struct SizeRule {
    const char* family;
    int w, h;
    const char* why;
};
// The family text is the key that size_of looks up, so renaming a row means renaming it in the
// calls below too. Changing a size changes both the canvas and what is drawn on it, since the
// drawing code is handed the same w and h.
constexpr SizeRule kSizes[] = {
    {"background", 768, 1024, "fills the 768 x 1024 design space"},
    {"fan button", 100, 100,
     "settings fans place buttons 120 apart: 100 leaves a gap and is finger sized"},
    {"round button", 110, 110, "chooser and spare buttons; big enough for small fingers"},
    {"photo button", 130, 130, "camera and background buttons at x 85, 150 apart"},
    {"play button", 250, 250,
     "the title's one button, touched where drawn (the title's squash of 0.85 about y 512 "
     "and its pulse to 0.9 included): 250, 225 at its pulse low, is big for a small finger"},
    {"share button", 150, 150, "shown at 0.8 in the popup: 120 on screen"},
    {"close button", 140, 140, "shown at 0.5 in the popup: 70 on screen"},
    // Page buttons: a small finger wants 64 both ways; where a neighbour in the layout leaves
    // less room the button takes all of it (the drawn capsule is a few units inside its box).
    {"strip next arrow", 65, 51,
     "spa strip and makeup tool bar next buttons at x 735: 65 wide ends at the screen's right "
     "edge; the makeup panel's "
     "page-next button stands 59.7 above at 0.85: the two heights share the 100 that the "
     "finger's gap leaves"},
    {"strip back arrow", 59, 70,
     "spa strip and makeup tool bar back buttons at x 30, parked at x -30 or -50: 59 wide "
     "stays inside the left edge shown and wholly off it parked; nothing stands above or "
     "below them"},
    {"panel next arrow", 82, 49,
     "side-panel page-next at x 725 to 726, 82 wide ends at the right edge; 49 high shares "
     "the makeup tool bar's 100 with its next button"},
    {"panel back arrow", 100, 51,
     "side-panel page-back at x 716, 75 above makeup's top slot: 51 with the earring "
     "thumbnail's 80 is all the finger's gap leaves"},
    {"category button", 120, 120, "dress-up category buttons stand 130 apart at x 70"},
    {"tool icon", 140, 140,
     "tool-bar icons stand 220 to 280 apart; a finger's gap under the page button at y 310; "
     "the tile drawn in it is kToolTile square at its bottom"},
    {"level picture", 560, 620,
     "hangs from y 900; clears the Home button at x 60 and the page buttons at y 220"},
    {"side panel", 132, 760,
     "at x 700 inside the right edge; squashed to 0.8 (makeup) or 0.9 (dress-up) it frames the "
     "five slots"},
    {"shelf", 768, 150, "two of them under the spa strip and the makeup tool bar"},
    {"tip star", 40, 40, "tip markers at 0.6 to 0.9: 24 to 36 units, pimple sized"},
    // Thumbnails: one size where shown, 72 x 64 at their scale, so that at x 715 they end about
    // 10 inside the side panel's frame and leave the page buttons their room. Earrings are shown
    // at 1 in makeup and 0.6 in dress-up: 84 x 80 is what the makeup panel's frame and the
    // page-back button above the top slot leave, 50 x 48 in dress-up.
    {"lens thumb", 72, 64, "scale 1"},
    {"hair thumb", 120, 107, "scale 0.6 in both screens"},
    {"lash thumb", 90, 80, "scale 0.8"},
    {"shadow thumb", 103, 91, "scale 0.7"},
    {"lip thumb", 72, 64, "scale 1"},
    {"blush thumb", 72, 64, "scale 1"},
    {"earring thumb", 84, 80, "scale 1 in makeup, 0.6 in dress-up"},
    {"necklace thumb", 124, 110, "scale 0.5 in makeup (62 x 55), 0.6 in dress-up (74 x 66)"},
    {"dress thumb", 120, 107, "scale 0.6"},
    {"bracelet thumb", 120, 107, "scale 0.6"},
    {"shoe thumb", 120, 107, "scale 0.6"},
    {"phone frame", 744, 1500,
     "at 0.55 its window holds the 0.5 x 0.68 capture centred 10 below it; slim sides and a "
     "wide top corner keep it clear of the popup's close button at (610, 950)"},
    {"dimmer", 90, 130, "scaled tenfold it covers the screen, squash of the photo view included"},
};

// The side of the tool icon's tile, drawn at the bottom of its 140 box.
constexpr int kToolTile = 110;

// Compares the text of each row in turn and takes the first match. A family with no row throws,
// and because the image helpers call this while the list is being built, a misspelt family stops
// the first call of manifest() instead of giving an image of the wrong size.
std::pair<int, int> size_of(const char* family) {
    for (const auto& r : kSizes)
        if (std::string(r.family) == family)
            return {r.w, r.h};
    throw std::logic_error(std::string("no size rule for ") + family);
}

// Binary mode keeps the bytes as given, which copy_file relies on when it passes a font through
// here. On failure a partly written file may be left at the path.
bool write_text(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose writes out what is still buffered, so a full disk may show up only here. It stands
    // first in the condition so that the file is closed even when the write before it fell short.
    return std::fclose(f) == 0 && ok;
}

// Holds the whole source in memory and closes it before the target is opened. A source that can't
// be opened returns false with the target untouched.
bool copy_file(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    std::string data;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
        data.append(buf, n);
    std::fclose(in);
    return write_text(to, data);
}

// Collects the assets in the order they are added. Its methods differ in how they wrap a drawing
// or writing function; all of them end in one push_back to list.
struct Builder {
    std::vector<Asset> list;

    void image(std::string name, int w, int h, std::function<void(cairo_t*)> draw) {
        // The last braces leave write empty, so an image has only a draw function. The working-end
        // fields keep their defaults until add_spa's tool helper sets them.
        list.push_back({Kind::image, std::move(name), w, h, std::move(draw), {}});
    }
    void image(std::string name, const char* family, std::function<void(cairo_t*)> draw) {
        auto [w, h] = size_of(family);
        image(std::move(name), w, h, std::move(draw));
    }
    // A layer of the girl: the figure drawn in design coordinates, cut around (cx, cy).
    void layer(std::string name, double cx, double cy, int w, int h,
               std::function<void(cairo_t*)> draw) {
        // Captures by value, since the closure runs long after layer has returned. The transform
        // must come before draw: it is what lets the same figure code, in design coordinates, land
        // on a small canvas with (cx, cy) as the cut's centre.
        image(std::move(name), w, h, [=](cairo_t* cr) {
            layer_transform(cr, w, h, cx, cy);
            draw(cr);
        });
    }
    // The mirror of image: draw stays empty and the size is 0 x 0. Callers must look at kind
    // first, as calling an empty std::function throws.
    void file(Kind kind, std::string name, std::function<bool(const std::string&)> write) {
        list.push_back({kind, std::move(name), 0, 0, {}, std::move(write)});
    }
    // The closure keeps the family pointer and looks the size up again when it draws, so the name
    // must outlive the list; the string literals passed below do.
    void button(std::string name, const char* family, Color c, Icon icon) {
        image(std::move(name), family, [=](cairo_t* cr) {
            int w = 0, h = 0;
            // std::tie fills ordinary ints declared above it.
            std::tie(w, h) = size_of(family);
            candy_button(cr, w, h, c,
                         [&](double x, double y, double s) { draw_icon(cr, icon, x, y, s); });
        });
    }
    // Numbered thumbnails share one tile style, with the tint chosen by n. The body gets the
    // canvas size so that it can scale its item to the family's box.
    void thumb(std::string name, const char* family, int n,
               std::function<void(cairo_t*, int, int)> body) {
        static const std::uint32_t tints[10] = {0xFFD6E8, 0xE4DAFF, 0xD4F4E6, 0xD6ECFF, 0xFFF2C8,
                                                0xFFE0D0, 0xF2D8FF, 0xD8F6F6, 0xFFE4F0, 0xE8F0D8};
        // Plain ints are taken from the pair because a lambda can't portably capture structured
        // bindings before C++20.
        const auto size = size_of(family);
        const int w = size.first, h = size.second;
        image(std::move(name), w, h, [=](cairo_t* cr) {
            // n counts from 1: n = 1 takes tint 0, n = 10 takes tint 9 and n = 11 would start
            // again at tint 0. An n of 0 would index before the array. The corner radius, w * 0.2,
            // is 24 for a 120 wide thumbnail and must be the same in candy_tile_inside below, or
            // the clip would not follow the frame.
            candy_tile(cr, w, h, hex(tints[(n - 1) % 10]), w * 0.2);
            // the item stays inside the tile's frame (long hair would run past its edge)
            cairo_save(cr);
            candy_tile_inside(cr, w, h, w * 0.2);
            cairo_clip(cr);
            body(cr, w, h);
            // Ends the clip and also undoes whatever shift, scale or further clip the body left
            // behind.
            cairo_restore(cr);
        });
    }
};

// Starts from a default Look and lets f change single fields, so a changed look can be written
// inside one expression.
Look look_with(std::function<void(Look&)> f) {
    Look l;
    f(l);
    return l;
}

// Most entries here are candy buttons that differ in colour, icon and size family. The pictures
// with sizes written out have no row in kSizes, so the size given to the image and the one given
// to its draw function must be changed together.
void add_title_and_menus(Builder& b) {
    b.image("main_bg.png", "background",
            [](cairo_t* cr) { draw_background(cr, 768, 1024, Scene::title); });
    b.image("Velmora.png", 560, 230, [](cairo_t* cr) { draw_logo(cr, 560, 230); });
    b.image("Character-1.png", 460, 600, [](cairo_t* cr) { draw_title_girl(cr, 460, 600, false); });
    b.image("Character-2.png", 460, 600, [](cairo_t* cr) { draw_title_girl(cr, 460, 600, true); });
    b.button("Play-Button.png", "play button", hex(0x7FD89A), Icon::play);
    b.button("video_ads_button.png", "round button", hex(0xFF8FA3), Icon::video);
    b.button("Description.png", "fan button", hex(0xFFB36B), Icon::book);
    b.image("level_Background.png", "background",
            [](cairo_t* cr) { draw_background(cr, 768, 1024, Scene::chooser); });
    // p is captured by value, as each closure must remember its own number after the loop has
    // moved on.
    for (int p = 1; p <= 4; ++p)
        b.image(fmt("Level-%d.png", p), "level picture",
                [p](cairo_t* cr) { draw_level_picture(cr, 560, 620, p); });
    b.button("Home-Button.png", "fan button", hex(0x8EC8FF), Icon::home);
    b.button("Level-Next.png", "round button", hex(0xFFB7D5), Icon::next);
    b.button("Level-Previous.png", "round button", hex(0xFFB7D5), Icon::prev);
    b.button("Menu-Button.png", "fan button", hex(0xC9B6FF), Icon::menu);
    b.button("Sound-On.png", "fan button", hex(0x7FD89A), Icon::sound_on);
    b.button("Sound-Off.png", "fan button", hex(0xD0C8D8), Icon::sound_off);
    b.button("main_Share-Button.png", "fan button", hex(0x8EE3EF), Icon::share);
    b.button("More.png", "fan button", hex(0xFFD45C), Icon::more);
    b.button("Setting-Button.png", "fan button", hex(0xFF8FA3), Icon::gear);
    b.button("Rate-Us.png", "fan button", hex(0xFF9EC7), Icon::rate);
}

// Cuts the layers of the spa face from one close-up, each with its own layer mask and centre. As a
// cut is centred on its (cx, cy), placing the image's centre at that same design point puts it
// back in register with the others.
void add_spa(Builder& b) {
    const Face f = kSpaFace;
    Look plain;
    // The outer lambda may use references because it is called only inside this function. The
    // closure it passes on copies f, plain and the mask, since it outlives them.
    auto face_layer = [&](std::string name, double cx, double cy, int w, int h, unsigned layers) {
        b.layer(std::move(name), cx, cy, w, h,
                [=](cairo_t* cr) { draw_closeup(cr, f, layers, plain, Outfit::robe); });
    };
    b.image("spa_I Pad Size.png", "background",
            [](cairo_t* cr) { draw_background(cr, 768, 1024, Scene::spa); });
    face_layer("Eye White part.png", 368.025818, 708.677002, 340, 130, L_EYE_WHITE);
    face_layer("Left Eye Balla.png", 274.179962, 704.683533, 100, 100, L_EYE_BALL_L);
    face_layer("Right Eye Ball.png", 466.863495, 705.681885, 100, 100, L_EYE_BALL_R);
    face_layer("spa_character.png", 373.017639, 552.9328, 640, 820, L_BODY);
    face_layer("Towel.png", 368.025818, 842.457214, 580, 360, L_TOWEL);
    // Not made with face_layer, because that always draws the plain look and these lips need lip
    // choice 10.
    b.layer("Lips.png", 374.015961, 553.931152, 150, 80, [=](cairo_t* cr) {
        draw_closeup(cr, f, L_LIPS, look_with([](Look& l) { l.lips = 10; }), Outfit::robe);
    });
    b.image("Penal.png", "shelf", [](cairo_t* cr) { draw_shelf(cr, 768, 150, hex(0xF2C8A0)); });
    face_layer("Face-Dirty-Mask.png", 372.019257, 667.744202, 440, 480, L_DIRT);
    // The order matters: three left hairs, then three right ones. i % 3 gives the two sides the
    // same shapes, so i = 1 and i = 4 both draw hair 1.
    const char* brows[6] = {"Hair-1_Left-Eye-Brow'.png", "Hair-2_Left-Eye-Brow.png",
                            "hair-3_Left-Eye-Brow.png",  "Hair-1_Right-Wyw-Brow.png",
                            "Hair-2_Right-Eye-Brow.png", "Hair-3_Right-Eye-Brow.png"};
    for (int i = 0; i < 6; ++i)
        b.image(brows[i], 20, 40, [i](cairo_t* cr) {
            // Moves the origin to the middle of the 20 x 40 canvas and turns y upwards, the
            // direction this drawing code is called with. The dots, drops and cucumber slices
            // below do the same with half their own canvas size.
            local(cr, 10, 20, 1, true, [&] { draw_brow_hair(cr, i % 3); });
        });
    b.image("Pimple-Dots'.png", 24, 24,
            [](cairo_t* cr) { local(cr, 12, 12, 1, true, [&] { draw_pimple_dot(cr); }); });
    b.image("Pimple.png", 30, 30,
            [](cairo_t* cr) { local(cr, 15, 15, 1, true, [&] { draw_pimple(cr); }); });
    face_layer("Left Eye Dark part.png", 270.186523, 690.719604, 150, 130, L_DARK_L);
    face_layer("Right Eye Dark Part.png", 472.853668, 690.718018, 150, 130, L_DARK_R);
    b.button("down_panal_next_button.png", "strip next arrow", hex(0xFFB36B), Icon::next);
    b.button("down_panal_back_button.png", "strip back arrow", hex(0xFFB36B), Icon::prev);
    face_layer("Face Mask.png", 382, 659, 470, 500, L_MASK1);
    face_layer("Cream 2 Face mask.png", 382, 659, 470, 500, L_MASK2);
    // Adds a tool image and then completes its entry with the place of its working end. Width and
    // height go to both draw_tool and working_end, so the picture and the recorded point come from
    // the same box.
    auto tool = [&](std::string name, int w, int h, Tool t) {
        b.image(std::move(name), w, h, [=](cairo_t* cr) { draw_tool(cr, w, h, t); });
        double x = 0, y = 0;
        // The reference is good only until the next image is added, since growing the vector may
        // move its entries.
        Asset& a = b.list.back();
        a.has_working_end = working_end(t, w, h, x, y);
        // Turns a canvas point, measured from the top left with y down, into an offset from the
        // centre with y up. On a 200 x 60 tool the point (0, 0) becomes (-100, 30) and the point
        // (200, 60) becomes (100, -30). The offsets count only when has_working_end is true.
        a.end_x = x - w / 2.0;
        a.end_y = h / 2.0 - y;
    };
    {
        // The bindings are passed on as int arguments, so the closure inside tool captures
        // ordinary parameters.
        auto [w, h] = size_of("tip star");
        tool("1471709227_Star Red.png", w, h, Tool::tip_star);
    }
    b.image("Water_Drop.png", 30, 40,
            [](cairo_t* cr) { local(cr, 15, 20, 1, true, [&] { draw_water_drop(cr); }); });
    // In-hand tools: the part that works on the face sits where the screen keeps the tool's
    // tip marker (working_end); the manifest gives it for the touch-target check.
    tool("Cream Applier.png", 120, 150, Tool::cream_applier_1);
    tool("Cream 2 Applier.png", 120, 150, Tool::cream_applier_2);
    tool("Shower.png", 200, 200, Tool::shower);
    tool("Towel Use.png", 180, 140, Tool::towel_in_hand);
    tool("Eye Dark Part Remover.png", 150, 200, Tool::dark_remover);
    tool("Pimple Dot remover.png", 180, 60, Tool::dot_remover);
    tool("Pimple Remover_Use.png", 260, 70, Tool::pimple_remover);
    tool("Twizzer_use.png", 200, 60, Tool::tweezer);
    tool("Stemer.png", 200, 220, Tool::steamer);
    tool("Applier.png", 110, 150, Tool::lotion_applier);
    tool("Face Mask Cream .png", 130, 120, Tool::cream_jar_1);
    tool("Cream 2.png", 130, 120, Tool::cream_jar_2);
    tool("Towle penal.png", 150, 110, Tool::towel_stack);
    tool("Cuce 1 Plate.png", 80, 80, Tool::cucumber_small);
    tool("Cuce 2 Plate.png", 80, 80, Tool::cucumber_small);
    tool("Plate.png", 220, 90, Tool::plate);
    tool("Pimple Remover Penal.png", 210, 110, Tool::pimple_remover_tray);
    tool("Twizzer.png", 190, 80, Tool::tweezer_tray);
    tool("Face Lotion Penal.png", 120, 180, Tool::lotion_bottle);
    // One drawing serves both eyes, under two file names.
    for (const char* name : {"LEft Cuce Use.png", "Right Cuce Use.png"})
        b.image(name, 130, 130,
                [](cairo_t* cr) { local(cr, 65, 65, 1, true, [&] { draw_cucumber(cr, 60); }); });
}

// Makes the fixed face, then ten worn versions of each makeup family, then the tool bar and the
// panel thumbnails. Worn layers are cut from the same close-up as the face, while thumbnails draw
// a single item around its own origin.
void add_makeup(Builder& b) {
    const Face f = kMakeupFace;
    // Unlike the spa's helper this one takes the Look as an argument, because each numbered layer
    // wears a different item.
    auto layer = [&](std::string name, double cx, double cy, int w, int h, unsigned layers,
                     Look look) {
        b.layer(std::move(name), cx, cy, w, h,
                [=](cairo_t* cr) { draw_closeup(cr, f, layers, look, Outfit::top); });
    };
    Look plain;
    b.image("makeup_I-Pad-Size.png", "background",
            [](cairo_t* cr) { draw_background(cr, 768, 1024, Scene::makeup); });
    layer("Eye-White-Part.png", 360.03894, 674.726135, 340, 130, L_EYE_WHITE, plain);
    // Both eye balls share one image here. Its centre and size equal those of the numbered lens
    // layers below, so a lens image can take its place without moving.
    layer("Eye-Ball.png", 362.035675, 674.732727, 340, 130, L_EYE_BALL_L | L_EYE_BALL_R, plain);
    layer("makeup_Character.png", 365, 523, 640, 820, L_BODY, plain);
    for (int n = 1; n <= 10; ++n) {
        // Takes a pointer to a Look field and sets just that field to n: with(&Look::lens) at n =
        // 3 gives a default look wearing lens 3. The layer mask then limits the picture to the
        // part that the field changes.
        auto with = [n](auto field) {
            Look l;
            l.*field = n;
            return l;
        };
        layer(fmt("Lence %d_Use.png", n), 362.035675, 674.732727, 340, 130,
              L_EYE_BALL_L | L_EYE_BALL_R, with(&Look::lens));
        layer(fmt("Eye Shadow %d_Use.png", n), 362.035675, 692.703186, 420, 130, L_SHADOW,
              with(&Look::shadow));
        layer(fmt("Eye Lash %d_Use.png", n), 360, 675, 400, 260, L_LASH, with(&Look::lash));
        layer(fmt("Neckless %d_Use.png", n), 383.999573, 217.483749, 340, 380, L_NECKLACE,
              with(&Look::necklace));
        layer(fmt("Earing %d_Use.png", n), 371.020905, 516.991821, 540, 300, L_EARRING,
              with(&Look::earring));
        // This canvas is larger than the 768 x 1024 design space, so hair that runs past the
        // screen's edges is still in the image.
        layer(fmt("makeupHair %d_Use.png", n), 376.00943, 504.011505, 840, 1160, L_HAIR,
              with(&Look::hair));
        layer(fmt("Lips %d_Use.png", n), 367.027466, 524.978699, 150, 80, L_LIPS,
              with(&Look::lips));
        layer(fmt("Blusher %d_Use.png", n), 368.0242, 556.92627, 400, 120, L_BLUSH,
              with(&Look::blush));
    }
    b.image("Bottom-Penall.png", "shelf",
            [](cairo_t* cr) { draw_shelf(cr, 768, 150, hex(0xF5B8D2)); });
    // Runs parallel to tints below: entry i of one belongs to entry i of the other, so a tool
    // moved in one table must move in both.
    const std::pair<const char*, Icon> tools[8] = {
        {"Lence-Tool-Penal.png", Icon::lens},     {"Eye-Lash-Tool-Penal.png", Icon::lash},
        {"Eye-Shadow-Tool.png", Icon::shadow},    {"Comb-Tool-penal.png", Icon::comb},
        {"Lipstick-Penal.png", Icon::lipstick},   {"Blusher-Tool-Penal.png", Icon::blusher},
        {"Earing-Tool-Penal.png", Icon::earring}, {"Neckless-Tool-Penal.png", Icon::necklace}};
    static const std::uint32_t tints[8] = {0xA0D8FF, 0xC9B6FF, 0xFFD48A, 0xFFB7D5,
                                           0xFF9EB5, 0xFFC8A8, 0xA8E6CF, 0xFFE36B};
    for (int i = 0; i < 8; ++i) {
        // The icon and colour are copied into locals because the closure outlives both the loop
        // and the tools array.
        Icon icon = tools[i].second;
        Color c = hex(tints[i]);
        const auto size = size_of("tool icon");
        const int w = size.first, h = size.second;
        // The tile sits at the bottom of its box: the box's top stays clear for the worn
        // necklace's pendant, which hangs just above the middle icons of pages 1 and 2.
        b.image(tools[i].first, w, h, [=](cairo_t* cr) {
            const int side = kToolTile;
            // With a 140 box and a side of 110 this shifts by 15 across and 30 down: the tile
            // covers x 15 to 125 and y 30 to 140. From here on the tile's own top left is the
            // origin, which is why the icon is placed at half the side, 55.
            cairo_translate(cr, (w - side) / 2.0, h - side);
            candy_tile(cr, side, side, c, side * 0.27);
            draw_icon(cr, icon, side / 2.0, side / 2.0, side * 0.73);
        });
    }
    {
        const auto size = size_of("side panel");
        const int w = size.first, h = size.second;
        b.image("Side-Penal.png", w, h, [=](cairo_t* cr) { draw_side_panel(cr, w, h); });
    }
    b.button("dress_up_next_button.png", "panel next arrow", hex(0xC9B6FF), Icon::down);
    b.button("dress_up_back_button.png", "panel back arrow", hex(0xC9B6FF), Icon::up);
    // The same ten numbers as the worn layers above, so each item's thumbnail and its worn image
    // are drawn from the same n.
    for (int n = 1; n <= 10; ++n) {
        b.thumb(fmt("Lence %d_Penal.png", n), "lens thumb", n, [n](cairo_t* cr, int w, int h) {
            // The eye white has a radius of 48, just inside the -50 to 50 passed here. An item
            // drawn larger needs these limits widened with it.
            draw_zoomed(cr, w, h, 7, -50, -50, 50, 50, [&] {
                ellipse(cr, 0, 0, 48, 48);
                set(cr, pal::white);
                // Keeps the path so that outline can stroke the same ellipse; outline then clears
                // it. The lash, shadow and blush thumbnails repeat this pair.
                cairo_fill_preserve(cr);
                outline(cr, 3);
                draw_eye_ball(cr, 0, 0, 40, n, 4);
            });
        });
        b.thumb(fmt("Hair %d_Penal.png", n), "hair thumb", n, [n](cairo_t* cr, int w, int h) {
            Look l;
            l.hair = n;
            draw_zoomed(cr, w, h, 7, -420, -560, 420, 420, [&] {
                // The head goes down first and the hair is drawn over it, both for the same hair
                // number.
                draw_closeup_head_only(cr, Face{0, 0, 1}, l, true);
                local(cr, 0, 0, 1, false, [&] { draw_hair(cr, n, 7); });
            });
        });
        b.thumb(fmt("Eye Lash %d_Penal.png", n), "lash thumb", n, [n](cairo_t* cr, int w, int h) {
            draw_zoomed(cr, w, h, 6, -90, -70, 120, 110, [&] {
                // The radii 60 and 52 are passed again to draw_lashes below, and the two must
                // agree for the lashes to sit on the edge of this white.
                ellipse(cr, 0, 0, 60, 52);
                set(cr, pal::white);
                cairo_fill_preserve(cr);
                outline(cr, 5);
                draw_eye_ball(cr, 0, -4, 38, 0, 5);
                // Brings the eye that stands at x = 96.5 on the face onto the origin, where the
                // white was drawn. The clip after it starts at the face's middle line, which is
                // now at -96.5, and drops everything to the left of it. Nothing is drawn after the
                // lashes, so the shift may stay; thumb's restore removes it.
                cairo_translate(cr, -96.5, 0);
                cairo_rectangle(cr, 0, -200, 400, 400);
                cairo_clip(cr);
                draw_lashes(cr, n, 96.5, 60, 52, 5);
            });
        });
        b.thumb(fmt("Eye Shadow %d_Penal.png", n), "shadow thumb", n,
                [n](cairo_t* cr, int w, int h) {
                    draw_zoomed(cr, w, h, 7, -110, -70, 130, 130, [&] {
                        cairo_rectangle(cr, -200, -200, 400, 400);
                        cairo_clip(cr);
                        // The shift and clip for the shadow are bracketed because the eye is drawn
                        // afterwards at the unshifted origin. The order puts the white and the eye
                        // ball over the shadow, leaving visible only what reaches beyond the 60 x
                        // 52 ellipse.
                        cairo_save(cr);
                        cairo_translate(cr, -96.5, 0);
                        cairo_rectangle(cr, 0, -200, 400, 400);
                        cairo_clip(cr);
                        draw_eye_shadow(cr, n, 96.5, 60, 52, 5);
                        cairo_restore(cr);
                        ellipse(cr, 0, 0, 60, 52);
                        set(cr, pal::white);
                        cairo_fill_preserve(cr);
                        outline(cr, 5);
                        draw_eye_ball(cr, 0, -4, 38, 0, 5);
                    });
                });
        b.thumb(fmt("Lip %d_Penal.png", n), "lip thumb", n, [n](cairo_t* cr, int w, int h) {
            draw_zoomed(cr, w, h, 8, -70, -40, 70, 40, [&] { draw_lips(cr, n, 0, 0, 1, 4); });
        });
        b.thumb(fmt("Blusher %d_Penal.png", n), "blush thumb", n, [n](cairo_t* cr, int w, int h) {
            draw_zoomed(cr, w, h, 7, 50, -60, 190, 60, [&] {
                // The cheek keeps its place on the face instead of moving to the origin: centred
                // at x = 120 with a radius of 66 it spans 54 to 186, inside the 50 to 190 shown.
                // draw_blush gets the same 120.
                ellipse(cr, 120, 0, 66, 50);
                set(cr, pal::skin);
                cairo_fill_preserve(cr);
                outline(cr, 4);
                draw_blush(cr, n, 120, 0, 4);
            });
        });
        b.thumb(fmt("Earing %d_Penal.png", n), "earring thumb", n, [n](cairo_t* cr, int w, int h) {
            draw_zoomed(cr, w, h, 6, -45, -90, 45, 15, [&] { draw_earring(cr, n, 0, 0, 1, 4); });
        });
        b.thumb(fmt("neckless_panel_%d.png", n), "necklace thumb", n,
                [n](cairo_t* cr, int w, int h) {
                    draw_zoomed(cr, w, h, 9, -105, -115, 105, 25,
                                [&] { draw_necklace(cr, n, 0, 0, 1, 5); });
                });
    }
}

// Uses the whole doll instead of the close-up, so its layers have their own centres and sizes. It
// adds the dress-up items, the photo backgrounds and the buttons of the sharing popup.
void add_dressup_and_photo(Builder& b) {
    auto layer = [&](std::string name, double cx, double cy, int w, int h, unsigned layers,
                     Look look) {
        b.layer(std::move(name), cx, cy, w, h, [=](cairo_t* cr) { draw_doll(cr, layers, look); });
    };
    // Sets the four makeup choices and leaves the other fields at their defaults.
    auto face = [](int lash, int shadow, int lips, int blush) {
        Look l;
        l.lash = lash;
        l.shadow = shadow;
        l.lips = lips;
        l.blush = blush;
        return l;
    };
    // Lash 1, shadow 8, lips 1 and blush 1: the numbers in the file names below. Changing one here
    // changes the picture but not the name it is stored under.
    Look fixed = face(1, 8, 1, 1);
    b.image("Dress_I Pad Size.png", "background",
            [](cairo_t* cr) { draw_background(cr, 768, 1024, Scene::dress); });
    layer("dress_Character.png", 384, 520, 420, 1000, L_BODY, fixed);
    layer("Eye-Shadow-8_Use.png", 395.979919, 924.322815, 200, 80, L_SHADOW, fixed);
    layer("dress_Eye-White-Part.png", 395.979919, 919.330933, 150, 64, L_EYE_WHITE, fixed);
    layer("Eye-Lash-1_Use.png", 396.978241, 919.330933, 200, 112, L_LASH, fixed);
    layer("Blusher-1_Use.png", 397.976654, 890.378479, 180, 104, L_BLUSH, fixed);
    // The two eye ball boxes are 96 wide with centres about 46 apart, so they overlap. Each draws
    // only its own layer on a transparent canvas, so neither hides the other.
    layer("Left-Eye-Ball.png", 373.017639, 918.332642, 96, 60, L_EYE_BALL_L, fixed);
    layer("Right-Eye-Ball.png", 418.94223, 918.332642, 96, 60, L_EYE_BALL_R, fixed);
    layer("Lips-1_Use.png", 396.978241, 879.396606, 76, 96, L_LIPS, fixed);
    for (int n = 1; n <= 10; ++n) {
        // As in add_makeup: one field set to n on a default look. The clothes and jewellery are
        // thus drawn without the fixed makeup.
        auto with = [n](auto field) {
            Look l;
            l.*field = n;
            return l;
        };
        layer(fmt("Shoe %d_use.png", n), 460.873352, 146.600174, 310, 160, L_SHOES,
              with(&Look::shoes));
        layer(fmt("Dress %d_Use.png", n), 398.974976, 445.109894, 420, 780, L_DRESS,
              with(&Look::dress));
        layer(fmt("Neckless-%d_Use.png", n), 399.974976, 793.539185, 124, 136, L_NECKLACE,
              with(&Look::necklace));
        layer(fmt("Hair-%d_Use.png", n), 399.973328, 875.403137, 404, 570, L_HAIR,
              with(&Look::hair));
        layer(fmt("Earing-%d_Use.png", n), 396.978241, 876.401489, 250, 84, L_EARRING,
              with(&Look::earring));
        layer(fmt("Braclate %d_Use.png", n), 395, 977, 240, 760, L_BRACELET, with(&Look::bracelet));
        b.thumb(fmt("Dress %d_Penal.png", n), "dress thumb", n, [n](cairo_t* cr, int w, int h) {
            // Dresses are drawn where they sit on the doll, so the limits are doll coordinates:
            // 400 wide and 620 high, within the box of the worn dress layer. The shoes below work
            // the same way, while the bracelet is drawn around the origin.
            draw_zoomed(cr, w, h, 7, 200, 176, 600, 796, [&] { draw_dress(cr, n); });
        });
        b.thumb(
            fmt("Braclate %d_Penal.png", n), "bracelet thumb", n, [n](cairo_t* cr, int w, int h) {
                draw_zoomed(cr, w, h, 12, -24, -22, 24, 22, [&] { draw_bracelet(cr, n, 0, 0); });
            });
        b.thumb(fmt("Shoe_panel_%d.png", n), "shoe thumb", n, [n](cairo_t* cr, int w, int h) {
            draw_zoomed(cr, w, h, 9, 310, 126, 482, 220, [&] { draw_shoes(cr, n); });
        });
    }
    // Name, icon and tint stand in one row here, so an entry can be moved without touching a
    // second table.
    const std::tuple<const char*, Icon, std::uint32_t> cats[6] = {
        {"Dress button.png", Icon::dress, 0xFFEE9A}, // the pink dress shows on lemon
        {"Earing Button.png", Icon::earring, 0xC9B6FF},
        {"Hair Button.png", Icon::comb, 0xFFD48A},
        {"Neckless button.png", Icon::necklace, 0xA8E6CF},
        {"Braclate Button.png", Icon::bracelet, 0x8EC8FF},
        {"Shoe_Buttoon.png", Icon::shoe, 0xFF9EB5}};
    for (const auto& [name, icon, tint] : cats)
        b.button(name, "category button", hex(tint), icon);
    b.button("Next.png", "round button", hex(0x7FD89A), Icon::check);
    const Scene photo[5] = {Scene::garden, Scene::beach, Scene::night, Scene::ballroom,
                            Scene::candy};
    for (int i = 1; i <= 5; ++i) {
        // File numbers start at 1 and the array at 0, so Background-1 shows the garden and
        // Background-5 the candy scene. The scene is copied for the closure, as the array ends
        // with this function.
        Scene s = photo[i - 1];
        b.image(fmt("Background-%d.png", i), "background",
                [s](cairo_t* cr) { draw_background(cr, 768, 1024, s); });
    }
    b.button("Camera-Button.png", "photo button", hex(0xFF8FA3), Icon::camera);
    b.button("Bg-Change-Button.png", "photo button", hex(0x8EE3EF), Icon::picture);
    b.image("IPhone_6S_Rose_Gold.png", "phone frame",
            [](cairo_t* cr) { draw_phone_frame(cr, 744, 1500, 690, 1256, 768); });
    // slightly rounded corners keep an alpha channel in the file; scaled tenfold they stay
    // off-screen
    b.image("black_bg.png", "dimmer", [](cairo_t* cr) {
        // At ten times its size the image is 900 x 1300 and the corner radius 20. Centred on a 768
        // wide screen it reaches 66 beyond each side, more than the rounded corners take away.
        rounded_rect(cr, 0, 0, 90, 130, 2);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_fill(cr);
    });
    b.button("FaceBook_sharing.png", "share button", hex(0x5B8DEF), Icon::letter_f);
    b.button("Twitter_sharing.png", "share button", hex(0x6CC8F5), Icon::bird);
    b.button("Setting_close.png", "close button", hex(0xFF7A8A), Icon::close);
}

// Nothing is synthesised here. Each closure makes its sound, brings it to the level of its group
// and encodes it when write is called, returning the encoder's result to the caller.
void add_sounds(Builder& b) {
    auto effect = [&](std::string name, Effect e) {
        b.file(Kind::sound, std::move(name), [e](const std::string& p) {
            return write_mp3(p, levelled(synth_effect(e), kEffectLevel), 96);
        });
    };
    effect("click.mp3", Effect::click);
    effect("tap_sound.mp3", Effect::tap);
    effect("play_btn.mp3", Effect::play);
    effect("level_viewtap.mp3", Effect::level_tap);
    effect("texture_change.mp3", Effect::texture_change);
    effect("Particle_sound.mp3", Effect::particle);
    // Written on its own because it is a WAV file, while the effect helper always encodes MP3. It
    // shares the effects' level.
    b.file(Kind::sound, "camera_Click.wav", [](const std::string& p) {
        return write_wav(p, levelled(synth_effect(Effect::camera), kEffectLevel));
    });
    // Differs from effect in its synthesiser and in using the level for loops, so the balance of
    // loops against effects is set by two constants.
    auto loop = [&](std::string name, Loop l) {
        b.file(Kind::sound, std::move(name), [l](const std::string& p) {
            return write_mp3(p, levelled(synth_loop(l), kLoopLevel), 96);
        });
    };
    loop("Cream_playing.mp3", Loop::cream);
    loop("shower.mp3", Loop::shower);
    loop("towel_playing.mp3", Loop::towel);
    loop("steam_playing.mp3", Loop::steam);
    b.file(Kind::music, "Halloween.mp3", [](const std::string& p) {
        return write_mp3(p, levelled(synth_tune(), kMusicLevel), 96);
    });
    const std::pair<const char*, const char*> words[6] = {
        {"pretty.mp3", "Pretty!"}, {"ohwow.mp3", "Oh, wow!"}, {"Perfect.mp3", "Perfect!"},
        {"nice1.mp3", "Nice!"},    {"cool.mp3", "Cool!"},     {"well_done.mp3", "Well done!"}};
    // Gives the words the seeds 1 to 6 in table order. Moving a row or inserting one changes the
    // seed, and so possibly the sound, of the words after it.
    unsigned seed = 1;
    for (const auto& [file, text] : words) {
        // Copies the text and seed into locals that the closure can capture by value.
        std::string t = text;
        unsigned s = seed++;
        b.file(Kind::sound, file, [t, s](const std::string& p) {
            return write_mp3(p, levelled(spoken(t, s), kEffectLevel), 96);
        });
    }
}

// The names and sizes come from the particle tables, so a texture or effect added there joins the
// list without a change here.
void add_particles_and_font(Builder& b) {
    for (const auto& t : particle_textures()) {
        // The fields are copied out so that the closure does not refer to the table entry.
        int size = t.size;
        Sprite sp = t.sprite;
        b.image(t.file, size, size,
                [size, sp](cairo_t* cr) { draw_particle_texture(cr, size, sp); });
    }
    for (const auto& e : particle_effects()) {
        // The text is made while the list is being built, not when the file is written; the
        // closure holds the finished string.
        std::string text = plist_text(e);
        b.file(Kind::plist, e.file, [text](const std::string& p) { return write_text(p, text); });
    }
    // A condensed, hand-lettered face: the description's longest line (38 letters at 44) is
    // 533 wide in it, where a round face of the same size runs past the screen's 768.
    b.file(Kind::font, "fonts/Marker Felt.ttf", [](const std::string& p) {
        // The bytes are copied as they are, with no conversion, so the target's name differs from
        // the source in its extension alone. The font package must be installed on the machine
        // that runs the generator; without it copy_file returns false, and so does the licence
        // entry below if its file is absent.
        return copy_file("/usr/share/fonts/opentype/yanone-kaffeesatz/YanoneKaffeesatz-Bold.otf",
                         p);
    });
    b.file(Kind::licence, "fonts/LICENSE-OFL.txt", [](const std::string& p) {
        return copy_file("/usr/share/doc/fonts-yanone-kaffeesatz/copyright", p);
    });
}

// The order of these calls is the order of the list, and so the order in which anyone walking
// manifest() meets the assets.
std::vector<Asset> build() {
    Builder b;
    add_title_and_menus(b);
    add_spa(b);
    add_makeup(b);
    add_dressup_and_photo(b);
    add_sounds(b);
    add_particles_and_font(b);
    // The move is written out because returning a member of a local object would otherwise copy
    // the whole vector.
    return std::move(b.list);
}

} // namespace

// Built on the first call and kept for the rest of the run. The list is const, so its entries
// never move, and references and pointers to them stay good.
const std::vector<Asset>& manifest() {
    static const std::vector<Asset> list = build();
    return list;
}

// Looks for the exact name, including case, odd spellings and spaces. An unknown name gives a null
// pointer, which the caller must check for.
const Asset* find_asset(const std::string& name) {
    // The index is made on the first lookup, and calls manifest() itself, so no set-up call is
    // needed. If two assets had the same name the later one would win here, though both would
    // remain in the list.
    static const std::map<std::string, const Asset*> index = [] {
        std::map<std::string, const Asset*> m;
        for (const auto& a : manifest())
            m[a.name] = &a;
        return m;
    }();
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

// Needs an asset of kind image, since draw is empty in the others. The new surface starts fully
// transparent, so whatever draw leaves untouched stays clear in the result.
cairo_surface_t* render(const Asset& a) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, a.width, a.height);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    a.draw(cr);
    // Only the context is released: the surface has its own reference, which passes to the caller.
    // The flush finishes pending drawing so that the pixels can be read directly.
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

} // namespace assetgen
