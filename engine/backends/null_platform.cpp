/*
 * Stands in for a real platform with no window, input or display: it remembers the requested size
 * and measures time from its own construction.
 */
#include "null_platform.h"

#include <chrono>

namespace engine {
namespace {

class NullPlatform final : public Platform {
public:
    bool open(const WindowDef& def) override {
        size_ = {float(def.width), float(def.height)};
        return true;
    }
    void set_design_size(Size) override {}
    void poll(std::vector<PlatformEvent>&) override {}
    void swap_buffers() override {}
    Size drawable_size() const override { return size_; }
    double seconds() const override {
        return std::chrono::duration<double>(Clock::now() - start_).count();
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
    // Reported until open() replaces it with the size in the window definition.
    Size size_{768, 1024};
};

} // namespace

std::unique_ptr<Platform> make_null_platform() { return std::make_unique<NullPlatform>(); }

} // namespace engine
