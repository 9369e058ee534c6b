#include "engine/particles.h"
#include "engine/engine.h"

#include "context_parts.h"

#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/random.h"

#include "formats/particle_plist.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include <sys/stat.h>

namespace engine {

// --- reading a description -----------------------------------------------------------------

namespace {

namespace key = formats::particle_key;

struct RealKey {
    const char* key;
    float& (*field)(ParticleConfig&);
};

// Every plain real of the format, beside the member it fills.
constexpr RealKey kRealKeys[] = {
    {key::duration, [](ParticleConfig& c) -> float& { return c.duration; }},
    {key::angle, [](ParticleConfig& c) -> float& { return c.angle; }},
    {key::angle_variance, [](ParticleConfig& c) -> float& { return c.angle_var; }},
    {key::speed, [](ParticleConfig& c) -> float& { return c.speed; }},
    {key::speed_variance, [](ParticleConfig& c) -> float& { return c.speed_var; }},
    {key::gravity_x, [](ParticleConfig& c) -> float& { return c.gravity.x; }},
    {key::gravity_y, [](ParticleConfig& c) -> float& { return c.gravity.y; }},
    {key::radial_acceleration, [](ParticleConfig& c) -> float& { return c.radial_accel; }},
    {key::radial_accel_variance, [](ParticleConfig& c) -> float& { return c.radial_accel_var; }},
    {key::tangential_acceleration, [](ParticleConfig& c) -> float& { return c.tangential_accel; }},
    {key::tangential_accel_variance,
     [](ParticleConfig& c) -> float& { return c.tangential_accel_var; }},
    {key::lifespan, [](ParticleConfig& c) -> float& { return c.life; }},
    {key::lifespan_variance, [](ParticleConfig& c) -> float& { return c.life_var; }},
    {key::start_size, [](ParticleConfig& c) -> float& { return c.start_size; }},
    {key::start_size_variance, [](ParticleConfig& c) -> float& { return c.start_size_var; }},
    {key::finish_size, [](ParticleConfig& c) -> float& { return c.end_size; }},
    {key::finish_size_variance, [](ParticleConfig& c) -> float& { return c.end_size_var; }},
    {key::start_color[0], [](ParticleConfig& c) -> float& { return c.start_color[0]; }},
    {key::start_color[1], [](ParticleConfig& c) -> float& { return c.start_color[1]; }},
    {key::start_color[2], [](ParticleConfig& c) -> float& { return c.start_color[2]; }},
    {key::start_color[3], [](ParticleConfig& c) -> float& { return c.start_color[3]; }},
    {key::start_color_variance[0],
     [](ParticleConfig& c) -> float& { return c.start_color_var[0]; }},
    {key::start_color_variance[1],
     [](ParticleConfig& c) -> float& { return c.start_color_var[1]; }},
    {key::start_color_variance[2],
     [](ParticleConfig& c) -> float& { return c.start_color_var[2]; }},
    {key::start_color_variance[3],
     [](ParticleConfig& c) -> float& { return c.start_color_var[3]; }},
    {key::finish_color[0], [](ParticleConfig& c) -> float& { return c.end_color[0]; }},
    {key::finish_color[1], [](ParticleConfig& c) -> float& { return c.end_color[1]; }},
    {key::finish_color[2], [](ParticleConfig& c) -> float& { return c.end_color[2]; }},
    {key::finish_color[3], [](ParticleConfig& c) -> float& { return c.end_color[3]; }},
    {key::finish_color_variance[0], [](ParticleConfig& c) -> float& { return c.end_color_var[0]; }},
    {key::finish_color_variance[1], [](ParticleConfig& c) -> float& { return c.end_color_var[1]; }},
    {key::finish_color_variance[2], [](ParticleConfig& c) -> float& { return c.end_color_var[2]; }},
    {key::finish_color_variance[3], [](ParticleConfig& c) -> float& { return c.end_color_var[3]; }},
    {key::rotation_start, [](ParticleConfig& c) -> float& { return c.start_spin; }},
    {key::rotation_start_variance, [](ParticleConfig& c) -> float& { return c.start_spin_var; }},
    {key::rotation_end, [](ParticleConfig& c) -> float& { return c.end_spin; }},
    {key::rotation_end_variance, [](ParticleConfig& c) -> float& { return c.end_spin_var; }},
    {key::source_position_x, [](ParticleConfig& c) -> float& { return c.source_position.x; }},
    {key::source_position_y, [](ParticleConfig& c) -> float& { return c.source_position.y; }},
    {key::source_position_variance_x,
     [](ParticleConfig& c) -> float& { return c.source_position_var.x; }},
    {key::source_position_variance_y,
     [](ParticleConfig& c) -> float& { return c.source_position_var.y; }},
    {key::max_radius, [](ParticleConfig& c) -> float& { return c.max_radius; }},
    {key::max_radius_variance, [](ParticleConfig& c) -> float& { return c.max_radius_var; }},
    {key::min_radius, [](ParticleConfig& c) -> float& { return c.min_radius; }},
    {key::min_radius_variance, [](ParticleConfig& c) -> float& { return c.min_radius_var; }},
    {key::rotate_per_second, [](ParticleConfig& c) -> float& { return c.rotate_per_second; }},
    {key::rotate_per_second_variance,
     [](ParticleConfig& c) -> float& { return c.rotate_per_second_var; }},
};

class ConfigReader {
public:
    ConfigReader(const PlistValue& root, std::string* error) : root_(root), error_(error) {}

