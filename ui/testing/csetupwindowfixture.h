#pragma once

// The setup frame on the UI worker with its window reachable: enter() runs
// a mode entry (the tree is built on the first one and put on the kit's
// screen), built(name) finds a widget by its table name. The knobs are the
// test's own; the system manager registers the subsystems the test names
// before the first entry (registered()).

#include "machine/maci/cmsgmacchangesystemmode.h"
#include "machine/maci/cmsgmacchangetopreviousrunmode.h"
#include "machine/maci/cmsgmacchangetoprevioussystemmode.h"
#include "machine/testing/mactestsupport.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "ui/testing/cknobservices.h"
#include "ui/testing/csystemrun.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/touchreach.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifpresentationmodel.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuiftextprovider.h"
#include "ui/uimrx/cuiwinsetup.h"
#include "ui/uuii/iuuiwindowmanager.h"

#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace UIMRX::test {

// The setup frame with its steps reachable from the test.
class CSetup : public CUISubAppSetup {
public:
    using CUISubAppSetup::CUISubAppSetup;
    void init() { doInitialize(UICI::CUIConfirmationTokenPtr()); }
    void deinit() { doDeinitialize(UICI::CUIConfirmationTokenPtr()); }
    void finish() { terminateChildren(); }
    // As the main application does before the entry.
    void enterModes(std::int32_t runMode, std::int32_t subMode) { setModes(runMode, subMode); }
};

class CSetupWindowFixture : public UICI::test::CUIKitWorkerFixture {
protected:
    static constexpr std::int32_t kSetup = 3;

    void SetUp() override
    {
        CUIKitWorkerFixture::SetUp();
        MSBI::IMsgBusMGR::registerInstance(&busManager);
        UUII::IUUIWindowManager::setProcessScreenSize(800, 480);
        system = std::make_unique<UICI::test::CSystemRun>();
        // The frame's window, seen by the test.
        IUISubAppWindow::registerCreator(IUISubAppWindow::eSetup, [this](UICI::IUISubApp& owner) {
            window = new CUIWinSetup(dynamic_cast<CUISubAppSetup&>(owner));
            return window;
        });
        runOn(peer, [this] { makeRequestLogs(); });
        beforeSetup();
        onUi([this] {
            knobs.make(worker.thread.get());
            app = std::make_unique<CKnobMainApp>(worker.thread.get(), knobs);
            setup = std::make_unique<CSetup>(worker.thread.get());
            ASSERT_TRUE(setup->create());
            setup->init();
        });
        atKitEnd([this] {
            onUi([this] {
                if (setup != nullptr)
                    setup->deinit();
                // Knobs a test started end in a step before they go.
                knobs.stop();
            });
            onUi([this] { endSetup(); });
            runOn(peer, [this] {
                modes.reset();
                previousRunModes.reset();
                previousSystemModes.reset();
                saves.reset();
                changes.reset();
            });
            system.reset();
        });
    }
    // What a test needs in place before the frame is made (a device manager).
    virtual void beforeSetup() {}
    // The frame's catalogues started on the device manager in place, as the
    // main application's start-up does; the fixture leaves them unstarted.
    // UI thread.
    void startCatalogues()
    {
        for (std::int32_t k = 0; k < UICStp::CUICStpAppParts::eCatalogCount; ++k) {
            UICUtil::CUIStorageDeviceCatalog* catalog
                = setup->getParts().getCatalog(static_cast<UICStp::CUICStpAppParts::ECatalog>(k));
            catalog->resolveRelations();
            catalog->startBehavior(worker.thread.get());
            catalog->initialize(UICI::CUIConfirmationTokenPtr());
        }
        drain();
    }
    // Ends the frame on the UI thread, before the kit goes; its children's
    // ends have run.
    void endSetup()
    {
        if (setup == nullptr)
            return;
        drain();
        setup->finish();
        setup.reset();
        drain();
        app.reset();
        knobs.drop();
    }
    void TearDown() override
    {
        CUIKitWorkerFixture::TearDown();
        IUISubAppWindow::registerCreator(IUISubAppWindow::eSetup, nullptr);
        MSBI::IMsgBusMGR::clearInstance(&busManager);
    }
    // The subsystems the system manager knows; before the tree is built.
    void registered(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            system->add(name);
    }
    // A mode entry served by the setup; the tree, when built, goes on the
    // kit's screen (the fixture has no window manager). UI thread.
    void enter(std::int32_t subMode, std::int32_t runMode = kSetup)
    {
        setup->enterModes(runMode, subMode);
        setup->onStartRunMode(runMode, subMode);
        if (window->getRoot() != nullptr && window->getRoot()->parent() == nullptr)
            root->addChild(window->getRoot(), true);
        drain();
    }
    // The setup left: the frame closes its window, as its deinitialisation
    // does first. UI thread.
    void leave()
    {
        setup->getWindow()->close();
        drain();
    }
    UIF::CUIFWidget* built(const std::string& name) const { return window->findBuilt(name); }
    UIF::CUIFCardDeck* deck(const std::string& name) const { return dynamic_cast<UIF::CUIFCardDeck*>(built(name)); }
    int shown(const std::string& name) const { return deck(name)->getCurrentIndex(); }
    // The text the widget's presentation model gives; empty without one.
    std::string textOf(const std::string& name) const
    {
        UIF::CUIFPresentationModel* model = built(name)->getPresentationModel();
        UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
        const char* t = provider != nullptr ? provider->getText() : nullptr;
        return t != nullptr ? t : "";
    }
    // The deck's model to card k (its minimum plus k). UI thread.
    void select(const std::string& name, int card)
    {
        UIF::CUIFValueModel* model = deck(name)->getValueModel();
        model->setValue(model->getMin() + static_cast<float>(card));
        drain();
    }
    // n timer ticks of 50 ms, the queue drained after each; UI thread.
    void ticks(int n)
    {
        for (int tick = 0; tick < n; ++tick) {
            queue->timerTick();
            drain();
        }
    }
    // A touch pressed or released at the widget's centre, through the kit's
    // hit test as the window sends it. UI thread.
    void touch(const std::string& name, std::uint16_t type)
    {
        UIF::CUIFWidget* widget = built(name);
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_FALSE(widget->clipRect().isEmpty()) << name << " is not on the screen";
        const PegPoint at = centreOf(*widget);
        if (type == PegMessage::pointerDown && dynamic_cast<UIF::CUIFClickable*>(widget) != nullptr) {
            EXPECT_EQ(clickableAt(root, at), widget) << name << ": the touch at its centre reaches another";
        }
        touchAt(at, type);
    }
    void click(const std::string& name)
    {
        touch(name, PegMessage::pointerDown);
        touch(name, PegMessage::pointerUp);
    }
    // Pressed and released straight at the widget, past the hit test (a
    // widget that is not on the screen). UI thread.
    void clickDirect(const std::string& name)
    {
        UIF::CUIFWidget* widget = built(name);
        ASSERT_NE(widget, nullptr) << name;
        for (std::uint16_t type : { PegMessage::pointerDown, PegMessage::pointerUp }) {
            PegMessage m(type, widget, type == PegMessage::pointerDown ? 1 : 0);
            m.point = centreOf(*widget);
            widget->message(m);
            drain();
        }
    }
    // The widget's actions run as a firing would. UI thread.
    void fire(const std::string& name)
    {
        auto* clickable = dynamic_cast<UIF::CUIFClickable*>(built(name));
        ASSERT_NE(clickable, nullptr) << name;
        clickable->fireAction(0);
        drain();
    }

