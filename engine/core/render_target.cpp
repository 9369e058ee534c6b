/*
 * Captures node trees into an offscreen texture and saves such a picture as a PNG. A capture runs
 * begin, visit for each tree, then end: the visits only collect draw commands in a list, and end
 * hands that list to the renderer in one pass. Saving asks the renderer for the pixels and passes
 * them to the PictureWriter when they arrive.
 */
#include "engine/render_target.h"
#include "engine/engine.h"

#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/picture_writer.h"

#include <algorithm>

namespace engine {

// Does not return null on failure: when the renderer cannot make a target, target_ is 0, which the
// other methods check. Sizes are clamped to 1 up to kMaxImageSide, so they may differ from what
// was asked.
std::unique_ptr<RenderTarget> RenderTarget::create(int width, int height) {
    auto target = std::make_unique<RenderTarget>();
    target->width_ = std::clamp(width, 1, kMaxImageSide);
    target->height_ = std::clamp(height, 1, kMaxImageSide);
    Renderer& renderer = current_engine().renderer();
    target->renderer_ = &renderer;
    std::uint32_t texture_handle = 0;
    target->target_ = renderer.create_target(target->width_, target->height_, texture_handle);

    auto texture = std::make_shared<Texture>();
    texture->name = "render target";
    texture->width = target->width_;
    texture->height = target->height_;
    texture->page_width = target->width_;
    texture->page_height = target->height_;
    texture->handle = texture_handle;
    texture->owner = texture_handle != 0 ? &renderer : nullptr;
    target->texture_ = std::move(texture);
    return target;
}

RenderTarget::~RenderTarget() {
    if (renderer_ && target_ != 0)
        renderer_->destroy_target(target_);
}

// The view is the window's design size, not the target's pixel size, so nodes keep their scene
// coordinates.
void RenderTarget::begin() {
    const Size design = Director::instance().window_size();
    list_.clear();
    list_.set_view(Rect(0, 0, design.width, design.height));
    capturing_ = true;
}

void RenderTarget::visit(const Node& node) {
    if (!capturing_)
        return;
    // Starting from the parent's world transform puts the node where it stands in the scene: under
    // a parent merely moved to (100, 50), a node at (10, 0) shows at (110, 50).
    const Affine above = node.parent() ? node.parent()->node_to_world() : Affine::identity();
    visit_tree(node, list_, above);
}

void RenderTarget::end() {
    if (!capturing_)
        return;
    capturing_ = false;
    // Target 0 is the window: a renderer that could not make a target draws nowhere.
    if (renderer_ && target_ != 0) {
        RenderPass pass;
        pass.target = target_;
        pass.design = Director::instance().window_size();
        std::fill(std::begin(pass.clear), std::end(pass.clear), 0.0f);
        renderer_->render(list_, pass);
    }
    list_.clear();
}

namespace {

// The name gets joined to writable_dir, so separators and ".." are refused: "shot.png" passes,
// "a/shot.png" and "../shot.png" do not.
bool is_plain_file_name(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

} // namespace

// True means that the picture is on its way, not that the file exists; later failures are only
// logged.
bool RenderTarget::save_to_file(const std::string& file_name, bool with_alpha) {
    if (!is_plain_file_name(file_name)) {
        log("could not save %s: not a plain file name", file_name.c_str());
        return false;
    }
    if (!renderer_)
        return false;
    const std::string path = writable_dir() + "/" + file_name;
    const int w = width_, h = height_;
    const std::size_t expected = std::size_t(w) * std::size_t(h) * 4;
    // The pixels come two frames later, so the frame that takes the picture does not wait
    // for the GPU; the target itself may be gone by then.
    std::weak_ptr<Texture> shown = texture_;
    // Captures copies and not this, because it may run after the target is destroyed.
    auto hand_over = [path, file_name, w, h, expected, with_alpha, shown](Image image) {
        if (image.width != w || image.height != h || image.rgba.size() != expected) {
            log("could not save %s: the picture could not be read", file_name.c_str());
            return;
        }
        // A picture still shown is kept for a lost device's return (when the cache keeps
        // copies): in the texture's own row order, bottom row first.
        if (auto texture = shown.lock()) {
            TextureCache& cache = current_engine().texture_cache();
            if (cache.restorable()) {
                // A copy is flipped because the writer still needs the image in its own row order.
                Image rows = image;
                flip_rows(rows);
                cache.keep_for_restore(texture, std::move(rows));
            }
        }
        PictureWriter::instance().submit(path, std::move(image), with_alpha);
    };
    if (target_ != 0 && renderer_->read_pixels_later(target_, hand_over))
        return true;
    if (renderer_->needs_pixels()) {
        log("could not save %s: the picture could not be read", file_name.c_str());
        return false;
    }
    // With a renderer that needs no pixels, a fully transparent picture of the right size is
    // written instead.
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(expected, 0);
    PictureWriter::instance().submit(path, std::move(image), with_alpha);
    return true;
}

} // namespace engine
