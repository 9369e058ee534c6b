/*
 * Tests particle systems from description to drawn quads. Descriptions are built as plist values,
 * or written as files into a temporary asset folder, and then parsed into a config from which a
 * system is created. Most tests step a system by hand at a fixed frame time and inspect its count
 * or the vertices it draws; the one about self-removal needs the director's loop and a scene. The
 * fixture resets the director, seeds the random streams and captures log lines, since missing or
 * bad files are reported there.
 */
#include "engine/backend.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/random.h"

#include "tests/engine/fixtures/temp_folder.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using engine::Director;
using engine::ParticleConfig;
using engine::ParticleSystem;
using engine::PlistValue;
using Type = engine::PlistValue::Type;

// Births, ages and movement advance by this fixed step, so the expected values in the tests are
// worked out in sixtieths of a second.
constexpr float kFrame = 1.0f / 60.0f;

// Builds one real-number value. The type tag has to be set along with the number, because the
// parser goes by the type: a number given as text is refused.
PlistValue real(double v) {
    PlistValue p;
    p.type = Type::real;
    p.number = v;
    return p;
}
PlistValue text(std::string s) {
    PlistValue p;
    p.type = Type::string;
    p.text = std::move(s);
    return p;
}
// Builds a dictionary in memory, so parser tests can skip the file. Passing the result through
// write_plist gives the same description as file text.
PlistValue dict(std::initializer_list<std::pair<const std::string, PlistValue>> entries) {
    PlistValue p;
    p.type = Type::dict;
    p.entries = entries;
    return p;
}

// Compresses in a single deflate call, which is why the output is sized up front from deflateBound
// plus some spare. With Z_FINISH and enough room zlib completes the stream in one go, and the
// string is then cut to the bytes really written.
std::string gzip(const std::string& bytes) {
    z_stream zs{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own.
    deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, uLong(bytes.size())) + 32, '\0');
    // Without a special build setting zlib declares its input pointer as non-const, hence the
    // cast; deflate only reads from it.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = uInt(bytes.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Gives the picture as a string, so that it can be passed to gzip, to the base64 encoder or to a
// file alike.
std::string png_string(int w, int h) {
    const auto png = velmora::test::png_of(velmora::test::pattern_image(w, h));
    return std::string(png.begin(), png.end());
}

class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The director, asset folder, log sink and random streams are shared by the whole process,
        // so each test starts by putting them into a known state.
        Director::instance().reset();
        engine::set_asset_dir(assets_.path());
        engine::set_log_sink([this](const std::string& line) { lines_.push_back(line); });
        engine::seed_random(1);
    }
    void TearDown() override {
        Director::instance().reset();
        // The sink captures this fixture. It has to be taken off before the fixture and its list
        // of lines are destroyed, or the next log call would write into freed memory.
        engine::set_log_sink(nullptr);
    }

    // Steps a system standing alone (not in a scene) for `seconds`.
    static void run(ParticleSystem& system, float seconds) {
        // Rounding keeps the frame count right when the division falls just short of a whole
        // number: half a second must give 30 steps, and truncating 29.999 would give 29.
        for (int frame = 0; frame < int(std::lround(seconds / kFrame)); ++frame)
            system.update(kFrame);
    }
    static engine::DrawList drawn(const ParticleSystem& system) {
        engine::DrawList list;
        // The view is far larger than any distance travelled in these tests, so no quad is lost
        // for lying off screen. The identity transform adds no movement of its own to the
        // vertices.
        list.set_view(engine::Rect(-10000, -10000, 20000, 20000));
        system.draw(list, engine::Affine::identity());
        return list;
    }

    velmora::test::TempFolder assets_;
    std::vector<std::string> lines_;
};

