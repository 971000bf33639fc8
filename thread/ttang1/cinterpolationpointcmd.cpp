/*
 * Works out the step value of the third, highest tension point by extending the line through two
 * known points, and lowers it if the curve would be too steep at a check point. start only sets a
 * timer; the calculation runs in the timer message, which also ends the command with success or
 * failure. The result goes out as a parameter request and a change message, and both the first and
 * the corrected value go to the regulation's data log.
 */
#include "thread/ttang1/cinterpolationpointcmd.h"

#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "thread/ttai/cmsgttaapparatusconfigurationchanged.h"
#include "thread/ttang1/cregulation.h"
#include "thread/ttang1/cregulationdatalogger.h"
#include "thread/ttang1/ctensioncalibration.h"
#include "thread/ttang1/ttang1attribute.h"
#include "thread/ttang1/ttang1trace.h"
#include "trace/seri/isercontext.h"

#include <sstream>

namespace TTANG1 {

namespace {

    // Value at x of the straight line through two points, also beyond them. It divides by x2 - x1,
    // so callers must rule out equal x values first.
    double line(double x1, double y1, double x2, double y2, double x)
    {
        const double slope = (y2 - y1) / (x2 - x1);
        return (y1 - slope * x1) + slope * x;
    }

    // Reads the temporary layer. A parameter that is absent, has no value or is not numeric counts
    // as 0.0.
    double latest(std::int32_t id)
    {
        const PARI::CParameterPtr parameter = PARI::getParameter(id);
        const PARI::CVariant* value = parameter.hasValue() ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        return value != nullptr && value->isNumeric() ? value->getDouble() : 0.0;
    }

