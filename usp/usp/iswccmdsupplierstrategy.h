#pragma once

#include "parameters/pari/cparameter.h"
#include "usp/usp/ccommand.h"

#include <cstddef>
#include <cstdint>
#include <list>

namespace USP {

class CProcessor;

// The X range of SEW_MACHINE_RANGE_X at the processor, -10000 to 10000
// without one.
void getMachineRangeX(const CProcessor* processor, double& minX, double& maxX);

// What a supply strategy may ask of its command supplier: a change of
// strategy. The base answers neither and reports the call.
class CSwcCommandSupplierCB {
public:
    virtual ~CSwcCommandSupplierCB() = default;
    virtual void startBackSteppingRestoring();
    virtual void startRegularSewing();
};

// The stitches already handed out, newest first, with where back-stepping
// and restoring stand. One per command supplier, shared by its strategies.
struct CSwcCommandHistory {
    using TEntries = std::list<RcCommandPtr>;

    CSwcCommandHistory() { iterator = entries.begin(); }
    CSwcCommandHistory(const CSwcCommandHistory&) = delete;
    CSwcCommandHistory& operator=(const CSwcCommandHistory&) = delete;

    TEntries entries;
    std::size_t capacity = 20;
    // end() stands past the oldest entry.
    TEntries::iterator iterator;
    std::int32_t iteratorIndex = 0;
    // Entries of type eMoveDualLayered.
    std::int32_t moveCount = 0;
    bool backSteppingJustStarted = false;
    bool backStepDelivered = false;
    bool restoredToNewest = false;
};

// One way of choosing the next stitch: regular sewing, back-stepping or
// restoring. The history operations are the same for all three.
class ISwcCmdSupplierStrategy {
public:
    // Neither may be null (an assertion report); the iterator goes to the
    // newest entry.
    ISwcCmdSupplierStrategy(CSwcCommandSupplierCB* callback, CSwcCommandHistory* history);
    virtual ~ISwcCmdSupplierStrategy() = default;
    ISwcCmdSupplierStrategy(const ISwcCmdSupplierStrategy&) = delete;
    ISwcCmdSupplierStrategy& operator=(const ISwcCmdSupplierStrategy&) = delete;

    // A clone stamped with the current thread tension becomes the newest
    // entry; a full history drops its oldest first.
    virtual void addCommandToHistory(const RcCommandPtr& command);
    virtual void getNextCommand(RcCommandPtr& out, RcCommandPtr current);
    virtual void getNextCommand(RcCommandPtr& out);
    virtual bool getUpdatedCommands(
        RcCommandList& list, bool first, const RcCommandPtr& current, PARI::PARAM_ID parameterId, bool value)
        = 0;
    virtual bool hasMoveCommands() const { return false; }
    virtual void spareHook() {}
    virtual void removeOldestCommand();
    virtual void removeNewestCommand();
    virtual void appendOldestCommand(const RcCommandPtr& command);
    virtual void insertNewestCommand(const RcCommandPtr& command);
    virtual void resetHistoryIterator();
    virtual void addToAccumulatedLength(float, std::int32_t, std::int32_t) {}

    bool isIteratorAtHistoryEnd() const { return mHistory->iterator == mHistory->entries.end(); }
    bool isIteratorAtHistoryBegin() const
    {
        return !mHistory->entries.empty() && mHistory->iterator == mHistory->entries.begin();
    }
    // False with the index when the iterator stands on an entry, true when
    // it stands on none.
    bool findIteratorPosition(std::int32_t& index) const;
    bool stepToOlder(bool wrap);
    bool stepToNewer(bool wrap);

protected:
    // The entry the iterator stands on; null past the oldest.
    RcCommandPtr entryAtIterator() const;

    CSwcCommandSupplierCB* mCallback;
    CSwcCommandHistory* mHistory;
};

class CSwcCmdSupplierRegularSewing : public ISwcCmdSupplierStrategy {
public:
    CSwcCmdSupplierRegularSewing(CSwcCommandSupplierCB* callback, CSwcCommandHistory* history, CProcessor* processor);

    using ISwcCmdSupplierStrategy::getNextCommand;
    void getNextCommand(RcCommandPtr& out) override;
    bool getUpdatedCommands(
        RcCommandList& list, bool first, const RcCommandPtr& current, PARI::PARAM_ID parameterId, bool value) override;
    void addToAccumulatedLength(float length, std::int32_t pattern, std::int32_t segment) override;

private:
    CProcessor* mProcessor;
    // The end of the commands is warned of once until a command comes again:
    // a held pedal asks at the stitch rate.
    bool mEndReported = false;
};

class CSwcCmdSupplierBackSteppingActive : public ISwcCmdSupplierStrategy {
public:
    CSwcCmdSupplierBackSteppingActive(
        CSwcCommandSupplierCB* callback, CSwcCommandHistory* history, CProcessor* processor);

    void getNextCommand(RcCommandPtr& out, RcCommandPtr current) override;
    bool getUpdatedCommands(
        RcCommandList& list, bool first, const RcCommandPtr& current, PARI::PARAM_ID parameterId, bool value) override;
    bool hasMoveCommands() const override { return mHistory->moveCount > 0; }
    // Replaces current by the stitch to sew; false at the end of the
    // history.
    bool getBackSteppingActiveCommand(RcCommandPtr& current);

private:
    bool firstBackStep(RcCommandPtr& current);
    bool furtherBackStep(RcCommandPtr& current);

    CProcessor* mProcessor;
};

class CSwcCmdSupplierBackSteppingRestoring : public ISwcCmdSupplierStrategy {
public:
    CSwcCmdSupplierBackSteppingRestoring(CSwcCommandSupplierCB* callback, CSwcCommandHistory* history);

    using ISwcCmdSupplierStrategy::getNextCommand;
    void getNextCommand(RcCommandPtr& out) override;
    bool getUpdatedCommands(
        RcCommandList& list, bool first, const RcCommandPtr& current, PARI::PARAM_ID parameterId, bool value) override;
    bool hasMoveCommands() const override { return mHistory->moveCount > 0; }
};

} // namespace USP
