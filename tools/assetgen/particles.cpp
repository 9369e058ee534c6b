/*
 * Builds a fixed set of particle effects, turns an effect into plist text and paints the small
 * sprites the effects use. Each effect starts from one set of burst defaults and overrides what
 * differs, so a changed default reaches every effect that does not set that value itself. The list
 * is built once, on first use, and then shared read-only. An effect knows its sprite only by file
 * name, so that string has to match an entry in the texture table, which pairs the name with the
 * shape and size the painter takes.
 */
#include "particles.h"

#include "paint.h"

#include "formats/particle_plist.h"

#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

ParticleEffect burst(std::string file, std::string texture) {
    // The empty braces zero every number, so fields not set below, such as the accelerations, the
    // colour variances and the start rotation, come out as 0 and not as garbage.
    ParticleEffect e{};
    e.file = std::move(file);
    e.texture = std::move(texture);
    e.max_particles = 60;
    e.duration = 0.4;
    e.emitter_type = formats::kEmitterGravity;
    e.angle = 90;
    // A variance spreads a value both ways: 90 plus or minus 180 runs from -90 to 270 degrees, a
    // full circle. Effects that need a direction narrow this.
    e.angle_var = 180;
    e.speed = 260;
    e.speed_var = 90;
    e.gravity_y = -250;
    e.life = 1.0;
    e.life_var = 0.3;
    e.start_size = 40;
    e.start_size_var = 12;
    e.finish_size = 12;
    e.finish_size_var = 6;
    // Start and finish are opaque white here. The line after the loop takes the finish alpha to 0,
    // so a particle fades out over its life unless an effect sets its own finish colour.
    for (int i = 0; i < 4; ++i)
        e.start[i] = e.finish[i] = 1;
    e.finish[3] = 0;
    e.rotation_end = 360;
    e.rotation_end_var = 180;
    e.source_var_x = e.source_var_y = 10;
    e.blend_src = formats::kBlendSrcAlpha;
    e.blend_dst = formats::kBlendOneMinusSrcAlpha;
    return e;
}

// Writes four doubles, so c must point to a whole RGBA array. For a variance array the same four
// slots hold the spread of each channel.
void colour(double* c, double r, double g, double b, double a) {
    c[0] = r;
    c[1] = g;
    c[2] = b;
    c[3] = a;
}

