#include "trace/seri/ireference.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"

namespace SERI {

IReference::IReference(const char* className, const std::string& alias)
    : m_className(className != nullptr ? className : ""), m_alias(alias)
{
}

void IReference::readFrom(IInputStreamer& streamer)
{
    streamer.addDeferred(this);
    streamAttributes(streamer);
}

void IReference::writeTo(IOutputStreamer& streamer)
{
    streamer.addDeferred(this);
    streamAttributes(streamer);
}

void IReference::describe(ISerContext& sink)
{
    CSimpleAttribute<std::string> alias("Alias", &m_alias, true);
    sink.addSimpleAttribute(alias);
    CSimpleAttribute<std::uint16_t> objectId("ObjectId", &m_targetId, true);
    sink.addSimpleAttribute(objectId);
}

void IReference::setTarget(IComplexType* target)
{
    m_target = target;
    if (target != nullptr)
        m_targetId = target->getObjectId();
}

void IReference::deleteTarget()
{
    delete m_target;
    m_target = nullptr;
}

} // namespace SERI
