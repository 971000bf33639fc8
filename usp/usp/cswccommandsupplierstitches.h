#pragma once

#include "usp/usp/iswcparts.h"

#include <cstdint>

namespace USP {

class CProcessor;

// A fixed sequence of extra stitches handed out one per call as new sew
// commands, then the final command and the end notice to the owner. The
// add-on and the tie-up stitches differ only in that end.
class CSwcCommandSupplierStitchList : public ISwcListGenerator {
public:
    explicit CSwcCommandSupplierStitchList(CProcessor* processor);

    using ISwcCommandGenerator::getNextCommand;
    void getNextCommand(RcCommandPtr& out) override;
    bool getUpdatedCommands(
        RcCommandList& list, bool first, const RcCommandPtr& current, PARI::PARAM_ID parameterId, bool value) override;
    bool hasStitches() const override { return !mStitches.empty(); }
    bool hasFinalCommand() const override { return static_cast<bool>(mFinalCommand); }
    void restart() override { rewind(); }
    void reset() override;

    // Clones of the commands replace the sequence, then a reset.
    void setStitches(const RcCommandList& stitches);
    bool isActive() const { return mActive; }
    void setActive(bool active) { mActive = active; }
    void rewind();
    const RcCommandList& getStitches() const { return mStitches; }
    double getAccumulatedX() const { return mAccumulatedX; }

    // --- the processor front's view -----------------------------------------------
    void setCommandList(const RcCommandList& commands) override { setStitches(commands); }
    bool isRunning() const override { return isActive(); }
    void setRunning(bool running) override { setActive(running); }
    bool isReady() const override { return hasStitches(); }
    void restartList() override { rewind(); }
    // Nothing of the tie-up's feeds is left over.
    void getRemainder(float& first, float& second) const override;

protected:
    // What the end of the sequence hands out.
    virtual void finishSequence(RcCommandPtr& out) = 0;
    void notifySequenceEnd();

    RcCommandList mStitches;
    RcCommandList::iterator mCursor;
    RcCommandList::iterator mLast;
    bool mActive = false;
    double mAccumulatedX = 0.0;
    RcCommandPtr mFinalCommand;
    CProcessor* mProcessor;
};

class CSwcCommandSupplierAddOnStitches : public CSwcCommandSupplierStitchList {
public:
    using CSwcCommandSupplierStitchList::CSwcCommandSupplierStitchList;

    std::int32_t getSupplierKind() const override { return 0; }
    // Also forgets the accumulated X and the final command.
    void reset() override;
    void setFinalCommand(RcCommandPtr command) override { mFinalCommand = std::move(command); }
    void setExtraCommand(RcCommandPtr command) { mExtraCommand = std::move(command); }

protected:
    void finishSequence(RcCommandPtr& out) override;

private:
    RcCommandPtr mExtraCommand;
};

class CSwcCommandSupplierTieUpStitches : public CSwcCommandSupplierStitchList {
public:
    using CSwcCommandSupplierStitchList::CSwcCommandSupplierStitchList;

    std::int32_t getSupplierKind() const override { return 2; }
    void setFinalCommand(RcCommandPtr command) override;

protected:
    void finishSequence(RcCommandPtr& out) override;
};

} // namespace USP
