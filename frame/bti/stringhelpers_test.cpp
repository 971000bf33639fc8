#include "frame/bti/stringhelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace BTI {
namespace {

    using Pieces = std::vector<std::string>;

    TEST(StringHelpers, SplitString)
    {
        struct Case {
            const char* text;
            const char* delimiter;
            Pieces expected;
            bool answer;
        };
        const Case cases[] = {
            { "a,,b", ",", { "a", "", "b" }, true },
            { ",a", ",", { "", "a" }, true },
            { "a,", ",", { "a" }, false },
            { "abc", ",", { "abc" }, false },
            { "", ",", { "" }, false },
            { "a::b::", "::", { "a", "b" }, true },
            { "abc", "", { "abc" }, false },
        };
        for (const Case& c : cases) {
            Pieces pieces;
            EXPECT_EQ(splitString(c.text, c.delimiter, pieces), c.answer) << c.text;
            EXPECT_EQ(pieces, c.expected) << c.text;
        }
        // the answer counts what the list held before
        Pieces pieces { "x" };
        EXPECT_TRUE(splitString("a,", ",", pieces));
        EXPECT_EQ(pieces, (Pieces { "x", "a" }));
    }

    TEST(StringHelpers, CompareTrimAndPad)
    {
        EXPECT_TRUE(equalsIgnoreCase(nullptr, nullptr));
        EXPECT_FALSE(equalsIgnoreCase("Abc", nullptr));
        EXPECT_FALSE(equalsIgnoreCase(nullptr, "Abc"));
        EXPECT_TRUE(equalsIgnoreCase("ABC", "abc"));
        EXPECT_FALSE(equalsIgnoreCase("abc", "abcd"));
        EXPECT_FALSE(equalsIgnoreCase("abd", "abc"));

        const std::pair<std::string, std::string> trims[]
            = { { "  a b  ", "a b" }, { "   ", "" }, { "", "" }, { "\ta\t", "\ta\t" }, { "x", "x" } };
        for (const auto& [text, expected] : trims) {
            std::string value = text;
            trimSpaces(value);
            EXPECT_EQ(value, expected) << '"' << text << '"';
        }

        EXPECT_EQ(padLeft("7", '0', 3), "007");
        EXPECT_EQ(padLeft("1234", '0', 3), "1234");
        EXPECT_EQ(padRight("ab", ' ', 4), "ab  ");
        EXPECT_EQ(padRight("abcd", ' ', 4), "abcd");
    }

    TEST(StringHelpers, DecodeCharacterReferences)
    {
        struct Case {
            std::string text;
            std::vector<std::int32_t> expected;
        };
        const Case cases[] = {
            { "A&#252;B", { 65, 252, 66 } },
            { "&#x41;", { '&', '#', 'x', '4', '1', ';' } },
            { "&#;", { '&', '#', ';' } },
            { "&#123456789;", { 123456789 } },
            { "&#1234567890;", { '&', '#', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', ';' } },
            { "&#65", { '&', '#', '6', '5' } },
            { "&&#65;", { '&', 65 } },
            { "\xC3\xBC", { -61, -68 } },
        };
        for (const Case& c : cases) {
            std::vector<std::int32_t> codes;
            decodeCharacterReferences(c.text, codes);
            EXPECT_EQ(codes, c.expected) << c.text;
        }

        const char* text = "&#66;x";
        const char* cursor = text;
        EXPECT_EQ(decodeCharacterReference(cursor), 66);
        EXPECT_EQ(*cursor, ';');
        ++cursor;
        EXPECT_EQ(decodeCharacterReference(cursor), 'x');
        EXPECT_EQ(*cursor, 'x');
    }

    TEST(StringHelpers, Crc8)
    {
        EXPECT_EQ(crc8(0, "abc", 3), 0x14);
        EXPECT_EQ(crc8(0, "123456789", 9), 0xD8);
        EXPECT_EQ(crc8(0x5A, "abc", 0), 0x5A);
        // running on from a previous result gives the same as one pass
        const std::uint8_t first = crc8(0, "1234", 4);
        EXPECT_EQ(crc8(first, "56789", 5), 0xD8);
    }

} // namespace
} // namespace BTI
