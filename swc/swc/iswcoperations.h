#pragma once

#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramid.h"
#include "swc/swc/aswcobject.h"

#include <cstdint>

namespace PARI {
class IParameterSet;
}

namespace SWC {

class CInOperation;

// The input operations that the controller's virtual-function adapters run.
enum class ESwcAdapterOperation : std::uint8_t {
    TemporaryReverseSewingStart,
    TemporaryReverseSewingStop,
    BackSteppingPressed,
    BackSteppingReleased,
    SegmentChange,
    PatternTemporaryBreakAtEnd,
    FunctionChainSecuring,
    FunctionChainPatternTemporaryBreakAtEnd,
    ActionTemporaryImmediatelyInsertSecuringStitches,
    FunctionChainFootControllerBackKick,
};

// What the controller asks of its operation table.
class ISwcOperations : public ASwcObject {
public:
    virtual bool readConfiguration() = 0;
    // The generic input operation as change-request observer of each member.
    virtual bool observeParameters(PARI::IParameterSet& set) = 0;
    virtual bool stopObservingParameters(PARI::IParameterSet& set) = 0;
    virtual bool releaseFunctionChainSecuring() = 0;
    virtual bool releaseInsertSecuringStitchesInSingleMode() = 0;
    virtual bool observeFunctionChainSecuring() = 0;
    virtual bool observeInsertSecuringStitchesInSingleMode() = 0;
    virtual void observeVSRInsertSecuringStitches(bool on) = 0;
    virtual void observeTieUpStitches(bool on) = 0;
    // Both receptions of parameter messages together.
    virtual void enableParameterReception(bool on) = 0;
    // To the change-request observers of the parameter's id, without a
    // message.
    virtual void deliverParameterChange(PARI::CParameterPtr parameter) = 0;
    virtual void deliverParameterIncrement(PARI::CParameterPtr parameter) = 0;
    // A length-control mode read back from the processor, handed to it
    // again (a replay mode as its recording mode).
    virtual void applyLengthControlMode(std::int32_t mode) = 0;
    // Null when the table has none.
    virtual CInOperation* getInOperation(ESwcAdapterOperation which) = 0;
    virtual CInOperation* getAllowedNeedleBarRangeInput() = 0;

    // Control-link notices of the processor.
    virtual void onCLChangeRange(PARI::PARAM_ID key) = 0;
    virtual void onCLChangeScope(PARI::PARAM_ID key) = 0;
    virtual void onCLChangeValue(PARI::PARAM_ID key) = 0;
    virtual void onCLEnterScope(PARI::PARAM_ID key) = 0;
    virtual void onCLExitScope(PARI::PARAM_ID key) = 0;
    // State-output notices of the processor.
    virtual void onSOChangeRange(PARI::PARAM_ID key) = 0;
    virtual void onSOChangeScope(PARI::PARAM_ID key) = 0;
    virtual void onSOChangeValue(PARI::PARAM_ID key) = 0;
    virtual void onSOEnterScope(PARI::PARAM_ID key) = 0;
    virtual void onSOExitScope(PARI::PARAM_ID key) = 0;
};

} // namespace SWC