TEST_F(ParticlesTest, ReadsTheKeysOfAParticleFile) {
    const auto config =
        engine::parse_particle_config(dict({{"maxParticles", real(120)},
                                            {"duration", real(0.5)},
                                            {"emitterType", real(1)},
                                            {"angle", real(270)},
                                            {"gravityy", real(-30)},
                                            {"particleLifespan", real(2)},
                                            {"startColorGreen", real(0.25)},
                                            {"finishColorVarianceAlpha", real(0.5)},
                                            {"sourcePositionVariancex", real(7)},
                                            {"maxRadius", real(80)},
                                            {"rotatePerSecondVariance", real(15)},
                                            {"blendFuncSource", real(770)},
                                            {"blendFuncDestination", real(1)},
                                            {"textureFileName", text("spark.png")}}),
                                      nullptr);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->max_particles, 120);
    EXPECT_FLOAT_EQ(config->duration, 0.5f);
    EXPECT_EQ(config->emitter_type, 1);
    EXPECT_FLOAT_EQ(config->angle, 270);
    EXPECT_EQ(config->gravity, engine::Vec2(0, -30));
    EXPECT_FLOAT_EQ(config->life, 2);
    EXPECT_FLOAT_EQ(config->start_color[1], 0.25f);
    EXPECT_FLOAT_EQ(config->end_color_var[3], 0.5f);
    EXPECT_FLOAT_EQ(config->source_position_var.x, 7);
    EXPECT_FLOAT_EQ(config->max_radius, 80);
    EXPECT_FLOAT_EQ(config->rotate_per_second_var, 15);
    EXPECT_EQ(config->blend, engine::BlendFunc::additive());
    EXPECT_EQ(config->texture_file, "spark.png");

    // An empty dictionary is a valid description: what isn't given takes the value of a
    // default-constructed config. The null error pointer shows that a caller may decline the
    // message.
    const auto defaults = engine::parse_particle_config(dict({}), nullptr);
    ASSERT_TRUE(defaults);
    const ParticleConfig plain;
    EXPECT_EQ(defaults->max_particles, plain.max_particles);
    EXPECT_EQ(defaults->duration, plain.duration);
    EXPECT_EQ(defaults->blend, plain.blend);
    EXPECT_TRUE(defaults->texture_file.empty());
}

TEST_F(ParticlesTest, ParticleCountsAreClamped) {
    // The limit has to be applied before the number becomes an int, as 1e12 doesn't fit in one.
    // Zero and negative counts rise to 1, and 7.9 loses its fraction rather than rounding to 8.
    const std::pair<double, int> cases[] = {
        {1e12, engine::kMaxParticles}, {2001, engine::kMaxParticles}, {0, 1}, {-5, 1}, {7.9, 7}};
    for (auto [given, expected] : cases) {
        const auto config =
            engine::parse_particle_config(dict({{"maxParticles", real(given)}}), nullptr);
        ASSERT_TRUE(config) << given;
        EXPECT_EQ(config->max_particles, expected) << given;
    }
}

TEST_F(ParticlesTest, MalformedDescriptionsAreRefused) {
    PlistValue integer_name;
    integer_name.type = Type::integer;
    // Twice the inflation cap in zeros compresses to very little, so the input looks harmless by
    // its size and only a limit on the output can refuse it.
    std::string zeros(engine::kMaxInflatedTextureBytes * 2, '\0');
    // Each row breaks one rule, and the order goes from the wrong type through impossible numbers
    // to a damaged image. 1e300 is finite as a double but has no float value. The image rows fail
    // one stage later each time: base64, inflation, the size cap and finally picture decoding.
    const std::pair<const char*, PlistValue> cases[] = {
        {"top level", text("not a dict")},
        {"number as text", dict({{"speed", text("fast")}})},
        {"count as text", dict({{"maxParticles", text("lots")}})},
        {"name as number", dict({{"textureFileName", integer_name}})},
        {"NaN", dict({{"angle", real(std::nan(""))}})},
        {"too big for a float", dict({{"speed", real(1e300)}})},
        {"emitter type", dict({{"emitterType", real(2)}})},
        {"blend factor", dict({{"blendFuncSource", real(12345)}})},
        {"broken base64", dict({{"textureImageData", text("H4sI@@@@")}})},
        {"not compressed data",
         dict({{"textureImageData", text(engine::encode_base64("\x1f\x8bjunk"))}})},
        {"gzip bomb", dict({{"textureImageData", text(engine::encode_base64(gzip(zeros)))}})},
        {"not an image", dict({{"textureImageData", text(engine::encode_base64(gzip("hello")))}})},
    };
    for (const auto& [what, root] : cases) {
        std::string error;
        EXPECT_FALSE(engine::parse_particle_config(root, &error)) << what;
        // A refusal must also explain itself, since the text ends up in the log line for the file.
        EXPECT_FALSE(error.empty()) << what;
    }
}

