#pragma once

#include "messaging/msbi/cmsg.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace MSBI {

class CRecalcStitchList;

// Asks the background recalculation for new stitch data, one entry per
// design part.
class CMsgEbyRecalculateStitchData : public CMsg {
public:
    static constexpr std::int32_t kMsgId = 3;

    // One request; holds one reference of its stitch list. The two pairs
    // belong to the producer and the consumer of the request; the bus only
    // carries them.
    class CRequest {
    public:
        CRequest(std::int32_t number, CRecalcStitchList* stitches, float first0 = 0.0F, float first1 = 1.0F,
            float second0 = 1.0F, float second1 = 1.0F);
        ~CRequest();
        CRequest(const CRequest&) = delete;
        CRequest& operator=(const CRequest&) = delete;

        std::int32_t getNumber() const { return mNumber; }
        CRecalcStitchList* getStitches() const { return mStitches; }
        float getFirst0() const { return mFirst0; }
        float getFirst1() const { return mFirst1; }
        float getSecond0() const { return mSecond0; }
        float getSecond1() const { return mSecond1; }

    private:
        std::int32_t mNumber;
        CRecalcStitchList* mStitches;
        float mFirst0;
        float mFirst1;
        float mSecond0;
        float mSecond1;
    };

    CMsgEbyRecalculateStitchData() = default;

    const char* getName() const override { return "MsgEbyRecalculateStitchData"; }
    std::int32_t getMsgId() const override { return kMsgId; }
    void dispatchTo(IMsgHandler& handler) override;

    void addRequest(std::unique_ptr<CRequest> request) { mRequests.push_back(std::move(request)); }
    const std::vector<std::unique_ptr<CRequest>>& getRequests() const { return mRequests; }

private:
    std::vector<std::unique_ptr<CRequest>> mRequests;
};

} // namespace MSBI
