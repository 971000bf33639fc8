/*
 * Opens a file by name and folder and passes typed reads on to an inner reader chosen by mode. The
 * constructor tries the possible locations, then builds a CBinaryReader for BINARY or loads the
 * whole file into mText for a CStringBufferReader. If opening or loading fails, mInner stays null;
 * typed reads then leave their targets alone, and callers learn of the failure from isGood.
 */
#include "trace/seri/cbufferedfilereader.h"

#include "frame/bti/cbytearray.h"
#include "frame/mmu/cgenericrcptr.h"
#include "frame/ossi/ossiassert.h"
#include "persistence/fsai/iabstractfactory.h"
#include "trace/seri/cbinaryreader.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/ifilecontainer.h"
#include "trace/seri/seritrace.h"

#include <cstdio>

namespace SERI {

namespace {

    using TReaderPtr = MMU::CGenericRCPtr<FSAI::IReader>;

    TReaderPtr createReader(const std::string& path)
    {
        FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
        ZEL_ASSERT(factory != nullptr);
        // Without a factory the result is an empty pointer, which usable rejects just like a
        // reader that is not good.
        if (factory == nullptr)
            return TReaderPtr();
        return TReaderPtr(factory->createReader(nullptr, path).release());
    }

    bool usable(const TReaderPtr& reader) { return !reader.isEmpty() && reader->isGood(); }

    // Matches v: in either case; a path on another drive letter is treated as an ordinary folder.
    bool startsWithDrive(const std::string& path)
    {
        return path.size() >= 2 && (path[0] == 'v' || path[0] == 'V') && path[1] == ':';
    }

} // namespace

CBufferedFileReader::CBufferedFileReader(
    const std::string& fileName, const std::string& folder, int mode, int /*drive*/)
{
    std::string fullPath = folder;
    if (!folder.empty() && folder.back() != '\\')
        fullPath += '\\';
    fullPath += fileName;
    const std::size_t slash = fileName.rfind('\\');
    const std::string member = slash == std::string::npos ? fileName : fileName.substr(slash + 1);

    TReaderPtr reader;
    if (member.find('|') != std::string::npos) {
        // A container is named without folder.
        reader = IFileContainer::CFactory::getInstance().openFile(member);
    } else {
        // A folder that is only the data drive adds nothing to the name;
        // one below it does.
        const bool driveOnly = startsWithDrive(folder) && folder.find_first_not_of('\\', 2) == std::string::npos;
        if (!driveOnly && (!startsWithDrive(fullPath) || !folder.empty())
            && fullPath.find_first_of("\\/") != std::string::npos)
            reader = createReader(fullPath);
        if (!usable(reader))
            reader = createReader(fileName);
    }
    if (!usable(reader))
        return;

    // CBinaryReader finds the size and rewinds by itself, so the reader is handed over as opened.
    // An empty file gives an inner reader that is not good.
    if (mode == BINARY) {
        mInner = std::make_unique<CBinaryReader>(reader);
        return;
    }
    reader->seek(0, SEEK_END);
    const std::int32_t size = reader->tell();
    reader->seek(0, SEEK_SET);
    if (size < 0)
        return;
    // One byte more than the file for the closing zero, which the size passed on does not count.
    // For an empty file the buffer holds just that zero and nothing is read.
    mText = std::make_unique<char[]>(static_cast<std::size_t>(size) + 1);
    mText[static_cast<std::size_t>(size)] = '\0';
    const std::int32_t n = size > 0 ? reader->read(mText.get(), size) : 0;
    if (n != size) {
        // The file changed or failed under the read.
        traceText(TCSI::eTraceError, "CBufferedFileReader: could not read " + fullPath);
        // An incomplete text is dropped as a whole, and mInner stays null as for a file that did
        // not open.
        mText.reset();
        return;
    }
    mInner = std::make_unique<CStringBufferReader>(mText.get(), size);
}

CBufferedFileReader::~CBufferedFileReader() = default;

std::uint32_t CBufferedFileReader::getPosition()
{
    // Asserts on a file that did not open, while the other calls accept that state quietly.
    ZEL_ASSERT(mInner != nullptr);
    return mInner ? mInner->getPosition() : 0;
}

bool CBufferedFileReader::isAtEnd() { return !mInner || mInner->isAtEnd(); }

bool CBufferedFileReader::isGood() { return mInner && mInner->isGood(); }

// Returns the wrapper and not the inner reader, so chained reads keep passing through the null
// test. The other typed reads follow the same pattern.
BTI::ITypedReader& CBufferedFileReader::readUChar(std::uint8_t& value)
{
    if (mInner)
        mInner->readUChar(value);
    return *this;
}

BTI::ITypedReader& CBufferedFileReader::readByteArray(BTI::CByteArray& value)
{
    if (mInner)
        mInner->readByteArray(value);
    return *this;
}

BTI::ITypedReader& CBufferedFileReader::readUShort(std::uint16_t& value)
{
    if (mInner)
        mInner->readUShort(value);
    return *this;
}

BTI::ITypedReader& CBufferedFileReader::readULong(std::uint32_t& value)
{
    if (mInner)
        mInner->readULong(value);
    return *this;
}

BTI::ITypedReader& CBufferedFileReader::readString(std::string& value)
{
    if (mInner)
        mInner->readString(value);
    return *this;
}

BTI::ITypedReader& CBufferedFileReader::readShort(std::int16_t& value)
{
    if (mInner)
        mInner->readShort(value);
    return *this;
}

BTI::ITypedReader& CBufferedFileReader::readLong(std::int32_t& value)
{
    if (mInner)
        mInner->readLong(value);
    return *this;
}

BTI::ITypedReader& CBufferedFileReader::readFloat(float& value)
{
    if (mInner)
        mInner->readFloat(value);
    return *this;
}

BTI::ITypedReader& CBufferedFileReader::readDouble(double& value)
{
    if (mInner)
        mInner->readDouble(value);
    return *this;
}

BTI::ITypedReader& CBufferedFileReader::readChar(char& value)
{
    if (mInner)
        mInner->readChar(value);
    return *this;
}

BTI::ITypedReader& CBufferedFileReader::readBool(bool& value)
{
    if (mInner)
        mInner->readBool(value);
    return *this;
}

// A result of 0 also stands for a file that did not open.
std::uint32_t CBufferedFileReader::readBlock(void* buffer, std::uint32_t count)
{
    return mInner ? mInner->readBlock(buffer, count) : 0;
}

std::uint32_t CBufferedFileReader::readBytes(void* buffer, std::uint32_t count)
{
    return mInner ? mInner->readBytes(buffer, count) : 0;
}

// In binary mode a position at or past the end leaves the inner reader not good for the rest of
// its life; reading on takes a new object.
void CBufferedFileReader::setPosition(std::uint32_t position)
{
    if (mInner)
        mInner->setPosition(position);
}

} // namespace SERI
