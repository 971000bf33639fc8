// The reader of one received datagram, assembled from its frames: typed
// values read in the order the datagram itself asks for (a code, then what
// the code calls for), as the port users read requests.

#include "frame/bti/cbytearray.h"
#include "fuzz/cfuzzenvironment.h"
#include "messaging/spds/cspdreader.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

// Aborting makes libFuzzer keep the input as a crash, and the position and size printed first tell
// where in the datagram it happened.
[[noreturn]] void broken(const char* what, std::uint32_t position, std::uint32_t size)
{
    std::fprintf(stderr, "fuzz: datagram reader %s (position %u of %u)\n", what, position, size);
    std::abort();
}

// A fixed-size read that finds too few bytes leaves the value as it was.
template <class T, class F> void readFixed(SPDS::CSpdReader& reader, F read)
{
    // The position is taken before the read, because the read may move it and the check below
    // needs to know how many bytes were left at the start.
    const std::uint32_t before = reader.getPosition();
    T value {};
    if constexpr (std::is_same_v<T, bool>) {
        // A bool may only hold 0 or 1, so the 0x5A pattern the other types get would not be a
        // valid value here.
        value = true;
    } else {
        std::array<unsigned char, sizeof(T)> pattern;
        pattern.fill(0x5A);
        value = std::bit_cast<T>(pattern);
    }
    // The bytes are compared rather than the values, so a float or double counts as changed on a
    // single bit. With 10 bytes, a four-byte read at position 8 must leave the pattern alone,
    // since 12 > 10, while one at position 6 just fits and may change it.
    const T unchanged = value;
    read(value);
    if (before + sizeof(T) > reader.getSize() && std::memcmp(&value, &unchanged, sizeof(T)) != 0)
        broken("changed a value it could not read", before, reader.getSize());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ::useFramework();
    if (size == 0)
        return 0;
    // The first byte: into how many frames the rest was cut.
    const std::size_t frames = 1 + data[0] % 4;
    const std::uint8_t* payload = data + 1;
    const std::size_t length = size - 1;
    SPDS::CSpdReader reader;
    for (std::size_t i = 0; i < frames; ++i) {
        // Each cut is computed from the whole length, so the frames join without gap or overlap
        // and the last ends at the length. Ten bytes in three frames give 0 to 3, 3 to 6 and 6 to
        // 10; one byte in three frames leaves the first two empty.
        const std::size_t from = length * i / frames;
        const std::size_t to = length * (i + 1) / frames;
        reader.append(payload + from, static_cast<std::uint32_t>(to - from));
    }

    std::string text;
    BTI::CByteArray bytes;
    char block[64];
    // The datagram can send the reader back to an earlier position, so without the limit of 256
    // steps the loop might not end.
    for (int step = 0; step < 256 && reader.isGood() && !reader.isAtEnd(); ++step) {
        std::uint8_t code = 0;
        reader.readUChar(code);
        switch (code % 13) {
        case 0:
            readFixed<std::uint16_t>(reader, [&](auto& v) { reader.readUShort(v); });
            break;
        case 1:
            readFixed<std::uint32_t>(reader, [&](auto& v) { reader.readULong(v); });
            break;
        case 2:
            readFixed<std::int16_t>(reader, [&](auto& v) { reader.readShort(v); });
            break;
        case 3:
            readFixed<std::int32_t>(reader, [&](auto& v) { reader.readLong(v); });
            break;
        case 4:
            readFixed<float>(reader, [&](auto& v) { reader.readFloat(v); });
            break;
        case 5:
            readFixed<double>(reader, [&](auto& v) { reader.readDouble(v); });
            break;
        case 6:
            readFixed<char>(reader, [&](auto& v) { reader.readChar(v); });
            break;
        case 7:
            readFixed<bool>(reader, [&](auto& v) { reader.readBool(v); });
            break;
        case 8:
            reader.readString(text);
            break;
        case 9:
            reader.readByteArray(bytes);
            break;
        case 10:
            // The length comes from the code itself and stays within 0 to 63, so it fits the
            // block: code 10 asks for 10 bytes, code 101 for 37 and code 192 for none.
            reader.readBlock(block, code % sizeof block);
            break;
        case 11:
            reader.readBytes(block, code % sizeof block);
            break;
        default: {
            std::uint32_t position = 0;
            // Reached when the remainder is 12. The modulus lets the new position be 0 to size +
            // 1, so both the end and one place beyond it are tried; with 10 bytes, 11 is asked for
            // and the check below must still find at most 10.
            reader.readULong(position);
            reader.setPosition(position % (reader.getSize() + 2));
        }
        }
        if (reader.getPosition() > reader.getSize())
            broken("went past the end", reader.getPosition(), reader.getSize());
        // Both values outlive the step that filled them and are checked again after each later
        // one, which holds because no frame is appended once the loop runs.
        if (text.size() > reader.getSize() || bytes.getLength() > reader.getSize())
            broken("answered more bytes than the datagram holds", reader.getPosition(), reader.getSize());
    }
    return 0;
}
