// TTF labels: one line of text rendered with a font file from the asset folder.
#pragma once

#include "engine/node.h"
#include "engine/texture.h"

#include <memory>
#include <string>

namespace engine {

class Label : public Node {
public:
    // A label of `text` in the TTF `font_file` (asset name, e.g. "fonts/Marker Felt.ttf") at
    // `font_size` points. Its content size is the rendered text's size. A missing font logs
    // once and gives an empty label.
    static std::unique_ptr<Label> create_with_ttf(const std::string& text,
                                                  const std::string& font_file, float font_size);

    const char* kind() const override { return "Label"; }
    std::string dump_name() const override { return text_; }

    // Renders new text; the content size becomes the new text's size.
    void set_string(const std::string& text);
    const std::string& string() const { return text_; }
    // The font and size the label was made with.
    const std::string& font_file() const { return font_; }
    float font_size() const { return font_size_; }
    // The colour of the text (white by default).
    void set_text_color(Color3 c) { set_color(c); }

    void draw(DrawList& list, const Affine& world) const override;

private:
    void render();
    std::string text_;
    std::string font_;
    float font_size_ = 0.0f;
    std::shared_ptr<Texture> texture_;
};

} // namespace engine
