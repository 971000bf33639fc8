#pragma once

#include "ui/uici/iuiaction.h"
#include "ui/uici/iuiwinadapter.h"
#include "ui/uif/iuifwincontexthelp.h"
#include "ui/uimrx/iscreenbinder.h"

namespace UICI {
class IMIEMapAction;
}

namespace UIMRX {

// Opens the context help over the screen, or closes the open one: at most
// one help dialog exists, so a second press toggles it off.
class CUIActionContextHelp : public UICI::IUIAction {
public:
    // The help window: the pick overlay, then the page of the picked help
    // id; while the page shows, the knobs scroll it.
    class CWinContextHelp : public UIF::IUIFWinContextHelp, public TWindowBinder<UICI::IUIWinAdapter> {
    public:
        explicit CWinContextHelp(UICI::IMIEMapAction* map);
        ~CWinContextHelp() override;

        UIF::CUIFWidget* getLayout() override { return mRoot; }
        UIF::CUIFWidget* getRootPanel() const { return mRoot; }
        // Asks the framework to remove the tree; the dialog closes with it.
        void close() override;

        UIF::CUIFPresentationModel* getBoundModel(std::int32_t binding) override;
        UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override;
        UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override;

    private:
        UIF::CUIFWidget* mRoot = nullptr;
        UICI::IMIEMapAction* mMap;
    };

    // The map of the main application, required.
    explicit CUIActionContextHelp(UICI::IMIEMapAction* map);
    void doAction(UICI::CUIConfirmationTokenPtr token) override;

private:
    UICI::IMIEMapAction* mMap;
};

// Closes the open context help; nothing without one.
class CUIActionCloseContextHelp : public UICI::IUIAction {
public:
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UIMRX
