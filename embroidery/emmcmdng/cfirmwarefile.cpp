#include "embroidery/emmcmdng/cfirmwarefile.h"

#include "persistence/fsai/iabstractfactory.h"

#include <cstdio>

namespace EMMCmdNG {

bool scanHexPair(char high, char low, std::uint8_t& value)
{
    const char text[3] = { high, low, '\0' };
    unsigned int number = 0;
    if (std::sscanf(text, "%X", &number) != 1)
        return false;
    value = static_cast<std::uint8_t>(number & 0xFF);
    return true;
}

CFirmwareFile::CFirmwareFile() = default;

CFirmwareFile::~CFirmwareFile() = default;

void CFirmwareFile::open(const std::string& fileName)
{
    mReader.reset();
    if (FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance())
        mReader = files->createReader(nullptr, fileName);
    // A name that opens no file leaves nothing open: the reader of a missing
    // file cannot even seek.
    if (mReader != nullptr && !mReader->isGood())
        mReader.reset();
}

void CFirmwareFile::close() { mReader.reset(); }

bool CFirmwareFile::isReadable() const { return mReader != nullptr && mReader->isGood(); }

void CFirmwareFile::seek(std::int32_t position)
{
    if (mReader != nullptr)
        mReader->seek(position, SEEK_SET);
}

std::int32_t CFirmwareFile::read(char* buffer, std::int32_t count)
{
    if (!isReadable() || count <= 0)
        return 0;
    const std::int32_t n = mReader->read(buffer, count);
    return n > 0 ? n : 0;
}

std::vector<std::uint8_t> CFirmwareFile::readBlock(std::int32_t blockSize, bool padded)
{
    std::vector<std::uint8_t> block;
    if (blockSize < 2)
        return block;
    const auto n = static_cast<std::size_t>(blockSize / 2);
    std::string characters(static_cast<std::size_t>(blockSize), '\xFF');
    read(characters.data(), blockSize);
    std::uint8_t value = 0;
    for (std::size_t pair = 0; pair < n; ++pair) {
        const char high = characters[2 * pair];
        if (high == '\r' || high == '\n')
            continue;
        if (scanHexPair(high, characters[2 * pair + 1], value))
            block.push_back(value);
    }
    if (block.size() < n && isReadable()) {
        std::string more(2 * (n - block.size()), '\0');
        const auto got = static_cast<std::size_t>(read(more.data(), static_cast<std::int32_t>(more.size())));
        for (std::size_t i = 0; i + 1 < got; i += 2)
            if (scanHexPair(more[i], more[i + 1], value))
                block.push_back(value);
    }
    if (padded && !isReadable())
        block.resize(n, 0xFF);
    return block;
}

bool CFirmwareFile::readVersion(std::string& version)
{
    if (mReader == nullptr)
        return false;
    seek(0);
    std::string text(kVersionLength, '\0');
    const std::int32_t got = read(text.data(), kVersionLength);
    seek(0);
    if (got < kVersionLength)
        return false;
    version = text;
    return true;
}

} // namespace EMMCmdNG
