#pragma once

#include "machine/pdoi/ipowerdowncb.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "oxf/OMReactive.h"

#include <cstdint>
#include <memory>

namespace PDOI {

// Runs its Commands when the power fails: registered with the power-down
// observer while it runs, it ends once the power-down has come and the
// Commands have finished (at once without Commands).
class CCmdPDOPowerDown : public CMDI::CTypedSingleCmdHolder<CCmdPDOPowerDown>, public IPowerDownCB {
public:
    ZEL_COMMAND(CCmdPDOPowerDown)

    CCmdPDOPowerDown();
    ~CCmdPDOPowerDown() override;

    // Commands may be absent.
    void describe(SERI::ISerContext& sink) override;

    void doExecute() override;
    void onCancel() override;

    std::int32_t getPriority() override { return static_cast<std::int32_t>(mPriority); }
    // The session's thread.
    OMThread* getThread() override { return CTypedCmdHolder::getThread(); }
    // On the observer's thread: the work goes on on the session's.
    void onPowerDown() override;

    std::uint32_t mPriority = 1;
    CMDI::COwned<ICmd> mCommands;

    CMDI::COwned<ICmd>& held() { return mCommands; }

private:
    class CRelay;

    void onNestedEnd(bool successful) override;

    // Runs on the session's thread.
    void powerDownHere();
    void unregister();

    std::unique_ptr<CRelay> mRelay;
    bool mRegistered = false;
};

} // namespace PDOI
