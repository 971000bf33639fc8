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
    if (CUtilities::endsWithIgnoreCase(fileName, "xml"))
        return eCompactXml;
    if (CUtilities::endsWithIgnoreCase(fileName, "txt"))
        return eStringForm;
    return eByteStream;
}

CTextFileOutput::CTextFileOutput(const std::string& fileName, int form) : m_form(form), m_idleSink(this)
{
    open(0, fileName);
}

CTextFileOutput::CTextFileOutput(int drive, const std::string& fileName, int form)
    : m_form(form), m_idleSink(this)
{
    open(drive, fileName);
}

CTextFileOutput::CTextFileOutput(const TWriterPtr& writer, int form)
    : m_form(form), m_file(writer), m_idleSink(this)
{
    ZEL_ASSERT(!m_file.isEmpty() && m_file->isGood());
    if (m_file.isEmpty() || !m_file->isGood())
        return;
    createInner();
}

void CTextFileOutput::open(int drive, const std::string& fileName)
{
    if (m_form == eByName)
        m_form = formOf(fileName);
    const bool binary = m_form != eStringForm && m_form != eCompactXml;
    m_file = TWriterPtr(new CBufferedFileWriter(drive, fileName, binary));
    if (!m_file->isGood())
        return;
    createInner();
}

void CTextFileOutput::createInner()
{
    BTI::ITypedWriter* writer = m_file.get();
    if (m_form == eCompactXml) {
        writer->writeBlock(ROOT_OPEN, sizeof ROOT_OPEN - 1);
        m_inner = std::make_unique<CObj2XMLENVStreamer>(writer, &m_deferred);
    } else if (m_form == eStringForm) {
        m_inner = std::make_unique<CObj2StringStreamer>(writer, this, &m_deferred);
    } else {
        m_inner = std::make_unique<CObj2ByteStream>(writer, this, &m_deferred);
    }
}

CTextFileOutput::~CTextFileOutput()
{
    if (m_inner) {
        m_inner->flush();
        m_inner.reset();
        if (m_form == eCompactXml && !m_file.isEmpty() && m_file->isGood())
            m_file->writeBlock(ROOT_CLOSE, sizeof ROOT_CLOSE - 1);
    }
}

bool CTextFileOutput::hasInner() const
{
    ZEL_ASSERT(m_inner != nullptr);
    return m_inner != nullptr;
}

int CTextFileOutput::getState() const
{
    return m_inner ? m_inner->getState() : eIOError;
}

bool CTextFileOutput::isGood()
{
    return !m_file.isEmpty() && m_file->isGood() && getState() == eGood && m_inner && m_inner->isGood();
}

void CTextFileOutput::addDeferred(IReference* reference)
{
    m_deferred.push_back(reference);
}

void CTextFileOutput::endAttributes()
{
    if (m_inner)
        m_inner->endAttributes();
}

ISerContext& CTextFileOutput::beginAttributes()
{
    if (!hasInner())
        return m_idleSink;
    return m_inner->beginAttributes();
}

std::int32_t CTextFileOutput::getPosition()
{
    return m_inner ? m_inner->getPosition() : 0;
}

void CTextFileOutput::seek(std::int32_t position)
{
    if (m_inner)
        m_inner->seek(position);
}

void CTextFileOutput::flush()
{
    if (m_inner)
        m_inner->flush();
}

void CTextFileOutput::writeFixedPoint(std::int32_t raw)
{
    if (hasInner())
        m_inner->writeFixedPoint(raw);
}

void CTextFileOutput::writeChar(char value)
{
    if (hasInner())
        m_inner->writeChar(value);
}

void CTextFileOutput::writeByteArray(const BTI::CByteArray& value)
{
    if (hasInner())
        m_inner->writeByteArray(value);
}

void CTextFileOutput::writeBool(bool value)
{
    if (hasInner())
        m_inner->writeBool(value);
}

void CTextFileOutput::writeUChar(unsigned char value)
{
    if (hasInner())
        m_inner->writeUChar(value);
}

void CTextFileOutput::writeComplexAttribute(CComplexAttribute& attribute)
{
    if (hasInner())
        m_inner->writeComplexAttribute(attribute);
}

void CTextFileOutput::writeString(const std::string& value)
{
    if (hasInner())
        m_inner->writeString(value);
}

void CTextFileOutput::writeDouble(double value)
{
    if (hasInner())
        m_inner->writeDouble(value);
}

void CTextFileOutput::writeFloat(float value)
{
    if (hasInner())
        m_inner->writeFloat(value);
}

void CTextFileOutput::writeLong(std::int32_t value)
{
    if (hasInner() && isGood())
        m_inner->writeLong(value);
}

void CTextFileOutput::writeULong(std::uint32_t value)
{
    if (hasInner() && isGood())
        m_inner->writeULong(value);
}

void CTextFileOutput::writeShort(std::int16_t value)
{
    if (hasInner() && isGood())
        m_inner->writeShort(value);
}

void CTextFileOutput::writeUShort(std::uint16_t value)
{
    if (hasInner() && isGood())
        m_inner->writeUShort(value);
}

void CTextFileOutput::writeInPlace(IComplexType& object)
{
    object.writeTo(*this);
}

void CTextFileOutput::writeSimpleAttribute(ISimpleAttribute& attribute)
{
    if (hasInner() && isGood())
        m_inner->writeSimpleAttribute(attribute);
}

void CTextFileOutput::writeCollection(ICollectionAttribute& collection)
{
    if (hasInner())
        m_inner->writeCollection(collection);
}

void CTextFileOutput::writeObject(IComplexType& object)
{
    if (hasInner())
        m_inner->writeObject(object);
}

void CTextFileOutput::writeRawText(const char* text, std::int32_t length)
{
    if (hasInner() && isGood())
        m_inner->writeRawText(text, length);
}

} // namespace SERI
