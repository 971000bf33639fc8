// The colour, shaping and move-motif screens over the real embroidery
// sub-application: their decks, the colour wheel's pass with its knobs, the
// steppers' ends and the texts of their values.
#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/istoplayer.h"
#include "embroidery/uepi/ithreaddata.h"
#include "embroidery/uepi/iuepmgr.h"
#include "frame/exmi/iexmmgr.h"
#include "frame/testing/exmitestsupport.h"
#include "machine/vfm/ckeycodehandler.h"
#include "machine/vfm/ckeycodemap.h"
#include "machine/vfmi/cmsgvfmvirtualfunction.h"
#include "platform/testing/Screenshot.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cobj2bytestream.h"
#include "trace/testing/ctestfilecontainer.h"
#include "ui/testing/cdrawnalone.h"
#include "ui/testing/cembroiderywindowfixture.h"
#include "ui/testing/cscreentablefixture.h"
#include "ui/testing/crecordingknobapp.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/keycodemaptestsupport.h"
#include "ui/uiceby/cmodeldesigntransformation.h"
#include "ui/uiceby/cuiactionebytransformdesign.h"
#include "ui/uiceby/cuicebycolorwheel.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycombineddesignmodels.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cuicebyshaper.h"
#include "ui/uiceby/cundoredocontrol.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifnumerictextpresentationmodel.h"
#include "ui/uif/cuifvaluebutton.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace UIMRX {
namespace {

    class UIMRXEmbroideryColour : public test::CEmbroideryWindowFixture {
    protected:
        // The card of the colour deck, by index.
        // The card of the colour deck, its sliding parts come to rest.
        void colourCard(float card)
        {
            deck("colourDeck")->getValueModel()->setValue(card);
            drain();
            ticks(10);
        }
        // The value a built value button steps.
        float valueOf(const std::string& name)
        {
            auto* d = dynamic_cast<UIF::CUIFValueButton*>(built(name));
            return d != nullptr ? d->getValueModel()->getValue() : -12345.0F;
        }
        UIF::CUIFValueModel* modelOf(const std::string& name)
        {
            auto* d = dynamic_cast<UIF::CUIFValueButton*>(built(name));
            return d != nullptr ? d->getValueModel() : nullptr;
        }
        // The text a numeric text model of a built widget shows.
        std::string textOf(const std::string& name)
        {
            auto* text = dynamic_cast<UIF::CUIFNumericTextPresentationModel*>(built(name)->getPresentationModel());
            return text != nullptr ? text->getText() : "?";
        }
        // Designs of one layer each, the layers' count.
        std::int32_t addDesigns(int count)
        {
            UICEby::CUICEbyCombinedDesign* document = window->getDocument();
            // The sub-application here resolves no relations: the document
            // takes its combined design from the design manager by hand.
            if (document->getDesignCount() == 0)
                document->replaceCombinedDesign(UEPI::IUepMGR::getInstance()->createCombinedDesign());
            for (int d = 0; d < count; ++d) {
                auto* stitches = new UEPI::CSimpleStitchIterator();
                UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
                stitches->addStitch(10.0F * static_cast<float>(d), 0, 0);
                stitches->addStitch(10.0F * static_cast<float>(d) + 50.0F, 40.0F, 0);
                document->addDesignFromStitches(access, 0, false);
            }
            drain();
            return document->getStopLayerCount();
        }
        std::int32_t undoSteps() { return window->getDocument()->getUndoControl()->getUndoCount(); }
        void startWithKnobs()
        {
            onUi([&] {
                knobs = std::make_unique<test::CKnobApp>(worker.thread.get());
                start();
            });
        }
        // The tree goes before the knob map its pushes record into.
        void endWithKnobs()
        {
            onUi([&] { app->deinit(); });
            onUi([&] { endApp(); });
            onUi([&] { knobs.reset(); });
        }
        std::unique_ptr<test::CKnobApp> knobs;
    };

    // Every showing opens the layer list; the design view singles the
    // layer out; the command column leads to the design files.
    TEST_F(UIMRXEmbroideryColour, TheColourScreenOpensOnTheLayersAndSinglesTheLayerOut)
    {
        onUi([&] { start(); });
        onUi([&] {
            ASSERT_GE(addDesigns(2), 2);
            UIF::CUIFValueModel* mode = value(embroidery::eBrowserLayerMode);
            for (int visit = 0; visit < 2; ++visit) {
                mode->setValue(0);
                show(30);
                EXPECT_EQ(showing("viewDeck"), "view30Card");
                EXPECT_EQ(showing("colourDeck"), "colourLayerCard") << visit;
                EXPECT_EQ(mode->getValue(), 1.0F) << visit;
                EXPECT_EQ(showing("colourNavigatorDeck"), "colourNavLayers");
                colourCard(2);
                EXPECT_EQ(showing("colourDeck"), "colourSearchCard");
                show(0);
            }
            UIF::CUIFWidget* view = built("colourDesignView");
            EXPECT_EQ(view->getTag(), 5.0F);
            EXPECT_EQ(view->getStyle(), 0x1608) << "the drawing options and the fire-on-press bit";
            EXPECT_STREQ(view->getName(), "self");
            show(30);
            press("colourFilesButton");
            EXPECT_EQ(value(embroidery::eViewNumber)->getValue(), 31.0F);
        });
    }

