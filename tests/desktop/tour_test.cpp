// The tour's contact sheets: one per category, each cell the girl on the real screen wearing
// another item, so no two cells of a sheet may look alike.
#include "desktop/tour.h"
#include "engine/files.h"
#include "engine/image.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using velmora::test::Harness;
using velmora::test::HarnessOptions;

constexpr int kColumns = 5, kGap = 6;

// Pixels whose colour differs by more than a faint shade between cells a and b.
int changed_pixels(const engine::Image& sheet, int cw, int ch, int a, int b) {
    auto origin = [&](int n) {
        return std::pair{kGap + (n % kColumns) * (cw + kGap), kGap + (n / kColumns) * (ch + kGap)};
    };
    auto [ax, ay] = origin(a);
    auto [bx, by] = origin(b);
    int changed = 0;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            const std::uint32_t p = sheet.pixel(ax + x, ay + y), q = sheet.pixel(bx + x, by + y);
            int gap = 0;
            for (int shift = 8; shift < 32; shift += 8)
                gap = std::max(gap, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
            changed += gap > 24;
        }
    return changed;
}

TEST(ContactSheets, EveryCategoryShowsTenDifferentItems) {
    HarnessOptions options;
    options.gl = true;
    Harness h(options);
    ASSERT_NE(h.renderer(), nullptr);
    std::string error;
    ASSERT_TRUE(write_contact_sheets(*h.renderer(), {}, h.writable_dir(), &error)) << error;
    const std::vector<std::string> names = contact_sheet_names();
    EXPECT_EQ(names.size(), 14u) << "eight makeup and six dress-up categories";
    for (const std::string& name : names) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(engine::read_file(h.writable_dir() + "/" + name, bytes, 64u << 20)) << name;
        engine::Image sheet;
        ASSERT_TRUE(engine::decode_image(bytes.data(), bytes.size(), sheet)) << name;
        const int cw = (sheet.width - kGap) / kColumns - kGap;
        const int ch = (sheet.height - kGap) / 2 - kGap;
        ASSERT_GT(cw * ch, 5000) << name;
        // a tenth of a percent of the cell: the smallest items (a pendant, a bracelet's charm)
        // change several times that, a layer that did not change its picture none
        for (int a = 0; a < 10; ++a)
            for (int b = a + 1; b < 10; ++b)
                EXPECT_GT(changed_pixels(sheet, cw, ch, a, b), cw * ch / 1000)
                    << name << ": items " << a + 1 << " and " << b + 1 << " look the same";
    }
}

} // namespace
