/*
 * Turns a string into a texture with the engine's text rasterizer and draws it as one image in the
 * node's color and opacity. Creation and text changes both go through render(), which replaces the
 * texture and sets the content size to match. Without a rasterizer the size is only estimated and
 * draw() adds nothing.
 */
#include "engine/label.h"
#include "engine/engine.h"

#include "context_parts.h"

#include "engine/backend.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"

#include <new>
#include <set>

namespace engine {

namespace {

// Headless layout without a rasterizer: an average glyph is about this wide and a line this
// high, in units of the point size.
constexpr float kGlyphWidth = 0.55f;
constexpr float kLineHeight = 1.2f;

// Skips UTF-8 continuation bytes, which have the form 10xxxxxx, so a two-byte letter counts once.
std::size_t count_code_points(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

std::unique_ptr<Label> Label::create_with_ttf(const std::string& text, const std::string& font_file,
                                              float font_size) {
    std::unique_ptr<Label> label(new (std::nothrow) Label());
    if (!label)
        return nullptr;
    label->text_ = text;
    label->font_ = font_file;
    label->font_size_ = font_size;
    label->render();
    return label;
}

void Label::set_string(const std::string& text) {
    // A failed render leaves no texture and zero height, so setting the same text again retries
    // it.
    if (text == text_ && (texture_ || content_size().height > 0.0f))
        return;
    text_ = text;
    render();
}

void Label::render() {
    texture_.reset();
    TextRasterizer* raster = current_engine().text_rasterizer();
    if (!raster) {
        // Four characters at size 20 give 4 * 0.55 * 20 = 44 wide and 1.2 * 20 = 24 high.
        set_content_size(
            {kGlyphWidth * font_size_ * float(count_code_points(text_)), kLineHeight * font_size_});
        return;
    }
    if (text_.empty()) {
        set_content_size({0.0f, kLineHeight * font_size_});
        return;
    }
    Image image;
    if (!raster->render(asset_path(font_), font_size_, text_, image) || image.empty()) {
        // insert reports true only for a new path, so repeated failures log once per context.
        if (parts().missing_fonts.insert(asset_path(font_)).second)
            log("missing font: %s", font_.c_str());
        set_content_size({});
        return;
    }
    texture_ = current_engine().texture_cache().from_image("label:" + text_, image);
    set_content_size({float(image.width), float(image.height)});
}

void Label::draw(DrawList& list, const Affine& world) const {
    if (!texture_)
        return;
    const Color3 c = color();
    list.add_image(*texture_, world, content_size(), pack_rgba(c.r, c.g, c.b, opacity()));
}

} // namespace engine
