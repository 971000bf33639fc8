#pragma once

#include "machine/kici/cmsgkicactivateled.h"
#include "machine/maci/cmsgmacchangesystemmode.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/creadparamset.h"
#include "swc/swc/aswcobject.h"

#include <cstdint>
#include <map>

namespace PARI {
class IParameterSet;
}

namespace SWC {

class ISewingController;

// A function chain ends a piece of sewing on the operator's request: the
// controller's part (securing stitches), the stop, then the machine part
// (cut the thread, raise the presser foot) and the restoration of the
// securing control link. SWC thread only; each chain is a chart of its own.
class CSwcFunctionChain : public ASwcObject,
                          public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender,
                          public OMReactive,
                          public KICI::CMsgKICActivateLED::CMsgKICActivateLEDSender {
public:
    // The system sub modes that end a chain.
    static constexpr std::int32_t kCutThread = 178;
    static constexpr std::int32_t kCutThreadAndRaisePresserFoot = 179;
    static constexpr std::int32_t kRaisePresserFoot = 181;

    CSwcFunctionChain(ISewingController& controller, OMThread* thread);
    ~CSwcFunctionChain() override;

    virtual bool startBehavior() = 0;
    bool isIdle() const { return mIdle; }

protected:
    // The mode change of the current run mode for cut and raise; nothing
    // when both are false.
    void requestMachinePart(bool cut, bool raise);
    // Hands a value to the processor, at the pattern or (-1) for the key.
    static void setControlLink(PARI::CParameterPtr parameter, std::int32_t pattern);
    // The refused start: traced with the processor's current element.
    static void traceRefusedStart(const char* what);
    bool startChart(const char* name);

    ISewingController& mController;
    bool mIdle = false;
};

class CSwcFunctionChainSecuring : public CSwcFunctionChain {
public:
    CSwcFunctionChainSecuring(ISewingController& controller, OMThread* thread);
    ~CSwcFunctionChainSecuring() override;

    bool startBehavior() override;

    // Posted; a request of a kind that is still waiting is dropped.
    void receiveEvSWCPrimeFunctionChain(std::int32_t led, bool on);
    void receiveEvSwcStartFunctionChainSecuring(std::int32_t argument);
    void receiveEvSwcCancelFunctionChainSecuring();
    void receiveEvSwcFunctionChainSecuringSWCPartFinished();
    void receiveEvSwcFunctionChainStopPositionReached();
    void receivEevSwcFunctionChainMachineStopped();
    void setSecuringParameterSet(PARI::IParameterSet& set);

    bool isTriggerPending() const { return mTriggerPending; }
    bool isWorking() const;
    std::int32_t getSavedPatternIndex() const { return mSavedPattern; }

private:
    struct Chart;
    friend struct Chart;

    bool openFunctionChain(std::int32_t argument);
    void restoreInsertSecuringStitches();
    void runMachinePart();
    void finish();
    void switchLED(bool on);
    bool securingDataBool(PARI::PARAM_ID id) const;

    std::int32_t mStartArgument = -1;
    bool mTriggerPending = false;
    std::int32_t mLED = 0;
    bool mSavedValue = false;
    std::int32_t mSavedPattern = -1;
    // The stop at the pattern's end that the chain asked for instead of
    // securing stitches, withdrawn when the chain is cancelled.
    bool mBreakRequested = false;
    PARI::CReadParamSet mSecuringData;
    OMChartPtr<Chart> mChart;
};

class CSwcFunctionChainFootControllerBackKick : public CSwcFunctionChain {
public:
    CSwcFunctionChainFootControllerBackKick(ISewingController& controller, OMThread* thread);
    ~CSwcFunctionChainFootControllerBackKick() override;

    bool startBehavior() override;

    void receiveEvSwcStartFunctionChainFootControllerBackKick(std::int32_t argument);
    void receiveEvSwcCancelFunctionChainFootControllerBackKick();
    void receiveEvSwcFunctionChainFootControllerBackKickStopPositionReached();
    void receiveEvSwcFunctionChainFootControllerBackKickMachineStopped();
    bool isWorking() const;

private:
    struct Chart;
    friend struct Chart;

    void restoreInsertSecuringStitches();
    void runMachinePart();

    // What the restoration writes, without an element position.
    static constexpr bool kRestoreValue = false;
    static constexpr std::int32_t kRestorePattern = -1;
    OMChartPtr<Chart> mChart;
};

} // namespace SWC