TEST_F(ParticlesTest, EmbeddedImageIsInflatedAndUsed) {
    // The embedded picture may be gzipped or plain, and both forms must give the same 12 x 9
    // texture.
    for (const std::string& payload : {gzip(png_string(12, 9)), png_string(12, 9)}) {
        const auto config = engine::parse_particle_config(
            dict({{"textureImageData", text(engine::encode_base64(payload))},
                  {"textureFileName", text("not_shipped.png")}}),
            nullptr);
        ASSERT_TRUE(config);
        ASSERT_TRUE(config->embedded_texture);
        EXPECT_EQ(config->embedded_texture->width, 12);
        EXPECT_EQ(config->embedded_texture->height, 9);
        auto system = ParticleSystem::create(*config, "embedded.plist");
        ASSERT_TRUE(system->texture());
        // Matching the embedded picture's size shows that it was preferred to the named file,
        // which isn't in the asset folder.
        EXPECT_EQ(system->texture()->size(), engine::Size(12, 9));
        EXPECT_FALSE(system->texture()->placeholder);
    }
    // Looking for the named file would have logged a missing asset. The message after the arrows
    // is evaluated only on failure, when the list has a first line to show.
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

TEST_F(ParticlesTest, TextureFileNamesResolveOnlyInsideTheAssetFolder) {
    // A real picture sits one folder above the assets; names that climb out must not find it.
    velmora::test::TempFolder outside;
    const std::string png = png_string(4, 4);
    velmora::test::write_bytes(outside.file("passwd"), png.data(), png.size());
    // With both temporary folders under one parent, this relative name would lead to the real
    // picture if it were joined to the asset folder as it stands.
    const std::string climb =
        "../" + std::filesystem::path(outside.path()).filename().string() + "/passwd";
    for (const std::string& name : {std::string("../../etc/passwd"), std::string("/etc/passwd"),
                                    climb, outside.file("passwd")}) {
        const auto config =
            engine::parse_particle_config(dict({{"textureFileName", text(name)}}), nullptr);
        ASSERT_TRUE(config) << name;
        // All four names shrink to the same base name, which is then looked up in the asset
        // folder, where no such file exists. The placeholder texture proves that the picture
        // outside wasn't opened.
        EXPECT_EQ(config->texture_file, "passwd") << name;
        auto system = ParticleSystem::create(*config, "x.plist");
        EXPECT_TRUE(system->texture()->placeholder) << name;
    }
    // Four systems asked for the same missing file, yet it is reported once.
    EXPECT_EQ(lines_, std::vector<std::string>{"missing asset: passwd"});

    velmora::test::write_bytes(assets_.file("star.png"), png.data(), png.size());
    // The folders in the name are dropped here too: the picture lies directly in the asset folder
    // and is found there.
    const auto inside = engine::parse_particle_config(
        dict({{"textureFileName", text("sub/dir/star.png")}}), nullptr);
    ASSERT_TRUE(inside);
    auto system = ParticleSystem::create(*inside, "x.plist");
    EXPECT_FALSE(system->texture()->placeholder);

    // Names without a usable last part aren't an error. The description is accepted and simply
    // names no texture.
    for (const char* empty : {"..", "dir/", ""}) {
        const auto config =
            engine::parse_particle_config(dict({{"textureFileName", text(empty)}}), nullptr);
        ASSERT_TRUE(config) << empty;
        EXPECT_TRUE(config->texture_file.empty()) << empty;
    }
}

TEST_F(ParticlesTest, CreateFromFileLogsOneLinePerFileWhenItCannot) {
    velmora::test::write_text(assets_.file("bad.plist"), "<plist><dict><key>speed</key>");
    velmora::test::write_text(assets_.file("typed.plist"),
                              engine::write_plist(dict({{"speed", text("fast")}})));
    velmora::test::write_text(assets_.file("good.plist"),
                              engine::write_plist(dict({{"sourcePositionx", real(160)},
                                                        {"sourcePositiony", real(240)}})));
    // 100 MB: refused after reading no more than the cap.
    { std::ofstream(assets_.file("huge.plist")).put('<'); }
    // Resizing sets the length without writing 100 MB of content. The stream above stands in its
    // own braces so that it is closed, and its one character written, before this call.
    std::filesystem::resize_file(assets_.file("huge.plist"), std::uintmax_t(100) << 20);
    // Asked for twice each, as a burst is on every tap: still one line a file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The four files fail in different ways: absent, cut off, well formed with a wrong type,
        // and too long. Each returns null, and none may log again in the second round.
        EXPECT_EQ(ParticleSystem::create("nowhere.plist"), nullptr);
        EXPECT_EQ(ParticleSystem::create("bad.plist"), nullptr);
        EXPECT_EQ(ParticleSystem::create("typed.plist"), nullptr);
        EXPECT_EQ(ParticleSystem::create("huge.plist"), nullptr);
    }
    ASSERT_EQ(lines_.size(), 4u);
    EXPECT_EQ(lines_[0], "missing asset: nowhere.plist");
    // Searching backwards from position 0 can only match at the very start, so this tests a prefix
    // and leaves the wording of the reason after it free.
    EXPECT_EQ(lines_[1].rfind("bad particle file: bad.plist: ", 0), 0u) << lines_[1];
    EXPECT_EQ(lines_[2].rfind("bad particle file: typed.plist: ", 0), 0u) << lines_[2];
    EXPECT_EQ(lines_[3].rfind("bad particle file: huge.plist: ", 0), 0u) << lines_[3];

    auto good = ParticleSystem::create("good.plist");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->dump_name(), "good.plist");
    // The source position in the file becomes the position of the node itself.
    EXPECT_EQ(good->position(), engine::Vec2(160, 240));
}

