#pragma once

#include "usp/usp/ccommand.h"
#include "usp/usp/elementwalk.h"

#include <cstdint>
#include <memory>

namespace USP {

class CProcessor;
class IElementPosition;

// Turns the element the command iterator stands on into the next raw stitch
// command: securing stitches around a pattern, the concatenation stitch
// between patterns, skipped actions as moves, and the emergency command
// wherever a command cannot be made, so the caller always receives one.
class CCommandCreator {
public:
    static constexpr double kCurrentXLimit = 4.5;

    explicit CCommandCreator(bool combinationMode);
    CCommandCreator(const CCommandCreator& other);
    CCommandCreator& operator=(const CCommandCreator& other);

    void reset(bool combinationMode);
    // Not owned; null is a fault.
    void setProcessor(CProcessor* processor);
    // The securing data: one list per processor, shared by that processor's
    // creators (copies included).
    void setSecuringList(const std::shared_ptr<RcCommandList>& list);
    // Replaces the commands of the shared list with clones of the list's.
    void setSecuringData(const RcCommandList& list);
    // Five eSew with FFY 0.125, -0.25, 0.25, -0.25, 0.125.
    void setDefaultSecuringData();
    RcCommandList getSecuringData() const;

    void setElement(AElement* element, IElementPosition* position);
    // The next command (never null while the emergency command can be made).
    RcCommandPtr getNext(bool silent, bool updatingFadeAndBreak);

    void setPatternXRange(double lowest, double highest);
    void setCurrentX(double x);
    double getCurrentX();
    double getPatternStartX() const { return mPatternStartX; }
    void setPatternStartX(double x);
    void setAccumulatedFFY(double value) { mAccumulatedFFY = value; }
    void setResetXAtStartSkip(bool on) { mResetXAtStartSkip = on; }
    bool getResetXAtStartSkip() const { return mResetXAtStartSkip; }
    float getOrientationAngle() const { return static_cast<float>(mOrientationAngle); }
    AElement* getPattern() const { return mPattern; }
    AElement* getSegment() const { return mSegment; }
    AElement* getElement() const { return mElement; }
    bool canMakeCommand() const;
    bool isCurrentPatternType44(std::int32_t index) const;
    bool isAtFirstSegment() const;
    bool isAtLastSegment() const;
    // The element is an action and the first after its segment's skip
    // start.
    static bool isFirstActionOfSegment(const AElement* element);
    // The command's X becomes the pattern start X, handed to the pattern;
    // the command is kept as the concatenation command.
    void setConcatenationCommand(const RcCommandPtr& command);
    // The action's SEW_SKIP_STITCHES_COUNT: whether counting runs, its
    // target and how many are done.
    bool isSkipCounting() const { return mSkipCounting.on; }
    std::int32_t getSkipCountTarget() const { return mSkipCounting.target; }
    std::int32_t getSkipCountDone() const { return mSkipCounting.done; }
    // The tapering of X at the current segment: the needle stays within a
    // wedge of the segment's tapering angle about its centre line; the
    // command's X and Y become the tapered X and its step. False when the
    // angle is below 0.1 in magnitude (nothing changes).
    bool applyTapering(CCommand& command, double segmentLength, double accumulatedLength, double extentY);

    void setCombinationMode(bool on) { mCombinationMode = on; }
    void setFabricFeedXRange(double minX, double maxX);
    void setMode(std::int32_t mode) { mMode = mode; }
    std::int32_t getMode() const { return mMode; }
    void setStepLimit(std::int32_t limit) { mStepLimit = limit; }
    void resetStepCount() { mStepCount = 0; }
    // Lets go of the elements of a tree that is being replaced.
    void forgetElements()
    {
        mElement = nullptr;
        mPattern = nullptr;
        mSegment = nullptr;
        mSegmentIndex = -1;
        mSegmentCount = 0;
    }
    bool isSecuringActive() const { return mSmsc.active; }
    // The creator forbids the break update while a securing run or the
    // concatenation stitch is under way.
    bool forbidsBreakUpdate() const { return mSmsc.active || mConcatenationInProgress; }
    // The check of the break look-ahead with securing stitches on: no run is
    // pending at the end.
    bool securingCheck() const { return mSmsc.pendingAtEnd == 0; }
    // The resume state of a rewind to a pattern start.
    void clearResumeState();

private:
    struct CSkipCounting {
        bool on = false;
        std::int32_t target = 0;
        std::int32_t done = 0;
    };

