/*
 * Tests the thread chart code at two levels: the static helpers on plain values, and the whole
 * model against a real document and chart archives held in memory. In a fixture test, addLayer
 * gives the document its stop layers, make registers the archive and creates the brand, and the
 * test then drives the thread list, its number entry or the file list and checks rows, selection
 * and layer threads. Settings and manager are process-wide, so they are set up and taken down
 * around each test.
 */
#include "ui/uiceby/cuicebythreadbrand.h"
#include "ui/uiceby/uicebytrace.h"

#include "embroidery/uepexp/cuepexpmgr.h"
#include "embroidery/uepi/citeratoraccess.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/istoplayer.h"
#include "frame/osswin32/cosservicemgr.h"
#include "platform/os/Clock.h"
#include "trace/testing/ctestfilecontainer.h"
#include "trace/testing/ctesttracecontroller.h"
#include "trace/testing/seritestsupport.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uiceby/cundoredocontrol.h"
#include "ui/uicutil/cuimodelfilecontainer.h"
#include "ui/uif/cuifcolorbitmapprovider.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UICEby {
namespace {

    using SRow = CUICEbyThreadBrand::SRow;

    // A missing model, provider or text reads as an empty string, so it shows up as a failed
    // comparison instead of a crash.
    std::string textOf(UIF::CUIFPresentationModel* model)
    {
        UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
        return provider != nullptr && provider->getText() != nullptr ? provider->getText() : "";
    }

    // Values wrap instead of being clamped, so 256 reads 0 and -1 reads 255. In the 30-digit case
    // only the last eight digits count, as 100000000 is a multiple of 256: 34567890 leaves 210.
    TEST(ThreadCharts, ColourFieldsKeepTheirLowEightBits)
    {
        // 30 digits: the true number modulo 256.
        const std::pair<const char*, int> cases[] = { { "135", 135 }, { "256", 0 }, { "257", 1 }, { "-1", 255 },
            { "x", 0 }, { "", 0 }, { " 12", 12 }, { "123456789012345678901234567890", 210 } };
        for (const auto& [field, expected] : cases)
            EXPECT_EQ(CUICEbyThreadBrand::parseColour(field), expected) << field;
    }

    TEST(ThreadCharts, LinesNeedSevenFieldsAndLoseTheirLeadingZeros)
    {
        const std::optional<SRow> sky = CUICEbyThreadBrand::parseLine("0042,Acme,Sky Blue,x,135,206,235");
        ASSERT_TRUE(sky);
        EXPECT_EQ(sky->number, "42");
        EXPECT_EQ(sky->brand, "Acme");
        EXPECT_EQ(sky->name, "Sky Blue");
        EXPECT_EQ(sky->red, 135);
        EXPECT_EQ(sky->green, 206);
        EXPECT_EQ(sky->blue, 235);
        EXPECT_FALSE(CUICEbyThreadBrand::parseLine("1,Acme,Red,x,255,0"));
        // Fields past the seventh are ignored. A number made only of zeros loses all its digits
        // and ends up empty, not "0".
        const std::optional<SRow> eight = CUICEbyThreadBrand::parseLine("000,Acme,Red,x,255,0,0,extra");
        ASSERT_TRUE(eight);
        EXPECT_EQ(eight->number, "");
        EXPECT_EQ(eight->blue, 0);
    }

    // The chart's brand must begin with the layer's brand; containing it further on is not enough.
    // An empty layer brand begins every text, so it matches too.
    TEST(ThreadCharts, BrandsMatchIgnoringCaseOrByTheirBeginning)
    {
        EXPECT_TRUE(CUICEbyThreadBrand::brandMatches("Acme", "Acme 40"));
        EXPECT_TRUE(CUICEbyThreadBrand::brandMatches("Acme", "ACME"));
        EXPECT_FALSE(CUICEbyThreadBrand::brandMatches("Acme", "My Acme"));
        EXPECT_TRUE(CUICEbyThreadBrand::brandMatches("", "Acme"));
    }

    TEST(ThreadCharts, TheCieDistanceWeighsLikeTheEye)
    {
        EXPECT_NEAR(CUICEbyThreadBrand::cieDistance(255, 255, 255, 255, 255, 255), 0.0, 1e-9);
        EXPECT_NEAR(CUICEbyThreadBrand::cieDistance(0, 0, 0, 255, 255, 255), 100.0, 0.5);
        // The red weight is 512 plus the mean red of both colours, here (10 + 0) / 2 = 5. Times
        // the squared difference of 100 that is 51700, and the shift by 8 leaves 201.
        EXPECT_EQ(CUICEbyThreadBrand::integerDistance(10, 0, 0, 0, 0, 0), ((512 + 5) * 100) >> 8);
    }

