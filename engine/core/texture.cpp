#include "engine/texture.h"

#include "atlas_table.h"
#include "page_loader.h"

#include "engine/backend.h"
#include "engine/files.h"
#include "engine/log.h"

#include <algorithm>
#include <cstdint>

namespace engine {

Texture::~Texture() {
    if (owner && handle != 0)
        owner->destroy_texture(handle);
}

namespace {

constexpr int kPlaceholderSide = 64;
constexpr int kPlaceholderCell = 8;

Image checkerboard() {
    Image image;
    image.width = kPlaceholderSide;
    image.height = kPlaceholderSide;
    image.rgba.resize(std::size_t(kPlaceholderSide) * kPlaceholderSide * 4);
    for (int y = 0; y < kPlaceholderSide; ++y) {
        for (int x = 0; x < kPlaceholderSide; ++x) {
            const bool magenta = ((x / kPlaceholderCell) + (y / kPlaceholderCell)) % 2 == 0;
            std::uint8_t* p = &image.rgba[(std::size_t(y) * kPlaceholderSide + x) * 4];
            p[0] = 255;
            p[1] = magenta ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    }
    return image;
}

// Hands the picture to the renderer. A renderer that keeps no pixels gets the size alone,
// so headless runs do not copy every image a second time.
std::shared_ptr<Texture> upload(Renderer& renderer, const std::string& name, const Image& image) {
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    texture->width = image.width;
    texture->height = image.height;
    texture->page_width = image.width;
    texture->page_height = image.height;
    if (image.empty())
        return texture;
    if (renderer.needs_pixels()) {
        // Pixels that do not match the size would be read past their end by the upload.
        if (image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
            return texture;
        texture->handle = renderer.create_texture(image);
    } else {
        Image size_only;
        size_only.width = image.width;
        size_only.height = image.height;
        texture->handle = renderer.create_texture(size_only);
    }
    texture->owner = &renderer;
    return texture;
}

// The atlas of one asset folder: its table and its pages.
struct Atlas {
    Atlas(std::string folder, AtlasTable table)
        : dir(std::move(folder)), frames(std::move(table.frames)),
          pages(asset_path(""), std::move(table.pages)) {}

    // Of the pages a name is on, the current one, else one still on the GPU, else the first.
    // A page of one picture of its own never becomes the current one.
    const AtlasFrame& choose(const std::vector<AtlasFrame>& on) {
        if (on.size() == 1) {
            if (!pages.entry(on.front().page).single)
                current = on.front().page;
            return on.front();
        }
        for (const AtlasFrame& f : on)
            if (f.page == current)
                return f;
        for (const AtlasFrame& f : on)
            if (pages.resident(f.page))
                return f;
        return on.front();
    }

    std::string dir;
    std::unordered_map<std::string, std::vector<AtlasFrame>> frames;
    std::size_t current = 0; // the page of the screen being built
    PageLoader pages;
};

} // namespace

struct TextureCache::State {
    explicit State(Renderer& r) : renderer(&r) {}
    Renderer* renderer; // draws every texture of the cache (TextureCache::set_renderer)
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
    std::unordered_map<std::string, std::weak_ptr<Texture>> framed; // by "PAGE/NAME"
    std::unordered_map<std::string, bool> missing;
    std::shared_ptr<Texture> placeholder;
    std::unique_ptr<Atlas> atlas;
    std::size_t kept_bytes = kKeptBytes;
    std::size_t slot_bytes = kSharedSlotBytes;
    // from_image() textures and their pixels, while they live (set_restorable).
    bool restorable = false;
    std::vector<std::pair<std::weak_ptr<Texture>, Image>> made;

    // The atlas of the asset folder now, its table read when the folder is new.
    Atlas& current_atlas() {
        if (atlas && atlas->dir == asset_dir())
            return *atlas;
        framed.clear();
        atlas.reset(); // its loader stops first
        atlas = std::make_unique<Atlas>(
            asset_dir(),
            read_atlas_table(std::min(formats::kAtlasMaxPageSide, renderer->max_texture_size())));
        atlas->pages.set_kept_bytes(kept_bytes);
        atlas->pages.make_shared_slot(slot_bytes, *renderer);
        return *atlas;
    }

    std::shared_ptr<Texture> from_atlas(const std::string& file);
    // Whether `file` is the file of a page found missing or damaged (and reported as such).
    bool is_broken_page(const std::string& file);
};

Texture::Placement Texture::placement(Size size, bool flip_x, bool flip_y) const {
    Placement p;
    p.area = Rect(0, 0, size.width, size.height);
    const float pw = float(page_width > 0 ? page_width : width);
    const float ph = float(page_height > 0 ? page_height : height);
    const Rect& f = frame;
    if (f.size.width > 0.0f && f.size.height > 0.0f && pw > 0.0f && ph > 0.0f) {
        p.u0 = f.min_x() / pw;
        p.u1 = f.max_x() / pw;
        p.v0 = f.min_y() / ph;
        p.v1 = f.max_y() / ph;
        // Only part of the picture is stored: it covers its share of the node.
        if (width > 0 && height > 0 &&
            (f.size.width != float(width) || f.size.height != float(height) || offset.x != 0.0f ||
             offset.y != 0.0f)) {
            const float sx = size.width / float(width), sy = size.height / float(height);
            float x0 = offset.x * sx, x1 = (offset.x + f.size.width) * sx;
            float y0 = size.height - (offset.y + f.size.height) * sy;
            float y1 = size.height - offset.y * sy;
            if (flip_x) {
                const float m0 = size.width - x1, m1 = size.width - x0;
                x0 = m0;
                x1 = m1;
            }
            if (flip_y) {
                const float m0 = size.height - y1, m1 = size.height - y0;
                y0 = m0;
                y1 = m1;
            }
            p.area = Rect(x0, y0, x1 - x0, y1 - y0);
        }
    }
    if (flip_x)
        std::swap(p.u0, p.u1);
    if (flip_y)
        std::swap(p.v0, p.v1);
    return p;
}

TextureCache::TextureCache(Renderer& renderer) : state_(std::make_unique<State>(renderer)) {}

void TextureCache::set_renderer(Renderer& renderer) {
    // Cached textures belong to the renderer that made them.
    if (&renderer == state_->renderer)
        return;
    clear();
    state_->made.clear();
    state_->renderer = &renderer;
}
TextureCache::~TextureCache() = default;

void TextureCache::set_shared_slot_bytes(std::size_t bytes) {
    state_->slot_bytes = bytes;
}

std::string TextureCache::atlas_page(const std::string& file) {
    Atlas& a = state_->current_atlas();
    auto found = a.frames.find(file);
    if (found == a.frames.end())
        return {};
    const AtlasPageEntry& page = a.pages.entry(a.choose(found->second).page);
    return page.broken ? std::string() : page.file;
}

void TextureCache::set_kept_bytes(std::size_t bytes) {
    state_->kept_bytes = bytes;
    if (state_->atlas)
        state_->atlas->pages.set_kept_bytes(bytes);
}

void TextureCache::prefetch(const std::string& file) {
    if (!state_->renderer->needs_pixels())
        return;
    Atlas& a = state_->current_atlas();
    auto found = a.frames.find(file);
    if (found != a.frames.end())
        a.pages.prefetch(found->second.front().page);
}

void TextureCache::pump() {
    pump(kUploadBytesPerFrame);
}

void TextureCache::pump(std::size_t bytes) {
    if (state_->atlas)
        state_->atlas->pages.pump(bytes, *state_->renderer);
}

std::size_t TextureCache::resident_pages() const {
    return state_->atlas ? state_->atlas->pages.resident_pages() : 0;
}

std::size_t TextureCache::resident_bytes() const {
    return state_->atlas ? state_->atlas->pages.resident_bytes() : 0;
}

bool TextureCache::State::is_broken_page(const std::string& file) {
    const PageLoader& pages = current_atlas().pages;
    for (std::size_t i = 0; i < pages.page_count(); ++i)
        if (pages.entry(i).broken && pages.entry(i).file == file)
            return true;
    return false;
}

std::shared_ptr<Texture> TextureCache::State::from_atlas(const std::string& file) {
    Atlas& a = current_atlas();
    auto found = a.frames.find(file);
    if (found == a.frames.end())
        return nullptr;
    const AtlasFrame& frame = a.choose(found->second);
    const AtlasPageEntry& page = a.pages.entry(frame.page);
    if (page.broken)
        return nullptr;
    a.pages.taken(frame.page);
    const std::string key = page.file + "/" + file;
    if (auto alive = framed[key].lock())
        return alive;

    std::shared_ptr<Texture> sheet = a.pages.resident(frame.page);
    Renderer& r = *renderer;
    if (!sheet && !r.needs_pixels()) {
        // Sizes are all a renderer without pixels needs: the page is checked, not decoded.
        Image size_only;
        size_only.width = page.width;
        size_only.height = page.height;
        if (atlas_page_looks_whole(page)) {
            sheet = upload(r, page.file, size_only);
            a.pages.set_resident(frame.page, sheet);
        }
    } else if (!sheet) {
        sheet = a.pages.load_now(frame.page, r);
    }
    if (!sheet) {
        log("missing asset: %s", page.file.c_str());
        a.pages.mark_broken(frame.page);
        return nullptr;
    }
    a.pages.touch(sheet);
    auto texture = std::make_shared<Texture>();
    texture->name = file;
    texture->frame = frame.rect;
    texture->offset = frame.offset;
    texture->width = int(frame.full.width);
    texture->height = int(frame.full.height);
    // A page in the shared texture is drawn from its top-left corner.
    texture->page_width = sheet->page_width;
    texture->page_height = sheet->page_height;
    texture->handle = sheet->handle;
    if (page.has_white) {
        texture->has_white = true;
        texture->white_uv = {page.white.mid_x() / float(sheet->page_width),
                             page.white.mid_y() / float(sheet->page_height)};
    }
    texture->page = std::move(sheet);
    framed[key] = texture;
    return texture;
}

std::shared_ptr<Texture> TextureCache::get(const std::string& file) {
    State& s = *state_;
    if (auto found = s.textures.find(file); found != s.textures.end())
        return found->second;
    if (s.missing.count(file))
        return s.placeholder;
    if (auto framed = s.from_atlas(file))
        return framed;

    std::vector<std::uint8_t> bytes;
    Image image;
    // Decoding in full (not just the header) means a truncated file is caught here, and the
    // size is known whichever renderer runs.
    const bool decoded = !file.empty() &&
                         read_asset_file(asset_path(file), bytes, kMaxImageFileBytes) &&
                         decode_image(bytes.data(), bytes.size(), image);
    // A picture larger than the GPU's largest texture would draw as nothing: it is missing.
    const int max_side = s.renderer->max_texture_size();
    const bool too_large = decoded && (image.width > max_side || image.height > max_side);
    if (decoded && !too_large) {
        auto texture = upload(*s.renderer, file, image);
        s.textures.emplace(file, texture);
        return texture;
    }

    // A picture that is a page of its own, found broken as a page, was reported as the page.
    if (!s.is_broken_page(file)) {
        if (too_large)
            log("too large for the GPU: %s (%d x %d, the largest texture is %d)", file.c_str(),
                image.width, image.height, max_side);
        else
            log("missing asset: %s", file.c_str());
    }
    s.missing[file] = true;
    if (!s.placeholder) {
        s.placeholder = upload(*s.renderer, "placeholder", checkerboard());
        s.placeholder->placeholder = true;
    }
    return s.placeholder;
}

std::shared_ptr<Texture> TextureCache::from_image(const std::string& name, const Image& image) {
    State& s = *state_;
    auto texture = upload(*s.renderer, name, image);
    if (s.restorable && texture->handle != 0 && s.renderer->needs_pixels()) {
        std::erase_if(s.made, [](const auto& entry) { return entry.first.expired(); });
        s.made.emplace_back(texture, image);
    }
    return texture;
}

void TextureCache::keep_for_restore(const std::shared_ptr<Texture>& texture, Image pixels) {
    State& s = *state_;
    if (!s.restorable || !texture || texture->handle == 0)
        return;
    std::erase_if(s.made, [&](const auto& entry) {
        return entry.first.expired() || entry.first.lock() == texture;
    });
    s.made.emplace_back(texture, std::move(pixels));
}

bool TextureCache::restorable() const {
    return state_->restorable;
}

void TextureCache::set_restorable(bool on) {
    state_->restorable = on;
    if (!on)
        state_->made.clear();
}

void TextureCache::restore() {
    State& s = *state_;
    Renderer& r = *s.renderer;
    if (!r.needs_pixels())
        return;
    auto refill = [&r](const Texture& texture, const Image& image) {
        if (texture.handle != 0 && !image.empty() &&
            image.rgba.size() == std::size_t(image.width) * std::size_t(image.height) * 4)
            r.update_texture(texture.handle, image.width, 0, image.height, image.rgba.data());
    };
    for (const auto& [file, texture] : s.textures) {
        std::vector<std::uint8_t> bytes;
        Image image;
        if (read_asset_file(asset_path(file), bytes, kMaxImageFileBytes) &&
            decode_image(bytes.data(), bytes.size(), image))
            refill(*texture, image);
    }
    if (s.placeholder)
        refill(*s.placeholder, checkerboard());
    for (const auto& [weak, image] : s.made)
        if (auto texture = weak.lock())
            refill(*texture, image);
    if (s.atlas)
        s.atlas->pages.restore(r);
}

bool TextureCache::is_missing(const std::string& file) const {
    return state_->missing.count(file) != 0;
}

std::size_t TextureCache::size() const {
    std::size_t n = state_->textures.size();
    for (const auto& [key, texture] : state_->framed)
        n += texture.expired() ? 0 : 1;
    return n;
}

void TextureCache::clear() {
    auto fresh = std::make_unique<State>(*state_->renderer);
    // Labels outlive a clear: their copies stay with them.
    fresh->restorable = state_->restorable;
    fresh->made = std::move(state_->made);
    state_ = std::move(fresh);
}

} // namespace engine
