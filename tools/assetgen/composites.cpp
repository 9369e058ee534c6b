/*
 * Describes whole screens as named scenes, each a title paired with a function that paints many
 * single images onto a cairo context. Building the list draws nothing; the work happens when a
 * scene's function is called with a context. Images are painted in the order written, so later
 * ones cover earlier ones and moving a line changes what is hidden. Positions are image centres in
 * a design space 1024 units high with y pointing up, turned into cairo's downward y in one place.
 */
#include "composites.h"

#include "manifest.h"

namespace assetgen {

namespace {

// Paints image `name` with its centre at design point (x, y) and the given scales.
void place(cairo_t* cr, const std::string& name, double x, double y, double sx = 1, double sy = 1) {
    // An unknown name, or an asset that is not an image, is skipped without a message. The names
    // must match the manifest to the letter, odd spaces and apostrophes included; a renamed asset
    // just goes missing from the scene.
    const Asset* a = find_asset(name);
    if (!a || a->kind != Kind::image)
        return;
    // The surface belongs to this call and is released at its end. Nothing is kept between calls,
    // so an image placed six times is rendered six times.
    cairo_surface_t* s = render(*a);
    // Save and restore keep the shift and scale of this image from piling up on the next one.
    cairo_save(cr);
    // Only the position is flipped, the picture stays upright: design y 960 lands 64 units below
    // the top.
    cairo_translate(cr, x, 1024 - y);
    // Scaling after the shift works about the image's centre, so the centre stays on (x, y) at any
    // scale. Negative factors mirror.
    cairo_scale(cr, sx, sy);
    // Puts the image's centre on the origin: one of 100 x 60 starts at (-50, -30).
    cairo_set_source_surface(cr, s, -a->width / 2.0, -a->height / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

} // namespace

// The functions capture nothing, so they stay valid after this returns. A new scene needs only
// another entry here.
std::vector<Composite> composites() {
    std::vector<Composite> v;
    v.push_back({"spa (unsquashed)", [](cairo_t* cr) {
                     // The background goes first, since it would cover anything painted before it.
                     place(cr, "spa_I Pad Size.png", 384, 512);
                     // Eye whites and eyeballs come before the character, so they show only where
                     // the character image is transparent.
                     place(cr, "Eye White part.png", 368.025818, 708.677002);
                     place(cr, "Left Eye Balla.png", 274.179962, 704.683533);
                     place(cr, "Right Eye Ball.png", 466.863495, 705.681885);
                     place(cr, "spa_character.png", 373.017639, 552.9328);
                     place(cr, "Towel.png", 368.025818, 842.457214);
                     place(cr, "Lips.png", 374.015961, 553.931152);
                     place(cr, "Penal.png", 384, 57);
                     place(cr, "Penal.png", 384.997955, 200.483749);
                     place(cr, "Face-Dirty-Mask.png", 372.019257, 667.744202);
                     place(cr, "Hair-1_Left-Eye-Brow'.png", 248.222595, 800.526123);
                     place(cr, "Hair-2_Left-Eye-Brow.png", 293.148804, 783.554016);
                     // Both factors negative turn the image by 180 degrees about its centre.
                     place(cr, "hair-3_Left-Eye-Brow.png", 303.132416, 785.55072, -1, -1);
                     place(cr, "Hair-1_Right-Wyw-Brow.png", 445.897919, 783.554016);
                     place(cr, "Hair-2_Right-Eye-Brow.png", 475.848755, 793.537598);
                     place(cr, "Hair-3_Right-Eye-Brow.png", 517.779846, 788.545776);
                     // The same six points serve two passes. Painting all the first images before
                     // all the second ones keeps any of the first from covering a neighbour's
                     // second where they overlap.
                     const double pts[6][2] = {{253.2, 650.7}, {296.1, 585.8}, {496.8, 650.7},
                                               {436.9, 545.9}, {393.0, 685.7}, {408.0, 840.4}};
                     for (auto& p : pts)
                         place(cr, "Pimple-Dots'.png", p[0], p[1]);
                     for (auto& p : pts)
                         place(cr, "Pimple.png", p[0], p[1]);
                     place(cr, "Left Eye Dark part.png", 270.186523, 690.719604);
                     place(cr, "Right Eye Dark Part.png", 472.853668, 690.718018);
                     // Painted after the face layers, so the drops lie on top of them; the tools
                     // that follow can cover the drops.
                     const double drops[10][2] = {{318.1, 808.5}, {384.0, 805.5}, {454.9, 814.5},
                                                  {505.8, 604.8}, {463.9, 537.0}, {330.1, 509.0},
                                                  {270.2, 564.9}, {299.1, 632.8}, {381.0, 630.8},
                                                  {377.0, 726.6}};
                     for (auto& p : drops)
                         place(cr, "Water_Drop.png", p[0], p[1]);
                     place(cr, "Face Mask Cream .png", 140.4, 230.4);
                     place(cr, "Shower.png", 414.9, 250.5);
                     place(cr, "Towle penal.png", 665.5, 205.5);
                     place(cr, "LEft Cuce Use.png", 276.176697, 705.681885);
                     // Set relative to the first of the six points above, 110 to the right and 15
                     // lower, giving (363.2, 635.7). The numbers are repeated here, so move both
                     // together.
                     place(cr, "Pimple Remover_Use.png", 253.2 + 110, 650.7 - 15);
                     place(cr, "Setting-Button.png", 60, 960, 1.2, 1.2);
                 }});
    v.push_back({"makeup (unsquashed)", [](cairo_t* cr) {
                     place(cr, "makeup_I-Pad-Size.png", 384, 512);
                     // As in the first scene, the eye layers lie beneath the character; shadow and
                     // lashes follow it and lie on top.
                     place(cr, "Eye-White-Part.png", 360.03894, 674.726135);
                     place(cr, "Lence 4_Use.png", 362.035675, 674.732727);
                     place(cr, "makeup_Character.png", 365, 523);
                     place(cr, "Eye Shadow 1_Use.png", 362.035675, 692.703186);
                     place(cr, "Eye Lash 4_Use.png", 360, 675);
                     place(cr, "Neckless 3_Use.png", 383.999573, 217.483749);
                     place(cr, "makeupHair 4_Use.png", 376.00943, 504.011505);
                     place(cr, "Lips 1_Use.png", 367.027466, 524.978699);
                     place(cr, "Blusher 1_Use.png", 368.0242, 556.92627);
                     // The same panel twice, 139 units apart, the upper copy painted over the
                     // lower where they meet.
                     place(cr, "Bottom-Penall.png", 384, 20.578857);
                     place(cr, "Bottom-Penall.png", 384, 159.578857);
                     place(cr, "down_panal_next_button.png", 735.422363, 310.334534);
                     place(cr, "Lence-Tool-Penal.png", 150, 190);
                     place(cr, "Eye-Lash-Tool-Penal.png", 370, 230);
                     place(cr, "Eye-Shadow-Tool.png", 650, 200);
                     // Squeezed to 80% of its height only. It has to come before the five slot
                     // images, which lie on it.
                     place(cr, "Side-Penal.png", 700, 680, 1, 0.8);
                     // Slot centres from top to bottom, 115 apart.
                     const double slots[5] = {925, 810, 695, 580, 465};
                     // The loop counts from 0 but the asset names from 1, hence i + 1.
                     for (int i = 0; i < 5; ++i)
                         place(cr, fmt("Lence %d_Penal.png", i + 1), 715, slots[i]);
                     place(cr, "dress_up_next_button.png", 725.437134, 370);
                     place(cr, "Earing 10_Use.png", 371.020905, 516.991821);
                 }});
    // Here the character comes before the eye layers, unlike in the two scenes above, so eyes,
    // blusher and lips are painted onto it.
    v.push_back({"dress-up (unsquashed)", [](cairo_t* cr) {
                     place(cr, "Dress_I Pad Size.png", 384, 512);
                     place(cr, "dress_Character.png", 384, 520);
                     place(cr, "Eye-Shadow-8_Use.png", 395.979919, 924.322815);
                     place(cr, "dress_Eye-White-Part.png", 395.979919, 919.330933);
                     place(cr, "Eye-Lash-1_Use.png", 396.978241, 919.330933);
                     place(cr, "Blusher-1_Use.png", 397.976654, 890.378479);
                     place(cr, "Left-Eye-Ball.png", 373.017639, 918.332642);
                     place(cr, "Right-Eye-Ball.png", 418.94223, 918.332642);
                     place(cr, "Lips-1_Use.png", 396.978241, 879.396606);
                     // Clothing order matters: the dress can cover the shoes, the necklace lies
                     // over the dress, the hair over the necklace and the earrings over the hair.
                     place(cr, "Shoe 3_use.png", 460.873352, 146.600174);
                     place(cr, "Dress 4_Use.png", 398.974976, 445.109894);
                     place(cr, "Neckless-8_Use.png", 399.974976, 793.539185);
                     place(cr, "Hair-8_Use.png", 399.973328, 875.403137);
                     place(cr, "Earing-4_Use.png", 396.978241, 876.401489);
                     place(cr, "Braclate 10_Use.png", 395, 977);
                     const char* cats[6] = {"Dress button.png",    "Earing Button.png",
                                            "Hair Button.png",     "Neckless button.png",
                                            "Braclate Button.png", "Shoe_Buttoon.png"};
                     // A column of six from y = 820 down to 820 - 5 x 130 = 170, in the order of
                     // the array.
                     for (int i = 0; i < 6; ++i)
                         place(cr, cats[i], 70, 820 - i * 130);
                     place(cr, "Side-Penal.png", 700, 500, 1, 0.9);
                     // Uneven steps of 130, 125, 120 and 120, so the positions are listed instead
                     // of computed. The images are shrunk to 60% about their centres.
                     const double slots[5] = {750, 620, 495, 375, 255};
                     for (int i = 0; i < 5; ++i)
                         place(cr, fmt("Dress %d_Penal.png", i + 1), 715, slots[i], 0.6, 0.6);
                     place(cr, "dress_up_next_button.png", 726.437134, 170.559189);
                     place(cr, "Next.png", 710, 960);
                     place(cr, "Setting-Button.png", 60, 960, 1.2, 1.2);
                 }});
    // The shortest scene: the background, then the images laid over it, with the buttons last so
    // that nothing covers them.
    v.push_back({"title (unsquashed)", [](cairo_t* cr) {
                     place(cr, "main_bg.png", 384, 512);
                     place(cr, "Velmora.png", 411.920868, 870.440857);
                     place(cr, "Character-1.png", 271, 300);
                     place(cr, "Play-Button.png", 384, 200);
                     place(cr, "Setting-Button.png", 700, 200, 1.2, 1.2);
                 }});
    return v;
}

} // namespace assetgen
