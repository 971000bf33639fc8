#pragma once

#include "embroidery/uepi/istoplayeriterator.h"

#include <cstdint>
#include <vector>

namespace UEPExp {

class CDesignContainer;
class CStopLayer;

// Walks the stop layers of a container chain or of one layer chain.
class CStopLayerIterator : public UEPI::IStopLayerIterator {
public:
    // Every leaf design from firstDesign on, depth first, within end.
    explicit CStopLayerIterator(CDesignContainer* firstDesign, const CDesignContainer* end = nullptr);
    explicit CStopLayerIterator(CStopLayer* firstLayer);

    std::int32_t getCount() override;
    // A new order of the layer indices in which layers of one thread follow
    // each other; true when a layer moved.
    bool getRegroupedOrder(std::vector<std::int32_t>& order, bool checkOverlap) override;
    UEPI::IStopLayer* getCurrent() override;
    UEPI::IStopLayer* getNext() override;
    void reset();

private:
    void advance();

    CDesignContainer* mDesign = nullptr;
    CStopLayer* mLayer = nullptr;
    CDesignContainer* mFirstDesign = nullptr;
    const CDesignContainer* mEnd = nullptr;
    CStopLayer* mFirstLayer = nullptr;
};

} // namespace UEPExp
