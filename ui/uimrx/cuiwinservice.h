#pragma once

#include "ui/uicsrc/cuicsrcwinservice.h"
#include "ui/uimrx/cuisubappframes.h"

class PegThing;

namespace UIMRX {

// The service screens' window. Its tree is the service screen builder's;
// until that builder is in the tree building lays out nothing. UI thread.
class CUIWinService : public UICSrc::CUICSrcWinService, public IUISubAppWindow {
public:
    // The sub-application must be given (asserted).
    explicit CUIWinService(CUISubAppService* owner);
    ~CUIWinService() override;

    void buildLayout(PegThing* parent) override;
    // Invalidates, destroys and forgets the tree; nothing without one.
    void close() override;

    // The service sub-application's touch calibration; none without one.
    UICI::IUIAction* getCalibrateTouchAction() const;
    // Where the builder leaves the root of its tree.
    void setRoot(PegThing* root) { mRoot = root; }
    PegThing* getRoot() const { return mRoot; }
    CUISubAppService* getServiceApp() const { return mOwner; }

    // Makes the windows the service frame's (eService and ePTPAM).
    static void registerWindows();

private:
    CUISubAppService* mOwner;
    PegThing* mRoot = nullptr;
};

// The production-test window: it has no layout of its own, so its root
// stays none unless one is set. UI thread.
class CUIWinPTPAM : public UICSrc::CUICSrcWinService, public IUISubAppWindow {
public:
    // The sub-application must be given (asserted).
    explicit CUIWinPTPAM(CUISubAppService* owner);
    ~CUIWinPTPAM() override;

    void buildLayout(PegThing*) override {}
    // Destroys the tree, asks the presentation manager to redraw and
    // forgets it; nothing without one.
    void close() override;

    void setRoot(PegThing* root) { mRoot = root; }
    PegThing* getRoot() const { return mRoot; }

private:
    CUISubAppService* mOwner;
    PegThing* mRoot = nullptr;
};

} // namespace UIMRX
