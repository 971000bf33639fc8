/*
 * Stands in for the coordinate distributor by writing requests into the inherited call recorder
 * and returning prepared answers, without computing any coordinates. Commands passed by reference
 * are only read, so a caller gets them back unchanged. Real state is limited to the five held
 * commands and the trigger window flag, which a test may also set directly through the public
 * members. Getters for that state leave no record, so a test sees the writes made through the
 * interface but not the reads. Answers are looked up under the method's own name, the same text
 * that is recorded.
 */
#pragma once

// For tests only: a coordinate distributor that records what it is asked
// ("name" or "name arg..."), keeps the held commands as the real one does
// (copies), answers checkAllowedNeedleBarRange from "checkAllowedNeedleBarRange"
// (true unless set) and its other bool operations true unless set.

#include "swc/swc/iswccoorddistributor.h"
#include "swc/testing/ccallrecorder.h"

#include <array>

namespace SWC::test {

// The recorder is a second public base, so a test can use its functions directly on this object
// while the code under test sees only the ISwcCoordDistributor interface.
class CRecordingCoordDistributor : public ISwcCoordDistributor, public CCallRecorder {
public:
    // A, B, C, D, E.
    std::array<RcCommand, 5> held;
    // Writing this field directly sets up the window state without leaving a record, whereas
    // setInTriggerWindow() changes it and records the call.
    bool inTriggerWindow = false;

    // Only the X position goes into the record. A command at X 12.5 is recorded with 12.5, and an
    // empty handle with 0.0, so the record alone can't tell an empty handle from a command at X 0.
    void fitBalanceAndEngageClutch(RcCommand& command) override { record("fitBalanceAndEngageClutch", x(command)); }
    void fitBalanceAndReleaseClutch(RcCommand& command) override { record("fitBalanceAndReleaseClutch", x(command)); }
    void processCommandAtOnce(RcCommand& command) override { record("processCommandAtOnce", x(command)); }
    void resumeTieUpStitches() override { record("resumeTieUpStitches"); }
    // The answer doesn't depend on the command or on adjust. Even with adjust true the position
    // stays as it was, so a test that needs a moved command has to supply it itself.
    bool adjustCommandToAllowedRange(RcCommand& command, bool adjust) override
    {
        record("adjustCommandToAllowedRange", x(command), adjust);
        return answer("adjustCommandToAllowedRange", true);
    }
    bool checkAllowedNeedleBarRange(double& value, bool adjust, bool& changed) override
    {
        record("checkAllowedNeedleBarRange", value, adjust);
        // The out parameter is written on each call, so the caller never reads an uninitialised
        // flag. It stays false even when the prepared answer is false, and value is never clamped.
        changed = false;
        return answer("checkAllowedNeedleBarRange", true);
    }
    // Hands out the slot's handle without calling clone(), unlike the setters, which clone on the
    // way in. A slot that was never filled gives back a default-constructed handle.
    RcCommand getHeldCommandA() override { return held[0]; }
    RcCommand getHeldCommandB() override { return held[1]; }
    RcCommand getHeldCommandC() override { return held[2]; }
    RcCommand getHeldCommandD() override { return held[3]; }
    RcCommand getHeldCommandE() override { return held[4]; }
    bool isInTriggerWindow() override { return inTriggerWindow; }
    // The result is fixed here and not looked up through answer(), so preparing an answer under
    // this name has no effect on it.
    bool doFinishTieUp() override
    {
        record("doFinishTieUp");
        return true;
    }
    // The two coordinate handlers record the command's type instead of its X position, with -1 for
    // an empty handle.
    void handleAbsoluteCoords(RcCommand& command) override { record("handleAbsoluteCoords", type(command)); }
    void handleRelativeCoords(RcCommand& command) override { record("handleRelativeCoords", type(command)); }
    void toNotifyEnterAbsoluteCoordsWindow() override { record("toNotifyEnterAbsoluteCoordsWindow"); }
    void toNotifyEnterRelativeCoordsWindow() override { record("toNotifyEnterRelativeCoordsWindow"); }
    void updateCurrentStitch(std::int32_t parameterId) override { record("updateCurrentStitch", parameterId); }
    void releaseConfiguredTieUpStitches(std::int32_t unused) override
    {
        record("releaseConfiguredTieUpStitches", unused);
    }
    void setInTriggerWindow(bool inWindow) override
    {
        record("setInTriggerWindow", inWindow);
        // The flag is kept so that a later isInTriggerWindow() agrees with the last request, as a
        // caller that sets and then queries it expects.
        inTriggerWindow = inWindow;
    }
    // Cloning detaches the slot from the caller's command, so later changes to that command don't
    // show up in what the test reads. An empty handle is stored as an empty one, which clears the
    // slot. Only slots 0 to 2 are written by this class; D and E are filled by the test through
    // held.
    void setHeldCommandA(const RcCommand& command) override { held[0] = copy(command); }
    void setHeldCommandB(const RcCommand& command) override { held[1] = copy(command); }
    void setHeldCommandC(const RcCommand& command) override { held[2] = copy(command); }