    class ThreadBrand : public testing::Test {
    protected:
        void SetUp() override
        {
            // The service manager is installed only if there is none yet, and TearDown leaves it
            // for later tests.
            if (!OSSI::hasInstance())
                OSSI::setInstance(new OSSWin32::COSServiceMGR());
            platform::os::Clock::useVirtual(true);
            trace.connected = true;
            CUICEbySettings::reset();
            UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR());
            document = new CUICEbyCombinedDesign();
            document->addRef();
            ASSERT_TRUE(document->resolveRelations());
        }
        // The brand works on the document through a plain pointer, so it is terminated first. It
        // deletes itself in terminate, hence no delete here. The null check covers a set-up that
        // failed before a brand existed.
        void TearDown() override
        {
            if (brand != nullptr)
                brand->terminate();
            document->terminate();
            document->release();
            UEPI::IUepMGR::deleteInstance();
            CUICEbySettings::reset();
            platform::os::Clock::useVirtual(false);
        }
        // The archive must be registered before create, which reads the charts from it. Call this
        // once per test: a second call would overwrite the pointer to the first brand, which would
        // then never be terminated.
        void make(SERI::CTestContainers::TEntries members)
        {
            archives.containers[CUICEbyThreadBrand::kArchive] = std::move(members);
            brand = new CUICEbyThreadBrand(document);
            ASSERT_TRUE(brand->create());
        }
        // A design of one stop layer of the colour and brand, current.
        UEPI::IStopLayer* addLayer(std::uint8_t r, std::uint8_t g, std::uint8_t b, const char* brandName)
        {
            auto* stitches = new UEPI::CSimpleStitchIterator();
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
            stitches->addStitch(0.0F, 0.0F, 0);
            stitches->addStitch(100.0F, 100.0F, 0);
            document->addDesignFromStitches(access, 0, false);
            UEPI::IStopLayer* layer = document->getStopLayer(document->getStopLayerCount() - 1);
            UEPI::IThreadData* thread = layer->getThreadData();
            thread->setRed(r);
            thread->setGreen(g);
            thread->setBlue(b);
            thread->setBrand(brandName);
            // Tests rely on this number: the chart row numbered 1, or 001, is the one selected for
            // the layer.
            thread->setCode("1");
            return layer;
        }
        CUICEbyThreadBrand::CThreadList& list() { return *brand->getThreadList(); }
        std::vector<std::string> rows()
        {
            std::vector<std::string> out;
            for (auto* thread : list().getThreads())
                out.push_back(textOf(thread));
            return out;
        }

