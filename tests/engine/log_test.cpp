/*
 * Checks the engine's logging, random numbers and file helpers. The log tests step frames through
 * the fixture and compare what reached its two captured lists: one for the log sink and one for
 * the trace, whose lines also carry the game time. The random and file tests use plain TEST, so
 * they set their own seed and folders through process-wide setters before they read anything back.
 */
#include "fixture.h"

#include "engine/files.h"
#include "engine/random.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

using namespace engine;
using namespace engine::test;

namespace {
class LogTest : public EngineTest {};
} // namespace

TEST_F(LogTest, LogWritesTheSinkAndTheTraceWithTheGameTime) {
    // Ninety frames read back as 1.500, so one frame stands for a sixtieth of a second. The tag
    // appears only in the sink's line; the trace writes "log" for both calls.
    frames(90);
    log("x= %f  y = %f", 1.5, 2.0);
    log_tagged("velmora", "%s %d", "count", 3);
    EXPECT_EQ(logged,
              (std::vector<std::string>{"x= 1.500000  y = 2.000000", "D/velmora: count 3"}));
    EXPECT_EQ(traced, (std::vector<std::string>{"1.500 log x= 1.500000  y = 2.000000",
                                                "1.500 log count 3"}));
}

TEST_F(LogTest, LongLinesAreNotCut) {
    const std::string big(20000, 'q');
    log("<%s>", big.c_str());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "<" + big + ">");
    EXPECT_EQ(traced[0].size(), std::string("0.000 log <>").size() + big.size());
}

TEST_F(LogTest, TraceIsSafeFromSeveralThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i)
                trace("file x 1");
        });
    // Every thread must be joined before the size is read, or the count would race with the
    // writers. Four threads of 500 calls give 2000 lines, so a lost append shows up as a smaller
    // number.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(traced.size(), 2000u);
    set_trace_sink(nullptr);
    EXPECT_FALSE(trace_enabled());
    trace("dropped");
    EXPECT_EQ(traced.size(), 2000u);
}

TEST(Random, SeedRepeatsTheSequenceAndParticlesHaveTheirOwnStream) {
    seed_random(42);
    const std::uint32_t a = random_u32(), b = random_u32();
    seed_random(42);
    // This draw sits between the seeding and the two reads on purpose: if particles shared the
    // main stream, the next value would be b instead of a.
    particle_random_u32();
    EXPECT_EQ(random_u32(), a);
    EXPECT_EQ(random_u32(), b);
    EXPECT_NE(a, b);
    for (int i = 0; i < 1000; ++i) {
        const float f = particle_random_minus1_1();
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // Roughly uniform: each of 8 buckets holds about an eighth.
    int buckets[8] = {};
    // Shifting right by 29 leaves the top three bits, a bucket from 0 to 7. The average is 1000 a
    // bucket, and the limits allow 200 either way.
    for (int i = 0; i < 8000; ++i)
        ++buckets[random_u32() >> 29];
    for (int n : buckets) {
        EXPECT_GT(n, 800);
        EXPECT_LT(n, 1200);
    }
}

TEST(Files, UntrustedNamesKeepOnlyTheBaseName) {
    set_asset_dir("/a");
    struct Case {
        const char* name;
        const char* path;
    };
    const Case cases[] = {{"x.png", "/a/x.png"},
                          {"../x.png", "/a/x.png"},
                          {"/etc/passwd", "/a/passwd"},
                          {"..\\..\\y.png", "/a/y.png"},
                          {"", ""},
                          {".", ""},
                          {"..", ""},
                          {"dir/", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(untrusted_asset_path(c.name), c.path) << c.name;
    EXPECT_EQ(asset_path("fonts/Marker Felt.ttf"), "/a/fonts/Marker Felt.ttf");
}

TEST(Files, ReadFileHonoursItsCapAndWritableDirIsCreated) {
    const velmora::test::TempFolder root("velmora_files");
    const std::string dir = (root / "deep" / "er").string();
    set_writable_dir(dir);
    EXPECT_EQ(writable_dir(), dir);
    EXPECT_TRUE(std::filesystem::is_directory(dir));

    const std::string path = dir + "/data.bin";
    // The stream is a temporary, so it closes at the end of this statement and the bytes are
    // written out before read_file opens the path.
    std::ofstream(path, std::ios::binary) << std::string(1000, 'z');
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(read_file(path, out, 1000));
    EXPECT_EQ(out.size(), 1000u);
    // The cap is inclusive: 1000 bytes pass a cap of 1000 and fail one of 999. The refusal also
    // empties the buffer filled by the call before.
    EXPECT_FALSE(read_file(path, out, 999));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(read_file(dir + "/missing", out, 1000));
    EXPECT_FALSE(read_file(dir, out, 1000));
    EXPECT_TRUE(file_exists(path));
}
