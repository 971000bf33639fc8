#include "trace/seri/icollectionattribute.h"

#include "trace/seri/istreamer.h"
#include "trace/tcsi/tcsiassert.h"

namespace SERI {

ICollectionAttribute::ICollectionAttribute(const char* name, std::int32_t size)
    : m_name(name != nullptr ? name : ""), m_size(size)
{
    ZEL_ASSERT(size >= 0);
}

void ICollectionAttribute::accept(IStreamer* streamer)
{
    ZEL_ASSERT(streamer != nullptr);
    if (streamer != nullptr)
        streamer->streamCollection(*this);
}

} // namespace SERI
