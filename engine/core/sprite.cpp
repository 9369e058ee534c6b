/*
 * Shows a picture as a node: set_texture() looks one up by file or takes a ready one and sizes the
 * node to it, then draw() tints it and adds it to the draw list.
 */
#include "engine/sprite.h"
#include "engine/engine.h"

#include "engine/backend.h"
#include "engine/director.h"
#include "engine/menu.h"

#include <new>

namespace engine {

std::unique_ptr<Sprite> Sprite::create(const std::string& file) {
    std::unique_ptr<Sprite> sprite(new (std::nothrow) Sprite());
    if (sprite)
        sprite->set_texture(file);
    return sprite;
}

std::unique_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture) {
    std::unique_ptr<Sprite> sprite(new (std::nothrow) Sprite());
    if (sprite)
        sprite->set_texture(std::move(texture));
    return sprite;
}

std::string Sprite::dump_name() const {
    return file_.empty() ? name() : file_;
}

void Sprite::set_texture(const std::string& file) {
    file_ = file;
    // A file that cannot be loaded yields the cache's placeholder, so the sprite still draws, at
    // the placeholder's size.
    texture_ = current_engine().texture_cache().get(file);
    set_content_size(texture_ ? texture_->size() : Size{});
}

void Sprite::set_texture(std::shared_ptr<Texture> texture) {
    // With no file kept, dump_name() falls back to name() instead of reporting the earlier
    // picture.
    file_.clear();
    texture_ = std::move(texture);
    set_content_size(texture_ ? texture_->size() : Size{});
}

void Sprite::draw(DrawList& list, const Affine& world) const {
    if (!texture_)
        return;
    Color3 c = color();
    unsigned alpha = opacity();
    // The images of a button take the button's colour and opacity.
    if (auto* item = dynamic_cast<const MenuItem*>(parent())) {
        const Color3 ic = item->color();
        // Integer division rounds down: 200 under 128 gives 25600 / 255 = 100, while 255 leaves
        // the other value unchanged.
        c = {std::uint8_t(c.r * ic.r / 255), std::uint8_t(c.g * ic.g / 255),
             std::uint8_t(c.b * ic.b / 255)};
        alpha = alpha * item->opacity() / 255;
    }
    list.add_image(*texture_, world, content_size(), pack_rgba(c.r, c.g, c.b, std::uint8_t(alpha)),
                   flipped_x_, flipped_y_);
}

} // namespace engine
