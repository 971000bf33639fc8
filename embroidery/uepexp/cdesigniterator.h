#pragma once

#include "embroidery/uepi/idesigniterator.h"

#include <cstdint>

namespace UEPExp {

class CDesignContainer;

// Walks the direct elements of a combination's list from a start element.
class CIDesignIterator : public UEPI::IDesignIterator {
public:
    explicit CIDesignIterator(CDesignContainer* start) : m_start(start), m_current(start) {}

    std::int32_t getCount() override;
    UEPI::IDesign* getCurrent() override;
    UEPI::IDesign* getNext() override;

private:
    CDesignContainer* m_start;
    CDesignContainer* m_current;
};

// Walks the leaf designs depth first, entering nested combinations, within
// the parent of the element it was made from.
class CDesignIterator : public UEPI::IDesignIterator {
public:
    explicit CDesignIterator(CDesignContainer* element);

    std::int32_t getCount() override;
    UEPI::IDesign* getCurrent() override;
    UEPI::IDesign* getNext() override;

private:
    CDesignContainer* m_root;
    CDesignContainer* m_start;
    CDesignContainer* m_current;
};

} // namespace UEPExp