TEST_F(ParticlesTest, EmitsAtMaxOverLifeAndNeverMoreThanMax) {
    ParticleConfig config;
    config.max_particles = 10;
    // The rate is the maximum count divided by the life: 10 / 2 = 5 births a second. After one
    // second about five particles exist, and none has reached the age of two yet.
    config.life = 2; // five a second
    auto system = ParticleSystem::create(config, "rate");
    run(*system, 1.0f);
    EXPECT_NEAR(system->particle_count(), 5, 1);
    // Full from then on: one dies, the next frame replaces it.
    for (int frame = 0; frame < 180; ++frame) {
        system->update(kFrame);
        EXPECT_LE(system->particle_count(), 10);
        // One second has passed before this loop, so after 60 more frames the first particles
        // reach the end of their life. From there on the count may drop by one for the frame
        // between a death and its replacement.
        if (frame > 60) {
            EXPECT_GE(system->particle_count(), 9);
        }
    }
    EXPECT_TRUE(system->is_active()) << "duration -1 emits forever";
}

TEST_F(ParticlesTest, GravityModeMovesAlongTheAngleAndFalls) {
    ParticleConfig config;
    config.max_particles = 600; // 120 a second: the first is born in the first update
    // A life of five seconds outlasts the test, so the first particle is still there to be
    // measured.
    config.life = 5;
    config.speed = 100;
    config.angle = 0;
    auto system = ParticleSystem::create(config, "right");
    system->update(kFrame); // emits at the origin, then moves one frame
    // Together with the single update above, the first particle has moved for 0.5 s plus one
    // frame: at 100 units a second that is about 51.7.
    run(*system, 0.5f);
    auto list = drawn(*system);
    ASSERT_GT(list.quad_count(), 0u);
    // Vertices 0 and 2 are opposite corners, so their midpoint is the particle's position whatever
    // its size. Only the first quad is read, so the check relies on the first particle born being
    // drawn first.
    auto centre = [](const engine::DrawList& l) {
        const auto& v = l.vertices();
        return engine::Vec2((v[0].x + v[2].x) / 2, (v[0].y + v[2].y) / 2);
    };
    EXPECT_NEAR(centre(list).x, 100 * (0.5f + kFrame), 0.5f);
    EXPECT_NEAR(centre(list).y, 0, 0.01f);

    config.angle = 90;
    // Without starting speed the angle has no effect, and gravity alone moves the particle.
    config.speed = 0;
    config.gravity = {0, -100};
    auto falling = ParticleSystem::create(config, "fall");
    run(*falling, 1.0f);
    list = drawn(*falling);
    ASSERT_GT(list.quad_count(), 0u);
    // One second at -100 gives -50. The tolerance of 2 leaves room for the error of moving in
    // steps of a sixtieth instead of continuously.
    EXPECT_NEAR(centre(list).y, -50, 2.0f); // y = g t^2 / 2
    EXPECT_NEAR(centre(list).x, 0, 0.01f);
}

