/*
 * Passes typed values through memory to a file. Each write goes to an inner writer, binary or text
 * as the constructor was told, which fills the shared string mTarget; flush hands that string to
 * the file and empties it. The inner writer also holds this object as its callback, so a full
 * buffer comes back through onBufferFull to flush.
 */
#include "trace/seri/cbufferedfilewriter.h"

#include "frame/bti/cbytearray.h"
#include "frame/ossi/ossiassert.h"
#include "persistence/fsai/iabstractfactory.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cstringbufferwriter.h"

#include <cstdio>

namespace SERI {

// When there is no factory or no usable file, the constructor returns with mInner empty. isGood is
// then false, and each write asserts, stores nothing and still returns the writer, so chained
// calls go on without effect.
CBufferedFileWriter::CBufferedFileWriter(int /*drive*/, const std::string& fileName, bool binary)
    : mBinary(binary)
{
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    ZEL_ASSERT(factory != nullptr);
    if (factory == nullptr)
        return;
    mFile = factory->createWriter(nullptr, fileName, true);
    ZEL_ASSERT(mFile != nullptr);
    if (!mFile || !mFile->isGood())
        return;
    mFile->seek(0, SEEK_END);
    if (mBinary)
        mInner = std::make_unique<CBinaryBufferWriter>(mTarget, this, THRESHOLD);
    else
        mInner = std::make_unique<CStringBufferWriter>(mTarget, this, THRESHOLD);
}

CBufferedFileWriter::~CBufferedFileWriter()
{
    // The condition keeps a writer whose file did not open from asserting inside flush. The flush
    // has to come before the resets, as it needs both the inner writer and the file.
    if (mInner && mFile && mFile->isGood())
        flush();
    mInner.reset();
    mFile.reset();
}

bool CBufferedFileWriter::innerReady()
{
    ZEL_ASSERT(mInner != nullptr);
    return mInner && mInner->isGood();
}

void CBufferedFileWriter::flush()
{
    ZEL_ASSERT(mInner != nullptr && mFile != nullptr);
    if (!mInner || !mFile || !mFile->isGood())
        return;
    mInner->flush();
    if (!mTarget.empty())
        mFile->write(mTarget.data(), static_cast<std::int32_t>(mTarget.size()));
    mTarget.clear();
}

std::uint32_t CBufferedFileWriter::getPosition()
{
    ZEL_ASSERT(mFile != nullptr);
    if (!mFile)
        return 0;
    // Bytes still in mTarget count as written: with tell at 32768 and 10 bytes waiting, the result
    // is 32778. A negative tell counts as 0.
    const std::int32_t position = mFile->tell();
    return static_cast<std::uint32_t>(position > 0 ? position : 0) + static_cast<std::uint32_t>(mTarget.size());
}

bool CBufferedFileWriter::isGood() { return mFile && mFile->isGood(); }

BTI::ITypedWriter& CBufferedFileWriter::writeUChar(std::uint8_t value)
{
    if (innerReady())
        mInner->writeUChar(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeByteArray(const BTI::CByteArray& value)
{
    if (innerReady())
        mInner->writeByteArray(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeUShort(std::uint16_t value)
{
    if (innerReady())
        mInner->writeUShort(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeULong(std::uint32_t value)
{
    if (innerReady())
        mInner->writeULong(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeString(const std::string& value)
{
    if (innerReady())
        mInner->writeString(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeShort(std::int16_t value)
{
    if (innerReady())
        mInner->writeShort(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeLong(std::int32_t value)
{
    if (innerReady())
        mInner->writeLong(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeFloat(float value)
{
    if (innerReady())
        mInner->writeFloat(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeDouble(double value)
{
    if (innerReady())
        mInner->writeDouble(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeChar(char value)
{
    if (innerReady())
        mInner->writeChar(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeBool(bool value)
{
    if (innerReady())
        mInner->writeBool(value);
    return *this;
}

void CBufferedFileWriter::setPosition(std::uint32_t position)
{
    // Waiting bytes belong at the old position; without the flush they would be written after the
    // seek, at the new one.
    flush();
    if (mFile)
        mFile->seek(static_cast<std::int32_t>(position), SEEK_SET);
}

std::uint32_t CBufferedFileWriter::writeBlock(const void* data, std::uint32_t count)
{
    return innerReady() ? mInner->writeBlock(data, count) : 0;
}

std::uint32_t CBufferedFileWriter::writeBytes(const void* data, std::uint32_t count)
{
    return innerReady() ? mInner->writeBytes(data, count) : 0;
}

} // namespace SERI
