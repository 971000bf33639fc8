#include "embroidery/uepexp/cnormcoord.h"

#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <cmath>

namespace UEPExp {

namespace {

struct CPoolHolder {
    CPoolHolder() { pool.init(CNormCoord::kPoolSize, static_cast<std::uint32_t>(sizeof(CNormCoord)), CNormCoord::kClassName); }
    ~CPoolHolder() { pool.deinit(); }
    MMU::CUntypedMemPool pool;
};

} // namespace

MMU::CUntypedMemPool& CNormCoord::getPool()
{
    static CPoolHolder holder;
    return holder.pool;
}

void* CNormCoord::operator new(std::size_t size) noexcept
{
    ZEL_ASSERT(size == sizeof(CNormCoord));
    if (size != sizeof(CNormCoord))
        return nullptr;
    return getPool().allocate(size);
}

void CNormCoord::operator delete(void* block)
{
    getPool().release(block);
}

double CNormCoord::distance(const CStitchCoord& a, const CStitchCoord& b)
{
    const double dx = double{a.getX()} - double{b.getX()};
    const double dy = double{a.getY()} - double{b.getY()};
    return std::sqrt(dx * dx + dy * dy);
}

std::int32_t CNormCoord::getFreeCount()
{
    return std::max(0, getPool().getFreeCount() - 10);
}

void CNormCoord::beginEdit()
{
    if (m_hasCopy || m_coord == nullptr)
        return;
    m_copy.setPosition(m_coord->getX(), m_coord->getY());
    m_copy.setType(m_coord->getType());
    m_copy.setFlags(m_coord->getFlags());
    m_hasCopy = true;
}

void CNormCoord::storeDistanceToNext()
{
    const CStitchCoord* here = getCurrent();
    const CStitchCoord* next = getNextCurrent();
    if (here == nullptr || next == nullptr)
        return;
    m_distance = distance(*here, *next);
}

double CNormCoord::getMovedDistance() const
{
    if (!m_hasCopy || m_coord == nullptr)
        return 0.0;
    return distance(m_copy, *m_coord);
}

void CNormCoord::writeBackPosition()
{
    if (!m_hasCopy || m_coord == nullptr)
        return;
    m_coord->setPosition(m_copy.getX(), m_copy.getY());
    m_coord->setType(m_copy.getType());
}

void CNormCoord::writeBackFlags()
{
    if (!m_hasCopy || m_coord == nullptr)
        return;
    m_coord->setFlags(m_copy.getFlags());
}

} // namespace UEPExp
