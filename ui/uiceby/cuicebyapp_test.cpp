/*
 * Tests the embroidery sub-application's common base by deriving a small concrete application from
 * it and driving that on a worker thread. A fixture installs the process-wide managers, builds the
 * application through make(), and takes it down again in the reverse sense: deinitialize, finish,
 * destroy. Test bodies send application calls through ui() and read the results afterwards through
 * models, the catalogue or captured locals. Later tests put a window on top of the application to
 * reach the objects that windows share, namely the colour wheel and the shaper. One test needs no
 * application at all, because it checks a purely geometric static function.
 */
#include "ui/uiceby/cuicebyapp.h"

#include "embroidery/hgd/choopmgr.h"
#include "embroidery/testing/choopstore.h"
#include "embroidery/uepexp/cuepexpmgr.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "persistence/sdd/cdevicemgr.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uiceby/cuiactionebyadddesign.h"
#include "ui/uiceby/cuiactionebyadjustthreadtension.h"
#include "ui/uiceby/cuiactionebycalibrate.h"
#include "ui/uiceby/cuiactionebychangestitchsettings.h"
#include "ui/uiceby/cuiactionebychangethreadbrand.h"
#include "ui/uiceby/cuiactionebycheckdesignbottomleft.h"
#include "ui/uiceby/cuiactionebycheckdesignbottomright.h"
#include "ui/uiceby/cuiactionebycheckdesigncenter.h"
#include "ui/uiceby/cuiactionebycheckdesignoutline.h"
#include "ui/uiceby/cuiactionebycheckdesigntopleft.h"
#include "ui/uiceby/cuiactionebycheckdesigntopright.h"
#include "ui/uiceby/cuiactionebydeletedesign.h"
#include "ui/uiceby/cuiactionebyeditdesign.h"
#include "ui/uiceby/cuiactionebyendlessfillhoop.h"
#include "ui/uiceby/cuiactionebyescape.h"
#include "ui/uiceby/cuiactionebygotouserstitch.h"
#include "ui/uiceby/cuiactionebyinitstitchdata.h"
#include "ui/uiceby/cuiactionebymovehoop.h"
#include "ui/uiceby/cuiactionebymovehooptodefinedposition.h"
#include "ui/uiceby/cuiactionebymovehooptothreadingposition.h"
#include "ui/uiceby/cuiactionebynewdesign.h"
#include "ui/uiceby/cuiactionebyok.h"
#include "ui/uiceby/cuiactionebyparkmodule.h"
#include "ui/uiceby/cuiactionebypositiondesign.h"
#include "ui/uiceby/cuiactionebysavedesign.h"
#include "ui/uiceby/cuiactionebyselectdesignbynumber.h"
#include "ui/uiceby/cuiactionebyselecthoop.h"
#include "ui/uiceby/cuiactionebyskipstitches.h"
#include "ui/uiceby/cuiactionebystartshaper.h"
#include "ui/uiceby/cuiactionebystitchout.h"
#include "ui/uiceby/cuiactionebytransformdesign.h"
#include "ui/uiceby/cuiactionebyundoskipstitches.h"
#include "ui/uiceby/cuiactionebywait.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uiceby/cuicebyendlesseby.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/cuicebymodelincrementknobactions.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uiceby/cuicebysolvaro.h"
#include "ui/uiceby/cuicebythreadbrand.h"
#include "ui/uiceby/cundoredocontrol.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuiactionsaverestoreparams.h"
#include "ui/uicutil/cuimodelsymrunmode.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uiceby/cuicebycolorwheel.h"
#include "ui/uiceby/cuicebywinmain.h"
#include "ui/uiceby/cuicebyshaper.h"
#include "trace/testing/ctestfilecontainer.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cobj2bytestream.h"
#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/idesign.h"
#include "ui/testing/cuifkitfixture.h"
#include "embroidery/uepi/citeratoraccess.h"
#include "embroidery/uepi/csimplestitchiterator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace UICEby {
namespace {