    // One table over the type codes: each known code shows its own icon,
    // any other none.
    TEST_F(UIMRXEmbroideryColour, EachStopLayerTypeShowsItsIconAndAnUnknownOneNone)
    {
        onUi([&] { start(); });
        onUi([&] {
            show(30);
            UIF::CUIFCardDeck* types = deck("colourNavColourTypes");
            ASSERT_NE(types, nullptr);
            auto* code = new UIF::CUIFDefaultValueModel();
            code->setMax(100.0F);
            types->setValueModel(code);
            struct Case {
                float code;
                const char* card;
            };
            for (const Case& c : { Case { 0, "colourNavColourType0" }, Case { 5, "colourNavColourType5" },
                     Case { 9, "colourNavColourType9" }, Case { 20, "colourNavColourType20" }, Case { 21, "colourNavColourType21" },
                     Case { 10, "-" }, Case { 19, "-" }, Case { 22, "-" } }) {
                code->setValue(c.code);
                drain();
                EXPECT_EQ(showing("colourNavColourTypes"), c.card) << c.code;
            }
        });
    }

    // A colour switch runs its own row's item action first: the layer of
    // that row is chosen before the thread chart opens, so the thread goes
    // to it. The layer steppers stop at the ends.
    TEST_F(UIMRXEmbroideryColour, AColourSwitchChoosesItsRowsLayerThenOpensTheChart)
    {
        onUi([&] { start(); });
        onUi([&] {
            ASSERT_GE(addDesigns(3), 3);
            show(30);
            UIF::CUIFValueModel* layers = value(embroidery::eColourLayers);
            layers->setValue(0);
            drain();
            press("colourLayerSwitch2");
            EXPECT_EQ(layers->getValue(), 1.0F);
            EXPECT_EQ(showing("colourDeck"), "colourChartCard");
            colourCard(0);
            press("colourLayerSwitch3");
            EXPECT_EQ(layers->getValue(), 2.0F);
            press("colourNavLayerNext");
            EXPECT_EQ(layers->getValue(), 2.0F) << "the last layer";
            layers->setValue(0);
            drain();
            press("colourNavLayerPrevious");
            EXPECT_EQ(layers->getValue(), 0.0F) << "the first layer";
        });
    }

    // The number pad types into the search text; the field is cleared when
    // pressed and at every showing and hiding.
    TEST_F(UIMRXEmbroideryColour, TheNumberPadTypesAndTheFieldIsClearedShownHiddenAndPressed)
    {
        onUi([&] { start(); });
        onUi([&] {
            show(30);
            colourCard(2);
            auto* text = dynamic_cast<UICUtil::CUIModelText*>(built("colourPadField")->getPresentationModel());
            ASSERT_NE(text, nullptr);
            for (const char* key : { "colourPadKey1", "colourPadKey0", "colourPadKey7" })
                press(key);
            EXPECT_STREQ(text->getText(), "107");
            press("colourPadBack");
            EXPECT_STREQ(text->getText(), "10");
            press("colourPadField");
            EXPECT_STREQ(text->getText(), "");
            // No thread chosen: the empty card, nothing drawn.
            EXPECT_EQ(deck("colourResultDeck")->getValueModel()->getValue(), 0.0F);
            EXPECT_FALSE(built("colourResultDeck")->isVisible());
            press("colourPadKey4");
            colourCard(1);
            EXPECT_STREQ(text->getText(), "") << "hidden";
        });
    }

    // The thread chart of one brand, there before the sub-application.
    class UIMRXEmbroideryColourChart : public UIMRXEmbroideryColour {
    protected:
        UIMRXEmbroideryColourChart()
        {
            archives.containers["EmbroideryThreadCharts.zip"]
                = { { "Acme.tch", "0042,Acme,Sky Blue,x,135,206,235\n7,Acme,Black,x,0,0,0\n9,Acme,White,x,255,255,255" } };
        }
        std::string layerCode()
        {
            UEPI::IStopLayer* layer = window->getDocument()->getStopLayer(0);
            return layer != nullptr && layer->getThreadData() != nullptr ? layer->getThreadData()->getCode() : "?";
        }
        SERI::CTestContainers archives;
    };

