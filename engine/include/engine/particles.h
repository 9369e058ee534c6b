// Particle systems loaded from the engine's particle plist format.
//
// Keys (a top-level dict; reals unless noted): maxParticles, duration (-1: forever),
// emitterType (0 gravity, 1 radius), angle, angleVariance, speed, speedVariance, gravityx,
// gravityy, radialAcceleration, radialAccelVariance, tangentialAcceleration,
// tangentialAccelVariance, particleLifespan, particleLifespanVariance, startParticleSize,
// startParticleSizeVariance, finishParticleSize, finishParticleSizeVariance,
// start/finishColor{Red,Green,Blue,Alpha} and start/finishColorVariance{...} (0..1),
// rotationStart, rotationStartVariance, rotationEnd, rotationEndVariance, sourcePositionx,
// sourcePositiony, sourcePositionVariancex, sourcePositionVariancey, maxRadius,
// maxRadiusVariance, minRadius, minRadiusVariance, rotatePerSecond, rotatePerSecondVariance,
// blendFuncSource, blendFuncDestination (GL enums), textureFileName (base name only, resolved
// in the asset folder) or textureImageData (base64 of gzip'd PNG; inflated size capped).
// Missing keys take defaults; counts are clamped to kMaxParticles.
//
// Space: a system created from a file starts at the file's source position (the game then
// places it where it wants); particles are emitted around the node's origin, within the
// source position variance, and live in the node's own space: moving, scaling or rotating
// the node later carries its live particles along.
// Emission: max_particles / life particles a second while active; duration -1 emits forever,
// else the system stops emitting after `duration` seconds. Random values come from the
// particle stream (particle_random_minus1_1), so a run is repeatable under a seed.
// Caps: a system holds at most max_particles (itself at most kMaxParticles) and is born at most
// kMaxEmittedPerSecond particles a second; all systems together hold at most
// kMaxLiveParticles (a system emits only while there is room).
// A finished system (not emitting, no live particles) does nothing in update() and draws
// nothing; with auto-remove on it removes itself from its parent. Auto-remove starts on for a
// burst (a finite duration), off for a system that emits forever.
// Files: each is read and parsed once while it stays the same file (device, inode, size and
// times); a bad one is remembered too.
// Textures are straight alpha: a file asking for premultiplied blending (GL_ONE,
// GL_ONE_MINUS_SRC_ALPHA) is drawn with normal blending instead.
#pragma once

#include "engine/backend.h"
#include "engine/node.h"
#include "engine/plist.h"
#include "engine/texture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

inline constexpr int kMaxParticles = 2000;
inline constexpr float kMaxEmittedPerSecond = 2000.0f;
inline constexpr std::size_t kMaxLiveParticles = 8000;
inline constexpr std::size_t kMaxInflatedTextureBytes = 4u << 20;

struct ParticleConfig {
    int max_particles = 50;
    float duration = -1.0f;
    int emitter_type = 0;
    float angle = 90, angle_var = 0;
    float speed = 0, speed_var = 0;
    Vec2 gravity;
    float radial_accel = 0, radial_accel_var = 0;
    float tangential_accel = 0, tangential_accel_var = 0;
    float life = 1, life_var = 0;
    float start_size = 10, start_size_var = 0, end_size = 10, end_size_var = 0;
    float start_color[4] = {1, 1, 1, 1}, start_color_var[4] = {0, 0, 0, 0};
    float end_color[4] = {1, 1, 1, 0}, end_color_var[4] = {0, 0, 0, 0};
    float start_spin = 0, start_spin_var = 0, end_spin = 0, end_spin_var = 0;
    Vec2 source_position, source_position_var;
    float max_radius = 0, max_radius_var = 0, min_radius = 0, min_radius_var = 0;
    float rotate_per_second = 0, rotate_per_second_var = 0;
    BlendFunc blend;
    std::string texture_file;                      // base name, or "" when the picture is embedded
    std::shared_ptr<const Image> embedded_texture; // decoded textureImageData, or null
};

// Reads a particle description; nothing (with a reason) for malformed input: a key of the
// wrong type, a non-finite number, an unknown emitter type or blend factor, or texture data
// that is not strict base64, inflates beyond kMaxInflatedTextureBytes or is no image.
std::optional<ParticleConfig> parse_particle_config(const PlistValue& root, std::string* error);

class ParticleSystem : public Node {
public:
    // Loads `plist_file` from the asset folder; null when it is missing or malformed, with one
    // log line for the first such attempt of each file.
    static std::unique_ptr<ParticleSystem> create(const std::string& plist_file);
    // A system from a description already read; `name` is what the tree dump shows. The
    // picture is textureFileName when that file exists in the asset folder, else the embedded
    // image, else the texture cache's answer for the name (a logged placeholder); with neither
    // name nor image, particles are plain squares.
    static std::unique_ptr<ParticleSystem> create(const ParticleConfig& config, std::string name);

    ~ParticleSystem() override;

    // Particle files read and parsed so far (a file is parsed again only once it changed).
    static std::size_t files_parsed();
    // Forgets every file read, so the next create() of each reads it again.
    static void clear_file_cache();
    // Live particles of every system there is.
    static std::size_t live_particles();

    const char* kind() const override { return "Particles"; }
    std::string dump_name() const override { return file_; }

    // Stops emitting; live particles finish their lives.
    void stop_system();
    // Starts emitting again from the beginning.
    void reset_system();
    bool is_active() const { return active_; }
    // Live particles.
    int particle_count() const { return int(particles_.size()); }
    // True when the system stopped emitting and every particle has died.
    bool is_finished() const { return !active_ && particles_.empty(); }
    // The picture the particles are drawn with (null for plain squares).
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // When true, a finished system with no live particles removes itself (see above).
    void set_auto_remove_on_finish(bool r) { auto_remove_ = r; }
    // The description the system runs (counts already clamped).
    const ParticleConfig& config() const { return config_; }
    // Seconds of emission from the start (-1: forever).
    void set_duration(float d) { config_.duration = d; }

    void update(float dt) override;
    void draw(DrawList& list, const Affine& world) const override;
    void on_enter() override;

private:
    struct Particle {
        Vec2 pos, dir;
        float radial_accel, tangential_accel;
        float color[4], color_delta[4];
        float size, size_delta, rotation, rotation_delta;
        float life;
        float angle, degrees_per_second, radius, radius_delta;
    };
    void emit_one();

    ParticleConfig config_;
    std::string file_;
    std::shared_ptr<Texture> texture_;
    std::vector<Particle> particles_;
    float emit_counter_ = 0, elapsed_ = 0;
    bool active_ = true;
    bool auto_remove_ = false;
};

} // namespace engine
