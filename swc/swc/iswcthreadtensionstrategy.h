#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramid.h"

#include <cstdint>
#include <string>

namespace SWC {

class CSwcAxisServer;
class CSwcConfiguration;
class CSwcLogicalAxis;

// A rule that corrects the thread tension from what the machine does (needle
// stroke, thread consumption, scalings, offset, direction): it writes its
// result as an offset or emphasis of the thread-tension axis, or as a new
// thread-tension value of the processor's control links. The operations a
// strategy does not take do nothing and answer false. SWC thread only; the
// processor is the controller's (the helper's facade).
class ISwcThreadTensionStrategy : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
public:
    // A null configuration is a fault; the axes may be missing.
    ISwcThreadTensionStrategy(CSwcConfiguration* configuration, CSwcAxisServer* axes);
    virtual ~ISwcThreadTensionStrategy() = default;
    ISwcThreadTensionStrategy(const ISwcThreadTensionStrategy&) = delete;
    ISwcThreadTensionStrategy& operator=(const ISwcThreadTensionStrategy&) = delete;

    // mm.
    virtual void notifyNewNeedlePosition(float, float) {}
    virtual void notifyNewThreadConsumption(float) {}
    virtual bool calculateThreadTensionValue(double&) { return false; }
    virtual bool notifyScaleChanged(PARI::CParameterPtr) { return false; }
    virtual void applyCurrentScale() {}
    virtual bool noOperation(std::int32_t, std::int32_t, std::int32_t) { return false; }

    // The distributor's combination of the strategies: the computed value
    // as a factor of the emphasis; false without one.
    virtual bool computeTension(double& tension, double& emphasis);
    // Loads the strategy's tables; true when it has none.
    virtual bool prepare() { return true; }
    // Made active.
    virtual bool initialize() { return true; }
    // A stitch-pattern parameter (the orientation) passed on.
    virtual bool acceptParameter(PARI::CParameterPtr) { return false; }
    virtual void setEmphasis(float) {}

protected:
    CSwcConfiguration& configuration() const { return *mConfiguration; }
    CSwcLogicalAxis* tensionAxis() const;
    // Maximum minus minimum of the needle-position-X axis, 5.5 without it.
    float getNeedlePositionXRange() const;
    // The needle-position-Y axis maximum, 5.0 without it.
    float getNeedlePositionYMax() const;
    // The processor's control link of the current element; empty without
    // the facade.
    static PARI::CParameterPtr controlLink(PARI::PARAM_ID id);
    // The value of a scale or offset parameter of the expected id, 0 for
    // another id or none.
    static double scaleValue(const PARI::CParameterPtr& parameter, PARI::PARAM_ID expected);
    // The control link as a new value of its Default (layer 0) or Temp
    // (layer 2) for the processor.
    static void setControlLink(const PARI::CParameterPtr& parameter, bool force, std::int32_t layer);
    static void traceInfo(const std::string& text);
    static std::string number(double value);

private:
    CSwcConfiguration* mConfiguration;
    CSwcAxisServer* mAxes;
};

// A shifter: moves the tension by an offset; the emphasis weights the
// needle-stroke rules.
class ISwcThreadTensionShifter : public ISwcThreadTensionStrategy {
public:
    using ISwcThreadTensionStrategy::ISwcThreadTensionStrategy;

    void setEmphasis(float emphasis) override { mEmphasis = emphasis; }
    float getEmphasis() const { return mEmphasis; }
    // The configured offset of the needle-bar stroke band of the key (mm).
    void getCorrespondigEmpiricalThreadTensionShiftValue(double key, double& value);
    // The table strategies' scale notice.
    virtual bool notifyTableScaleChanged(PARI::CParameterPtr) { return false; }

protected:
    float mEmphasis = 0.1F;
};

// The base of the direction-dependent strategies.
class ISwcTTShifterStrategyDirectionalSewing : public ISwcThreadTensionStrategy {
public:
    using ISwcThreadTensionStrategy::ISwcThreadTensionStrategy;

    // Creates its tables.
    bool prepare() override = 0;
    virtual bool getValue(double, double&) { return false; }
    std::uint16_t getFlag() const { return mEnable; }
    void setFlag(std::uint16_t flag) { mEnable = flag; }
    virtual void notifyDirection(PARI::CParameterPtr) {}
    bool acceptParameter(PARI::CParameterPtr parameter) override
    {
        notifyDirection(parameter);
        return true;
    }

private:
    std::uint16_t mEnable = 1;
};

} // namespace SWC
