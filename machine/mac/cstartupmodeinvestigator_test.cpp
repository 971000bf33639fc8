/*
 * Runs the start-up investigation against a controller that only records, and checks which run
 * mode and sub mode it ends up asking for. The fixture builds both objects through runOnMac; a
 * test then sets its inputs (control key, parameters, stored configuration, autorun file), calls
 * initialised() and moves time on with advance(). Inputs have to be in place before initialised(),
 * because that call begins the investigation. A result reads as "runMode subMode", so "2 1" is run
 * mode 2 with sub mode 1. The last tests check version figures and a mode-change callback without
 * an investigator.
 */
#include "machine/mac/cstartupmodeinvestigator.h"

#include "frame/ver/cversioninfo.h"
#include "machine/mac/cchangerunmodecb.h"
#include "machine/mac/cmacautorunner.h"
#include "machine/mac/cmachinecontrollermgr.h"
#include "machine/mac/cmodecontroller.h"
#include "machine/mac/cstartupkeystate.h"
#include "machine/vfm/ckeycodehandler.h"
#include "machine/maci/cmsgmacenterinitialmode.h"
#include "machine/testing/mactestsupport.h"
#include "messaging/cmdi/ccmdmsg.h"
#include "messaging/testing/cmditestsupport.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "platform/os/Keyboard.h"
#include "platform/testing/Isolation.h"
#include "trace/seri/ctextfileoutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace MAC {
namespace {

    using Strings = std::vector<std::string>;

    // Records the run modes asked of the system manager.
    class CRecordingController : public CModeController {
    public:
        using CModeController::CModeController;
        // One entry per request, in order, so comparing with a one-element list also proves that
        // no second mode was asked for.
        Strings changes;

    protected:
        void registerModeMaster() override {}
        // Does not call the base class, so a request ends here as text and no system mode really
        // changes.
        void changeSystemRunMode(std::int32_t runMode, std::int32_t subMode) override
        {
            changes.push_back(std::to_string(runMode) + " " + std::to_string(subMode));
        }
        void terminateSystem() override {}
    };

    // The controller is built first because the investigator takes its pointer and its parameter
    // set, and both are initialised before a test body runs.
    class Investigator : public test::CMacFixture {
    protected:
        void SetUp() override
        {
            CMacFixture::SetUp();
            runOnMac([this] {
                mController = std::make_unique<CRecordingController>("MAC", mThread.get());
                mInvestigator = std::make_unique<CStartupModeInvestigator>(
                    mController.get(), mController->getManagerParamSet(), mThread.get());
                mController->initialize({});
                mInvestigator->initialize({});
            });
        }

        void TearDown() override
        {
            // The held key is platform state outside the fixture's objects, so it would otherwise
            // still be down for the next test and pick the service mode there.
            platform::os::setControlKeyHeld(false);
            runOnMac([this] {
                // The investigator goes first, as it keeps plain pointers to the controller and to
                // the controller's parameter set.
                mInvestigator.reset();
                mController.reset();
            });
            CMacFixture::TearDown();
        }

        // Puts the text into the same set that the investigator received in SetUp. Call it before
        // initialised(), so that the text is there when the length of the welcome screen is
        // decided.
        void welcomeText(const std::string& text)
        {
            mController->getManagerParamSet()->addParameter(
                new PARI::CParameter(PARI::ZEL_WELCOME_TEXT, new PARI::CVariant(text)));
        }

        // Begins the investigation and lets the chart work off its events. Afterwards a mode that
        // needs no waiting is already in changes; otherwise the welcome screen is showing and
        // advance() is needed.
        void initialised()
        {
            mInvestigator->onSystemManagerDone();
            oxf::test::settle();
        }

        std::unique_ptr<CRecordingController> mController;
        std::unique_ptr<CStartupModeInvestigator> mInvestigator;
    };

