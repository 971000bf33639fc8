#pragma once

#include "ui/uici/cuiconfirmationtoken.h"
#include "ui/uici/iuithing.h"
#include "ui/uif/iuifactioncb.h"

#include <vector>

namespace UICI {

// A UI action: fired by a widget, it does its work without a token.
class IUIAction : public UIF::IUIFActionCB {
public:
    void execute(UIF::CUIFWidget* widget) override;
    virtual void doAction(CUIConfirmationTokenPtr token) = 0;
};

// Runs another action callback, with no widget.
class CUIActionAction : public IUIAction {
public:
    // Holds one reference to the callback.
    explicit CUIActionAction(UIF::IUIFActionCB* action);
    ~CUIActionAction() override;
    void doAction(CUIConfirmationTokenPtr token) override;

private:
    UIF::IUIFActionCB* mAction = nullptr;
};

// Actions run one after the other, each held with one reference. As a
// thing, create takes a reference to the container and terminate lets it
// go; its last release lets go of the actions (the container stays).
class CUIActionContainer : public IUIAction, public IUIThing {
public:
    ~CUIActionContainer() override;
    // A null action is reported; one already present is ignored.
    void addAction(IUIAction* action);
    void doAction(CUIConfirmationTokenPtr token) override;
    bool create() override;
    void terminate() override;
    // The last release lets go of the actions only.
    void destroyUnreferenced() override;
    std::size_t getActionCount() const { return mActions.size(); }

private:
    void releaseActions();
    std::vector<IUIAction*> mActions;
};

} // namespace UICI
