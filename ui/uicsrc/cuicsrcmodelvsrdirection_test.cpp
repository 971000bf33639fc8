#include "ui/uicsrc/cuicsrcmodelvsrdirection.h"

#include "parameters/pari/cvariant.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uif/cuifpanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace UICSrc {
namespace {

    using UICI::test::CCountingListener;

    class UICSrcDirection : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            CUIKitWorkerFixture::SetUp();
            onUi([this] { parameters = std::make_unique<UICI::CUIParameters>(); });
        }
        void TearDown() override
        {
            onUi([this] { parameters.reset(); });
            CUIKitWorkerFixture::TearDown();
        }
        void publishFloat(std::int32_t id, float value, float min, float max)
        {
            publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value),
                new PARI::CVariant(min), new PARI::CVariant(max))));
        }
        void publishInt(std::int32_t id, std::int32_t value)
        {
            publish(PARI::CParameterPtr(new PARI::CParameter(
                static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value), new PARI::CVariant(-1), new PARI::CVariant(100))));
        }
        // A 100 x 60 panel at (0, 0) over the model, drawn anew.
        UIF::CUIFPanel* panelOver(UIF::CUIFPresentationModel* model)
        {
            auto* panel = new UIF::CUIFPanel(0, 0, 100, 60, model);
            panel->getVisualAspect(0);
            root->addChild(panel, false);
            return panel;
        }
        std::unique_ptr<UICI::CUIParameters> parameters;
    };

    TEST_F(UICSrcDirection, TheNeedlePointsFromTheCentreInTheDirection)
    {
        constexpr std::uint32_t kLine = CUICSrcModelVSRDirection::kLineColour;
        constexpr std::uint32_t kCentre = CUICSrcModelVSRDirection::kCentreColour;
        constexpr std::uint32_t kEnd = CUICSrcModelVSRDirection::kEndColour;
        CUICSrcModelVSRDirection* model = nullptr;
        UIF::CUIFPanel* panel = nullptr;
        onUi([&] {
            model = new CUICSrcModelVSRDirection(parameters.get(), 0);
            EXPECT_EQ(model->getValue(), 0.0F) << "without adapter";
            EXPECT_TRUE(model->create());
            EXPECT_EQ(model->getParameterId(), 247);
            panel = panelOver(model);
        });
        const struct {
            float degrees;
            int ex, ey;
        } cases[] = {
            { 90.0F, 49, 3 },
            { -90.0F, 49, 55 },
            { 270.0F, 49, 55 },
            { 0.0F, 75, 29 },
            { 360.0F, 75, 29 },
            { 45.9F, 67, 11 },
        };
        for (const auto& c : cases) {
            publishFloat(247, c.degrees, -360.0F, 360.0F);
            onUi([&] {
                EXPECT_EQ(model->getValue(), c.degrees);
                EXPECT_EQ(model->getMin(), -360.0F);
                EXPECT_EQ(model->getMax(), 360.0F);
                paint();
                EXPECT_EQ(pixel(49, 29), kCentre) << c.degrees;
                EXPECT_EQ(pixel(c.ex, c.ey), kEnd) << c.degrees;
                EXPECT_EQ(pixel((49 + c.ex) / 2, (29 + c.ey) / 2), kLine) << c.degrees;
                for (int d : { -3, 3 }) {
                    EXPECT_EQ(pixel(49 + d, 29), kCentre) << c.degrees;
                    EXPECT_EQ(pixel(c.ex, c.ey + d), kEnd) << c.degrees;
                }
            });
        }
        // A remote value of any size still draws inside the widget.
        for (const float wild : { 1e30F, -1e30F, std::numeric_limits<float>::quiet_NaN() }) {
            publishFloat(247, wild, -1e30F, 1e30F);
            onUi([&] {
                paint();
                int drawn = 0;
                for (int y = 0; y < 120; ++y)
                    for (int x = 0; x < 200; ++x)
                        if (pixel(x, y) == kEnd) {
                            ++drawn;
                            EXPECT_TRUE(x < 100 && y < 60) << x << "," << y;
                        }
                EXPECT_GT(drawn, 0);
            });
        }
        onUi([&] {
            delete panel;
            model->terminate();
        });
    }

    TEST_F(UICSrcDirection, EachInstanceFollowsItsParameterFromCreateToTerminate)
    {
        CUICSrcModelVSRDirection* first = nullptr;
        CUICSrcModelVSRDirection* second = nullptr;
        CCountingListener told[2];
        onUi([&] {
            first = new CUICSrcModelVSRDirection(parameters.get(), 0);
            second = new CUICSrcModelVSRDirection(parameters.get(), 1);
            first->create();
            second->create();
            first->addListener(&told[0]);
            second->addListener(&told[1]);
            EXPECT_NE(first->getBitmapProvider(), nullptr);
        });
        publishFloat(680, 12.0F, 0.0F, 90.0F);
        onUi([&] {
            EXPECT_EQ(second->getValue(), 12.0F);
            EXPECT_EQ(second->getMax(), 90.0F);
            EXPECT_EQ(first->getValue(), 0.0F);
            EXPECT_EQ(told[0].take(), 0);
            EXPECT_EQ(told[1].take(), 1);
            first->removeListener(&told[0]);
            second->removeListener(&told[1]);
            first->addRef();
            first->terminate();
            EXPECT_EQ(first->getValue(), 0.0F);
            EXPECT_EQ(first->getBitmapProvider(), nullptr);
            first->release();
            second->terminate();
        });
    }

    TEST_F(UICSrcDirection, TheFootControlModelsFollowTheirParameterOnlyWhileInitialised)
    {
        CUICSrcModelFootControlPosition* position = nullptr;
        CUICSrcModelFootControlKickBack* kickBack = nullptr;
        CCountingListener told[2];
        onUi([&] {
            position = new CUICSrcModelFootControlPosition(parameters.get());
            kickBack = new CUICSrcModelFootControlKickBack(parameters.get());
            position->create();
            kickBack->create();
            position->addListener(&told[0]);
            kickBack->addListener(&told[1]);
        });
        publishInt(141, -1);
        onUi([&] {
            EXPECT_EQ(position->getValue(), 0.0F);
            EXPECT_EQ(position->getMax(), 0.0F);
            EXPECT_FALSE(kickBack->isSelected());
            EXPECT_EQ(told[0].take() + told[1].take(), 0);
            position->initialize(UICI::CUIConfirmationTokenPtr());
            kickBack->initialize(UICI::CUIConfirmationTokenPtr());
        });
        const struct {
            std::int32_t value;
            float shown;
            bool text, kicked;
        } cases[] = {
            { -1, 0.0F, false, true },
            { 0, 0.0F, true, false },
            { 40, 40.0F, true, false },
            { -1, 0.0F, false, true },
        };
        for (const auto& c : cases) {
            publishInt(141, c.value);
            onUi([&] {
                EXPECT_EQ(position->getValue(), c.shown) << c.value;
                EXPECT_EQ(position->getMax(), 100.0F);
                EXPECT_EQ(position->getTextProvider() != nullptr, c.text) << c.value;
                EXPECT_EQ(kickBack->isSelected(), c.kicked) << c.value;
                EXPECT_FALSE(position->isSelected());
                EXPECT_EQ(kickBack->getTextProvider(), nullptr);
            });
        }
        onUi([&] {
            told[0].take();
            told[1].take();
            position->deinitialize(UICI::CUIConfirmationTokenPtr());
            kickBack->deinitialize(UICI::CUIConfirmationTokenPtr());
        });
        publishInt(141, 7);
        onUi([&] {
            EXPECT_EQ(position->getValue(), 0.0F);
            EXPECT_FALSE(kickBack->isSelected());
            EXPECT_EQ(told[0].take() + told[1].take(), 0);
            position->removeListener(&told[0]);
            kickBack->removeListener(&told[1]);
            position->terminate();
            kickBack->terminate();
        });
    }

} // namespace
} // namespace UICSrc
