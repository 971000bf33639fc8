#pragma once

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparamidkeyset.h"
#include "swc/swci/csewcombinationstitches.h"
#include "usp/usp/ccommand.h"
#include "usp/usp/cmsguspcombination.h"
#include "usp/usp/ioperand.h"

#include <cstdint>

namespace USPI {
class IUniversalSewingProcessorParameterObserver;
class IUniversalSewingProcessorUserCB;
} // namespace USPI

namespace USP {

class IElementPosition;
class IProcessorListener;

// The pattern compiler as the processor's other parts see it. It sends
// combinations on their message channel.
class IProcessor : public CMsgUSPCombination::CMsgUSPCombinationSender {
public:
    using TObserver = USPI::IUniversalSewingProcessorParameterObserver;

    // What ended with a fetched command; every command fetched on the way
    // (merged ones too) raises the flags, none clears them.
    struct CFetchFlags {
        bool segmentEnded = false;
        bool patternEnded = false;
        bool combinationEnded = false;
    };

    ~IProcessor() override = default;

    virtual void acquireControlInputKeys(PARI::CParamIdKeySet& keys) = 0;
    virtual void getControlInputKeys(PARI::CParamIdKeySet& keys) const = 0;
    virtual void getStateOutputKeys(PARI::CParamIdKeySet& keys) const = 0;
    virtual void acquireStateOutputKeys(PARI::CParamIdKeySet& keys) = 0;
    // An observer is held once; listeners are appended.
    virtual void addControlInputObserver(TObserver* observer) = 0;
    virtual void addStateOutputObserver(TObserver* observer) = 0;
    virtual void addProcessorListener(IProcessorListener* listener) = 0;
    virtual bool clearParameterLayer(
        std::int32_t patternIndex, std::int32_t segmentIndex, std::int32_t layer, std::int32_t key)
        = 0;
    virtual bool compileToDualLayeredCommands(
        RcElementPtr combination, RcCommandList& commands, double& scaleX, double& scaleY)
        = 0;
    virtual bool compileToSecuringData(RcElementPtr combination) = 0;
    virtual RcElementPtr getCombination() const = 0;
    virtual PARI::CParameterPtr getControlInputParameter(PARI::PARAM_ID key) const = 0;
    virtual PARI::CParameterPtr getControlInputParameterAt(
        PARI::PARAM_ID key, std::int32_t pattern, std::int32_t segment, std::int32_t action) const = 0;
    virtual RcCommandPtr getCurrentCommand() const = 0;
    virtual IElementPosition* getElementPosition() = 0;
    // The value of the operand of the element the main creator works on.
    virtual bool queryCurrentElementValue(double& out) const = 0;
    // The scaled Y extent (step 0.01) of that element, or of its segment.
    virtual bool getCurrentElementExtent(double& out) const = 0;
    // The pair of commands around the current one after a change under the
    // needle.
    virtual bool getDualLayeredCommandUpdate(RcCommandList& list, const RcCommandPtr& current, CFetchFlags& flags) = 0;
    // The commands of a pattern before the position, for stepping back.
    virtual bool getHistoryCommandRange(
        RcCommandList& list, std::int32_t count, std::int32_t pattern, std::int32_t segment, std::int32_t action)
        = 0;
    virtual void getMachineRanges(
        double& min196, double& max196, double& min339, double& max339, double& min294, double& max294) const = 0;
    virtual PARI::CParameterPtr getControlInputMapParameter(PARI::PARAM_ID key) const = 0;
    virtual PARI::CParameterPtr getStateOutputParameter(PARI::PARAM_ID key) const = 0;
    virtual bool getSetUpOption() const = 0;
    virtual bool isCombinationMessageEnabled() const = 0;
    virtual RcCommandPtr peekNextCommand() const = 0;
    virtual RcCommandPtr getNextCommand(bool flag) = 0;
    virtual bool getSewCommandUpdate() = 0;
    virtual PARI::CParameterPtr getStateOutputParameterChecked(PARI::PARAM_ID key) const = 0;
    virtual PARI::CParameterPtr getStateOutputParameterAt(
        PARI::PARAM_ID key, std::int32_t pattern, std::int32_t segment, std::int32_t action) const = 0;
    virtual std::int32_t getLastPatternIndex() const = 0;
    // Fills the list with the stitches of the combination, of one pattern or
    // of one segment; the last two arguments are not touched.
    virtual bool getVisualStitchSnapshot(std::int32_t aPatternIndex, std::int32_t aSegmentIndex,
        SWCI::CSewCombinationStitches& stitches, PARI::CParameterPtr& suitableXList, bool& allSuitable, double& unusedA,
        double& unusedB)
        = 0;
    // False without a user callback.
    virtual bool securingStitchesLoaded() const = 0;
    virtual bool queryUserOption() const = 0;
    virtual bool isRangeObservationOn() const = 0;
    virtual bool isCombinationMode() const = 0;
    virtual bool isSnapshotMode() const = 0;
    virtual bool hasCombination() const = 0;
    virtual bool positionIterator(std::int32_t pattern, std::int32_t segment, std::int32_t action) = 0;
    virtual bool isProcessed() const = 0;
    virtual bool isSetUp() const = 0;
    virtual bool hasOrientationOrDistortionX() const = 0;
    virtual bool hasOrientationOrDistortionY() const = 0;
    virtual void noOperation() = 0;
    virtual bool process(std::int32_t arg) = 0;
    virtual void removeControlInputObserver(TObserver* observer) = 0;
    virtual void removeStateOutputObserver(TObserver* observer) = 0;
    virtual void removeProcessorListener(IProcessorListener* listener) = 0;
    virtual void reset(std::int32_t arg) = 0;
    virtual void resetControlInputs() = 0;
    virtual void resetStateOutputs() = 0;
    virtual bool rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action, std::int32_t arg) = 0;
    virtual bool saveParameterLayerTempToUser() = 0;
    virtual void setUserCallback(USPI::IUniversalSewingProcessorUserCB* callback) = 0;
    virtual bool setCombination(RcElementPtr combination) = 0;
    virtual bool setControlLinkRange(PARI::CParameter* parameter, bool notify, bool update, bool force) = 0;
    virtual bool setControlLinkRangeAt(PARI::CParameter* parameter, std::int32_t pattern, std::int32_t segment,
        std::int32_t action, bool notify, bool update, bool force)
        = 0;
    virtual bool setControlLinkValue(
        PARI::CParameter* parameter, bool notify, bool update, bool force, std::int32_t layer)
        = 0;
    virtual bool setControlLinkValueAt(PARI::CParameter* parameter, std::int32_t pattern, std::int32_t segment,
        std::int32_t action, bool notify, bool update, bool force, std::int32_t layer)
        = 0;
    virtual void setGroupWalkMode(bool on) = 0;
    virtual bool setMachineRanges(
        double min196, double max196, double min339, double max339, double min294, double max294)
        = 0;
    virtual void initializeMachineDefaults(bool rangeObservation, bool ignored, bool setUpOption) = 0;
    virtual void requestCommandResync() = 0;
};

} // namespace USP