    // A row of the chart gives its thread to the current layer; a typed
    // number chooses the thread of that code without giving it, its result
    // row gives it and returns to the chart; a number of no thread chooses
    // none.
    TEST_F(UIMRXEmbroideryColourChart, AChartRowOrTheSearchResultGivesTheThreadToTheLayer)
    {
        onUi([&] { start(); });
        onUi([&] {
            ASSERT_GE(addDesigns(1), 1);
            show(30);
            value(embroidery::eColourLayers)->setValue(0);
            colourCard(1);
            UIF::CUIFValueModel* threads = value(embroidery::eColourThreads);
            ASSERT_EQ(threads->getMax(), 2.0F) << "the chart's three threads";
            press("colourThreadRow1");
            EXPECT_EQ(threads->getValue(), 1.0F);
            EXPECT_EQ(layerCode(), "7");

            press("colourChartSearch");
            EXPECT_EQ(showing("colourDeck"), "colourSearchCard");
            ticks(10); // the pad slides in
            press("colourPadKey4");
            press("colourPadKey2");
            EXPECT_EQ(threads->getValue(), 0.0F) << "chosen";
            EXPECT_EQ(layerCode(), "7") << "not given yet";
            EXPECT_EQ(showing("colourResultDeck"), "colourResultCard");
            press("colourResultRow");
            // The sky blue of code 0042.
            UEPI::IThreadData* given = window->getDocument()->getStopLayer(0)->getThreadData();
            EXPECT_EQ(given->getRed(), 135);
            EXPECT_EQ(given->getGreen(), 206);
            EXPECT_EQ(given->getBlue(), 235);
            EXPECT_EQ(showing("colourDeck"), "colourChartCard");

            colourCard(2);
            for (const char* key : { "colourPadKey9", "colourPadKey9" })
                press(key);
            EXPECT_EQ(threads->getValue(), -1.0F) << "no thread has the code 99";
            EXPECT_EQ(deck("colourResultDeck")->getValueModel()->getValue(), 0.0F);
            // A chosen thread is dropped again when the number grows past it.
            press("colourPadField");
            for (const char* key : { "colourPadKey4", "colourPadKey2" })
                press(key);
            EXPECT_EQ(threads->getValue(), 0.0F);
            press("colourPadKey9");
            EXPECT_EQ(threads->getValue(), -1.0F) << "429";
            EXPECT_FALSE(built("colourResultDeck")->isVisible());
            EXPECT_EQ(window->getDocument()->getStopLayer(0)->getThreadData()->getBlue(), 235) << "nothing given";
        });
    }

    // Outside names over the chart's name and rows and the shape list: 200
    // characters, control characters, an empty name; a shape archive of such
    // members.
    class UIMRXEmbroideryColourNames : public UIMRXEmbroideryColour {
    protected:
        UIMRXEmbroideryColourNames()
        {
            archives.containers["EmbroideryThreadCharts.zip"] = { { kLong + ".tch",
                "1,Acme," + kLong + ",x,230,230,120\n2,Acme," + kControl + ",x,230,230,120\n3,Acme,,x,230,230,120" } };
            archives.containers["eby_shapes.zip"] = { { kLong + ".exp", "" }, { kControl + ".exp", "" } };
        }
        const std::string kLong = std::string(200, 'W');
        const std::string kControl = std::string("Tab\tBell\aEsc\x1b\x7f\x01\xff\x80 end");
        SERI::CTestContainers archives;
        static constexpr std::uint32_t kGround = 0x3C6E5Au;
    };

    // Each row stays inside its rectangle and shows its code and name (black
    // on the light thread, no picture of its own), and so does the chart's
    // name; the shapes, pictures only, stay inside theirs with no picture to
    // show.
    TEST_F(UIMRXEmbroideryColourNames, ALongOrControlNameStaysInsideItsItemAndTheRowShowsItsText)
    {
        onUi([&] { start(); });
        onUi([&] {
            ASSERT_GE(addDesigns(1), 1);
            show(30);
            colourCard(1);
            ASSERT_EQ(value(embroidery::eColourThreads)->getMax(), 2.0F);
            for (const char* row : { "colourThreadRow0", "colourThreadRow1", "colourThreadRow2" }) {
                const UICI::test::SDrawnAlone drawn = UICI::test::drawAlone(*screen, *root, *built(row), kGround);
                EXPECT_EQ(drawn.outside, 0) << row;
                EXPECT_GT(drawn.count(0x000000u), 20) << row << ": its text";
            }
            // The chart's own name, white.
            const UICI::test::SDrawnAlone name
                = UICI::test::drawAlone(*screen, *root, *built("colourChartName"), kGround);
            EXPECT_EQ(name.outside, 0);
            EXPECT_GT(name.count(0xFFFFFFu), 20);
            show(32);
            ASSERT_EQ(value(embroidery::eShapeList)->getMax(), 1.0F);
            for (const char* item : { "shapeFirst", "shapeItem_0", "shapeItem_6" }) {
                const UICI::test::SDrawnAlone drawn = UICI::test::drawAlone(*screen, *root, *built(item), kGround);
                EXPECT_EQ(drawn.outside, 0) << item;
            }
        });
    }

    // An archive of no charts, a chart of no rows and a shape archive of no
    // shapes leave empty lists: no row, no position, nothing to give.
    struct SEmptyArchive {
        const char* what;
        SERI::CTestContainers::TEntries charts;
    };
    class UIMRXEmbroideryColourEmpty : public UIMRXEmbroideryColour,
                                       public ::testing::WithParamInterface<SEmptyArchive> {
    protected:
        UIMRXEmbroideryColourEmpty()
        {
            archives.containers["EmbroideryThreadCharts.zip"] = GetParam().charts;
            archives.containers["eby_shapes.zip"] = {};
        }
        SERI::CTestContainers archives;
    };

