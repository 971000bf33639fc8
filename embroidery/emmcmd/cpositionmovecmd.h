#pragma once

#include "embroidery/ebyi/cmsgebyerrorcode.h"
#include "embroidery/emmcmd/emovestate.h"
#include "embroidery/emmcmd/imodulecmdcreator.h"
#include "embroidery/emmcmd/imovemoduletoreferenceposition.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "trace/tcsi/tracetypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace EMMCmd {

// What the moves to a position share: a fresh move object per preparation,
// the request (Derived::request) with its reaction, and the timeout that
// says how far the module got. The serial variant keeps the move state
// current from the module's answers.
template <class Derived>
class CPositionMoveCmd : public CMDI::CTypedCmd<Derived>, public EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender {
public:
    void prepare() override
    {
        IModuleCmdCreator* creator = IModuleCmdCreator::getInstance();
        mMove.reset(creator != nullptr ? creator->createMoveModuleToReferencePosition() : nullptr);
    }
    void onCancel() override { mMove.reset(); }
    void doExecute() override
    {
        if (!mMove) {
            this->notifyFailed();
            return;
        }
        Derived& self = static_cast<Derived&>(*this);
        // The timeout service takes only positive times: below 1 the
        // command fails before the module is asked.
        if (self.mTimeoutMs < 1) {
            this->trace("Invalid TimeoutMs " + std::to_string(self.mTimeoutMs), TCSI::eTraceError);
            this->notifyFailed();
            return;
        }
        mMoveState = self.request(*mMove);
        if (mMoveState == eDone) {
            this->notifySuccessful();
        } else if (mMoveState == eFailed) {
            this->trace("Move module failed: coordinates are invalid!", self.invalidTraceLevel());
            this->notifyFailed();
        } else if (mMoveState == ePending) {
            this->startTimeout(self.mTimeoutMs);
        }
    }
    void onTimeout() override
    {
        if (mMoveState == ePending)
            this->trace("Move module failed: no initial response", TCSI::eTraceError);
        else if (mMoveState == eAcknowledged)
            this->trace("Move module failed: awaiting confirmation", TCSI::eTraceError);
        else
            this->trace("Move module failed: invalid response", TCSI::eTraceError);
        this->notifyFailed();
    }
    std::int32_t invalidTraceLevel() const { return TCSI::eTraceError; }

    IMoveModuleToReferencePosition* getMove() const { return mMove.get(); }
    std::int32_t getMoveState() const { return mMoveState; }
    void setMoveState(std::int32_t state) { mMoveState = state; }

protected:
    CPositionMoveCmd() = default;

private:
    std::int32_t mMoveState = eDone;
    std::unique_ptr<IMoveModuleToReferencePosition> mMove;
};

} // namespace EMMCmd
