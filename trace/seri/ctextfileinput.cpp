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
    : m_form(form != 0 ? form : CTextFileOutput::formOf(fileName)), m_idleSink(this)
{
    m_file = TReaderPtr(new CBufferedFileReader(fileName, folder, m_form, drive));
    createInner();
}

CTextFileInput::CTextFileInput(const std::string& fileName, int form) : CTextFileInput(fileName, std::string(), form)
{
}

CTextFileInput::CTextFileInput(const TReaderPtr& reader, int form) : m_file(reader), m_form(form), m_idleSink(this)
{
    ZEL_ASSERT(!m_file.isEmpty());
    createInner();
}

CTextFileInput::~CTextFileInput() = default;

void CTextFileInput::createInner()
{
    if (m_file.isEmpty() || !m_file->isGood())
        return;
    BTI::ITypedReader* reader = m_file.get();
    if (m_form == CTextFileOutput::eStringForm)
        m_inner = std::make_unique<CString2ObjStreamer>(reader, &m_deferred);
    else if (m_form == CTextFileOutput::eCompactXml)
        m_inner = std::make_unique<CXMLENV2ObjStreamer>(reader, &m_deferred);
    else
        m_inner = std::make_unique<CByteStream2Obj>(reader, &m_deferred);
}

int CTextFileInput::getState() const
{
    return m_inner ? m_inner->getState() : eIOError;
}

bool CTextFileInput::isGood()
{
    return getState() == eGood && m_inner->isGood();
}

void CTextFileInput::endAttributes()
{
    if (m_inner)
        m_inner->endAttributes();
}

ISerContext& CTextFileInput::beginAttributes()
{
    return m_inner ? m_inner->beginAttributes() : m_idleSink;
}

std::int32_t CTextFileInput::getPosition()
{
    return m_inner ? m_inner->getPosition() : 0;
}

void CTextFileInput::seek(std::int32_t position)
{
    if (m_inner)
        m_inner->seek(position);
}

bool CTextFileInput::isAtEnd()
{
    return m_inner ? m_inner->isAtEnd() : true;
}

void CTextFileInput::readFixedPoint(std::int32_t* raw)
{
    if (active())
        m_inner->readFixedPoint(raw);
}

void CTextFileInput::readChar(char* value)
{
    if (active())
        m_inner->readChar(value);
}

void CTextFileInput::readByteArray(BTI::CByteArray* value)
{
    if (active())
        m_inner->readByteArray(value);
}

void CTextFileInput::readFloat(float* value)
{
    if (active())
        m_inner->readFloat(value);
}

void CTextFileInput::readUShort(std::uint16_t* value)
{
    if (active())
        m_inner->readUShort(value);
}

void CTextFileInput::readULong(std::uint32_t* value)
{
    if (active())
        m_inner->readULong(value);
}

void CTextFileInput::readString(std::string* value)
{
    if (active())
        m_inner->readString(value);
}

void CTextFileInput::readShort(std::int16_t* value)
{
    if (active())
        m_inner->readShort(value);
}

void CTextFileInput::readLong(std::int32_t* value)
{
    if (active())
        m_inner->readLong(value);
}

void CTextFileInput::readDouble(double* value)
{
    if (active())
        m_inner->readDouble(value);
}

void CTextFileInput::readUChar(unsigned char* value)
{
    if (active())
        m_inner->readUChar(value);
}

void CTextFileInput::readBool(bool* value)
{
    if (active())
        m_inner->readBool(value);
}

void CTextFileInput::readComplexAttribute(CComplexAttribute& attribute)
{
    if (active())
        m_inner->readComplexAttribute(attribute);
}

void CTextFileInput::readCollection(ICollectionAttribute& collection)
{
    if (active())
        m_inner->readCollection(collection);
}

void CTextFileInput::readSimpleAttribute(ISimpleAttribute& attribute)
{
    if (active())
        m_inner->readSimpleAttribute(attribute);
}

void CTextFileInput::readObject(IComplexType& object)
{
    if (active())
        m_inner->readObject(object);
}

void CTextFileInput::readInPlace(IComplexType& object)
{
    if (active())
        object.readFrom(*this);
}

std::int32_t CTextFileInput::readRaw(char* buffer, std::int32_t length)
{
    return active() ? m_inner->readRaw(buffer, length) : 0;
}

} // namespace SERI
