/*
 * Hands a container member to its streamer and holds the two checks that keep a declared count
 * from being trusted over the data.
 */
#include "trace/seri/icollectionattribute.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/iinputstreamer.h"

namespace SERI {

ICollectionAttribute::ICollectionAttribute(const char* name, std::int32_t size)
    : m_name(name != nullptr ? name : "")
    , mSize(size)
{
    ZEL_ASSERT(size >= 0);
}

void ICollectionAttribute::accept(IStreamer* streamer)
{
    ZEL_ASSERT(streamer != nullptr);
    if (streamer != nullptr)
        streamer->streamCollection(*this);
}

bool ICollectionAttribute::canReadItem(IInputStreamer& streamer)
{
    // Some forms' isGood looks at their reader only.
    return streamer.getState() == IStreamer::eGood && streamer.isGood();
}

void ICollectionAttribute::checkItemsRead(IInputStreamer& streamer, std::int32_t itemsRead)
{
    // With 1000000 declared and 2 read, a good stream turns bad here; one that has already failed
    // keeps its earlier state.
    if (itemsRead < mSize && streamer.getState() == IStreamer::eGood)
        streamer.reportBadFormat(getName());
}

} // namespace SERI
