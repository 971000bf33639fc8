#pragma once

#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"
#include "ui/uicsew/cuicsewcontrol.h"

namespace UICSew {

// A button of the sewing screens that asks the sewing control for one of
// its operations; a missing control is an assertion. UI thread.
class CUIActionSewControl : public UICI::IUIThing, public UICI::IUIAction {
public:
    explicit CUIActionSewControl(CUICSewControl* control);

    CUICSewControl* getControl() const { return mControl; }

protected:
    CUICSewControl* mControl;
};

// The operation is run on every execution; nothing is kept between them.
template <void (CUICSewControl::*Operation)()> class CUIActionSewControlOperation : public CUIActionSewControl {
public:
    using CUIActionSewControl::CUIActionSewControl;
    void doAction(UICI::CUIConfirmationTokenPtr /*token*/) override
    {
        if (mControl != nullptr)
            (mControl->*Operation)();
    }
};

// Free-space check first: a full folder posts nothing.
class CUIActionSewAddPatternToPersonalProgram
    : public CUIActionSewControlOperation<&CUICSewControl::addPatternToPersonalProgram> {
public:
    using CUIActionSewControlOperation::CUIActionSewControlOperation;
};

class CUIActionSewRemovePatternFromPersonalProgram
    : public CUIActionSewControlOperation<&CUICSewControl::removePatternFromPersonalProgram> {
public:
    using CUIActionSewControlOperation::CUIActionSewControlOperation;
};

class CUIActionSewModeOverwriteCombination
    : public CUIActionSewControlOperation<&CUICSewControl::modeOverwriteCombination> {
public:
    using CUIActionSewControlOperation::CUIActionSewControlOperation;
};

class CUIActionSewModeLoadNewCombination
    : public CUIActionSewControlOperation<&CUICSewControl::modeLoadNewCombination> {
public:
    using CUIActionSewControlOperation::CUIActionSewControlOperation;
};

class CUIActionSewModeDeleteCombination : public CUIActionSewControlOperation<&CUICSewControl::modeDeleteCombination> {
public:
    using CUIActionSewControlOperation::CUIActionSewControlOperation;
};

class CUIActionSewEscape : public CUIActionSewControlOperation<&CUICSewControl::escape> {
public:
    using CUIActionSewControlOperation::CUIActionSewControlOperation;
};

class CUIActionSewRemovePattern : public CUIActionSewControlOperation<&CUICSewControl::removePattern> {
public:
    using CUIActionSewControlOperation::CUIActionSewControlOperation;
};

class CUIActionSewRemoveAllPatterns : public CUIActionSewControlOperation<&CUICSewControl::removeAllPatterns> {
public:
    using CUIActionSewControlOperation::CUIActionSewControlOperation;
};

} // namespace UICSew
