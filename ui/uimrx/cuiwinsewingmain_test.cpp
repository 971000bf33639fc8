#include "ui/uimrx/cuiwinsewing.h"

#include "ui/testing/csewingwindowfixture.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifgridpanel.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UIMRX {
namespace {

    template <class T> PARI::CParameterPtr at(std::int32_t id, T value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value)));
    }
    // A value over a default within limits.
    PARI::CParameterPtr ranged(std::int32_t id, float defaultValue, float min, float max, float value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue),
            new PARI::CVariant(min), new PARI::CVariant(max)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    PARI::CParameterPtr none(std::int32_t id)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id)));
    }

    class UIMRXSewingMain : public test::CSewingWindowFixture {
    protected:
        // The side bar's parameters as a machine publishes them.
        void publishSideBar()
        {
            publish(ranged(PARI::SEW_THREAD_TENSION, 5.0F, 0.0F, 10.0F, 5.0F));
            publish(ranged(PARI::SEW_THREAD_TENSION_OFFSET, 0.0F, -5.0F, 5.0F, 0.0F));
            publish(at(PARI::ZEL_NEEDLE_NAME, std::string("130_705")));
            publish(ranged(PARI::SEW_PRESSER_FOOT_PRESSURE, 50.0F, 0.0F, 100.0F, 50.0F));
            publish(ranged(PARI::ZEL_FEED_DOG_IS_UP, 1.0F, 0.0F, 1.0F, 1.0F));
            publish(ranged(PARI::ZEL_BOBBIN_WINDER_IS_ACTIVATED, 0.0F, 0.0F, 1.0F, 0.0F));
        }
        // The sewing screens shown, screen 0 up.
        void start()
        {
            sewing->init();
            // Built again into the kit's root, so that it is shown.
            window->close();
            window->buildLayout(root);
            sewing->onStartRunMode(0, 1);
            drain();
        }
        // A widget's place within its parent.
        static std::vector<int> placeOf(UIF::CUIFWidget* w)
        {
            const PegRect r = w->outerRect();
            const PegRect p = w->parent()->outerRect();
            return { r.left - p.left, r.top - p.top, r.right - r.left + 1, r.bottom - r.top + 1 };
        }
    };

    TEST_F(UIMRXSewingMain, TheSideBarLaysItsItemsOutInRows)
    {
        publishSideBar();
        struct Row {
            const char* item;
            int y, height;
        };
        const std::vector<Row> rows { { "mainSideTensionButton", 3, 56 }, { "mainSideNeedleButton", 59, 56 },
            { "mainSideFootButton", 115, 56 }, { "mainSidePressureButton", 171, 56 },
            { "mainSidePlateButton", 227, 56 }, { "mainSideFeedDogButton", 283, 41 },
            { "mainSideFeedDogSwitch", 324, 41 }, { "mainSideBobbinButton", 365, 56 },
            { "mainSideClockDeck", 421, 56 } };
        onUi([&] {
            start();
            ASSERT_TRUE(built("mainSideGrid")->isShown());
            for (const Row& r : rows)
                EXPECT_EQ(placeOf(built(r.item)), (std::vector { 3, r.y, 77, r.height })) << r.item;
        });
        // Hiding one shares the height out among the others again.
        publish(none(PARI::SEW_PRESSER_FOOT_PRESSURE));
        onUi([&] {
            drain();
            EXPECT_FALSE(built("mainSidePressureButton")->isVisible());
            EXPECT_EQ(placeOf(built("mainSidePlateButton")), (std::vector { 3, 192, 77, 63 }));
            sewing->deinit();
        });
    }

} // namespace
} // namespace UIMRX
