#pragma once

#include "parameters/pari/cparameter.h"
#include "usp/usp/aeditcommand.h"
#include "usp/usp/celementvector.h"

#include <cstdint>
#include <string>

namespace USP {

// Told of every command the tree editor carried out or undid; context is
// the caller's number, handed on untouched.
class IElementTreeEditorObserver {
public:
    virtual ~IElementTreeEditorObserver() = default;
    virtual void onEditCommandApplied(const RcEditCommandPtr& command, std::int32_t context) = 0;
    virtual void onEditCommandUndone(const RcEditCommandPtr& command, std::int32_t context) = 0;
};

// The one place through which the current combination's tree is edited:
// commands by name with their arguments, the undo and redo histories, the
// current selection and the sideways-motion operations.
class IElementTreeEditor {
public:
    virtual ~IElementTreeEditor() = default;
    virtual void addObserver(IElementTreeEditorObserver* observer) = 0;
    virtual std::int32_t adjustSideWayMotion(CElementVector& actions, double* total) = 0;
    virtual bool apply(const std::string& name, const TArgumentMap& arguments, std::int32_t context) = 0;
    virtual bool canApply(const std::string& name) = 0;
    virtual bool canRedo() const = 0;
    virtual bool canUndo() const = 0;
    virtual void enableUndo(bool enable) = 0;
    virtual RcElementPtr getCombination() const = 0;
    virtual CElementVector getSelection() const = 0;
    virtual bool limitSideWayMotion(CElementVector& actions, const PARI::CParameterPtr& parameter) = 0;
    virtual bool normalizeSideWayMotion(CElementVector* actions, bool* changed, const PARI::CParameterPtr& parameter,
        double lower, double upper, double step, double further, std::int32_t keepFeed, float value)
        = 0;
    virtual bool redo(std::int32_t context) = 0;
    virtual void removeObserver(IElementTreeEditorObserver* observer) = 0;
    virtual void reset() = 0;
    virtual bool rollFeedXIntoPositionX(CElementVector& actions) = 0;
    virtual void setCombination(const RcElementPtr& combination) = 0;
    virtual bool undo(std::int32_t context) = 0;
};

} // namespace USP
