/*
 * Paints the calibration chart on the fixture's screen and checks pixels, legend texts,
 * notifications and reference images. Parameters and stepper states are published between onUi()
 * steps, and the steps then paint and look at the result. The pixel numbers follow from a panel at
 * (0, 0) of 492 x 312 with a margin of 15: the curves lie between x 15 and 476 and between y 30
 * and 296, and the legend rows start at y 4, 17 and 30.
 */
#include "ui/uicsrc/cuicsrcmodelttacalibration.h"

#include "parameters/pari/cvariant.h"
#include "platform/testing/Screenshot.h"
#include "thread/ttai/cmsgttastepperstatechanged.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uicsrc/cuicsrcmodelvsrdirection.h"
#include "ui/uicutil/uicutilvalues.h"
#include "ui/uif/cuifbargraph.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifvisuallook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace UICSrc {
namespace {

    using UICI::test::CCountingListener;
    using Entries = std::vector<double>;

    constexpr std::uint32_t kBlack = 0x000000u;
    constexpr std::uint32_t kRed = 0xFF0000u;
    constexpr std::uint32_t kBlue = 0x0000FFu;
    constexpr std::uint32_t kWhite = 0xFFFFFFu;
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();

    class UICSrcTensionChart : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            CUIKitWorkerFixture::SetUp();
            // The channel keeps its last message beyond a single test. Clearing it before and
            // after lets each test start from position 0 and leaves none behind for others.
            TTAI::CMsgTTAStepperStateChanged::channel().clearKeptMessage();
            onUi([this] {
                model = new CUICSrcModelTTACalibration();
                model->create();
                model->addListener(&listener);
                panel = chartPanel(model);
            });
        }
        void TearDown() override
        {
            onUi([this] {
                // The panel draws through the model, so it goes first; the listener comes off
                // before terminate(), which may end the model.
                delete panel;
                model->removeListener(&listener);
                model->terminate();
            });
            TTAI::CMsgTTAStepperStateChanged::channel().clearKeptMessage();
            CUIKitWorkerFixture::TearDown();
        }
        // A white 492 x 312 panel at (0, 0) over the model.
        UIF::CUIFPanel* chartPanel(UIF::CUIFPresentationModel* over)
        {
            auto* chart = new UIF::CUIFPanel(0, 0, 492, 312, over);
            // On white, the black, red and blue of the chart can each be told from the background
            // by pixel colour.
            chart->getVisualAspect(0)->getFillColor().setRGB(255, 255, 255);
            root->addChild(chart, false);
            return chart;
        }
        void curve(std::int32_t id, const Entries& entries)
        {
            publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(entries))));
        }
        void tension(float value)
        {
            publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(300), new PARI::CVariant(value))));
        }
        void stepper(std::int32_t position)
        {
            // Sent from the peer and not from the UI step, so the tests look for its effect in an
            // onUi() that follows.
            runOn(peer, [position] {
                TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedSender().send(
                    std::optional<std::int32_t>(position), 0, 1000, 0);
            });
        }
        // Whether a legend row of the colour begins at the left margin.
        bool legendIn(int row, std::uint32_t colour) { return anyIn(4, 4 + row * 13, 200, 13, colour); }
        // The legend texts of the visible curves and the marker, in rows.
        std::vector<std::string> legends()
        {
            // Repeats the range rules of drawChart(), because getLegend() takes the limits as
            // arguments; the two have to change together. Unlike the painted chart, the list also
            // names a shown curve with fewer than two entries.
            std::vector<std::string> out;
            double minimum = 0.0;
            double maximum = 1.0;
            for (const CUICSrcModelTTACalibration::CTrack* track : model->getTracks()) {
                if (!track->isShown())
                    continue;
                const std::vector<double> values = UICUtil::numberVector(track->getId());
                if (values.size() < 2)
                    continue;
                for (double v : values) {
                    if (std::isfinite(v)) {
                        minimum = std::min(minimum, v);
                        maximum = std::max(maximum, v);
                    }
                }
            }
            for (const CUICSrcModelTTACalibration::CTrack* track : model->getTracks())
                if (track->isShown())
                    out.push_back(track->getLegend(minimum, maximum));
            // The marker exists only after the first paint, so a test must paint before it calls
            // this.
            out.push_back(model->getLine()->getLegend());
            return out;
        }

        CUICSrcModelTTACalibration* model = nullptr;
        UIF::CUIFPanel* panel = nullptr;
        CCountingListener listener;
    };

    TEST_F(UICSrcTensionChart, TheFirstDrawMakesTwoCurvesAndTheMarker)
    {
        // Published before the model has any curves to listen, so the first paint has to fetch
        // these values itself.
        curve(627, { 0.0, 1.0 });
        curve(628, { 0.2, 0.4 });
        tension(0.5F);
        onUi([&] {
            // Without curves the maximum is 0 - 1 = -1; the two curves made by the paint raise it
            // to 1, the last valid index.
            EXPECT_EQ(model->getMax(), -1.0F);
            EXPECT_FALSE(model->hasCurves());
            EXPECT_EQ(model->checkValue(0.0F), 0);
            paint();
            EXPECT_TRUE(model->hasCurves());
            EXPECT_EQ(model->getMax(), 1.0F);
            EXPECT_EQ(model->getValue(), 0.0F);
            for (const float index : { 0.0F, 1.0F })
                EXPECT_NE(model->checkValue(index), 0) << index;
            for (const float index : { 2.0F, -1.0F })
                EXPECT_EQ(model->checkValue(index), 0) << index;
            ASSERT_EQ(model->getTracks().size(), 2U);
            EXPECT_EQ(model->getTracks()[0]->getName(), "TR_TTA_FACTORY");
            EXPECT_STREQ(model->getTracks()[1]->getTextProvider()->getText(), "TR_TTA_SERVICE");
            EXPECT_STREQ(model->getLine()->getTextProvider()->getText(), "ZEL_THREAD_TENSION");
            // The service curve runs from 0.2 to 0.4 only, yet both legends give 0.0 to 1.0,
            // because the common range does not shrink below that.
            EXPECT_EQ(legends(), (std::vector<std::string> { "TR_TTA_FACTORY (0.0..1.0)", "TR_TTA_SERVICE (0.0..1.0)",
                                     "TTA-Pos: (0)" }));
            EXPECT_TRUE(legendIn(0, kBlack));
            EXPECT_TRUE(legendIn(1, kRed));
            EXPECT_TRUE(legendIn(2, kBlue));
        });
        stepper(123);
        onUi([&] {
            EXPECT_EQ(model->getLine()->getLegend(), "TTA-Pos: (123)");
            // The curves and the tension were published before anything listened, so the stepper
            // message accounts for the single notification.
            EXPECT_EQ(listener.take(), 1);
        });
    }

    TEST_F(UICSrcTensionChart, CurvesShareOneRangeAndKeepTheirRows)
    {
        // The first paint makes the parts, so the values published next reach curves that already
        // listen.
        onUi([&] { paint(); });
        curve(627, { 0.5 });
        curve(628, { 0.2, 3.5, 0.4 });
        tension(0.0F);
        onUi([&] {
            // Throws away the counts from the three publishes above.
            listener.take();
            paint();
            EXPECT_EQ(legends(), (std::vector<std::string> { "TR_TTA_FACTORY (0.0..3.5)", "TR_TTA_SERVICE (0.0..3.5)",
                                     "TTA-Pos: (0)" }));
            // The one-entry curve draws nothing; its row stays empty.
            EXPECT_FALSE(legendIn(0, kBlack));
            EXPECT_TRUE(legendIn(1, kRed));
            EXPECT_TRUE(legendIn(2, kBlue));
            // Starts at y 50, below the three legend rows, which end at 42, so that legend text is
            // not taken for a curve.
            EXPECT_FALSE(anyIn(15, 50, 462, 240, kBlack));
            EXPECT_TRUE(anyIn(15, 30, 462, 267, kRed));
            // Tension 0 puts the marker on the left margin, x 15; tension 1 below moves it to 476.
            EXPECT_EQ(pixel(15, 100), kBlue);
        });
        tension(1.0F);
        onUi([&] {
            paint();
            EXPECT_EQ(pixel(476, 100), kBlue);
            EXPECT_NE(pixel(15, 100), kBlue);
            listener.take();
            // Hides the factory curve: the service legend moves up to row 0, the marker's to row
            // 1, and row 2 falls empty.
            model->setValue(0.0F);
            EXPECT_EQ(listener.take(), 1);
            paint();
            EXPECT_TRUE(legendIn(0, kRed));
            EXPECT_TRUE(legendIn(1, kBlue));
            // The marker line at x 476 lies outside the 200 pixels legendIn() searches; at tension
            // 0 it would cross row 2 and count as blue there.
            EXPECT_FALSE(legendIn(2, kBlue));
            model->setValue(5.0F);
            EXPECT_EQ(listener.take(), 1) << "an index without a curve only notifies";
        });
        // A hidden curve no longer follows its parameter.
        curve(627, { 0.1, 0.2 });
        onUi([&] { EXPECT_EQ(listener.take(), 0); });
        curve(628, { 0.1, 0.2 });
        tension(0.5F);
        // One notification is for the service curve and one for the tension; the hidden factory
        // curve adds none.
        onUi([&] { EXPECT_EQ(listener.take(), 2); });
    }

    TEST_F(UICSrcTensionChart, ValuesOfAnySizeDrawInsideTheWidgetOrNotAtAll)
    {
        onUi([&] { paint(); });
        // Only 0.2 and 0.3 are finite neighbours, so they make the one line of this curve; 0.5
        // stands alone between two gaps. Against a top of 1e30 both lie on the bottom line, y 296,
        // from x 360 to 476.
        curve(627, { kNaN, 0.5, kInf, 0.2, 0.3 });
        curve(628, { -kInf, 1e30, 0.4 });
        // The first two tensions give no finite x, so no marker is drawn. The third is finite but
        // far to the right, and its column saturates at 32767.
        for (const float t : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30F }) {
            tension(t);
            onUi([&] {
                paint();
                // The digits are those of the single-precision number nearest to 1e30, as the
                // legend rounds its limits to that type.
                EXPECT_EQ(legends()[0], "TR_TTA_FACTORY (0.0..1000000015047466219876688855040.0)");
                EXPECT_TRUE(anyIn(15, 30, 462, 267, kBlack)) << "the finite entries still join";
                for (int y = 0; y < 480; y += 3) {
                    for (int x = 0; x < 800; x += 3) {
                        // Looks for the marker's blue outside the panel, which ends at x 491 and y
                        // 311.
                        if (x >= 492 || y >= 312) {
                            ASSERT_NE(pixel(x, y), kBlue) << x << "," << y;
                        }
                    }
                }
            });
        }
    }

    TEST_F(UICSrcTensionChart, AWidgetWithItsOwnValueModelShowsNoChart)
    {
        onUi([&] {
            paint();
            // Bound to the same model but placed below the panel, so blue in its area could come
            // only from a chart drawn into the bar itself.
            auto* bar = new UIF::CUIFBarGraph(0, 320, 100, 100, model);
            root->addChild(bar, false);
            // The corners are inclusive: 0 to 99 and 320 to 419 cover the bar's 100 x 100 pixels.
            UIF::CUIFWidget::addDirtyRect(PegRect(0, 320, 99, 419));
            UIF::CUIFWidget::flushDirtyRect();
            EXPECT_FALSE(anyIn(0, 320, 100, 100, kBlue));
            // Removed here, before TearDown() ends the model it is bound to.
            delete bar;
        });
    }

    // The chart and two needles, reviewed and pinned.
    TEST_F(UICSrcTensionChart, FramesOfTheChartAndTheNeedles)
    {
        curve(627, { 0.0, 0.5, 1.0 });
        // The peak of 3.5 sets the common range, so the factory curve, which ends at 1.0, rises to
        // less than a third of the height.
        curve(628, { 0.2, 3.5, 0.4 });
        tension(0.5F);
        stepper(123);
        onUi([&] {
            paint();
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 491, 311), "tension_calibration_chart", ZEL_UICSRC_REFERENCE_DIR));
        });
        // Declared outside the steps but filled and reset inside them, so the object is made and
        // destroyed on the UI thread.
        std::unique_ptr<UICI::CUIParameters> parameters;
        for (const float degrees : { 45.0F, 90.0F }) {
            publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(247), new PARI::CVariant(degrees),
                new PARI::CVariant(-360.0F), new PARI::CVariant(360.0F))));
            onUi([&] {
                parameters = std::make_unique<UICI::CUIParameters>();
                auto* needle = new CUICSrcModelVSRDirection(parameters.get(), 0);
                needle->create();
                UIF::CUIFPanel* dial = chartPanel(needle);
                // chartPanel() places every panel over the chart's area; this moves the dial to
                // the right of it and makes it 100 x 60.
                dial->resize(PegRect(500, 0, 599, 59));
                UIF::CUIFWidget::addDirtyRect(PegRect(500, 0, 599, 59));
                UIF::CUIFWidget::flushDirtyRect();
                // The angle becomes part of the image name, as in vsr_direction_45, so each angle
                // has its own reference.
                EXPECT_TRUE(platform::testing::matchesReference(*screen, PegRect(500, 0, 599, 59),
                    "vsr_direction_" + std::to_string(static_cast<int>(degrees)), ZEL_UICSRC_REFERENCE_DIR));
                // Taken down in reverse order of use: the dial shows the needle, and the needle
                // was given a plain pointer to the parameters.
                delete dial;
                needle->terminate();
                parameters.reset();
            });
        }
    }

} // namespace
} // namespace UICSrc