    // The requests that left the setup since the last call, in order:
    // "mode R,S", "previous run mode", "previous system mode", "save" and
    // "change ID=VALUE" of the parameters listened to.
    std::vector<std::string> requests()
    {
        oxf::test::settle();
        std::lock_guard<std::mutex> lock(mRequestMutex);
        return std::exchange(mRequests, {});
    }
    // The requests noted so far, without waiting for the threads: for a
    // step on the UI thread once the peer has had its turn.
    std::vector<std::string> notedRequests()
    {
        std::lock_guard<std::mutex> lock(mRequestMutex);
        return std::exchange(mRequests, {});
    }
    // The parameters whose change requests requests() lists; before them.
    void listen(std::initializer_list<std::int32_t> ids)
    {
        runOn(peer, [this, ids] {
            for (std::int32_t id : ids)
                changes->listenToParameter(static_cast<PARI::PARAM_ID>(id), true);
        });
    }

    template <class M> using CLog = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;

    UICI::test::CBusMGR busManager;
    std::unique_ptr<UICI::test::CSystemRun> system;
    CKnobServices knobs;
    std::unique_ptr<CKnobMainApp> app;
    std::unique_ptr<CSetup> setup;
    CUIWinSetup* window = nullptr;
    std::unique_ptr<CLog<MACI::CMsgMACChangeSystemMode>> modes;
    std::unique_ptr<CLog<MACI::CMsgMACChangeToPreviousRunMode>> previousRunModes;
    std::unique_ptr<CLog<MACI::CMsgMACChangeToPreviousSystemMode>> previousSystemModes;
    std::unique_ptr<CLog<PARI::CMsgPARSaveParameterSettings>> saves;
    std::unique_ptr<PARI::test::COwner> changes;

private:
    void note(std::string what)
    {
        std::lock_guard<std::mutex> lock(mRequestMutex);
        mRequests.push_back(std::move(what));
    }
    void makeRequestLogs()
    {
        modes = std::make_unique<CLog<MACI::CMsgMACChangeSystemMode>>([this](const auto& m) {
            note("mode " + std::to_string(m.mRunMode) + "," + std::to_string(m.mSubMode));
            return std::string();
        });
        previousRunModes = std::make_unique<CLog<MACI::CMsgMACChangeToPreviousRunMode>>([this](const auto&) {
            note("previous run mode");
            return std::string();
        });
        previousSystemModes = std::make_unique<CLog<MACI::CMsgMACChangeToPreviousSystemMode>>([this](const auto&) {
            note("previous system mode");
            return std::string();
        });
        saves = std::make_unique<CLog<PARI::CMsgPARSaveParameterSettings>>([this](const auto&) {
            note("save");
            return std::string();
        });
        changes = std::make_unique<PARI::test::COwner>();
        changes->onSeen = [this](const PARI::CMsgPARChangeParameter& message) {
            const PARI::CParameterPtr parameter = message.getParameter();
            std::string value = PARI::test::valueText(parameter.get());
            while (!value.empty() && value.back() == ' ')
                value.pop_back();
            note("change " + std::to_string(parameter->getId()) + "=" + value);
        };
    }

    std::mutex mRequestMutex;
    std::vector<std::string> mRequests;
};

} // namespace UIMRX::test
