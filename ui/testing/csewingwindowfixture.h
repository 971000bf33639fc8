#pragma once

// The sewing frame on the UI worker with its window reachable: init() builds
// the sewing tree, built(name) finds a widget by its table name.

#include "peg/PegMessage.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/touchreach.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uicutil/cuimodelfoot.h"
#include "ui/uicutil/cuimodelispunchtoolactive.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/cuiwinsewing.h"
#include "ui/uuii/iuuiwindowmanager.h"

#include <memory>
#include <optional>
#include <string>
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
        atKitEnd([this] { onUi([this] { endSewing(); }); });
    }
    // Ends the frame on the UI thread, before the kit goes: a test that
    // sets its own kit end calls it first.
    void endSewing()
    {
        // A closed tree is freed by the kit's queue: before the control and
        // the previews it shows go.
        drain();
        sewing->finish();
        sewing.reset();
        drain();
        // The shared models the screens made listen on this thread, which
        // ends with the test; so do the named stitch views.
        UICUtil::CUIModelFoot::releaseInstance();
        UICUtil::CUIModelIsPunchToolActive::releaseInstance();
        UICSew::CUICSewStitchView::releaseViews();
        // The frame's display setting for every list goes with it too.
        UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepScrollButtons, false);
    }
    void TearDown() override
    {
        CUIKitWorkerFixture::TearDown();
        IUISubAppWindow::registerCreator(IUISubAppWindow::eSewing, nullptr);
        MSBI::IMsgBusMGR::clearInstance(&busManager);
    }
    // Builds the tree and shows it on the kit's screen (the fixture has no
    // window manager, so the frame builds it without a parent); UI thread.
    void initOnScreen()
    {
        sewing->init();
        if (window->getRoot() != nullptr && window->getRoot()->parent() == nullptr)
            root->addChild(window->getRoot(), true);
    }
    UIF::CUIFWidget* built(const char* name) const { return window->findBuilt(name); }
    UIF::CUIFCardDeck* deck(const char* name) const { return dynamic_cast<UIF::CUIFCardDeck*>(built(name)); }
    // The button pressed and let go through the kit's hit test, as a
    // touch, at its centre or, where a child covers that, at a point of its
    // own; UI thread.
    void click(const char* name)
    {
        auto* button = dynamic_cast<UIF::CUIFClickable*>(built(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(onScreen(*button)) << name << " is not on the screen";
        const std::optional<PegPoint> at = pointReaching(root, button);
        ASSERT_TRUE(at.has_value()) << name << ": no touch inside it reaches it; its centre reaches "
                                    << nameOf(clickableAt(root, centreOf(*button)));
        touchAt(*at, PegMessage::pointerDown);
        touchAt(*at, PegMessage::pointerUp);
    }
    // The pointer pressed or let go at the widget's centre through the
    // kit's hit test; a press must reach the button itself; UI thread.
    void touch(const char* name, std::uint16_t type)
    {
        UIF::CUIFWidget* widget = built(name);
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_TRUE(onScreen(*widget)) << name << " is not on the screen";
        const PegPoint at = centreOf(*widget);
        if (type == PegMessage::pointerDown && dynamic_cast<UIF::CUIFClickable*>(widget) != nullptr) {
            UIF::CUIFClickable* reached = clickableAt(root, at);
            ASSERT_EQ(reached, widget) << name << ": the touch at its centre reaches " << nameOf(reached);
        }
        touchAt(at, type);
    }
    // Shown on the kit's root, not collapsed; UI thread.
    bool onScreen(const PegThing& thing) const
    {
        const PegThing* t = &thing;
        while (t != nullptr && t != root && t->isShown())
            t = t->parent();
        return t == root && !thing.clipRect().isEmpty();
    }
    // Shows the widget by choosing the cards above it through their decks'
    // models, as the buttons leading there would, the slides run out; the
    // decks must take them. UI thread.
    void reveal(const char* name)
    {
        UIF::CUIFWidget* widget = built(name);
        ASSERT_NE(widget, nullptr) << name;
        UIF::CUIFCardDeck* refused = test::reveal(widget, window->getRoot(), [this] { ticks(12); });
        ASSERT_EQ(refused, nullptr) << name << ": " << nameOf(refused) << " does not choose its card";
    }
    // The button's action fired past the hit test (a button the tree
    // shows only later); UI thread.
    void clickDirect(const char* name)
    {
        auto* button = dynamic_cast<UIF::CUIFClickable*>(built(name));
        ASSERT_NE(button, nullptr) << name;
        button->fireAction(0);
        drain();
    }
    // The table name of a built widget, "none" for none.
    std::string nameOf(const PegThing* thing) const { return tableNameOf(window->getBuiltIndex(), thing); }
    // Runs n timer ticks of 50 ms with the queue drained after each, so that
    // the exit fader of the screen being left has run; on the UI thread.
    void ticks(int n)
    {
        for (int tick = 0; tick < n; ++tick) {
            queue->timerTick();
            drain();
        }
    }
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
