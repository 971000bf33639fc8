// The design views of the embroidery screens over the real embroidery
// sub-application: with a hoop selected and a design loaded, each view
// shows the hoop's outline and the design's stitches inside itself, and
// nothing of them outside.
#include "embroidery/hgd/choop.h"
#include "embroidery/testing/choopstore.h"
#include "embroidery/testing/publishparameter.h"
#include "embroidery/uepi/idesign.h"
#include "embroidery/uepi/istoplayer.h"
#include "embroidery/uepi/istoplayeriterator.h"
#include "embroidery/uepi/ithreaddata.h"
#include "parameters/pari/paramids.h"
#include "ui/testing/cembroiderywindowfixture.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace UIMRX {
namespace {

    constexpr std::uint32_t kOutline = 0x204080u;
    constexpr std::uint32_t kThread = 0x0000FFu;

    class UIMRXEmbroideryDesignViews : public test::CEmbroideryWindowFixture {
    protected:
        // One square hoop of 1000 by 1000 in a colour nothing else has.
        void putHoops() override
        {
            HGD::CHoop hoop(101);
            hoop.setHoopName("Square");
            hoop.setHardwareId(1);
            hoop.setPresserFootNames({ "" });
            hoop.setBasic(1);
            hoop.setSize(HGD::CPoint(999, 999));
            hoop.setHoopCentre(HGD::CPoint(499, 499));
            HGD::test::setRectangle(hoop, 0, 0, 999, 999);
            hoop.getOutline().setColor(kOutline);
            store->put(hoop);
        }
        // A square from 200 to 800 with its diagonal, in the thread colour,
        // the only design and selected; UI thread.
        void loadSquare()
        {
            UICEby::CUICEbyCombinedDesign* document = window->getDocument();
            document->replaceCombinedDesign(UEPI::IUepMGR::getInstance()->createCombinedDesign());
            auto* stitches = new UEPI::CSimpleStitchIterator();
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
            for (const auto& [x, y] : { std::pair { 200.0F, 200.0F }, { 800.0F, 200.0F }, { 800.0F, 800.0F },
                     { 200.0F, 800.0F }, { 200.0F, 200.0F }, { 800.0F, 800.0F } })
                stitches->addStitch(x, y, 0);
            UEPI::IDesign* design = document->addDesignFromStitches(access, 0, false);
            ASSERT_NE(design, nullptr);
            UEPI::CIteratorAccess<UEPI::IStopLayerIterator*> layers;
            design->createStopLayerIterator(layers);
            UEPI::IStopLayer* layer = layers ? layers->getNext() : nullptr;
            ASSERT_NE(layer, nullptr);
            layer->getThreadData()->setRed(0);
            layer->getThreadData()->setGreen(0);
            layer->getThreadData()->setBlue(0xFF);
            document->selectDesign(0);
            drain();
        }
        // Pixels of the colour in r (cut to the screen).
        int count(const PegRect& area, std::uint32_t colour)
        {
            const PegRect r = area & PegRect(0, 0, 799, 479);
            int n = 0;
            for (int y = r.top; y <= r.bottom; ++y)
                for (int x = r.left; x <= r.right; ++x)
                    n += pixel(x, y) == colour ? 1 : 0;
            return n;
        }
        // Whether the widget and every one above it show.
        static bool shownOnScreen(PegThing* thing)
        {
            for (; thing != nullptr; thing = thing->parent())
                if (!thing->isShown())
                    return false;
            return true;
        }
        // The band around a view that must stay free of the design.
        static constexpr int kBand = 6;
    };

