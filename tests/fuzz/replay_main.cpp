// Runs saved inputs through a fuzz target without libFuzzer, so the test build replays every
// seed and every input that once crashed under its sanitizers.
//
// replay [--ext .plist] [--max-bytes N] PATH...   (options apply to the paths after them)
// A folder is read in name order; a folder that gives no input at all is an error, so a
// moved seed folder cannot pass unnoticed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

struct Filter {
    std::string ext;
    std::uintmax_t max_bytes = UINTMAX_MAX;
};

bool wanted(const fs::path& file, const Filter& filter) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return false;
    if (!filter.ext.empty() && file.extension() != filter.ext)
        return false;
    return fs::file_size(file, ec) <= filter.max_bytes;
}

void replay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    std::printf("replay %s (%zu bytes)\n", file.c_str(), bytes.size());
    std::fflush(stdout);
    // A copy of exactly the input's size, so reading past its end is caught.
    std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
}

// Replays a file or the wanted files of a folder; the number of inputs run.
int replay_path(const fs::path& path, const Filter& filter) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
        if (!fs::is_regular_file(path, ec))
            return 0;
        replay(path);
        return 1;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(path, ec))
        if (wanted(entry.path(), filter))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        replay(file);
    return int(files.size());
}

} // namespace

int main(int argc, char** argv) {
    Filter filter;
    int total = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--ext" && i + 1 < argc) {
            filter.ext = argv[++i];
            continue;
        }
        if (arg == "--max-bytes" && i + 1 < argc) {
            filter.max_bytes = std::strtoull(argv[++i], nullptr, 10);
            continue;
        }
        const int n = replay_path(arg, filter);
        if (n == 0) {
            std::fprintf(stderr, "replay: no input in %s\n", arg.c_str());
            return 1;
        }
        total += n;
    }
    std::printf("replayed %d inputs\n", total);
    return total > 0 ? 0 : 1;
}
