// How the text road says where a text's charset came from.

#include "demo/TextRoad.h"

#include <gtest/gtest.h>
#include <string>

namespace TextRoadTests {

Demo::DecodedText decodedAsText(const std::string& bytes) {
    Demo::DemoFile file;
    file.name = "sample.txt";
    file.mimeType = "text/plain";
    file.bytes.assign(bytes.begin(), bytes.end());
    file.size = bytes.size();
    return Demo::decodeText(file);
}

// A UTF-32BE text with its byte-order mark was said to be found by the detector.
TEST(TextRoad, EachByteOrderMarkIsNamedAsSuch) {
    static const struct {
        std::string bytes;
        const char* charset;
    } cases[] = {
        {"\xEF\xBB\xBFhi", "UTF-8"},
        {std::string("\xFF\xFEh\0i\0", 6), "UTF-16LE"},
        {std::string("\xFE\xFF\0h\0i", 6), "UTF-16BE"},
        {std::string("\xFF\xFE\0\0h\0\0\0i\0\0\0", 12), "UTF-32LE"},
        {std::string("\0\0\xFE\xFF\0\0\0h\0\0\0i", 12), "UTF-32BE"},
    };
    for (const auto& c : cases) {
        Demo::DecodedText text = decodedAsText(c.bytes);
        EXPECT_EQ(text.charset, c.charset);
        EXPECT_EQ(text.how, "byte-order mark") << c.charset;
        EXPECT_EQ(text.utf8, "hi") << c.charset;
    }
    // Without a mark the same charset comes from elsewhere, and is not said to have one.
    Demo::DecodedText plain = decodedAsText("plain words");
    EXPECT_NE(plain.how, "byte-order mark");
}

} // namespace TextRoadTests
