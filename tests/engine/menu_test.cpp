/*
 * Drives menus with simulated touches and counts who received them. The fixture runs a scene with
 * one full-screen layer whose own listener claims what the buttons leave, so each tap shows up
 * either as a press or as a screen touch. Tests build buttons on that layer, send began, moved and
 * ended phases in scene coordinates, and read the two counters. Removal tests also step a frame,
 * because removed nodes are freed only when the frame ends.
 */
#include "fixture.h"

#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/menu.h"

using namespace engine;
using namespace engine::test;

namespace {

class MenuTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = run(Scene::create());
        screen = scene->add_child(Layer::create());
        TouchListener l;
        // Returning true claims the touch. The listener hangs on the screen layer, beneath the
        // buttons, so it counts only what no menu item took.
        l.on_began = [this](Touch&) {
            ++screen_touches;
            return true;
        };
        engine::current_engine().event_dispatcher().add_touch_listener(screen, std::move(l));
    }
    // A 100 x 60 item alone in a menu standing at (x, y), on `parent`.
    Menu* button(Node* parent, float x, float y, int z = 0) {
        auto item = std::make_unique<MenuItem>();
        item->set_content_size({100, 60});
        item->set_callback([this](MenuItem*) { ++presses; });
        Menu* menu = parent->add_child(Menu::create(std::move(item)), z);
        menu->set_position(x, y);
        return menu;
    }
    // Scene point to a view touch.
    void touch(TouchPhase phase, float x, float y) {
        // View touches count y downwards from the top of a 1024-high view, while scene points
        // count upwards, so scene y = 300 is sent as 724. The touch id is 0 throughout, which
        // makes successive phases belong to one finger.
        engine::current_engine().event_dispatcher().dispatch_touch(scene, phase, 0, {x, 1024 - y});
    }
    void tap(float x, float y) {
        touch(TouchPhase::began, x, y);
        touch(TouchPhase::ended, x, y);
    }
    Scene* scene = nullptr;
    Layer* screen = nullptr;
    int presses = 0;
    int screen_touches = 0;
};

} // namespace

TEST_F(MenuTest, ItemAtOriginStandsAtTheMenuPosition) {
    button(screen, 200, 300);
    struct Case {
        float x, y;
        int presses;
    };
    // The item is centred on the menu's position: 150..250 x 270..330, edges included.
    const Case cases[] = {{200, 300, 1}, {150, 270, 1}, {250, 330, 1},
                          {149, 300, 0}, {200, 331, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        presses = screen_touches = 0;
        tap(c.x, c.y);
        EXPECT_EQ(presses, c.presses) << c.x << "," << c.y;
        // Exactly one side may take the tap: a press means 0 screen touches, a miss means 1.
        EXPECT_EQ(screen_touches, 1 - c.presses) << "a touch on the button is the button's";
    }
}

TEST_F(MenuTest, FiresOnlyOnReleaseInsideTheSameItem) {
    Menu* menu = button(screen, 200, 300);
    auto* item = static_cast<MenuItem*>(menu->children().front());
    touch(TouchPhase::began, 200, 300);
    EXPECT_TRUE(item->is_selected());
    // The item spans x from 150 to 250, so 400 is outside: the highlight goes, and a release there
    // fires nothing. Sliding back to (210, 310) before letting go, as below, arms the same item
    // again.
    touch(TouchPhase::moved, 400, 300);
    EXPECT_FALSE(item->is_selected());
    touch(TouchPhase::ended, 400, 300);
    EXPECT_EQ(presses, 0);
    touch(TouchPhase::began, 200, 300);
    touch(TouchPhase::moved, 400, 300);
    touch(TouchPhase::moved, 210, 310);
    touch(TouchPhase::ended, 210, 310);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(item->is_selected());
}

TEST_F(MenuTest, TopMostOverlappingButtonTakesTheTouch) {
    int top_presses = 0;
    button(screen, 200, 300, 1);
    // The buttons cover x from 150 to 250 and from 170 to 270. The tap at 210 is inside both, so
    // only the z order, 2 over 1, decides.
    Menu* top = button(screen, 220, 300, 2);
    static_cast<MenuItem*>(top->children().front())->set_callback([&](MenuItem*) {
        ++top_presses;
    });
    tap(210, 300);
    EXPECT_EQ(top_presses, 1);
    EXPECT_EQ(presses, 0);
}

TEST_F(MenuTest, NoTouchWhenDisabledHiddenOrUnderAZeroScaledLayer) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // each gets the freshly built nodes as arguments.
        void (*prepare)(Menu* menu, MenuItem* item, Layer* panel);
    };
    const Case cases[] = {
        {"menu disabled", [](Menu* m, MenuItem*, Layer*) { m->set_enabled(false); }},
        {"item disabled", [](Menu*, MenuItem* i, Layer*) { i->set_enabled(false); }},
        {"item hidden", [](Menu*, MenuItem* i, Layer*) { i->set_visible(false); }},
        {"ancestor hidden", [](Menu*, MenuItem*, Layer* p) { p->set_visible(false); }},
        {"ancestor zero-scaled", [](Menu*, MenuItem*, Layer* p) { p->set_scale(0.0f); }},
    };
    for (const Case& c : cases) {
        Layer* panel = screen->add_child(Layer::create());
        // The button stands at the centre of the 768 x 1024 layer, the point a layer scales about.
        // Under zero scale the whole panel collapses onto the very spot that is tapped, so a hit
        // test that merely compared positions would still report a press.
        Menu* menu = button(panel, 384, 512);
        auto* item = static_cast<MenuItem*>(menu->children().front());
        c.prepare(menu, item, panel);
        presses = screen_touches = 0;
        tap(384, 512);
        EXPECT_EQ(presses, 0) << c.what;
        EXPECT_EQ(screen_touches, 1) << c.what << ": the screen below gets the touch";
        // Each case takes its panel away again, so a live button from one case can't answer the
        // next case's tap.
        panel->remove_from_parent();
    }
}

