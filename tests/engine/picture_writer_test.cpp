/*
 * Exercises the shared picture writer on real files in a temporary folder. Jobs go in through
 * submit, wait_idle blocks until they are done, and the tests then compare three results: the file
 * on disk, the finished records and the captured log lines. Some tests call write_png_atomically
 * directly, which does the same write without the queue and hands back its result at once. The
 * writer is a single instance that lives on between tests, so the fixture has to empty it around
 * each one.
 */
#include "engine/log.h"
#include "engine/picture_writer.h"

#include "tests/engine/fixtures/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

using engine::PictureWriter;
using velmora::test::pattern_image;

class PictureWriterTest : public ::testing::Test {
protected:
    // Jobs and finished records of an earlier test would still sit in the shared writer, so both
    // are cleared before the sink goes in. Without this the exact record counts below could
    // include another test's files.
    void SetUp() override {
        PictureWriter::instance().wait_idle();
        finished();
        engine::set_log_sink([this](const std::string& line) {
            // Lines can arrive while the test thread is copying them in lines(), so both sides
            // take the same mutex.
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    // The sink captures this fixture, so the writer has to be idle before the sink is removed and
    // the fixture destroyed. A job still running could otherwise log into freed members or write
    // into the folder while it is being deleted.
    void TearDown() override {
        PictureWriter::instance().wait_idle();
        engine::set_log_sink(nullptr);
    }
    // Draining empties the writer's list of completed jobs; SetUp calls this for that effect alone
    // and ignores the result.
    static std::vector<std::pair<std::string, std::uint64_t>> finished() {
        std::vector<std::pair<std::string, std::uint64_t>> done;
        PictureWriter::instance().drain_finished(
            [&](const std::string& name, std::uint64_t bytes) { done.emplace_back(name, bytes); });
        return done;
    }
    // Returns a copy, so the caller can walk the lines without holding the lock.
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // The decoder's own verdict is dropped here, so callers must judge by the size or the pixels
    // of the image they get back.
    static engine::Image decode_file(const std::string& path) {
        const auto bytes = velmora::test::read_bytes(path);
        engine::Image image;
        engine::decode_image(bytes.data(), bytes.size(), image);
        return image;
    }

    velmora::test::TempFolder folder_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

TEST_F(PictureWriterTest, AReaderNeverSeesAHalfWrittenFile) {
    const std::string path = folder_.file("Image_Save.png");
    std::atomic<bool> done{false};
    std::atomic<int> whole{0}, broken{0};
    std::thread reader([&] {
        // Polls until the writing side is finished. Before the first capture lands there is no
        // file yet, which counts neither as whole nor as broken.
        while (!done) {
            std::error_code ec;
            if (!std::filesystem::exists(path, ec))
                continue;
            // The read may hit the previous capture or the new one, and both are 128 by 128. Any
            // other size means that a partly written file was visible under the final name.
            const engine::Image image = decode_file(path);
            (image.width == 128 && image.height == 128 ? whole : broken)++;
        }
    });
    for (int capture = 0; capture < 50; ++capture) {
        // The capture number varies the pattern. Waiting after every submit keeps a newer job from
        // replacing a queued one for the same path, which is why 50 submits must give 50 records.
        PictureWriter::instance().submit(path, pattern_image(128, 128, std::uint32_t(capture)),
                                         true);
        PictureWriter::instance().wait_idle();
    }
    // The reader leaves its loop only on this flag, so it must be set before the join or the test
    // would hang.
    done = true;
    reader.join();
    EXPECT_EQ(broken, 0);
    EXPECT_GT(whole, 0);
    EXPECT_EQ(decode_file(path).rgba, pattern_image(128, 128, 49).rgba);

    const auto records = finished();
    ASSERT_EQ(records.size(), 50u);
    EXPECT_EQ(records.back().first, "Image_Save.png");
    EXPECT_EQ(records.back().second, std::filesystem::file_size(path));
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
        EXPECT_EQ(entry.path().filename(), "Image_Save.png") << "no temporary file left";
    EXPECT_TRUE(lines().empty());
}

TEST_F(PictureWriterTest, AFailedWriteKeepsTheOldFileAndLogsOnce) {
    const std::string path = folder_.file("Image_Save.png");
    // Puts the old picture in place directly. This leaves no finished record, so the list can
    // still be expected empty at the end.
    ASSERT_TRUE(PictureWriter::write_png_atomically(path, pattern_image(8, 8, 1), true, nullptr));
    const auto old_bytes = velmora::test::read_bytes(path);
    // The temporary file's name is taken by a folder, so it cannot be created (whoever we run as).
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    std::filesystem::create_directory(temp);
    // The file inside makes the folder non-empty, so a plain remove of that name fails as well and
    // the write really has no way forward.
    velmora::test::write_text(temp + "/keep", "x");

    // The two jobs have different paths, so neither replaces the other and each fails by itself:
    // one on the blocked temporary name, one on a parent folder that does not exist. Both paths
    // end in the same file name, hence the shared log prefix.
    PictureWriter::instance().submit(path, pattern_image(8, 8, 2), true);
    PictureWriter::instance().submit(folder_.file("no/such/folder/Image_Save.png"),
                                     pattern_image(8, 8, 3), true);
    PictureWriter::instance().wait_idle();

    EXPECT_EQ(velmora::test::read_bytes(path), old_bytes);
    EXPECT_TRUE(std::filesystem::exists(temp + "/keep"));
    EXPECT_TRUE(finished().empty());
    const auto logged = lines();
    ASSERT_EQ(logged.size(), 2u);
    for (const auto& line : logged)
        EXPECT_EQ(line.rfind("could not save Image_Save.png: ", 0), 0u) << line;
}

// Whatever stands at the temporary's name (a link planted towards another file, a leftover of
// an earlier write) is replaced, never written through.
TEST_F(PictureWriterTest, ThePlantedTemporaryIsNeverWrittenThrough) {
    const std::string path = folder_.file("Image_Save.png");
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    const std::string victim = folder_.file("victim.txt");
    struct Plant {
        const char* what;
        bool link;
    };
    for (const Plant& plant : {Plant{"a link to another file", true}, Plant{"a leftover", false}}) {
        SCOPED_TRACE(plant.what);
        velmora::test::write_text(victim, "precious");
        // Removing a name that does not exist is no error, so this holds whether or not the round
        // before left something.
        std::filesystem::remove(temp);
        if (plant.link)
            std::filesystem::create_symlink(victim, temp);
        else
            velmora::test::write_text(temp, "half a picture");
        ASSERT_TRUE(
            PictureWriter::write_png_atomically(path, pattern_image(16, 16, 5), true, nullptr));
        EXPECT_EQ(velmora::test::read_bytes(victim),
                  std::vector<std::uint8_t>({'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
        EXPECT_EQ(decode_file(path).rgba, pattern_image(16, 16, 5).rgba);
        // symlink_status looks at the link itself. A plain exists would follow it and report a
        // dangling link as gone.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
        // Had the link itself been moved to the final name, the picture would still decode
        // correctly through it, so this needs its own check.
        EXPECT_FALSE(std::filesystem::is_symlink(path));
    }
    EXPECT_TRUE(lines().empty());
}

TEST_F(PictureWriterTest, ANewerPictureReplacesAQueuedOne) {
    // A large first job keeps the writer busy while the next two are queued.
    PictureWriter::instance().submit(folder_.file("busy.png"), pattern_image(1024, 1024), true);
    const std::string path = folder_.file("Image_Save.png");
    PictureWriter::instance().submit(path, pattern_image(16, 16, 1), true);
    // Same path as the job before, but with another pattern and false for the last argument, so
    // the result shows whether the pixels and the alpha choice were replaced together.
    PictureWriter::instance().submit(path, pattern_image(16, 16, 2), false);
    PictureWriter::instance().wait_idle();

    const engine::Image saved = decode_file(path);
    ASSERT_EQ(saved.width, 16);
    // The low byte of a pixel is its alpha. Shifting it out compares colour only, because this job
    // saves the picture opaque whatever alpha the pattern holds.
    EXPECT_EQ(saved.pixel(3, 3) >> 8, pattern_image(16, 16, 2).pixel(3, 3) >> 8);
    EXPECT_EQ(saved.pixel(3, 3) & 0xff, 0xffu) << "the newer job's own alpha choice";
    const auto records = finished();
    // Three submits leave two records: the replaced job is not reported as finished.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].first, "busy.png");
    EXPECT_EQ(records[1].first, "Image_Save.png");
}

TEST_F(PictureWriterTest, UnencodablePictureIsReportedAndNothingIsWritten) {
    engine::Image bad = pattern_image(4, 4);
    // A 4 by 4 picture needs 4 * 4 * 4 = 64 bytes, so 3 bytes contradict the stated size.
    bad.rgba.resize(3);
    EXPECT_FALSE(PictureWriter::write_png_atomically(folder_.file("x.png"), bad, true, nullptr));
    EXPECT_FALSE(std::filesystem::exists(folder_.file("x.png")));
    EXPECT_EQ(lines().size(), 1u);
}

} // namespace
