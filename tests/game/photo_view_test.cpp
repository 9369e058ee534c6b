// The photo view driven through the harness: the look from the pass counts, the background
// cycle, the camera and the completion popup.
#include "app/globals.h"
#include "engine/picture_writer.h"
#include "photo/photo_view_playarea.h"
#include "screens/Setting_Playarea.h"
#include "screens/level_screen.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using velmora::test::Harness;

// Looks at direct children only, so nodes nested deeper are not counted. The kind goes in as a
// std::string, which makes the lambda compare text and not pointers.
int count_kind(const engine::Node& parent, const std::string& kind) {
    const auto& c = parent.children();
    return int(std::count_if(c.begin(), c.end(),
                             [&](const engine::Node* n) { return kind == n->kind(); }));
}

// Fixture for the tests below: each test gets its own harness, and open() puts a new photo view on
// it. The screen pointer follows the latest open(), so a test that leaves the view calls open()
// again before it touches screen.
class PhotoView : public ::testing::Test {
protected:
    // Pictures still being written belong to this test: finish them before its folder goes.
    void TearDown() override {
        engine::PictureWriter::instance().wait_idle();
        // One frame after the writer is idle, the same order the popup test uses before it looks
        // for the "file" line.
        h.frame();
    }
    // Returns void because the ASSERT_ macros leave the function with a bare return; open_popup()
    // is void for the same reason.
    void open() {
        screen = h.open<photo_view_playarea>();
        ASSERT_NE(screen, nullptr);
    }
    // Camera press, then the opening's bounce to its end.
    void open_popup() {
        // Needs a closed popup: the tap goes by position, and the dimmed area of an open popup
        // would swallow it. The exact scale of 1 afterwards means the bounce has ended and the
        // popup's buttons stand at their final places.
        h.tap(screen->camera_button);
        h.advance(0.7);
        ASSERT_NE(screen->capture_sprite, nullptr);
        ASSERT_FLOAT_EQ(screen->popup_layer->scale(), 1.0f);
    }
    // Searches without a mark, so the check is not limited to the test's last step.
    void expect_no_missing_asset() { EXPECT_TRUE(h.find("missing asset").empty()); }

    Harness h;
    photo_view_playarea* screen = nullptr;
};

TEST_F(PhotoView, SetUpBuildsTheStartLookAndTheLayers) {
    open();
    struct Worn {
        // A pointer to member lets one table name the layers before a screen is picked;
        // screen->*w.layer in the loop reads the real sprite.
        engine::Sprite* photo_view_playarea::*layer;
        const char* file;
        int z;
    };
    const Worn start_look[] = {
        {&photo_view_playarea::shoe_sprite, "Shoe 10_use.png", 0},
        {&photo_view_playarea::dress_sprite, "Dress 4_Use.png", 5},
        {&photo_view_playarea::neckless_sprite, "Neckless-10_Use.png", 5},
        {&photo_view_playarea::hair_sprite, "Hair-10_Use.png", 6},
        {&photo_view_playarea::earing_sprite, "Earing-10_Use.png", 10},
        {&photo_view_playarea::braclate_sprite, "Braclate 10_Use.png", 500},
    };
    for (const Worn& w : start_look) {
        const engine::Sprite* s = screen->*w.layer;
        ASSERT_NE(s, nullptr) << w.file;
        EXPECT_EQ(s->file(), w.file);
        EXPECT_EQ(s->local_z_order(), w.z) << w.file;
        EXPECT_EQ(s->parent(), screen) << w.file;
    }
    EXPECT_FLOAT_EQ(screen->dress_sprite->position().x, 401.970062f);
    EXPECT_FLOAT_EQ(screen->dress_sprite->position().y, 445.103302f);
    EXPECT_EQ(screen->background->file(), "Dress_I Pad Size.png");
    EXPECT_EQ(screen->background_index, 0);

    ASSERT_NE(Setting_Playarea1, nullptr);
    EXPECT_EQ(Setting_Playarea1->parent(), screen);
    EXPECT_EQ(Setting_Playarea1->local_z_order(), 10);
    ASSERT_NE(screen->popup_layer, nullptr);
    EXPECT_EQ(screen->popup_layer->local_z_order(), 100000);
    // The popup layer exists from the start but is empty and scaled to nothing; the camera press
    // fills it and bounces it up to 1.
    EXPECT_EQ(screen->popup_layer->scale_x(), 0.0f);
    EXPECT_EQ(screen->popup_layer->scale_y(), 0.0f);
    EXPECT_EQ(screen->popup_layer->child_count(), 0u);

    EXPECT_FLOAT_EQ(static_cast<const engine::Node&>(*screen).scale_y(), 0.85f);
    EXPECT_FLOAT_EQ(screen->background->scale_y(), 1.3f);
    // 768 is the width of the design, so the menu waits beyond the right edge.
    EXPECT_GT(screen->video_menu->position().x, 768.0f);
    EXPECT_EQ(screen->video_menu->local_z_order(), 100);
    expect_no_missing_asset();
}

