#pragma once

// The script commands that read the fabric feed Y's latest state and move
// the feed. Each refusal fails the command with an Error line.

#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/cmdi/icmdcontext.h"
#include "axes/ffyi/cmsgffymovetopositionsteps.h"
#include "axes/ffyi/cmsgffysetworkfeedmm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace FFYI {

// Succeeds when the feed stands on the reverse side of its device origin.
class CCmdFFYIsReverseFeed : public CMDI::CTypedCmd<CCmdFFYIsReverseFeed> {
public:
    ZEL_COMMAND(CCmdFFYIsReverseFeed)
    void doExecute() override;
};

// Sends a work feed to the value of the variable PositionMm, or to
// PositionMm read as a number; does not wait for the move.
class CCmdFFYMoveToVariableMm : public CMDI::CTypedCmd<CCmdFFYMoveToVariableMm>,
                                public CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmSender {
public:
    ZEL_COMMAND(CCmdFFYMoveToVariableMm)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("PositionMm", &CCmdFFYMoveToVariableMm::mPositionMm));
    }

    void doExecute() override;

    std::string mPositionMm;
};

// Keeps the feed's present position in steps on the session's stack.
class CCmdFFYPushPosition : public CMDI::CTypedCmd<CCmdFFYPushPosition> {
public:
    ZEL_COMMAND(CCmdFFYPushPosition)

    // The session's pushed positions, the latest last.
    class CFFYPositionContext : public CMDI::ICmdContext {
    public:
        std::vector<std::int32_t> mPositions;
    };

    void doExecute() override;
};

// Takes the latest pushed position off the stack and moves there unless
// the feed already stands there; does not wait for the move.
class CCmdFFYPopPosition : public CMDI::CTypedCmd<CCmdFFYPopPosition>,
                           public CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsSender {
public:
    ZEL_COMMAND(CCmdFFYPopPosition)

    static auto attributes() { return std::make_tuple(CMDI::attribute("Behavior", &CCmdFFYPopPosition::mBehavior)); }

    void doExecute() override;

    std::int32_t mBehavior = 0;
};

// Sets the variable WorkFeedMm to the feed's present position in mm.
class CCmdFFYWorkFeedMmToVariable : public CMDI::CTypedCmd<CCmdFFYWorkFeedMmToVariable> {
public:
    ZEL_COMMAND(CCmdFFYWorkFeedMmToVariable)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("WorkFeedMm", &CCmdFFYWorkFeedMmToVariable::mWorkFeedMm));
    }

    void doExecute() override;

    std::string mWorkFeedMm;
};

} // namespace FFYI