    TEST_P(UIMRXEmbroideryColourEmpty, LeavesEmptyListsThatGiveNothing)
    {
        onUi([&] { start(); });
        onUi([&] {
            ASSERT_GE(addDesigns(1), 1);
            UEPI::IThreadData* before = window->getDocument()->getStopLayer(0)->getThreadData();
            const std::string code = before != nullptr ? before->getCode() : "";
            show(30);
            colourCard(1);
            UIF::CUIFValueModel* threads = value(embroidery::eColourThreads);
            EXPECT_EQ(threads->getMax() - threads->getMin() + 1.0F, 0.0F) << "no rows";
            auto* list = dynamic_cast<UIF::CUIFList*>(built("colourThreadList"));
            ASSERT_NE(list, nullptr);
            EXPECT_STREQ(list->getPositionTextModel()->getTextProvider()->getText(), "") << "no page of none";
            EXPECT_FALSE(onScreen(*built("colourThreadRow0"))) << "no row to touch";
            for (const char* pressed : { "colourChartNext", "colourChartPrevious", "colourChartMapAll" })
                press(pressed);
            colourCard(2);
            for (const char* key : { "colourPadKey1", "colourPadKey0" })
                press(key);
            EXPECT_EQ(threads->getValue(), -1.0F);
            EXPECT_FALSE(built("colourResultDeck")->isVisible());
            UEPI::IThreadData* after = window->getDocument()->getStopLayer(0)->getThreadData();
            EXPECT_EQ(after != nullptr ? after->getCode() : "", code) << "nothing given";

            show(32);
            UIF::CUIFValueModel* shapes = value(embroidery::eShapeList);
            EXPECT_EQ(shapes->getMax() - shapes->getMin() + 1.0F, 0.0F) << "no shapes";
            EXPECT_EQ(shapes->getItemModel(0.0F), nullptr);
            EXPECT_FALSE(onScreen(*built("shapeFirst"))) << "no shape to touch";
            const int designs = window->getDocument()->getDesignCount();
            press("shapeConfirm");
            EXPECT_EQ(window->getDocument()->getDesignCount(), designs) << "nothing arranged";
        });
    }

    const SEmptyArchive kEmptyArchives[] = {
        { "NoCharts", {} },
        { "NoRows", { { "Acme.tch", "" } } },
        { "OnlyShortLines", { { "Acme.tch", "1,Acme,Red\n\n,,,\n" } } },
    };
    INSTANTIATE_TEST_SUITE_P(Archives, UIMRXEmbroideryColourEmpty, ::testing::ValuesIn(kEmptyArchives),
        [](const ::testing::TestParamInfo<SEmptyArchive>& info) { return std::string(info.param.what); });

    // One recolouring pass from the wheel's showing to its card's hiding:
    // knob 1 on the turn and knob 2 on the brightness meanwhile, the design
    // shown whole and the navigator on the designs; an unchanged pass adds
    // no undo step, a changed one exactly one.
    TEST_F(UIMRXEmbroideryColour, TheWheelCardRunsOnePassWithTheKnobsAndOneUndoStepForAChange)
    {
        startWithKnobs();
        onUi([&] {
            ASSERT_GE(addDesigns(2), 2);
            UICEby::CUICEbyColorWheel* wheel = window->getColorWheel();
            UIF::CUIFValueModel* mode = value(embroidery::eBrowserLayerMode);
            // The pushes, made with the tree: the turn and the brightness.
            const std::vector<UIF::CUIFValueModel*>& pushed = knobs->values;
            EXPECT_NE(std::find(pushed.begin(), pushed.end(), wheel), pushed.end());
            EXPECT_NE(std::find(pushed.begin(), pushed.end(), value(embroidery::eColourBrightness)), pushed.end());
            show(30);
            for (float turn : { 0.0F, 90.0F }) {
                const std::int32_t before = undoSteps();
                knobs->log.clear();
                colourCard(3);
                EXPECT_EQ(mode->getValue(), 0.0F);
                EXPECT_EQ(showing("colourNavigatorDeck"), "colourNavDesigns");
                EXPECT_EQ(knobs->log, (std::vector<std::string> { "push 1 value 0/1", "push 2 value 0/0" }));
                wheel->setValue(turn);
                knobs->log.clear();
                colourCard(0);
                EXPECT_EQ(knobs->log,
                    (std::vector<std::string> { "pop 1 of push 1 value 0/1", "pop 2 of push 2 value 0/0" }));
                EXPECT_EQ(mode->getValue(), 1.0F);
                EXPECT_EQ(showing("colourNavigatorDeck"), "colourNavLayers");
                EXPECT_EQ(undoSteps(), before + (turn != 0.0F ? 1 : 0)) << turn;
            }
        });
        endWithKnobs();
    }

