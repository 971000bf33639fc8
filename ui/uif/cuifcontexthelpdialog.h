#pragma once

#include "ui/uif/cuifdialog.h"

namespace UIF {

class IUIFWinContextHelp;

// The context help: a transparent overlay over the screen, shown modelessly
// only. The first touch shows the help page of the deepest widget under it
// that has a help id, else the default page. At most one is open.
class CUIFContextHelpDialog : public CUIFDialog {
public:
    static constexpr const char* kDefaultPage = "w4724.htm";

    // Owns the window, which is required.
    explicit CUIFContextHelpDialog(IUIFWinContextHelp* window);
    ~CUIFContextHelpDialog() override;

    // Opens this one as the active context help (true), or, with one open,
    // closes that one and deletes this one with its window (false).
    bool show(PegThing* root);
    int message(const PegMessage& msg) override;
    void draw() override;

    static void closeActive();
    static CUIFContextHelpDialog* getActive();
    IUIFWinContextHelp* getWindow() const { return mWindow; }

protected:
    void onContentRemoved() override;

private:
    IUIFWinContextHelp* mWindow;
};

} // namespace UIF
