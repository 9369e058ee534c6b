// The limit for a GLES context: the same quads drawn with nothing between the numbers and GL.
// One program, one stream buffer, one index buffer, one glDrawElements per run of quads of one
// texture. The benchmarks measure the engine's renderer against it.
#pragma once

#include "engine/backend.h"

#include <GLES3/gl3.h>

#include <cstddef>

namespace bench {

class GlLoop {
public:
    GlLoop() = default;
    ~GlLoop();
    GlLoop(const GlLoop&) = delete;
    GlLoop& operator=(const GlLoop&) = delete;

    // Builds the program and buffers for up to `max_quads` quads on the current context.
    bool init(std::size_t max_quads);
    // Clears the window (w x h pixels) and draws the quads, given in the 768 x 1024 design
    // space, each command with its own GL texture name and blend.
    void draw(const engine::Vertex* vertices, std::size_t quads,
              const engine::DrawCommand* commands, std::size_t command_count, int w, int h);

private:
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t max_quads_ = 0;
};

} // namespace bench
