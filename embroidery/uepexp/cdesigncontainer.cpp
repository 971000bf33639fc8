#include "embroidery/uepexp/cdesigncontainer.h"

#include "frame/ossi/iosservicemgr.h"

namespace UEPExp {

namespace {
std::atomic<std::int32_t> gNextId{1};
std::atomic<std::int32_t> gLive{0};
} // namespace

CDesignContainer::CDesignContainer() : m_id(gNextId.fetch_add(1))
{
    gLive.fetch_add(1);
}

CDesignContainer::~CDesignContainer()
{
    gLive.fetch_sub(1);
}

std::int32_t CDesignContainer::getLiveCount()
{
    return gLive.load();
}

std::int32_t CDesignContainer::incrementRef()
{
    return OSSI::atomicIncrement(m_refCount);
}

std::int32_t CDesignContainer::decrementRef()
{
    return OSSI::atomicDecrement(m_refCount);
}

} // namespace UEPExp
