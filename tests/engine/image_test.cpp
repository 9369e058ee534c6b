/*
 * Tests encoding and decoding of PNG data in memory: pixels must survive a round trip, and bad
 * input must be refused with a message. Most pictures come from a pattern generator and are
 * encoded first, then decoded and compared byte by byte in RGBA order. Size limits are tested with
 * a hand-built header alone, which avoids making huge pictures. Decoding into a row sink is tested
 * separately, with a sink that records each band and can stop the work.
 */
#include "engine/image.h"

#include "tests/engine/fixtures/temp_folder.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

using engine::Image;
using velmora::test::pattern_image;
using velmora::test::png_of;

// A PNG signature and IHDR chunk claiming `width` x `height`, with no pixel data at all.
std::vector<std::uint8_t> png_header(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto be32 = [&](std::uint32_t v) {
        // Writes the highest byte first, as PNG requires: 13 becomes 0, 0, 0, 13.
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(std::uint8_t(v >> shift));
    };
    // The length counts the chunk's data alone: 4 bytes of width, 4 of height and 5 of format.
    be32(13);
    const std::size_t type_at = out.size();
    out.insert(out.end(), {'I', 'H', 'D', 'R'});
    be32(width);
    be32(height);
    out.insert(out.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA
    // The checksum covers the type and the data, 4 + 13 = 17 bytes, but not the length, so it
    // starts at type_at. It is computed before be32 appends to the same vector.
    be32(std::uint32_t(crc32(0, out.data() + type_at, 17)));
    return out;
}

TEST(Image, PngRoundTripKeepsEveryPixel) {
    const Image source = pattern_image(5, 3);
    Image decoded;
    std::string error;
    const auto png = png_of(source);
    ASSERT_TRUE(engine::decode_image(png.data(), png.size(), decoded, &error)) << error;
    EXPECT_EQ(decoded.width, 5);
    EXPECT_EQ(decoded.height, 3);
    EXPECT_EQ(decoded.rgba, source.rgba);

    // The last pixel, column 4 of row 2: (2 * 5 + 4) * 4 = byte 56 of 60. pixel() packs it with
    // red in the top byte and alpha in the lowest.
    const std::uint8_t* p = &source.rgba[(2 * 5 + 4) * 4];
    EXPECT_EQ(decoded.pixel(4, 2), std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                                       std::uint32_t(p[2]) << 8 | p[3]);
    // Column 5 is one past the end of the row. Without a bounds check on x it would read the first
    // pixel of row 1.
    EXPECT_EQ(decoded.pixel(5, 0), 0u) << "outside the image";

    int w = 0, h = 0;
    ASSERT_TRUE(engine::read_image_size(png.data(), png.size(), w, h));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
}

TEST(Image, EncodingWithoutAlphaKeepsColourAndMakesItOpaque) {
    const Image source = pattern_image(4, 4);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(engine::encode_png(source, false, png));
    Image decoded;
    ASSERT_TRUE(engine::decode_image(png.data(), png.size(), decoded));
    // Every fourth byte, starting at 3, is alpha and must come back as 255; the colour bytes must
    // not be changed by the alpha that was dropped.
    for (std::size_t i = 0; i < source.rgba.size(); ++i)
        EXPECT_EQ(decoded.rgba[i], i % 4 == 3 ? 255 : source.rgba[i]) << "byte " << i;
}

// A picture of the capture's size, as well as the smallest and a narrow tall one, comes back
// byte for byte through a strict decoder (it checks every chunk's CRC and the deflate stream),
// with and without alpha: noise in the top half, flat runs and every alpha value below.
TEST(Image, EncodedPicturesOfEverySizeDecodeToTheSamePixels) {
    const std::pair<int, int> sizes[] = {{1, 1}, {7, 300}, {768, 1024}};
    for (auto [w, h] : sizes) {
        Image source = pattern_image(w, h, 7);
        // Alpha goes up by one per pixel and wraps after 256. The colour bytes stay the same for
        // 4096 bytes, or 1024 pixels, and then step by 40: bytes 4096 to 8191 give 40, the next
        // run 80.
        for (std::size_t i = source.rgba.size() / 2; i < source.rgba.size(); ++i)
            source.rgba[i] = i % 4 == 3 ? std::uint8_t(i / 4) : std::uint8_t(i / 4096 * 40);
        for (bool with_alpha : {true, false}) {
            std::vector<std::uint8_t> png;
            ASSERT_TRUE(engine::encode_png(source, with_alpha, png)) << w << "x" << h;
            Image decoded;
            std::string error;
            ASSERT_TRUE(engine::decode_image(png.data(), png.size(), decoded, &error)) << error;
            ASSERT_EQ(decoded.width, w);
            ASSERT_EQ(decoded.height, h);
            Image expected = source;
            if (!with_alpha)
                for (std::size_t i = 3; i < expected.rgba.size(); i += 4)
                    expected.rgba[i] = 255;
            // Comparing to a bool keeps pixel data out of the failure message, which names the
            // size and the alpha mode instead.
            EXPECT_TRUE(decoded.rgba == expected.rgba)
                << w << "x" << h << (with_alpha ? " with" : " without") << " alpha";
        }
    }
}

TEST(Image, OversizeHeaderIsRefusedBeforeDecoding) {
    // 16000 x 16000 is a 1 GB request the decoder itself would still make.
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {
        {engine::kMaxImageSide + 1, 1}, {1, engine::kMaxImageSide + 1}, {16000, 16000}};
    for (auto [w, h] : sizes) {
        const auto header = png_header(w, h);
        Image out;
        std::string error;
        EXPECT_FALSE(engine::decode_image(header.data(), header.size(), out, &error));
        // These headers have no pixel data and would fail in any case, so failure alone proves
        // nothing. The word in the message shows that it was the size check that refused them.
        EXPECT_NE(error.find("limit"), std::string::npos) << w << "x" << h << ": " << error;
        EXPECT_TRUE(out.empty());
    }
    // At the limit the header passes; the missing pixel data is what fails.
    const auto at_limit = png_header(engine::kMaxImageSide, 1);
    Image out;
    std::string error;
    EXPECT_FALSE(engine::decode_image(at_limit.data(), at_limit.size(), out, &error));
    EXPECT_EQ(error.find("limit"), std::string::npos) << error;
}

// Rows handed over a band at a time, in order, each band final when told; a sink may stop.
TEST(Image, DecodesIntoBandsAndStopsWhenTheSinkSaysSo) {
    const Image source = pattern_image(5, 7, 3);
    const auto png = png_of(source);
    // Collects the decoded rows in one buffer and notes the end of each finished band. start()
    // must come first, because it sets the width that row() uses to find its offset. The buffer
    // gets its full size there, so the row pointers handed out later stay valid.
    class Bands final : public engine::RowSink {
    public:
        bool start(int w, int h) override {
            width = w;
            pixels.assign(std::size_t(w) * h * 4, 0);
            return true;
        }
        std::uint8_t* row(int y) override { return &pixels[std::size_t(y) * width * 4]; }
        bool rows_done(int end) override {
            ends.push_back(end);
            // The end is exclusive, and false stops the decoding. The default of 1000 is more than
            // the picture's 7 rows, so that sink never stops.
            return end < stop_after;
        }
        int width = 0, stop_after = 1000;
        std::vector<std::uint8_t> pixels;
        std::vector<int> ends;
    };
    Bands bands;
    bands.band_rows = 3;
    ASSERT_TRUE(engine::decode_image_into(png.data(), png.size(), bands));
    // Seven rows in bands of 3 leave a short last band of one row, which must be reported too.
    EXPECT_EQ(bands.ends, (std::vector<int>{3, 6, 7}));
    EXPECT_EQ(bands.pixels, source.rgba);

    Bands stopping;
    stopping.band_rows = 3;
    // 3 < 6 lets the decoder go on and 6 < 6 stops it, so the last band is never reported. A stop
    // asked for by the sink counts as a failure and sets the error.
    stopping.stop_after = 6;
    std::string error;
    EXPECT_FALSE(engine::decode_image_into(png.data(), png.size(), stopping, &error));
    EXPECT_EQ(stopping.ends, (std::vector<int>{3, 6}));
    EXPECT_FALSE(error.empty());
}

TEST(Image, CorruptOrTruncatedDataFails) {
    const auto png = png_of(pattern_image(32, 32));
    // No bytes at all, the first half of a valid file, and text without a PNG signature. In the
    // first case data() may be null, so the decoder has to cope with a null pointer and size 0.
    const std::vector<std::uint8_t> cases[] = {
        {},
        {png.begin(), png.begin() + long(png.size() / 2)},
        {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
    };
    for (const auto& bytes : cases) {
        Image out;
        std::string error;
        EXPECT_FALSE(engine::decode_image(bytes.data(), bytes.size(), out, &error))
            << bytes.size() << " bytes";
        EXPECT_FALSE(error.empty());
    }
}

TEST(Image, EncodeRefusesPixelsThatDoNotMatchTheSize) {
    Image bad = pattern_image(4, 4);
    // 4 x 4 pixels need 64 bytes; with only 10 the encoder would read past the end if it trusted
    // the stated size.
    bad.rgba.resize(10);
    std::vector<std::uint8_t> png;
    EXPECT_FALSE(engine::encode_png(bad, true, png));
    EXPECT_FALSE(engine::encode_png(Image{}, true, png));
}

TEST(Image, FlipRowsReversesRowOrder) {
    // One row must stay as it is, two rows swap, and with three the middle row keeps its place
    // while rows 0 and 2 swap.
    for (int height : {1, 2, 3}) {
        const Image source = pattern_image(2, height);
        Image flipped = source;
        engine::flip_rows(flipped);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(flipped.pixel(x, y), source.pixel(x, height - 1 - y)) << height;
    }
}

} // namespace