std::vector<ParticleEffect> make_effects() {
    std::vector<ParticleEffect> v;
    {
        auto e = burst("Complete_Star_Blue_Particle.plist", "particle_star.png");
        e.max_particles = 80;
        colour(e.start, 0.45, 0.72, 1.0, 1);
        colour(e.start_var, 0.1, 0.1, 0.0, 0);
        colour(e.finish, 0.75, 0.9, 1.0, 0);
        // A destination factor of one adds the particle's light to what lies behind, so
        // overlapping stars brighten. The default from burst covers the background instead.
        e.blend_dst = formats::kBlendOne;
        v.push_back(e);
    }
    {
        auto e = burst("ExplodingRing.plist", "particle_ring.png");
        e.max_particles = 120;
        e.duration = 0.1;
        e.speed = 340;
        // Nearly equal speeds and no gravity keep the particles on one expanding circle. At 340
        // units a second for 0.9 seconds they travel about 306 units, and the 0.1 second emission
        // spreads the band by only about 34.
        e.speed_var = 10;
        e.gravity_y = 0;
        e.life = 0.9;
        e.life_var = 0.1;
        e.start_size = 34;
        colour(e.start, 1.0, 0.55, 0.8, 1);
        colour(e.start_var, 0.0, 0.2, 0.2, 0);
        colour(e.finish, 0.7, 0.5, 1.0, 0);
        e.blend_dst = formats::kBlendOne;
        v.push_back(e);
    }
    {
        auto e = burst("ToolCompleteParticle.plist", "particle_sparkle.png");
        e.max_particles = 90;
        colour(e.start, 1.0, 0.86, 0.35, 1);
        colour(e.start_var, 0.0, 0.1, 0.3, 0);
        colour(e.finish, 1.0, 0.6, 0.8, 0);
        e.blend_dst = formats::kBlendOne;
        v.push_back(e);
    }
    {
        // stars drawn in from a wide circle, spinning towards the centre
        auto e = burst("attrection_star.plist", "particle_star.png");
        // In radius mode the max and min radius and the turning rate drive the motion. The speed
        // and gravity that burst filled in are still written to the plist.
        e.emitter_type = formats::kEmitterRadius;
        e.max_particles = 70;
        e.duration = 0.6;
        e.max_radius = 320;
        e.max_radius_var = 40;
        // An end radius of 0 brings every star to the centre, from a start between 280 and 360
        // units out.
        e.min_radius = 0;
        e.rotate_per_second = 200;
        e.rotate_per_second_var = 40;
        e.life = 1.1;
        colour(e.start, 1.0, 0.9, 0.4, 1);
        colour(e.start_var, 0.0, 0.3, 0.5, 0);
        colour(e.finish, 1.0, 0.55, 0.85, 0);
        e.blend_dst = formats::kBlendOne;
        v.push_back(e);
    }
    {
        auto e = burst("dress.plist", "particle_heart.png");
        e.max_particles = 70;
        e.speed = 300;
        e.gravity_y = -300;
        colour(e.start, 1.0, 0.55, 0.78, 1);
        colour(e.start_var, 0.0, 0.3, 0.2, 0);
        colour(e.finish, 0.78, 0.65, 1.0, 0);
        e.rotation_start_var = 30;
        e.rotation_end_var = 60;
        // Ending near 0 replaces the full turn from burst, so the hearts only rock: they start
        // within 30 degrees of upright and end within 60.
        e.rotation_end = 0;
        v.push_back(e);
    }
    {
        auto e = burst("like.plist", "particle_heart.png");
        e.max_particles = 50;
        e.duration = 0.5;
        // Narrows the burst to 50 to 130 degrees, a fan pointing up. The positive gravity below
        // then keeps lifting the hearts instead of pulling them back.
        e.angle_var = 40;
        e.speed = 220;
        e.gravity_y = 60;
        e.start_size = 46;
        colour(e.start, 1.0, 0.35, 0.55, 1);
        colour(e.start_var, 0.0, 0.2, 0.2, 0);
        colour(e.finish, 1.0, 0.7, 0.85, 0);
        e.rotation_end = 0;
        e.rotation_end_var = 40;
        v.push_back(e);
    }
    {
        auto e = burst("eyebrow.plist", "particle_puff.png");
        e.max_particles = 20;
        e.duration = 0.2;
        e.speed = 90;
        e.speed_var = 30;
        e.gravity_y = 80;
        e.life = 0.6;
        e.life_var = 0.2;
        e.start_size = 22;
        e.finish_size = 4;
        colour(e.start, 1.0, 0.85, 0.9, 0.9);
        colour(e.finish, 1.0, 1.0, 1.0, 0);
        v.push_back(e);
    }
    {
        // The lotion's shine follows the applier over the face: golden and pink stars drawn
        // over the skin (added light would turn white on the pale skin and vanish), spread
        // about the applier's pad so the lotion's path shows.
        auto e = burst("multicolor_shine_star copy.plist", "particle_star.png");
        e.max_particles = 90;
        // A duration of -1 means the emitter has no end of its own and runs until it is stopped.
        e.duration = -1;
        e.speed = 30;
        e.speed_var = 20;
        e.gravity_y = 0;
        e.life = 1.6;
        e.life_var = 0.4;
        e.start_size = 34;
        e.start_size_var = 10;
        e.finish_size = 10;
        e.source_var_x = 55;
        e.source_var_y = 45;
        colour(e.start, 1.0, 0.72, 0.25, 1);
        colour(e.start_var, 0.0, 0.25, 0.35, 0);
        colour(e.finish, 1.0, 0.45, 0.7, 0);
        v.push_back(e);
    }
    {
        // the shower head faces down and to the left
        auto e = burst("shower_particle.plist", "particle_drop.png");
        e.max_particles = 120;
        e.duration = -1;
        // 235 degrees counted anticlockwise from the right, with y up, points down and left. At
        // speed 300 a drop starts at about -172 across and -246 down, and in 0.6 seconds it moves
        // about 103 left and 255 down, gravity included.
        e.angle = 235;
        e.angle_var = 12;
        e.speed = 300;
        e.speed_var = 50;
        e.gravity_y = -600;
        e.life = 0.6;
        e.life_var = 0.15;
        e.start_size = 18;
        e.start_size_var = 6;
        e.finish_size = 8;
        e.source_var_x = e.source_var_y = 12;
        colour(e.start, 0.75, 0.9, 1.0, 0.95);
        // The finish alpha stays at 0.2, so drops are still faintly visible when their life ends.
        colour(e.finish, 0.6, 0.85, 1.0, 0.2);
        e.rotation_end = 0;
        // Both rotation values must be cleared, or the drops would tumble with the spin that burst
        // sets.
        e.rotation_end_var = 0;
        v.push_back(e);
    }
    {
        auto e = burst("steam.plist", "particle_puff.png");
        e.max_particles = 40;
        e.duration = -1;
        e.angle = 90;
        e.angle_var = 20;
        e.speed = 80;
        e.speed_var = 20;
        e.gravity_y = 20;
        e.life = 1.6;
        e.life_var = 0.4;
        e.start_size = 60;
        e.start_size_var = 20;
        // The finish size is larger than the start size, so each puff swells from about 60 to 140
        // while its alpha falls from 0.5 to 0.
        e.finish_size = 140;
        e.finish_size_var = 30;
        e.source_var_x = 20;
        e.source_var_y = 6;
        colour(e.start, 1.0, 1.0, 1.0, 0.5);
        colour(e.finish, 1.0, 1.0, 1.0, 0);
        e.rotation_end = 90;
        v.push_back(e);
    }
    return v;
}

} // namespace

