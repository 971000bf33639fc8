#pragma once

#include "embroidery/uepi/iuepmgr.h"

namespace UEPExp {

// The design model's manager; everything it answers comes from the
// stitch-point pool or is made fresh.
class CUepExpMGR : public UEPI::IUepMGR {
public:
    bool unusedQuery(std::int32_t) override { return false; }
    UEPI::ICombinedDesign* createCombinedDesign() override;
    bool unusedTextQuery(const char*) override { return false; }
    std::int32_t getFreeStitchCount() override;
    std::int32_t getUsedStitchCount() override;
    UEPI::ICombinedDesign* newCombinedDesign() override { return createCombinedDesign(); }
    void unusedNotification(std::int32_t) override {}
};

} // namespace UEPExp
