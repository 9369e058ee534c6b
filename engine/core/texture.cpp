#include "engine/texture.h"

#include "engine/backend.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"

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
std::shared_ptr<Texture> upload(const std::string& name, const Image& image) {
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    texture->width = image.width;
    texture->height = image.height;
    texture->page_width = image.width;
    texture->page_height = image.height;
    if (image.empty())
        return texture;
    Renderer& renderer = Director::instance().renderer();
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

} // namespace

std::shared_ptr<Texture> TextureCache::get(const std::string& file) {
    if (auto found = textures_.find(file); found != textures_.end())
        return found->second;
    if (missing_.count(file))
        return placeholder_;

    std::vector<std::uint8_t> bytes;
    Image image;
    // Decoding in full (not just the header) means a truncated file is caught here, and the
    // size is known whichever renderer runs.
    if (!file.empty() && read_file(asset_path(file), bytes, kMaxImageFileBytes) &&
        decode_image(bytes.data(), bytes.size(), image)) {
        auto texture = upload(file, image);
        textures_.emplace(file, texture);
        return texture;
    }

    log("missing asset: %s", file.c_str());
    missing_[file] = true;
    if (!placeholder_) {
        placeholder_ = upload("placeholder", checkerboard());
        placeholder_->placeholder = true;
    }
    return placeholder_;
}

std::shared_ptr<Texture> TextureCache::from_image(const std::string& name, const Image& image) {
    return upload(name, image);
}

bool TextureCache::is_missing(const std::string& file) const {
    return missing_.count(file) != 0;
}

void TextureCache::clear() {
    textures_.clear();
    missing_.clear();
    placeholder_.reset();
}

} // namespace engine
