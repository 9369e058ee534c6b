// target_check MANIFEST: fails (exit 1) when two touch targets of the spa, makeup or dress-up
// screen that can show at once lie closer than a finger's gap where drawn, when a target or
// the side panel is cut by the screen's edge, when a page or category button is drawn smaller
// than a finger wants where its neighbours leave room, or when a spa tool in hand draws its
// working end away from the tip marker that tests its effect; prints one line per fault.
#include "targets.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: target_check MANIFEST\n";
        return 2;
    }
    targets::Sizes sizes;
    targets::WorkingEnds ends;
    if (!targets::read_manifest(argv[1], sizes, &ends)) {
        std::cerr << "target_check: cannot read " << argv[1] << "\n";
        return 2;
    }
    std::vector<std::string> missing;
    const auto views = targets::views(sizes, missing);
    for (const auto& name : missing)
        std::cerr << "target_check: no image \"" << name << "\" in " << argv[1] << "\n";
    auto faults = targets::check(views);
    for (const auto& line : targets::working_end_faults(ends))
        faults.push_back(line);
    std::vector<std::string> buttons;
    for (const auto& rule : targets::button_rules())
        buttons.push_back(rule.image);
    const std::string folder = std::filesystem::path(argv[1]).parent_path().string();
    for (const auto& line : targets::check_buttons(sizes, targets::painted_sizes(folder, buttons)))
        faults.push_back(line);
    for (const auto& line : faults)
        std::cerr << "target_check: " << line << "\n";
    if (!missing.empty() || !faults.empty())
        return 1;
    std::cout << "target_check: " << views.size()
              << " screen states, no touch targets too close, every button as big as it can be, "
                 "every tool works where drawn\n";
    return 0;
}