// What the dress-up screen hands on: dress 10 shows the start dress, every other number its own.
TEST_F(PhotoView, WornLayersFollowThePassCounts) {
    struct Case {
        int dress, hair, earing, neckles, braclate, shoes;
        const char* dress_file;
        const char* hair_file;
        const char* earing_file;
        const char* neckless_file;
        const char* braclate_file;
        const char* shoe_file;
    };
    // The first row gives each item a different number, so two mixed-up counts would show as a
    // wrong file. The second row has 10 for both dress and hair: hair gives "Hair-10_Use.png" but
    // the dress gives "Dress 4_Use.png", the same file as dress 4 in the third row.
    const Case cases[] = {
        {9, 3, 1, 7, 2, 5, "Dress 9_Use.png", "Hair-3_Use.png", "Earing-1_Use.png",
         "Neckless-7_Use.png", "Braclate 2_Use.png", "Shoe 5_use.png"},
        {10, 10, 6, 10, 10, 1, "Dress 4_Use.png", "Hair-10_Use.png", "Earing-6_Use.png",
         "Neckless-10_Use.png", "Braclate 10_Use.png", "Shoe 1_use.png"},
        {4, 1, 10, 1, 9, 10, "Dress 4_Use.png", "Hair-1_Use.png", "Earing-10_Use.png",
         "Neckless-1_Use.png", "Braclate 9_Use.png", "Shoe 10_use.png"},
    };
    for (const Case& c : cases) {
        // The counts have to be set before open(), since the layers are chosen while the new view
        // is built. Setting them later would leave the previous look on screen.
        pass_dress_count = c.dress;
        pass_hair_count = c.hair;
        pass_earing_count = c.earing;
        pass_neckles_count = c.neckles;
        pass_braclate_count = c.braclate;
        pass_shoes_count = c.shoes;
        open();
        EXPECT_EQ(screen->dress_sprite->file(), c.dress_file);
        EXPECT_EQ(screen->hair_sprite->file(), c.hair_file);
        EXPECT_EQ(screen->earing_sprite->file(), c.earing_file);
        EXPECT_EQ(screen->neckless_sprite->file(), c.neckless_file);
        EXPECT_EQ(screen->braclate_sprite->file(), c.braclate_file);
        EXPECT_EQ(screen->shoe_sprite->file(), c.shoe_file);
    }
    expect_no_missing_asset();
}

