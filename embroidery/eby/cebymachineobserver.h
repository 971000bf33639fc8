#pragma once

#include "embroidery/ebyi/cmsgebyrunningisallowed.h"
#include "machine/pdoi/ipowerdowncb.h"

#include <cstdint>

class OMThread;

namespace EBY {

class CEbyWriteToEeprom;

// Keeps the stitch index at power-down while the machine may embroider:
// it is the power-down observer's callback only while the last
// CMsgEBYRunningIsAllowed allowed running.
class CEbyMachineObserver : public PDOI::IPowerDownCB,
                            public EBYI::CMsgEBYRunningIsAllowed::CMsgEBYRunningIsAllowedReceiver {
public:
    static constexpr std::int32_t kPowerDownPriority = 5;

    // Built on the manager's thread, which is the one raised at power-down.
    CEbyMachineObserver(CEbyWriteToEeprom* writer, OMThread* thread);
    ~CEbyMachineObserver() override;
    CEbyMachineObserver(const CEbyMachineObserver&) = delete;
    CEbyMachineObserver& operator=(const CEbyMachineObserver&) = delete;

    std::int32_t getPriority() override { return kPowerDownPriority; }
    OMThread* getThread() override { return mThread; }
    void onPowerDown() override;
    void onMessage(const EBYI::CMsgEBYRunningIsAllowed& message) override;

private:
    CEbyWriteToEeprom* mWriter;
    OMThread* mThread;
    bool mRegistered = false;
};

} // namespace EBY
