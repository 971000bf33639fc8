#pragma once

#include "frame/mmu/crcptr.h"
#include "parameters/pari/cparameter.h"
#include "usp/uspi/celementpositionrecord.h"
#include "usp/uspi/iuspduallayeredcommand.h"

#include <array>
#include <cstdint>
#include <string>

namespace PARI {
class IParameterSet;
}

namespace SDDI {
class CDeviceCatalogReader;
class CDeviceCatalogWriter;
}

namespace SWCI {
class CSewCombinationStitches;
}

namespace USP {
class AElement;
class CElementTreePacker;
} // namespace USP

namespace USPI {

class IErrorHandler;
class IUniversalSewingProcessorParameterObserver;
class IUniversalSewingProcessorUserCB;

// The front door of one stitch-pattern processor. Every operation runs on
// the caller's thread; counted references taken by value are released when
// the operation returns. Readers stay the caller's.
class IUniversalSewingProcessor {
public:
    using RcElementPtr = MMU::CRcPtr<USP::AElement>;
    using TObserver = IUniversalSewingProcessorParameterObserver;
    using TReader = SDDI::CDeviceCatalogReader;
    // Stroke, smallest and largest X, two unused, smallest and largest
    // fabric feed X, height, smallest and largest Y, two unused.
    using TMaxDifferenceCoords = std::array<double, 12>;

    virtual ~IUniversalSewingProcessor() = default;