    TEST_F(Investigator, WithoutPreferenceKeysOrAutorunTheWelcomeScreenLeadsToTheConfiguredMode)
    {
        struct Case {
            const char* text;
            unsigned ms;
        };
        // Only the capital spelling gives the long screen: "DEBUG" lasts 10000 ms, while "debug"
        // stays at the normal 800 ms.
        const Case cases[] = { { "", 800 }, { "debug", 800 }, { "DEBUG", 10000 } };
        for (const Case& c : cases) {
            // The framework has already run SetUp once, so each round tears that fixture down and
            // builds a new one. The last one is left for the framework's own TearDown.
            TearDown();
            SetUp();
            welcomeText(c.text);
            initialised();
            EXPECT_TRUE(mInvestigator->isShowingWelcomeScreen()) << c.text;
            // Stops one millisecond short to pin the exact limit: after 799 of 800 ms nothing has
            // been asked for, and the next millisecond brings the mode.
            advance(c.ms - 1);
            EXPECT_EQ(mController->changes, Strings {}) << c.text;
            advance(1);
            // An unknown or empty configured run mode is Sewing.
            EXPECT_EQ(mController->changes, Strings { "0 0" }) << c.text;
            EXPECT_TRUE(mInvestigator->isInvestigationDone());
            // Ending the investigation also releases the start-up keys, not only the welcome
            // screen.
            EXPECT_TRUE(mInvestigator->getKey1().isDeinitialized());
        }
    }

    TEST_F(Investigator, TheConfiguredRunModeFollowsTheWelcomeScreenWithoutItsSubMode)
    {
        struct Case {
            const char* runMode;
            const char* change;
        };
        // Names are matched with their case: "Embroidery" gives run mode 1, but "embroidery" is
        // unknown and falls back to 0. The stored sub mode "Idle" has no effect, as each change
        // ends in 0.
        const Case cases[] = { { "Embroidery", "1 0" }, { "Home", "9 0" }, { "embroidery", "0 0" } };
        for (const Case& c : cases) {
            TearDown();
            SetUp();
            // The entry is stored under the investigator's class name and must exist before
            // readConfiguration() is called.
            mPersistence->stored["StartupModeInvestigator"]
                = std::string("<StartupModeInvestigator ID=\"1\" VERSION=\"0\">\r\n  <RunMode>\"") + c.runMode
                + "\"</RunMode>\r\n  <SubMode>\"Idle\"</SubMode>\r\n</StartupModeInvestigator>\r\n";
            bool read = false;
            runOnMac([&] { read = mInvestigator->readConfiguration(); });
            ASSERT_TRUE(read) << c.runMode;
            // The text is kept as it was read, even when no mode has that name; the fallback shows
            // only later, in the requested change.
            EXPECT_EQ(mInvestigator->getConfiguredRunMode(), c.runMode);
            initialised();
            advance(800);
            EXPECT_EQ(mController->changes, Strings { c.change }) << c.runMode;
        }
    }

    // The autorun file on the PC card of a data folder of its own.
    class Autorun : public Investigator {
    protected:
        void SetUp() override
        {
            Investigator::SetUp();
            // Registered only after the base SetUp and taken back before the base TearDown, so the
            // factory is in place for the whole time a test body runs.
            FSAI::IAbstractFactory::registerInstance(&mFiles);
        }
        void TearDown() override
        {
            FSAI::IAbstractFactory::unregisterInstance(&mFiles);
            Investigator::TearDown();
        }

        // Writes the file by streaming a CMACAutorunner, so its layout comes from the class
        // itself. The folder is made first, below the root that mFiles uses.
        void autorun(const std::string& mainMode, const std::string& subMode)
        {
            std::filesystem::create_directories(mData.path() / "PC_CARD" / "AppData");
            CMACAutorunner file;
            file.mMainMode = mainMode;
            file.mSubMode = subMode;
            SERI::CTextFileOutput out(CMACAutorunner::kFileName);
            out.streamObject(file);
        }

        // Declared before mFiles, whose initialiser needs this folder's path; members are built in
        // the order of their declaration.
        platform::testing::TempDataFolder mData;
        FSAWin32::CFileAccessFactory mFiles { mData.path() };
    };

    TEST_F(Autorun, TheFileNamesTheStartModeAndAnUnknownNameLeavesItToTheWelcomeScreen)
    {
        struct Case {
            const char* mainMode;
            const char* subMode;
            const char* change;
            const char* error;
        };
        // A null change marks a file whose mode is refused. A known main mode is not enough:
        // "Service" with "NoSuchMode" is dropped as a whole and does not start some default
        // service mode.
        const Case cases[] = {
            { "Embroidery", "", "1 1", nullptr },
            { "Service", "TestMainMotor", "2 95", nullptr },
            { "Stitching", "", nullptr, "autorunner.xml: unknown RunMode: Stitching" },
            { "Service", "NoSuchMode", nullptr, "autorunner.xml: unknown SubMode: NoSuchMode" },
        };
        for (const Case& c : cases) {
            TearDown();
            SetUp();
            autorun(c.mainMode, c.subMode);
            // Drops the lines logged while setting up, so that the later check on "MAC" sees the
            // autorun error alone.
            clearLines();
            initialised();
            // No time is advanced on this branch, which shows that a mode from the file is taken
            // without waiting for the welcome screen.
            if (c.change != nullptr) {
                EXPECT_EQ(mController->changes, Strings { c.change }) << c.mainMode;
                EXPECT_TRUE(mInvestigator->isInvestigationDone());
                continue;
            }
            EXPECT_EQ(texts("MAC"), Strings { c.error });
            EXPECT_TRUE(mInvestigator->isShowingWelcomeScreen()) << c.mainMode;
            advance(800);
            EXPECT_EQ(mController->changes, Strings { "0 0" }) << c.mainMode;
        }
    }