    // Each design view while its screen shows: the design's stitches in
    // its thread colour (and the hoop's outline where the view shows the
    // whole hoop) inside the view, none of either in a band around it. The
    // zoomed views centre on the hoop position in the square's middle,
    // which its diagonal crosses.
    TEST_F(UIMRXEmbroideryDesignViews, EveryDesignViewShowsTheLoadedDesignInsideItself)
    {
        struct SView {
            float view;
            const char* widget;
            std::function<void()> prepare; // on the test's thread
            bool outline;
        };
        const auto set = [&](embroidery::EBinding binding, float to) {
            window->getBoundValueModel(binding)->setValue(to);
            drain();
        };
        const auto positioning = [&](bool box, bool points) {
            return [&, box, points] {
                EmbroideryTest::publish(PARI::EBY_DESIGN_BOUNDING_BOX, new PARI::CVariant(box));
                EmbroideryTest::publish(
                    PARI::EBY_POSITION_DESIGN_USING_SELECTION_POINTS_IS_ACTIVE, new PARI::CVariant(points));
            };
        };
        // The edit view's mode (1 the tool panel) and size (1 the big view).
        const auto edit = [&](float mode, float size) {
            return [&, mode, size] {
                onUi([&] {
                    set(embroidery::eEditViewMode, mode);
                    set(embroidery::eEditViewSize, size);
                });
            };
        };
        const auto zoomedA = [&] {
            positioning(false, false)();
            onUi([&] {
                dynamic_cast<UIF::CUIFClickable*>(built("positionSmallZoomIn"))->fireAction(0);
                drain();
            });
        };
        const std::function<void()> none = [] {};
        const SView views[] = {
            { 6, "editSmallDesign", none, true },
            { 6, "toolSmallDesign", edit(1, 0), true },
            { 6, "editBigDesign", edit(0, 1), false },
            { 6, "editBigOverview", edit(0, 1), true },
            { 6, "toolBigDesign", edit(1, 1), false },
            { 6, "toolBigOverview", edit(1, 1), true },
            { 7, "stopView", none, true },
            { 8, "stitchOutView", none, true },
            { 12, "checkDesignView", none, true },
            { 15, "finishedView", none, true },
            { 15, "finishedSecondView", none, true },
            { 16, "nextOutsideMessage", none, false },
            { 20, "outsideMessage", none, true },
            { 23, "skipViewLeft", none, false },
            { 23, "skipViewRight", none, false },
            { 25, "moveDesignView", none, true },
            { 26, "referenceDesignView", none, true },
            { 26, "referenceEndView", none, false },
            { 30, "colourDesignView", none, false },
            { 33, "positionSmallViewA", positioning(false, false), true },
            { 33, "positionSmallViewB", positioning(false, true), true },
            { 33, "positionSmallViewC", positioning(true, false), true },
            { 33, "positionBigViewA", zoomedA, false },
            { 34, "motifView", none, true },
        };
        onUi([&] {
            ASSERT_TRUE(window->getHoopModel()->selectHoop(0));
            start();
            loadSquare();
            ASSERT_TRUE(window->getHoopModel()->setHoopPosition(500, 500));
        });
        for (const SView& v : views) {
            onUi([&] {
                set(embroidery::eEditViewMode, 0);
                set(embroidery::eEditViewSize, 0);
                // The big view leaves after its status-bar holder's slide.
                ticks(12);
                set(embroidery::eViewNumber, v.view);
            });
            // From the test: the positioning parameters come as messages.
            v.prepare();
            onUi([&] {
                ticks(12);
                paint();
                UIF::CUIFWidget* widget = built(v.widget);
                ASSERT_NE(widget, nullptr) << v.widget;
                ASSERT_TRUE(shownOnScreen(widget)) << v.widget;
                const PegRect r = widget->outerRect();
                const PegRect band(r.left - kBand, r.top - kBand, r.right + kBand, r.bottom + kBand);
                EXPECT_GT(count(r, kThread), 0) << v.widget;
                EXPECT_EQ(count(band, kThread), count(r, kThread)) << v.widget << ": stitches outside";
                if (v.outline) {
                    EXPECT_GT(count(r, kOutline), 0) << v.widget;
                }
                EXPECT_EQ(count(band, kOutline), count(r, kOutline)) << v.widget << ": the hoop outside";
            });
        }
    }

} // namespace
} // namespace UIMRX