const std::vector<ParticleEffect>& particle_effects() {
    // The local static is built on the first call, and later calls return the same vector, so the
    // reference stays valid until the program exits.
    static const std::vector<ParticleEffect> v = make_effects();
    return v;
}

// Writes the effect as one flat plist dictionary, adding key and value pairs to a single string in
// the order of the calls below. Nothing is checked or clamped on the way.
std::string plist_text(const ParticleEffect& e) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                    "<plist version=\"1.0\">\n<dict>\n";
    // Formats one pair with four decimals, so 0.4 becomes 0.4000 and finer differences are rounded
    // away. snprintf cuts off text beyond 159 characters, so a much longer key would need a bigger
    // buffer.
    auto real = [&](const char* key, double v) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "\t<key>%s</key>\n\t<real>%.4f</real>\n", key, v);
        s += buf;
    };
    auto integer = [&](const char* key, int v) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "\t<key>%s</key>\n\t<integer>%d</integer>\n", key, v);
        s += buf;
    };
    namespace key = formats::particle_key;
    real(key::angle, e.angle);
    real(key::angle_variance, e.angle_var);
    // The blend factors and the emitter type are written as integers. The other numbers are
    // written as reals, the particle count included.
    integer(key::blend_destination, e.blend_dst);
    integer(key::blend_source, e.blend_src);
    real(key::duration, e.duration);
    integer(key::emitter_type, e.emitter_type);
    for (int i = 0; i < 4; ++i)
        real(key::finish_color[i], e.finish[i]);
    for (int i = 0; i < 4; ++i)
        real(key::finish_color_variance[i], e.finish_var[i]);
    real(key::finish_size, e.finish_size);
    real(key::finish_size_variance, e.finish_size_var);
    real(key::gravity_x, e.gravity_x);
    real(key::gravity_y, e.gravity_y);
    real(key::max_particles, e.max_particles);
    real(key::max_radius, e.max_radius);
    real(key::max_radius_variance, e.max_radius_var);
    real(key::min_radius, e.min_radius);
    real(key::min_radius_variance, e.min_radius_var);
    real(key::lifespan, e.life);
    real(key::lifespan_variance, e.life_var);
    real(key::radial_accel_variance, e.radial_accel_var);
    real(key::radial_acceleration, e.radial_accel);
    real(key::rotate_per_second, e.rotate_per_second);
    real(key::rotate_per_second_variance, e.rotate_per_second_var);
    real(key::rotation_end, e.rotation_end);
    real(key::rotation_end_variance, e.rotation_end_var);
    real(key::rotation_start, e.rotation_start);
    real(key::rotation_start_variance, e.rotation_start_var);
    real(key::source_position_variance_x, e.source_var_x);
    real(key::source_position_variance_y, e.source_var_y);
    // The source position is fixed at 0, so the spawn area is set by the source variances alone,
    // centred on the emitter.
    real(key::source_position_x, 0);
    real(key::source_position_y, 0);
    real(key::speed, e.speed);
    real(key::speed_variance, e.speed_var);
    for (int i = 0; i < 4; ++i)
        real(key::start_color[i], e.start[i]);
    for (int i = 0; i < 4; ++i)
        real(key::start_color_variance[i], e.start_var[i]);
    real(key::start_size, e.start_size);
    real(key::start_size_variance, e.start_size_var);
    real(key::tangential_accel_variance, e.tangential_accel_var);
    real(key::tangential_acceleration, e.tangential_accel);
    s += std::string("\t<key>") + key::texture_file_name + "</key>\n\t<string>" + e.texture +
         "</string>\n";
    s += "</dict>\n</plist>\n";
    return s;
}