    // A stream drops trailing zeros, so 0.5 appears as 0.5 where std::to_string would write
    // 0.500000.
    std::string text(double value)
    {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    // Returns false in every case, so interpolate can trace the reason and leave in one statement.
    bool refuseEqual(const char* pair, double value)
    {
        getTraceArea().traceText(TCSI::eTraceError,
            std::string("CRegulation interpolation refused: ") + pair + " are equal (" + text(value) + ")");
        return false;
    }

} // namespace

// The configuration may be null; the point is then still calculated, but no data log is written.
CInterpolationPointCmd::CInterpolationPointCmd(CConfiguration* configuration)
    : mConfiguration(configuration)
{
}

void CInterpolationPointCmd::describe(SERI::ISerContext& sink)
{
    addOptional(sink, "PointFs", &mPointFs);
    addOptional(sink, "MaxPointSteps", &mMaxPointSteps);
}

void CInterpolationPointCmd::connect()
{
    TTAI::CMsgTTAScriptStateChanged::CMsgTTAScriptStateChangedReceiver::attachToChannel();
}

void CInterpolationPointCmd::disconnect()
{
    TTAI::CMsgTTAScriptStateChanged::CMsgTTAScriptStateChangedReceiver::detachFromChannel();
}

void CInterpolationPointCmd::start()
{
    // A second start replaces a timer still pending, so the calculation runs once. Going through
    // the timer also means that the command never ends inside start.
    stopTimer();
    startTimerOnce(1);
}

void CInterpolationPointCmd::onMessage(const TTAI::CMsgTTAScriptStateChanged& message)
{
    // Other script states do not concern this command.
    if (message.mState != 100)
        return;
    // Stopped before the command ends, or the timer could still calculate and end it a second
    // time.
    stopTimer();
    finishFailed(kUserInterrupt);
}

void CInterpolationPointCmd::onMessage(const MSGI::CMsgTimer&)
{
    if (interpolate())
        finishSuccessful();
    else
        finishFailed(kInternalError);
}

bool CInterpolationPointCmd::interpolate()
{
    const auto configuration = TTAI::CMsgTTAApparatusConfigurationChanged::getLastConfiguration();
    if (!configuration) {
        ZEL_ASSERT(false);
        return true;
    }
    const double w1 = configuration->getLowerTensionWeight();
    const double w2 = configuration->getHigherTensionWeight();
    const double w3 = configuration->getHighestTensionWeight();
    const double f2 = configuration->getHigherTensionFs();
    const double f3 = configuration->getHighestTensionFs();
    const double s1 = latest(PARI::SRC_TTA_LOWER_TENSION_STEPS);
    const double s2 = latest(PARI::SRC_TTA_HIGHER_TENSION_STEPS);
    if (w1 == w2)
        return refuseEqual("the weights W1 and W2", w1);
    if (f2 == f3)
        return refuseEqual("the tensions F2 and F3", f2);

    // Example: weights 10 and 20 with 100 and 200 steps give 400 steps for a third weight of 40.
    const double calculated = line(w1, s1, w2, s2, w3);
    double s3 = calculated;
    double corrected = -1.0;
    // The check runs along the tension, not the weight. With F2 = 2, F3 = 4 and the steps 200 and
    // 400, PointFs = 3 gives 300 steps; exactly mMaxPointSteps is still accepted.
    const double p = line(f2, s2, f3, s3, mPointFs);
    if (p > mMaxPointSteps) {
        // Tested only here, since PointFs becomes an end of a line only in the correction.
        if (mPointFs == f2)
            return refuseEqual("the tensions F2 and PointFs", f2);
        getTraceArea().traceText(TCSI::eTraceInfo,
            "CRegulation check at " + text(mPointFs) + " raised an error: steps at " + text(mPointFs) + " to high: "
                + std::to_string(static_cast<std::int32_t>(p)) + " (steps > " + std::to_string(mMaxPointSteps)
                + " steps), with 3rd point : " + std::to_string(static_cast<std::int32_t>(s3)));
        // The line now runs through F2 and the highest steps allowed at PointFs. With a limit of
        // 250 in the example above, the third point drops from 400 to 300.
        s3 = line(f2, s2, mPointFs, mMaxPointSteps, f3);
        corrected = s3;
        getTraceArea().traceText(TCSI::eTraceInfo,
            "CRegulation recalculate 3rd point: " + std::to_string(static_cast<std::int32_t>(s3)) + " with "
                + text(mPointFs) + " = " + std::to_string(mMaxPointSteps) + " steps");
    }

    const PARI::CParameterPtr highest = PARI::getParameter(PARI::SRC_TTA_HIGHEST_TENSION_STEPS);
    if (highest.hasValue()) {
        // Rounds to whole steps by adding 0.5 and cutting off: 299.6 becomes 300.
        const auto d = static_cast<std::int32_t>(s3 + 0.5);
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendInt(PARI::SRC_TTA_HIGHEST_TENSION_STEPS, d);
        PARI::CVariant* minimum = highest->getMinValue();
        PARI::CVariant* maximum = highest->getMaxValue();
        // The message gets a parameter of its own with new variants, so it shares none with the
        // stored one. A limit that is absent or not numeric is passed as null.
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
            PARI::CParameterPtr(new PARI::CParameter(PARI::SRC_TTA_HIGHEST_TENSION_STEPS, new PARI::CVariant(d),
                minimum != nullptr && minimum->isNumeric() ? new PARI::CVariant(minimum->getInt()) : nullptr,
                maximum != nullptr && maximum->isNumeric() ? new PARI::CVariant(maximum->getInt()) : nullptr)));
        getTraceArea().traceText(
            TCSI::eTraceInfo, "CRegulation measured 3rd overwritten with: " + std::to_string(d) + " (interpolated)");
    }

    CRegulation* regulation = mConfiguration != nullptr ? mConfiguration->getRegulation() : nullptr;
    if (regulation != nullptr) {
        CRegulationDataLogger& logger = regulation->getDataLogger();
        // The elements nest, so the record has to be closed before the point.
        logger.openElement("point", "Interpolation3rdPoint");
        logger.openElement("record", "");
        logger.addValue("stepscalculated", static_cast<std::int32_t>(calculated + 0.5));
        logger.addValue("stepscorrected", static_cast<std::int32_t>(corrected + 0.5));
        logger.closeElement("record");
        logger.closeElement("point");
    }
    return true;
}

} // namespace TTANG1
