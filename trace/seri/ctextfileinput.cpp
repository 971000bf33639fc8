#include "trace/seri/ctextfileinput.h"

#include "frame/bti/cbytearray.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/cbufferedfilereader.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cstring2objstreamer.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/seri/cxmlenv2objstreamer.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isimpleattribute.h"

namespace SERI {

CTextFileInput::CTextFileInput(const std::string& fileName, const std::string& folder, int form, int drive)
    : mForm(form != 0 ? form : CTextFileOutput::formOf(fileName))
    , mIdleSink(this)
{
    mFile = TReaderPtr(new CBufferedFileReader(fileName, folder, mForm, drive));
    createInner();
}

CTextFileInput::CTextFileInput(const std::string& fileName, int form)
    : CTextFileInput(fileName, std::string(), form)
{
}

CTextFileInput::CTextFileInput(const TReaderPtr& reader, int form)
    : mFile(reader)
    , mForm(form)
    , mIdleSink(this)
{
    ZEL_ASSERT(!mFile.isEmpty());
    createInner();
}

CTextFileInput::~CTextFileInput() = default;

void CTextFileInput::createInner()
{
    if (mFile.isEmpty() || !mFile->isGood())
        return;
    BTI::ITypedReader* reader = mFile.get();
    if (mForm == CTextFileOutput::eStringForm)
        mInner = std::make_unique<CString2ObjStreamer>(reader, &mDeferred);
    else if (mForm == CTextFileOutput::eCompactXml)
        mInner = std::make_unique<CXMLENV2ObjStreamer>(reader, &mDeferred);
    else
        mInner = std::make_unique<CByteStream2Obj>(reader, &mDeferred);
}

int CTextFileInput::getState() const { return mInner ? mInner->getState() : eIOError; }

bool CTextFileInput::isGood() { return getState() == eGood && mInner->isGood(); }

void CTextFileInput::endAttributes()
{
    if (mInner)
        mInner->endAttributes();
}

ISerContext& CTextFileInput::beginAttributes() { return mInner ? mInner->beginAttributes() : mIdleSink; }

std::int32_t CTextFileInput::getPosition() { return mInner ? mInner->getPosition() : 0; }

void CTextFileInput::seek(std::int32_t position)
{
    if (mInner)
        mInner->seek(position);
}

bool CTextFileInput::isAtEnd() { return mInner ? mInner->isAtEnd() : true; }

void CTextFileInput::readFixedPoint(std::int32_t* raw)
{
    if (active())
        mInner->readFixedPoint(raw);
}

void CTextFileInput::readChar(char* value)
{
    if (active())
        mInner->readChar(value);
}

void CTextFileInput::readByteArray(BTI::CByteArray* value)
{
    if (active())
        mInner->readByteArray(value);
}

void CTextFileInput::readFloat(float* value)
{
    if (active())
        mInner->readFloat(value);
}

void CTextFileInput::readUShort(std::uint16_t* value)
{
    if (active())
        mInner->readUShort(value);
}

void CTextFileInput::readULong(std::uint32_t* value)
{
    if (active())
        mInner->readULong(value);
}

void CTextFileInput::readString(std::string* value)
{
    if (active())
        mInner->readString(value);
}

void CTextFileInput::readShort(std::int16_t* value)
{
    if (active())
        mInner->readShort(value);
}

void CTextFileInput::readLong(std::int32_t* value)
{
    if (active())
        mInner->readLong(value);
}

void CTextFileInput::readDouble(double* value)
{
    if (active())
        mInner->readDouble(value);
}

void CTextFileInput::readUChar(unsigned char* value)
{
    if (active())
        mInner->readUChar(value);
}

void CTextFileInput::readBool(bool* value)
{
    if (active())
        mInner->readBool(value);
}

void CTextFileInput::readComplexAttribute(CComplexAttribute& attribute)
{
    if (active())
        mInner->readComplexAttribute(attribute);
}

void CTextFileInput::readCollection(ICollectionAttribute& collection)
{
    if (active())
        mInner->readCollection(collection);
}

void CTextFileInput::readSimpleAttribute(ISimpleAttribute& attribute)
{
    if (active())
        mInner->readSimpleAttribute(attribute);
}

void CTextFileInput::readObject(IComplexType& object)
{
    if (active())
        mInner->readObject(object);
}

void CTextFileInput::readInPlace(IComplexType& object)
{
    if (active())
        object.readFrom(*this);
}

std::int32_t CTextFileInput::readRaw(char* buffer, std::int32_t length)
{
    return active() ? mInner->readRaw(buffer, length) : 0;
}

} // namespace SERI
