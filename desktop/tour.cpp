#include "desktop/tour.h"

#include "dressup/dressup_tables.h"
#include "engine/backend.h"
#include "engine/director.h"
#include "engine/driver.h"
#include "engine/image.h"
#include "makeup/makeup_tables.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

// Design points, origin bottom left, where things are drawn. Every screen's layer is squashed
// to 0.85 about y 512, so the chooser's Next button at layer height 220 is touched at
// 512 + (220 - 512) * 0.85 = 264, a picture's middle around 650, the title's Play (layer 200)
// at 247 and the photo view's camera (layer 750) at 714.
const char* tour_script() {
    return R"(# title
wait 1.5
screenshot title.png
# play: to the chooser
tap 384 247
wait 1.0
screenshot chooser.png
# page 1: the spa
tap 384 650
wait 1.5
screenshot spa.png
key back
wait 0.5
# page 2: makeup
tap 700 264
wait 0.8
tap 384 650
wait 1.5
screenshot makeup.png
key back
wait 0.5
# page 3: dress-up
tap 700 264
wait 0.8
tap 700 264
wait 0.8
tap 384 650
wait 1.5
screenshot dressup.png
key back
wait 0.5
# page 4: the photo view, then the camera and its popup
tap 700 264
wait 0.8
tap 700 264
wait 0.8
tap 700 264
wait 0.8
tap 384 650
wait 1.5
screenshot photo.png
tap 85 714
wait 2.5
screenshot popup.png
)";
}

namespace {

enum class SheetScreen { makeup, dressup };

// A sheet: which screen and category, and the part of the screen around the girl that each
// cell shows, in the screen's own design coordinates (before its squash), shrunk by `scale`.
// Makeup sheets turn the tool bar to the page that holds the category's icon first, so the
// tool bar in front of the girl is the one a player sees while choosing.
struct Sheet {
    const char* name;
    SheetScreen screen;
    int category; // row of the screen's category table
    int tool_bar_page;
    float x0, y0, x1, y1;
    float scale;
};

// clang-format off
constexpr Sheet kSheets[] = {
    {"makeup-lenses",   SheetScreen::makeup, 0, 1, 170, 590, 560, 770, 0.8f},
    {"makeup-hair",     SheetScreen::makeup, 1, 2, 0, 120, 768, 1024, 0.35f},
    {"makeup-lashes",   SheetScreen::makeup, 2, 1, 150, 590, 580, 800, 0.8f},
    {"makeup-shadow",   SheetScreen::makeup, 3, 1, 150, 590, 580, 800, 0.8f},
    {"makeup-lips",     SheetScreen::makeup, 4, 2, 260, 470, 470, 590, 1.0f},
    {"makeup-blusher",  SheetScreen::makeup, 5, 2, 120, 440, 610, 760, 0.6f},
    {"makeup-earrings", SheetScreen::makeup, 6, 3, 80, 360, 660, 720, 0.5f},
    {"makeup-necklace", SheetScreen::makeup, 7, 3, 140, 120, 630, 480, 0.5f},
    {"dress-hair",      SheetScreen::dressup, 0, 0, 190, 590, 610, 1080, 0.5f},
    {"dress",           SheetScreen::dressup, 1, 0, 180, 110, 620, 1040, 0.4f},
    {"dress-earrings",  SheetScreen::dressup, 2, 0, 270, 800, 530, 1000, 1.0f},
    {"dress-necklace",  SheetScreen::dressup, 3, 0, 310, 700, 490, 860, 1.0f},
    {"dress-bracelet",  SheetScreen::dressup, 4, 0, 260, 560, 540, 800, 0.8f},
    {"dress-shoes",     SheetScreen::dressup, 5, 0, 290, 110, 510, 260, 1.0f},
};
// clang-format on

// Taps the makeup tool bar's next button until it shows `page`; false when it does not turn.
bool turn_tool_bar(engine::Driver& driver, int page) {
    for (int tries = 0; tries < 3; ++tries) {
        auto* screen = dynamic_cast<makeup::Screen*>(engine::Director::instance().running_screen());
        if (!screen)
            return false;
        if (screen->tool_bar_page >= page)
            return screen->tool_bar_page == page;
        const engine::Rect box = screen->tool_bar_next_button->bounding_box();
        driver.tap(box.mid_x(), 512 + (box.mid_y() - 512) * makeup::kSquash);
        driver.advance(1.0);
    }
    return false;
}

constexpr int kSheetColumns = 5;
constexpr int kSheetGap = 6;

engine::Sprite* worn_layer(engine::Node* running, const Sheet& sheet) {
    if (sheet.screen == SheetScreen::makeup) {
        auto* screen = dynamic_cast<makeup::Screen*>(running);
        return screen ? screen->*makeup::kCategories[sheet.category].layer : nullptr;
    }
    auto* screen = dynamic_cast<dressup::Screen*>(running);
    return screen ? screen->*dressup::kCategories[sheet.category].layer : nullptr;
}

const char* worn_image(const Sheet& sheet) {
    return sheet.screen == SheetScreen::makeup ? makeup::kCategories[sheet.category].worn_image
                                               : dressup::kCategories[sheet.category].worn_image;
}

// Copies the window's pixels inside [x0, x1) x [y0, y1) (rows from the top) into `out` at
// (ox, oy), averaging each cell's share of the source so that shrinking stays smooth.
void paste_shrunk(const engine::Image& window, int x0, int y0, int x1, int y1, engine::Image& out,
                  int ox, int oy, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx0 = x0 + (x1 - x0) * x / w,
                      sx1 = std::max(sx0 + 1, x0 + (x1 - x0) * (x + 1) / w);
            const int sy0 = y0 + (y1 - y0) * y / h,
                      sy1 = std::max(sy0 + 1, y0 + (y1 - y0) * (y + 1) / h);
            unsigned sum[4] = {0, 0, 0, 0}, count = 0;
            for (int sy = std::max(sy0, 0); sy < std::min(sy1, window.height); ++sy)
                for (int sx = std::max(sx0, 0); sx < std::min(sx1, window.width); ++sx) {
                    const std::uint8_t* p = &window.rgba[(std::size_t(sy) * window.width + sx) * 4];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
                    ++count;
                }
            std::uint8_t* q = &out.rgba[(std::size_t(oy + y) * out.width + ox + x) * 4];
            for (int c = 0; c < 4; ++c)
                q[c] = std::uint8_t(count ? sum[c] / count : 255);
        }
}

