#pragma once

#include "ui/uicutil/iuiwinwelcome.h"
#include "ui/uimrx/iscreenbinder.h"

class PegThing;

namespace UIMRX {

// The start-up screen: the hourglass, the start-up animation with the
// welcome text, and the debug-mode confirmation that clears the debug text
// unless touched within 3 s. The main application drives its status. UI
// thread.
class CUIWinWelcome : public TWindowBinder<UICUtil::IUIWinWelcome> {
public:
    CUIWinWelcome() = default;
    // A tree still up goes with the window.
    ~CUIWinWelcome() override;

    // Builds the tree under parent once; nothing while a tree is up.
    void buildLayout(PegThing* parent);
    // Takes the tree down; nothing without one.
    void close() override;

    UIF::CUIFWidget* getRoot() const { return mRoot; }

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t) override { return nullptr; }
    UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override;
    UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override;

private:
    UIF::CUIFWidget* mRoot = nullptr;
};

} // namespace UIMRX
