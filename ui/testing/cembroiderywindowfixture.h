#pragma once

// The embroidery frame on the UI worker over the real embroidery
// sub-application, with its window reachable: start() builds the tree onto
// the kit's screen as a run-mode start does, built(name) finds a widget by
// its table name.

#include "embroidery/hgd/choopmgr.h"
#include "embroidery/testing/choopstore.h"
#include "embroidery/uepi/citeratoraccess.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/istitchiterator.h"
#include "embroidery/uepi/iuepmgr.h"
#include "embroidery/uepexp/cuepexpmgr.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "persistence/sdd/cdevicemgr.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/touchreach.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uicutil/cuimodelfoot.h"
#include "ui/uicutil/cuimodelmaindriverunning.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/cuiwinembroidery.h"
#include "ui/uimrx/uimrxscreens_gen.h"
#include "ui/uuii/iuuiwindowmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace UIMRX::test {

// A module memory that takes any design.
class CRoomyUepMGR : public UEPExp::CUepExpMGR {
public:
    std::int32_t getFreeStitchCount() override { return 1000000; }
};

// The embroidery frame with its steps reachable from the test.
class CEmbroidery : public CUISubAppEmbroidery {
public:
    using CUISubAppEmbroidery::CUISubAppEmbroidery;
    void init() { doInitialize(UICI::CUIConfirmationTokenPtr()); }
    void deinit() { doDeinitialize(UICI::CUIConfirmationTokenPtr()); }
    void finish() { terminateChildren(); }
};

