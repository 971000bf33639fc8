#pragma once

#include "usp/usp/iswccmdsupplierstrategy.h"
#include "usp/usp/iswcparts.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace USP {

class CProcessor;

// The regular stitch source: new stitches from the processor while sewing,
// the history walked back and forward again while the back-stepping key
// acts. Its strategy publishes SEW_BACK_STEPPING_MODE (0 regular, 1
// back-stepping, 2 restoring). SWC thread only.
class CSwcCommandSupplier : public CSwcCommandSupplierCB, public ISwcRegularSupplier {
public:
    explicit CSwcCommandSupplier(CProcessor* processor);
    ~CSwcCommandSupplier() override;

    // --- the strategy changes -------------------------------------------------
    void startBackSteppingRestoring() override;
    void startRegularSewing() override;
    virtual void clearHistory();
    virtual void restartRegularSewingAt(std::int32_t pattern);
    virtual void startBackSteppingActive();

    // --- the generator ----------------------------------------------------------
    void getNextCommand(RcCommandPtr& out, RcCommandPtr current) override;
    void getNextCommand(RcCommandPtr& out) override;
    std::int32_t getSupplierKind() const override { return 1; }
    bool getUpdatedCommands(
        RcCommandList& list, bool first, const RcCommandPtr& current, PARI::PARAM_ID parameterId, bool value) override;
    bool hasMoveCommands() const override;
    void restart() override { CSwcCommandSupplier::startRegularSewing(); }
    void reset() override {}
    void addToAccumulatedLength(float length, std::int32_t pattern, std::int32_t segment) override;

    // Fills the history for a start at the position (-1 for a part not
    // given); dummy stitches in place when the processor has no list.
    void prepareCommandList(std::int32_t pattern, std::int32_t segment, std::int32_t action) override;
    bool prepareCommandListIfEmpty();
    void prepareCommandListAtCurrentPosition();
    // Entries beyond it leave only as new ones arrive.
    void setHistoryCapacity(std::size_t capacity) override { mHistory.capacity = capacity; }
    std::size_t getHistoryCapacity() const { return mHistory.capacity; }
    bool isRegularSewingActive() const { return mCurrent == mRegularSewing.get(); }
    void resetHistoryIterator();
    const CSwcCommandHistory& getHistory() const { return mHistory; }

    // --- the processor front's view -----------------------------------------------
    void activateCurrentStrategy() override { resetHistoryIterator(); }
    bool isRegularSewing() const override { return isRegularSewingActive(); }
    void refreshCommandList(std::int32_t, std::int32_t, std::int32_t) override { prepareCommandListIfEmpty(); }
    void switchToBackStepping() override { startBackSteppingActive(); }
    void switchToRestoring() override { startBackSteppingRestoring(); }
    void switchToRegularSewing(std::int32_t pattern) override { restartRegularSewingAt(pattern); }
    void activateAndPrepare(std::int32_t pattern) override;
    void takeOverPosition() override { prepareCommandListAtCurrentPosition(); }
    void notifyStrategy(float length, std::int32_t pattern, std::int32_t segment) override
    {
        addToAccumulatedLength(length, pattern, segment);
    }
    void passToStrategy(std::int32_t) override;
    void registerControlInputObserver(USPI::IUniversalSewingProcessorParameterObserver* observer) override;

private:
    void publishMode(std::int32_t mode);
    void makeRegularSewingCurrent();

    CSwcCommandHistory mHistory;
    std::unique_ptr<CSwcCmdSupplierBackSteppingActive> mBackSteppingActive;
    std::unique_ptr<CSwcCmdSupplierBackSteppingRestoring> mBackSteppingRestoring;
    std::unique_ptr<CSwcCmdSupplierRegularSewing> mRegularSewing;
    CProcessor* mProcessor;
    ISwcCmdSupplierStrategy* mCurrent = nullptr;
};

} // namespace USP