TEST_F(PhotoView, BackgroundButtonCyclesFiveBackgroundsWithABurstEach) {
    open();
    // Six presses for five pictures: the fifth shows Background-5 and puts the index back to 0, so
    // the sixth shows Background-1 again and leaves the index at 1.
    const char* expected[] = {"Background-1.png", "Background-2.png", "Background-3.png",
                              "Background-4.png", "Background-5.png", "Background-1.png"};
    // Taken as a baseline so that particles the view already has do not count as bursts; the last
    // check expects exactly this number again once the bursts have played out.
    const int particles_before = count_kind(*screen, "Particles");
    for (int i = 0; i < 6; ++i) {
        const std::size_t mark = h.mark();
        h.tap(screen->background_button);
        EXPECT_EQ(screen->background->file(), expected[i]) << "change " << i + 1;
        EXPECT_EQ(h.find("sound texture_change.mp3", mark).size(), 1u);
        EXPECT_EQ(h.find("dispatch off", mark).size(), 1u);
        // A second press inside the 0.8 s lock is dropped.
        h.tap(screen->background_button);
        EXPECT_EQ(h.find("sound texture_change.mp3", mark).size(), 1u);
        // Lets the lock run out; without it the next round's first tap would be dropped as well.
        h.advance(0.8);
    }
    EXPECT_EQ(screen->background_index, 1);
    EXPECT_FLOAT_EQ(screen->background_button->scale_x(), 0.9f);
    EXPECT_FLOAT_EQ(screen->background_button->scale_y(), 0.9f);
    // One burst a change; the earlier ones have played out and gone.
    EXPECT_LE(count_kind(*screen, "Particles"), particles_before + 2);
    ASSERT_NE(screen->background_particle, nullptr);
    EXPECT_EQ(screen->background_particle->local_z_order(), 5);
    h.advance(2.0);
    EXPECT_EQ(count_kind(*screen, "Particles"), particles_before);
    expect_no_missing_asset();
}

TEST_F(PhotoView, FifthChangeShowsBackgroundFiveAndResetsTheIndex) {
    open();
    for (int i = 0; i < 5; ++i) {
        h.tap(screen->background_button);
        h.advance(0.8);
    }
    EXPECT_EQ(screen->background->file(), "Background-5.png");
    // Index 0 therefore stands for two states, the start picture before any change and
    // Background-5 after a full round. The index alone does not tell which picture is showing.
    EXPECT_EQ(screen->background_index, 0);
}

TEST_F(PhotoView, CameraFoldsAnOpenPanelBeforeTheShutter) {
    open();
    h.tap(Setting_Playarea1->settings_button);
    ASSERT_TRUE(Setting_Playarea1->panel_open);
    // Long enough for the whole fan to open, as its last button needs 0.5 + 0.2 * 4 = 1.3 s, and
    // for the panel's one-second lock to end.
    h.advance(1.5);

    const std::size_t mark = h.mark();
    h.tap(screen->camera_button);
    EXPECT_FALSE(Setting_Playarea1->panel_open);
    const std::vector<std::string> b = h.bodies(mark);
    // Gives the position of the first line that matches exactly, or b.size() if there is none.
    auto at = [&](const std::string& line) {
        return std::find(b.begin(), b.end(), line) - b.begin();
    };
    const auto ad = at("java AppLovin_FullAd ()V missing");
    const auto tap_sound = at("sound tap_sound.mp3");
    const auto shutter = at("sound camera_Click.wav");
    // Checking the shutter against the size covers all three lines. The next two checks need ad <
    // tap_sound < shutter, and a missing line would sit at b.size(), above the shutter, and break
    // that chain.
    ASSERT_LT(shutter, std::ptrdiff_t(b.size()));
    EXPECT_LT(ad, tap_sound);
    EXPECT_LT(tap_sound, shutter);
    EXPECT_NE(screen->capture_sprite, nullptr);
    EXPECT_TRUE(h.find("dispatch off", mark).empty()); // the camera takes no lock
}