TEST_F(ParticlesTest, RadiusModeShrinksFromMaxToMinRadius) {
    ParticleConfig config;
    config.emitter_type = 1;
    config.max_particles = 600;
    config.life = 1;
    config.max_radius = 100;
    config.min_radius = 0;
    config.angle = 0;
    auto system = ParticleSystem::create(config, "ring");
    system->update(kFrame);
    // The update above counts as the first frame, so the total is exactly half a second, half of
    // the one-second life. The radius has then gone half way from 100 to 0.
    run(*system, 0.5f - kFrame);
    const auto list = drawn(*system);
    ASSERT_GT(list.quad_count(), 0u);
    const auto& v = list.vertices();
    const float x = (v[0].x + v[2].x) / 2, y = (v[0].y + v[2].y) / 2;
    // Measuring the distance from the origin keeps the check independent of the direction in which
    // the particle lies.
    EXPECT_NEAR(std::hypot(x, y), 50, 2.0f);
}

TEST_F(ParticlesTest, QuadsCarrySizeColourAndBlend) {
    ParticleConfig config;
    config.max_particles = 600;
    config.life = 5;
    // Start and end values are equal for size and colour, so the age of the particle doesn't
    // matter to the numbers below.
    config.start_size = config.end_size = 20;
    config.start_color[0] = 1;
    config.start_color[1] = 0;
    config.start_color[2] = 0;
    config.start_color[3] = config.end_color[3] = 1;
    config.end_color[0] = 1;
    config.end_color[1] = 0;
    config.end_color[2] = 0;
    config.blend = {1, 0x0303}; // premultiplied: drawn as normal blending
    auto system = ParticleSystem::create(config, "red");
    system->update(kFrame);
    system->set_opacity(128);
    const auto list = drawn(*system);
    ASSERT_GT(list.quad_count(), 0u);
    const auto& v = list.vertices();
    EXPECT_NEAR(v[2].x - v[0].x, 20, 0.01f);
    EXPECT_NEAR(v[2].y - v[0].y, 20, 0.01f);
    // Red occupies the lowest byte of the packed colour and alpha the highest. The mask drops
    // alpha, which is checked by itself on the next line.
    EXPECT_EQ(v[0].rgba & 0x00ffffffu, 0x0000ffu) << "red";
    // The particle's own alpha is 1, so the node's opacity of 128 comes through unchanged, give or
    // take one for rounding.
    EXPECT_NEAR(double(v[0].rgba >> 24), 128, 1) << "the node's opacity fades the particle";
    EXPECT_EQ(list.commands().at(0).blend, engine::BlendFunc::normal());
}

TEST_F(ParticlesTest, QuadsShowTheWholePictureOrOnlyItsAtlasFrame) {
    const std::string png = png_string(8, 8);
    velmora::test::write_bytes(assets_.file("star.png"), png.data(), png.size());
    ParticleConfig config;
    config.max_particles = 60;
    config.texture_file = "star.png";
    auto system = ParticleSystem::create(config, "stars");
    system->update(kFrame * 2);
    // Draws afresh on each call, so the same helper shows the coordinates before and after the
    // frame is changed. It returns the u and v of two opposite corners, bottom-left first.
    auto uv = [&] {
        const auto list = drawn(*system);
        EXPECT_GT(list.quad_count(), 0u);
        const auto& v = list.vertices();
        return std::vector<float>{v[0].u, v[0].v, v[2].u, v[2].v};
    };
    // Bottom-left corner shows the picture's bottom row (v = 1), top-right its top row.
    EXPECT_EQ(uv(), (std::vector<float>{0, 1, 1, 0}));

    // The same picture packed as an 8 x 8 frame at (16, 32) of a 64 x 128 page.
    const auto& texture = system->texture();
    // The change goes to the texture the system already holds, so no new system is needed for it
    // to show.
    texture->frame = engine::Rect(16, 32, 8, 8);
    texture->page_width = 64;
    texture->page_height = 128;
    // Horizontally 16 / 64 = 0.25 and 24 / 64 = 0.375. Vertically the bottom edge is 40 / 128 =
    // 0.3125 and the top 32 / 128 = 0.25, so the bottom-left corner again has the larger v.
    EXPECT_EQ(uv(), (std::vector<float>{0.25f, 0.3125f, 0.375f, 0.25f}));
}