    // What a pattern and its combination tell about placing the pattern.
    struct CPatternGeometry {
        double ascender = 0.0;
        double descender = 0.0;
        double patternHeight = 0.0;
        double baselinePosition = 0.0;
        bool shiftedBaseline = false;
        bool shiftedBaselineOn = false;
        double lastTaperingX = 0.0;
    };

    struct CSecuringState {
        bool active = false;
        RcCommandList::const_iterator at;
        std::int32_t pendingAtStart = 0;
        std::int32_t pendingAtEnd = 0;
        bool startedInCombinationMode = true;
        double baseX = 0.0;
        RcCommandPtr trigger;
    };

    RcCommandPtr makeCommand();
    RcCommandPtr nextSecuringCommand(bool silent, bool updatingFadeAndBreak, const RcCommandPtr& emergency);
    // The run is over: the pattern's request is served and the command that
    // started the run comes next.
    void endSecuringRun(bool silent);
    void startSecuring(const RcCommandPtr& trigger, double baseX, bool silent, bool updatingFadeAndBreak);
    void clearSecuring();
    void clearConcatenation();
    RcCommandPtr emergencyOr(const RcCommandPtr& command, const RcCommandPtr& emergency);
    void openConcatenation(const RcCommandPtr& command, bool finalize, bool silent);
    RcCommandPtr produceConcatenation(bool silent, bool updatingFadeAndBreak, const RcCommandPtr& emergency);
    bool insertSecuring() const;
    double processorOrientationAngle() const;
    void getRange(double& minX, double& maxX) const;
    double clampX(double x) const;
    bool patternHasType(const AElement* pattern, std::int32_t type) const;
    void placePattern();
    // The lowest X of the pattern range the pattern is placed from.
    double placementLowerBound() const;
    // The X a segment with a referenced extent starts from.
    void placeReferencedSegment();
    void taperCommand(CCommand& command);
    void setFirstLastAbsoluteX(double first, double last);

    double mPatternStartX = 0.0;
    double mOrientationAngle = 0.0;
    double mConcatenationFFX = 0.0;
    double mConcatenationFFY = 0.0;
    double mTargetFFX = 0.0;
    double mTargetFFY = 0.0;
    bool mConcatenationDone = false;
    RcCommandPtr mConcatenationCommand;
    bool mConcatenationStarted = false;
    bool mConcatenationInProgress = false;
    bool mFinalizeStart = false;
    bool mOpenStart = false;
    double mCurrentX = 0.0;
    double mAccumulatedFFY = 0.0;
    double mAccumulatedY = 0.0;
    std::int32_t mStepLimit = 1;
    std::int32_t mStepCount = 0;
    std::int32_t mMode = 0;
    bool mSkipAsMove = false;
    bool mCombinationMode;
    bool mResetXAtStartSkip = false;
    std::int32_t mSegmentCount = 0;
    std::int32_t mSegmentIndex = -1;
    CProcessor* mProcessor = nullptr;
    CSecuringState mSmsc;
    double mScale = 1.0;
    double mPatternMinX = -10.0;
    double mPatternMaxX = 10.0;
    double mFfxRangeMin = -10000.0;
    double mFfxRangeMax = 10000.0;
    AElement* mElement = nullptr;
    IElementPosition* mPosition = nullptr;
    RcCommandPtr mLastCommand;
    AElement* mPattern = nullptr;
    AElement* mSegment = nullptr;
    std::shared_ptr<RcCommandList> mSecuringData;
    // The command that started a securing run, due after its last stitch.
    RcCommandPtr mPendingTrigger;
    CPatternGeometry mGeometry;
    CSkipCounting mSkipCounting;
};

} // namespace USP
