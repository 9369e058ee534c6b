/*
 * Writes a node tree as text, one line per node with its geometry and state, parents before
 * children. The fixed field order and two decimals make dumps of two runs easy to compare.
 */
#include "engine/node.h"

#include <cstdio>

namespace engine {

namespace {

void dump_node(const Node& node, int depth, std::string& out) {
    const Vec2 pos = node.position();
    const Size size = node.content_size();
    const Vec2 anchor = node.anchor_point();
    // The anchor is a fraction of the size: (0.5, 0.5) on a 100 x 50 node is the local point (50,
    // 25), which is then taken to world space.
    const Vec2 world = node.to_world_space({anchor.x * size.width, anchor.y * size.height});
    const Rect box = node.bounding_box();
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "pos=(%.2f,%.2f) world=(%.2f,%.2f) size=(%.2f,%.2f) scale=(%.2f,%.2f) "
                  "rot=%.2f opacity=%d z=%d visible=%d bbox=(%.2f,%.2f,%.2f,%.2f)\n",
                  double(pos.x), double(pos.y), double(world.x), double(world.y),
                  double(size.width), double(size.height), double(node.scale_x()),
                  double(node.scale_y()), double(node.rotation()), int(node.opacity()),
                  node.local_z_order(), node.is_visible() ? 1 : 0, double(box.origin.x),
                  double(box.origin.y), double(box.size.width), double(box.size.height));
    // Kind and name are appended outside the fixed buffer, so a long name cannot crowd out the
    // numbers.
    out.append(std::size_t(depth) * 2, ' ');
    out += node.kind();
    out += " \"" + node.dump_name() + "\" ";
    out += buf;
    for (const Node* child : node.children())
        dump_node(*child, depth + 1, out);
}

} // namespace

std::string dump_tree(const Node& root) {
    std::string out;
    dump_node(root, 0, out);
    return out;
}

} // namespace engine