    virtual bool selectSewingPosition() = 0;
    virtual bool takeTieUpRemainder(double& first, double& second) = 0;
    virtual void refreshCommandList() = 0;
    virtual void clearParameterLayer(std::int32_t pattern, std::int32_t segment) = 0;
    virtual void clearUserSettings(std::int32_t index, RcElementPtr element) = 0;
    // A packer on this processor's factories; the caller owns it.
    virtual USP::CElementTreePacker* createElementTreePacker() = 0;
    virtual void deselectCombination(std::int32_t arg) = 0;
    virtual bool generateSidewayMotion() = 0;
    virtual void applyParameterChange(PARI::CParameterPtr parameter) = 0;
    virtual void enterCombinationMode() = 0;
    virtual void enterSingleMode() = 0;
    virtual bool collectControlLinkParameters(PARI::IParameterSet* set) = 0;
    // Test generators: they change the command in place and answer none.
    virtual RcUspDualLayeredCommandPtr makeTestCommand(RcUspDualLayeredCommandPtr& command) = 0;
    virtual RcUspDualLayeredCommandPtr makeFixedTestCommand(RcUspDualLayeredCommandPtr& command) = 0;
    virtual RcUspDualLayeredCommandPtr makeFixedTestCommand2(RcUspDualLayeredCommandPtr& command) = 0;
    virtual RcUspDualLayeredCommandPtr makeFixedTestCommand3(RcUspDualLayeredCommandPtr& command) = 0;
    virtual PARI::CParameterPtr getControlLinkParameter(
        PARI::PARAM_ID id, std::int32_t pattern, std::int32_t segment, std::int32_t action)
        = 0;
    virtual void describePosition(std::string& text, std::int32_t pattern, std::int32_t segment, std::int32_t action)
        = 0;
    virtual std::uint16_t getCombinationObjectId() = 0;
    virtual void getCombinationCounter(std::int32_t& first, std::int32_t& second) = 0;
    virtual bool getCombinationTitle(std::string& title) = 0;
    virtual void getCurrentPatternTitle(std::string& title) = 0;
    virtual void getCurrentPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) = 0;
    virtual bool queryCurrentElementValue(double& out) = 0;
    virtual bool getCurrentElementExtent(double& out) = 0;
    virtual void getCurrentSegmentTitle(std::string& title) = 0;
    virtual PARI::CParameterPtr getControlInputMapParameter(PARI::PARAM_ID id) = 0;
    virtual bool getRanges(float& width, float& minX, float& maxX, float& unusedA, float& unusedB, float& minFFX,
        float& maxFFX, float& height, float& minY, float& maxY)
        = 0;
    virtual RcUspDualLayeredCommandPtr createUspDualLayeredCommand(
        std::int32_t type, double positionX, double positionY, double feedY, double feedX)
        = 0;
    // Never empty while a command supplier is present.
    virtual RcUspDualLayeredCommandPtr getNextUspDualLayeredCommand(RcUspDualLayeredCommandPtr& previous) = 0;
    virtual void getElementCounts(std::int32_t& patterns, std::int32_t& segments, std::int32_t& actions) = 0;
    // The run of patterns between subdividing patterns around first (and
    // last), and the last pattern's index.
    virtual bool getSubdividedRange(std::int32_t& first, std::int32_t& last, std::int32_t& lastPattern) = 0;
    virtual bool getPresserFootRecommendation(std::string& foot) = 0;
    virtual PARI::CParameterPtr getParameterAtOrAbove(
        std::int32_t pattern, std::int32_t segment, std::int32_t action, PARI::PARAM_ID id)
        = 0;
    virtual PARI::CParameterPtr getStateOutputParameter(
        PARI::PARAM_ID id, std::int32_t pattern, std::int32_t segment, std::int32_t action)
        = 0;
    virtual bool getUpdatedCommands(RcUspDualLayeredCommandPtr& first, RcUspDualLayeredCommandPtr& second,
        bool firstFlag, RcUspDualLayeredCommandPtr& start, PARI::PARAM_ID parameterId, bool value)
        = 0;
    virtual bool getVisualStitchSnapshot(std::int32_t aPatternIndex, std::int32_t aSegmentIndex,
        SWCI::CSewCombinationStitches& stitches, PARI::CParameterPtr& suitableXList, bool& allSuitable, double& unusedA,
        double& unusedB)
        = 0;
    virtual void setBackSteppingFromParameter(PARI::PARAM_ID id) = 0;
    virtual bool hasLengthControl(std::int32_t pattern) = 0;
    virtual bool isRotatedOrDistorted(bool currentOnly) = 0;
    virtual bool isTripleStitch(bool currentOnly) = 0;
    virtual void selectTieUpStitches(PARI::CParameterPtr parameter) = 0;
    virtual void notifyStrategy(float length, std::int32_t pattern, std::int32_t segment) = 0;
    virtual std::int32_t getIteratorValue() = 0;
    virtual bool isCombinationEmpty() = 0;
    virtual bool positionIterator(std::int32_t pattern, std::int32_t segment, std::int32_t action) = 0;
    virtual void registerControlInputObserver(TObserver* observer) = 0;
    virtual bool isProcessed() = 0;
    virtual bool hasPatternOffsets() = 0;
    virtual bool hasRotation() = 0;
    virtual bool loadAndInsertPattern(TReader* aCombinationReader, std::int32_t aPatternIdx) = 0;
    virtual bool loadPatternIntoCombination(TReader* reader, std::int32_t pattern) = 0;
    virtual bool loadNewCombination(TReader* reader) = 0;
    virtual void compilerNoOperation() = 0;
    virtual void prepareCommandList(std::int32_t pattern, bool activate) = 0;
    virtual bool compileSecuringData() = 0;
    virtual bool overrideSecuringStitchDataForFunctionChain() = 0;
    virtual bool overrideSecuringStitchDataForFunctionChain(PARI::IParameterSet& set) = 0;
    virtual bool compileTieUpData() = 0;
    virtual bool reprocessSupplierCombination() = 0;
    virtual bool process(std::int32_t arg) = 0;
    virtual bool resyncRegularSupplier() = 0;
    virtual bool addControlInputObserver(TObserver* observer) = 0;
    virtual void setErrorHandler(IErrorHandler* handler) = 0;
    virtual bool addStateOutputObserver(TObserver* observer) = 0;
    virtual void setUserCallback(IUniversalSewingProcessorUserCB* callback) = 0;
    virtual bool onParameterChanged(
        RcUspDualLayeredCommandPtr commandK, RcUspDualLayeredCommandPtr commandS, PARI::CParameterPtr parameter)
        = 0;
    virtual void supplierNoOperation(std::int32_t first, std::int32_t second, std::int32_t third) = 0;
    virtual void startSecuringOnThreadCutter(RcUspDualLayeredCommandPtr commandK) = 0;
    virtual void startTieUpStitches(std::int32_t arg, RcUspDualLayeredCommandPtr command) = 0;
    virtual bool reselectCurrentCombination() = 0;
    virtual bool removePattern(std::int32_t pattern) = 0;
    virtual void reset() = 0;
    virtual void resetUserSettings(std::int32_t scope) = 0;
    virtual bool rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action, std::int32_t arg) = 0;
    virtual void clearElementPosition() = 0;
    // The active combination written into the destination (counted; held
    // by the caller for the call).
    virtual bool saveCombination(SDDI::CDeviceCatalogWriter* destination) = 0;
    virtual bool saveCombinationAsExp(bool aUseDedicatedName) = 0;
    virtual void stitchManagerNoOperation() = 0;
    virtual bool saveSettings(std::int32_t arg) = 0;
    // A missing record, or one of four negative indexes, means the
    // combination itself.
    virtual bool setControlLinkRange(
        PARI::CParameterPtr parameter, const CElementPositionRecord* position, bool notify, bool update, bool force)
        = 0;
    virtual bool setControlLinkValue(PARI::CParameterPtr parameter, const CElementPositionRecord* position, bool notify,
        bool update, bool force, std::int32_t layer)
        = 0;
    virtual void setGroupWalkMode(std::int32_t on) = 0;
    virtual bool setMachineRanges(
        double& min196, double& max196, double& min339, double& max339, double& min294, double& max294)
        = 0;
    virtual void passToRegularStrategy(std::int32_t arg) = 0;
    virtual void initializeMachineDefaults(std::int32_t rangeObservation) = 0;
    virtual void noOperation() = 0;
    virtual void adjustCuttingSpace(std::int32_t pattern, std::int32_t segment) = 0;
    virtual void requestCommandResync() = 0;
    virtual bool setGeneratorStartCommand(RcUspDualLayeredCommandPtr command) = 0;
    virtual bool saveTemporarySettings() = 0;
    virtual bool removeControlInputObserver(TObserver* observer) = 0;
    virtual bool removeStateOutputObserver(TObserver* observer) = 0;
    // Whatever callback is named, the processor is left without one.
    virtual void clearUserCallback(IUniversalSewingProcessorUserCB* callback) = 0;
    virtual void setActiveGeneratorValues(float length, std::int32_t pattern, std::int32_t segment) = 0;
    virtual bool activateStoredGenerator() = 0;
    virtual void returnToRegularGenerator(bool keep) = 0;
    virtual void activateAddOnStitches() = 0;
    virtual void activateTieUpStitches(RcUspDualLayeredCommandPtr command) = 0;

    // What the sewing controller tells and asks while it sews.
    virtual void setMachineRunning(bool running) = 0;
    virtual void setFadeAndBreakWanted(bool wanted) = 0;
    // The combination supplier of the mode made current; the stitch
    // regulator always sews the single pattern.
    virtual bool prepareSewingCombination() = 0;
    virtual bool prepareVsrCombination() = 0;
    // The extents of the processed combination; false (all 0) when there
    // are none.
    virtual bool getMaxDifferenceCoords(TMaxDifferenceCoords& extents) = 0;
    // 1 while the current pattern moves sideways, 0 otherwise.
    virtual std::uint8_t getSidewayMotionState() = 0;
    // Whether the last command handed out needs the needle-bar clutch.
    virtual bool queryProcessorState() = 0;
    // The command supply restarts at that pattern (negative: the current
    // one); false without a command supplier.
    virtual bool setCommandPosition(std::int32_t pattern, bool activate) = 0;
    // The configuration's back-stepping history size, handed on at each
    // restart of the command supply.
    virtual void setRestartOption(std::int32_t value) = 0;
    // The position completed by the element the user selected in the
    // processed combination: its pattern, segment and action index, -1 below
    // its level. False, and nothing changed, without such a selection (the
    // combination itself names none).
    virtual bool adjustElementPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) = 0;

    // What the coordinate distributor and the sewing operations ask of the
    // command supply and the current position.
    // The kind of the generator that supplies now: 0 add-on (securing)
    // stitches, 1 regular sewing, 2 tie-up stitches; 0 without one.
    virtual std::int32_t queryCommandSupplier() = 0;
    // A mark the sewing side sets while it restarts the supply (1) and clears
    // when the beat that follows is done (0); the command supplier keeps it.
    virtual void setCommandSupplierFlag(std::int32_t value) = 0;
    // The supply goes on from the stitch at the needle (the current command
    // when there is none); the argument is the caller's. False when no
    // generator took it.
    virtual bool insertSecuringStitchAtNeedle(
        RcUspDualLayeredCommandPtr atNeedle, RcUspDualLayeredCommandPtr current, std::int32_t argument)
        = 0;
    // A combination starts rotated; the supply needs nothing further for it.
    virtual void notifyRotatedStart() = 0;
    // The current position holds the pattern's temporary break at its end.
    virtual bool isPositionMarked() = 0;
    // The lowest maximum speed over the processed combination; false (the
    // preset values kept) without one. The second value is not used.
    virtual bool getMaxSpeedOfCombination(std::int32_t& speed, std::int32_t& second, bool flag) = 0;
};

} // namespace USPI