        TCSI::CTestTraceController trace;
        SERI::CTestContainers archives;
        CUICEbyCombinedDesign* document = nullptr;
        CUICEbyThreadBrand* brand = nullptr;
    };

    TEST_F(ThreadBrand, TheFirstChartIsReadLineByLine)
    {
        const std::string longTail(580, 'y');
        const std::string longName(592, 'N');
        getTraceArea().setLevel(TCSI::eTraceError); // a cut line is an error
        make({ { "Acme.tch",
                   "0042,Acme,Sky Blue,x,135,206,235\r\n\n7,Acme,Black,x,0,0,0\r"
                   "5,Acme,Six,x,1,2\n"
                   "8,Acme,Long,x,1,2,3,"
                       + longTail + "\n9,Acme," + longName
                       + ",x,1,2,3\n"
                         "10,Acme,Last,x,0,0,256" },
            { "Other.sch", "1,Other,Stone,x,1,1,1" } });
        EXPECT_EQ(rows(), (std::vector<std::string> { "42. Sky Blue", "7. Black", "8. Long", "10. Last" }));
        EXPECT_EQ(list().getSelectedIndex(), -1);
        EXPECT_EQ(list().getMax(), 3.0F);
        EXPECT_EQ(list().getItemModel(4.0F), nullptr);
        EXPECT_TRUE(SERI::test::traced(trace, "CThreadList: a chart line longer than 499 characters was cut"));
        getTraceArea().resetLevel();
    }

    // The same thread is asked twice, so the width going from 35 to 0 shows that the setting is
    // read on each call, not when the thread is made.
    TEST_F(ThreadBrand, TheSwatchFollowsTheActivationFlag)
    {
        make({ { "Acme.tch", "0042,Acme,Sky Blue,x,135,206,235" } });
        CUICEbyThreadBrand::CThread* thread = list().getThreads().at(0);
        auto* before = dynamic_cast<UIF::CUIFColorBitmapProvider*>(thread->getBitmapProvider());
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(before->getWidth(), 35);
        EXPECT_EQ(before->getHeight(), 34);
        before->addRef();
        before->release();
        CUICEbySettings::get().detailedStopLayerDisplay = true;
        auto* after = dynamic_cast<UIF::CUIFColorBitmapProvider*>(thread->getBitmapProvider());
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->getWidth(), 0);
        after->addRef();
        after->release();
    }

    TEST_F(ThreadBrand, TypingANumberSelectsItsRowAndTouchingARowChangesTheLayerWithUndo)
    {
        UEPI::IStopLayer* layer = addLayer(1, 2, 3, "Acme");
        document->setCurrentStopLayer(0);
        make({ { "Acme.tch", "0042,Acme,Sky Blue,x,135,206,235\n7,Acme,Black,x,0,0,0" } });
        // Typing only moves the selection; the layer keeps its red of 1 until a row is chosen
        // through setValue.
        list().getNumberEntry()->addText("42");
        EXPECT_EQ(list().getSelectedIndex(), 0);
        EXPECT_EQ(layer->getThreadData()->getRed(), 1);

        list().setValue(1.0F);
        EXPECT_EQ(list().getSelectedIndex(), 1);
        EXPECT_STREQ(layer->getThreadData()->getCode(), "7");
        EXPECT_EQ(layer->getThreadData()->getRed(), 0);
        list().setValue(5.0F);
        EXPECT_EQ(list().getSelectedIndex(), 1);
        // The layer is fetched anew after the undo, so the check does not rely on the old pointer
        // surviving it.
        document->undo();
        EXPECT_EQ(document->getStopLayer(0)->getThreadData()->getRed(), 1);
    }

    TEST_F(ThreadBrand, ChoosingNoRowClearsTheEntryAndLeavesTheLayer)
    {
        UEPI::IStopLayer* layer = addLayer(1, 2, 3, "Acme");
        document->setCurrentStopLayer(0);
        make({ { "Acme.tch", "0042,Acme,Sky Blue,x,135,206,235\n7,Acme,Black,x,0,0,0" } });
        list().getNumberEntry()->addText("42");
        ASSERT_EQ(list().getSelectedIndex(), 0);
        // Minus one stands for no row: it removes the selection, whereas an index past the last
        // row, such as 5 in the test above, keeps it.
        list().setValue(-1.0F);
        EXPECT_EQ(list().getSelectedIndex(), -1);
        EXPECT_STREQ(list().getNumberEntry()->getText(), "");
        EXPECT_EQ(layer->getThreadData()->getRed(), 1);
    }

    // The typed digits choose the row of that number, leading zeros or not;
    // a number no row has chooses none, also past what a float holds exactly
    // and past the integer range, whatever was chosen before.
    TEST_F(ThreadBrand, ATypedNumberChoosesOnlyTheRowOfExactlyThatNumber)
    {
        // 16777216 is 2 to the power of 24, where floats stop holding every integer: compared as a
        // float, 16777217 would round to it and choose row 1.
        make({ { "Acme.tch", "0042,Acme,Sky Blue,x,1,2,3\n16777216,Acme,Big,x,1,2,3\n123456789,Acme,Nine,x,1,2,3" } });
        const std::pair<const char*, std::int32_t> typed[] = {
            { "42", 0 },
            { "0042", 0 },
            { "16777216", 1 },
            { "16777217", -1 },
            { "123456789", 2 },
            { "123456788", -1 },
            { "4299999999999", -1 },
            { "99", -1 },
        };
        for (const auto& [text, row] : typed) {
            // Emptying the entry first keeps a case's digits from being added to earlier ones.
            list().getNumberEntry()->setText("42");
            list().getNumberEntry()->clear();
            list().getNumberEntry()->addText(text);
            EXPECT_EQ(list().getSelectedIndex(), row) << text;
        }
    }

    TEST_F(ThreadBrand, MappingTakesTheNearestRowAndTheEarlierOfTwoEquallyNear)
    {
        // Dark and Light both differ from this layer by ten in red alone, one below and one above,
        // and the earlier row is expected.
        addLayer(100, 100, 100, "Other");
        addLayer(10, 10, 10, "Acme");
        document->setCurrentStopLayer(0);
        make({ { "Acme.tch", "1,Acme,Dark,x,90,100,100\n2,Acme,Light,x,110,100,100\n3,Acme,Black,x,0,0,0" } });
        // False includes layers of the chart's own brand, so the Acme layer changes too, from
        // number 1 to 3.
        brand->mapAllStopLayers(false);
        EXPECT_STREQ(document->getStopLayer(0)->getThreadData()->getCode(), "1");
        EXPECT_STREQ(document->getStopLayer(1)->getThreadData()->getCode(), "3");
        EXPECT_EQ(list().getSelectedIndex(), 0);

        // The action leaves the layers of the chart's own brand.
        document->getStopLayer(1)->getThreadData()->setRed(200);
        // The mapping made both layers Acme, so one gets another brand again to give the action
        // work. The red of 200 on the other is in no chart row and survives only if that layer is
        // skipped.
        document->getStopLayer(0)->getThreadData()->setBrand("Other");
        CUICEbyThreadBrand::CActionMapAllDesignStopLayersIfBrandDiffers* action
            = list().getActionMapAllDesignStopLayersIfBrandDiffers();
        action->addRef();
        action->doAction(UICI::CUIConfirmationTokenPtr());
        action->release();
        EXPECT_EQ(document->getStopLayer(1)->getThreadData()->getRed(), 200);
        EXPECT_STREQ(document->getStopLayer(0)->getThreadData()->getBrand(), "Acme");
    }

    TEST_F(ThreadBrand, AStopLayerOfAnotherBrandSwitchesToItsChart)
    {
        addLayer(1, 2, 3, "Brava");
        make(
            { { "Acme.tch", "1,Acme,Red,x,255,0,0" }, { "BRAVA.tch", "001,Brava,One,x,1,2,3\n5,Brava,Five,x,1,1,1" } });
        // Making the layer current triggers the switch. Brava finds BRAVA.tch despite the case,
        // and its number 1 finds row 001, whose zeros were dropped on reading.
        document->setCurrentStopLayer(0);
        EXPECT_EQ(rows(), (std::vector<std::string> { "1. One", "5. Five" }));
        EXPECT_EQ(list().getSelectedIndex(), 0);
    }

    // A chosen member that does not open keeps the rows, but the typed
    // number is cleared and the row of the current stop layer chosen again.
    TEST_F(ThreadBrand, AMemberThatDoesNotOpenKeepsTheRowsAndSelectsTheLayersThreadAgain)
    {
        addLayer(1, 2, 3, "Acme");
        document->setCurrentStopLayer(0);
        make({ { "Acme.tch", "1,Acme,One,x,1,2,3\n42,Acme,Sky Blue,x,135,206,235" },
            { "Gone.tch", "5,Gone,Five,x,1,1,1" } });
        ASSERT_EQ(list().getSelectedIndex(), 0);
        list().getNumberEntry()->addText("42");
        ASSERT_EQ(list().getSelectedIndex(), 1);
        // The member is removed only after create has listed it, so index 1 of the file list still
        // stands for it.
        archives.containers[CUICEbyThreadBrand::kArchive].erase("Gone.tch");
        brand->getFileList()->setValue(1.0F);
        EXPECT_EQ(rows(), (std::vector<std::string> { "1. One", "42. Sky Blue" }));
        EXPECT_STREQ(list().getNumberEntry()->getText(), "");
        EXPECT_EQ(list().getSelectedIndex(), 0);
    }

    // Without make no archive is registered. Creation still succeeds, and mapping or choosing a
    // row has no threads to work with.
    TEST_F(ThreadBrand, AMissingArchiveLeavesAnEmptyList)
    {
        brand = new CUICEbyThreadBrand(document);
        ASSERT_TRUE(brand->create());
        EXPECT_TRUE(list().getThreads().empty());
        brand->mapAllStopLayers(false);
        list().setValue(0.0F);
        EXPECT_EQ(list().getSelectedIndex(), -1);
    }

} // namespace
} // namespace UICEby