TEST_F(PhotoView, CameraOpensThePopupWithCaptureFrameAndButtons) {
    open();
    h.tap(screen->camera_button);
    ASSERT_NE(screen->capture_sprite, nullptr);
    ASSERT_NE(screen->phone_frame, nullptr);
    EXPECT_EQ(screen->capture_sprite->parent(), screen->popup_layer);
    EXPECT_TRUE(screen->capture_sprite->is_flipped_y());
    EXPECT_EQ(screen->capture_sprite->position(), engine::Vec2(384.0f, 540.0f));
    // At these scales a 768 by 1024 picture covers 384 by about 696 points, narrowed more than it
    // is shortened.
    EXPECT_FLOAT_EQ(screen->capture_sprite->scale_x(), 0.5f);
    EXPECT_FLOAT_EQ(screen->capture_sprite->scale_y(), 0.68f);
    EXPECT_EQ(screen->phone_frame->file(), "IPhone_6S_Rose_Gold.png");
    EXPECT_EQ(screen->phone_frame->position(), engine::Vec2(384.0f, 550.0f));
    EXPECT_EQ(screen->dim_button->opacity(), 150);
    EXPECT_EQ(count_kind(*screen->popup_layer, "Menu"), 6);
    // The controls were hidden for the picture only.
    EXPECT_TRUE(screen->camera_button->is_visible());
    EXPECT_TRUE(screen->background_button->is_visible());
    EXPECT_TRUE(Setting_Playarea1->is_visible());

    // These frames also bring the pixels back and hand them to the writer. Only then does
    // wait_idle() have the picture to wait for, and the frame after it lets the "file" line
    // appear.
    h.advance(0.7);
    EXPECT_FLOAT_EQ(screen->popup_layer->scale(), 1.0f);
    engine::PictureWriter::instance().wait_idle();
    h.frame();
    EXPECT_EQ(h.find("file Image_Save.png").size(), 1u);
    expect_no_missing_asset();
}

TEST_F(PhotoView, DimmedAreaSwallowsTouchesOnTheButtonsBelow) {
    open();
    open_popup();
    const std::size_t mark = h.mark();
    // Taps land at the buttons' positions and do not call their handlers, so whatever lies on top
    // gets them first. The third tap hits a bare spot, to show that touching beside the popup does
    // not close it.
    h.tap(screen->camera_button);
    h.tap(screen->background_button);
    h.tap(700.0f, 100.0f);
    h.advance(0.5);
    EXPECT_TRUE(h.find("camera_Click.wav", mark).empty());
    EXPECT_TRUE(h.find("texture_change.mp3", mark).empty());
    EXPECT_TRUE(h.find("AppLovin_FullAd", mark).empty());
    EXPECT_EQ(screen->background_index, 0);
    EXPECT_FLOAT_EQ(screen->popup_layer->scale(), 1.0f);
}

TEST_F(PhotoView, SharingCallsTheBridgeOncePerPressAndKeepsThePopup) {
    open();
    open_popup();
    struct Share {
        engine::MenuItemImage* photo_view_playarea::*button;
        const char* java_line;
    };
    const Share shares[] = {
        {&photo_view_playarea::facebook_button, "java shareFb ()V missing"},
        {&photo_view_playarea::twitter_button, "java shareTwitter ()V missing"},
    };
    for (const Share& s : shares) {
        const std::size_t mark = h.mark();
        // No time is advanced between the presses, so three bridge calls from three taps show that
        // sharing takes no lock.
        for (int press = 0; press < 3; ++press)
            h.tap(screen->*s.button);
        EXPECT_EQ(h.find(s.java_line, mark).size(), 3u) << s.java_line;
        EXPECT_EQ(h.find("sound click.mp3", mark).size(), 3u) << s.java_line;
        EXPECT_TRUE(h.find("dispatch off", mark).empty());
    }
    h.advance(0.5);
    EXPECT_FLOAT_EQ(screen->popup_layer->scale(), 1.0f);
    EXPECT_NE(screen->capture_sprite, nullptr);
    EXPECT_NE(h.running<photo_view_playarea>(), nullptr);
}

