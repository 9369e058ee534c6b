/*
 * Checks the property list reader and writer, along with the Base64 codec that carries their data
 * values. Documents are built as strings, parsed into a tree of PlistValue nodes and compared
 * field by field, or written out and parsed again. Refusals are tested as closely as successes:
 * malformed, too deep or oversize input must give an empty result and a reason in the error
 * string. File loading is tested through a temporary folder.
 */
#include "engine/plist.h"

#include "tests/engine/fixtures/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::PlistValue;
using Type = engine::PlistValue::Type;

// Supplies the XML header and the plist element, so a test states just the part it is about.
std::string doc(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>";
}

TEST(Plist, ReadsEveryType) {
    const auto root = engine::parse_plist(doc(R"(
        <dict>
            <key>name</key><string>star &amp; moon</string>
            <key>life</key><real> 1.25 </real>
            <key>count</key><integer>-42</integer>
            <key>on</key><true/>
            <key>off</key><false/>
            <key>blob</key><data>
                SGVs
                bG8=
            </data>
            <key>list</key><array><integer>1</integer><dict/><array/></array>
        </dict>)"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->string_or("name", ""), "star & moon");
    EXPECT_DOUBLE_EQ(root->number_or("life", 0), 1.25);
    // An integer is held twice: exactly in its integer field, and as a number that number_or
    // returns.
    EXPECT_EQ(root->find("count")->integer, -42);
    EXPECT_DOUBLE_EQ(root->number_or("count", 0), -42);
    // Booleans read as 1 or 0. The fallback of 5 differs from both, so a lookup that fell through
    // would show.
    EXPECT_DOUBLE_EQ(root->number_or("on", 5), 1);
    EXPECT_DOUBLE_EQ(root->number_or("off", 5), 0);
    EXPECT_EQ(root->find("blob")->type, Type::data);
    // The whitespace between the two lines of data is skipped: "SGVs" gives "Hel" and "bG8=" gives
    // "lo".
    EXPECT_EQ(root->find("blob")->text, "Hello");
    const PlistValue* list = root->find("list");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->items.size(), 3u);
    EXPECT_EQ(list->items[1].type, Type::dict);
    EXPECT_EQ(list->items[2].type, Type::array);

    EXPECT_EQ(root->string_or("life", "fallback"), "fallback") << "a real is not a string";
    EXPECT_DOUBLE_EQ(root->number_or("name", 7), 7) << "a string is not a number";
    EXPECT_DOUBLE_EQ(root->number_or("absent", 7), 7);
    EXPECT_EQ(list->find("x"), nullptr) << "an array has no keys";
}

TEST(Plist, WriteThenParseGivesTheSameValues) {
    PlistValue root;
    root.type = Type::dict;
    // Sets the type alone; the caller fills the field that belongs to it, which is text, number,
    // integer or items.
    auto put = [&](const std::string& key, Type type) -> PlistValue& {
        PlistValue& v = root.entries[key];
        v.type = type;
        return v;
    };
    put("text", Type::string).text = "<a & b>";
    put("real", Type::real).number = 0.1;
    PlistValue& big = put("int", Type::integer);
    // The smallest 64-bit value has no positive counterpart, so a parser that read the digits as a
    // signed positive and then negated them would overflow.
    big.integer = std::numeric_limits<std::int64_t>::min();
    big.number = double(big.integer);
    put("yes", Type::boolean).number = 1;
    // The length is passed because the literal starts with a zero byte; without it the string
    // would be empty.
    put("bytes", Type::data).text = std::string("\0\x01\xff\x80z", 5);
    PlistValue& nested = put("nested", Type::array);
    // The second item keeps its default type, and the last check below shows that it comes back as
    // a string.
    nested.items.resize(2);
    nested.items[0].type = Type::real;
    nested.items[0].number = -3.5e-7;

    const std::string written = engine::write_plist(root);
    EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    std::string error;
    const auto back = engine::parse_plist(written, &error);
    ASSERT_TRUE(back) << error << "\n" << written;
    EXPECT_EQ(back->string_or("text", ""), "<a & b>");
    // Compared exactly, not within a tolerance: the writer has to print enough digits for 0.1 to
    // parse back to the same double.
    EXPECT_EQ(back->number_or("real", 0), 0.1);
    EXPECT_EQ(back->find("int")->integer, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(back->find("yes")->type, Type::boolean);
    EXPECT_EQ(back->find("bytes")->text, std::string("\0\x01\xff\x80z", 5));
    ASSERT_EQ(back->find("nested")->items.size(), 2u);
    EXPECT_EQ(back->find("nested")->items[0].number, -3.5e-7);
    EXPECT_EQ(back->find("nested")->items[1].type, Type::string);
}

TEST(Plist, MalformedDocumentsAreRefusedWithAReason) {
    // The cut at 120 characters falls inside the DOCTYPE line, so that document ends before its
    // plist element opens. The overflow case is 2 to the power 63, one more than the largest
    // signed 64-bit value, and 1e999 is beyond the range of a double.
    const std::string cases[] = {
        "",
        doc("<dict><key>a</key><real>1</real>").substr(0, 120), // truncated
        doc("<dict><key>a</key><real>1</real>"),                // unclosed dict
        doc("<dict><key>a</key></dict>"),                       // key without value
        doc("<dict><real>1</real></dict>"),                     // value without key
        doc("<dict><key>a</key><date>2020</date></dict>"),      // unsupported element
        doc("<integer>9223372036854775808</integer>"),          // overflow
        doc("<integer>12abc</integer>"),
        doc("<integer></integer>"),
        doc("<real>1.5x</real>"),
        doc("<real>nan</real>"),
        doc("<real>inf</real>"),
        doc("<real>1e999</real>"),
        doc("<data>SGVsbG8@</data>"),
        doc("<data>SGVsbG8=SGVs</data>"),
        doc("<string>a<b/></string>"),
        doc("<array>loose text<string/></array>"),
        doc("<string>a</string><string>b</string>"),
        doc(""),
        "<plist version=\"1.0\"><dict><key>x</key>&undefined;</dict></plist>",
    };
    for (const std::string& text : cases) {
        // A fresh string for each case, so a reason left by the previous one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(engine::parse_plist(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(Plist, NestingIsCappedWithoutRecursingThroughTheWholeDocument) {
    // Opens and closes the given number of arrays. The surrounding plist element does not count
    // towards the depth, since exactly kPlistMaxDepth arrays are accepted.
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i)
            s += "<array>";
        for (int i = 0; i < depth; ++i)
            s += "</array>";
        return doc(s);
    };
    EXPECT_TRUE(engine::parse_plist(nested(engine::kPlistMaxDepth)));
    std::string error;
    EXPECT_FALSE(engine::parse_plist(nested(engine::kPlistMaxDepth + 1), &error));
    EXPECT_NE(error.find("nesting"), std::string::npos) << error;
    // Half a million levels, just under the size cap: refused without a deep recursion.
    for (int depth : {1000, 500000}) {
        // A level costs 15 characters, 7 to open and 8 to close, so the larger document holds
        // about 7.5 million.
        EXPECT_FALSE(engine::parse_plist(nested(depth), &error)) << depth;
        EXPECT_NE(error.find("nesting"), std::string::npos) << error;
    }
}

