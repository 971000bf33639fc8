/*
 * Checks the design stack against a live combined document: its range, its tiles, stepping, the
 * add tile and the thumbnail box. Each test adds small two-stitch designs, selects through the
 * document or the stack, and reads the outcome back from both. The stack is one per process, so
 * the fixture makes it from its own document and deletes it again, which lets the next test start
 * with a stack of its own.
 */
#include "ui/uiceby/cuicebymodeldesignstackadd.h"

#include "embroidery/uepexp/cuepexpmgr.h"
#include "embroidery/uepi/citeratoraccess.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/icombineddesign.h"
#include "frame/osswin32/cosservicemgr.h"
#include "oxf/OMReactive.h"
#include "platform/os/Clock.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <memory>

namespace UICEby {
namespace {

    class DesignStack : public testing::Test {
    protected:
        void SetUp() override
        {
            // Set up once and left in place, unlike the manager below, which is replaced for each
            // test.
            if (!OSSI::hasInstance())
                OSSI::setInstance(new OSSWin32::COSServiceMGR());
            platform::os::Clock::useVirtual(true);
            CUICEbySettings::reset();
            UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR());
            document = new CUICEbyCombinedDesign();
            document->addRef();
            ASSERT_TRUE(document->resolveRelations());
            stack = CUICEbyModelDesignStackAdd::getInstance(document, &owner);
            ASSERT_NE(stack, nullptr);
        }
        void TearDown() override
        {
            // The stack was built on the document, so it goes while the document still exists; the
            // manager goes after both.
            delete stack;
            document->terminate();
            document->release();
            UEPI::IUepMGR::deleteInstance();
            CUICEbySettings::reset();
            platform::os::Clock::useVirtual(false);
        }
        // Two stitches at opposite corners are enough to span the box given by the arguments.
        void add(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY)
        {
            auto* stitches = new UEPI::CSimpleStitchIterator();
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
            stitches->addStitch(static_cast<float>(minX), static_cast<float>(minY), 0);
            stitches->addStitch(static_cast<float>(maxX), static_cast<float>(maxY), 0);
            document->addDesignFromStitches(access, 0, false);
        }
        static bool hasText(UIF::CUIFPresentationModel* model) { return model->getTextProvider() != nullptr; }

        OMReactive owner;
        CUICEbyCombinedDesign* document = nullptr;
        CUICEbyModelDesignStackAdd* stack = nullptr;
    };

    TEST_F(DesignStack, OneDesignHasNoNumbersAndNoStepBack)
    {
        add(0, 0, 100, 100);
        document->selectDesign(0);
        // With one design the range starts at 0, without a tile for the combined design; the
        // maximum of 1 is the add tile.
        EXPECT_EQ(stack->getMin(), 0.0F);
        EXPECT_EQ(stack->getMax(), 1.0F);
        EXPECT_FALSE(hasText(stack->getItemModel(0.0F)));
        EXPECT_FALSE(hasText(stack->getItemModel(-1.0F)));
        std::unique_ptr<CUICEbyModelDesignStackAdd::CModelCanSelectDesign> back(stack->createModelCanSelectDesign(1));
        std::unique_ptr<CUICEbyModelDesignStackAdd::CModelCanSelectDesign> next(stack->createModelCanSelectDesign(0));
        EXPECT_FALSE(back->isEnabled());
        EXPECT_FALSE(next->isEnabled());
        EXPECT_EQ(CUICEbyModelDesignStackAdd::findInstance(), stack);
        // Null arguments are accepted here because the instance already exists.
        EXPECT_EQ(CUICEbyModelDesignStackAdd::getInstance(nullptr, nullptr), stack);
    }