TEST_F(PhotoView, CloseThenCameraGivesAFreshCaptureAndDimming) {
    open();
    open_popup();
    // Kept because the next opening points screen->dim_button at a new item, while the first one
    // is still checked further down.
    engine::MenuItemImage* first_dim = screen->dim_button;
    h.tap(screen->close_button);
    // Both pointers are cleared in the press itself, before the bounce has run; only the scale
    // needs the 0.7 s.
    EXPECT_EQ(screen->capture_sprite, nullptr);
    EXPECT_EQ(screen->phone_frame, nullptr);
    EXPECT_EQ(first_dim->opacity(), 0);
    h.advance(0.7);
    // Compared exactly: the layer's menus stop catching touches at scale 0, and the second
    // open_popup() depends on that.
    EXPECT_EQ(screen->popup_layer->scale(), 0.0f);
    EXPECT_EQ(count_kind(*screen->popup_layer, "Sprite"), 0);

    // With the layer at scale 0 its menus catch nothing: the camera works again.
    const std::size_t mark = h.mark();
    open_popup();
    EXPECT_EQ(h.find("sound camera_Click.wav", mark).size(), 1u);
    EXPECT_EQ(h.find("java AppLovin_FullAd", mark).size(), 1u);
    EXPECT_EQ(count_kind(*screen->popup_layer, "Sprite"), 2);
    EXPECT_EQ(screen->capture_sprite->parent(), screen->popup_layer);
    EXPECT_EQ(screen->dim_button->opacity(), 150);
    EXPECT_EQ(first_dim->opacity(), 0);
    // Closing removes the two sprites but keeps the menus, so the second opening adds its 6 to the
    // 6 already there.
    EXPECT_EQ(count_kind(*screen->popup_layer, "Menu"), 12);

    // The background button is free again too, once the popup is closed.
    h.tap(screen->close_button);
    h.advance(0.7);
    h.tap(screen->background_button);
    EXPECT_EQ(screen->background->file(), "Background-1.png");
    expect_no_missing_asset();
}

TEST_F(PhotoView, ClosePressedTwiceIsHarmless) {
    open();
    open_popup();
    h.tap(screen->close_button);
    // The close button is still under the finger while the popup bounces away.
    h.tap(screen->close_button);
    // A third close, called directly so that it does not depend on a touch hitting the button. The
    // handler has to cope with a null sender and with a capture and frame that are already gone.
    screen->Cancle_popup(nullptr);
    h.advance(1.0);
    EXPECT_EQ(screen->capture_sprite, nullptr);
    EXPECT_EQ(screen->phone_frame, nullptr);
    EXPECT_EQ(screen->popup_layer->scale(), 0.0f);
    EXPECT_EQ(count_kind(*screen->popup_layer, "Sprite"), 0);

    const std::size_t mark = h.mark();
    // Opening once more shows that the repeated closing left the popup usable.
    open_popup();
    EXPECT_EQ(h.find("sound camera_Click.wav", mark).size(), 1u);
}

TEST_F(PhotoView, MenuButtonAndBackKeyReturnToTheChooser) {
    open();
    open_popup();
    std::size_t mark = h.mark();
    h.tap(screen->level_button);
    // One frame is enough for the change of scene here, unlike the settings panel's menu button,
    // which leaves half a second after its press.
    h.frame();
    EXPECT_EQ(h.find("sound click.mp3", mark).size(), 1u);
    EXPECT_NE(h.running<level_screen>(), nullptr);

    // The menu button has replaced the first view, so the back key needs a new one, and a new mark
    // keeps the first half's lines out of the count.
    open();
    mark = h.mark();
    h.key_back();
    h.frame();
    EXPECT_EQ(h.find("log You pressed back button", mark).size(), 1u);
    EXPECT_NE(h.running<level_screen>(), nullptr);
}

// The settings panel goes with its screen, and so does the shared pointer to it; a panel of a
// newer photo view, made before the old one goes, stays.
TEST_F(PhotoView, LeavingClearsThePanelPointer) {
    open();
    ASSERT_NE(Setting_Playarea1, nullptr);
    h.key_back();
    h.frame();
    ASSERT_NE(h.running<level_screen>(), nullptr);
    EXPECT_EQ(Setting_Playarea1, nullptr);

    open();
    const class Setting_Playarea* first = Setting_Playarea1;
    // Built while the old view is still running, so two panels exist at once and the shared
    // pointer has already moved to the new one.
    auto next = photo_view_playarea::createScene(); // its panel is the shared one now
    const class Setting_Playarea* newer = Setting_Playarea1;
    // Both panels are alive here, so different addresses prove that they are two objects.
    ASSERT_NE(newer, first);
    // The old view goes now, and its panel may clear the shared pointer only if that still points
    // to itself. Clearing it regardless would leave the new view without its panel pointer.
    h.run_scene(std::move(next));
    EXPECT_EQ(Setting_Playarea1, newer);
}

} // namespace
