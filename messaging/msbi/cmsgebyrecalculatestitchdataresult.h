/*
 * Brings the stitches of a recalculation back to the handlers, tagged with the identity of the
 * request they answer.
 */
#pragma once

#include "messaging/msbi/cmsg.h"

#include <cstdint>

namespace MSBI {

class CRecalcStitchList;

// The recalculated stitches of one request; holds one reference of them.
class CMsgEbyRecalculateStitchDataResult : public CMsg {
public:
    static constexpr std::int32_t kMsgId = 4;

    CMsgEbyRecalculateStitchDataResult(std::uintptr_t requestIdentity, CRecalcStitchList* stitches);
    ~CMsgEbyRecalculateStitchDataResult() override;

    const char* getName() const override { return "MsgEbyRecalculateStitchDataResult"; }
    std::int32_t getMsgId() const override { return kMsgId; }
    void dispatchTo(IMsgHandler& handler) override;

    std::uintptr_t getRequestIdentity() const { return mRequestIdentity; }
    // Lends the pointer without adding a reference, and it may be null. A caller that keeps the
    // list beyond the message's life must call addRef itself.
    CRecalcStitchList* getStitches() const { return mStitches; }

private:
    std::uintptr_t mRequestIdentity;
    CRecalcStitchList* mStitches;
};

} // namespace MSBI
