#pragma once

// The service frame on the UI worker with its window reachable: enter(r, s)
// announces the system mode and starts the frame's run mode as the UI
// manager does, building the service tree once; built(name) finds a widget
// by its table name. The bus spy logs the mode requests, the test messages
// and the parameter changes asked.

#include "machine/aodi/cmsgaodstartplayingwavefile.h"
#include "machine/maci/cmsgmacchangesystemmode.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "parameters/pari/pariregistration.h"
#include "parameters/testing/cparametermessagestest.h"
#include "peg/PegMessage.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "persistence/pla/czipfilehandler.h"
#include "platform/testing/Isolation.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/archivefixtures.h"
#include "ui/testing/crecordedboxes.h"
#include "ui/testing/cservicemodelfixture.h"
#include "ui/testing/touchreach.h"
#include "ui/testing/csystemrun.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuiftextprovider.h"
#include "ui/uicutil/cuiaudiooutputdevice.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uimrx/cuisubappframes.h"
#include "ui/uimrx/cuiwinservice.h"
#include "ui/uuii/iuuiwindowmanager.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace UIMRX::test {

// The service frame with its steps reachable from the test.
class CService : public CUISubAppService {
public:
    using CUISubAppService::CUISubAppService;
    void finish() { terminateChildren(); }
};

// The parameter changes asked of an owner, logged "param ID=VALUE" (texts
// without their quotes, numbers without the value text's trailing blank),
// and the requests to save the settings.
class CParameterLog : public PARI::CParameterMsgReceiver<PARI::CMsgPARChangeParameter>,
                      public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
public:
    explicit CParameterLog(MachineTest::CLog& log)
        : mLog(log)
    {
    }
    void onMessage(const PARI::CMsgPARChangeParameter& message) override
    {
        const PARI::CParameterPtr parameter = message.getParameter();
        std::string v = PARI::test::valueText(parameter.get());
        while (!v.empty() && v.back() == ' ')
            v.pop_back();
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
            v = v.substr(1, v.size() - 2);
        mLog.add("param " + std::to_string(parameter.isNull() ? -1 : parameter->getId()) + "=" + v);
    }
    void onMessage(const PARI::CMsgPARSaveParameterSettings&) override { mLog.add("save"); }

private:
    MachineTest::CLog& mLog;
};