    // The base template takes its action type as a parameter, so the test application has to
    // supply one of its own.
    enum class EAction {
        eChangeMode,
        eSelectControlValue,
        eControlSetMode,
        eStitchOut,
        eMoveHoop,
        eCheckDesignOutline,
        ePositionDesign,
        eCheckDesignCentre,
        eOther
    };

    // The embroidery family base over the plain sub-application, with its
    // steps reachable.
    class CEbyApp : public CUICEbyAppT<UICI::IUISubApp, EAction> {
    public:
        using CUICEbyAppT::CUICEbyAppT;
        // make() treats a false result as a fatal failure, so whatever createBase() reports
        // reaches the test unchanged.
        bool create() override { return createBase(); }
        void run(std::int32_t runMode, std::int32_t subMode) { runModeEnteredBase(runMode, subMode); }
        // Belongs after the container has been deinitialized and before the application is
        // destroyed; both teardown sequences below keep that order.
        void finish() { terminateChildren(); }

    protected:
        void doInitialize(UICI::CUIConfirmationTokenPtr token) override { initializeBase(token); }
        void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override { deinitializeBase(token); }
    };

    // Builds a predicate on the dynamic type. Because it uses dynamic_cast, an object of a class
    // derived from T also passes, and a null pointer fails.
    template <class T> std::function<bool(UICI::IUIThing*)> isA()
    {
        return [](UICI::IUIThing* thing) { return dynamic_cast<T*>(thing) != nullptr; };
    }

    // Replaces the real free stitch count with a constant, so the room reported to the code under
    // test does not shrink as tests add designs.
    class CTestUepMGR : public UEPExp::CUepExpMGR {
    public:
        std::int32_t getFreeStitchCount() override { return 1000000; }
    };

