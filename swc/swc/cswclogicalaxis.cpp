/*
 * Supplies the behaviour every axis inherits: default operations, the resolution, and the storing
 * and limiting of the traversing range. A new range is rounded, compared with the stored one,
 * limited to the device and stored, then handed to doSendMaxTraversingRange, which an axis
 * overrides to send it. The device limits come from virtual getters whose defaults leave their
 * arguments untouched, so callers here preset those variables to zero. Two file-level flags, for
 * moves and for the combination mode, are shared by all axes.
 */
#include "swc/swc/cswclogicalaxis.h"

#include "frame/ossi/ossiassert.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"

#include <cmath>
#include <cstdio>

namespace SWC {

namespace {

    // Used on the controller's thread only.
    bool gMovesEnabled = true;
    bool gCombinationMode = false;

    // Brings a value onto the 0.01 mm grid on which ranges are stored and compared, for example
    // 2.006 becomes 2.01.
    float roundToHundredths(float value) { return static_cast<float>(CSWCHelper::roundTo(value, 0.01)); }

    // The tolerance is a tenth of the 0.01 grid, so neighbouring grid values still count as
    // different. A NaN equals nothing, not even itself.
    bool isSame(float a, float b) { return std::fabs(a - b) < 0.001F; }

    std::string withValue(const char* text, float value)
    {
        // A float near its upper limit needs 46 characters with %f; snprintf then cuts the text to
        // fit, so only trace digits are lost.
        char number[32];
        std::snprintf(number, sizeof(number), "%f", static_cast<double>(value));
        return std::string(text) + number;
    }

} // namespace

// Only the pointer is kept, so the name must outlive the axis; string literals do. Null becomes an
// empty name.
CSwcLogicalAxis::CSwcLogicalAxis(const char* name)
    : mName(name != nullptr ? name : "")
{
}

void CSwcLogicalAxis::baseDoesNothing(const std::string& text)
{
    traceText(TCSI::eTraceError, text + " )  base class does nothing");
    ZEL_ASSERT(false);
}

// Moves on the base axis are ignored without a fault, unlike the defaults below that report one.
void CSwcLogicalAxis::doMove(float, float, float) {}
bool CSwcLogicalAxis::setNeedleBarClutch(bool) { return false; }
void CSwcLogicalAxis::doMove(float) {}
void CSwcLogicalAxis::doMove() {}

float CSwcLogicalAxis::getEmphasis()
{
    ZEL_ASSERT(false);
    return 0.0F;
}

// Leaves the caller's variable as it was, so it must hold a value before the call.
void CSwcLogicalAxis::getEmphasis(float&) { baseDoesNothing("CSwcLogicalAxis::getEmphasis("); }

// Returns the range last stored here, not the device's own; both ends are 0 until one is set.
void CSwcLogicalAxis::getMaxTraversingRange(float& lowerBound, float& upperBound)
{
    lowerBound = mLowerBound;
    upperBound = mUpperBound;
}

bool CSwcLogicalAxis::getMyIsNeedleBarClutchInvolved()
{
    baseDoesNothing("CSwcLogicalAxis::getMyIsNeedleBarClutchInvolved()");
    return false;
}

bool CSwcLogicalAxis::getMyNeedleBarClutchHasToBeEnabled()
{
    baseDoesNothing("CSwcLogicalAxis::getMyNeedleBarClutchHasToBeEnabled()");
    return false;
}

bool CSwcLogicalAxis::getMyNeedleBarClutchHasToBeEngaged()
{
    baseDoesNothing("CSwcLogicalAxis::getMyNeedleBarClutchHasToBeEngaged()");
    return false;
}

float CSwcLogicalAxis::getMyParamPtrThreadTension()
{
    baseDoesNothing("CSwcLogicalAxis::getMyParamPtrThreadTension()");
    return 0.0F;
}

float CSwcLogicalAxis::getOffset()
{
    ZEL_ASSERT(false);
    return 0.0F;
}

void CSwcLogicalAxis::setEmphasis(float emphasis)
{
    baseDoesNothing(withValue("CSwcLogicalAxis::setEmphasis( ", emphasis));
}

void CSwcLogicalAxis::setMyIsNeedleBarClutchInvolved(bool involved)
{
    baseDoesNothing(std::string("CSwcLogicalAxis::setMyIsNeedleBarClutchInvolved( ") + (involved ? "1" : "0"));
}

void CSwcLogicalAxis::setMyNeedleBarClutchHasToBeEnabled(bool enabled)
{
    baseDoesNothing(std::string("CSwcLogicalAxis::setMyNeedleBarClutchHasToBeEnabled( ") + (enabled ? "1" : "0"));
}

void CSwcLogicalAxis::setMyNeedleBarClutchHasToBeEngaged(bool engaged)
{
    baseDoesNothing(std::string("CSwcLogicalAxis::setMyNeedleBarClutchHasToBeEngaged( ") + (engaged ? "1" : "0"));
}

void CSwcLogicalAxis::setMyThreadTension(float) { baseDoesNothing("CSwcLogicalAxis::setMyThreadTension()"); }

void CSwcLogicalAxis::setMyThreadTensionValue(float value)
{
    baseDoesNothing(withValue("CSwcLogicalAxis::setMyThreadTensionValue( ", value));
}

void CSwcLogicalAxis::setOffset(float offset) { baseDoesNothing(withValue("CSwcLogicalAxis::setOffset( ", offset)); }

float CSwcLogicalAxis::getResolution()
{
    // The initial -1 marks the resolution as not yet computed. Once a usable value is cached, a
    // later change of the device range has no effect here until calculateResolution is called
    // again.
    if (mResolution < 0.00001F)
        calculateResolution();
    return mResolution;
}

void CSwcLogicalAxis::calculateResolution()
{
    float minMm = 0.0F;
    float maxMm = 0.0F;
    std::int32_t minSteps = 0;
    std::int32_t maxSteps = 0;
    getMinMm(minMm);
    getMaxMm(maxMm);
    getMinSteps(minSteps);
    getMaxSteps(maxSteps);
    // In 64 bits: a device may report any 32-bit step range.
    const std::int64_t span = std::abs(static_cast<std::int64_t>(maxSteps) - minSteps);
    // With no step range there is nothing to divide by and the previous value stays, so
    // getResolution keeps returning -1 and tries again at each call. A range of -4.5 to 4.5 mm
    // over -100 to 100 steps gives 9 / 200 = 0.045.
    if (span > 0)
        mResolution = static_cast<float>(CSWCHelper::roundTo(
            (static_cast<double>(maxMm) - static_cast<double>(minMm)) / static_cast<double>(span), 0.00001));
}

void CSwcLogicalAxis::deviceRangeMm(float& minMm, float& maxMm)
{
    minMm = 0.0F;
    maxMm = 0.0F;
    getMinMm(minMm);
    getMaxMm(maxMm);
    minMm = roundToHundredths(minMm);
    maxMm = roundToHundredths(maxMm);
}

void CSwcLogicalAxis::setMaxTraversingRange(float lowerBound, float upperBound, float maxStroke, bool force)
{
    lowerBound = roundToHundredths(lowerBound);
    upperBound = roundToHundredths(upperBound);
    maxStroke = roundToHundredths(maxStroke);
    // All three values must match for the request to be dropped, and force overrides that.
    if (mNotifyDifferentRangeOnly && !force && isSame(maxStroke, mMaxStroke) && isSame(lowerBound, mLowerBound)
        && isSame(upperBound, mUpperBound))
        return;
    float minMm, maxMm;
    deviceRangeMm(minMm, maxMm);
    // Limiting here first means the setters below receive values already within the device, so
    // they write no trace about them.
    if (lowerBound < minMm)
        lowerBound = minMm;
    if (upperBound > maxMm)
        upperBound = maxMm;
    if (maxStroke > maxMm - minMm)
        maxStroke = maxMm - minMm;
    setMyMaxStroke(maxStroke);
    setMyMaxTraversingRangeMmLowerBound(lowerBound);
    setMyMaxTraversingRangeMmUpperBound(upperBound);
    // Set before the send, so that an override of doSendMaxTraversingRange that clears the flag
    // has the last word.
    mRangeChanged = true;
    doSendMaxTraversingRange();
}

void CSwcLogicalAxis::traceLimited(const char* operation, float value, float limit)
{
    // Leaves before the combination info is gathered, as that work is only needed for the trace
    // line.
    if (!getTraceArea().isEnabled(TCSI::eTraceInfo))
        return;
    std::string info;
    CSWCHelper::getCombinationInfo(info);
    char text[160];
    std::snprintf(text, sizeof(text), "::%s( aValue = %f )  is out of range!!! It will be Limited to %f", operation,
        static_cast<double>(value), static_cast<double>(limit));
    traceText(TCSI::eTraceInfo, std::string(mName) + text + " CombinationInfo: " + info);
}

// Stores the stroke without sending it or marking the range as changed. The limit is the width of
// the device range: 20 mm on a device from -4.5 to 4.5 is stored as 9.
void CSwcLogicalAxis::setMyMaxStroke(float mm)
{
    float minMm, maxMm;
    deviceRangeMm(minMm, maxMm);
    mm = roundToHundredths(mm);
    if (mm > maxMm - minMm) {
        traceLimited("setMyMaxStroke", mm, maxMm - minMm);
        mm = maxMm - minMm;
    }
    mMaxStroke = mm;
}

void CSwcLogicalAxis::setMyMaxTraversingRangeMmLowerBound(float mm)
{
    float minMm, maxMm;
    deviceRangeMm(minMm, maxMm);
    mm = roundToHundredths(mm);
    if (mm < minMm) {
        traceLimited("setMyMaxTraversingRangeMmLowerBound", mm, minMm);
        mm = minMm;
    }
    mLowerBound = mm;
}

void CSwcLogicalAxis::setMyMaxTraversingRangeMmUpperBound(float mm)
{
    float minMm, maxMm;
    deviceRangeMm(minMm, maxMm);
    mm = roundToHundredths(mm);
    if (mm > maxMm) {
        traceLimited("setMyMaxTraversingRangeMmUpperBound", mm, maxMm);
        mm = maxMm;
    }
    mUpperBound = mm;
}

// Uses the device limits as reported, without the rounding of deviceRangeMm. An axis that keeps
// the default getters has the range 0 to 0, so any number becomes 0; a NaN passes through, since
// both comparisons fail.
void CSwcLogicalAxis::limitToDeviceRange(float& value, CSwcLogicalAxis& axis)
{
    float minMm = 0.0F;
    float maxMm = 0.0F;
    axis.getMinMm(minMm);
    axis.getMaxMm(maxMm);
    if (value < minMm)
        value = minMm;
    else if (value > maxMm)
        value = maxMm;
}

bool CSwcLogicalAxis::areMovesEnabled() { return gMovesEnabled; }

void CSwcLogicalAxis::setMovesEnabled(bool enabled) { gMovesEnabled = enabled; }

bool CSwcLogicalAxis::isCombinationMode() { return gCombinationMode; }

void CSwcLogicalAxis::setCombinationMode(bool on) { gCombinationMode = on; }

} // namespace SWC