TEST_F(ParticlesTest, FinishedSystemDrawsNothingAndRemovesItself) {
    ParticleConfig config;
    config.max_particles = 20;
    // At 20 / 0.25 = 80 births a second for 0.1 s, the burst emits about eight particles, and the
    // last is gone by roughly 0.35 s.
    config.life = 0.25f;
    config.duration = 0.1f;
    auto scene = engine::Scene::create();
    // A burst goes by itself; a system that emits forever stays when stopped.
    auto* system = scene->add_child(ParticleSystem::create(config, "burst"));
    ParticleConfig endless = config;
    endless.duration = -1;
    auto* stopped = scene->add_child(ParticleSystem::create(endless, "endless"));
    // Stopped before its first update, it has no particles and counts as finished from the start.
    // Only its endless duration keeps it from being removed.
    stopped->stop_system();
    // The scene is moved into the director next, so the plain pointer is taken while the owner is
    // still here.
    engine::Scene* running = scene.get();
    Director::instance().run_with_scene(std::move(scene));
    Director::instance().main_loop(kFrame);
    Director::instance().main_loop(kFrame);
    EXPECT_GT(system->particle_count(), 0);
    for (int frame = 0; frame < 10; ++frame)
        Director::instance().main_loop(kFrame);
    // Twelve frames make 0.2 s: past the duration of 0.1 s but short of the particles' life of
    // 0.25 s. The system is therefore still in the scene and its pointer may still be used.
    EXPECT_FALSE(system->is_active()) << "stopped after its duration";
    // Stops at the frame in which the burst leaves. From then on its pointer must not be touched,
    // so the checks below look only at the scene and the other system.
    for (int frame = 0; frame < 30 && running->child_count() > 1; ++frame)
        Director::instance().main_loop(kFrame);
    ASSERT_EQ(running->child_count(), 1u);
    EXPECT_EQ(running->children().front(), stopped);
    EXPECT_TRUE(stopped->is_finished());
}

// A burst on every tap must not read its file again: one parse while the file stays the same.
TEST_F(ParticlesTest, AFileIsParsedOnceWhileItStaysTheSame) {
    velmora::test::write_text(assets_.file("burst.plist"),
                              engine::write_plist(dict({{"maxParticles", real(30)}})));
    velmora::test::write_text(assets_.file("broken.plist"), "<plist><dict>");
    // The counter covers the whole process and includes files parsed by earlier tests, so only
    // differences from this value mean anything.
    const std::size_t before = ParticleSystem::files_parsed();
    for (int tap = 0; tap < 50; ++tap) {
        ASSERT_TRUE(ParticleSystem::create("burst.plist"));
        ASSERT_FALSE(ParticleSystem::create("broken.plist"));
    }
    // Fifty rounds cost two parses, one for each file. The broken one counts as well: its failure
    // is remembered just like a good result.
    EXPECT_EQ(ParticleSystem::files_parsed(), before + 2);
    // Written again (another size): read again, and the new description is the one used.
    velmora::test::write_text(assets_.file("burst.plist"),
                              engine::write_plist(dict({{"maxParticles", real(7)}})));
    auto changed = ParticleSystem::create("burst.plist");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->config().max_particles, 7);
    // Only the rewritten file is parsed again, which adds one to the two from before.
    EXPECT_EQ(ParticleSystem::files_parsed(), before + 3);
    EXPECT_EQ(lines_.size(), 1u) << "the broken file is reported once";
}

