// Reads a particle description from its parsed plist: every key of the format checked for
// its type and range, the embedded picture inflated under a cap and decoded.
#include "engine/files.h"
#include "engine/image.h"
#include "engine/particles.h"

#include "formats/particle_plist.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

namespace key = formats::particle_key;

// Turns a parsed plist into a ParticleConfig, or into one reason for refusing it.
// parse_particle_config sets a ConfigReader over the root, runs the table of plain reals through
// real(), then calls counts(), blend(), texture_name() and texture_data(), stopping at the first
// that returns false. Numeric entries pass through number(), and refusals end in fail(), which
// hands the reason to the caller's string. An absent key is no error: the config keeps the value
// it was constructed with. The picture comes last: text is decoded from base64, compressed bytes
// are inflated, and the result is decoded as an image.
struct RealKey {
    const char* key;
    // A function rather than a member pointer, because it must also reach nested places such as
    // gravity.x or start_color[2]. The lambdas capture nothing, so they convert to plain function
    // pointers and the table can be constexpr.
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

// The reading methods share one contract: true means the key was absent or its value was stored,
// false means fail() has given the reason and the caller must stop. Fields read earlier stay
// written after a failure, so a config that failed halfway has to be dropped, as
// parse_particle_config does.
class ConfigReader {
public:
    ConfigReader(const PlistValue& root, std::string* error) : root_(root), error_(error) {}

    // Returns false in every case, so a check can end in `return fail(...)`. With a null error_
    // the text is lost but the failure still counts.
    bool fail(const std::string& why) {
        if (error_)
            *error_ = why;
        return false;
    }

    // A numeric entry: absent leaves `out` alone; another type or a non-finite value fails.
    bool number(const char* key, double& out, bool& present) {
        // Cleared before the lookup because callers reuse one flag: in counts() a present maximum
        // followed by an absent emitter type would otherwise pass the maximum off as the type.
        present = false;
        const PlistValue* v = root_.find(key);
        if (!v)
            return true;
        if (v->type != PlistValue::Type::real && v->type != PlistValue::Type::integer)
            return fail(std::string(key) + " is not a number");
        // Tested as a double and again as a float, since the config stores floats: 1e39 is finite
        // as a double but beyond the float range of about 3.4e38, so it is refused here instead of
        // reaching the simulation as infinity.
        if (!std::isfinite(v->number) || !std::isfinite(float(v->number)))
            return fail(std::string(key) + " is not a finite number");
        out = v->number;
        present = true;
        return true;
    }

    // Reads into a double of its own and touches `out` only when the key was there, which keeps
    // the default otherwise. The narrowing is the same cast number() has already tested.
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
        // Clamped while still a double, because converting an out-of-range double to int is
        // undefined. A value of 0 or -5 becomes 1, and a fraction is cut afterwards.
        if (present)
            c.max_particles = int(std::clamp(v, 1.0, double(kMaxParticles)));
        if (!number(key::emitter_type, v, present))
            return false;
        if (present) {
            // Compared exactly and before the cast, so 0.5 is refused rather than cut to 0. The
            // simulation relies on this: it treats whatever is not 0 as radius mode.
            if (v != formats::kEmitterGravity && v != formats::kEmitterRadius)
                return fail("emitterType must be 0 (gravity) or 1 (radius)");
            c.emitter_type = int(v);
        }
        return true;
    }

    bool blend(ParticleConfig& c) {
        // The two arrays run in parallel: keys[i] fills fields[i], so their order must change
        // together.
        const char* keys[] = {key::blend_source, key::blend_destination};
        std::uint32_t* fields[] = {&c.blend.src, &c.blend.dst};
        for (int i = 0; i < 2; ++i) {
            double v = 0;
            bool present = false;
            if (!number(keys[i], v, present))
                return false;
            if (!present)
                continue;
            // Checked on the double, ahead of the cast to an unsigned integer, so that a refused
            // number is never converted.
            if (!formats::is_blend_factor(v))
                return fail(std::string(keys[i]) + " is not a blend factor");
            *fields[i] = std::uint32_t(v);
        }
        return true;
    }

