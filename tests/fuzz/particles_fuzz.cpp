// The particle loader on arbitrary documents: read the description, build a system from it and
// run it for a while, drawing every frame. Nothing may crash, the counts stay within their caps,
// a texture name never keeps a folder, and loading the same bytes from a file agrees with
// parsing them.
#include "engine/backend.h"
#include "engine/director.h"
#include "engine/particles.h"
#include "engine/plist.h"
#include "engine/random.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr char kFileName[] = "fuzz.plist";
constexpr float kFrame = 1.0f / 60.0f;

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "particles fuzz: %s\n", what);
    std::abort();
}

void check_config(const engine::ParticleConfig& c) {
    if (c.texture_file.find_first_of("/\\") != std::string::npos)
        fault("a texture name from the file kept a folder");
    if (c.texture_file == "." || c.texture_file == "..")
        fault("a texture name from the file names a folder");
    if (c.embedded_texture && !c.embedded_texture->empty()) {
        const engine::Image& image = *c.embedded_texture;
        if (image.width > engine::kMaxImageSide || image.height > engine::kMaxImageSide)
            fault("an embedded picture is over the size limit");
        if (image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
            fault("an embedded picture's pixels do not match its size");
    }
}

// A few frames of the life of a system: emitting, drawn moved, turned and scaled, stopped and
// restarted.
void run(engine::ParticleSystem& system) {
    engine::DrawList list;
    engine::Affine world = engine::Affine::translation(384, 512);
    auto step = [&](float dt) {
        system.update(dt);
        if (system.particle_count() > system.config().max_particles)
            fault("more live particles than the system's cap");
        list.clear();
        system.draw(list, world);
        if (list.quad_count() > std::size_t(system.particle_count()))
            fault("more quads drawn than live particles");
    };
    for (int i = 0; i < 20; ++i)
        step(kFrame);
    world = world * engine::Affine::rotation(45.0f) * engine::Affine::scaling(3.0f, 0.5f);
    step(1.0f);
    system.stop_system();
    step(kFrame);
    system.reset_system();
    if (system.particle_count() != 0)
        fault("a reset system kept its particles");
    step(kFrame);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::fuzz::quiet_log();
    velmora::fuzz::fuzz_engine();
    const std::string& dir = velmora::fuzz::scratch_asset_dir();
    engine::seed_random(1);

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<engine::ParticleConfig> config;
    if (auto root = engine::parse_plist(input, &error))
        config = engine::parse_particle_config(*root, &error);
    if (config) {
        check_config(*config);
        auto system = engine::ParticleSystem::create(*config, kFileName);
        if (!system)
            fault("a system could not be made from a description that was read");
        if (system->config().max_particles < 1 ||
            system->config().max_particles > engine::kMaxParticles)
            fault("maxParticles escaped its clamp");
        run(*system);
    }

    velmora::fuzz::write_whole_file(dir + "/" + kFileName, data, size);
    auto from_file = engine::ParticleSystem::create(std::string(kFileName));
    if (bool(from_file) != bool(config))
        fault("loading the file and parsing its bytes disagree");
    if (from_file)
        run(*from_file);
    from_file.reset();

    // Each input stands alone: no texture or file read of an earlier one may answer for it.
    velmora::fuzz::fuzz_engine().texture_cache().clear();
    engine::ParticleSystem::clear_file_cache();
    return 0;
}