// Tiny lives with many particles would be thousands of births a frame, forever; and many
// systems together would hold more than a screen can draw.
TEST_F(ParticlesTest, BirthsAndLiveParticlesAreCapped) {
    ParticleConfig config;
    config.max_particles = engine::kMaxParticles;
    config.life = 0.1f; // asks for 20,000 a second
    auto fast = ParticleSystem::create(config, "fast");
    run(*fast, 1.0f);
    // With births limited, the number alive settles at that rate times the life, here a tenth of
    // the hourly-looking figure for one second. The check below adds one frame's births and one
    // more for rounding.
    const float live_at_cap = engine::kMaxEmittedPerSecond * config.life;
    EXPECT_LE(fast->particle_count(), int(live_at_cap + engine::kMaxEmittedPerSecond / 60 + 1));
    EXPECT_GT(fast->particle_count(), int(live_at_cap / 2));
    // Destroying a system must hand its particles back to the shared count, or later systems would
    // find less room than there is.
    fast.reset();
    EXPECT_EQ(ParticleSystem::live_particles(), 0u);

    config.life = 1; // each fills to its cap in a second
    std::vector<std::unique_ptr<ParticleSystem>> many;
    for (int i = 0; i < 6; ++i)
        many.push_back(ParticleSystem::create(config, "many"));
    // The systems take turns frame by frame and compete for one shared allowance. Together they
    // ask for more than it holds, so the sum must stop exactly at the limit and agree with the
    // shared count.
    for (int frame = 0; frame < 120; ++frame)
        for (auto& system : many)
            system->update(kFrame);
    std::size_t total = 0;
    for (auto& system : many)
        total += std::size_t(system->particle_count());
    EXPECT_EQ(total, engine::kMaxLiveParticles);
    EXPECT_EQ(ParticleSystem::live_particles(), total);
    // Dropping one system frees its share at once, without another update.
    many.pop_back();
    EXPECT_LT(ParticleSystem::live_particles(), engine::kMaxLiveParticles);
}

TEST_F(ParticlesTest, FinishedSystemWithoutAutoRemoveStaysAndCostsNothing) {
    ParticleConfig config;
    config.life = 0.1f;
    config.duration = 0.05f;
    auto system = ParticleSystem::create(config, "burst");
    system->set_auto_remove_on_finish(false);
    // Emission ends after 0.05 s and the last particle dies about 0.1 s later, so half a second is
    // well past the end.
    run(*system, 0.5f);
    EXPECT_TRUE(system->is_finished());
    EXPECT_EQ(drawn(*system).quad_count(), 0u);
    engine::seed_random(3);
    // This is the first number after seeding with 3. Seeding again and running the finished system
    // for a second must leave that same number next in line; one draw by the system would shift
    // it.
    const std::uint32_t expected = engine::particle_random_u32();
    engine::seed_random(3);
    run(*system, 1.0f);
    EXPECT_EQ(engine::particle_random_u32(), expected) << "a finished system draws no numbers";

    system->reset_system();
    run(*system, 0.05f);
    EXPECT_GT(system->particle_count(), 0) << "reset starts it again";
}

TEST_F(ParticlesTest, SameSeedSameParticles) {
    ParticleConfig config;
    config.max_particles = 40;
    config.speed = 80;
    config.speed_var = 40;
    // The variances make each birth use random numbers for speed, angle, life, size and place, so
    // a different seed has something to change.
    config.angle_var = 180;
    config.life_var = 0.5f;
    config.start_size_var = 5;
    config.source_position_var = {30, 10};
    auto vertices = [&](std::uint64_t seed) {
        // Seeding comes before the system is created, so that all its draws start from the same
        // point. Each call builds a new system, and nothing carries over from the last run.
        engine::seed_random(seed);
        auto system = ParticleSystem::create(config, "seeded");
        run(*system, 1.0f);
        std::vector<float> out;
        const engine::DrawList list = drawn(*system);
        for (const auto& v : list.vertices())
            out.insert(out.end(), {v.x, v.y});
        return out;
    };
    const auto first = vertices(7);
    EXPECT_FALSE(first.empty());
    // The floats are compared exactly: equal seeds and equal steps must repeat every vertex, not
    // just come close.
    EXPECT_EQ(vertices(7), first);
    EXPECT_NE(vertices(8), first);
}

} // namespace