std::string sheet_file(const Sheet& sheet) {
    return std::string("sheet-") + sheet.name + ".png";
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    return file && std::fclose(file.release()) == 0 && ok;
}

} // namespace

bool write_contact_sheets(engine::Renderer& renderer, const std::function<void()>& after_frame,
                          const std::string& dir, std::string* error,
                          const std::function<bool()>& stop) {
    engine::Driver::Hooks hooks;
    hooks.after_frame = after_frame;
    hooks.stop = stop;
    engine::Driver driver(std::move(hooks));
    engine::Director& director = engine::Director::instance();
    for (const Sheet& sheet : kSheets) {
        if (driver.stopped())
            return true;
        const bool makeup_sheet = sheet.screen == SheetScreen::makeup;
        director.replace_scene(makeup_sheet ? Makeup_screen_playarea::createScene()
                                            : Dressup_playarea::createScene());
        // the buttons slide in and the screen's atlas page is read meanwhile
        driver.advance(1.5);
        if (makeup_sheet && !turn_tool_bar(driver, sheet.tool_bar_page)) {
            *error = std::string("the contact sheet ") + sheet.name + " cannot turn the tool bar";
            return false;
        }
        engine::Image window;
        if (!renderer.read_pixels(0, window) || window.empty()) {
            *error = "cannot read the window for the contact sheets";
            return false;
        }
        const float squash = makeup_sheet ? makeup::kSquash : dressup::kSquash;
        const float kx = window.width / 768.0f, ky = window.height / 1024.0f;
        auto row_of = [&](float y) { return int(window.height - (512 + (y - 512) * squash) * ky); };
        const int x0 = int(sheet.x0 * kx), x1 = int(sheet.x1 * kx);
        const int y0 = row_of(sheet.y1), y1 = row_of(sheet.y0);
        const int cw = std::max(1, int((x1 - x0) * sheet.scale)),
                  ch = std::max(1, int((y1 - y0) * sheet.scale));
        engine::Image out;
        out.width = kSheetColumns * (cw + kSheetGap) + kSheetGap;
        out.height = 2 * (ch + kSheetGap) + kSheetGap;
        out.rgba.assign(std::size_t(out.width) * out.height * 4, 255);
        for (int n = 1; n <= 10; ++n) {
            engine::Sprite* layer = worn_layer(director.running_screen(), sheet);
            if (!layer) {
                *error =
                    std::string("the contact sheet ") + sheet.name + " did not find its screen";
                return false;
            }
            layer->set_texture(velmora::item_image(worn_image(sheet), n));
            driver.frame();
            if (!renderer.read_pixels(0, window)) {
                *error = "cannot read the window for the contact sheets";
                return false;
            }
            const int col = (n - 1) % kSheetColumns, row = (n - 1) / kSheetColumns;
            paste_shrunk(window, x0, y0, x1, y1, out, kSheetGap + col * (cw + kSheetGap),
                         kSheetGap + row * (ch + kSheetGap), cw, ch);
        }
        std::vector<std::uint8_t> png;
        const std::string path = dir + "/" + sheet_file(sheet);
        if (!engine::encode_png(out, false, png) || !write_file(path, png)) {
            *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

std::vector<std::string> contact_sheet_names() {
    std::vector<std::string> names;
    for (const Sheet& sheet : kSheets)
        names.push_back(sheet_file(sheet));
    return names;
}