TEST_F(MenuTest, ButtonUnderASquashedLayerIsHitWhereItIsDrawn) {
    screen->set_scale_y(0.85f);
    button(screen, 384, 900);
    // The layer scales about y = 512, so the button is drawn at 512 + 388 * 0.85 = 841.8. Its half
    // height shrinks to 25.5, which puts the unscaled position of 900 well outside.
    const float drawn = 512 + (900 - 512) * 0.85f;
    tap(384, 900);
    EXPECT_EQ(presses, 0);
    tap(384, drawn);
    EXPECT_EQ(presses, 1);
}

TEST_F(MenuTest, ItemRemovingItsMenuInItsCallbackIsSafe) {
    Menu* menu = button(screen, 200, 300);
    auto* item = static_cast<MenuItem*>(menu->children().front());
    item->set_callback([this](MenuItem* sender) {
        // The menu is taken out of the tree while it is still handling the release. The sender may
        // be used afterwards because removal only retires nodes; the frame below ends its life,
        // and the second tap finds no button.
        sender->parent()->remove_from_parent();
        sender->set_enabled(false); // still alive until the end of the frame
        ++presses;
    });
    tap(200, 300);
    EXPECT_EQ(presses, 1);
    frame();
    tap(200, 300);
    EXPECT_EQ(presses, 1);
}

TEST_F(MenuTest, PressedItemRemovedBeforeTheReleaseIsForgotten) {
    Menu* menu = button(screen, 200, 300);
    touch(TouchPhase::began, 200, 300);
    // The menu itself stays and has already recorded the press. It has to let go of the item here,
    // since the moved and ended phases arrive after the item's memory is gone.
    menu->remove_all_children();
    frame(); // frees the item
    touch(TouchPhase::moved, 201, 300);
    touch(TouchPhase::ended, 200, 300);
    EXPECT_EQ(presses, 0);
}

TEST_F(MenuTest, ImageItemTakesItsNormalImageSizeAndSwapsWhilePressed) {
    // Missing files give the cache's placeholder; only the sizes and names matter here.
    auto item =
        MenuItemImage::create("normal.png", "pressed.png", [this](MenuItem*) { ++presses; });
    MenuItemImage* raw = item.get();
    Menu* menu = screen->add_child(Menu::create(std::move(item)));
    menu->set_position(300, 300);
    const Size s = raw->content_size();
    EXPECT_GT(s.width, 0.0f);
    EXPECT_EQ(raw->dump_name(), "normal.png");
    // Child 0 is the normal picture and child 1 the pressed one. Both stay attached, and a press
    // only swaps which is visible.
    const auto& sprites = raw->children();
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_TRUE(sprites[0]->is_visible());
    EXPECT_FALSE(sprites[1]->is_visible());
    touch(TouchPhase::began, 300, 300);
    EXPECT_FALSE(sprites[0]->is_visible());
    EXPECT_TRUE(sprites[1]->is_visible());
    touch(TouchPhase::ended, 300, 300);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(sprites[0]->is_visible());
    raw->set_normal_image("other.png");
    EXPECT_EQ(raw->normal_file(), "other.png");
}