    // The degree button reads the turn in whole degrees and turns it back;
    // the percent text is the brightness times 100.
    TEST_F(UIMRXEmbroideryColour, TheWheelsTextsReadTheTurnInDegreesAndTheBrightnessInPercent)
    {
        onUi([&] { start(); });
        onUi([&] {
            show(30);
            colourCard(3);
            UICEby::CUICEbyColorWheel* wheel = window->getColorWheel();
            struct Case {
                float turn;
                const char* text;
            };
            for (const Case& c : { Case { 0.0F, "0\260" }, Case { 359.4F, "359\260" }, Case { 359.5F, "360\260" } }) {
                wheel->setValue(c.turn);
                EXPECT_EQ(textOf("colourDegreeButton"), c.text) << c.turn;
            }
            press("colourDegreeButton");
            EXPECT_EQ(wheel->getValue(), 0.0F);
            value(embroidery::eColourBrightness)->setValue(0.25F);
            auto* percent = dynamic_cast<UIF::CUIFValueModel*>(built("colourBrightnessPercent")->getPresentationModel());
            ASSERT_NE(percent, nullptr);
            EXPECT_FLOAT_EQ(percent->getValue(), 25.0F);
        });
    }

    // Closing the window while the wheel shows still ends the pass: the
    // knobs are given back and the stop-layer mode returns.
    TEST_F(UIMRXEmbroideryColour, ClosingTheWindowOnTheWheelEndsThePass)
    {
        startWithKnobs();
        onUi([&] {
            ASSERT_GE(addDesigns(1), 1);
            show(30);
            colourCard(3);
            window->getColorWheel()->setValue(45.0F);
            const std::int32_t before = undoSteps();
            knobs->log.clear();
            window->close();
            drain();
            EXPECT_EQ(knobs->log,
                (std::vector<std::string> { "pop 1 of push 1 value 0/1", "pop 2 of push 2 value 0/0" }));
            EXPECT_EQ(undoSteps(), before + 1);
            EXPECT_EQ(window->getDocument()->getViewModels()->stopLayerMode->getValue(), 1.0F);
        });
        endWithKnobs();
    }

    // Key function 17 through the key-code map: while the wheel card shows
    // it resets the wheel and the pass goes on, so what follows is still one
    // undo step; on the other cards, after ten visits, after a change to
    // the edit view (which maps the key itself) and after the window closes
    // on the wheel, the key runs the meaning it had before.
    TEST_F(UIMRXEmbroideryColour, KeyFunction17ResetsTheWheelOnlyWhileItsCardShows)
    {
        constexpr std::uint16_t kReset = 17;
        auto* counted = new UIF::test::CCountingAction();
        UICI::IUIAction* earlier = new UICI::CUIActionAction(counted);
        earlier->addRef();
        onUi([&] {
            UICI::test::mapKeyFunction(kReset);
            start();
        });
        onUi([&] {
            ASSERT_GE(addDesigns(1), 1);
            UICUtil::CUIVFMActionDelegator* delegator = app->getParts().getKeyDelegator();
            delegator->pushAction(kReset, earlier);
            VFM::CKeyCodeHandler* keys = delegator->getKeyCodeHandler();
            // The runs of the earlier meaning a press of the key adds.
            auto press = [&] {
                const int before = counted->count;
                VFMI::CMsgVFMVirtualFunction function;
                function.mFunctionId = kReset;
                keys->onMessage(function);
                drain();
                return counted->count - before;
            };
            UICEby::CUICEbyColorWheel* wheel = window->getColorWheel();
            UIF::CUIFValueModel* brightness = value(embroidery::eColourBrightness);
            show(30);
            EXPECT_EQ(press(), 1) << "the layers card keeps the earlier meaning";
            colourCard(3);
            wheel->setValue(90.0F);
            brightness->setValue(0.3F);
            const std::int32_t steps = undoSteps();
            EXPECT_EQ(press(), 0) << "the wheel's meaning only";
            EXPECT_EQ(wheel->getValue(), 0.0F);
            EXPECT_EQ(brightness->getValue(), 0.0F);
            wheel->setValue(45.0F);
            colourCard(0);
            EXPECT_EQ(undoSteps(), steps + 1) << "the pass went on after the reset";
            EXPECT_EQ(press(), 1);
            for (int visit = 0; visit < 10; ++visit) {
                colourCard(3);
                colourCard(visit % 3);
            }
            EXPECT_EQ(press(), 1) << "ten visits leave the key as it was";
            // Straight from the wheel to the edit view, which takes the key
            // too: the wheel gives back its own mapping, not the edit view's.
            UICEby::CModelDesignTransformation* x = window->getDocument()->createDesignTransformationModel(0, true);
            x->addRef();
            colourCard(3);
            show(6);
            EXPECT_EQ(press(), 0);
            // The reset centres the design on the hoop.
            const float home = x->getValue();
            x->setValue(300.0F);
            drain();
            EXPECT_EQ(press(), 0);
            EXPECT_EQ(x->getValue(), home) << "the edit view's reset";
            show(30);
            x->release();
            EXPECT_EQ(press(), 1);
            colourCard(3);
            window->close();
            drain();
            EXPECT_EQ(press(), 1) << "closing on the wheel gives the key back";
            delegator->popAction(kReset);
            EXPECT_FALSE(keys->isRegistered(kReset)) << "nothing left on the key";
        });
        onUi([&] { app->deinit(); });
        onUi([&] { endApp(); });
        onUi([&] { VFM::CKeyCodeMap::release(); });
        earlier->release();
    }