    // Owns the objects behind several process-wide instances. Whatever SetUp installs must be
    // removed again, or the next test would start with a pointer into a fixture that has gone.
    class EbyApp : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            // Must come before the base SetUp, so that the base never starts with an instance left
            // behind by an earlier test.
            if (OSSI::hasInstance())
                OSSI::deleteInstance();
            CParameterMessagesTest::SetUp();
            // Only the address of a member is registered. The fixture keeps ownership, and
            // TearDown clears the registration with the same pointer while the member is still
            // alive.
            MSBI::IMsgBusMGR::registerInstance(&busManager);
            // These four calls clear static state that outlives a test: the hoop manager, the
            // condition registry, the last system mode and the embroidery settings. Without them a
            // result could depend on which test ran before.
            HGD::CHoopMgr::resetInstance();
            CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            CUICEbySettings::reset();
            // No smart pointer in the fixture holds this object; the matching call is
            // deleteInstance() in TearDown.
            UEPI::IUepMGR::setInstance(new CTestUepMGR());
            store = std::make_unique<HGD::test::CHoopStore>();
            devices = std::make_unique<SDD::CDeviceMGR>();
            // The manager is lent, not handed over: the unique_ptr keeps ownership, so the
            // instance has to be cleared before the pointer is reset.
            SDDI::IDeviceMGR::setInstance(devices.get());
            atEnd([this] {
                // The check is needed because a test may already have destroyed its application,
                // as the run mode test does, and a test that fails early may not have one.
                // Deinitializing, finishing and destroying run as separate ui() calls, with a
                // settle after the first two.
                if (app) {
                    ui([this] { app->getContainer().deinitialize(UICI::CUIConfirmationTokenPtr()); });
                    oxf::test::settle();
                    ui([this] { app->finish(); });
                    oxf::test::settle();
                    ui([this] { app.reset(); });
                }
                // Cleared while the object still exists and only then destroyed, so the global
                // instance does not dangle in between. The application is gone by now, so its
                // parts cannot ask for a device any more.
                SDDI::IDeviceMGR::clearInstance(devices.get());
                devices.reset();
            });
        }
        void TearDown() override
        {
            // The base is torn down first, while the managers installed by SetUp are still
            // registered; they are removed afterwards.
            CParameterMessagesTest::TearDown();
            UEPI::IUepMGR::deleteInstance();
            HGD::CHoopMgr::resetInstance();
            store.reset();
            MSBI::IMsgBusMGR::clearInstance(&busManager);
            CUICEbySettings::reset();
        }
        // Callers count on the work being finished when this returns. device(), for example,
        // captures a local string by reference and returns it straight after the call.
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }

        // Made and set up, and with start taken through the life cycle to
        // running.
        void make(bool start = true)
        {
            // The steps build on one another: the application creates its parts, the container
            // creates the children, and relations are resolved once all of them exist. An ASSERT
            // in here leaves only the lambda, not the calling test.
            ui([this, start] {
                app = std::make_unique<CEbyApp>(worker.thread.get());
                ASSERT_TRUE(app->create());
                UICI::CUIThingContainer& children = app->getContainer();
                ASSERT_TRUE(children.create());
                ASSERT_TRUE(children.resolveRelations());
                // With start false the children exist and know one another but have not entered
                // their life cycle. That is enough for tests which look at structure, settings or
                // direct calls.
                if (!start)
                    return;
                // Behaviour is started on the worker's own thread, the same one that ui() uses,
                // and comes before initialize and start.
                ASSERT_TRUE(children.startBehavior(worker.thread.get()));
                children.initialize(UICI::CUIConfirmationTokenPtr());
                children.start();
            });
            oxf::test::settle();
        }
        std::string device()
        {
            std::string name;
            ui([&] {
                // The text may be null, and constructing a std::string from a null pointer is
                // undefined, so null becomes an empty string.
                const char* text = app->getParts().getCatalog()->getDeviceNameText();
                name = text != nullptr ? text : "";
            });
            return name;
        }
        float setupActive()
        {
            // The setup model is expected to hold 0 or 1, so -1 in a failure message means that
            // the value was never read.
            float value = -1.0F;
            ui([&] { value = app->getParts().getSetupActiveModel()->getValue(); });
            return value;
        }

        UICI::test::CBusMGR busManager;
        std::unique_ptr<HGD::test::CHoopStore> store;
        std::unique_ptr<SDD::CDeviceMGR> devices;
        // Declared last so that it is destroyed first: members go in reverse order, and the
        // application uses the managers above it.
        std::unique_ptr<CEbyApp> app;
    };

    TEST_F(EbyApp, TheSetUpMakesThePartsInTheirOrderAndConfiguresTheCatalogue)
    {
        make(false);
        // The position in this table is the expected child index, counted from 0. A part added to
        // the application needs an entry at the same place, and one added before the two
        // defined-position actions also shifts the indices 25 and 26 used below.
        const std::vector<std::function<bool(UICI::IUIThing*)>> order = {
            isA<CUICEbyCombinedDesign>(),
            isA<CUICEbyThreadBrand>(),
            isA<CUICEbyModelHoop>(),
            isA<UICUtil::CUIStorageDeviceCatalog>(),
            isA<CUICEbyDrawer>(),
            isA<CUICEbyEndlessEby>(),
            isA<CUICEbyControl>(),
            isA<CUICEbyModelIncrementKnobActions>(),
            isA<CUIActionEbyOK>(),
            isA<CUIActionEbyEscape>(),
            isA<CUIActionEbyEditDesign>(),
            isA<CUIActionEbyNewDesign>(),
            isA<CUIActionEbyAddDesign>(),
            isA<CUIActionEbyEndlessFillHoop>(),
            isA<CUIActionEbyCheckDesignOutline>(),
            isA<CUIActionEbyCheckDesignTopLeft>(),
            isA<CUIActionEbyCheckDesignTopRight>(),
            isA<CUIActionEbyCheckDesignBottomLeft>(),
            isA<CUIActionEbyCheckDesignBottomRight>(),
            isA<CUIActionEbyCheckDesignCenter>(),
            isA<CUIActionEbyStitchOut>(),
            isA<CUIActionEbySelectDesignByNumber>(),
            isA<CUIActionEbySkipStitches>(),
            isA<CUIActionEbyGoToUserStitch>(),
            isA<CUIActionEbyUndoSkipStitches>(),
            isA<CUIActionEbyMoveHoopToDefinedPosition>(),
            isA<CUIActionEbyMoveHoopToDefinedPosition>(),
            isA<CUIActionEbyMoveHoopToThreadingPosition>(),
            isA<CUIActionEbyMoveHoop>(),
            isA<CUIActionEbyInitStitchData>(),
            isA<CUIActionEbyWait>(),
            isA<CUIActionEbyAdjustThreadTension>(),
            isA<CUIActionEbySaveDesign>(),
            isA<CUIActionEbyDeleteDesign>(),
            isA<CUIActionEbyChangeThreadBrand>(),
            isA<CUIActionEbyChangeStitchSettings>(),
            isA<CUIActionEbySelectHoop>(),
            isA<CUIActionEbyStartShaper>(),
            isA<CUIActionEbyPositionDesign>(),
            isA<UICUtil::CUIVFMActionDelegator>(),
            isA<UICUtil::CUIActionInvokeSYMModeFactory>(),
            isA<UICUtil::CUIActionSaveRestoreParams>(),
            isA<CUIActionEbyCalibrate>(),
            isA<CUIActionEbyParkModule>(),
            isA<UICUtil::CUIModelSYMRunMode>(),
            isA<UICUtil::CUIModelSYMSubMode>(),
            isA<UICUtil::CUIModelSYMPreviousRunMode>(),
            isA<CUICEbySolvaroThing>(),
            isA<UICUtil::CUIModelValue>(),
        };
        ui([&] {
            CUICEbyAppParts& parts = app->getParts();
            const std::vector<UICI::IUIThing*>& children = app->getContainer().getThings();
            // Compares pointers, so the container must hold the very objects the parts list names,
            // in the same order.
            ASSERT_EQ(children, parts.getChildren());
            // Fatal on purpose: the loop below indexes children by the table's size and would read
            // past the end if there were fewer children.
            ASSERT_EQ(children.size(), order.size());
            // The failure message prints the dynamic type actually found, which shows at once
            // whether an entry is missing or two have been swapped.
            for (std::size_t i = 0; i < order.size(); ++i)
                EXPECT_TRUE(order[i](children[i])) << "child " << i << " is " << typeid(*children[i]).name();
            // Both entries have the same type, so the table cannot tell them apart. Identity and
            // position id (0, then 1) settle which is which.
            EXPECT_EQ(children[25], parts.getActionMoveHoopToDefinedPosition0());
            EXPECT_EQ(children[26], parts.getActionMoveHoopToDefinedPosition1());
            EXPECT_EQ(parts.getActionMoveHoopToDefinedPosition0()->getPositionId(), 0);
            EXPECT_EQ(parts.getActionMoveHoopToDefinedPosition1()->getPositionId(), 1);

            UICUtil::CUIStorageDeviceCatalog* catalog = parts.getCatalog();
            EXPECT_EQ(catalog->getEntryDisplayProperty(), PARI::ZEL_THUMBNAIL);
            EXPECT_EQ(catalog->getKeyProperty(), PARI::ZEL_CATALOG_NODE_INDEX);
            // Only the lowest option bit is checked; other bits may be set without failing the
            // test.
            EXPECT_EQ(catalog->getOptions() & 1U, 1U);
            EXPECT_EQ(catalog->getCatalogCB(), parts.getControl());
            EXPECT_EQ(parts.getSetupActiveModel()->getValue(), 0.0F);
            EXPECT_EQ(parts.getSetupActiveModel()->getMax(), 1.0F);
            EXPECT_EQ(app->getName(), "UISubAppEmbroidery");

            // This action is made on request and is not among the children, so the caller owns it
            // and the unique_ptr deletes it. The number passed in comes back as its kind.
            std::unique_ptr<CUIActionEbyTransformDesign> transform(app->createActionTransformDesign(8));
            ASSERT_NE(transform, nullptr);
            EXPECT_EQ(transform->getKind(), 8);
        });
    }

    TEST_F(EbyApp, TheSettingsAreTheProcessWideOnes)
    {
        make(false);
        ui([this] {
            // The names differ between the two sides: variant arrives as detailedStopLayerDisplay,
            // and the preview size as the thumbnail size. The values are read back through the
            // static accessor, not through the application, which shows that they are shared.
            app->setSettings({ .variant = true, .secondFlag = false, .previewWidth = 90, .previewHeight = 90 });
            app->setCatalogSelectionParameter(195);
        });
        EXPECT_TRUE(CUICEbySettings::get().detailedStopLayerDisplay);
        EXPECT_EQ(CUICEbySettings::get().thumbnailWidth, 90);
        EXPECT_EQ(CUICEbySettings::get().thumbnailHeight, 90);
    }

    TEST_F(EbyApp, TheRunModeEntryOpensTheTestOrTheUserDesigns)
    {
        struct SCase {
            std::int32_t subMode;
            const char* device;
        };
        const SCase cases[] = {
            { 156, "EmbroideryTestDesigns" },
            { 157, "EmbroideryUserDesigns" },
        };
        // A fresh application is needed for both cases because a catalogue that already shows a
        // folder keeps it. With one application, the second case would still report
        // EmbroideryTestDesigns.
        for (const SCase& c : cases) {
            make();
            ui([&] { app->run(1, c.subMode); });
            oxf::test::settle();
            EXPECT_EQ(device(), c.device) << c.subMode;
            // The models store floats, so sub mode 156 is compared as 156.0F.
            ui([&] {
                EXPECT_EQ(app->getParts().getRunModeModel()->getValue(), 1.0F);
                EXPECT_EQ(app->getParts().getSubModeModel()->getValue(), static_cast<float>(c.subMode));
            });
            // Entered again with a folder shown: the catalogue keeps it.
            ui([&] { app->run(1, 157); });
            oxf::test::settle();
            EXPECT_EQ(device(), c.device) << c.subMode;
            // The same sequence as in the fixture's end step, done here so that the next make()
            // does not replace a live application. After the last round app is null and the
            // fixture's step skips it.
            ui([this] { app->getContainer().deinitialize(UICI::CUIConfirmationTokenPtr()); });
            oxf::test::settle();
            ui([this] { app->finish(); });
            oxf::test::settle();
            ui([this] { app.reset(); });
        }
    }

    TEST_F(EbyApp, SetupOpenAndClosedMovesTheSetupModelAndReloadsTheFolder)
    {
        make();
        ui([this] { app->run(1, 157); });
        oxf::test::settle();
        // No settle follows: the setup model must already be 1 when the call returns. Leaving
        // setup is given a settle before it is checked.
        ui([this] { app->setTransition(1); });
        EXPECT_EQ(setupActive(), 1.0F);
        ui([this] { app->exitSetupBase(); });
        oxf::test::settle();
        EXPECT_EQ(setupActive(), 0.0F);
        EXPECT_EQ(device(), "EmbroideryUserDesigns");
    }

    class CWindow : public CUICEbyWinMain {
    public:
        using CUICEbyWinMain::CUICEbyWinMain;
        // Does nothing, so a close request cannot reach the base window's handling while the
        // window is a local variable of a test.
        void close() override {}
    };

    // Records the boxes and keeps every design.
    class CBoxes : public UICUtil::IUIWinMsgBox::IFactory {
    public:
        // Holds a reference to the caller's list, so the list must outlive the installed factory.
        // The delete test uninstalls the factory before its list goes out of scope.
        explicit CBoxes(std::vector<std::int32_t>& shown)
            : mShown(shown)
        {
        }
        // Shows nothing and answers at once with 1, so the calling code never waits for a user.
        // The output pointer is left untouched.
        std::int32_t createAndShow(std::int32_t type, const std::string&, const PARI::CParameterPtr&,
            UICUtil::IUIWinMsgBox**, const std::string&) override
        {
            mShown.push_back(type);
            return 1;
        }

    private:
        std::vector<std::int32_t>& mShown;
    };

    TEST_F(EbyApp, TheWindowHandsOutThePartsAndOneColourWheel)
    {
        make(false);
        ui([this] {
            CWindow first(*app);
            CWindow second(*app);
            const CUICEbyAppParts& parts = app->getParts();
            EXPECT_EQ(first.getControl(), parts.getControl());
            EXPECT_EQ(first.getDocument(), parts.getDocument());
            EXPECT_EQ(first.getEndlessEby(), parts.getEndless());
            EXPECT_EQ(first.getThreadBrand(), parts.getThreadBrand());
            EXPECT_EQ(first.getActionStitchOut(), parts.getActionStitchOut());
            EXPECT_EQ(first.getStorageDeviceCatalog(), parts.getCatalog());
            EXPECT_EQ(first.getSetupActiveModel(), parts.getSetupActiveModel());
            EXPECT_EQ(first.getDesignNumberText(), parts.getControl()->getDesignNumberTextModel());
            UICI::CUIParamAdapter* tension = first.getParamAdapter(PARI::EBY_THREAD_TENSION);
            ASSERT_NE(tension, nullptr);
            tension->addRef();
            tension->release();
            CUICEbyColorWheel* wheel = first.getColorWheel();
            ASSERT_NE(wheel, nullptr);
            // Asking twice, and asking from another window, must give the same pointer: the wheel
            // belongs to the windows jointly.
            EXPECT_EQ(first.getColorWheel(), wheel);
            EXPECT_EQ(second.getColorWheel(), wheel);
            // Shared objects are given up by this static call rather than by a window's
            // destructor, so a test that asks for one has to make the call itself.
            CUICEbyWinMain::releaseSharedObjects();
        });
    }

    TEST_F(EbyApp, TheDeleteGestureRunsOnlyBesideTheWidget)
    {
        make(false);
        std::vector<std::int32_t> shown;
        ui([&] {
            UICUtil::IUIWinMsgBox::installFactory(new CBoxes(shown));
            app->setSettings({ .variant = true, .secondFlag = false, .previewWidth = 90, .previewHeight = 90 });
            CUICEbyCombinedDesign* document = app->getParts().getDocument();
            // The gesture needs a selected design to act on, hence two stitches, one design made
            // from them, and the selection of index 0.
            auto* stitches = new UEPI::CSimpleStitchIterator();
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
            stitches->addStitch(0.0F, 0.0F, 0);
            stitches->addStitch(100.0F, 100.0F, 0);
            document->addDesignFromStitches(access, 0, false);
            document->selectDesign(0);

            CWindow window(*app);
            CUICEbyWinMain::CActionGestureDelete* gesture = window.createActionGestureDelete();
            gesture->addRef();
            // Placed at (100, 50) and 200 by 100 in size, so horizontally it covers x from 100 to
            // 299.
            UIF::test::CTestWidget widget(100, 50, 200, 100);
            struct SCase {
                std::int32_t x;
                std::int32_t y;
                bool deletes;
            };
            // Only the horizontal position decides. x = 99 and x = 300 lie just outside and
            // delete, while 100 and 299 are the last positions inside. y = 0 and y = 400 are above
            // and below the widget, yet do not delete because x = 200 is within it.
            const SCase cases[] = { { 100, 60, false }, { 299, 60, false }, { 200, 0, false }, { 200, 400, false },
                { 99, 60, true }, { 300, 60, true } };
            for (const SCase& c : cases) {
                // Emptied for every case, so the comparison proves exactly one box of type 7 or
                // none. As the factory's answer keeps the design, all six cases meet the same
                // document.
                shown.clear();
                gesture->onPosition(&widget, c.x, c.y);
                EXPECT_EQ(shown, c.deletes ? std::vector<std::int32_t> { 7 } : std::vector<std::int32_t> {})
                    << c.x << "," << c.y;
            }
            gesture->release();
            UICUtil::IUIWinMsgBox::uninstallFactory();
        });
    }

    TEST_F(EbyApp, TheKnobFunctionsEndFourAndRunTwoOnTheSubApplicationsSelection)
    {
        make();
        ui([&] {
            CUICEbyCombinedDesign* document = app->getDocument();
            ASSERT_EQ(document, app->getParts().getDocument());
            auto* stitches = new UEPI::CSimpleStitchIterator();
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
            stitches->addStitch(0.0F, 0.0F, 0);
            stitches->addStitch(100.0F, 40.0F, 0);
            document->addDesignFromStitches(access, 0, false);
            document->selectDesign(0);

            CUICEbyModelIncrementKnobActions* knob = app->getParts().getKnobActions();
            // -1 stands for no function chosen; the knob returns to it once function 4 has been
            // ended.
            EXPECT_EQ(knob->getValue(), -1.0F);
            knob->setValue(4);
            knob->setValue(-4);
            EXPECT_EQ(knob->getValue(), -1.0F);
            // A negative value ends a function only if it matches the one that is active: with 3
            // chosen, -4 changes nothing.
            knob->setValue(3);
            knob->setValue(-4);
            EXPECT_EQ(knob->getValue(), 3.0F) << "-4 ends only function 4";
            const std::int32_t before = document->getUndoControl()->getUndoCount();
            // The first 2 replaces function 3 and only selects. Setting the function that is
            // already selected is what runs it.
            knob->setValue(2);
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), before) << "choosing a function runs nothing";
            // The fraction is dropped, not rounded: 2.7 counts as 2, the current function, and so
            // adds one undo step. Rounded to 3 it would merely choose another function and leave
            // the count alone.
            knob->setValue(2.7F);
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), before + 1) << "the same again turns by kind 7";
        });
    }

    using SPoint = CUICEbyShaper::SPoint;

    // Points along a line from (0, 0) to the right, 10 apart.
    std::vector<SPoint> line(int count)
    {
        // The last point lies at 10 * (count - 1), so line(120) ends at x = 1190 and line(5) at x
        // = 40.
        std::vector<SPoint> points;
        for (int i = 0; i < count; ++i)
            points.push_back({ 10.0 * i, 0.0 });
        return points;
    }

    TEST(ShaperPlacements, OneCopySitsAtTheFirstPointAndRotationTurnsEachCopy)
    {
        // The placement function is static and works on plain points, which is why this test uses
        // no fixture.
        const auto one = CUICEbyShaper::placementsAlong(line(120), 1, 0.0, false, true, 0, false);
        ASSERT_EQ(one.size(), 1U);
        EXPECT_EQ(one[0].x, 0);
        EXPECT_EQ(one[0].y, 0);
        // The two calls differ only in the sixth argument, 0 against 2, so any difference in angle
        // comes from that argument alone.
        const auto plain = CUICEbyShaper::placementsAlong(line(120), 3, 500.0, false, true, 0, true);
        const auto turned = CUICEbyShaper::placementsAlong(line(120), 3, 500.0, false, true, 2, true);
        ASSERT_EQ(plain.size(), 3U);
        ASSERT_EQ(turned.size(), 3U);
        for (std::size_t i = 0; i < plain.size(); ++i) {
            // Compares differences rather than absolute angles: a value of 2 adds 180 degrees to
            // all three copies. With the last argument true, copies alternate, so of the indices
            // 0, 1 and 2 only 1 is mirrored.
            EXPECT_NEAR(turned[i].angle - plain[i].angle, 180.0, 1e-9);
            EXPECT_EQ(plain[i].mirrored, i == 1);
        }
        // No points, or a copy count of zero, gives an empty list rather than a single default
        // placement.
        EXPECT_TRUE(CUICEbyShaper::placementsAlong({}, 3, 1.0, false, true, 0, false).empty());
        EXPECT_TRUE(CUICEbyShaper::placementsAlong(line(5), 0, 1.0, false, true, 0, false).empty());
    }

    // The stitch file of a combination holding the points.
    std::string expOf(const std::vector<std::pair<int, int>>& points)
    {
        // Needs the manager instance that the fixture installs, so it can only be called once
        // SetUp has run. The combination is temporary and is released on return.
        MMU::CRcPtr<UEPI::ICombinedDesign> scratch(UEPI::IUepMGR::getInstance()->createCombinedDesign());
        auto* stitches = new UEPI::CSimpleStitchIterator();
        UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
        for (const auto& [x, y] : points)
            stitches->addStitch(static_cast<float>(x), static_cast<float>(y), 0);
        scratch->addDesignFromStitches(access, 0);
        std::string out;
        SERI::CBinaryBufferWriter buffer(out);
        SERI::CObj2ByteStream stream(&buffer);
        EXPECT_TRUE(scratch->write(stream));
        // The stream writes through the buffer into out, so anything still held back must be
        // pushed through before the string is returned.
        stream.flush();
        return out;
    }

    TEST_F(EbyApp, TheShaperIsOneObjectThatClosesShapesWithinFiftyUnits)
    {
        SERI::CTestContainers archives;
        // Closing is judged per axis, and the limit itself is excluded. The first shape ends 49
        // away from its start in x and y and counts as closed, although the straight distance is
        // about 69.3. The second ends 50 away on both axes and stays open.
        archives.containers[CUICEbyShaper::kShapesArchive] = {
            // The file's first coordinate is where it starts, no stitch.
            { "a_closed.exp", expOf({ { 0, 0 }, { 0, 0 }, { 300, 0 }, { 300, 300 }, { 49, 49 } }) },
            { "b_open.exp", expOf({ { 0, 0 }, { 0, 0 }, { 300, 0 }, { 300, 300 }, { 50, 50 } }) },
        };
        make(false);
        ui([this] {
            CWindow first(*app);
            CWindow second(*app);
            CUICEbyShaper* shaper = first.getShaper();
            ASSERT_NE(shaper, nullptr);
            EXPECT_EQ(second.getShaper(), shaper);
            EXPECT_EQ(IUICEbyShaper::getInstance(), shaper);
            ASSERT_EQ(shaper->getShapes()->getFiles().size(), 2U);
            const auto* file = shaper->getShapes()->getFiles()[0];
            // The path joins the archive name, a bar, the file name without .exp, and a suffix for
            // the button state, so a_closed.exp yields a_closedpressed.png or a_closednormal.png.
            EXPECT_EQ(file->imagePath(true), "eby_shapes.zip|a_closedpressed.png");
            EXPECT_EQ(file->imagePath(false), "eby_shapes.zip|a_closednormal.png");

            shaper->loadShape(false);
            EXPECT_EQ(shaper->getClosedShape()->getValue(), 1.0F);
            // Changing the index is enough to load the other shape: the closed flag drops to 0
            // without a second loadShape call.
            shaper->getShapes()->setValue(1.0F);
            EXPECT_EQ(shaper->getClosedShape()->getValue(), 0.0F);
            // A shape index beyond the files loads nothing.
            shaper->getShapes()->setValue(2.0F);
            EXPECT_TRUE(shaper->shapePoints().empty());
            EXPECT_TRUE(shaper->getPlacements().empty());

            // Without a design to shape no copies can be made.
            shaper->startShaping();
            EXPECT_EQ(shaper->getCopyCount()->getValue(), 0.0F);
            EXPECT_EQ(shaper->getCopyCount()->getMax(), 0.0F);

            // Scales are given in percent and read as factors, so 150 becomes 1.5. Index 0 is the
            // x axis, and y follows it here because proportions are kept at first.
            shaper->setScale(0, 150.0F);
            EXPECT_FLOAT_EQ(shaper->getScaleY(), 1.5F);
            shaper->getKeepProportions()->setValue(0.0F);
            // With proportions released, only x moves to 2.0 and y stays at the 1.5 set before.
            shaper->setScale(0, 200.0F);
            EXPECT_FLOAT_EQ(shaper->getScaleX(), 2.0F);
            EXPECT_FLOAT_EQ(shaper->getScaleY(), 1.5F);
            shaper->endShaping(2);
            shaper->endShaping(3);
            // Also destroys the shared shaper, so the global accessor must return null afterwards
            // even though both windows still exist. The local shaper pointer must not be used past
            // this call.
            CUICEbyWinMain::releaseSharedObjects();
            EXPECT_EQ(IUICEbyShaper::getInstance(), nullptr);
        });
    }

} // namespace
} // namespace UICEby
