// Code page 437 and UTF-8: the glyph table, text conversion both ways, and the
// rule that no character becomes the terminator byte 0xFF.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

using namespace platform;

namespace {

TEST(Cp437, GlyphsOfTheBoxesArrowsAndSymbols) {
    struct Case {
        unsigned char byte;
        char32_t glyph;
    };
    const Case cases[] = {
        {0x00, 0x0000}, {0x01, 0x263A}, {0x0A, 0x25D9}, {0x18, 0x2191}, {0x19, 0x2193}, {0x1A, 0x2192}, {0x1B, 0x2190},
        {0x1C, 0x221F}, {0x1D, 0x2194}, {0x1E, 0x25B2}, {0x1F, 0x25BC}, {0x41, U'A'},   {0x7F, 0x2302}, {0x80, 0x00C7},
        {0x9C, 0x00A3}, {0xB3, 0x2502}, {0xB4, 0x2524}, {0xBF, 0x2510}, {0xC0, 0x2514}, {0xC1, 0x2534}, {0xC2, 0x252C},
        {0xC3, 0x251C}, {0xC4, 0x2500}, {0xC9, 0x2554}, {0xCD, 0x2550}, {0xD9, 0x2518}, {0xDA, 0x250C}, {0xDB, 0x2588},
        {0xE1, 0x00DF}, {0xE6, 0x00B5}, {0xF8, 0x00B0}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
    };
    for (const Case& c : cases) EXPECT_EQ(cp437_to_unicode(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp437, EveryByteButTheTerminatorComesBack) {
    for (int b = 1; b < 0xFF; ++b) {
        const char32_t glyph = cp437_to_unicode(static_cast<unsigned char>(b));
        EXPECT_EQ(unicode_to_cp437(glyph), b) << b;
    }
    // The no-break space is a blank, never 0xFF.
    EXPECT_EQ(unicode_to_cp437(0x00A0), ' ');
    EXPECT_EQ(unicode_to_cp437(0x20AC), -1);  // euro sign: no CP437 form
    EXPECT_EQ(unicode_to_cp437(0x1F600), -1);
    EXPECT_EQ(unicode_to_cp437(U'\n'), '\n');
}

TEST(Cp437, Utf8ToCp437) {
    EXPECT_EQ(utf8_to_cp437("Frequency: 146.025 MHz\r\n"), "Frequency: 146.025 MHz\r\n");
    EXPECT_EQ(utf8_to_cp437("┌─┐\n│£│\n└─┘"), "\xDA\xC4\xBF\n\xB3\x9C\xB3\n\xC0\xC4\xD9");
    EXPECT_EQ(utf8_to_cp437("▲▼↑↓→←"), "\x1E\x1F\x18\x19\x1A\x1B");
    EXPECT_EQ(utf8_to_cp437("Größe ±5 °C"),
              "Gr\x94\xE1"
              "e \xF1"
              "5 \xF8"
              "C");
    EXPECT_EQ(utf8_to_cp437("\xEF\xBB\xBFtext"), "text");  // byte order mark dropped
    EXPECT_EQ(utf8_to_cp437("a\x1A"), "a\x1A");            // Ctrl-Z stays for the loader
}

TEST(Cp437, UnmappableAndMalformedInputBecomesQuestionMarks) {
    EXPECT_EQ(utf8_to_cp437("5 €"), "5 ?");
    EXPECT_EQ(utf8_to_cp437("x\xFFy"), "x?y");        // not UTF-8 at all
    EXPECT_EQ(utf8_to_cp437("\xC3"), "?");            // cut sequence
    EXPECT_EQ(utf8_to_cp437("\xC0\xAF"), "??");       // overlong form
    EXPECT_EQ(utf8_to_cp437("\xED\xA0\x80"), "???");  // surrogate
    EXPECT_EQ(utf8_to_cp437("no\xC2\xA0"
                            "break"),
              "no break");
    EXPECT_EQ(utf8_to_cp437("ÿ"), "\x98");
    // Whatever the input, 0xFF never appears.
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    every += "\xC2\xA0\xC3\xBF";
    EXPECT_EQ(utf8_to_cp437(every).find('\xFF'), std::string::npos);
}

TEST(Cp437, Cp437ToUtf8KeepsLineStructure) {
    EXPECT_EQ(cp437_to_utf8("a\tb\r\nc\f"), "a\tb\r\nc\f");
    EXPECT_EQ(cp437_to_utf8("\xDA\xC4\xBF \x9C\x1E\x1F\x01"), "┌─┐ £▲▼☺");
    // Every byte other than the kept controls comes back unchanged.
    std::string all;
    for (int b = 1; b < 0xFF; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8_to_cp437(cp437_to_utf8(all)), all);
}

}  // namespace
