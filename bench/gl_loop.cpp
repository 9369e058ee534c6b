/*
 * Draws coloured, textured quads with plain GLES 3 calls. init() links the program, fills the
 * index buffer once and records the vertex layout in a vertex array; draw() then uploads the
 * vertices anew and issues one indexed draw per command. init() has to succeed before draw(), and
 * both, like the destructor, need the same context current.
 */
#include "gl_loop.h"

#include <vector>

namespace bench {
namespace {

// Maps design points to clip space: (0, 0) becomes (-1, -1), (384, 512) the centre and (768, 1024)
// becomes (1, 1).
const char* kVs = R"(#version 300 es
layout(location = 0) in vec2 p;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 c;
out vec2 v_uv;
out vec4 v_c;
void main() { v_uv = uv; v_c = c; gl_Position = vec4(p / vec2(384.0, 512.0) - 1.0, 0.0, 1.0); }
)";
const char* kFs = R"(#version 300 es
precision mediump float;
uniform sampler2D t;
in vec2 v_uv;
in vec4 v_c;
out vec4 o;
void main() { o = texture(t, v_uv) * v_c; }
)";

// A source that does not compile shows up later as a failed link, which init() reports.
GLuint shader(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

} // namespace

GlLoop::~GlLoop() {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

bool GlLoop::init(std::size_t max_quads) {
    program_ = glCreateProgram();
    GLuint vs = shader(GL_VERTEX_SHADER, kVs), fs = shader(GL_FRAGMENT_SHADER, kFs);
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion here; it goes away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The index buffer binding is stored in the vertex array, so the array must be bound first;
    // draw() then binds only the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    std::vector<GLuint> indices;
    // Two triangles share the diagonal of each quad: quad 1 gives 4, 5, 6, 6, 7, 4.
    for (GLuint q = 0; q < GLuint(max_quads); ++q)
        for (GLuint k : {0u, 1u, 2u, 2u, 3u, 0u})
            indices.push_back(q * 4 + k);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Each pointer call captures the buffer bound now. Position starts at byte 0, texture
    // coordinates at 8 and colour at 16, its bytes scaled to 0..1.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex),
                          reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(engine::Vertex),
                          reinterpret_cast<void*>(16));
    max_quads_ = max_quads;
    return linked == GL_TRUE && glGetError() == GL_NO_ERROR;
}

void GlLoop::draw(const engine::Vertex* vertices, std::size_t quads,
                  const engine::DrawCommand* commands, std::size_t command_count, int w, int h) {
    // The index buffer covers max_quads_ quads, so more cannot be drawn.
    if (quads > max_quads_)
        quads = max_quads_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glUseProgram(program_);
    glBindVertexArray(vao_);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads * 4 * sizeof(engine::Vertex)), vertices,
                 GL_STREAM_DRAW);
    for (std::size_t i = 0; i < command_count; ++i) {
        const engine::DrawCommand& c = commands[i];
        // A command reaching past the uploaded quads is skipped whole. The sum is made in size_t
        // so that it does not wrap at 32 bits.
        if (c.first_quad + std::size_t(c.quad_count) > quads)
            continue;
        glBindTexture(GL_TEXTURE_2D, c.texture);
        glBlendFuncSeparate(c.blend.src, c.blend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The last argument is a byte offset: first_quad 15 starts at 15 * 6 * 4 = 360.
        glDrawElements(GL_TRIANGLES, GLsizei(c.quad_count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::size_t(c.first_quad) * 6 * 4));
    }
}

} // namespace bench
