#include "ui/uicutil/iuiwinpopup.h"
#include "ui/uicutil/iuiwinsystemmode.h"
#include "ui/uicutil/iuiwinwelcome.h"

#include "machine/kici/cmsgkickeystatechanged.h"
#include "machine/maci/cmsgmacchangesystemmode.h"
#include "machine/testing/mactestsupport.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/uicutil/cuiactionsaverestoreparams.h"
#include "ui/uicutil/cuimodelobservables.h"
#include "ui/uicutil/cuiparamtracker.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifsimpletextpresentationmodel.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    // Keeps a text of each message of the class it gets.
    template <class M> using CRecorder = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;

    using Texts = std::vector<std::string>;

    using UICI::test::CCountingListener;

    class CTestSystemMode : public IUIWinSystemMode {
    public:
        UIF::CUIFWidget* buildLayout() override
        {
            ++builds;
            return new UIF::CUIFPanel(0, 0, 100, 100);
        }
        int builds = 0;
    };

    class UICUtilSystemModeWindow : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            CUIKitWorkerFixture::SetUp();
            KICI::CMsgKICKeyStateChanged::resetKeyStates();
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            onUi([this] { window = std::make_unique<CTestSystemMode>(); });
            runOn(peer, [this] {
                accepts = std::make_unique<CRecorder<WFCI::CMsgWFCAcceptNewFootControl>>(
                    [](const WFCI::CMsgWFCAcceptNewFootControl& m) { return m.mID + (m.mAccept ? " yes" : " no"); });
            });
            atKitEnd([this] {
                onUi([this] { window.reset(); });
                drainOnUi();
                runOn(peer, [this] { accepts.reset(); });
            });
        }
        void TearDown() override
        {
            CUIKitWorkerFixture::TearDown();
            KICI::CMsgKICKeyStateChanged::resetKeyStates();
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        }
        void mode(std::int32_t runMode, std::int32_t subMode)
        {
            runOn(peer, [&] {
                MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender sender;
                sender.send(runMode, subMode);
            });
            drainOnUi();
        }
        void key600()
        {
            runOn(peer, [] {
                KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender sender;
                sender.send(600, true);
                sender.send(600, false);
            });
            drainOnUi();
        }
        float subModeShown() { return window->getSubModeModel()->getValue(); }

        std::unique_ptr<CTestSystemMode> window;
        std::unique_ptr<CRecorder<WFCI::CMsgWFCAcceptNewFootControl>> accepts;
    };

    TEST_F(UICUtilSystemModeWindow, TheFlaggedModesShowTheWindowAndOthersCloseIt)
    {
        onUi([this] {
            window->setModeFlag(216, true);
            window->setModeFlag(-1, true);
        });
        for (std::int32_t index = 0; index < IUIWinSystemMode::kModeFlags; ++index)
            ASSERT_FALSE(window->getModeFlag(index)) << index;
        mode(0, 205);
        EXPECT_FALSE(window->isShown());

        onUi([this] { window->setModeFlag(215, true); });
        mode(2, 205);
        EXPECT_TRUE(window->isShown());
        EXPECT_EQ(windowCount(), 1);
        EXPECT_EQ(window->getRunModeModel()->getValue(), 2.0F);
        EXPECT_EQ(subModeShown(), 205.0F);
        EXPECT_EQ(window->getCurrentSubMode(), 205);

        // The same mode again builds nothing new.
        mode(2, 205);
        EXPECT_EQ(window->builds, 1);

        // No mode, and a mode whose flags lie beyond the table: the window
        // closes and nothing outside the table is read.
        mode(10, 216);
        EXPECT_FALSE(window->isShown());
        EXPECT_EQ(windowCount(), 0);
        mode(2, 205);
        mode(0, 300);
        EXPECT_FALSE(window->isShown());
        EXPECT_EQ(window->getCurrentSubMode(), IUIWinSystemMode::kMachineState);
    }

    TEST_F(UICUtilSystemModeWindow, TheMachineKeyTogglesTheMachineStateView)
    {
        key600();
        EXPECT_TRUE(window->isShown());
        EXPECT_EQ(subModeShown(), 216.0F);
        key600();
        EXPECT_FALSE(window->isShown());
        EXPECT_EQ(windowCount(), 0);

        // Over a system mode the view falls back to that mode.
        onUi([this] { window->setModeFlag(60, true); });
        mode(2, 50);
        key600();
        EXPECT_EQ(subModeShown(), 216.0F);
        onUi([this] { window->getCloseAction()->execute(nullptr); });
        EXPECT_TRUE(window->isShown());
        EXPECT_EQ(subModeShown(), 50.0F);
        onUi([this] { window->getShowMachineStateAction()->execute(nullptr); });
        EXPECT_EQ(subModeShown(), 216.0F);
    }

    TEST_F(UICUtilSystemModeWindow, APedalPressPairsTheDetectedFootControlOnlyInThePairingMode)
    {
        runOn(peer, [] {
            WFCI::CMsgWFCNewFootControlDetected::CMsgWFCNewFootControlDetectedSender sender;
            sender.send(std::string("FC-7"));
        });
        EXPECT_EQ(window->getDetectedFootControl(), "FC-7");
        const auto pedal = [this] {
            runOn(peer, [] {
                WFCI::CMsgWFCNewFootControlPedalPressed::CMsgWFCNewFootControlPedalPressedSender sender;
                sender.send(std::string("FC-7"));
            });
        };
        onUi([this] {
            window->setModeFlag(195, true);
            window->setModeFlag(196, true);
        });
        mode(2, 185);
        pedal();
        EXPECT_EQ(accepts->take(), Texts {});
        mode(2, 186);
        pedal();
        EXPECT_EQ(accepts->take(), (Texts { "FC-7 yes" }));
    }

    TEST_F(UICUtilSystemModeWindow, AModeActionAsksForItsMode)
    {
        std::unique_ptr<CRecorder<MACI::CMsgMACChangeSystemMode>> requests;
        runOn(peer, [&] {
            requests = std::make_unique<CRecorder<MACI::CMsgMACChangeSystemMode>>(
                [](const MACI::CMsgMACChangeSystemMode& m) {
                    return std::to_string(m.mRunMode) + "/" + std::to_string(m.mSubMode);
                });
        });
        onUi([this] {
            UICI::IUIAction* action = window->createModeAction(2, 135);
            action->addRef();
            action->execute(nullptr);
            action->release();
        });
        EXPECT_EQ(requests->take(), (Texts { "2/135" }));
        runOn(peer, [&] { requests.reset(); });
    }

    TEST_F(UICUtilSystemModeWindow, TheDiagnosticModelsAreKeptButTheObservablesListIsNew)
    {
        onUi([this] {
            CUIActionSaveRestoreParams* params = window->getSaveRestoreParamsAction();
            ASSERT_NE(params, nullptr);
            EXPECT_EQ(window->getSaveRestoreParamsAction(), params);
            CUIParamTracker* tracker = window->getParamTrackerModel();
            ASSERT_NE(tracker, nullptr);
            EXPECT_EQ(window->getParamTrackerModel(), tracker);
            CUIModelObservables* first = window->createObservablesModel();
            CUIModelObservables* second = window->createObservablesModel();
            EXPECT_NE(first, second);
            delete first;
            delete second;
        });
    }

    // ---- the welcome window

    class CTestWelcome : public IUIWinWelcome {
    public:
        void close() override {}
    };

    TEST(UICUtilWelcomeWindow, TheDebugStatusIsLeftOnlyForALaterStartUpStep)
    {
        CTestWelcome welcome;
        CCountingListener status;
        CCountingListener text;
        welcome.getAppStatusModel()->addListener(&status);
        welcome.getWelcomeTextModel()->addListener(&text);

        welcome.setAppStatus(4);
        EXPECT_EQ(status.take(), 1);
        welcome.setAppStatus(1);
        welcome.setAppStatus(0);
        EXPECT_EQ(welcome.getAppStatusModel()->getValue(), 4.0F);
        EXPECT_EQ(status.take(), 0);
        welcome.setAppStatus(2);
        EXPECT_EQ(welcome.getAppStatusModel()->getValue(), 2.0F);
        EXPECT_EQ(welcome.getAppStatusModel()->getMax(), 4.0F);

        struct Case {
            const char* text;
            std::int32_t status;
        };
        for (const Case c : { Case { "debug", 2 }, Case { "DEBUG", 4 }, Case { "Welcome", 4 } }) {
            SCOPED_TRACE(c.text);
            status.take();
            welcome.setWelcomeText(c.text);
            EXPECT_EQ(welcome.getAppStatus(), c.status);
            EXPECT_STREQ(welcome.getWelcomeTextModel()->getTextProvider()->getText(), c.text);
            EXPECT_EQ(text.take(), 1);
        }

        const std::string longText(150, 'w');
        welcome.setWelcomeText(longText.c_str());
        EXPECT_EQ(std::string(welcome.getWelcomeText()), std::string(99, 'w'));
        welcome.setWelcomeText(nullptr);
        EXPECT_EQ(text.take(), 2);
        // Made on first use and kept.
        UICI::IUIAction* start = welcome.getEnterInitialModeAction();
        EXPECT_NE(start, nullptr);
        EXPECT_EQ(welcome.getEnterInitialModeAction(), start);

        welcome.getAppStatusModel()->removeListener(&status);
        welcome.getWelcomeTextModel()->removeListener(&text);
    }

    // ---- popups and the upper-shaft security

    class CTestPopup : public IUIWinPopup {
    public:
        using IUIWinPopup::IUIWinPopup;
        UIF::CUIFWidget* buildLayout() override
        {
            ++builds;
            return new UIF::CUIFPanel(0, 0, 50, 50);
        }
        int builds = 0;
    };

    class UICUtilPopup : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            CUIKitWorkerFixture::SetUp();
            onUi([this] {
                yielding = std::make_unique<CTestPopup>(false);
                staying = std::make_unique<CTestPopup>(true);
            });
            atKitEnd([this] {
                onUi([this] {
                    yielding.reset();
                    staying.reset();
                    drain();
                });
            });
        }
        void TearDown() override
        {
            CUIKitWorkerFixture::TearDown();
            USSI::CMsgUSSSet::channel().clearKeptMessage();
        }
        void security(bool on)
        {
            runOn(peer, [on] {
                USSI::CMsgUSSSet::CMsgUSSSetSender sender;
                sender.send(on);
            });
            drainOnUi();
        }
        void toggle(CTestPopup& popup)
        {
            onUi([&] { popup.execute(nullptr); });
            drainOnUi();
        }

        std::unique_ptr<CTestPopup> yielding;
        std::unique_ptr<CTestPopup> staying;
    };

    TEST_F(UICUtilPopup, ThePopupActionTogglesAndOnlyTheStayingPopupOutlastsTheSecurity)
    {
        toggle(*yielding);
        toggle(*staying);
        EXPECT_TRUE(yielding->isShown());
        EXPECT_TRUE(staying->isShown());
        security(true);
        EXPECT_FALSE(yielding->isShown());
        EXPECT_TRUE(staying->isShown());
        toggle(*yielding);
        EXPECT_FALSE(yielding->isShown()) << "refused while the security is on";
        EXPECT_EQ(yielding->builds, 1);
        toggle(*staying);
        EXPECT_FALSE(staying->isShown());
        security(false);
        toggle(*yielding);
        EXPECT_TRUE(yielding->isShown());
        EXPECT_EQ(yielding->builds, 2);
        // Widgets hold the action; the popup's owner deletes it.
        EXPECT_EQ(yielding->getRefCount(), 1);
    }

    TEST_F(UICUtilPopup, ASecondShowDoesNothingAndEveryOpeningBuildsANewTree)
    {
        onUi([&] {
            yielding->show(root);
            UIF::CUIFWidget* first = yielding->getRoot();
            yielding->show(root);
            EXPECT_EQ(yielding->builds, 1);
            EXPECT_EQ(yielding->getRoot(), first);
            EXPECT_EQ(windowCountOnUi(), 1);
            yielding->close();
            EXPECT_EQ(yielding->getRoot(), nullptr) << "forgotten at once";
            EXPECT_EQ(windowCountOnUi(), 1) << "removed by the framework later";
            drain();
            EXPECT_EQ(windowCountOnUi(), 0);
            yielding->close();
            yielding->show(root);
            EXPECT_EQ(yielding->builds, 2);
            EXPECT_NE(yielding->getRoot(), nullptr);
        });
    }

} // namespace
} // namespace UICUtil
