#include "frame/bti/stringhelpers.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace BTI {

bool equalsIgnoreCase(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    if (std::strlen(a) != std::strlen(b))
        return false;
    for (; *a != '\0'; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    }
    return true;
}

bool splitString(const std::string& text, const std::string& delimiter, std::vector<std::string>& pieces)
{
    if (delimiter.empty() || text.find(delimiter) == std::string::npos) {
        pieces.push_back(text);
        return false;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(delimiter, start);
        if (found == std::string::npos)
            break;
        pieces.push_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
    if (start < text.size())
        pieces.push_back(text.substr(start));
    return pieces.size() > 1;
}

void trimSpaces(std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    const std::size_t last = text.find_last_not_of(' ');
    text = text.substr(first, last - first + 1);
}

std::string padLeft(const std::string& text, char fill, std::size_t width)
{
    if (text.size() >= width)
        return text;
    return std::string(width - text.size(), fill) + text;
}

std::string padRight(const std::string& text, char fill, std::size_t width)
{
    if (text.size() >= width)
        return text;
    return text + std::string(width - text.size(), fill);
}

std::int32_t decodeCharacterReference(const char*& cursor)
{
    const char* p = cursor;
    if (p[0] == '&' && p[1] == '#') {
        // The ';' must come within the ten characters after "&#".
        char digits[11] = {};
        int count = 0;
        for (int i = 0; i < 10; ++i) {
            const char c = p[2 + i];
            if (c == ';') {
                int number = 0;
                if (count > 0 && std::sscanf(digits, "%d", &number) == 1) {
                    cursor = p + 2 + i;
                    return number;
                }
                break;
            }
            if (c < '0' || c > '9')
                break;
            digits[count++] = c;
        }
    }
    return static_cast<std::int8_t>(*p);
}

void decodeCharacterReferences(const std::string& text, std::vector<std::int32_t>& codes)
{
    codes.reserve(codes.size() + text.size());
    const char* p = text.c_str();
    const char* end = p + text.size();
    for (; p < end; ++p)
        codes.push_back(decodeCharacterReference(p));
}

namespace {

    constexpr std::array<std::uint8_t, 256> makeCrc8Table()
    {
        std::array<std::uint8_t, 256> table {};
        for (unsigned i = 0; i < 256; ++i) {
            unsigned reg = i;
            for (int bit = 0; bit < 8; ++bit)
                reg = (reg & 1U) != 0 ? (reg >> 1) ^ 0xB2U : reg >> 1;
            table[i] = static_cast<std::uint8_t>(reg);
        }
        return table;
    }

    constexpr std::array<std::uint8_t, 256> kCrc8Table = makeCrc8Table();
    static_assert(kCrc8Table[1] == 0x3E && kCrc8Table[2] == 0x7C && kCrc8Table[3] == 0x42);

} // namespace

std::uint8_t crc8(std::uint8_t start, const void* data, std::size_t length)
{
    if (length == 0 || data == nullptr)
        return start;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::uint8_t reg = static_cast<std::uint8_t>(~start);
    for (std::size_t i = 0; i < length; ++i)
        reg = kCrc8Table[static_cast<std::uint8_t>(bytes[i] ^ reg)];
    return static_cast<std::uint8_t>(~reg);
}

} // namespace BTI
