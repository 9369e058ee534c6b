// The particle description, a property list (plist) dictionary: its keys, the emitter types
// and the blend factors it names. The generator writes these files, the engine reads them.
#pragma once

#include <cstdint>

namespace formats {

// emitterType: particles thrown out under gravity, or turning about the source.
inline constexpr int kEmitterGravity = 0;
inline constexpr int kEmitterRadius = 1;

// blendFuncSource and blendFuncDestination hold GL blend factors by their GL enum values.
inline constexpr std::uint32_t kBlendZero = 0;                  // GL_ZERO
inline constexpr std::uint32_t kBlendOne = 1;                   // GL_ONE
inline constexpr std::uint32_t kBlendSrcAlpha = 0x0302;         // GL_SRC_ALPHA
inline constexpr std::uint32_t kBlendOneMinusSrcAlpha = 0x0303; // GL_ONE_MINUS_SRC_ALPHA

// Whether a number names a blend factor: GL_ZERO, GL_ONE, GL_SRC_COLOR .. GL_SRC_ALPHA_SATURATE,
// GL_CONSTANT_COLOR .. GL_ONE_MINUS_CONSTANT_ALPHA.
constexpr bool is_blend_factor(double v) {
    return v == 0 || v == 1 || (v >= 0x0300 && v <= 0x0308) || (v >= 0x8001 && v <= 0x8004);
}

// The keys. Numbers are reals unless noted; a colour is four keys, red, green, blue, alpha.
namespace particle_key {

inline constexpr char max_particles[] = "maxParticles";
inline constexpr char emitter_type[] = "emitterType";               // integer
inline constexpr char blend_source[] = "blendFuncSource";           // integer
inline constexpr char blend_destination[] = "blendFuncDestination"; // integer
inline constexpr char texture_file_name[] = "textureFileName";      // string: a base name
inline constexpr char texture_image_data[] = "textureImageData";    // the texture bytes, base64

inline constexpr char duration[] = "duration"; // seconds; -1 emits for ever
inline constexpr char angle[] = "angle";
inline constexpr char angle_variance[] = "angleVariance";
inline constexpr char speed[] = "speed";
inline constexpr char speed_variance[] = "speedVariance";
inline constexpr char gravity_x[] = "gravityx";
inline constexpr char gravity_y[] = "gravityy";
inline constexpr char radial_acceleration[] = "radialAcceleration";
inline constexpr char radial_accel_variance[] = "radialAccelVariance";
inline constexpr char tangential_acceleration[] = "tangentialAcceleration";
inline constexpr char tangential_accel_variance[] = "tangentialAccelVariance";
inline constexpr char lifespan[] = "particleLifespan";
inline constexpr char lifespan_variance[] = "particleLifespanVariance";
inline constexpr char start_size[] = "startParticleSize";
inline constexpr char start_size_variance[] = "startParticleSizeVariance";
inline constexpr char finish_size[] = "finishParticleSize";
inline constexpr char finish_size_variance[] = "finishParticleSizeVariance";
inline constexpr const char* start_color[4] = {"startColorRed", "startColorGreen", "startColorBlue",
                                               "startColorAlpha"};
inline constexpr const char* start_color_variance[4] = {
    "startColorVarianceRed", "startColorVarianceGreen", "startColorVarianceBlue",
    "startColorVarianceAlpha"};
inline constexpr const char* finish_color[4] = {"finishColorRed", "finishColorGreen",
                                                "finishColorBlue", "finishColorAlpha"};
inline constexpr const char* finish_color_variance[4] = {
    "finishColorVarianceRed", "finishColorVarianceGreen", "finishColorVarianceBlue",
    "finishColorVarianceAlpha"};
inline constexpr char rotation_start[] = "rotationStart";
inline constexpr char rotation_start_variance[] = "rotationStartVariance";
inline constexpr char rotation_end[] = "rotationEnd";
inline constexpr char rotation_end_variance[] = "rotationEndVariance";
inline constexpr char source_position_x[] = "sourcePositionx";
inline constexpr char source_position_y[] = "sourcePositiony";
inline constexpr char source_position_variance_x[] = "sourcePositionVariancex";
inline constexpr char source_position_variance_y[] = "sourcePositionVariancey";
// Radius mode.
inline constexpr char max_radius[] = "maxRadius";
inline constexpr char max_radius_variance[] = "maxRadiusVariance";
inline constexpr char min_radius[] = "minRadius";
inline constexpr char min_radius_variance[] = "minRadiusVariance";
inline constexpr char rotate_per_second[] = "rotatePerSecond";
inline constexpr char rotate_per_second_variance[] = "rotatePerSecondVariance";

} // namespace particle_key

} // namespace formats
