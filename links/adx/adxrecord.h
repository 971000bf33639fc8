#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ADX {

// The element form of every frame body: u32 key length, key, u32 value
// length, value, all integers little-endian. A record is an element whose
// value is further elements; its length is patched once they are written.

inline constexpr std::uint32_t kFrameMagic = 0x552377AA;
inline constexpr std::uint32_t kFrameHeaderSize = 8;

void appendU32(std::string& out, std::uint32_t value);
// Key and text value.
void appendElement(std::string& out, std::string_view key, std::string_view value);
// Key and a 4-byte integer value.
void appendElementU32(std::string& out, std::string_view key, std::uint32_t value);
// Key and a placeholder length; the placeholder's position for closeRecord.
std::size_t openRecord(std::string& out, std::string_view name);
// Patches the placeholder with the bytes written after it.
void closeRecord(std::string& out, std::size_t placeholder);
// The frame header: magic and body length.
std::string frameHeader(std::uint32_t bodyLength);

} // namespace ADX
