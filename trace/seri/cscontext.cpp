#include "trace/seri/cscontext.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/istreamer.h"

namespace SERI {

CSContext::CSContext(IStreamer* streamer)
{
    setStreamer(streamer);
}

void CSContext::setStreamer(IStreamer* streamer)
{
    ZEL_ASSERT(streamer != nullptr);
    m_streamer = streamer;
}

void CSContext::addObject(IComplexType& object)
{
    if (m_streamer != nullptr)
        m_streamer->streamObject(object);
}

void CSContext::addCollection(ICollectionAttribute& collection)
{
    if (m_streamer != nullptr)
        m_streamer->streamCollection(collection);
}

void CSContext::addComplexAttribute(CComplexAttribute& attribute)
{
    if (m_streamer != nullptr)
        m_streamer->streamComplexAttribute(attribute);
}

void CSContext::addSimpleAttribute(ISimpleAttribute& attribute)
{
    if (m_streamer != nullptr)
        m_streamer->streamSimpleAttribute(attribute);
}

} // namespace SERI
