#include "sdl_ttf_text.h"

#include "engine/files.h"
#include "engine/log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Point sizes outside this range are clamped: a huge size would make a huge surface.
constexpr int kMinPoints = 1;
constexpr int kMaxPoints = 512;
constexpr std::size_t kMaxFontFileBytes = std::size_t(32) << 20;

class SdlTtfText final : public TextRasterizer {
public:
    ~SdlTtfText() override {
        for (auto& [key, font] : fonts_)
            if (font)
                TTF_CloseFont(font);
        TTF_Quit();
    }

    bool render(const std::string& font_path, float point_size, const std::string& text,
                Image& out) override;

private:
    TTF_Font* font(const std::string& path, int points);
    // Null fonts are remembered too: a missing file is not looked for again.
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, std::vector<std::uint8_t>> font_bytes_; // by path, read once
};

TTF_Font* SdlTtfText::font(const std::string& path, int points) {
    auto key = std::make_pair(path, points);
    auto it = fonts_.find(key);
    if (it != fonts_.end())
        return it->second;
    // Read as a regular file of the asset folder (a FIFO there must not block the game). A
    // font reads its bytes as it renders: they stay as long as its sizes do.
    auto bytes = font_bytes_.find(path);
    if (bytes == font_bytes_.end()) {
        std::vector<std::uint8_t> read;
        if (!read_asset_file(path, read, kMaxFontFileBytes))
            read.clear();
        bytes = font_bytes_.emplace(path, std::move(read)).first;
    }
    TTF_Font* f = nullptr;
    if (!bytes->second.empty())
        f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->second.data(), int(bytes->second.size())), 1,
                           points);
    fonts_.emplace(key, f);
    return f;
}

bool copy_surface(SDL_Surface* surface, Image& out) {
    // RGBA32 is bytes r, g, b, a in memory on any byte order: the Image layout.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return false;
    bool ok = rgba->w <= kMaxImageSide && rgba->h <= kMaxImageSide;
    if (ok) {
        out.width = rgba->w;
        out.height = rgba->h;
        out.rgba.resize(std::size_t(rgba->w) * rgba->h * 4);
        SDL_LockSurface(rgba);
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(&out.rgba[std::size_t(y) * rgba->w * 4], src + std::size_t(y) * rgba->pitch,
                        std::size_t(rgba->w) * 4);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return ok;
}

bool SdlTtfText::render(const std::string& font_path, float point_size, const std::string& text,
                        Image& out) {
    int points = std::isfinite(point_size) ? int(std::lround(point_size)) : kMinPoints;
    points = points < kMinPoints ? kMinPoints : points > kMaxPoints ? kMaxPoints : points;
    TTF_Font* f = font(font_path, points);
    if (!f)
        return false;
    out = Image{};
    // SDL_ttf renders nothing for an empty string; the label is then as tall as a line.
    if (text.empty()) {
        out.height = TTF_FontHeight(f);
        return true;
    }
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = text.find('\n') == std::string::npos
                               ? TTF_RenderUTF8_Blended(f, text.c_str(), white)
                               : TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
    if (!surface)
        return false;
    bool ok = copy_surface(surface, out);
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace

std::unique_ptr<TextRasterizer> make_sdl_ttf_text() {
    if (TTF_Init() != 0) {
        log("could not start SDL_ttf: %s", TTF_GetError());
        return nullptr;
    }
    return std::make_unique<SdlTtfText>();
}

} // namespace engine
