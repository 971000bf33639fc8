/*
 * Declares the single object through which callers drive a sewing processor. Calls arrive through
 * the USPI interface and are carried out by the parts behind four pointers, while a few are
 * answered inline from flags kept here. News in the other direction goes to the user callback,
 * which is looked up through the holder kept by value in the facade. The manager creates instances
 * of this class, either one shared by the process or private ones for a caller, so nothing here
 * may assume that it is the only instance.
 */
#pragma once

#include "usp/uspi/cuniversalsewingprocessorcb.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

namespace USP {

// Only pointers to these four are held below, so declarations are enough here. Code that deletes
// one or calls through it needs the full type, which is why such bodies belong in a source file.
class CUsp2003StitchManager;
class CUsp2003Processor;
class IUspCommandSupplier;
class IUspManager;

// The facade of one processor: each operation goes to the command
// supplier, the processor wrapper, the stitch manager or the composition
// root, which the facade builds and owns.
class CUniversalSewingProcessor : public USPI::IUniversalSewingProcessor {
public:
    // The manager may build a facade and delete it at once because another thread's came first, so
    // construction must not count on this object becoming the shared one.
    CUniversalSewingProcessor();
    // Raw pointers free nothing by themselves, so the parts go only if this destructor's body or
    // an owning part deletes them.
    ~CUniversalSewingProcessor() override;
    // A copy would hold the same four raw pointers, and two facades would then claim the same
    // parts.
    CUniversalSewingProcessor(const CUniversalSewingProcessor&) = delete;
    CUniversalSewingProcessor& operator=(const CUniversalSewingProcessor&) = delete;

    // Lends the root without handing over ownership, so the pointer must not be kept beyond the
    // life of the facade.
    IUspManager* getRoot() const { return mRoot; }
    // Asks the holder on each call instead of keeping a copy, so a callback that is set or cleared
    // later is seen at once. The command supplier tests the same lookup for null, and callers here
    // need to do so too.
    USPI::IUniversalSewingProcessorUserCB* getUserCallback() const
    {
        return mCallback.getItsIUniversalSewingProcessorUserCB();
    }

