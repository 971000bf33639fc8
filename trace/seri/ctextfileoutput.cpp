/*
 * Serialises through one of three inner streamers, picked by the form, which write into a file
 * writer held here. Construction settles the form, opens or adopts the writer and only then builds
 * the inner streamer. If the writer is not good there is no inner streamer, and the forwarding
 * writes are dropped after an assertion. The deferred list belongs to this object and is lent to
 * the inner streamer by pointer. Destruction flushes, drops the inner streamer and then ends the
 * XML root element.
 */
#include "trace/seri/ctextfileoutput.h"

#include "frame/bti/cbytearray.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/cbufferedfilewriter.h"
#include "trace/seri/cobj2bytestream.h"
#include "trace/seri/cobj2stringstreamer.h"
#include "trace/seri/cobj2xmlenvstreamer.h"
#include "trace/seri/cscontext.h"
#include "trace/seri/cutilities.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isimpleattribute.h"

namespace SERI {

namespace {
    const char ROOT_OPEN[] = "<root>\r\n";
    const char ROOT_CLOSE[] = "</root>\r\n";
} // namespace

int CTextFileOutput::formOf(const std::string& fileName)
{
    // The ending is compared without a dot, so "a.XML" and "dataxml" both choose compact XML.
    if (CUtilities::endsWithIgnoreCase(fileName, "xml"))
        return eCompactXml;
    if (CUtilities::endsWithIgnoreCase(fileName, "txt"))
        return eStringForm;
    return eByteStream;
}

CTextFileOutput::CTextFileOutput(const std::string& fileName, int form)
    : mForm(form)
    , mIdleSink(this)
{
    open(0, fileName);
}

CTextFileOutput::CTextFileOutput(int drive, const std::string& fileName, int form)
    : mForm(form)
    , mIdleSink(this)
{
    open(drive, fileName);
}

// There is no name to judge by here, so eByName stays unresolved and takes the byte stream branch
// in createInner().
CTextFileOutput::CTextFileOutput(const TWriterPtr& writer, int form)
    : mForm(form)
    , mFile(writer)
    , mIdleSink(this)
{
    ZEL_ASSERT(!mFile.isEmpty() && mFile->isGood());
    // Tested again so that, if ZEL_ASSERT lets execution go on, the object ends up without an
    // inner streamer instead of using a bad writer.
    if (mFile.isEmpty() || !mFile->isGood())
        return;
    createInner();
}

void CTextFileOutput::open(int drive, const std::string& fileName)
{
    // Has to come before the binary flag and createInner(), which both expect a settled form.
    if (mForm == eByName)
        mForm = formOf(fileName);
    // The two text forms open the file as text; any other number counts as binary, matching the
    // last branch of createInner().
    const bool binary = mForm != eStringForm && mForm != eCompactXml;
    mFile = TWriterPtr(new CBufferedFileWriter(drive, fileName, binary));
    if (!mFile->isGood())
        return;
    createInner();
}

void CTextFileOutput::createInner()
{
    BTI::ITypedWriter* writer = mFile.get();
    if (mForm == eCompactXml) {
        // The root tag goes out before the streamer exists, so it precedes whatever that writes.
        // The "- 1" leaves out the terminating NUL: 8 characters are written.
        writer->writeBlock(ROOT_OPEN, sizeof ROOT_OPEN - 1);
        mInner = std::make_unique<CObj2XMLENVStreamer>(writer, &mDeferred);
    } else if (mForm == eStringForm) {
        mInner = std::make_unique<CObj2StringStreamer>(writer, this, &mDeferred);
    } else {
        mInner = std::make_unique<CObj2ByteStream>(writer, this, &mDeferred);
    }
}

CTextFileOutput::~CTextFileOutput()
{
    if (mInner) {
        mInner->flush();
        // The streamer uses the raw writer pointer and the deferred list, so it goes while both
        // still exist. Only then is the root closed, so nothing of the streamer's can land behind
        // the end tag.
        mInner.reset();
        if (mForm == eCompactXml && !mFile.isEmpty() && mFile->isGood())
            mFile->writeBlock(ROOT_CLOSE, sizeof ROOT_CLOSE - 1);
    }
}

bool CTextFileOutput::hasInner() const
{
    // The write methods and beginAttributes() come through here and assert when there is no
    // streamer; flush(), seek() and endAttributes() test mInner themselves and stay silent.
    ZEL_ASSERT(mInner != nullptr);
    return mInner != nullptr;
}

int CTextFileOutput::getState() const { return mInner ? mInner->getState() : eIOError; }

bool CTextFileOutput::isGood()
{
    return !mFile.isEmpty() && mFile->isGood() && getState() == eGood && mInner && mInner->isGood();
}

// The inner streamer holds a pointer to this same list, so a reference added here is visible to it
// too.
void CTextFileOutput::addDeferred(IReference* reference) { mDeferred.push_back(reference); }

void CTextFileOutput::endAttributes()
{
    if (mInner)
        mInner->endAttributes();
}

ISerContext& CTextFileOutput::beginAttributes()
{
    // A reference must be returned even without a streamer, hence the idle context.
    if (!hasInner())
        return mIdleSink;
    return mInner->beginAttributes();
}

std::int32_t CTextFileOutput::getPosition() { return mInner ? mInner->getPosition() : 0; }

void CTextFileOutput::seek(std::int32_t position)
{
    if (mInner)
        mInner->seek(position);
}

void CTextFileOutput::flush()
{
    if (mInner)
        mInner->flush();
}

void CTextFileOutput::writeFixedPoint(std::int32_t raw)
{
    if (hasInner())
        mInner->writeFixedPoint(raw);
}

void CTextFileOutput::writeChar(char value)
{
    if (hasInner())
        mInner->writeChar(value);
}

void CTextFileOutput::writeByteArray(const BTI::CByteArray& value)
{
    if (hasInner())
        mInner->writeByteArray(value);
}

void CTextFileOutput::writeBool(bool value)
{
    if (hasInner())
        mInner->writeBool(value);
}

void CTextFileOutput::writeUChar(unsigned char value)
{
    if (hasInner())
        mInner->writeUChar(value);
}

void CTextFileOutput::writeComplexAttribute(CComplexAttribute& attribute)
{
    if (hasInner())
        mInner->writeComplexAttribute(attribute);
}

void CTextFileOutput::writeString(const std::string& value)
{
    if (hasInner())
        mInner->writeString(value);
}

void CTextFileOutput::writeDouble(double value)
{
    if (hasInner())
        mInner->writeDouble(value);
}

void CTextFileOutput::writeFloat(float value)
{
    if (hasInner())
        mInner->writeFloat(value);
}

void CTextFileOutput::writeLong(std::int32_t value)
{
    // The four integer writes, simple attributes and raw text also need isGood(): once the file or
    // streamer has turned bad they are dropped without an assertion. The other writes are still
    // handed on.
    if (hasInner() && isGood())
        mInner->writeLong(value);
}

void CTextFileOutput::writeULong(std::uint32_t value)
{
    if (hasInner() && isGood())
        mInner->writeULong(value);
}

void CTextFileOutput::writeShort(std::int16_t value)
{
    if (hasInner() && isGood())
        mInner->writeShort(value);
}

void CTextFileOutput::writeUShort(std::uint16_t value)
{
    if (hasInner() && isGood())
        mInner->writeUShort(value);
}

// The object gets this streamer, not the inner one, so what it writes passes through the checks
// above.
void CTextFileOutput::writeInPlace(IComplexType& object) { object.writeTo(*this); }

void CTextFileOutput::writeSimpleAttribute(ISimpleAttribute& attribute)
{
    if (hasInner() && isGood())
        mInner->writeSimpleAttribute(attribute);
}

void CTextFileOutput::writeCollection(ICollectionAttribute& collection)
{
    if (hasInner())
        mInner->writeCollection(collection);
}

void CTextFileOutput::writeObject(IComplexType& object)
{
    if (hasInner())
        mInner->writeObject(object);
}

void CTextFileOutput::writeRawText(const char* text, std::int32_t length)
{
    if (hasInner() && isGood())
        mInner->writeRawText(text, length);
}

} // namespace SERI
