/*
 * Drives the screen frames through create, init, run-mode entry, deinit and finish, using doubles
 * derived from the real frame classes. The doubles replace the family-base hooks with recorders
 * that append to one text log, so comparing a single string checks both which hooks ran and in
 * what order. Screen windows are doubles as well, registered before each test of the first fixture
 * and writing to that fixture's own log. The last tests put the sewing frame on a real
 * key-function delegator, where messages and an advanced clock trigger the repeat actions.
 */
#include "ui/uimrx/cuisubappframes.h"

#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "machine/testing/cmachinefixture.h"
#include "machine/vfm/ckeycodemap.h"
#include "machine/vfmi/cmsgvfmvirtualfunction.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "ui/testing/keycodemaptestsupport.h"
#include "ui/uicsew/iuicsewwinsolvaro.h"
#include "ui/uicutil/cuiactionalterparameter.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uif/cuiflist.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using EKind = UICUtil::CUIActionInvokeSYMModeFactory::EKind;

    // A member action of a family, known by what it stands for.
    class CMemberAction : public UICI::IUIAction {
    public:
        CMemberAction(EKeyAction what, std::int32_t argument)
            : what(what)
            , argument(argument)
        {
        }
        // Does nothing, because a bound member action is only compared through describe() here and
        // is not run.
        void doAction(UICI::CUIConfirmationTokenPtr) override {}
        EKeyAction what;
        std::int32_t argument;
    };

    // A screen window double that logs its calls.
    class CWindow : public IUISubAppWindow {
    public:
        // The log is held by reference, so the windows of one test append to the same string and
        // their relative order stays visible. The string must outlive the window, since close()
        // still writes to it.
        CWindow(std::string& log, std::string name)
            : mLog(log)
            , mName(std::move(name))
        {
        }
        // The advice window's factory comes after the screens and goes
        // before them.
        void buildLayout(PegThing*) override { mLog += mName + " built" + advice() + ";"; }
        void close() override { mLog += mName + " closed" + advice() + ";"; }

    private:
        // Looked up at the moment of the call, not at construction. If the factory were registered
        // too early, the log would read "sewing built with the advice factory;" and the plain
        // "sewing built;" expected below would no longer match.
        static std::string advice()
        {
            return UICSew::IUICSewWinSolvaro::IFactory::getFactory() != nullptr ? " with the advice factory" : "";
        }

        std::string& mLog;
        std::string mName;
    };

    // What a bound key function does, readable in a test.
    std::string describe(UICI::IUIAction* action)
    {
        // The two "previous" kinds print as words, and the remaining kinds print their target as
        // run mode and sub-mode, so run mode 3 with sub-mode 187 becomes "(3, 187)".
        if (auto* mode = dynamic_cast<UICUtil::CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode*>(action)) {
            switch (mode->getKind()) {
            case EKind::ePreviousSystemMode:
                return "previous system mode";
            case EKind::ePreviousRunMode:
                return "previous run mode";
            default:
                return "(" + std::to_string(mode->getRunMode()) + ", " + std::to_string(mode->getSubMode()) + ")";
            }
        }
        if (auto* member = dynamic_cast<CMemberAction*>(action))
            return "member " + std::to_string(static_cast<int>(member->what)) + " " + std::to_string(member->argument);
        // std::to_string writes a floating-point step with six decimals, which is why a step of
        // -0.2 on parameter 214 is expected as "offset 214 -0.200000".
        if (auto* step = dynamic_cast<UICUtil::CUIActionIncrementParameter*>(action))
            return "offset " + std::to_string(step->getParameterId()) + " " + std::to_string(step->getStep());
        // Reached for an action of another type and for a null pointer, since dynamic_cast of null
        // gives null. It differs from "unbound", which bindingOf() reports when the id has no
        // entry at all.
        return "?";
    }

    // The family base's part of a frame: records bindings and steps.
    template <class Frame> class CDouble : public Frame {
    public:
        using Frame::Frame;
        // Gives back the references taken in bindKeyFunction() and bindRepeat(). They are kept
        // this long because the tests describe the actions well after init() has returned.
        ~CDouble() override
        {
            for (auto& [id, action] : bound)
                action->release();
            for (auto& [id, action] : repeats)
                action->release();
        }
        void bindKeyFunction(std::uint16_t id, UICI::IUIAction* action) override
        {
            // The map keeps the pointer after this call, so it takes its own reference, which the
            // destructor releases.
            action->addRef();
            // A multimap keeps a second binding of the same id beside the first instead of
            // dropping it, so the entry count shows duplicates.
            bound.emplace(id, action);
        }
        void bindRepeat(std::uint16_t press, std::uint16_t release, std::uint32_t ms, UICI::IUIAction* action) override
        {
            action->addRef();
            // The key joins press function, release function and period, so press 6, release 8 and
            // 300 ms are found under "6/8/300".
            repeats.emplace(std::to_string(press) + "/" + std::to_string(release) + "/" + std::to_string(ms), action);
        }
        void setKeyFunctionsEnabled(bool enabled) override { log += enabled ? "keys on;" : "keys off;"; }
        UICUtil::CUIActionInvokeSYMModeFactory& getModeFactory() override { return modes; }
        UICI::IUIAction* createMemberAction(EKeyAction what, std::int32_t argument) override
        {
            return new CMemberAction(what, argument);
        }
        void setTransition(std::int32_t value) override { log += "transition " + std::to_string(value) + ";"; }

        // Sets the modes before initialising, because the bindings a test reads afterwards depend
        // on the run mode and sub-mode. The null token means that no one is told when the
        // initialisation is done.
        void init(std::int32_t runMode, std::int32_t subMode)
        {
            this->setModes(runMode, subMode);
            this->doInitialize(nullptr);
        }
        void deinit() { this->doDeinitialize(nullptr); }
        void finish() { this->terminateChildren(); }
        std::string bindingOf(std::uint16_t id) const
        {
            auto found = bound.find(id);
            return found == bound.end() ? "unbound" : describe(found->second);
        }

        std::multimap<std::uint16_t, UICI::IUIAction*> bound;
        std::map<std::string, UICI::IUIAction*> repeats;
        UICUtil::CUIActionInvokeSYMModeFactory modes;
        std::string log;
        // Must be set before create(), which is when createBase() reports it.
        bool baseFails = false;

    protected:
        bool createBase() override { return !baseFails; }
        void initializeBase(UICI::CUIConfirmationTokenPtr) override { log += "base init;"; }
        void deinitializeBase(UICI::CUIConfirmationTokenPtr) override { log += "base deinit;"; }
        void runModeEnteredBase(std::int32_t runMode, std::int32_t subMode) override
        {
            log += "base run mode " + std::to_string(runMode) + "," + std::to_string(subMode) + ";";
        }
    };

    // Serves both the sewing and the stitch-regulator frame, as they share these hooks. The log is
    // reached through this-> because the base class depends on the template parameter.
    template <class Frame> class CSewDouble : public CDouble<Frame> {
    public:
        using CDouble<Frame>::CDouble;
        // Keeps a copy instead of logging, so that a test can check the fields one at a time after
        // init().
        void setViewSettings(const UICSew::CUICSewApp::SViewSettings& value) override { settings = value; }
        void setMaxHistoryStitches(std::int32_t count) override
        {
            this->log += "history " + std::to_string(count) + ";";
        }
        void setUpStitchRegulatorModels() override { this->log += "regulator models;"; }
        void selectStartCategory(std::int32_t category) override
        {
            this->log += "start category " + std::to_string(category) + ";";
        }
        UICSew::CUICSewApp::SViewSettings settings;
    };

    class CEbyDouble : public CDouble<CUISubAppEmbroidery> {
    public:
        using CDouble::CDouble;
        void setSettings(const UICEby::CUICEbyApp::SSettings& value) override { settings = value; }
        void setCatalogSelectionParameter(std::int32_t id) override { catalogParameter = id; }
        void exitSetupBase() override { log += "base exit setup;"; }
        UICEby::CUICEbyApp::SSettings settings;
        std::int32_t catalogParameter = 0;
    };

    // Logs the sub-mode model into the same string as the base calls, which lets a test require
    // that the model is set before the base enters the run mode.
    class CSrcDouble : public CDouble<CUISubAppService> {
    public:
        using CDouble::CDouble;
        void setSubModeModel(std::int32_t subMode) override
        {
            log += "sub-mode model " + std::to_string(subMode) + ";";
        }
    };

    class CStpDouble : public CDouble<CUISubAppSetup> {
    public:
        using CDouble::CDouble;
        void setRecursiveDelete(bool recursive) override { log += recursive ? "recursive;" : "flat;"; }
        void runTouchCalibration() override { log += "touch calibration;"; }
    };

    class UIMRXFrames : public ::testing::Test {
    protected:
        void SetUp() override
        {
            using W = IUISubAppWindow;
            const std::pair<W::EKind, const char*> windows[]
                = { { W::eSewing, "sewing" }, { W::eVSR, "vsr" }, { W::eEmbroidery, "embroidery" },
                      { W::eService, "service" }, { W::ePTPAM, "ptpam" }, { W::eSetup, "setup" } };
            for (const auto& [kind, name] : windows) {
                // The creator runs long after this loop has ended, so it captures its own copy of
                // the title by value. It also captures the fixture, for the shared window log.
                std::string title = name;
                W::registerCreator(
                    kind, [this, title](UICI::IUISubApp&) -> W* { return new CWindow(windowLog, title); });
            }
        }
        void TearDown() override
        {
            // The registered creators point to this fixture, and the registration is not tied to
            // its lifetime. Clearing each kind keeps a later test from calling a creator whose
            // fixture is gone.
            for (int kind = 0; kind < IUISubAppWindow::eKindCount; ++kind)
                IUISubAppWindow::registerCreator(static_cast<IUISubAppWindow::EKind>(kind), nullptr);
        }
        std::string windowLog;
    };

    struct SBindingCase {
        const char* frame;
        std::int32_t runMode;
        std::int32_t subMode;
        std::uint16_t keyFunction;
        // A bare pointer: strings composed at run time, such as the member actions below, must
        // outlive the table that refers to them.
        const char* expected;
    };

    // Makes a fresh frame for each case, so bindings of one mode cannot show up in the next. The
    // description is taken as a string before finish(), so it does not depend on the frame
    // afterwards.
    template <class D> std::string boundAfterInit(const SBindingCase& c)
    {
        D frame;
        // EXPECT and not ASSERT, because the fatal form of the macro can only be used in a
        // function returning void.
        EXPECT_TRUE(frame.create());
        frame.init(c.runMode, c.subMode);
        std::string found = frame.bindingOf(c.keyFunction);
        frame.finish();
        return found;
    }

    TEST_F(UIMRXFrames, KeyFunctionsAreBoundPerFrameAndMode)
    {
        // The expected text is composed from the enum value in the same way as in describe(), so
        // it follows the enum if its numbering changes.
        const std::string clear = "member " + std::to_string(static_cast<int>(EKeyAction::eClearStitchSettings)) + " 0";
        const std::string setMode31 = "member " + std::to_string(static_cast<int>(EKeyAction::eControlSetMode)) + " 31";
        const std::string selectValue
            = "member " + std::to_string(static_cast<int>(EKeyAction::eSelectControlValue)) + " 1";
        // Rows come partly in contrasting pairs: the same key is bound in one mode and must be
        // unbound in another. Key 86 on the sewing frame, for example, means the previous system
        // mode in (0, 108) but nothing in (0, 1), while key 17 is the reverse.
        const SBindingCase cases[] = {
            { "sewing", 0, 108, 86, "previous system mode" },
            { "sewing", 0, 108, 17, "unbound" },
            { "sewing", 0, 1, 17, clear.c_str() },
            { "sewing", 0, 1, 86, "unbound" },
            { "sewing", 0, 1, 46, "(3, 187)" },
            { "vsr", 6, 0, 17, clear.c_str() },
            { "vsr", 6, 0, 86, "unbound" },
            { "vsr", 0, 5, 86, "previous system mode" },
            { "vsr", 0, 6, 17, "unbound" },
            { "embroidery", 1, 0, 19, selectValue.c_str() },
            { "embroidery", 7, 157, 19, "unbound" },
            { "embroidery", 7, 157, 86, "previous system mode" },
            { "embroidery", 1, 0, 86, "unbound" },
            { "embroidery", 1, 0, 22, setMode31.c_str() },
            { "embroidery", 1, 0, 38, "(1, 214)" },
            { "setup", 3, 1, 18, "previous run mode" },
            { "setup", 3, 1, 46, "previous run mode" },
            { "setup", 3, 1, 22, "(1, 0)" },
        };
        for (const SBindingCase& c : cases) {
            const std::string frame = c.frame;
            std::string found;
            if (frame == "sewing")
                found = boundAfterInit<CSewDouble<CUISubAppSewing>>(c);
            else if (frame == "vsr")
                found = boundAfterInit<CSewDouble<CUISubAppVSR>>(c);
            else if (frame == "embroidery")
                found = boundAfterInit<CEbyDouble>(c);
            else
                found = boundAfterInit<CStpDouble>(c);
            // The left side is a std::string, so the texts are compared and not the pointers. A
            // mismatch is reported with its row and the loop goes on to the remaining rows.
            EXPECT_EQ(found, c.expected) << c.frame << " (" << c.runMode << ", " << c.subMode << ") key "
                                         << c.keyFunction;
        }
    }

    TEST_F(UIMRXFrames, TheServiceFrameBindsNothing)
    {
        CSrcDouble service;
        ASSERT_TRUE(service.create());
        service.init(2, 0);
        EXPECT_TRUE(service.bound.empty());
        // Run mode 4 is checked directly on the binding table, without building a second frame.
        EXPECT_TRUE(keyBindings(EFrame::eService, 4, 0).empty());
        service.finish();
    }

    TEST_F(UIMRXFrames, SewingHoldsTheOffsetKeysAndSetsItsViewSettings)
    {
        CSewDouble<CUISubAppSewing> sewing;
        ASSERT_TRUE(sewing.create());
        sewing.init(0, 1);
        // The factory is present after init() although the window log below shows no suffix, so it
        // was registered only once the sewing screen had been built.
        EXPECT_NE(UICSew::IUICSewWinSolvaro::IFactory::getFactory(), nullptr);
        ASSERT_EQ(sewing.repeats.size(), 2U);
        // Function 6 steps the offset down until 8 arrives, and function 7 steps it up until 9
        // arrives, both with a period of 300 ms.
        EXPECT_EQ(describe(sewing.repeats.at("6/8/300")), "offset 214 -0.200000");
        EXPECT_EQ(describe(sewing.repeats.at("7/9/300")), "offset 214 0.200000");
        EXPECT_EQ(sewing.log, "base init;keys on;");
        EXPECT_EQ(windowLog, "sewing built;");
        const auto& s = sewing.settings;
        EXPECT_EQ(s.snapshotWidth, 270);
        EXPECT_EQ(s.snapshotHeight, 30);
        EXPECT_EQ(s.thumbnailWidth, 80);
        EXPECT_EQ(s.thumbnailHeight, 60);
        EXPECT_TRUE(s.personalFolderSelection);
        // The four components are copied into vectors so that EXPECT_EQ compares the elements and
        // prints them on a mismatch; comparing the arrays themselves would compare addresses.
        EXPECT_EQ(std::vector<int>(s.colourA, s.colourA + 4), (std::vector<int> { 250, 250, 250, 0 }));
        EXPECT_EQ(std::vector<int>(s.colourB, s.colourB + 4), (std::vector<int> { 255, 0, 0, 0 }));
        EXPECT_EQ(s.number, 0);
        EXPECT_FALSE(s.flag);
        EXPECT_FLOAT_EQ(s.scaleXStep, 1.0F);
        EXPECT_TRUE(s.scaleXStepSet);
        // The same static function answers for both sewing frames, and the snapshot width depends
        // on the frame: 550 here against the 270 checked above.
        EXPECT_EQ(CUISubAppSewing::viewSettings(EFrame::eStitchRegulator).snapshotWidth, 550);

        // Starts from an empty log, so the long string below holds only the five calls that
        // follow.
        sewing.log.clear();
        sewing.beforeSystemDialog();
        sewing.afterSystemDialog();
        sewing.onEnterSetup();
        sewing.onExitSetup();
        sewing.onStartRunMode(0, 1);
        // The system dialog switches the keys off and on again. Entering setup logs transition 1
        // before the keys go off, and leaving it logs transition 0 before they come back. The
        // run-mode entry reaches the base first and then selects the start category.
        EXPECT_EQ(sewing.log,
            "keys off;keys on;transition 1;keys off;transition 0;keys on;base run mode 0,1;start category 1;");
        sewing.deinit();
        EXPECT_EQ(UICSew::IUICSewWinSolvaro::IFactory::getFactory(), nullptr);
        // The close is logged without the factory suffix, so the factory was already withdrawn
        // when the window closed.
        EXPECT_EQ(windowLog, "sewing built;sewing closed;");
        sewing.finish();
    }

    TEST_F(UIMRXFrames, TheStitchRegulatorKeepsItsKeysAroundTheBoxes)
    {
        CSewDouble<CUISubAppVSR> vsr;
        ASSERT_TRUE(vsr.create());
        // The regulator models are set up by create() itself; init() is not called in this test.
        EXPECT_EQ(vsr.log, "regulator models;");
        vsr.log.clear();
        vsr.beforeSystemDialog();
        vsr.afterSystemDialog();
        // The same two calls log "keys off;keys on;" on the sewing frame, so an empty log proves
        // that the keys are left alone.
        EXPECT_EQ(vsr.log, "");
        vsr.onStartRunMode(6, 0);
        // No start category follows the base call, unlike on the sewing frame.
        EXPECT_EQ(vsr.log, "base run mode 6,0;");
        vsr.finish();
    }

    TEST_F(UIMRXFrames, BothSewingFramesAnswerOnTheBusAsTheSewingFamily)
    {
        // Neither frame is created or initialised, as the name is available from construction on.
        CSewDouble<CUISubAppSewing> sewing;
        CSewDouble<CUISubAppVSR> vsr;
        EXPECT_EQ(sewing.getName(), "UISubAppSewing");
        EXPECT_EQ(vsr.getName(), "UISubAppSewing");
    }

    TEST_F(UIMRXFrames, TheOtherFramesAnswerOnTheBusAsTheirFamilies)
    {
        CEbyDouble embroidery;
        CSrcDouble service;
        CStpDouble setup;
        EXPECT_EQ(embroidery.getName(), "UISubAppEmbroidery");
        EXPECT_EQ(service.getName(), "UISubAppService");
        EXPECT_EQ(setup.getName(), "UISubAppSetup");
    }

    TEST_F(UIMRXFrames, AFailingBaseSetUpFailsTheFrame)
    {
        CSewDouble<CUISubAppSewing> sewing;
        sewing.baseFails = true;
        EXPECT_FALSE(sewing.create());
        // A failed create() must leave no window behind that a caller could go on to use.
        EXPECT_EQ(sewing.getWindow(), nullptr);
    }

    TEST_F(UIMRXFrames, EmbroiderySettingsAndRunModeEntry)
    {
        CEbyDouble embroidery;
        ASSERT_TRUE(embroidery.create());
        // The option is global and could still be set from elsewhere. Clearing it first makes sure
        // that the value seen after init() was set by init(), and it is cleared again afterwards
        // so that it does not leak into other tests.
        UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepScrollButtons, false);
        embroidery.init(1, 0);
        EXPECT_TRUE(UIF::CUIFList::hasGlobalOption(UIF::CUIFList::kOptionKeepScrollButtons));
        UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepScrollButtons, false);
        EXPECT_EQ(embroidery.settings, (UICEby::CUICEbyApp::SSettings { true, false, 90, 90 }));
        EXPECT_EQ(embroidery.catalogParameter, 195);
        // Initialising does not build the embroidery screen; that waits for the run-mode entry
        // below. The sewing frame, in contrast, has its screen built after init().
        EXPECT_EQ(windowLog, "");
        embroidery.onStartRunMode(1, 0);
        EXPECT_EQ(windowLog, "embroidery built;");
        embroidery.log.clear();
        embroidery.onExitSetup();
        // The base leaves setup before the keys are enabled again.
        EXPECT_EQ(embroidery.log, "base exit setup;keys on;");
        embroidery.finish();
    }

    TEST_F(UIMRXFrames, ServiceAndProductionTestSetTheSubModeModel)
    {
        struct SCase {
            std::int32_t runMode;
            std::int32_t subMode;
            const char* log;
            const char* windows;
        };
        // In run mode 4 a sub-mode of 0 is turned into model 2, while 3 is passed on unchanged, as
        // is 7 in run mode 2. The base still receives the original pair, so the first row logs
        // model 2 but "4,0". The other screen is closed before the wanted one is built.
        const SCase cases[] = {
            { 4, 0, "sub-mode model 2;base run mode 4,0;", "service closed;ptpam built;" },
            { 4, 3, "sub-mode model 3;base run mode 4,3;", "service closed;ptpam built;" },
            { 2, 7, "sub-mode model 7;base run mode 2,7;", "ptpam closed;service built;" },
        };
        for (const SCase& c : cases) {
            // The window log belongs to the fixture and would otherwise carry the previous row's
            // entries. Even a fresh frame logs a close, because the window double writes its entry
            // whether or not it was built.
            windowLog.clear();
            CSrcDouble service;
            ASSERT_TRUE(service.create());
            service.onStartRunMode(c.runMode, c.subMode);
            EXPECT_EQ(service.log, c.log) << c.runMode << "," << c.subMode;
            EXPECT_EQ(windowLog, c.windows) << c.runMode << "," << c.subMode;
            service.finish();
        }
    }

    TEST_F(UIMRXFrames, SetupCalibratesTheTouchScreenInItsRunModeAndBuildsNoScreen)
    {
        CStpDouble setup;
        ASSERT_TRUE(setup.create());
        setup.onStartRunMode(5, 0);
        EXPECT_EQ(setup.log, "base run mode 5,0;touch calibration;");
        // Run mode 5 starts the calibration after the base call and builds no screen. The same
        // frame builds the setup screen once it enters (3, 1), so the empty log is due to the run
        // mode.
        EXPECT_EQ(windowLog, "");
        setup.onStartRunMode(3, 1);
        EXPECT_EQ(windowLog, "setup built;");
        setup.finish();
    }

    TEST_F(UIMRXFrames, WithoutARegisteredWindowNothingIsBuilt)
    {
        // Replaces the creator that SetUp() registered for this kind. The run-mode entry and
        // deinit() must then both cope with having no window.
        IUISubAppWindow::registerCreator(IUISubAppWindow::eSetup, nullptr);
        CStpDouble setup;
        ASSERT_TRUE(setup.create());
        setup.onStartRunMode(3, 1);
        setup.deinit();
        EXPECT_EQ(windowLog, "");
        setup.finish();
    }

    // The sewing frame over a real key-function delegator, as the family
    // base will hold it.
    class CDelegatingSewing : public CSewDouble<CUISubAppSewing> {
    public:
        explicit CDelegatingSewing(UICUtil::CUIVFMActionDelegator& delegator)
            : mDelegator(delegator)
        {
        }
        void bindRepeat(std::uint16_t press, std::uint16_t release, std::uint32_t ms, UICI::IUIAction* action) override
        {
            // Goes to the delegator instead of the recording map, so repeats stays empty in this
            // double.
            mDelegator.addRepeatAction(press, release, ms, action);
        }
        // Writes nothing to the log, which is why "keys on;" is missing from the log expected of
        // this double.
        void setKeyFunctionsEnabled(bool enabled) override { mDelegator.setActionsEnabled(enabled); }

    private:
        UICUtil::CUIVFMActionDelegator& mDelegator;
    };

    // Receives the outcome of the delegator's initialisation, which these tests do not look at. As
    // a member of the fixture it stays alive while the token may still refer to it.
    class CTop : public UICI::IUIConfirmationCB {
    public:
        void onUIConfirmDone() override {}
        void onUIConfirmFailed() override {}
    };

    class UIMRXSewingKeys : public MachineTest::CMachineFixture {
    protected:
        void SetUp() override
        {
            CMachineFixture::SetUp();
            // The last system mode is kept outside the fixture, so it is cleared both before and
            // after a test to keep the tests independent.
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            std::vector<std::pair<std::uint16_t, std::vector<std::uint16_t>>> entries;
            std::uint16_t key = 1;
            // Gives each function one key of its own, counting up from 1: function 6 gets key 1
            // and function 9 gets key 4.
            for (std::uint16_t function : { 6, 7, 8, 9 })
                entries.push_back({ function, { key++ } });
            mPersistence->stored[VFM::CKeyCodeMap::kClassName] = UICI::test::keyCodeMapXml(entries);
            // Dropped only after the new map has been stored and before the delegator is made, so
            // that a key map kept from an earlier test is not used further.
            VFM::CKeyCodeMap::release();
            onThread([this] {
                mOwner = std::make_unique<PARI::test::COwner>();
                mOwner->listenToParameter(PARI::SEW_OFFSET_X, true);
                mDelegator = std::make_unique<UICUtil::CUIVFMActionDelegator>();
                ASSERT_TRUE(mDelegator->create());
                ASSERT_TRUE(mDelegator->startBehavior(thread()));
                mDelegator->initialize(new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), &mTop));
            });
            // The needle offset starts at 1.0, the value from which the steps in the tests are
            // reckoned.
            mNotifier.send(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_OFFSET_X, new PARI::CVariant(1.0F))));
            mNotifier.send(PARI::CParameterPtr(new PARI::CParameter(
                static_cast<PARI::PARAM_ID>(CUISubAppSewing::kMaxHistoryStitches), new PARI::CVariant(std::int32_t { 7 }))));
            // Lets both parameter messages arrive before the frame is made, because init() hands
            // on the history capacity, which must be known by then.
            oxf::test::settle();
            onThread([this] {
                mSewing = std::make_unique<CDelegatingSewing>(*mDelegator);
                ASSERT_TRUE(mSewing->create());
                mSewing->init(0, 1);
            });
        }
        void TearDown() override
        {
            onThread([this] {
                // The frame reaches the delegator by reference, so it is finished while the
                // delegator still exists. The frame object is destroyed after the delegator, and
                // its destructor must therefore not call it.
                mSewing->finish();
                mDelegator->terminate();
                mDelegator.reset();
                mSewing.reset();
                mOwner.reset();
            });
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            VFM::CKeyCodeMap::release();
            CMachineFixture::TearDown();
        }
        void fire(std::int32_t function)
        {
            mFunctions.send(function);
            // Waits until the message has been worked through, so a test can read the resulting
            // requests straight after fire().
            oxf::test::settle();
        }
        // The offset requests since the last call, as their values.
        std::vector<std::string> requests()
        {
            std::vector<std::string> values;
            for (const PARI::test::CSeen& seen : mOwner->take())
                values.push_back(seen.value);
            return values;
        }

        CTop mTop;
        VFMI::CMsgVFMVirtualFunction::Sender mFunctions;
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender mNotifier;
        std::unique_ptr<PARI::test::COwner> mOwner;
        std::unique_ptr<UICUtil::CUIVFMActionDelegator> mDelegator;
        std::unique_ptr<CDelegatingSewing> mSewing;
    };

    TEST_F(UIMRXSewingKeys, TheHistoryCapacityIsHandedOnAfterTheBaseInitialised)
    {
        // The 7 is the capacity sent in SetUp(), and its place in the log shows that it is handed
        // on after the base initialisation.
        EXPECT_EQ(mSewing->log, "base init;history 7;");
    }

    TEST_F(UIMRXSewingKeys, HoldingTheOffsetKeysStepsTheNeedleOffsetUntilTheirRelease)
    {
        // Half a tick into the delegator's timer period.
        advance(50);
        fire(6);
        // One step down from 1.0 gives 0.8. The repeats request 0.8 again instead of 0.6, because
        // the owner only records requests and no changed value is sent back, so each step starts
        // from 1.0. The trailing space is part of the recorded text.
        const std::vector<std::string> lower { "8.000000e-01 " };
        EXPECT_EQ(requests(), lower) << "at once";
        // With the press half-way between ticks 100 ms apart, ticks fall 50, 150, 250 and 350 ms
        // after it. The checks at 340 and 400 ms enclose the tick at 350, so no result hangs on a
        // tick at the very moment of a check.
        advance(340);
        EXPECT_TRUE(requests().empty()) << "not before 400 ms";
        advance(60);
        EXPECT_EQ(requests(), lower) << "400 ms";
        advance(300);
        EXPECT_EQ(requests(), lower) << "700 ms";
        advance(300);
        EXPECT_EQ(requests(), lower) << "1000 ms";
        fire(8);
        // Long enough for three more repeats of 300 ms, so an empty list shows that function 8
        // really ended the repetition.
        advance(1000);
        EXPECT_TRUE(requests().empty()) << "released";

        fire(7);
        // One step up from the unchanged 1.0 gives 1.2.
        EXPECT_EQ(requests(), (std::vector<std::string> { "1.200000e+00 " }));
        fire(9);
        advance(1000);
        EXPECT_TRUE(requests().empty());
        EXPECT_TRUE(takeAssertions().empty());
    }

} // namespace
} // namespace UIMRX
