#pragma once

#include <cstdint>
#include <memory>

#include "frame/btit/cmsgbtitperformancetest.h"
#include "frame/btit/cmsgbtitschneeflockenkurve.h"
#include "frame/btit/ischneeflockenkurvecb.h"

namespace BTIT {

// The performance test: on request draws the Koch snowflake and sends the
// segments with the time the drawing took. Build it on the thread that is
// to run the test.
class CFixedpointTest : public CMsgBTITPerformancetest::CMsgBTITPerformancetestReceiver, public ISchneeflockenkurveCB {
public:
    // Deeper curves are drawn at this depth: each level multiplies the
    // segments by four.
    static constexpr std::int32_t kMaxResolution = 8;

    CFixedpointTest();
    ~CFixedpointTest() override;

    void onMessage(const CMsgBTITPerformancetest& message) override;
    void addLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) override;

    // Draws the three sides at that depth (below 0 counts as 0, above the
    // maximum as the maximum) into the callback.
    static void drawSnowflake(std::int32_t resolution, ISchneeflockenkurveCB& callback);
    // One side: the Koch curve from (x0, y0) to (x1, y1).
    static void drawKochCurve(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t depth,
        ISchneeflockenkurveCB& callback);

private:
    CMsgBTITSchneeflockenkurve::Sender mSender;
    std::unique_ptr<CLineList> mLines;
};

} // namespace BTIT
