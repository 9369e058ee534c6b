// The particle simulation: emission, motion, the caps and drawing. The description is read
// by particle_config.cpp, and each file once by particle_files.cpp.
#include "engine/particles.h"
#include "engine/engine.h"

#include "particle_files.h"

#include "engine/director.h"
#include "engine/files.h"
#include "engine/random.h"

#include "formats/particle_plist.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// Simulates and draws particle systems. create() takes a cached or given description, settles its
// limits, texture and blending, and on_enter() schedules the updates. Each update() first gives
// birth through emit_one(), then ages and moves the particles, and finally takes a finished burst
// out of its parent; draw() turns what is left into one quad per particle. All systems share the
// live_particles count in particle_files(), so wherever particles_ grows or shrinks the count must
// change by the same amount, or the common cap drifts.
std::size_t ParticleSystem::files_parsed() {
    return particle_files().files_parsed;
}

// Forgets the parsed descriptions only. The files_parsed count and the set of reported paths stay,
// so a bad file is parsed again but not logged again. Running systems keep their own copy of the
// config.
void ParticleSystem::clear_file_cache() {
    particle_files().parsed.clear();
}

std::size_t ParticleSystem::live_particles() {
    return particle_files().live_particles;
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plist_file) {
    const std::shared_ptr<const ParticleConfig> config = cached_particle_file(plist_file);
    if (!config)
        return nullptr;
    auto system = create(*config, plist_file);
    // Particle positions are relative to the node, so the file's source position is applied once,
    // to the node. The overload taking a config leaves the position to its caller.
    system->set_position(config->source_position);
    return system;
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(const ParticleConfig& config,
                                                       std::string name) {
    auto system = std::make_unique<ParticleSystem>();
    system->config_ = config;
    // Clamped again because a config can be built by hand without the parser. At least 1 is
    // needed, as update() divides by it.
    system->config_.max_particles = std::clamp(config.max_particles, 1, kMaxParticles);
    system->file_ = std::move(name);
    // A burst (emission with an end) goes once its last particle has.
    system->auto_remove_ = config.duration >= 0;
    TextureCache& cache = current_engine().texture_cache();
    // A named file wins when it exists or when there is no embedded picture to use instead. A name
    // whose file is missing gives way to the embedded picture, cached under the system's own name.
    const std::string& file = system->config_.texture_file;
    const std::shared_ptr<const Image>& embedded = system->config_.embedded_texture;
    const bool has_embedded = embedded && !embedded->empty();
    if (!file.empty() && (!has_embedded || file_exists(asset_path(file))))
        system->texture_ = cache.get(file);
    else if (has_embedded)
        system->texture_ = cache.from_image(system->file_, *embedded);
    // Our pictures are not premultiplied: premultiplied blending would brighten the edges.
    if (system->config_.blend == BlendFunc{formats::kBlendOne, formats::kBlendOneMinusSrcAlpha})
        system->config_.blend = BlendFunc::normal();
    // Reserving the full count up front means emit_one() never reallocates, since update() stops
    // births at this size.
    system->particles_.reserve(std::size_t(system->config_.max_particles));
    return system;
}

// Hands this system's particles back to the shared count; without it, each system destroyed early
// would use up part of the common cap for good.
ParticleSystem::~ParticleSystem() {
    particle_files().live_particles -= particles_.size();
}

void ParticleSystem::on_enter() {
    Node::on_enter();
    schedule_update();
}

// Ends births only: particles already alive keep moving until their life runs out.
void ParticleSystem::stop_system() {
    active_ = false;
    emit_counter_ = 0;
}

void ParticleSystem::reset_system() {
    active_ = true;
    elapsed_ = 0;
    emit_counter_ = 0;
    // Must come before the clear, which sets the size to 0.
    particle_files().live_particles -= particles_.size();
    particles_.clear();
}

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

float rnd() {
    return particle_random_minus1_1();
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

void ParticleSystem::emit_one() {
    const ParticleConfig& c = config_;
    Particle p{};
    // Variance can push the life below zero: life 1 with variance 2 and a draw of -1 gives -1,
    // raised to 0. Such a particle gets an inverse of 0 instead of a division by zero, and the
    // motion loop of the same update drops it.
    p.life = std::max(0.0f, c.life + c.life_var * rnd());
    const float inv_life = p.life > 0 ? 1.0f / p.life : 0.0f;

    p.pos = {c.source_position_var.x * rnd(), c.source_position_var.y * rnd()};

    // Both ends are clamped before the rate is taken, so the colour stays in range along the way.
    // From 0.2 to 1.0 over 2 seconds the rate is 0.4 per second.
    for (int i = 0; i < 4; ++i) {
        const float start = clamp01(c.start_color[i] + c.start_color_var[i] * rnd());
        const float end = clamp01(c.end_color[i] + c.end_color_var[i] * rnd());
        p.color[i] = start;
        p.color_delta[i] = (end - start) * inv_life;
    }

    const float start_size = std::max(0.0f, c.start_size + c.start_size_var * rnd());
    p.size = start_size;
    // A finish size of -1 means "keep the start size".
    if (c.end_size == -1.0f) {
        p.size_delta = 0;
    } else {
        const float end_size = std::max(0.0f, c.end_size + c.end_size_var * rnd());
        p.size_delta = (end_size - start_size) * inv_life;
    }

    const float start_spin = c.start_spin + c.start_spin_var * rnd();
    const float end_spin = c.end_spin + c.end_spin_var * rnd();
    p.rotation = start_spin;
    p.rotation_delta = (end_spin - start_spin) * inv_life;

    const float angle = (c.angle + c.angle_var * rnd()) * kDegToRad;
    if (c.emitter_type == 0) {
        const float speed = c.speed + c.speed_var * rnd();
        p.dir = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radial_accel = c.radial_accel + c.radial_accel_var * rnd();
        p.tangential_accel = c.tangential_accel + c.tangential_accel_var * rnd();
    } else {
        const float start_radius = c.max_radius + c.max_radius_var * rnd();
        const float end_radius = c.min_radius + c.min_radius_var * rnd();
        p.radius = start_radius;
        // A min_radius of exactly -1 keeps the start radius for the whole life, as -1 does for the
        // finish size.
        p.radius_delta = c.min_radius == -1.0f ? 0.0f : (end_radius - start_radius) * inv_life;
        p.angle = angle;
        // Despite its name the member holds radians per second: 90 in the file becomes about
        // 1.571. update() adds it to an angle that is in radians too.
        p.degrees_per_second = (c.rotate_per_second + c.rotate_per_second_var * rnd()) * kDegToRad;
        // Replaces the position drawn above: in radius mode only angle and radius place the
        // particle.
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    particles_.push_back(p);
    ++particle_files().live_particles;
}

void ParticleSystem::update(float dt) {
    // Checked before dt, so a finished burst leaves even on a step of zero length. The removal is
    // the last thing done to the system, here and at the end.
    if (is_finished()) {
        if (auto_remove_ && parent() && !is_retired())
            remove_from_parent();
        return;
    }
    if (dt <= 0)
        return;

    if (active_) {
        // Spreads max_particles births over one mean life, so the system levels off near its
        // maximum. Life 2 with 100 particles gives an interval of 0.02 s; a step of 0.05 s then
        // makes two births and carries 0.01 s over, unless the rate limit sets a longer interval.
        const float life = std::max(config_.life, 1e-3f);
        // Short lives would otherwise mean thousands of births a frame.
        const float interval =
            std::max(life / float(config_.max_particles), 1.0f / kMaxEmittedPerSecond);
        const auto capacity = std::size_t(config_.max_particles);
        // Asked again before each birth, because emit_one() raises both the system's own size and
        // the shared count.
        auto room = [&] {
            return particles_.size() < capacity &&
                   particle_files().live_particles < kMaxLiveParticles;
        };
        if (room())
            emit_counter_ += dt;
        while (room() && emit_counter_ > interval) {
            emit_one();
            emit_counter_ -= interval;
        }
        // A full system keeps no backlog: bursts resume at the normal rate.
        if (!room())
            emit_counter_ = std::min(emit_counter_, interval);
        // Counted after the births, so even a duration of 0 emits during its first step before it
        // stops.
        elapsed_ += dt;
        if (config_.duration >= 0 && elapsed_ > config_.duration)
            stop_system();
    }

    const bool gravity_mode = config_.emitter_type == 0;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // The last particle fills the gap and `i` stays put, so the moved one is handled next.
            // This avoids shifting the array, at the price of changing the drawing order.
            p = particles_.back();
            particles_.pop_back();
            --particle_files().live_particles;
            continue;
        }
        if (gravity_mode) {
            Vec2 radial;
            const float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
            // A particle exactly at the centre has no outward direction, and dividing by its
            // length of 0 would spread NaN into its position.
            if (len > 0)
                radial = {p.pos.x / len, p.pos.y / len};
            // The outward direction turned by 90 degrees: (1, 0) becomes (0, 1).
            const Vec2 tangential{-radial.y * p.tangential_accel, radial.x * p.tangential_accel};
            const Vec2 accel = radial * p.radial_accel + tangential + config_.gravity;
            // Velocity changes first and the move uses the new one; swapping the two lines would
            // alter the paths.
            p.dir = p.dir + accel * dt;
            p.pos = p.pos + p.dir * dt;
        } else {
            p.angle += p.degrees_per_second * dt;
            p.radius += p.radius_delta * dt;
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        for (int k = 0; k < 4; ++k)
            p.color[k] += p.color_delta[k] * dt;
        p.size = std::max(0.0f, p.size + p.size_delta * dt);
        p.rotation += p.rotation_delta * dt;
        ++i;
    }

    // Asked a second time because the loop may just have dropped the last particle; the burst then
    // leaves in this update, not the next.
    if (is_finished() && auto_remove_ && parent() && !is_retired())
        remove_from_parent();
}

namespace {

// Red goes into the lowest byte and alpha into the highest: (1, 0.5, 0, 1) gives 0xff0080ff. The
// clamp also catches small rounding overshoots from the colour steps in update().
std::uint32_t pack(float r, float g, float b, float a) {
    auto byte = [](float v) { return std::uint32_t(std::lround(clamp01(v) * 255.0f)); };
    return byte(r) | byte(g) << 8 | byte(b) << 16 | byte(a) << 24;
}

} // namespace

void ParticleSystem::draw(DrawList& list, const Affine& world) const {
    if (particles_.empty())
        return;
    const std::uint32_t handle = texture_ ? texture_->handle : 0;
    // Each particle shows the picture over a square of its size centred on it; the unit
    // square's placement gives the part the stored pixels cover.
    const Texture::Placement place =
        texture_ ? texture_->placement(Size{1, 1}) : Texture::Placement{Rect(0, 0, 1, 1)};
    const float u0 = place.u0, v0 = place.v0, u1 = place.u1, v1 = place.v1;
    const Color3 tint = color();
    const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f;
    // Opacity scales alpha alone, which suits colours that are not premultiplied.
    const float fade = opacity() / 255.0f;
    // Corners bottom-left, bottom-right, top-right, top-left; v = 0 is the image's top row.
    const Rect& a = place.area;
    // Subtracting 0.5 centres the unit square on the particle: a full picture at size 32 reaches
    // from -16 to 16.
    const float corner_x[4] = {a.min_x() - 0.5f, a.max_x() - 0.5f, a.max_x() - 0.5f,
                               a.min_x() - 0.5f};
    const float corner_y[4] = {a.min_y() - 0.5f, a.min_y() - 0.5f, a.max_y() - 0.5f,
                               a.max_y() - 0.5f};
    const float corner_u[4] = {u0, u1, u1, u0};
    const float corner_v[4] = {v1, v1, v0, v0};
    for (const Particle& p : particles_) {
        if (p.size <= 0)
            continue;
        // The quad turns about its own centre first and is then moved to the particle's place; the
        // other order would swing it around the emitter.
        const Affine local = Affine::translation(p.pos.x, p.pos.y) * Affine::rotation(p.rotation);
        const Affine to_scene = world * local;
        const std::uint32_t rgba =
            pack(p.color[0] * tr, p.color[1] * tg, p.color[2] * tb, p.color[3] * fade);
        Vertex quad[4];
        for (int k = 0; k < 4; ++k) {
            const Vec2 at = to_scene.apply(Vec2{corner_x[k] * p.size, corner_y[k] * p.size});
            quad[k] = Vertex{at.x, at.y, corner_u[k], corner_v[k], rgba};
        }
        list.add_quad(handle, config_.blend, quad);
    }
}

} // namespace engine
