// target_check MANIFEST: fails (exit 1) when two touch targets of the spa, makeup or dress-up
// screen that can show at once lie closer than a finger's gap where drawn, or when a target or
// the side panel is cut by the screen's edge; prints one line per fault.
#include "targets.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: target_check MANIFEST\n";
        return 2;
    }
    targets::Sizes sizes;
    if (!targets::read_manifest(argv[1], sizes)) {
        std::cerr << "target_check: cannot read " << argv[1] << "\n";
        return 2;
    }
    std::vector<std::string> missing;
    const auto views = targets::views(sizes, missing);
    for (const auto& name : missing)
        std::cerr << "target_check: no image \"" << name << "\" in " << argv[1] << "\n";
    const auto faults = targets::check(views);
    for (const auto& line : faults)
        std::cerr << "target_check: " << line << "\n";
    if (!missing.empty() || !faults.empty())
        return 1;
    std::cout << "target_check: " << views.size() << " screen states, no touch targets too close\n";
    return 0;
}