    TEST_F(Autorun, AnUnreadableFileIsNoError)
    {
        std::filesystem::create_directories(mData.path() / "PC_CARD" / "AppData");
        // The text breaks off inside the start tag, so it cannot be parsed; the investigation
        // carries on to the welcome screen without an assertion.
        mData.folder().write("PC_CARD/AppData/autorun.xml", "<autorunner ID=");
        initialised();
        EXPECT_TRUE(mInvestigator->isShowingWelcomeScreen());
        EXPECT_EQ(takeAssertions(), Strings {});
    }

    TEST_F(Autorun, AMalformedFileOrAMissingScriptIsNoError)
    {
        const std::string head = "<root><autorunner ID=\"1\" VERSION=\"0\"><MainMode>";
        struct Case {
            std::string text;
            const char* change;
        };
        // "0 0" means the file gave no mode and the welcome screen ran out; "3 1" comes from the
        // file. LAST_RUNMODE and LAST_SUBMODE count as no mode, even beside a valid "Sewing". The
        // last script names the autorun file itself, which is not a command script.
        const Case cases[] = {
            { "", "0 0" },
            { "\x01\x02\xff\xfe", "0 0" },
            { head + "Sewing<MainMode></autorunner></root>", "0 0" },
            { "<root><other ID=\"1\" VERSION=\"0\"><MainMode>Sewing</MainMode></other></root>", "0 0" },
            { head + "LAST_RUNMODE</MainMode></autorunner></root>", "0 0" },
            { head + "Sewing</MainMode><SubMode>LAST_SUBMODE</SubMode></autorunner></root>", "0 0" },
            // The mode stands although the script does not load.
            { head + "Setup</MainMode><SubMode></SubMode><Script>nosuch.xml</Script></autorunner></root>", "3 1" },
            { head + "Setup</MainMode><SubMode></SubMode><Script>none.zip|a.xml</Script></autorunner></root>", "3 1" },
            { head
                    + "Setup</MainMode><SubMode></SubMode><Script>PC_CARD\\AppData\\autorun.xml</Script>"
                      "</autorunner></root>",
                "3 1" },
        };
        for (const Case& c : cases) {
            TearDown();
            SetUp();
            std::filesystem::create_directories(mData.path() / "PC_CARD" / "AppData");
            mData.folder().write("PC_CARD/AppData/autorun.xml", c.text);
            initialised();
            // Needed for the "0 0" rows. For the "3 1" rows it proves that no second request
            // follows once the file's mode is taken.
            advance(800);
            EXPECT_EQ(mController->changes, Strings { c.change }) << c.text;
            EXPECT_EQ(takeAssertions(), Strings {}) << c.text;
        }
    }

    TEST_F(Autorun, TheScriptRunsAlsoWhenTheModeIsUnknown)
    {
        // The script names its command and message by text, so creators for both names are
        // registered for the length of this test.
        CMDITest::CScopedCommand command("CCmdMsg", &CMDI::CCmdMsg::creator);
        CMDITest::CScopedMessage message("CMsgMACEnterInitialMode", &MACI::CMsgMACEnterInitialMode::creator);
        std::filesystem::create_directories(mData.path() / "PC_CARD" / "AppData");
        mData.folder().write("PC_CARD/AppData/start.xml",
            "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\"><Element TYPE=\"CCmdMsg\">"
            "<Message TYPE = \"CMsgMACEnterInitialMode\"></Message></Element></Commands></CCmdComposite></OBJECT>");
        mData.folder().write("PC_CARD/AppData/autorun.xml",
            "<root><autorunner ID=\"1\" VERSION=\"0\"><MainMode>Stitching</MainMode><SubMode></SubMode>"
            "<Script>PC_CARD\\AppData\\start.xml</Script></autorunner></root>");
        initialised();
        // The script's message ends the welcome screen before its timeout.
        EXPECT_EQ(mController->changes, Strings { "0 0" });
        EXPECT_EQ(takeAssertions(), Strings {});
    }

