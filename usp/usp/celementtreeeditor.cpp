/*
 * Edits travel by name: apply gets a fresh command from prepareCommand, runs it, and turns the
 * outcome into a new selection, a new combination or a history entry before the observers hear of
 * it. undo and redo take the same command objects out of the history and put them back when they
 * fail. The combination and the selection are the state handed to each new command as its context,
 * so replacing the combination also empties the history. The side way motion calls stand apart and
 * go to the generator member.
 */
#include "usp/usp/celementtreeeditor.h"

#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/aelement.h"
#include "usp/usp/cecselectioncommands.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/ieditcommandfactory.h"

#include <algorithm>

namespace USP {

namespace {
    constexpr const char* kSource = "celementtreeeditor";
}

// The five pointers are stored as given and not deleted by the defaulted destructor, so they must
// outlive the editor. mSideWayMotion is declared before mProcessor and receives this while
// mProcessor is still unset, so its constructor must not call back into the editor.
CElementTreeEditor::CElementTreeEditor(IErrorManager* errors, IElementFactory* elements, IOperandFactory* operands,
    IEditCommandFactory* commands, CProcessor* processor)
    : mSelection(elements)
    , mCommandFactory(commands)
    , mElementFactory(elements)
    , mErrorManager(errors)
    , mOperandFactory(operands)
    , mSideWayMotion(this)
    , mProcessor(processor)
{
}

CElementTreeEditor::~CElementTreeEditor() = default;

void CElementTreeEditor::addObserver(IElementTreeEditorObserver* observer)
{
    if (observer != nullptr && !hasObserver(observer))
        mObservers.push_back(observer);
}

void CElementTreeEditor::removeObserver(IElementTreeEditorObserver* observer)
{
    auto it = std::find(mObservers.begin(), mObservers.end(), observer);
    if (it != mObservers.end())
        mObservers.erase(it);
}

bool CElementTreeEditor::hasObserver(IElementTreeEditorObserver* observer) const
{
    return std::find(mObservers.begin(), mObservers.end(), observer) != mObservers.end();
}

void CElementTreeEditor::notifyApplied(const RcEditCommandPtr& command, std::int32_t context)
{
    // A copy: an observer may register or leave while it is told.
    const std::vector<IElementTreeEditorObserver*> observers = mObservers;
    // One that leaves during the round is still called in it, and one that joins waits for the
    // next command.
    for (IElementTreeEditorObserver* observer : observers)
        observer->onEditCommandApplied(command, context);
}

void CElementTreeEditor::notifyUndone(const RcEditCommandPtr& command, std::int32_t context)
{
    const std::vector<IElementTreeEditorObserver*> observers = mObservers;
    for (IElementTreeEditorObserver* observer : observers)
        observer->onEditCommandUndone(command, context);
}

RcEditCommandPtr CElementTreeEditor::prepareCommand(const std::string& name)
{
    // A missing factory is a setup error and asserts, while a name for which the factory makes no
    // command just gives null.
    if (mCommandFactory == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return {};
    }
    RcEditCommandPtr command = mCommandFactory->createEditCommand(name);
    if (!command)
        return {};
    command->setContext(mCombination, mSelection);
    command->setElementFactory(mElementFactory);
    command->setErrorManager(mErrorManager);
    command->setOperandFactory(mOperandFactory);
    return command;
}

bool CElementTreeEditor::apply(const std::string& name, const TArgumentMap& arguments, std::int32_t context)
{
    RcEditCommandPtr command = prepareCommand(name);
    if (!command)
        return false;
    command->setArguments(arguments);
    // A command that fails is neither recorded nor announced, and the editor's selection,
    // combination and histories stay as they were.
    if (!command->apply())
        return false;
    // The select commands hand back their result as an argument; without a vector in it the old
    // selection stays.
    if (name == CECselectElement::kName || name == CECselectIndexedElement::kName) {
        RcArgumentPtr selection = command->getArgument("NewSelection");
        const CElementVector* vector = selection ? selection->getElementVector() : nullptr;
        if (vector != nullptr)
            mSelection = *vector;
        else
            TCSI::assertFailed(kSource, __LINE__);
    } else if (name == "reset") {
        // The histories go with the old combination, since their commands were prepared with it as
        // their context.
        reset();
        RcArgumentPtr argument = command->getArgument("NewCombination");
        if (!argument || argument->getKind() != CArgument::eElement) {
            TCSI::assertFailed(kSource, __LINE__);
        } else {
            RcElementPtr combination = argument->getElement();
            if (!combination) {
                TCSI::assertFailed(kSource, __LINE__);
            } else {
                mCombination = combination;
                // The local pointer and mCombination both hold the element here, so a count below
                // 2 means the counting is broken.
                if (combination->getRefCount() < 2)
                    TCSI::assertFailed(kSource, __LINE__);
            }
        }
    } else if (mUndoEnabled) {
        // The undone commands started from a state this edit has replaced, so they can no longer
        // follow it.
        mHistory.clearRedo();
        mHistory.pushUndo(command);
    }
    notifyApplied(command, context);
    return true;
}

bool CElementTreeEditor::canApply(const std::string& name)
{
    // This command is thrown away and gets no arguments, so the answer rests on the context and
    // the services.
    RcEditCommandPtr command = prepareCommand(name);
    return command && command->canApply();
}

bool CElementTreeEditor::canRedo() const { return mUndoEnabled && mHistory.canRedo(); }

bool CElementTreeEditor::canUndo() const { return mUndoEnabled && mHistory.canUndo(); }

void CElementTreeEditor::enableUndo(bool enable)
{
    if (mUndoEnabled && !enable) {
        mHistory.clearUndo();
        mHistory.clearRedo();
    }
    mUndoEnabled = enable;
}

RcElementPtr CElementTreeEditor::getCombination() const { return mCombination; }

CElementVector CElementTreeEditor::getSelection() const { return mSelection; }

bool CElementTreeEditor::undo(std::int32_t context)
{
    if (!mUndoEnabled)
        return false;
    RcEditCommandPtr command = mHistory.popUndo();
    if (!command)
        return false;
    if (!command->undo()) {
        // Never undone: a redo must not carry it out a second time.
        mHistory.restoreUndo();
        return false;
    }
    notifyUndone(command, context);
    return true;
}

bool CElementTreeEditor::redo(std::int32_t context)
{
    if (!mUndoEnabled)
        return false;
    RcEditCommandPtr command = mHistory.popRedo();
    if (!command)
        return false;
    // The command runs directly and not through the editor's own apply, which would clear the
    // commands still waiting to be redone.
    if (!command->apply()) {
        // Never carried out again: an undo must not take it back.
        mHistory.restoreRedo();
        return false;
    }
    notifyApplied(command, context);
    return true;
}

void CElementTreeEditor::reset()
{
    mCombination.reset();
    mHistory.clearUndo();
    mHistory.clearRedo();
}

void CElementTreeEditor::setCombination(const RcElementPtr& combination)
{
    // Null fails this test even when no combination is held, so it resets in every case.
    if (combination && combination.get() == mCombination.get())
        return;
    reset();
    mCombination = combination;
}

std::int32_t CElementTreeEditor::adjustSideWayMotion(CElementVector& actions, double* total)
{
    return mSideWayMotion.adjustSideWayMotion(actions, total) ? 1 : 0;
}

bool CElementTreeEditor::limitSideWayMotion(CElementVector& actions, const PARI::CParameterPtr& parameter)
{
    // Without a processor these defaults stand and the width is 4.5 - (-4.5) = 9.0; the second and
    // third pair just complete the call's argument list.
    double min1 = -4.5;
    double max1 = 4.5;
    double min2 = -1.08;
    double max2 = 1.08;
    double min3 = -6.0;
    double max3 = 6.0;
    if (mProcessor != nullptr)
        mProcessor->getMachineRanges(min1, max1, min2, max2, min3, max3);
    return mSideWayMotion.limitSideWayMotion(actions, parameter, max1 - min1);
}

bool CElementTreeEditor::normalizeSideWayMotion(CElementVector* actions, bool* changed,
    const PARI::CParameterPtr& parameter, double lower, double upper, double step, double further,
    std::int32_t keepFeed, float value)
{
    if (actions == nullptr)
        return false;
    return mSideWayMotion.normalizeSideWayMotion(
        *actions, changed, parameter, lower, upper, step, further, keepFeed != 0, static_cast<double>(value));
}

bool CElementTreeEditor::rollFeedXIntoPositionX(CElementVector& actions)
{
    return mSideWayMotion.rollFeedXIntoPositionX(actions);
}

} // namespace USP