    // When the name is left empty, ParticleSystem::create turns to the embedded picture, if there
    // is one.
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
        // A data entry already holds raw bytes, while a string entry holds them as base64 text;
        // from here on both go the same way.
        if (v->type == PlistValue::Type::data) {
            bytes = v->text;
        } else if (v->type == PlistValue::Type::string) {
            if (!decode_base64(v->text, bytes))
                return fail("textureImageData is not valid base64");
        } else {
            return fail("textureImageData is not a string");
        }
        // An empty entry counts as no picture, not as a bad one, and leaves embedded_texture
        // alone.
        if (bytes.empty())
            return true;
        std::string image_bytes;
        // Compression is told from the first bytes, so a picture stored without it goes straight
        // to the decoder.
        if (is_compressed(bytes)) {
            if (!inflate_capped(bytes, image_bytes))
                return false;
        } else {
            image_bytes = std::move(bytes);
        }
        // The decoder writes its reason here, and not into error_, so that the key's name can be
        // put in front of it.
        std::string why;
        auto image = std::make_shared<Image>();
        if (!decode_image(reinterpret_cast<const std::uint8_t*>(image_bytes.data()),
                          image_bytes.size(), *image, &why))
            return fail("textureImageData: " + why);
        // Stored only once decoding has succeeded, so the config never carries a half-decoded
        // picture.
        c.embedded_texture = std::move(image);
        return true;
    }

private:
    // Recognises the two-byte gzip mark, or a zlib header: low four bits of 8 for deflate, and
    // both bytes read as one big-endian number divisible by 31. For 78 9c that is 120 * 256 + 156
    // = 30876 = 31 * 996. A PNG starts with 89, whose low bits are 9, so it is not mistaken for
    // zlib.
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
        // 15 is the largest window, and adding 32 makes zlib detect a gzip or zlib header by
        // itself, matching the two forms is_compressed() lets through.
        if (inflateInit2(&zs, 15 + 32) != Z_OK)
            return fail("textureImageData: inflate could not start");
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        zs.avail_in = uInt(in.size());
        out.clear();
        // Output lands in this fixed buffer first, so `out` grows only by what has been produced
        // and has passed the cap.
        unsigned char chunk[16384];
        int rc = Z_OK;
        while (rc == Z_OK) {
            zs.next_out = chunk;
            zs.avail_out = sizeof chunk;
            rc = inflate(&zs, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END)
                break;
            const std::size_t produced = sizeof chunk - zs.avail_out;
            // Tested before the append, so `out` itself never exceeds the cap; output of exactly
            // the cap is still accepted. This return leaves the loop early and therefore has to
            // release the stream itself.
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
        // Only a stream that reached its end marker is accepted. Truncated input, corrupt data and
        // a stream asking for a preset dictionary all arrive here with another code.
        if (rc != Z_STREAM_END)
            return fail("textureImageData is not valid compressed data");
        return true;
    }

    // Held by reference, so the plist must outlive the reader; both live only for one call of
    // parse_particle_config.
    const PlistValue& root_;
    std::string* error_;
};

} // namespace

// On failure `error` holds the reason of the first check that failed, since nothing runs after it.
// On success it is not written.
std::optional<ParticleConfig> parse_particle_config(const PlistValue& root, std::string* error) {
    ConfigReader reader(root, error);
    if (root.type != PlistValue::Type::dict) {
        reader.fail("the top level is not a dict");
        return std::nullopt;
    }
    ParticleConfig c;
    // k.field(c) yields a reference into `c`, so real() writes straight into the config being
    // built.
    for (const RealKey& k : kRealKeys)
        if (!reader.real(k.key, k.field(c)))
            return std::nullopt;
    if (!reader.counts(c) || !reader.blend(c) || !reader.texture_name(c) || !reader.texture_data(c))
        return std::nullopt;
    return c;
}

} // namespace engine
