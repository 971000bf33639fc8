#pragma once

// The script commands that move the fabric feed X in mm and keep its
// positions on the session's stack.

#include "axes/ffxi/cmsgffxmovetopositionsteps.h"
#include "axes/ffxi/cmsgffxworkfeedstatechanged.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/cmdi/icmdcontext.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace FFXI {

// Moves the feed to Mm and waits, without a time limit of its own, until a
// state reports the target steps.
class CCmdFFXSetWorkFeedMm : public CMDI::CTypedCmd<CCmdFFXSetWorkFeedMm>,
                             public CMsgFFXMoveToPositionSteps::CMsgFFXMoveToPositionStepsSender {
public:
    ZEL_COMMAND(CCmdFFXSetWorkFeedMm)

    static auto attributes() { return std::make_tuple(CMDI::attribute("Mm", &CCmdFFXSetWorkFeedMm::mMm)); }

    CCmdFFXSetWorkFeedMm();
    ~CCmdFFXSetWorkFeedMm() override;

    void doExecute() override;
    void onCancel() override;

    float mMm = 0.0F;

private:
    // Attached only while the command waits.
    class CStateReceiver : public CMsgFFXWorkFeedStateChanged::CMsgFFXWorkFeedStateChangedReceiver {
    public:
        explicit CStateReceiver(CCmdFFXSetWorkFeedMm& command)
            : mCommand(command)
        {
        }
        void onMessage(const CMsgFFXWorkFeedStateChanged& message) override;

    private:
        CCmdFFXSetWorkFeedMm& mCommand;
    };

    void stopWaiting();

    std::unique_ptr<CStateReceiver> mReceiver;
    std::int32_t mTarget = 0;
};

// Keeps the feed's present position in mm on the session's stack.
class CCmdFFXPushPositionMm : public CMDI::CTypedCmd<CCmdFFXPushPositionMm> {
public:
    ZEL_COMMAND(CCmdFFXPushPositionMm)

    // The session's pushed positions, the latest last.
    class CFFXPositionContext : public CMDI::ICmdContext {
    public:
        std::vector<float> mPositions;
    };

    void doExecute() override;
};

// Moves back to the latest pushed position and succeeds once that move has
// ended, however it ended.
class CCmdFFXPopPositionMm : public CMDI::CTypedCmdHolder<CCmdFFXPopPositionMm> {
public:
    ZEL_COMMAND(CCmdFFXPopPositionMm)

    CCmdFFXPopPositionMm();
    ~CCmdFFXPopPositionMm() override;

    void doExecute() override;
    void onCancel() override;
    void onFailed() override { endMove(); }
    void onSuccessful() override { endMove(); }

private:
    void endMove();

    std::unique_ptr<CCmdFFXSetWorkFeedMm> mMove;
};

} // namespace FFXI