    TEST_F(DesignStack, TheAddTileRunsTheRegisteredActionAndSteppingStopsAtTheLastDesign)
    {
        add(0, 0, 100, 100);
        add(0, 0, 50, 50);
        add(0, 0, 20, 20);
        document->selectDesign(1);
        // Three designs give the range -1 to 3: the combined design at -1, the designs at 0 to 2
        // and the add tile at 3.
        EXPECT_EQ(stack->getMin(), -1.0F);
        EXPECT_EQ(stack->getMax(), 3.0F);
        UIF::IUIFTextProvider* number = stack->getItemModel(1.0F)->getTextProvider();
        ASSERT_NE(number, nullptr);
        // Tiles are numbered from one, so index 1 shows 2.
        EXPECT_STREQ(number->getText(), "2");
        EXPECT_TRUE(stack->getItemModel(3.0F)->isActive());

        auto* added = new UIF::test::CCountingAction();
        auto* registering = new CUICEbyModelDesignStackAdd::CActionAddDesign(stack, added);
        registering->addRef();
        registering->execute(nullptr);
        // Choosing the add tile runs the registered action and leaves design 1 selected.
        stack->setValue(3.0F);
        EXPECT_EQ(added->count, 1);
        EXPECT_EQ(document->getSelectedDesignIndex(), 1);

        auto* nextStep = new CUICEbyModelDesignStackAdd::CActionSelectDesign(stack, 0);
        nextStep->addRef();
        // The first step goes from 1 to 2; the other three stay there and must not run into the
        // add tile, so the count remains 1.
        for (int i = 0; i < 4; ++i)
            nextStep->execute(nullptr);
        EXPECT_EQ(document->getSelectedDesignIndex(), 2);
        EXPECT_EQ(added->count, 1);
        nextStep->release();
        // The test holds no reference of its own to the counting action, so its count is read
        // before the registering action is released.
        registering->release();
    }

    TEST_F(DesignStack, AGroupIsOneTileAndSteppingStaysOnIt)
    {
        add(0, 0, 100, 100);
        add(200, 0, 300, 100);
        add(400, 0, 500, 100);
        // Groups the designs at 1 and 2, which turns three entries into two and moves the add tile
        // from 3 to 2.
        document->groupDesigns(document->getCombinedDesign()->getDesignAt(1), 2, false);
        ASSERT_EQ(document->getCombinedDesign()->getDesignAt(1)->getDesignCount(), 2);
        EXPECT_EQ(document->getDesignCount(), 2);
        EXPECT_EQ(stack->getMax(), 2.0F);
        EXPECT_TRUE(stack->getItemModel(2.0F)->isActive()) << "the add tile follows the group";
        document->selectDesign(1);
        auto* nextStep = new CUICEbyModelDesignStackAdd::CActionSelectDesign(stack, 0);
        nextStep->addRef();
        nextStep->execute(nullptr);
        nextStep->release();
        EXPECT_EQ(document->getSelectedDesignIndex(), 1);
        EXPECT_EQ(document->getSelectedDesign(), document->getCombinedDesign()->getDesignAt(1));
        // Beyond the last design the selection is the last one.
        document->selectDesign(5);
        EXPECT_EQ(document->getSelectedDesignIndex(), 1);
    }

    TEST_F(DesignStack, ThumbnailsAreNeverLessTallThanWide)
    {
        add(0, 0, 100, 100);
        add(10, 10, 110, 50);
        std::int32_t minX = 0;
        std::int32_t maxY = 0;
        std::int32_t maxX = 0;
        std::int32_t minY = 0;
        CUICEbyModelDesignStackAdd::CModelDesign::CDesignDrawer::thumbnailBox(*document, 0, minX, maxY, maxX, minY);
        EXPECT_EQ(maxY - minY, maxX - minX);
        CUICEbyModelDesignStackAdd::CModelDesign::CDesignDrawer::thumbnailBox(*document, 1, minX, maxY, maxX, minY);
        // The second design is 100 wide and 40 tall. Its box keeps the lower edge at 10 and grows
        // upwards to 110, which makes it 100 tall.
        EXPECT_EQ(minY, 10);
        EXPECT_EQ(maxY, 110);
    }

    TEST_F(DesignStack, ADesignChangeWithTheFlagDropsTheTiles)
    {
        add(0, 0, 100, 100);
        stack->getItemModel(0.0F);
        stack->getItemModel(1.0F);
        EXPECT_EQ(stack->getItemModelCount(), 2U);
        // The tiles go just when the flag is true and the reason is 0; either condition alone
        // keeps both.
        stack->onDesignChanged(true, 1);
        EXPECT_EQ(stack->getItemModelCount(), 2U);
        stack->onDesignChanged(false, 0);
        EXPECT_EQ(stack->getItemModelCount(), 2U);
        stack->onDesignChanged(true, 0);
        EXPECT_EQ(stack->getItemModelCount(), 0U);
    }

} // namespace
} // namespace UICEby