    bool fail(const std::string& why) {
        if (error_)
            *error_ = why;
        return false;
    }

    // A numeric entry: absent leaves `out` alone; another type or a non-finite value fails.
    bool number(const char* key, double& out, bool& present) {
        present = false;
        const PlistValue* v = root_.find(key);
        if (!v)
            return true;
        if (v->type != PlistValue::Type::real && v->type != PlistValue::Type::integer)
            return fail(std::string(key) + " is not a number");
        if (!std::isfinite(v->number) || !std::isfinite(float(v->number)))
            return fail(std::string(key) + " is not a finite number");
        out = v->number;
        present = true;
        return true;
    }

    bool real(const char* key, float& out) {
        double v = 0;
        bool present = false;
        if (!number(key, v, present))
            return false;
        if (present)
            out = float(v);
        return true;
    }

    bool counts(ParticleConfig& c) {
        double v = 0;
        bool present = false;
        if (!number(key::max_particles, v, present))
            return false;
        if (present)
            c.max_particles = int(std::clamp(v, 1.0, double(kMaxParticles)));
        if (!number(key::emitter_type, v, present))
            return false;
        if (present) {
            if (v != formats::kEmitterGravity && v != formats::kEmitterRadius)
                return fail("emitterType must be 0 (gravity) or 1 (radius)");
            c.emitter_type = int(v);
        }
        return true;
    }

    bool blend(ParticleConfig& c) {
        const char* keys[] = {key::blend_source, key::blend_destination};
        std::uint32_t* fields[] = {&c.blend.src, &c.blend.dst};
        for (int i = 0; i < 2; ++i) {
            double v = 0;
            bool present = false;
            if (!number(keys[i], v, present))
                return false;
            if (!present)
                continue;
            if (!formats::is_blend_factor(v))
                return fail(std::string(keys[i]) + " is not a blend factor");
            *fields[i] = std::uint32_t(v);
        }
        return true;
    }

    bool texture_name(ParticleConfig& c) {
        const PlistValue* v = root_.find(key::texture_file_name);
        if (!v)
            return true;
        if (v->type != PlistValue::Type::string)
            return fail("textureFileName is not a string");
        // The name comes from the file: keep only its last component, looked up in the
        // asset folder, whatever folders it names.
        c.texture_file = untrusted_base_name(v->text);
        return true;
    }

    bool texture_data(ParticleConfig& c) {
        const PlistValue* v = root_.find(key::texture_image_data);
        if (!v)
            return true;
        std::string bytes;
        if (v->type == PlistValue::Type::data) {
            bytes = v->text;
        } else if (v->type == PlistValue::Type::string) {
            if (!decode_base64(v->text, bytes))
                return fail("textureImageData is not valid base64");
        } else {
            return fail("textureImageData is not a string");
        }
        if (bytes.empty())
            return true;
        std::string image_bytes;
        if (is_compressed(bytes)) {
            if (!inflate_capped(bytes, image_bytes))
                return false;
        } else {
            image_bytes = std::move(bytes);
        }
        std::string why;
        auto image = std::make_shared<Image>();
        if (!decode_image(reinterpret_cast<const std::uint8_t*>(image_bytes.data()),
                          image_bytes.size(), *image, &why))
            return fail("textureImageData: " + why);
        c.embedded_texture = std::move(image);
        return true;
    }

private:
    static bool is_compressed(const std::string& b) {
        if (b.size() < 2)
            return false;
        const unsigned b0 = std::uint8_t(b[0]), b1 = std::uint8_t(b[1]);
        const bool gzip = b0 == 0x1f && b1 == 0x8b;
        const bool zlib = (b0 & 0x0f) == 8 && (b0 * 256 + b1) % 31 == 0;
        return gzip || zlib;
    }