class CServiceWindowFixture : public UICI::test::CServiceModelFixture {
protected:
    void SetUp() override
    {
        CServiceModelFixture::SetUp();
        UUII::IUUIWindowManager::setProcessScreenSize(800, 480);
        // The components the screens ask for; a test adds its own with
        // system->add before its first entry.
        system = std::make_unique<UICI::test::CSystemRun>();
        // The run folder's files and archives, and the scripts' commands.
        PARI::registerMessages();
        PARI::registerCommands();
        CMDI::registerMessages();
        CMDI::registerCommands();
        CMDI::registerScriptCommands();
        FSAI::IAbstractFactory::registerInstance(&files);
        zip = std::make_unique<PLA::CZIPFileHandler>();
        boxes = new CRecordedBoxes(log);
        onUi([this] { UICUtil::IUIWinMsgBox::installFactory(boxes); });
        CUIWinService::registerWindows();
        // The frame's window, seen by the test.
        IUISubAppWindow::registerCreator(IUISubAppWindow::eService, [this](UICI::IUISubApp& owner) {
            window = new CUIWinService(dynamic_cast<CUISubAppService*>(&owner));
            return window;
        });
        runOn(peer, [this] {
            mParameters = std::make_unique<CParameterLog>(log);
            mModes = std::make_unique<TLog<MACI::CMsgMACChangeSystemMode>>(log, [](const MACI::CMsgMACChangeSystemMode& m) {
                return "mode " + std::to_string(m.mRunMode) + "," + std::to_string(m.mSubMode);
            });
        });
        beforeService();
        onUi([this] {
            service = std::make_unique<CService>(worker.thread.get());
            ASSERT_TRUE(service->create());
            ASSERT_TRUE(service->getContainer().resolveRelations());
            ASSERT_TRUE(service->getContainer().startBehavior(worker.thread.get()));
            service->getContainer().initialize(UICI::CUIConfirmationTokenPtr());
        });
    }
    // What a test sets up before the frame resolves its relations.
    virtual void beforeService() {}
    // Ends the frame, its deinitialisation run through before it goes.
    void endService()
    {
        onUi([this] {
            if (service)
                service->getContainer().deinitialize(UICI::CUIConfirmationTokenPtr());
        });
        onUi([this] {
            drain();
            if (service)
                service->finish();
            service.reset();
            drain();
            UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepScrollButtons, false);
        });
    }
    // The screen after two ticks, compared with its pinned reference.
    void frame(const char* reference)
    {
        onUi([&] {
            ticks(2);
            paint();
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), reference, ZEL_UIMRX_REFERENCE_DIR));
        });
    }
    // Whether a pixel of the colour lies inside the area of the screen now.
    bool inside(int x, int y, int w, int h, std::uint32_t colour)
    {
        bool found = false;
        onUi([&] {
            paint();
            found = anyIn(x, y, w, h, colour);
        });
        return found;
    }
    // The audio-output device the speaker step plays through, its sounds
    // logged as "wave <n>"; ended by endSpeaker, after the frame.
    void startSpeaker()
    {
        runOn(peer, [this] {
            waves = std::make_unique<TLog<AODI::CMsgAODStartPlayingWaveFile>>(log,
                [](const AODI::CMsgAODStartPlayingWaveFile& m) { return "wave " + std::to_string(m.mSoundEnum); });
        });
        onUi([this] {
            speaker = std::make_unique<UICUtil::CUIAudioOutputDevice>();
            ASSERT_TRUE(speaker->create());
            ASSERT_TRUE(speaker->startBehavior(worker.thread.get()));
            speaker->initialize(UICI::CUIConfirmationTokenPtr());
        });
    }
    void endSpeaker()
    {
        endService();
        onUi([this] { speaker->deinitialize(UICI::CUIConfirmationTokenPtr()); });
        onUi([this] {
            drain();
            speaker->terminate();
            speaker.reset();
        });
        runOn(peer, [this] { waves.reset(); });
    }
    void TearDown() override
    {
        endService();
        onUi([] { UICUtil::IUIWinMsgBox::uninstallFactory(); });
        runOn(peer, [this] {
            mModes.reset();
            mParameters.reset();
        });
        system.reset();
        zip.reset();
        FSAI::IAbstractFactory::unregisterInstance(&files);
        CServiceModelFixture::TearDown();
        for (auto kind : { IUISubAppWindow::eService, IUISubAppWindow::ePTPAM })
            IUISubAppWindow::registerCreator(kind, nullptr);
    }
    // The system mode announced and the frame's run mode started with it;
    // the tree, built once, shown on the kit's screen (the fixture has no
    // window manager). From the test.
    void enter(std::int32_t runMode, std::int32_t subMode)
    {
        announceMode(runMode, subMode);
        onUi([=, this] {
            service->setModes(runMode, subMode);
            service->onStartRunMode(runMode, subMode);
            if (window->getRoot() != nullptr && window->getRoot()->parent() == nullptr)
                root->addChild(window->getRoot(), true);
            drain();
        });
    }
    // The test's logs so far, the mode requests among them, after the
    // messages in flight have arrived.
    Texts taken()
    {
        oxf::test::settle();
        return log.take();
    }
    UIF::CUIFWidget* built(const std::string& name) const { return window->findBuilt(name); }
    UIF::CUIFCardDeck* deck(const std::string& name) const { return dynamic_cast<UIF::CUIFCardDeck*>(built(name)); }
    // The card a deck shows (its index), -1 for none; UI thread.
    int shownCard(const std::string& name) const
    {
        UIF::CUIFCardDeck* d = deck(name);
        return d != nullptr ? d->getCurrentIndex() : -2;
    }
    // The button pressed and let go at its centre through the kit's hit
    // test, as a touch; UI thread.
    void press(const std::string& name)
    {
        ASSERT_NE(dynamic_cast<UIF::CUIFClickable*>(built(name)), nullptr) << name;
        touch(name, PegMessage::pointerDown);
        touch(name, PegMessage::pointerUp);
        drain();
    }
    // A touch just inside the corner a hidden widget keeps (an empty list
    // row): what lies behind it takes the touch; UI thread.
    void touchWhereHidden(const std::string& name)
    {
        UIF::CUIFWidget* widget = built(name);
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_TRUE(widget->clipRect().isEmpty()) << name << " shows";
        const PegPoint at { static_cast<std::int16_t>(widget->outerRect().left + 2),
            static_cast<std::int16_t>(widget->outerRect().top + 2) };
        touchAt(at, PegMessage::pointerDown);
        touchAt(at, PegMessage::pointerUp);
        drain();
    }
    // The button's action fired past the hit test (a button the tree shows
    // only later); UI thread.
    void pressDirect(const std::string& name)
    {
        auto* button = dynamic_cast<UIF::CUIFClickable*>(built(name));
        ASSERT_NE(button, nullptr) << name;
        button->fireAction(0);
        drain();
    }
    // The pointer pressed or let go at the widget's centre, through the
    // kit's hit test as the touch screen sends it; UI thread.
    void touch(const std::string& name, std::uint16_t type)
    {
        UIF::CUIFWidget* widget = built(name);
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_FALSE(widget->clipRect().isEmpty()) << name << " is not on the screen";
        const PegPoint at = centreOf(*widget);
        if (type == PegMessage::pointerDown && dynamic_cast<UIF::CUIFClickable*>(widget) != nullptr) {
            UIF::CUIFClickable* reached = clickableAt(root, at);
            EXPECT_EQ(reached, widget) << name << ": the touch at its centre reaches " << nameOf(reached);
        }
        touchAt(at, type);
    }
    // The table name of a built widget, "none" for none.
    std::string nameOf(const PegThing* thing) const { return tableNameOf(window->getBuiltIndex(), thing); }
    // Whether the widget is on the screen: it and every parent up to the
    // kit's root; UI thread.
    bool onScreen(const std::string& name) const
    {
        PegThing* thing = built(name);
        while (thing != nullptr && thing != root)
            thing = thing->parent();
        return thing == root && built(name)->isVisible();
    }
    static std::string text(UIF::CUIFPresentationModel* model)
    {
        UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
        const char* t = provider != nullptr ? provider->getText() : nullptr;
        return t != nullptr ? t : "";
    }
    // n timer ticks of 50 ms, the queue drained after each; UI thread.
    void ticks(int n)
    {
        for (int tick = 0; tick < n; ++tick) {
            queue->timerTick();
            drain();
        }
    }

    // Logs the changes asked of these parameters from now on.
    void watchParameters(std::initializer_list<std::int32_t> ids)
    {
        runOn(peer, [this, ids] {
            for (std::int32_t id : ids)
                mParameters->listenToParameter(id, true);
        });
    }
    // A file of the run folder, its folders made.
    void writeFile(const std::string& path, const std::string& bytes)
    {
        const std::filesystem::path file = data.path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // The service screens' settings are read at each build.
    platform::testing::TempRegistry registry;
    platform::testing::TempDataFolder data;
    FSAWin32::CFileAccessFactory files { data.path() };
    std::unique_ptr<PLA::CZIPFileHandler> zip;
    // Installed for the test, owned by the message-box frame.
    CRecordedBoxes* boxes = nullptr;
    std::unique_ptr<UICI::test::CSystemRun> system;
    std::unique_ptr<CService> service;
    CUIWinService* window = nullptr;
    std::unique_ptr<UICUtil::CUIAudioOutputDevice> speaker;
    std::unique_ptr<TLog<AODI::CMsgAODStartPlayingWaveFile>> waves;

private:
    std::unique_ptr<TLog<MACI::CMsgMACChangeSystemMode>> mModes;
    std::unique_ptr<CParameterLog> mParameters;
};

} // namespace UIMRX::test
