// Particle effects: the plists in the engine's particle format and their small textures.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

// A plain aggregate with no default values, so create it with empty braces to start from zeros.
// The _var fields hold the spread around the value they are named after.
struct ParticleEffect {
    std::string file;
    std::string texture;
    double max_particles, duration;
    int emitter_type; // 0 gravity, 1 radius
    double angle, angle_var, speed, speed_var, gravity_x, gravity_y;
    double radial_accel, radial_accel_var, tangential_accel, tangential_accel_var;
    double life, life_var, start_size, start_size_var, finish_size, finish_size_var;
    // Channels are red, green, blue, alpha, from 0 to 1.
    double start[4], start_var[4], finish[4], finish_var[4];
    double rotation_start, rotation_start_var, rotation_end, rotation_end_var;
    double source_var_x, source_var_y;
    // These values matter to the radius emitter only.
    double max_radius, max_radius_var, min_radius, min_radius_var, rotate_per_second,
        rotate_per_second_var;
    int blend_src, blend_dst;
};

const std::vector<ParticleEffect>& particle_effects();
std::string plist_text(const ParticleEffect& e);

enum class Sprite { star, heart, ring, drop, puff, sparkle };
struct ParticleTexture {
    std::string file;
    Sprite sprite;
    int size;
};
const std::vector<ParticleTexture>& particle_textures();
// Paints a square of side size from the origin and leaves the current path empty.
void draw_particle_texture(cairo_t* cr, int size, Sprite sprite);

} // namespace assetgen