    TEST_F(Investigator, EnterInitialModeEndsTheWelcomeScreenAtOnce)
    {
        initialised();
        MACI::CMsgMACEnterInitialMode::Sender sender;
        // Sent while the welcome screen is up, with no time advanced, so the request can only come
        // from the message. The mode is the one the timeout would have led to.
        sender.send();
        oxf::test::settle();
        EXPECT_EQ(mController->changes, Strings { "0 0" });
    }

    TEST_F(Investigator, InitialisingStartsTheKeyCodeHandlerWithTheChart)
    {
        EXPECT_TRUE(mInvestigator->isBehaviorStarted());
        EXPECT_TRUE(mInvestigator->getKeyCodeHandler().isBehaviorStarted());
    }

    TEST_F(Investigator, TheStartupKeyPicksServiceIdle)
    {
        // Held before the investigation begins. The mode follows without any advance(), so the key
        // is decided ahead of the welcome screen.
        platform::os::setControlKeyHeld(true);
        initialised();
        EXPECT_EQ(mController->changes, Strings { "2 1" });
        EXPECT_FALSE(mInvestigator->isKeptAlive());
    }

    TEST_F(Investigator, TheStitchRegulatorFootWinsOverTheConfiguredMode)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
        parameters.send(
            PARI::CParameterPtr(new PARI::CParameter(PARI::VSR_PRESSER_FOOT_INSTALLED, new PARI::CVariant(true))));
        // Lets the parameter message arrive before the investigation starts. The foot is used only
        // after the welcome screen, hence the 800 ms below.
        oxf::test::settle();
        initialised();
        advance(800);
        EXPECT_EQ(mController->changes, Strings { "6 6" });
    }

    TEST_F(Investigator, AFootFlagThatIsNoFlagCountsAsNoFoot)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
        // Sends text where a flag is expected; it is read as no foot, without an assertion, and
        // the result is the ordinary "0 0".
        parameters.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::VSR_PRESSER_FOOT_INSTALLED, new PARI::CVariant(std::string("yes")))));
        oxf::test::settle();
        initialised();
        advance(800);
        EXPECT_EQ(takeAssertions(), Strings {});
        EXPECT_EQ(mController->changes, Strings { "0 0" });
    }

    TEST(MachineControllerFigures, VersionAndSizes)
    {
        // Two decimal digits each for minor and patch: 39 * 10000 + 9 * 100 + 14 = 390914.
        EXPECT_EQ(CMachineControllerMGR::versionNumber(VER::Cversioninfo("Zel", 39, 9, 14, 2, 7)), 390914);
        EXPECT_EQ(CMachineControllerMGR::versionText(VER::Cversioninfo("Zel", 39, 9, 14, 2, 7)), "Zel_V39.09.14");
        // The fourth number selects the form: 0 is alpha, 1 is beta, 2 gives the name without a
        // build number, and 9 shows up as unknown.
        EXPECT_EQ(
            CMachineControllerMGR::versionText(VER::Cversioninfo("Zel", 1, 2, 3, 0, 160566)), "V01.02.03-alpha-160566");
        EXPECT_EQ(CMachineControllerMGR::versionText(VER::Cversioninfo("Zel", 1, 2, 3, 1, 5)), "V01.02.03-beta-5");
        EXPECT_EQ(CMachineControllerMGR::versionText(VER::Cversioninfo("Zel", 1, 2, 3, 9, 5)), "V01.02.03-unknown-5");
        EXPECT_EQ(CMachineControllerMGR::kilobytes(0), 0);
        // Rounds down, so 1023 bytes are still 0 and 4096 / 1024 is 4.
        EXPECT_EQ(CMachineControllerMGR::kilobytes(1023), 0);
        EXPECT_EQ(CMachineControllerMGR::kilobytes(4096), 4);
    }

    using ChangeRunModeCB = test::CMacFixture;

    TEST_F(ChangeRunModeCB, TheFirstSlotIsNeverExpected)
    {
        std::unique_ptr<CRecordingController> controller;
        runOnMac([&] { controller = std::make_unique<CRecordingController>("MAC", mThread.get()); });
        {
            // The inner scope ends the callback before the controller it points to is destroyed.
            CChangeRunModeCB callback(controller.get());
            callback.onChangeRunModeRejected();
            EXPECT_EQ(takeAssertions().size(), 1u);
        }
        runOnMac([&] { controller.reset(); });
    }

} // namespace
} // namespace MAC