    // Copies stop at 1 and 50 and their button restores 1, with knob 1 on
    // them while shown; the scales step by 5 % between 10 % and 1000 %, Y
    // with X only under the proportion lock; rotation turns round, the
    // mirror toggles.
    TEST_F(UIMRXEmbroideryColour, TheShapingValuesStopAtTheirEndsAndTheLockScalesBothAxes)
    {
        startWithKnobs();
        onUi([&] {
            knobs->log.clear();
            show(32);
            EXPECT_EQ(knobs->log, (std::vector<std::string> { "push 1 value 0/1" }));
            const std::vector<UIF::CUIFValueModel*>& pushed = knobs->values;
            EXPECT_NE(std::find(pushed.begin(), pushed.end(), modelOf("shapeCopiesButton")), pushed.end());
            press("shapeFewer");
            EXPECT_EQ(valueOf("shapeCopiesButton"), 1.0F);
            modelOf("shapeCopiesButton")->setValue(50.0F);
            press("shapeMore");
            EXPECT_EQ(valueOf("shapeCopiesButton"), 50.0F);
            EXPECT_EQ(textOf("shapeCopiesValue"), "50 x");
            press("shapeCopiesButton");
            EXPECT_EQ(valueOf("shapeCopiesButton"), 1.0F);

            EXPECT_EQ(textOf("shapeScaleXValue"), "X: 100 %");
            EXPECT_EQ(valueOf("shapeLockButton"), 1.0F);
            press("shapeLargerX");
            EXPECT_FLOAT_EQ(valueOf("shapeScaleXButton"), 105.0F);
            EXPECT_FLOAT_EQ(valueOf("shapeScaleYButton"), 105.0F) << "locked";
            EXPECT_EQ(textOf("shapeScaleYValue"), "Y: 105 %") << "its own model follows";
            press("shapeLockButton");
            EXPECT_EQ(valueOf("shapeLockButton"), 0.0F);
            press("shapeSmallerX");
            EXPECT_FLOAT_EQ(valueOf("shapeScaleXButton"), 100.0F);
            EXPECT_FLOAT_EQ(valueOf("shapeScaleYButton"), 105.0F) << "unlocked";
            modelOf("shapeScaleYButton")->setValue(1000.0F);
            press("shapeLargerY");
            EXPECT_FLOAT_EQ(valueOf("shapeScaleYButton"), 1000.0F);
            modelOf("shapeScaleXButton")->setValue(10.0F);
            press("shapeSmallerX");
            EXPECT_FLOAT_EQ(valueOf("shapeScaleXButton"), 10.0F);
            EXPECT_EQ(textOf("shapeScaleYValue"), "Y: 1000 %");

            // Under the lock a step stops where the other axis reaches its
            // end, both axes keeping their proportion.
            struct SLockedStep {
                float x, y;
                const char* button;
                float wantX, wantY;
            };
            for (const SLockedStep& c : std::vector<SLockedStep> {
                     { 10.0F, 1000.0F, "shapeLargerX", 10.0F, 1000.0F },
                     { 100.0F, 990.0F, "shapeLargerX", 100.0F * 1000.0F / 990.0F, 1000.0F },
                     { 10.0F, 100.0F, "shapeSmallerY", 10.0F, 100.0F },
                     { 10.5F, 100.0F, "shapeSmallerY", 10.0F, 100.0F * 10.0F / 10.5F },
                     { 1000.0F, 20.0F, "shapeLargerY", 1000.0F, 20.0F },
                 }) {
                SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.x) + "/" + std::to_string(c.y));
                if (valueOf("shapeLockButton") == 1.0F)
                    press("shapeLockButton");
                modelOf("shapeScaleXButton")->setValue(c.x);
                modelOf("shapeScaleYButton")->setValue(c.y);
                press("shapeLockButton");
                ASSERT_EQ(valueOf("shapeLockButton"), 1.0F);
                press(c.button);
                EXPECT_NEAR(valueOf("shapeScaleXButton"), c.wantX, 0.01F);
                EXPECT_NEAR(valueOf("shapeScaleYButton"), c.wantY, 0.01F);
            }

            // A press on a scale dial gives that axis back the 100 % a
            // shaping starts at; under the lock the other keeps the proportion.
            struct SReset {
                bool locked;
                const char* dial;
                float wantX, wantY;
            };
            for (const SReset& c : std::vector<SReset> {
                     { false, "shapeScaleXButton", 100.0F, 300.0F },
                     { false, "shapeScaleYButton", 200.0F, 100.0F },
                     { true, "shapeScaleYButton", 200.0F / 3.0F, 100.0F },
                 }) {
                SCOPED_TRACE(c.dial + std::string(c.locked ? " locked" : " unlocked"));
                if (valueOf("shapeLockButton") == 1.0F)
                    press("shapeLockButton");
                modelOf("shapeScaleXButton")->setValue(200.0F);
                modelOf("shapeScaleYButton")->setValue(300.0F);
                if (c.locked)
                    press("shapeLockButton");
                press(c.dial);
                EXPECT_NEAR(valueOf("shapeScaleXButton"), c.wantX, 0.01F);
                EXPECT_NEAR(valueOf("shapeScaleYButton"), c.wantY, 0.01F);
            }
            EXPECT_EQ(textOf("shapeScaleYValue"), "Y: 100 %");

            std::vector<float> turns;
            for (int p = 0; p < 4; ++p) {
                press("shapeRotationButton");
                turns.push_back(valueOf("shapeRotationButton"));
            }
            EXPECT_EQ(turns, (std::vector<float> { 1, 2, 3, 0 }));
            press("shapeMirrorButton");
            press("shapeMirrorButton");
            EXPECT_EQ(valueOf("shapeMirrorButton"), 0.0F);
            knobs->log.clear();
            show(0);
            EXPECT_EQ(knobs->log, (std::vector<std::string> { "pop 1 of push 1 value 0/1" }));
        });
        endWithKnobs();
    }

    // The shaping screen over a square in the shape archive, with an
    // exception manager for the shaper to ask about the heap.
    class UIMRXEmbroideryShaping : public UIMRXEmbroideryColour {
    protected:
        void SetUp() override
        {
            UIMRXEmbroideryColour::SetUp();
            if (EXMI::IExmMGR::peekInstance() == nullptr) {
                EXMI::IExmMGR::registerInstance(&exceptions);
                registered = true;
            }
        }
        void TearDown() override
        {
            UIMRXEmbroideryColour::TearDown();
            if (registered)
                EXMI::IExmMGR::clearInstance(&exceptions);
        }
        // The stitch file of a square outline; UI thread.
        static std::string square()
        {
            MMU::CRcPtr<UEPI::ICombinedDesign> scratch(UEPI::IUepMGR::getInstance()->createCombinedDesign());
            auto* stitches = new UEPI::CSimpleStitchIterator();
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
            for (const auto& [x, y] : { std::pair { 0, 0 }, { 0, 0 }, { 400, 0 }, { 400, 400 }, { 0, 400 }, { 0, 0 } })
                stitches->addStitch(static_cast<float>(x), static_cast<float>(y), 0);
            scratch->addDesignFromStitches(access, 0);
            std::string out;
            SERI::CBinaryBufferWriter buffer(out);
            SERI::CObj2ByteStream stream(&buffer);
            EXPECT_TRUE(scratch->write(stream));
            stream.flush();
            return out;
        }
        SERI::CTestContainers archives;
        EXMI::test::CRecordingExmMGR exceptions;
        bool registered = false;
    };

    // Confirm applies the copies as one undo step; cancel, the breadcrumb
    // and the close each give the document back as it was.
    TEST_F(UIMRXEmbroideryShaping, ConfirmAppliesTheCopiesAndCancelCrumbAndCloseEachDiscardThem)
    {
        onUi([&] {
            archives.containers["eby_shapes.zip"] = { { "square.exp", square() } };
            start();
        });
        onUi([&] {
            ASSERT_GE(addDesigns(2), 2);
            UICEby::CUICEbyCombinedDesign* document = window->getDocument();
            document->selectDesign(1);
            show(32);
            UICEby::CUICEbyShaper* shaper = UICEby::CUICEbyShaper::getInstance();
            ASSERT_NE(shaper, nullptr);
            const std::int32_t designs = document->getDesignCount();
            const std::int32_t steps = undoSteps();
            // What the control does on entering and leaving its shaping state.
            const auto shapeThree = [&] {
                shaper->startShaping();
                press("shapeFirst");
                press("shapeMore");
                press("shapeMore");
                drain();
                return document->getDesignCount();
            };
            for (const char* way : { "shapeCancel", "shapeCrumb", "shapeClose" }) {
                SCOPED_TRACE(way);
                EXPECT_EQ(shapeThree(), designs + 2) << "the shaped design's place taken by three copies";
                press(way);
                shaper->endShaping(3);
                drain();
                EXPECT_EQ(document->getDesignCount(), designs);
                EXPECT_EQ(document->getSelectedDesignIndex(), 1);
                EXPECT_EQ(undoSteps(), steps) << "nothing to undo";
            }
            EXPECT_EQ(shapeThree(), designs + 2);
            press("shapeConfirm");
            shaper->endShaping(3);
            drain();
            EXPECT_EQ(undoSteps(), steps + 1) << "the arrangement in one step";
        });
    }

    // The shape list scrolls inside its holder; the close acts on release.
    TEST_F(UIMRXEmbroideryColour, TheShapeListIsTallerThanItsHolderAndTheCloseActsOnRelease)
    {
        onUi([&] { start(); });
        onUi([&] {
            show(32);
            EXPECT_EQ(built("shapeScroller")->outerRect().height(), 555);
            EXPECT_EQ(built("shapeHolder")->outerRect().height(), 390);
            EXPECT_EQ(built("shapeClose")->getStyle(), 0);
        });
    }

    // The knobs move the design by 100 a turn while the value buttons show;
    // the value buttons return to 0 and the steppers stop at the range's
    // ends; the texts are whole numbers; the ways out give the control its
    // pending view first.
    TEST_F(UIMRXEmbroideryColour, TheMoveMotifKnobsMoveTheDesignWhileShownAndTheStepsStopAtTheEnds)
    {
        startWithKnobs();
        onUi([&] {
            ASSERT_GE(addDesigns(1), 1);
            knobs->log.clear();
            knobs->ran.clear();
            show(34);
            ASSERT_EQ(knobs->log, (std::vector<std::string> { "push", "push" }));
            ASSERT_EQ(knobs->ran.size(), 2U);
            // Knob 1 moves across (kind 1), knob 2 up and down (kind 3).
            std::set<std::pair<std::int16_t, std::int32_t>> moves;
            for (const test::CKnobApp::SPush& push : knobs->ran) {
                auto* move = dynamic_cast<UICEby::CUIActionEbyTransformDesign*>(push.action);
                ASSERT_NE(move, nullptr);
                moves.insert({ push.code, move->getKind() });
                EXPECT_EQ(push.perRotation, 100.0F);
            }
            EXPECT_EQ(moves, (std::set<std::pair<std::int16_t, std::int32_t>> { { 1, 1 }, { 2, 3 } }));
            UIF::CUIFValueModel* x = modelOf("motifXPlus");
            x->setValue(100000.0F);
            drain();
            press("motifXPlus");
            EXPECT_EQ(valueOf("motifXButton"), 100000.0F);
            press("motifXButton");
            EXPECT_EQ(valueOf("motifXButton"), 0.0F);
            modelOf("motifYMinus")->setValue(-100000.0F);
            drain();
            press("motifYMinus");
            EXPECT_EQ(valueOf("motifYButton"), -100000.0F);
            EXPECT_EQ(textOf("motifYValue"), "Y: -100000");
            EXPECT_EQ(textOf("motifXValue"), "X: 0");
            UIF::CUIFWidget* view = built("motifView");
            EXPECT_EQ(view->getTag(), 8.0F);
            EXPECT_EQ(view->getStyle(), 0x1600);
            EXPECT_EQ(built("view34Card")->first(), built("view34Bar")) << "added last, on top";
            press("motifColoursButton");
            EXPECT_EQ(window->getControl()->getPendingMode(), 30);
            press("motifFilesButton");
            EXPECT_EQ(window->getControl()->getPendingMode(), 31);
            knobs->log.clear();
            show(0);
            std::sort(knobs->log.begin(), knobs->log.end());
            EXPECT_EQ(knobs->log, (std::vector<std::string> { "pop 1 of push", "pop 2 of push" }));
        });
        endWithKnobs();
    }

    // The screens drawn headless over placeholder faces of test colours.
    class UIMRXEmbroideryColourFrames : public test::CScreenTableFixture {
    protected:
        void SetUp() override
        {
            // The lists' page buttons as a fresh process has them.
            UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepScrollButtons, false);
            setUpTree({ { "COLORWHEELBACKGROUND", 302, 302, 0xC8, 0x50, 0x00 } },
                [](IScreenBinder& b) { return buildEmbroidery(b); });
        }
        void draw(float view, float colourCard = 0)
        {
            binder.model(embroidery::eViewNumber)->setValue(view);
            drain();
            if (auto* d = dynamic_cast<UIF::CUIFCardDeck*>(binder["colourDeck"])) {
                d->getValueModel()->setValue(colourCard);
                drain();
            }
            // The slides in (the number pad, the breadcrumb steps) end.
            for (int tick = 0; tick < 12; ++tick) {
                queue->timerTick();
                drain();
            }
            paint();
        }
        static constexpr std::uint32_t kWheel = 0xC85000u;
    };

    // Reviewed, then pinned: the colour screen on each of its cards, the
    // wheel's background inside the wheel only; the shaping and move-motif
    // screens with their status bars at the left edge (x 0 to 79).
    TEST_F(UIMRXEmbroideryColourFrames, TheColourShapingAndMoveMotifFrames)
    {
        onUi([&] {
            show();
            const char* cards[] = { "embroidery_view30_layers", "embroidery_view30_chart", "embroidery_view30_search",
                "embroidery_view30_wheel" };
            for (int card = 0; card < 4; ++card) {
                draw(30, static_cast<float>(card));
                EXPECT_EQ(anyIn(0, 0, 800, 480, kWheel), card == 3) << card;
                EXPECT_TRUE(platform::testing::matchesReference(
                    *screen, PegRect(0, 0, 799, 479), cards[card], ZEL_UIMRX_REFERENCE_DIR));
            }
            // The wheel's place on the card at (280, 0).
            EXPECT_EQ(pixel(280 + 74 + 4, 69 + 4), kWheel);
            for (float view : { 32.0F, 34.0F }) {
                draw(view);
                UIF::CUIFWidget* bar = binder[view == 32.0F ? "view32Bar" : "view34Bar"];
                ASSERT_NE(bar, nullptr);
                EXPECT_EQ(bar->getPosition().x, 0) << view;
                EXPECT_EQ(bar->getWidth(), 80) << view;
                EXPECT_TRUE(platform::testing::matchesReference(*screen, PegRect(0, 0, 799, 479),
                    view == 32.0F ? "embroidery_view32" : "embroidery_view34", ZEL_UIMRX_REFERENCE_DIR));
            }
        });
    }

} // namespace
} // namespace UIMRX
