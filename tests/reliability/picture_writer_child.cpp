// A process that saves pictures through the picture writer, for the reliability tests to kill,
// starve of disk space or point at a folder it cannot write.
//
//   picture_writer_child DIR loop SERIAL        save SERIAL, SERIAL+1, ... until killed
//   picture_writer_child DIR once SERIAL [MAX]  save one picture (files capped at MAX bytes)
//   picture_writer_child DIR exit               end at once (a process id that is then free)
//
// Output, one line each: "ready", "saved SERIAL", "log TEXT", "finished NAME BYTES".
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/picture_writer.h"
#include "tests/reliability/picture_pattern.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// One write() a line, so lines from the writer thread and the main thread never interleave.
void say(const std::string& line) {
    const std::string out = line + "\n";
    if (::write(STDOUT_FILENO, out.data(), out.size()) < 0)
        std::_Exit(3);
}

void save(const std::string& path, std::uint32_t serial) {
    engine::PictureWriter& writer = engine::PictureWriter::instance();
    writer.submit(path, velmora::test::pattern_image(serial), true);
    writer.wait_idle();
    writer.drain_finished([](const std::string& name, std::uint64_t bytes) {
        say("finished " + name + " " + std::to_string(bytes));
    });
    say("saved " + std::to_string(serial));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const std::string mode = argv[2];
    if (mode == "exit")
        return 0;
    if (argc < 4)
        return 2;
    engine::Engine context;
    engine::set_log_sink([](const std::string& line) { say("log " + line); });
    const std::string path = std::string(argv[1]) + "/Image_Save.png";
    std::uint32_t serial = std::uint32_t(std::strtoul(argv[3], nullptr, 10));

    if (mode == "once") {
        if (argc > 4) {
            // The writer itself ignores SIGXFSZ: past the limit write() fails with EFBIG.
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{std::strtoul(argv[4], nullptr, 10), RLIM_INFINITY};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 4;
        }
        save(path, serial);
        return 0;
    }
    if (mode != "loop")
        return 2;
    say("ready");
    for (;;)
        save(path, serial++);
}
