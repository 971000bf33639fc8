#include "embroidery/uepexp/cstitchcoordpool.h"

#include "embroidery/uepexp/cstitchcoord.h"
#include "embroidery/uepexp/uepexptrace.h"
#include "frame/ossi/iosservicemgr.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <cstring>

namespace UEPExp {

std::uint32_t CStitchCoordPool::getBlockSize()
{
    return static_cast<std::uint32_t>(sizeof(CStitchCoord));
}

CStitchCoordPool::CStitchCoordPool(bool dynamic, std::int32_t limit)
    : m_dynamic(dynamic), m_limit(limit), m_used("UsedStitches", getTraceArea(), 0),
      m_free("FreeStitches", getTraceArea(), limit)
{
    if (m_dynamic) {
        m_paged = std::make_unique<MMU::CPagedPool>(getBlockSize());
        return;
    }
    const std::size_t size = getBlockSize();
    m_storage.resize(size * static_cast<std::size_t>(std::max(limit, 0)));
    m_freeList.reserve(m_storage.size() / size);
    for (std::size_t i = m_storage.size() / size; i > 0; --i)
        m_freeList.push_back(m_storage.data() + (i - 1) * size);
}

CStitchCoordPool::~CStitchCoordPool() = default;

CStitchCoordPool& CStitchCoordPool::getInstance()
{
    static CStitchCoordPool pool;
    return pool;
}

void* CStitchCoordPool::allocate()
{
    void* block = nullptr;
    if (m_dynamic) {
        ++m_allocations;
        if (!m_outOfMemory) {
            if (m_allocations > kCheckInterval) {
                m_allocations = 0;
                if (m_used.value.load() >= m_limit) {
                    traceText(TCSI::eTraceError, "Allocate UEPExp::CStitchCoord failed! Not enough Memory!");
                    m_outOfMemory = true;
                } else {
                    block = m_paged->allocate();
                }
            } else {
                block = m_paged->allocate();
            }
        }
    } else if (!m_freeList.empty()) {
        block = m_freeList.back();
        m_freeList.pop_back();
    }
    if (block == nullptr) {
        traceText(TCSI::eTraceWarning, "Could not clone Stitch!");
        return nullptr;
    }
    m_used.value.fetch_add(1);
    return block;
}

void CStitchCoordPool::release(void* block)
{
    if (block == nullptr)
        return;
    const std::int32_t used = m_used.value.fetch_sub(1) - 1;
    if (m_dynamic) {
        m_paged->release(block);
        if (used < m_limit)
            m_outOfMemory = false;
    } else {
        m_freeList.push_back(block);
    }
}

std::int32_t CStitchCoordPool::estimateFree(std::uint32_t heapSize, std::uint32_t heapInUse, std::int32_t used,
                                            std::int32_t limit)
{
    const std::int64_t spare =
        std::max<std::int64_t>(0, std::int64_t{heapSize} - std::int64_t{heapInUse} - std::int64_t{heapSize} / 10);
    const std::int64_t byHeap = spare / kBytesPerPoint;
    return static_cast<std::int32_t>(std::min<std::int64_t>(byHeap, std::int64_t{limit} - used));
}

std::int32_t CStitchCoordPool::estimateFreeCount()
{
    std::int32_t estimate = 0;
    if (m_dynamic) {
        std::uint32_t heapSize = 0;
        std::uint32_t inUse = 0;
        if (m_heapFigures != nullptr)
            m_heapFigures(heapSize, inUse);
        else if (OSSI::hasInstance())
            OSSI::getInstance()->getHeapUsage(heapSize, inUse);
        estimate = estimateFree(heapSize, inUse, m_used.value.load(), m_limit);
    } else {
        estimate = static_cast<std::int32_t>(m_freeList.size());
    }
    m_free.value.store(estimate);
    return estimate;
}

void* CStitchCoord::operator new(std::size_t size) noexcept
{
    // Nothing derives from a stitch point: every block has its size.
    ZEL_ASSERT(size == sizeof(CStitchCoord));
    if (size != sizeof(CStitchCoord))
        return nullptr;
    return CStitchCoordPool::getInstance().allocate();
}

void CStitchCoord::operator delete(void* block)
{
    CStitchCoordPool::getInstance().release(block);
}

void CStitchCoord::getPosition(std::uint32_t& x, std::uint32_t& y) const
{
    std::memcpy(&x, &m_x, sizeof x);
    std::memcpy(&y, &m_y, sizeof y);
}

} // namespace UEPExp
