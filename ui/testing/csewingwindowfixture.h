#pragma once

// The sewing frame on the UI worker with its window reachable: init() builds
// the sewing tree, built(name) finds a widget by its table name.

#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uicutil/cuimodelfoot.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/cuiwinsewing.h"
#include "ui/uuii/iuuiwindowmanager.h"

#include <memory>
#include <vector>

namespace UIMRX::test {

// The sewing frame with its steps reachable from the test.
class CSewing : public CUISubAppSewing {
public:
    using CUISubAppSewing::CUISubAppSewing;
    void init() { doInitialize(UICI::CUIConfirmationTokenPtr()); }
    void deinit() { doDeinitialize(UICI::CUIConfirmationTokenPtr()); }
    void finish() { terminateChildren(); }
};

class CSewingWindowFixture : public UICI::test::CUIKitWorkerFixture {
protected:
    void SetUp() override
    {
        CUIKitWorkerFixture::SetUp();
        MSBI::IMsgBusMGR::registerInstance(&busManager);
        UUII::IUUIWindowManager::setProcessScreenSize(800, 480);
        CUIWinSewing::registerWindow();
        // The frame's window, seen by the test.
        IUISubAppWindow::registerCreator(IUISubAppWindow::eSewing, [this](UICI::IUISubApp& owner) {
            window = new CUIWinSewing(dynamic_cast<CUISubAppSewing&>(owner));
            return window;
        });
        onUi([this] {
            sewing = std::make_unique<CSewing>(worker.thread.get());
            ASSERT_TRUE(sewing->create());
        });
        atKitEnd([this] {
            onUi([this] {
                // A closed tree goes with the queue: before the control
                // whose catalogues its lists show.
                drain();
                sewing->finish();
                sewing.reset();
                drain();
                // The side bar's foot model is the UI's one: it goes with the case.
                UICUtil::CUIModelFoot::releaseInstance();
            });
        });
    }
    void TearDown() override
    {
        CUIKitWorkerFixture::TearDown();
        IUISubAppWindow::registerCreator(IUISubAppWindow::eSewing, nullptr);
        MSBI::IMsgBusMGR::clearInstance(&busManager);
    }
    UIF::CUIFWidget* built(const char* name) const { return window->findBuilt(name); }
    UIF::CUIFCardDeck* deck(const char* name) const { return dynamic_cast<UIF::CUIFCardDeck*>(built(name)); }
    // The table names of a deck's cards, in order.
    std::vector<UIF::CUIFWidget*> cards(const char* name) const
    {
        std::vector<UIF::CUIFWidget*> out;
        UIF::CUIFCardDeck* d = deck(name);
        for (std::size_t i = 0; d != nullptr && i < d->getCardCount(); ++i)
            out.push_back(d->getCard(i)->getWidget());
        return out;
    }

    UICI::test::CBusMGR busManager;
    std::unique_ptr<CSewing> sewing;
    CUIWinSewing* window = nullptr;
};

} // namespace UIMRX::test
