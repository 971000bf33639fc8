/*
 * Holds one sewing command at a time and splits its output between two beats: one fetches it and
 * sends the needle position, the other sends its feeds. Both work on mCurrentCommand, so the beats
 * depend on their order. Commands come through mGetter, which also carries the trigger-window
 * flag, and leave through the logical axes reached by way of mAxes. Thread tension takes a
 * separate path through strategies, an active shifter and one of two handlers that refer back to
 * this object. The members carry no lock.
 */
#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "swc/swc/cswccommandgetter.h"
#include "swc/swc/cswccommandgettermixedsystem.h"
#include "swc/swc/iswccoorddistributor.h"
#include "trace/tcsi/cobservablereactive.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace SWC {

class CSwcConfiguration;
class CSwcLogicalAxis;
class CSwcTTShifterStrategyDependingOnOffsetX;
class ISwcThreadTensionShifter;
// Incomplete here although mStrategies owns objects of it through unique_ptr, so the destructor
// has to be defined where the full type is known.
class ISwcThreadTensionStrategy;

// Executes the processor's stitch commands: the relative beat fetches the
// next command through the command getter and sends its absolute layer
// (needle position, clutch), the absolute beat sends the relative layer of
// the current one (fabric feeds, upper feed), with balance, stitch-in-stitch,
// the allowed needle-bar range, tie-up and securing stitches and the
// thread-tension strategies. Owned by the sewing worker; SWC thread only.
class CSwcCoordDistributor : public TCSI::CObservableReactive,
                             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                             public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                             public ISwcCoordDistributor {
public:
    // Where the shifted tension goes: the hidden handler shifts the axis
    // (the pattern's tension stays), the transparent one publishes the
    // shifted tension as the pattern's.
    class ISwcThreadTensionHandler {
    public:
        explicit ISwcThreadTensionHandler(CSwcCoordDistributor& owner)
            : mOwner(owner)
        {
        }
        virtual ~ISwcThreadTensionHandler() = default;
        // Both arguments are in-out, so a handler may replace tension and emphasis for the caller.
        virtual void applyTension(double& tension, double& emphasis) = 0;
        // Empty by default, as is the axis correction below: with the hidden handler both steps do
        // nothing, and a caller can run the same sequence for either handler.
        virtual void publishTension(double, double) {}
        // Neither handler below overrides this, so both count as active.
        virtual bool isActive() { return true; }
        virtual void publishAxisCorrection() {}

    protected:
        // The distributor contains its handlers as members, so this reference stays valid for as
        // long as they exist.
        CSwcCoordDistributor& mOwner;
    };

    class CSwcThreadTensionHiddenStrategy : public ISwcThreadTensionHandler {
    public:
        using ISwcThreadTensionHandler::ISwcThreadTensionHandler;
        // The result ends up as an offset on the tension axis: a pattern tension of 0.4 and a
        // wanted tension of 0.3 give -0.1.
        void applyTension(double& tension, double& emphasis) override;
    };

    class CSwcThreadTensionTransparentStrategy : public ISwcThreadTensionHandler {
    public:
        using ISwcThreadTensionHandler::ISwcThreadTensionHandler;
        void applyTension(double& tension, double& emphasis) override;
        // The value goes out in steps of 0.012, so a tension of 0.305 is published as 0.300.
        void publishTension(double tension, double emphasis) override;
        void publishAxisCorrection() override;
    };

    // A null controller is a fault; the axes may be missing.
    CSwcCoordDistributor(ISewingController* controller, OMThread* thread, CSwcAxisServer* axes);
    ~CSwcCoordDistributor() override;

    // ISwcCoordDistributor
    void fitBalanceAndEngageClutch(RcCommand& command) override;
    // Changes the command's feeds in place, and does so without axes as well.
    void fitBalanceAndReleaseClutch(RcCommand& command) override;
    void processCommandAtOnce(RcCommand& command) override;
    void resumeTieUpStitches() override;
    bool adjustCommandToAllowedRange(RcCommand& command, bool adjust) override;
    // With adjust set, a forbidden value moves to the nearest allowed one; without it the value is
    // only judged. For the ranges -4 to -1 and 1 to 4, 0.5 becomes 1.0 and 6.0 becomes 4.0. Until
    // a range is published everything is allowed. changed is written even when the value stays as
    // it was.
    bool checkAllowedNeedleBarRange(double& value, bool adjust, bool& changed) override;
    // These getters hand out the stored pointer, not a clone, so a change made through the result
    // reaches the held command.
    RcCommand getHeldCommandA() override { return mHeld[0]; }
    RcCommand getHeldCommandB() override { return mHeld[1]; }
    RcCommand getHeldCommandC() override { return mHeld[2]; }
    RcCommand getHeldCommandD() override { return mHeld[3]; }
    RcCommand getHeldCommandE() override { return mHeld[4]; }
    // The flag is an integer in the getter, and 1 is the sole value that counts as inside the
    // window.
    bool isInTriggerWindow() override { return mGetter->getInWindowFlag() == 1; }
    bool doFinishTieUp() override;
    void handleAbsoluteCoords(RcCommand& command) override;
    void handleRelativeCoords(RcCommand& command) override;
    // The names cross over: entering the absolute window sends the current command's feeds,
    // entering the relative one fetches a command and sends its needle position.
    void toNotifyEnterAbsoluteCoordsWindow() override;
    void toNotifyEnterRelativeCoordsWindow() override;
    // Queued as an event; a call while one is waiting adds no second, and an update is dropped
    // while the main drive runs.
    void updateCurrentStitch(std::int32_t parameterId) override;
    void releaseConfiguredTieUpStitches(std::int32_t unused) override;
    void setInTriggerWindow(bool inWindow) override { mGetter->setInWindowFlag(inWindow); }
    // Stores a clone, so later changes to the caller's command don't reach the slot. A null
    // command empties it.
    void setHeldCommandA(const RcCommand& command) override { mHeld[0] = copyOf(command); }
    void setHeldCommandB(const RcCommand& command) override { mHeld[1] = copyOf(command); }
    void setHeldCommandC(const RcCommand& command) override { mHeld[2] = copyOf(command); }

    bool startBehavior() override;
    bool doReadConfiguration() override;
    // Switches off moves for the logical axes as a whole, not just for this object; beats then
    // leave the supplier's commands untouched.
    void toEnterSilentMode() override;
    void toExitSilentMode() override;
    void toSWCStartCurrentCombination() override;
    // Takes effect within the call, even with the main drive running, where updateCurrentStitch is
    // dropped.
    void updateCurrentStitchImmediately(std::int32_t parameterId) override;
    bool doForcedFeedStep(bool reset) override;
    void notifyImmediatelyBeforeStart() override;
    void doDisableAxisMoves() override;
    void doEnableAxisMoves() override;
    void updatePresserFootPressure(float pressure) override;
    void updateThreadTension() override;
    void updateUpperFeedY() override;
    void restartSegment(std::int32_t position) override;
    std::int32_t queryCommandSupplier() override;
    bool isTieUpRequested() override { return mTieUpRequested; }
    void setCombinationMode(bool on) override;
    void notifyStitchPatternParameter(PARI::CParameterPtr parameter) override;
    void updateClutchInvolvement() override;
    // Leaves a mark and resets nothing by itself.
    void requestLMSReset() override { mLmsResetRequest = true; }
    void refreshClutchInvolvement() override;
    bool setClutchInvolvementEnabled(bool enabled) override;
    void setClutchRequest(bool request) override;
    // False until SEW_SHOW_THREAD_TENSION_STRATEGY has been published with either value, and also
    // when the chosen stitch-pattern strategy cannot compute; the axis offset then stays as it
    // was. An empty parameter is accepted.
    bool applyThreadTensionStrategies(PARI::CParameterPtr parameter) override;
    bool setFullFabricFeedXRange(bool full) override;
    void passToCommandSupplier(std::int32_t argument) override;
    void setBaseAxisFlag(bool flag) override;
    void releaseTieUpStitches() override;
    bool insertSecuringStitches(
        std::int32_t first, PARI::CParameterPtr done, PARI::CParameterPtr request, std::int32_t second) override;
    void insertSecuringStitchAtNeedle(std::int32_t argument) override;
    void resetNeedleBarClutch() override;
    void insertTieUpCommand() override;
    void applyNeedleBarClutch() override;
    void setVSRInsertSecuringStitchesIsActive(bool active) override;
    void setMaxDifferenceCoords(const CSwcMaxDifferenceCoords& extents, bool force) override;
    // Changes the remembered state alone; no message goes to the clutch.
    void setNeedleBarClutchState(bool state) override { mClutchState = state; }
    bool selectStitchTypeShifter(PARI::CParameterPtr parameter) override;
    bool selectStitchPatternShifter(PARI::CParameterPtr parameter) override;
    void requestTieUp() override;
    bool prepareCurrentStitchUpdate() override;
    void setCommandSupplierFlag(std::int32_t value) override;

    // Own operations.
    void releaseDedicatedTieUpStitchesNow(std::int32_t count);
    // Queued like updateCurrentStitch: a second call while one is waiting adds no further event.
    void releaseDedicatedTieUpStitches(std::int32_t count);
    void updateCurrentStitchNow(std::int32_t parameterId);
    void clearPendingBeat();
    void setHeldCommandD(const RcCommand& command) { mHeld[3] = copyOf(command); }
    void setHeldCommandE(const RcCommand& command) { mHeld[4] = copyOf(command); }

    // For the sewing worker and the tests.
    const RcCommand& getCurrentCommand() const { return mCurrentCommand; }
    ISwcCommandGetter& getCommandGetter() { return *mGetter; }
    bool getNeedleBarClutchState() const { return mClutchState; }
    bool isSilent() const;
    ISwcThreadTensionShifter* getActiveShifter() const { return mActiveShifter; }
    ISwcThreadTensionStrategy* getStitchPatternStrategy() const { return mStitchPatternStrategy; }
    ISwcThreadTensionHandler* getThreadTensionHandler() const { return mHandler; }
    // Compares addresses, which works because mHandler points at one of this object's own handler
    // members.
    bool isTransparentHandler() const { return mHandler == &mTransparentHandler; }
    // The stitch-in-stitch sums (mm) since the last real stitch.
    double getAccumulatedX() const { return mAccumulatedX; }
    double getAccumulatedY() const { return mAccumulatedY; }

private:
    struct Chart;
    friend class CSwcThreadTensionHiddenStrategy;
    friend class CSwcThreadTensionTransparentStrategy;

    static RcCommand copyOf(const RcCommand& command) { return command ? command->clone() : RcCommand(); }
    // Type 11 marks a move. The null test comes first, so an empty command counts as no move.
    static bool isMove(const RcCommand& command) { return command && command->getType() == 11; }
    USPI::IUniversalSewingProcessor* processor() const;
    CSwcConfiguration* configuration() const;
    PARI::CParameterPtr controlLink(PARI::PARAM_ID id) const;
    CSwcLogicalAxis* npx() const;
    CSwcLogicalAxis* npy() const;
    CSwcLogicalAxis* ffx() const;
    CSwcLogicalAxis* ffy() const;
    CSwcLogicalAxis* ufy() const;
    CSwcLogicalAxis* nbc() const;
    CSwcLogicalAxis* tt() const;
    CSwcLogicalAxis* pfp() const;

    void relativeBeat();
    void absoluteBeat();
    void fetchNextCommand();
    bool hasStitchInStitchSituation(RcCommand& command);
    // x and the command's second absolute value (mm).
    void doMoveAbsoluteXAxis(double x, double second);
    void moveFabricFeedY(const RcCommand& command);
    void applyNeedleBarClutchOfCommand(bool engage);
    bool isClutchInvolved();
    void fitBalance(RcCommand& command);
    // Adds the balance in mm and then limits the result: with a balance of 0.5, a feed of 0.25
    // becomes 0.75, but 0.9 stops at 1.08.
    double balanceX(double value);
    double balanceY(double value);
    // The balance acts away from zero: with 0.5, a feed of 1.0 becomes 1.5 and -1.0 becomes -1.5.
    double balanceUpperFeed(double value);
    void traceAbsoluteCoords(const RcCommand& command);
    void traceRelativeCoords(const RcCommand& command);
    std::string positionText() const;

    void selectDefaultShifter();
    void createStrategies();

    // Neither this nor mAxes is owned; the creator keeps both alive longer than the distributor.
    ISewingController* mController;
    CSwcAxisServer* mAxes;
    CSwcCommandGetter mPlainGetter;
    CSwcCommandGetterMixedSystem mMixedGetter;
    ISwcCommandGetter* mGetter;
    RcCommand mCurrentCommand;
    // A, B, C, D, E.
    std::array<RcCommand, 5> mHeld;
    // Needle position kept when the clutch engages, for securing stitches inserted at the needle.
    float mClutchNeedlePositionX = 0.0F;
    float mClutchNeedlePositionY = 0.0F;
    double mLastPositionX = 0.0;
    double mLastFabricFeedY = 0.0;
    bool mClutchState = false;
    bool mClutchInvolvementEnabled = false;
    bool mTieUpRequested = false;
    bool mLmsResetRequest = false;
    bool mPendingBeat = false;
    bool mFetchFlag = false;
    bool mRestartFlag = false;
    PARI::CParameterPtr mStoredParameter;
    // The stitch-in-stitch sums and the trace table's count of commands in
    // the segment: this distributor's own.
    double mAccumulatedX = 0.0;
    double mAccumulatedY = 0.0;
    std::int32_t mSegmentCommands = 0;
    std::int32_t mCountedPattern = -1;
    std::int32_t mCountedSegment = -1;

    std::array<std::unique_ptr<ISwcThreadTensionStrategy>, 14> mStrategies;
    // Null when the configured name is unknown or the stitch type has no shifter; the backup
    // tension then applies unshifted.
    ISwcThreadTensionShifter* mActiveShifter = nullptr;
    ISwcThreadTensionStrategy* mStitchPatternStrategy = nullptr;
    CSwcTTShifterStrategyDependingOnOffsetX* mOffsetXStrategy = nullptr;
    // Receives *this during construction, which works because the handler's constructor merely
    // stores the reference.
    CSwcThreadTensionHiddenStrategy mHiddenHandler { *this };
    CSwcThreadTensionTransparentStrategy mTransparentHandler { *this };
    // Points into this object, so a member-wise copy would go on using the original's handler.
    ISwcThreadTensionHandler* mHandler = &mHiddenHandler;

    OMChartPtr<Chart> mChart;
};

} // namespace SWC
