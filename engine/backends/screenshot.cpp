/*
 * Encodes the whole picture in memory before opening the file, so a failed read or encode leaves
 * an existing screenshot untouched.
 */
#include "screenshot.h"

#include "engine/log.h"

#include <cstdio>
#include <memory>

namespace engine {

bool save_screenshot(Renderer& renderer, const std::string& path) {
    Image image;
    std::vector<std::uint8_t> png;
    if (!renderer.read_pixels(0, image) || !encode_png(image, false, png)) {
        log("could not take a screenshot for %s", path.c_str());
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    bool ok = file && std::fwrite(png.data(), 1, png.size(), file.get()) == png.size();
    // Closing flushes buffered bytes and can fail too; `ok` is tested last so that a short write
    // still closes the file.
    ok = file && std::fclose(file.release()) == 0 && ok;
    if (!ok)
        log("could not write the screenshot %s", path.c_str());
    return ok;
}

} // namespace engine
