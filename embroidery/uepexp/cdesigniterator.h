#pragma once

#include "embroidery/uepi/idesigniterator.h"

#include <cstdint>

namespace UEPExp {

class CDesignContainer;

// Walks the direct elements of a combination's list from a start element.
class CIDesignIterator : public UEPI::IDesignIterator {
public:
    explicit CIDesignIterator(CDesignContainer* start)
        : mStart(start)
        , mCurrent(start)
    {
    }

    std::int32_t getCount() override;
    UEPI::IDesign* getCurrent() override;
    UEPI::IDesign* getNext() override;

private:
    CDesignContainer* mStart;
    CDesignContainer* mCurrent;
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
    CDesignContainer* mRoot;
    CDesignContainer* mStart;
    CDesignContainer* mCurrent;
};

} // namespace UEPExp