    // Inflates gzip or zlib data, giving up as soon as the output would pass the cap, so a
    // small file cannot make us allocate gigabytes.
    bool inflate_capped(const std::string& in, std::string& out) {
        z_stream zs{};
        if (inflateInit2(&zs, 15 + 32) != Z_OK)
            return fail("textureImageData: inflate could not start");
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        zs.avail_in = uInt(in.size());
        out.clear();
        unsigned char chunk[16384];
        int rc = Z_OK;
        while (rc == Z_OK) {
            zs.next_out = chunk;
            zs.avail_out = sizeof chunk;
            rc = inflate(&zs, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END)
                break;
            const std::size_t produced = sizeof chunk - zs.avail_out;
            if (out.size() + produced > kMaxInflatedTextureBytes) {
                inflateEnd(&zs);
                return fail("textureImageData inflates beyond " +
                            std::to_string(kMaxInflatedTextureBytes) + " bytes");
            }
            out.append(reinterpret_cast<const char*>(chunk), produced);
            if (rc == Z_OK && produced == 0 && zs.avail_in == 0) {
                rc = Z_BUF_ERROR; // input ended before the stream did
                break;
            }
        }
        inflateEnd(&zs);
        if (rc != Z_STREAM_END)
            return fail("textureImageData is not valid compressed data");
        return true;
    }

