#pragma once

#include "usp/usp/celementvector.h"
#include "usp/usp/csidewaymotiongenerator.h"
#include "usp/usp/cundoredomanager.h"
#include "usp/usp/ielementtreeeditor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace USP {

class CProcessor;
class IEditCommandFactory;
class IElementFactory;
class IErrorManager;
class IOperandFactory;

// Carries out edit commands on the current combination, records them for
// undo, keeps the current selection and tells its observers. A "reset"
// replaces the combination; the select commands replace the selection and
// are never recorded.
class CElementTreeEditor : public IElementTreeEditor {
public:
    CElementTreeEditor(IErrorManager* errors, IElementFactory* elements, IOperandFactory* operands,
        IEditCommandFactory* commands, CProcessor* processor);
    ~CElementTreeEditor() override;
    CElementTreeEditor(const CElementTreeEditor&) = delete;
    CElementTreeEditor& operator=(const CElementTreeEditor&) = delete;

    void addObserver(IElementTreeEditorObserver* observer) override;
    std::int32_t adjustSideWayMotion(CElementVector& actions, double* total) override;
    bool apply(const std::string& name, const TArgumentMap& arguments, std::int32_t context) override;
    bool canApply(const std::string& name) override;
    bool canRedo() const override;
    bool canUndo() const override;
    // Disabling drops both histories.
    void enableUndo(bool enable) override;
    RcElementPtr getCombination() const override;
    CElementVector getSelection() const override;
    // The width is that of the processor's first machine range.
    bool limitSideWayMotion(CElementVector& actions, const PARI::CParameterPtr& parameter) override;
    bool normalizeSideWayMotion(CElementVector* actions, bool* changed, const PARI::CParameterPtr& parameter,
        double lower, double upper, double step, double further, std::int32_t keepFeed, float value) override;
    bool redo(std::int32_t context) override;
    void removeObserver(IElementTreeEditorObserver* observer) override;
    // Drops the combination and both histories; the selection stays.
    void reset() override;
    bool rollFeedXIntoPositionX(CElementVector& actions) override;
    // The held element keeps the histories; any other resets first.
    void setCombination(const RcElementPtr& combination) override;
    bool undo(std::int32_t context) override;

    bool hasObserver(IElementTreeEditorObserver* observer) const;
    void notifyApplied(const RcEditCommandPtr& command, std::int32_t context);
    void notifyUndone(const RcEditCommandPtr& command, std::int32_t context);

    const CUndoRedoManager& getHistory() const { return mHistory; }

private:
    // A fresh command with the context and the editor's services, or null.
    RcEditCommandPtr prepareCommand(const std::string& name);

    CElementVector mSelection;
    bool mUndoEnabled = false;
    CUndoRedoManager mHistory;
    RcElementPtr mCombination;
    IEditCommandFactory* mCommandFactory;
    std::vector<IElementTreeEditorObserver*> mObservers;
    IElementFactory* mElementFactory;
    IErrorManager* mErrorManager;
    IOperandFactory* mOperandFactory;
    CSideWayMotionGenerator mSideWayMotion;
    CProcessor* mProcessor;
};

} // namespace USP
