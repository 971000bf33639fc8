/*
 * Draws the Koch snowflake on request and sends back the segments with the time taken. A request
 * passes through drawSnowflake and the recursion to addLine, which fills the list that the result
 * message then takes.
 */
#include "frame/btit/cfixedpointtest.h"

#include <string>
#include <utility>

#include "frame/btit/btittrace.h"
#include "frame/ossi/iosservicemgr.h"

namespace BTIT {

namespace {

    // The square root of 3 divided by 6: the height of the peak over a third.
    constexpr double kPeak = 0.28867513459481287;

    // Cuts toward zero, which the reference values depend on: 48.87 becomes 48.
    std::int32_t truncated(double value) { return static_cast<std::int32_t>(value); }

} // namespace

CFixedpointTest::CFixedpointTest() = default;

CFixedpointTest::~CFixedpointTest() = default;

void CFixedpointTest::onMessage(const CMsgBTITPerformancetest& message)
{
    std::uint64_t start = 0;
    OSSI::readHighResCounter(start);
    // The measured span includes growing the list and, above the limit, the trace line, but not
    // the sending.
    drawSnowflake(message.getResolution(), *this);
    std::uint64_t end = 0;
    OSSI::readHighResCounter(end);
    const std::int32_t timeUs = OSSI::getCounterDifferenceUs(start, end);
    // The message takes the list; the next request starts a new one.
    mSender.send(std::move(mLines), timeUs);
    mLines.reset();
}

void CFixedpointTest::addLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    // The list is created with the first segment, since sending gives the previous one away.
    if (!mLines)
        mLines = std::make_unique<CLineList>();
    mLines->push_back(CLine { x0, y0, x1, y1 });
}

void CFixedpointTest::drawSnowflake(std::int32_t resolution, ISchneeflockenkurveCB& callback)
{
    if (resolution > kMaxResolution) {
        traceLine(TCSI::eTraceError,
            "Resolution " + std::to_string(resolution) + " is drawn as " + std::to_string(kMaxResolution));
        resolution = kMaxResolution;
    }
    drawKochCurve(20, 20, 120, 20, resolution, callback);
    drawKochCurve(20, 20, 70, 106, resolution, callback);
    drawKochCurve(70, 106, 120, 20, resolution, callback);
}

void CFixedpointTest::drawKochCurve(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
    std::int32_t depth, ISchneeflockenkurveCB& callback)
{
    if (depth <= 0) {
        callback.addLine(x0, y0, x1, y1);
        return;
    }
    // Works in double but passes on whole points, so neighbouring pieces share their ends and
    // rounding carries into deeper levels.
    const double dx0 = x0;
    const double dy0 = y0;
    const double dx1 = x1;
    const double dy1 = y1;
    const std::int32_t p1x = truncated((dx1 + 2.0 * dx0) / 3.0);
    const std::int32_t p1y = truncated((dy1 + 2.0 * dy0) / 3.0);
    // The peak is offset at a right angle to the side, so swapping the end points moves it to the
    // other side. From (20, 20) to (120, 20) it is (70, 48).
    const std::int32_t peakX = truncated((dx0 + dx1) * 0.5 + (dy0 - dy1) * kPeak);
    const std::int32_t peakY = truncated((dy0 + dy1) * 0.5 + (dx1 - dx0) * kPeak);
    const std::int32_t p2x = truncated((dx0 + 2.0 * dx1) / 3.0);
    const std::int32_t p2y = truncated((dy0 + 2.0 * dy1) / 3.0);
    drawKochCurve(x0, y0, p1x, p1y, depth - 1, callback);
    drawKochCurve(p1x, p1y, peakX, peakY, depth - 1, callback);
    drawKochCurve(peakX, peakY, p2x, p2y, depth - 1, callback);
    drawKochCurve(p2x, p2y, x1, y1, depth - 1, callback);
}

} // namespace BTIT