    const PlistValue& root_;
    std::string* error_;
};

} // namespace

std::optional<ParticleConfig> parse_particle_config(const PlistValue& root, std::string* error) {
    ConfigReader reader(root, error);
    if (root.type != PlistValue::Type::dict) {
        reader.fail("the top level is not a dict");
        return std::nullopt;
    }
    ParticleConfig c;
    for (const RealKey& k : kRealKeys)
        if (!reader.real(k.key, k.field(c)))
            return std::nullopt;
    if (!reader.counts(c) || !reader.blend(c) || !reader.texture_name(c) || !reader.texture_data(c))
        return std::nullopt;
    return c;
}

// --- the system ----------------------------------------------------------------------------

namespace {

// The current engine context's particle files and count.
ParticleFiles& files() {
    return parts().particle_files;
}

// Bursts are made again on every tap: a broken file is reported the first time only. Keyed
// by the full path, so another asset folder is reported afresh.
bool first_report(const std::string& path) {
    return files().reported.insert(path).second;
}

std::optional<FileStamp> stamp_of(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    auto ns = [](const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileStamp{st.st_dev, st.st_ino, st.st_size, ns(st.st_ctim), ns(st.st_mtim)};
}

// Each particle file is read and parsed once while it stays the same.
const ParsedFile& parse_file(const std::string& path, const FileStamp& stamp) {
    ParsedFile& entry = files().parsed[path];
    if (entry.stamp == stamp && (entry.config || !entry.why.empty()))
        return entry;
    entry = ParsedFile{stamp, nullptr, {}};
    ++files().files_parsed;
    std::vector<std::uint8_t> bytes;
    ReadError error = ReadError::none;
    if (!read_asset_file(path, bytes, kPlistMaxBytes, &error)) {
        entry.why = error == ReadError::too_large
                        ? "over " + std::to_string(kPlistMaxBytes) + " bytes"
                        : std::string(describe(error));
        return entry;
    }
    std::optional<PlistValue> root = parse_plist(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &entry.why);
    std::optional<ParticleConfig> config;
    if (root)
        config = parse_particle_config(*root, &entry.why);
    if (config)
        entry.config = std::make_shared<const ParticleConfig>(std::move(*config));
    else if (entry.why.empty())
        entry.why = "unreadable";
    return entry;
}

} // namespace

std::size_t ParticleSystem::files_parsed() {
    return files().files_parsed;
}

void ParticleSystem::clear_file_cache() {
    files().parsed.clear();
}

std::size_t ParticleSystem::live_particles() {
    return files().live_particles;
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plist_file) {
    const std::string path = asset_path(plist_file);
    const std::optional<FileStamp> stamp = stamp_of(path);
    if (!stamp) {
        if (first_report(path))
            log("missing asset: %s", plist_file.c_str());
        return nullptr;
    }
    const ParsedFile& parsed = parse_file(path, *stamp);
    if (!parsed.config) {
        if (first_report(path))
            log("bad particle file: %s: %s", plist_file.c_str(), parsed.why.c_str());
        return nullptr;
    }
    auto system = create(*parsed.config, plist_file);
    system->set_position(parsed.config->source_position);
    return system;
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(const ParticleConfig& config,
                                                       std::string name) {
    auto system = std::make_unique<ParticleSystem>();
    system->config_ = config;
    system->config_.max_particles = std::clamp(config.max_particles, 1, kMaxParticles);
    system->file_ = std::move(name);
    // A burst (emission with an end) goes once its last particle has.
    system->auto_remove_ = config.duration >= 0;
    TextureCache& cache = current_engine().texture_cache();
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
    system->particles_.reserve(std::size_t(system->config_.max_particles));
    return system;
}

ParticleSystem::~ParticleSystem() {
    files().live_particles -= particles_.size();
}

void ParticleSystem::on_enter() {
    Node::on_enter();
    schedule_update();
}

void ParticleSystem::stop_system() {
    active_ = false;
    emit_counter_ = 0;
}

void ParticleSystem::reset_system() {
    active_ = true;
    elapsed_ = 0;
    emit_counter_ = 0;
    files().live_particles -= particles_.size();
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
    p.life = std::max(0.0f, c.life + c.life_var * rnd());
    const float inv_life = p.life > 0 ? 1.0f / p.life : 0.0f;

    p.pos = {c.source_position_var.x * rnd(), c.source_position_var.y * rnd()};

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
        p.radius_delta = c.min_radius == -1.0f ? 0.0f : (end_radius - start_radius) * inv_life;
        p.angle = angle;
        p.degrees_per_second = (c.rotate_per_second + c.rotate_per_second_var * rnd()) * kDegToRad;
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    particles_.push_back(p);
    ++files().live_particles;
}

void ParticleSystem::update(float dt) {
    if (is_finished()) {
        if (auto_remove_ && parent() && !is_retired())
            remove_from_parent();
        return;
    }
    if (dt <= 0)
        return;

    if (active_) {
        const float life = std::max(config_.life, 1e-3f);
        // Short lives would otherwise mean thousands of births a frame.
        const float interval =
            std::max(life / float(config_.max_particles), 1.0f / kMaxEmittedPerSecond);
        const auto capacity = std::size_t(config_.max_particles);
        auto room = [&] {
            return particles_.size() < capacity && files().live_particles < kMaxLiveParticles;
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
        elapsed_ += dt;
        if (config_.duration >= 0 && elapsed_ > config_.duration)
            stop_system();
    }

    const bool gravity_mode = config_.emitter_type == 0;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            p = particles_.back();
            particles_.pop_back();
            --files().live_particles;
            continue;
        }
        if (gravity_mode) {
            Vec2 radial;
            const float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
            if (len > 0)
                radial = {p.pos.x / len, p.pos.y / len};
            const Vec2 tangential{-radial.y * p.tangential_accel, radial.x * p.tangential_accel};
            const Vec2 accel = radial * p.radial_accel + tangential + config_.gravity;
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

    if (is_finished() && auto_remove_ && parent() && !is_retired())
        remove_from_parent();
}

namespace {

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
    const float fade = opacity() / 255.0f;
    // Corners bottom-left, bottom-right, top-right, top-left; v = 0 is the image's top row.
    const Rect& a = place.area;
    const float corner_x[4] = {a.min_x() - 0.5f, a.max_x() - 0.5f, a.max_x() - 0.5f,
                               a.min_x() - 0.5f};
    const float corner_y[4] = {a.min_y() - 0.5f, a.min_y() - 0.5f, a.max_y() - 0.5f,
                               a.max_y() - 0.5f};
    const float corner_u[4] = {u0, u1, u1, u0};
    const float corner_v[4] = {v1, v1, v0, v0};
    for (const Particle& p : particles_) {
        if (p.size <= 0)
            continue;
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
