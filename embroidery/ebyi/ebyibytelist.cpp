/*
 * Renders module bytes as trace text in one pass, where each listed byte adds one entry and a
 * space. An empty input gives an empty text.
 */
#include "embroidery/ebyi/ebyibytelist.h"

#include <cstdint>
#include <cstdio>

namespace EBYI {

namespace {

    constexpr std::size_t kListedBytes = 66;
    constexpr std::uint8_t kAck = 0x06;
    constexpr std::uint8_t kNack = 0x15;

    std::string hex(std::uint8_t byte)
    {
        char text[8];
        std::snprintf(text, sizeof text, "0x%02X", byte);
        return text;
    }

} // namespace

std::string formatModuleBytes(const std::string& bytes)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        // Only the first byte is interpreted: 0x06 0x06 gives "[ACK] 0x06 ".
        if (i > 0) {
            text += hex(byte);
        } else if (byte == kAck) {
            text += "[ACK]";
        } else if (byte == kNack) {
            text += "[NACK]";
        } else if (byte >= 0x20 && byte <= 0x7E) {
            char letter[16];
            std::snprintf(letter, sizeof letter, "'%c'(0x%02x)", static_cast<char>(byte), byte);
            text += letter;
        } else {
            text += hex(byte);
        }
        text += " ";
        // The total follows the 66th byte even when nothing is left out: 65 bytes end without it,
        // 66 end in " ...66 " and 200 in " ...200 ".
        if (i + 1 == kListedBytes && bytes.size() >= kListedBytes) {
            text += " ..." + std::to_string(bytes.size()) + " ";
            break;
        }
    }
    return text;
}

} // namespace EBYI
