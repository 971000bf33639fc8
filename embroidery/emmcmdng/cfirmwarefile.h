#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace FSAI {
class IReader;
}

namespace EMMCmdNG {

// A module firmware file: nine characters of version text ("V01.02.03"),
// then the image as hexadecimal text, two digits per byte, with CR LF line
// ends at even offsets. Read as a plain byte stream through the file
// access; readable is the stream's good state, false once a read ran into
// the end.
class CFirmwareFile {
public:
    static constexpr std::int32_t kVersionLength = 9;

    CFirmwareFile();
    ~CFirmwareFile();
    CFirmwareFile(const CFirmwareFile&) = delete;
    CFirmwareFile& operator=(const CFirmwareFile&) = delete;

    // A new stream on the name; without a file access none.
    void open(const std::string& fileName);
    void close();
    bool isOpen() const { return mReader != nullptr; }
    bool isReadable() const;
    void seek(std::int32_t position);

    // The next block from BlockSize characters: up to BlockSize / 2 bytes.
    // A pair beginning with CR or LF and a pair that does not scan as
    // hexadecimal give nothing; missing bytes are made up from the
    // characters that follow. At the end of the file a padded block is
    // filled up with 0xFF.
    std::vector<std::uint8_t> readBlock(std::int32_t blockSize, bool padded);
    // The version text from the start; the stream goes back to the start.
    // False when fewer than nine characters are there.
    bool readVersion(std::string& version);

private:
    std::int32_t read(char* buffer, std::int32_t count);

    std::unique_ptr<FSAI::IReader> mReader;
};

// A pair of characters scanned as one hexadecimal number ("%X"); false when
// it does not scan.
bool scanHexPair(char high, char low, std::uint8_t& value);

} // namespace EMMCmdNG
