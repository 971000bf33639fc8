#pragma once

#include "embroidery/ebyi/idrivespeeditem.h"
#include "embroidery/emmcmdtansel/drivespeedkernel.h"

#include <memory>

namespace EMMCmdTansel {

class CTanselEMBStrategyLoader;

// The item factory while the first-generation manager is installed: with a
// first-generation module it makes CDriveSpeedItemTansel items bound to the
// one kernel state it owns, otherwise the common CDriveSpeedItem. Made, it
// replaces the installed factory (deleting it); deleted, it empties the
// slot when it is still the installed one.
class CDriveSpeedItemFactoryTansel : public EBYI::IDriveSpeedItemFactory {
public:
    CDriveSpeedItemFactoryTansel();
    ~CDriveSpeedItemFactoryTansel() override;

    // None for an item of the other generation's class.
    EBYI::IDriveSpeedItem* cloneItem(EBYI::IDriveSpeedItem* item) override;
    EBYI::IDriveSpeedItem* createItem() override;

    void setFirstGeneration(bool firstGeneration) { mFirstGeneration = firstGeneration; }
    bool isFirstGeneration() const { return mFirstGeneration; }
    // Reads "EMBSRampStrategy"; a read table becomes the kernel's and the
    // kernel state starts afresh. False without persistence or a good read.
    bool loadStrategy();

    SKernelState* getKernelState() const { return mKernel.get(); }

private:
    bool mFirstGeneration = false;
    std::unique_ptr<CTanselEMBStrategyLoader> mLoader;
    TKernelState mKernel;
};

} // namespace EMMCmdTansel
