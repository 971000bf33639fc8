#pragma once

#include "embroidery/uepexp/cstitchcoord.h"
#include "frame/mmu/cuntypedmempool.h"

#include <cstddef>
#include <cstdint>

namespace UEPExp {

// A node of the design optimizer: edits a stitch point on a working copy and
// writes it back only when told to.
class CNormCoord {
public:
    static constexpr const char* kClassName = "CNormCoord";
    static constexpr std::uint16_t kPoolSize = 20;

    CNormCoord(CStitchCoord* coord, std::int32_t first, std::int32_t second)
        : m_first(first), m_second(second), m_coord(coord)
    {
    }
    CNormCoord(const CNormCoord&) = delete;
    CNormCoord& operator=(const CNormCoord&) = delete;

    // From the class's own pool; another size is refused (null).
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block);
    static MMU::CUntypedMemPool& getPool();
    // Free nodes of the pool less 10, never below 0.
    static std::int32_t getFreeCount();
    static double distance(const CStitchCoord& a, const CStitchCoord& b);

    // Copies position, type and flags into the working copy, once.
    void beginEdit();
    bool hasWorkingCopy() const { return m_hasCopy; }
    // The working copy when there is one, else the design point.
    const CStitchCoord* getCurrent() const { return m_hasCopy ? &m_copy : m_coord; }
    CStitchCoord* getWorkingCopy() { return m_hasCopy ? &m_copy : nullptr; }
    const CStitchCoord* getNextCurrent() const { return m_nextNode != nullptr ? m_nextNode->getCurrent() : nullptr; }
    CStitchCoord* getNextDesignCoord() const { return m_nextNode != nullptr ? m_nextNode->m_coord : nullptr; }
    // Distance between this node's and the next node's current points.
    void storeDistanceToNext();
    double getDistanceToNext() const { return m_distance; }
    // Between the working copy and the design point; 0 without a copy.
    double getMovedDistance() const;
    void writeBackPosition();
    void writeBackFlags();

    CStitchCoord* getDesignCoord() const { return m_coord; }
    std::int32_t getFirst() const { return m_first; }
    std::int32_t getSecond() const { return m_second; }
    std::uint8_t getSecondByte() const { return static_cast<std::uint8_t>(m_second); }
    std::int32_t getValue() const { return m_value; }
    void setValue(std::int32_t value) { m_value = value; }
    CNormCoord* getNext() const { return m_nextNode; }
    void setNext(CNormCoord* next) { m_nextNode = next; }

private:
    bool m_hasCopy = false;
    double m_distance = 0.0;
    std::int32_t m_first;
    std::int32_t m_second;
    CStitchCoord* m_coord;
    CStitchCoord m_copy;
    std::int32_t m_value = 0;
    CNormCoord* m_nextNode = nullptr;
};

} // namespace UEPExp
