#pragma once

#include "swc/swc/aswcobject.h"

#include <cstdint>
#include <string>

namespace SWC {

// One axis of the stitch loop between the coordinate distributor and an axis
// component: it turns target values in the axis' unit into the device's
// messages or parameter changes, knows the device's range and resolution and
// sends the traversing range of the combination before the next move. Every
// operation has a default, so any axis serves through this one interface;
// a default that an axis must override traces and reports a fault.
class CSwcLogicalAxis : public ASwcObject {
public:
    explicit CSwcLogicalAxis(const char* name);
    ~CSwcLogicalAxis() override = default;

    virtual bool disinvolveNeedleBarClutch() { return false; }
    virtual bool disinvolveNeedleBarClutchSecondary() { return false; }
    virtual bool involveNeedleBarClutch(bool) { return false; }
    virtual bool involveNeedleBarClutchSecondary(bool) { return false; }
    virtual void doMove(float aPreviousValue, float aCurrentValue, float aNextValue);
    virtual bool setNeedleBarClutch(bool engage);
    virtual void doMove(float aValue);
    // Recomputes the value and sends it.
    virtual void doMove();
    virtual void doSendMaxTraversingRange() {}
    virtual void doSkipStitch(bool) {}
    virtual bool isNeedleBarClutchStateDifferent(bool&) { return false; }
    // Whether the device's value differs from the last command.
    virtual bool getActualValue(float&) { return false; }
    virtual float getEmphasis();
    virtual void getEmphasis(float& emphasis);
    virtual void getNeedleBarClutchState(bool&) {}
    virtual void getLastValue(float&) {}
    virtual void getStoredValue(float&) {}
    virtual void getMinSteps(std::int32_t&) {}
    virtual void getMinMm(float&) {}
    virtual void getMaxSteps(std::int32_t&) {}
    virtual void getMaxMm(float&) {}
    virtual void getMaxTraversingRange(float& lowerBound, float& upperBound);
    virtual void getNeutralLowerSteps(std::int32_t&) {}
    virtual void getNeutralLowerMm(float&) {}
    virtual void getNeutralUpperSteps(std::int32_t&) {}
    virtual void getNeutralUpperMm(float&) {}
    virtual bool getMyIsNeedleBarClutchInvolved();
    virtual float getMyCalculatedValue() { return -1.0F; }
    virtual bool getMyNeedleBarClutchHasToBeEnabled();
    virtual bool getMyNeedleBarClutchHasToBeEngaged();
    virtual float getMyParamPtrThreadTension();
    virtual float getOffset();
    virtual bool isActive() { return false; }
    // Whether the device component is present.
    virtual bool isAvailable() { return false; }
    virtual void resetCorrection() {}
    virtual void setEmphasis(float emphasis);
    virtual void setStoredValue(float) {}
    // Rounded to 0.01 mm and limited to the device; sent at once unless it
    // repeats the range while only different ranges are to be sent.
    virtual void setMaxTraversingRange(float lowerBound, float upperBound, float maxStroke, bool force);
    virtual void setMyIsNeedleBarClutchInvolved(bool involved);
    virtual void setMyIsNeedleBarClutchInvolvedAlways(bool) {}
    virtual void setMyNeedleBarClutchHasToBeEnabled(bool enabled);
    virtual void setMyNeedleBarClutchHasToBeEngaged(bool engaged);
    virtual void setMyThreadTension(float tension);
    virtual void setMyThreadTensionValue(float value);
    virtual void setOffset(float offset);
    // mm per step, computed on first use.
    virtual float getResolution();
    virtual void calculateResolution();

    void setMyMaxStroke(float mm);
    void setMyMaxTraversingRangeMmLowerBound(float mm);
    void setMyMaxTraversingRangeMmUpperBound(float mm);
    // The value within the range of the given axis.
    static void limitToDeviceRange(float& value, CSwcLogicalAxis& axis);
    bool isRangeChanged() const { return mRangeChanged; }
    void setRangeChanged(bool changed) { mRangeChanged = changed; }
    void setNotifyDifferentMaxTraversingRangeOnly(bool only) { mNotifyDifferentRangeOnly = only; }
    void setMappingActive(bool active) { mMappingActive = active; }
    bool isMappingActive() const { return mMappingActive; }
    void setSpeedRestriction(std::uint16_t restriction) { mSpeedRestriction = restriction; }
    std::uint16_t getSpeedRestriction() const { return mSpeedRestriction; }
    const char* getName() const { return mName; }

    // Shared by all axes: while clear no axis sends device messages.
    static bool areMovesEnabled();
    static void setMovesEnabled(bool enabled);
    // The sewing mode shared by all axes, as the distributor last set it.
    static bool isCombinationMode();
    static void setCombinationMode(bool on);

protected:
    // The default of an operation the axis must override: an Error line of
    // the text and " )  base class does nothing", then the fault report.
    static void baseDoesNothing(const std::string& text);

    float getMaxStroke() const { return mMaxStroke; }
    float getLowerBound() const { return mLowerBound; }
    float getUpperBound() const { return mUpperBound; }

private:
    // The device's mm range, each rounded to 0.01.
    void deviceRangeMm(float& minMm, float& maxMm);
    void traceLimited(const char* operation, float value, float limit);

    bool mMappingActive = false;
    std::uint16_t mSpeedRestriction = 300;
    float mResolution = -1.0F;
    bool mNotifyDifferentRangeOnly = false;
    float mMaxStroke = 0.0F;
    float mLowerBound = 0.0F;
    bool mRangeChanged = true;
    float mUpperBound = 0.0F;
    const char* mName;
};

} // namespace SWC
