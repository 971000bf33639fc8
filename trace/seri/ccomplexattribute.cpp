#include "trace/seri/ccomplexattribute.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"

namespace SERI {

CComplexAttribute::CComplexAttribute(const char* name, IComplexType* object)
    : m_object(object), m_name(name != nullptr ? name : ""), m_owning(false)
{
    ZEL_ASSERT(object != nullptr);
}

IComplexType* CComplexAttribute::getObject() const
{
    if (m_owning)
        return m_get(m_slot);
    return m_object;
}

void CComplexAttribute::readContent(IInputStreamer& streamer)
{
    if (IComplexType* object = getObject())
        object->readFrom(streamer);
}

void CComplexAttribute::writeContent(IOutputStreamer& streamer)
{
    if (IComplexType* object = getObject())
        object->writeTo(streamer);
}

void CComplexAttribute::accept(IStreamer* streamer)
{
    ZEL_ASSERT(streamer != nullptr);
    if (streamer != nullptr)
        streamer->streamComplexAttribute(*this);
}

bool CComplexAttribute::isNull() const
{
    return m_owning && m_get(m_slot) == nullptr;
}

const char* CComplexAttribute::getObjectClassName() const
{
    IComplexType* object = getObject();
    return object != nullptr ? object->getClassName() : "";
}

IComplexType* CComplexAttribute::createObject(const char* className)
{
    if (!m_owning)
        return m_object;
    delete m_get(m_slot);
    m_set(m_slot, nullptr);
    IComplexType* object = m_factory != nullptr ? m_factory->create(className) : nullptr;
    if (object != nullptr && !m_set(m_slot, object)) {
        // Created, but of a class the member cannot hold.
        delete object;
        object = nullptr;
    }
    return object;
}

void CComplexAttribute::setNull()
{
    ZEL_ASSERT(m_owning);
    if (!m_owning)
        return;
    delete m_get(m_slot);
    m_set(m_slot, nullptr);
}

} // namespace SERI