// The names here are the ones the effects refer to. Renaming a sprite means changing both places.
const std::vector<ParticleTexture>& particle_textures() {
    static const std::vector<ParticleTexture> v = {
        {"particle_star.png", Sprite::star, 64}, {"particle_heart.png", Sprite::heart, 64},
        {"particle_ring.png", Sprite::ring, 64}, {"particle_drop.png", Sprite::drop, 32},
        {"particle_puff.png", Sprite::puff, 64}, {"particle_sparkle.png", Sprite::sparkle, 64},
    };
    return v;
}

// Textures are white so that the emitter's colours tint them.
void draw_particle_texture(cairo_t* cr, int size, Sprite sprite) {
    // The radius leaves 2 pixels free on each side: 30 on a 64 pixel canvas and 14 on a 32 pixel
    // one.
    double c = size / 2.0, r = size / 2.0 - 2;
    switch (sprite) {
    case Sprite::star:
        star_path(cr, c, c, r, r * 0.45, 5);
        fill_rgrad(cr, Color{1, 1, 1, 1}, Color{0.9, 0.9, 0.9, 1}, c, c, r);
        // fill_rgrad keeps the path, so this stroke follows the star just filled, and cairo_stroke
        // then clears it. The cases that end on a fill need cairo_new_path for the same purpose.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    case Sprite::heart:
        heart_path(cr, c, c + r * 0.05, r * 1.8);
        fill_rgrad(cr, Color{1, 1, 1, 1}, Color{0.92, 0.92, 0.92, 1}, c - r * 0.3, c - r * 0.3, r);
        cairo_new_path(cr);
        break;
    case Sprite::ring:
        ellipse(cr, c, c, r * 0.75, r * 0.75);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        // The line is centred on the circle. With r at 30, the radius is 22.5 and the width 9, so
        // the band runs from 18 to 27.
        cairo_set_line_width(cr, r * 0.3);
        cairo_stroke(cr);
        break;
    case Sprite::drop:
        cairo_move_to(cr, c, 2);
        cairo_curve_to(cr, c + r * 0.3, c * 0.6, c + r * 0.75, c, c + r * 0.75, c * 1.3);
        // With y down, an arc from 0 to pi passes through the bottom. On a 32 pixel canvas it is
        // centred at y 20.8 with radius 10.5, so it ends at 31.3, just inside the edge.
        cairo_arc(cr, c, c * 1.3, r * 0.75, 0, M_PI);
        cairo_curve_to(cr, c - r * 0.75, c, c - r * 0.3, c * 0.6, c, 2);
        cairo_close_path(cr);
        fill_rgrad(cr, Color{1, 1, 1, 1}, Color{1, 1, 1, 0.7}, c - 3, c * 1.2, r);
        cairo_new_path(cr);
        break;
    case Sprite::puff:
        ellipse(cr, c, c, r, r);
        fill_rgrad(cr, Color{1, 1, 1, 0.9}, Color{1, 1, 1, 0}, c, c, r);
        cairo_new_path(cr);
        break;
    case Sprite::sparkle:
        ellipse(cr, c, c, r * 0.5, r * 0.5);
        fill_rgrad(cr, Color{1, 1, 1, 1}, Color{1, 1, 1, 0}, c, c, r * 0.5);
        // The round glow must be cleared before the star is traced, or the second fill would paint
        // both shapes.
        cairo_new_path(cr);
        star_path(cr, c, c, r, r * 0.18, 4);
        fill_rgrad(cr, Color{1, 1, 1, 1}, Color{1, 1, 1, 0.3}, c, c, r);
        cairo_new_path(cr);
        break;
    }
}

} // namespace assetgen