class CEmbroideryWindowFixture : public UICI::test::CUIKitWorkerFixture {
protected:
    void SetUp() override
    {
        CUIKitWorkerFixture::SetUp();
        MSBI::IMsgBusMGR::registerInstance(&busManager);
        UUII::IUUIWindowManager::setProcessScreenSize(800, 480);
        HGD::CHoopMgr::resetInstance();
        CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        UICEby::CUICEbySettings::reset();
        UEPI::IUepMGR::setInstance(new CRoomyUepMGR());
        store = std::make_unique<HGD::test::CHoopStore>();
        putHoops();
        devices = std::make_unique<SDD::CDeviceMGR>();
        SDDI::IDeviceMGR::setInstance(devices.get());
        IUISubAppWindow::registerCreator(IUISubAppWindow::eEmbroidery, [this](UICI::IUISubApp& owner) {
            window = new CUIWinEmbroidery(dynamic_cast<CUISubAppEmbroidery&>(owner));
            return window;
        });
        onUi([this] {
            app = std::make_unique<CEmbroidery>(worker.thread.get());
            ASSERT_TRUE(app->create());
            app->init();
        });
        atKitEnd([this] {
            onUi([this] {
                if (app != nullptr)
                    app->deinit();
            });
            onUi([this] { endApp(); });
            SDDI::IDeviceMGR::clearInstance(devices.get());
            devices.reset();
        });
    }
    void TearDown() override
    {
        CUIKitWorkerFixture::TearDown();
        IUISubAppWindow::registerCreator(IUISubAppWindow::eEmbroidery, nullptr);
        UEPI::IUepMGR::deleteInstance();
        HGD::CHoopMgr::resetInstance();
        store.reset();
        MSBI::IMsgBusMGR::clearInstance(&busManager);
        UICEby::CUICEbySettings::reset();
        UICEby::CUICEbyWinMain::releaseSharedObjects();
    }
    // The hoops the store holds before the sub-application reads its list;
    // none unless a test puts some.
    virtual void putHoops() {}
    // Ends the frame on the UI thread; a closed tree is freed by the kit's
    // queue first.
    void endApp()
    {
        if (app == nullptr)
            return;
        drain();
        // The process's design stack and colour wheel watch the document:
        // they go before the frame's parts do, and after the widgets that
        // show them (a tree still up is closed first).
        if (window != nullptr && window->getRoot() != nullptr) {
            window->close();
            drain();
        }
        UICEby::CUICEbyWinMain::releaseSharedObjects();
        app->finish();
        app.reset();
        drain();
        // The process's models the screens made listen on this thread.
        UICUtil::CUIModelMaindriveRunning::releaseInstance();
        UICUtil::CUIModelFoot::releaseInstance();
    }
    // A run-mode start: the tree goes on the kit's screen. UI thread.
    void start()
    {
        app->onStartRunMode(1, 0);
        if (window->getRoot() != nullptr && window->getRoot()->parent() == nullptr)
            root->addChild(window->getRoot(), true);
        drain();
    }
    std::size_t traced(const std::string& text) const
    {
        return static_cast<std::size_t>(std::count_if(traces->records.begin(), traces->records.end(),
            [&](const std::string& record) { return record.find(text) != std::string::npos; }));
    }
    UIF::CUIFWidget* built(const std::string& name) const { return window->findBuilt(name); }
    UIF::CUIFCardDeck* deck(const std::string& name) const { return dynamic_cast<UIF::CUIFCardDeck*>(built(name)); }
    UIF::CUIFValueModel* value(embroidery::EBinding binding) const { return window->getBoundValueModel(binding); }
    // Shows the view of that number and runs what it posted; UI thread.
    void show(float view)
    {
        value(embroidery::eViewNumber)->setValue(view);
        drain();
    }
    // A built button pressed and let go at its centre through the kit's
    // hit test, as a touch; the touch must reach it. UI thread.
    void press(const std::string& name)
    {
        auto* button = dynamic_cast<UIF::CUIFClickable*>(built(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(onScreen(*button)) << name << " is not on the screen";
        const PegPoint at = centreOf(*button);
        ASSERT_EQ(clickableAt(root, at), button) << name << ": the touch at its centre reaches another";
        touchAt(at, PegMessage::pointerDown);
        touchAt(at, PegMessage::pointerUp);
    }
    // Fires a built button's action past the hit test (a button the tree
    // shows only later) and runs what it posted; UI thread.
    void pressDirect(const std::string& name)
    {
        auto* button = dynamic_cast<UIF::CUIFClickable*>(built(name));
        ASSERT_NE(button, nullptr) << name;
        button->fireAction(0);
        drain();
    }
    // A finger put on the widget's visible centre, moved up by that many
    // pixels (down when negative) 10 at a tick, and lifted; the scrolled
    // content comes to rest. UI thread.
    void drag(const std::string& name, int pixels)
    {
        UIF::CUIFWidget* widget = built(name);
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_TRUE(onScreen(*widget)) << name << " is not on the screen";
        PegPoint at = centreOf(*widget);
        touchAt(at, PegMessage::pointerDown);
        const int step = pixels > 0 ? -10 : 10;
        for (int moved = 0; moved < std::abs(pixels); moved += 10) {
            PegMessage m(PegMessage::pointerMove);
            at.y = static_cast<std::int16_t>(at.y + step);
            m.point = at;
            m.data = 1;
            m.rect.bottom = static_cast<std::int16_t>(step);
            queue->push(m);
            drain();
            ticks(1);
        }
        touchAt(at, PegMessage::pointerUp);
        ticks(80);
    }
    // On the kit's root and not collapsed (a hidden widget has no
    // rectangle); UI thread.
    bool onScreen(const PegThing& thing) const
    {
        const PegThing* t = &thing;
        while (t != nullptr && t != root)
            t = t->parent();
        return t == root && !thing.clipRect().isEmpty();
    }
    // The table name of the card a deck shows, "-" for none.
    std::string showing(const std::string& name) const
    {
        UIF::CUIFCardDeck* d = deck(name);
        if (d == nullptr || d->getCurrentCard() == nullptr)
            return "-";
        for (const auto& [key, widget] : window->getBuiltIndex())
            if (widget == d->getCurrentCard()->getWidget())
                return key;
        return "?";
    }
    // A design of one stitch, 100 by 100, the only one and selected; UI thread.
    UICEby::CUICEbyCombinedDesign* loadDesign()
    {
        UICEby::CUICEbyCombinedDesign* document = window->getDocument();
        document->replaceCombinedDesign(UEPI::IUepMGR::getInstance()->createCombinedDesign());
        auto* stitches = new UEPI::CSimpleStitchIterator();
        UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
        stitches->addStitch(0.0F, 0.0F, 0);
        stitches->addStitch(100.0F, 100.0F, 0);
        document->addDesignFromStitches(access, 0, false);
        document->selectDesign(0);
        return document;
    }
    // Runs n timer ticks of 50 ms with the queue drained after each; UI thread.
    void ticks(int n)
    {
        for (int tick = 0; tick < n; ++tick) {
            queue->timerTick();
            drain();
        }
    }

    UICI::test::CBusMGR busManager;
    std::unique_ptr<HGD::test::CHoopStore> store;
    std::unique_ptr<SDD::CDeviceMGR> devices;
    std::unique_ptr<CEmbroidery> app;
    CUIWinEmbroidery* window = nullptr;
};

} // namespace UIMRX::test
