#pragma once

#include "drive/ums/ipositionhelpers.h"
#include "drive/ums/umstrace.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/ccvi/cmsgccvconditionitemusercancelled.h"
#include "oxf/OMReactive.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>

class OMThread;

namespace UMS {

// Watches a motor that is told to turn: when "diSpeed2" stays 0 for
// WaitBlockingMs while a speed is commanded, it raises "No Position Change"
// once and clears condition item 38. start, measure, blocking
// { blockMeasure }.
class CBlockingController : public OMReactive,
                            public IBlockingController,
                            public SERI::IComplexType,
                            public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
                            public CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledReceiver {
public:
    static constexpr const char* kClassName = "UMS_CBlockingController";

    explicit CBlockingController(OMThread* thread);
    ~CBlockingController() override;

    bool startBehavior() override;
    void setSpeed(std::int32_t rpm) override { mSpeed = rpm; }
    // Watches only while "diSpeed2" is there and ready.
    void startWatch() override;
    void stopWatch() override;
    void raiseBlocking() override;
    void onMessage(const CCVI::CMsgCCVConditionItemUserCancelled& message) override;

    const char* getStateName() const;

    const char* getClassName() const override { return kClassName; }
    // "WaitTimeMs", "WaitBlockingMs".
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    std::int32_t mWaitTimeMs = 1000;
    std::uint32_t mWaitBlockingMs = 5000;

private:
    struct Chart;
    // The shaft turns as "diSpeed2" reads it; a missing input reads 0.
    bool isTurning() const;

    // The watch's own area, from its construction on.
    TCSI::CTraceArea& mArea;
    std::int32_t mSpeed = 0;
    std::uint16_t mObjectId = 1;

    OMChartPtr<Chart> mChart;
};

} // namespace UMS