    bool startBehavior() override { return recorded("startBehavior"); }
    bool doReadConfiguration() override { return recorded("doReadConfiguration"); }
    void toEnterSilentMode() override { record("toEnterSilentMode"); }
    void toExitSilentMode() override { record("toExitSilentMode"); }
    void toSWCStartCurrentCombination() override { record("toSWCStartCurrentCombination"); }
    void updateCurrentStitchImmediately(std::int32_t parameterId) override
    {
        record("updateCurrentStitchImmediately", parameterId);
    }
    bool doForcedFeedStep(bool reset) override
    {
        record("doForcedFeedStep", reset);
        return answer("doForcedFeedStep", true);
    }
    void notifyImmediatelyBeforeStart() override { record("notifyImmediatelyBeforeStart"); }
    void doDisableAxisMoves() override { record("doDisableAxisMoves"); }
    void doEnableAxisMoves() override { record("doEnableAxisMoves"); }
    void updatePresserFootPressure(float pressure) override { record("updatePresserFootPressure", pressure); }
    void updateThreadTension() override { record("updateThreadTension"); }
    void updateUpperFeedY() override { record("updateUpperFeedY"); }
    void restartSegment(std::int32_t position) override { record("restartSegment", position); }
    // The query is recorded, but the result is the constant 0 whatever was passed to
    // setCommandSupplierFlag() or passToCommandSupplier() before.
    std::int32_t queryCommandSupplier() override
    {
        record("queryCommandSupplier");
        return 0;
    }
    bool isTieUpRequested() override { return recorded("isTieUpRequested"); }
    void setCombinationMode(bool on) override { record("setCombinationMode", on); }
    // Only the fact of the call is kept; the parameter itself is dropped and can't be checked
    // afterwards.
    void notifyStitchPatternParameter(PARI::CParameterPtr) override { record("notifyStitchPatternParameter"); }
    void updateClutchInvolvement() override { record("updateClutchInvolvement"); }
    void requestLMSReset() override { record("requestLMSReset"); }
    void refreshClutchInvolvement() override { record("refreshClutchInvolvement"); }
    bool setClutchInvolvementEnabled(bool enabled) override
    {
        record("setClutchInvolvementEnabled", enabled);
        return answer("setClutchInvolvementEnabled", true);
    }
    void setClutchRequest(bool request) override { record("setClutchRequest", request); }
    bool applyThreadTensionStrategies(PARI::CParameterPtr) override { return recorded("applyThreadTensionStrategies"); }
    bool setFullFabricFeedXRange(bool full) override
    {
        record("setFullFabricFeedXRange", full);
        return answer("setFullFabricFeedXRange", true);
    }
    void passToCommandSupplier(std::int32_t argument) override { record("passToCommandSupplier", argument); }
    void setBaseAxisFlag(bool flag) override { record("setBaseAxisFlag", flag); }
    void releaseTieUpStitches() override { record("releaseTieUpStitches"); }
    bool insertSecuringStitches(
        std::int32_t first, PARI::CParameterPtr, PARI::CParameterPtr, std::int32_t second) override
    {
        // The record holds the two integers in argument order and leaves out both parameters
        // between them, so a call with first 1 and second 3 is recorded with 1 and 3.
        record("insertSecuringStitches", first, second);
        return answer("insertSecuringStitches", true);
    }
    void insertSecuringStitchAtNeedle(std::int32_t argument) override
    {
        record("insertSecuringStitchAtNeedle", argument);
    }
    void resetNeedleBarClutch() override { record("resetNeedleBarClutch"); }
    void insertTieUpCommand() override { record("insertTieUpCommand"); }
    void applyNeedleBarClutch() override { record("applyNeedleBarClutch"); }
    void setVSRInsertSecuringStitchesIsActive(bool active) override
    {
        record("setVSRInsertSecuringStitchesIsActive", active);
    }
    void setMaxDifferenceCoords(const CSwcMaxDifferenceCoords&, bool force) override
    {
        // The coordinates are not recorded, only whether the change was forced.
        record("setMaxDifferenceCoords", force);
    }
    void setNeedleBarClutchState(bool state) override { record("setNeedleBarClutchState", state); }
    bool selectStitchTypeShifter(PARI::CParameterPtr) override { return recorded("selectStitchTypeShifter"); }
    bool selectStitchPatternShifter(PARI::CParameterPtr) override { return recorded("selectStitchPatternShifter"); }
    void requestTieUp() override { record("requestTieUp"); }
    bool prepareCurrentStitchUpdate() override { return recorded("prepareCurrentStitchUpdate"); }
    void setCommandSupplierFlag(std::int32_t value) override { record("setCommandSupplierFlag", value); }

private:
    // Tests the handle before dereferencing it, because callers may pass an empty command.
    static double x(const RcCommand& command) { return command ? command->getPositionX() : 0.0; }
    static std::int32_t type(const RcCommand& command) { return command ? command->getType() : -1; }
    static RcCommand copy(const RcCommand& command) { return command ? command->clone() : RcCommand(); }
    // Shared path for bool operations without recorded arguments. The same name is both the record
    // and the key of the answer, so a misspelt name at a call site would break the lookup as well
    // as the expected record.
    bool recorded(const char* name)
    {
        record(name);
        return answer(name, true);
    }
};

} // namespace SWC::test
