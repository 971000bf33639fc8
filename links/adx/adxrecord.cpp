#include "links/adx/adxrecord.h"

namespace ADX {

namespace {
    void putU32(char* at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            at[i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
    }
} // namespace

void appendU32(std::string& out, std::uint32_t value)
{
    char bytes[4];
    putU32(bytes, value);
    out.append(bytes, 4);
}

void appendElement(std::string& out, std::string_view key, std::string_view value)
{
    appendU32(out, static_cast<std::uint32_t>(key.size()));
    out.append(key);
    appendU32(out, static_cast<std::uint32_t>(value.size()));
    out.append(value);
}

void appendElementU32(std::string& out, std::string_view key, std::uint32_t value)
{
    appendU32(out, static_cast<std::uint32_t>(key.size()));
    out.append(key);
    appendU32(out, 4);
    appendU32(out, value);
}

std::size_t openRecord(std::string& out, std::string_view name)
{
    appendU32(out, static_cast<std::uint32_t>(name.size()));
    out.append(name);
    const std::size_t placeholder = out.size();
    appendU32(out, 0);
    return placeholder;
}

void closeRecord(std::string& out, std::size_t placeholder)
{
    putU32(out.data() + placeholder, static_cast<std::uint32_t>(out.size() - placeholder - 4));
}

std::string frameHeader(std::uint32_t bodyLength)
{
    std::string header;
    appendU32(header, kFrameMagic);
    appendU32(header, bodyLength);
    return header;
}

} // namespace ADX
