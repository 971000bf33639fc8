/*
 * Passes objects, collections and attributes given to a sink on to one streamer, so the code that
 * adds them needs to know only the sink. The streamer is a plain pointer that is not deleted here,
 * and without one additions are dropped silently.
 */
#include "trace/seri/cscontext.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/istreamer.h"

namespace SERI {

CSContext::CSContext(IStreamer* streamer) { setStreamer(streamer); }

void CSContext::setStreamer(IStreamer* streamer)
{
    ZEL_ASSERT(streamer != nullptr);
    mStreamer = streamer;
}

void CSContext::addObject(IComplexType& object)
{
    if (mStreamer != nullptr)
        mStreamer->streamObject(object);
}

void CSContext::addCollection(ICollectionAttribute& collection)
{
    if (mStreamer != nullptr)
        mStreamer->streamCollection(collection);
}

void CSContext::addComplexAttribute(CComplexAttribute& attribute)
{
    if (mStreamer != nullptr)
        mStreamer->streamComplexAttribute(attribute);
}

void CSContext::addSimpleAttribute(ISimpleAttribute& attribute)
{
    if (mStreamer != nullptr)
        mStreamer->streamSimpleAttribute(attribute);
}

} // namespace SERI