    bool selectSewingPosition() override;
    // In CUsp2003CommandSupplier both values are written only when the answer is true, which
    // requires the tie-up generator to be the active one. On false they keep what the caller put
    // there.
    bool takeTieUpRemainder(double& first, double& second) override;
    void refreshCommandList() override;
    void clearParameterLayer(std::int32_t pattern, std::int32_t segment) override;
    void clearUserSettings(std::int32_t index, RcElementPtr element) override;
    CElementTreePacker* createElementTreePacker() override;
    void deselectCombination(std::int32_t arg) override;
    bool generateSidewayMotion() override;
    void applyParameterChange(PARI::CParameterPtr parameter) override;
    void enterCombinationMode() override;
    void enterSingleMode() override;
    bool collectControlLinkParameters(PARI::IParameterSet* set) override;
    // The command comes by non-const reference, here and in the three fixed variants, so the
    // caller needs a named pointer and must allow for it being changed.
    USPI::RcUspDualLayeredCommandPtr makeTestCommand(USPI::RcUspDualLayeredCommandPtr& command) override;
    USPI::RcUspDualLayeredCommandPtr makeFixedTestCommand(USPI::RcUspDualLayeredCommandPtr& command) override;
    USPI::RcUspDualLayeredCommandPtr makeFixedTestCommand2(USPI::RcUspDualLayeredCommandPtr& command) override;
    USPI::RcUspDualLayeredCommandPtr makeFixedTestCommand3(USPI::RcUspDualLayeredCommandPtr& command) override;
    PARI::CParameterPtr getControlLinkParameter(
        PARI::PARAM_ID id, std::int32_t pattern, std::int32_t segment, std::int32_t action) override;
    void describePosition(std::string& text, std::int32_t pattern, std::int32_t segment, std::int32_t action) override;
    std::uint16_t getCombinationObjectId() override;
    void getCombinationCounter(std::int32_t& first, std::int32_t& second) override;
    bool getCombinationTitle(std::string& title) override;
    void getCurrentPatternTitle(std::string& title) override;
    void getCurrentPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) override;
    bool queryCurrentElementValue(double& out) override;
    bool getCurrentElementExtent(double& out) override;
    void getCurrentSegmentTitle(std::string& title) override;
    PARI::CParameterPtr getControlInputMapParameter(PARI::PARAM_ID id) override;
    // The answer comes back through ten references. The two named as unused still need variables,
    // and since all ten are floats a swapped pair compiles without a message.
    bool getRanges(float& width, float& minX, float& maxX, float& unusedA, float& unusedB, float& minFFX, float& maxFFX,
        float& height, float& minY, float& maxY) override;
    // The feed for Y stands before the feed for X, the reverse of the two positions. All four are
    // doubles, so the compiler does not notice an exchange.
    USPI::RcUspDualLayeredCommandPtr createUspDualLayeredCommand(
        std::int32_t type, double positionX, double positionY, double feedY, double feedX) override;
    // CUsp2003CommandSupplier answers an empty pointer for an empty previous command, so even the
    // first request of a seam has to bring a command along.
    USPI::RcUspDualLayeredCommandPtr getNextUspDualLayeredCommand(USPI::RcUspDualLayeredCommandPtr& previous) override;
    void getElementCounts(std::int32_t& patterns, std::int32_t& segments, std::int32_t& actions) override;
    bool getSubdividedRange(std::int32_t& first, std::int32_t& last, std::int32_t& lastPattern) override;
    bool getPresserFootRecommendation(std::string& foot) override;
    PARI::CParameterPtr getParameterAtOrAbove(
        std::int32_t pattern, std::int32_t segment, std::int32_t action, PARI::PARAM_ID id) override;
    PARI::CParameterPtr getStateOutputParameter(
        PARI::PARAM_ID id, std::int32_t pattern, std::int32_t segment, std::int32_t action) override;
    // CUsp2003CommandSupplier fills gaps in the answer with clones of the last two commands it
    // handed out. With no such history an output stays as passed in, so true does not promise two
    // filled pointers.
    bool getUpdatedCommands(USPI::RcUspDualLayeredCommandPtr& first, USPI::RcUspDualLayeredCommandPtr& second,
        bool firstFlag, USPI::RcUspDualLayeredCommandPtr& start, PARI::PARAM_ID parameterId, bool value) override;
    bool getVisualStitchSnapshot(std::int32_t aPatternIndex, std::int32_t aSegmentIndex,
        SWCI::CSewCombinationStitches& stitches, PARI::CParameterPtr& suitableXList, bool& allSuitable, double& unusedA,
        double& unusedB) override;
    void setBackSteppingFromParameter(PARI::PARAM_ID id) override;
    bool hasLengthControl(std::int32_t pattern) override;
    bool isRotatedOrDistorted(bool currentOnly) override;
    bool isTripleStitch(bool currentOnly) override;
    void selectTieUpStitches(PARI::CParameterPtr parameter) override;
    void notifyStrategy(float length, std::int32_t pattern, std::int32_t segment) override;
    std::int32_t getIteratorValue() override;
    bool isCombinationEmpty() override;
    bool positionIterator(std::int32_t pattern, std::int32_t segment, std::int32_t action) override;
    // Returns nothing, unlike addControlInputObserver, so a caller cannot learn here whether the
    // observer was taken.
    void registerControlInputObserver(TObserver* observer) override;
    bool isProcessed() override;
    bool hasPatternOffsets() override;
    bool hasRotation() override;
    bool loadAndInsertPattern(TReader* aCombinationReader, std::int32_t aPatternIdx) override;
    bool loadPatternIntoCombination(TReader* reader, std::int32_t pattern) override;
    bool loadNewCombination(TReader* reader) override;
    void compilerNoOperation() override;
    void prepareCommandList(std::int32_t pattern, bool activate) override;
    bool compileSecuringData() override;
    bool overrideSecuringStitchDataForFunctionChain() override;
    // This overload takes the set by reference, so the caller must own a real one, whereas
    // collectControlLinkParameters takes a pointer.
    bool overrideSecuringStitchDataForFunctionChain(PARI::IParameterSet& set) override;
    bool compileTieUpData() override;
    bool reprocessSupplierCombination() override;
    bool process(std::int32_t arg) override;
    bool resyncRegularSupplier() override;
    bool addControlInputObserver(TObserver* observer) override;
    void setErrorHandler(USPI::IErrorHandler* handler) override;
    bool addStateOutputObserver(TObserver* observer) override;
    void setUserCallback(USPI::IUniversalSewingProcessorUserCB* callback) override;
    // In CUsp2003CommandSupplier only two securing mode parameters lead to true. Any other id, or
    // an empty parameter, gives false and changes nothing.
    bool onParameterChanged(USPI::RcUspDualLayeredCommandPtr commandK, USPI::RcUspDualLayeredCommandPtr commandS,
        PARI::CParameterPtr parameter) override;
    void supplierNoOperation(std::int32_t first, std::int32_t second, std::int32_t third) override;
    void startSecuringOnThreadCutter(USPI::RcUspDualLayeredCommandPtr commandK) override;
    void startTieUpStitches(std::int32_t arg, USPI::RcUspDualLayeredCommandPtr command) override;
    bool reselectCurrentCombination() override;
    bool removePattern(std::int32_t pattern) override;
    void reset() override;
    void resetUserSettings(std::int32_t scope) override;
    bool rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action, std::int32_t arg) override;
    void clearElementPosition() override;
    bool saveCombination(SDDI::CDeviceCatalogWriter* destination) override;
    bool saveCombinationAsExp(bool aUseDedicatedName) override;
    void stitchManagerNoOperation() override;
    bool saveSettings(std::int32_t arg) override;
    bool setControlLinkRange(PARI::CParameterPtr parameter, const USPI::CElementPositionRecord* position, bool notify,
        bool update, bool force) override;
    bool setControlLinkValue(PARI::CParameterPtr parameter, const USPI::CElementPositionRecord* position, bool notify,
        bool update, bool force, std::int32_t layer) override;
    void setGroupWalkMode(std::int32_t on) override;
    // All six limits are non-const references, so they must be variables and may hold other values
    // after the call.
    bool setMachineRanges(
        double& min196, double& max196, double& min339, double& max339, double& min294, double& max294) override;
    void passToRegularStrategy(std::int32_t arg) override;
    void initializeMachineDefaults(std::int32_t rangeObservation) override;
    // The interface demands a body, and this one is deliberately empty: the call reaches none of
    // the parts.
    void noOperation() override {}
    void adjustCuttingSpace(std::int32_t pattern, std::int32_t segment) override;
    void requestCommandResync() override;
    bool setGeneratorStartCommand(USPI::RcUspDualLayeredCommandPtr command) override;
    bool saveTemporarySettings() override;
    bool removeControlInputObserver(TObserver* observer) override;
    bool removeStateOutputObserver(TObserver* observer) override;
    void clearUserCallback(USPI::IUniversalSewingProcessorUserCB* callback) override;
    void setActiveGeneratorValues(float length, std::int32_t pattern, std::int32_t segment) override;
    bool activateStoredGenerator() override;
    // In CUsp2003CommandSupplier, keep decides whether the generator being left is remembered for
    // activateStoredGenerator or forgotten.
    void returnToRegularGenerator(bool keep) override;
    void activateAddOnStitches() override;
    void activateTieUpStitches(USPI::RcUspDualLayeredCommandPtr command) override;

    // Only stores the flag for isMachineRunning; no part is told from here. The setter below works
    // in the same way.
    void setMachineRunning(bool running) override { mMachineRunning = running; }
    void setFadeAndBreakWanted(bool wanted) override { mFadeAndBreakWanted = wanted; }
    bool prepareSewingCombination() override;
    bool prepareVsrCombination() override;
    bool getMaxDifferenceCoords(TMaxDifferenceCoords& extents) override;
    std::uint8_t getSidewayMotionState() override;
    // Answered from the flag about the last command handed out, without asking a part. It is false
    // before the first command.
    bool queryProcessorState() override { return mClutchCommand; }
    bool setCommandPosition(std::int32_t pattern, bool activate) override;
    void setRestartOption(std::int32_t value) override;
    // All three indices are passed by reference, so the caller's own position may be moved by the
    // call.
    bool adjustElementPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) override;

    std::int32_t queryCommandSupplier() override;
    void setCommandSupplierFlag(std::int32_t value) override;
    bool insertSecuringStitchAtNeedle(USPI::RcUspDualLayeredCommandPtr atNeedle,
        USPI::RcUspDualLayeredCommandPtr current, std::int32_t argument) override;
    void notifyRotatedStart() override {}
    bool isPositionMarked() override;
    bool getMaxSpeedOfCombination(std::int32_t& speed, std::int32_t& second, bool flag) override;

    // This getter and the next are not part of the USPI interface, so they need a pointer to this
    // concrete class.
    bool isMachineRunning() const { return mMachineRunning; }
    bool isFadeAndBreakWanted() const { return mFadeAndBreakWanted; }

private:
    // Held by value, so the holder lives exactly as long as the facade, while the user callback it
    // refers to may be exchanged in between.
    USPI::CUniversalSewingProcessorCB mCallback;
    // The four pointers start as null, so a constructor that stops halfway or uses a part too
    // early meets null and not a stray address.
    IUspCommandSupplier* mSupplier = nullptr;
    IUspManager* mRoot = nullptr;
    CUsp2003Processor* mProcessor = nullptr;
    CUsp2003StitchManager* mStitchManager = nullptr;
    bool mMachineRunning = false;
    bool mFadeAndBreakWanted = false;
    // The last command handed out is a move command.
    bool mClutchCommand = false;
};

} // namespace USP