TEST(Plist, OversizeInputIsRefusedBeforeParsing) {
    // The document is well formed, with 104,857,600 letters in one string, so size is the sole
    // ground for refusing it.
    const std::string huge = doc("<string>" + std::string(100u << 20, 'a') + "</string>");
    std::string error;
    EXPECT_FALSE(engine::parse_plist(huge, &error));
    EXPECT_NE(error.find("over the limit"), std::string::npos) << error.substr(0, 200);
}

TEST(Plist, LoadReadsAFileAndRefusesMissingOrOversizeOnes) {
    velmora::test::TempFolder folder;
    velmora::test::write_text(folder.file("ok.plist"),
                              doc("<dict><key>k</key><real>2</real></dict>"));
    const auto ok = engine::load_plist(folder.file("ok.plist"));
    ASSERT_TRUE(ok);
    EXPECT_DOUBLE_EQ(ok->number_or("k", 0), 2);

    std::string error;
    EXPECT_FALSE(engine::load_plist(folder.file("absent.plist"), &error));
    EXPECT_EQ(error, "no such file");

    { std::ofstream(folder.file("big.plist")).put('<'); }
    // Extends the one-byte file to a single byte past the limit, which tests the boundary without
    // composing a document of that size.
    std::filesystem::resize_file(folder.file("big.plist"), engine::kPlistMaxBytes + 1);
    EXPECT_FALSE(engine::load_plist(folder.file("big.plist"), &error));
    EXPECT_NE(error.find("over"), std::string::npos) << error;
}

TEST(Base64, DecodesStrictly) {
    // Padding may be left out altogether, and spaces, tabs and newlines are skipped.
    const std::pair<const char*, const char*> good[] = {
        {"", ""},      {"TWFu", "Man"}, {"TWE=", "Ma"}, {"TQ==", "M"}, {" T W\nF u\t", "Man"},
        {"TWE", "Ma"}, {"TQ", "M"},
    };
    for (auto [text, bytes] : good) {
        std::string out;
        EXPECT_TRUE(engine::decode_base64(text, out)) << text;
        EXPECT_EQ(out, bytes) << text;
    }
    // One character carries 6 bits, too few for a byte. Padding has to be complete or absent, so
    // "TQ=" fails although "TQ" and "TQ==" pass, and nothing may follow it. The 0x80 byte is
    // negative where char is signed, which would matter to a table lookup.
    for (const char* text : {"TW@u", "T", "TQ=", "TQ===", "=TWF", "TQ==TQ==", "TWFu-", "TW\x80u"}) {
        std::string out;
        EXPECT_FALSE(engine::decode_base64(text, out)) << text;
    }
}

TEST(Base64, EncodeDecodeRoundTrip) {
    std::string bytes;
    // Lengths 0 to 7 reach each remainder modulo 3 at least twice, and so each form of padding.
    for (int length = 0; length < 8; ++length) {
        const std::string text = engine::encode_base64(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        std::string back;
        ASSERT_TRUE(engine::decode_base64(text, back)) << text;
        EXPECT_EQ(back, bytes);
        // Appended after the check, so a pass works on exactly length bytes. Values from 0xf0 up
        // have the high bit set.
        bytes.push_back(char(0xf0 + length));
    }
}

} // namespace
