/*
 * Checks four models that derive a display state from published parameters, a security message or
 * another model: punch tool, main drive, modified percentage and pointer. Values are published or
 * sent through the fixture, and the models are then read on the UI thread through onUi, where they
 * are also made and freed. Animation is driven by advancing the test clock and drawing is judged
 * by single screen pixels, so neither depends on real time. Where a model is shared through
 * getInstance, the test takes its listener off and releases the instance at the end, so that the
 * next test starts without it.
 */
#include "ui/uicutil/cuimodelispunchtoolactive.h"
#include "ui/uicutil/cuimodelmaindriverunning.h"
#include "ui/uicutil/cuimodelmodifiedpercentage.h"
#include "ui/uicutil/cuimodelpointer.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifvisuallook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    using namespace std::chrono_literals;
    using UICI::test::CCountingListener;

    class UICUtilMachineState : public UICI::test::CUIKitWorkerFixture {
    protected:
        void publishText(std::int32_t id, const char* text)
        {
            // A null text still publishes the parameter, only without a value; that differs from
            // an empty string, and the punch cases use both.
            publish(PARI::CParameterPtr(
                new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), text ? new PARI::CVariant(text) : nullptr)));
        }
        void security(bool on)
        {
            runOn(peer, [on] {
                USSI::CMsgUSSSet::CMsgUSSSetSender sender;
                sender.send(on);
            });
        }
        std::uint32_t at(int x, int y)
        {
            std::uint32_t pixel = 0;
            // The mask drops the top byte, so that a pixel compares equal to a plain 24-bit colour
            // constant.
            onUi([&] { pixel = screen->getPixel(x, y) & 0xFFFFFFu; });
            return pixel;
        }
        void paint()
        {
            // A changed model value shows in the pixels only after a repaint, so each change is
            // followed by this before at() is called.
            onUi([] {
                UIF::CUIFWidget::addDirtyRect(PegRect(0, 0, 799, 479));
                UIF::CUIFWidget::flushDirtyRect();
            });
        }
    };

    TEST_F(UICUtilMachineState, ThePunchToolIsAStitchPlateOrANeedleNamedPunch)
    {
        CCountingListener listener;
        CUIModelIsPunchToolActive* model = nullptr;
        onUi([&] {
            model = CUIModelIsPunchToolActive::getInstance();
            EXPECT_EQ(CUIModelIsPunchToolActive::getInstance(), model);
            model->addListener(&listener);
        });
        // Either name alone is enough, and the comparison is exact: "punch" and "Punch" do not
        // count. A null name stands for a parameter without a value and must not keep the other
        // one from matching.
        const struct {
            const char* plate;
            const char* needle;
            bool punch;
        } cases[] = {
            { "PUNCH", "80/12", true },
            { "", "PUNCH", true },
            { nullptr, "PUNCH", true },
            { "STRAIGHT", "80/12", false },
            { "punch", "Punch", false },
            { nullptr, nullptr, false },
        };
        for (const auto& c : cases) {
            publishText(PARI::ZEL_STITCH_PLATE_NAME, c.plate);
            publishText(PARI::ZEL_NEEDLE_NAME, c.needle);
            onUi([&] {
                EXPECT_EQ(model->isSelected(), c.punch) << (c.plate ? c.plate : "none") << " / " << c.needle;
                EXPECT_EQ(model->getValue(), c.punch ? 1.0F : 0.0F);
            });
            // Two publishes make two notifications even where the result stays the same, as from
            // the first case to the second, which are both true. Listeners therefore can't take a
            // notification as a change of state.
            EXPECT_EQ(listener.take(), 2) << "each change of either parameter notifies";
        }
        onUi([&] {
            model->removeListener(&listener);
            CUIModelIsPunchToolActive::releaseInstance();
            EXPECT_EQ(CUIModelIsPunchToolActive::findInstance(), nullptr);
        });
    }

    TEST_F(UICUtilMachineState, TheMainDriveDisablesItsWidgetsWhileTheSecurityIsOn)
    {
        CCountingListener listener;
        UIF::CUIFPanel* panel = nullptr;
        // The last value is the process's: other tests may have left it on.
        security(false);
        onUi([&] {
            CUIModelMaindriveRunning* model = CUIModelMaindriveRunning::getInstance();
            model->addListener(&listener);
            // The panel gets the drive model as its own model, so its enabled state is the inverse
            // of the drive's value.
            panel = new UIF::CUIFPanel(0, 0, 50, 50, model);
            EXPECT_EQ(model->getValue(), 0.0F);
            EXPECT_TRUE(panel->isEnabled());
        });
        security(true);
        onUi([&] {
            EXPECT_EQ(CUIModelMaindriveRunning::findInstance()->getValue(), 1.0F);
            EXPECT_FALSE(panel->isEnabled());
        });
        security(false);
        onUi([&] {
            EXPECT_EQ(CUIModelMaindriveRunning::findInstance()->getValue(), 0.0F);
            EXPECT_TRUE(panel->isEnabled());
        });
        // One for on and one for off; the first security(false) came before the listener was added
        // and does not count.
        EXPECT_EQ(listener.take(), 2);

        onUi([&] {
            // Constructing directly goes past getInstance, which is what trips the assertion. It
            // is collected right after, and the first instance has to stay usable for the steps
            // below.
            auto* second = new CUIModelMaindriveRunning();
            delete second;
        });
        ASSERT_EQ(takeAssertions().size(), 1U) << "a second instance is fatal";
        onUi([&] {
            // The listener and the panel that uses the model go first; only then can the release
            // leave no instance behind.
            CUIModelMaindriveRunning::findInstance()->removeListener(&listener);
            delete panel;
            CUIModelMaindriveRunning::releaseInstance();
            EXPECT_EQ(CUIModelMaindriveRunning::findInstance(), nullptr);
        });
    }

    TEST_F(UICUtilMachineState, ThePercentageIsTheWayFromTheDefaultToTheLimit)
    {
        // Each side of the default has its own scale. With 0, 5, 10 the value 7.5 is 2.5 of 5
        // upwards, so 50, and 2.5 is 2.5 of 5 downwards, so -50. Where the default sits on a limit
        // that side has no length to divide by, and the sign alone decides: 12 above a default of
        // 10 gives 100, 1 below a default of 5 gives -100.
        const struct {
            float min, def, max, value, percent;
        } cases[] = {
            { 0.0F, 5.0F, 10.0F, 7.5F, 50.0F },
            { 0.0F, 5.0F, 10.0F, 2.5F, -50.0F },
            { 0.0F, 5.0F, 10.0F, 5.0F, 0.0F },
            { 0.0F, 5.0F, 10.0F, 10.0F, 100.0F },
            // An empty side counts as the whole way.
            { 0.0F, 10.0F, 10.0F, 12.0F, 100.0F },
            { 5.0F, 5.0F, 10.0F, 1.0F, -100.0F },
        };
        for (const auto& c : cases) {
            UIF::CUIFDefaultValueModel inner;
            inner.setMin(c.min);
            inner.setDefault(c.def);
            inner.setMax(c.max);
            inner.setValue(c.value);
            EXPECT_FLOAT_EQ(CUIModelModifiedPercentage::percentageOf(inner), c.percent)
                << c.min << ".." << c.def << ".." << c.max << " at " << c.value;
        }
    }

    TEST_F(UICUtilMachineState, AnAnimatedChangeCountsUpInStepsAndEndsOnTheTarget)
    {
        UIF::CUIFDefaultValueModel* inner = nullptr;
        CUIModelModifiedPercentage* model = nullptr;
        CCountingListener listener;
        onUi([&] {
            inner = new UIF::CUIFDefaultValueModel();
            // The test holds its own reference to both models, so that they outlive the separate
            // UI calls until the releases at the end.
            inner->addRef();
            inner->setMax(100.0F);
            model = new CUIModelModifiedPercentage(inner, true);
            model->addRef();
            model->addListener(&listener);
            inner->setValue(12.0F);
            // The change moves only the target; the shown value waits for the first tick. With a
            // maximum of 100, the value 12 is also 12 percent.
            EXPECT_EQ(model->getValue(), 0.0F);
            EXPECT_EQ(model->getTarget(), 12.0F);
        });
        std::vector<float> shown;
        for (int tick = 0; tick < 4; ++tick) {
            // A tick comes every 50 ms and adds 5, but never passes the target: 5, 10, then 12
            // instead of 15. The fourth tick finds nothing left to do.
            oxf::test::advance(50ms);
            onUi([&] { shown.push_back(model->getValue()); });
        }
        EXPECT_EQ(shown, (std::vector<float> { 5.0F, 10.0F, 12.0F, 12.0F }));
        EXPECT_EQ(listener.take(), 4) << "the change and three ticks; the timer then stops";

        // Armed again: the next change animates; one during it ends it at
        // the next tick.
        onUi([&] { inner->setValue(50.0F); });
        oxf::test::advance(50ms);
        onUi([&] {
            EXPECT_EQ(model->getValue(), 5.0F);
            // A change during the animation is not animated: the value jumps from 5 straight to
            // 30. The model still counts as animating until the next tick, and the later 100 ms
            // show that the value then stays put.
            inner->setValue(30.0F);
            EXPECT_EQ(model->getValue(), 30.0F);
        });
        oxf::test::advance(50ms);
        onUi([&] { EXPECT_FALSE(model->isAnimating()); });
        oxf::test::advance(100ms);
        onUi([&] {
            EXPECT_EQ(model->getValue(), 30.0F);
            model->removeListener(&listener);
            model->release();
            inner->release();
        });

        onUi([&] { delete new CUIModelModifiedPercentage(nullptr, false); });
        EXPECT_EQ(takeAssertions().size(), 1U) << "a missing model is fatal";
    }

    TEST_F(UICUtilMachineState, ThePointerRunsFromTheCentreOfItsWidget)
    {
        UIF::CUIFDefaultValueModel* angle = nullptr;
        UIF::CUIFPanel* panel = nullptr;
        onUi([&] {
            angle = new UIF::CUIFDefaultValueModel();
            angle->addRef();
            angle->setMax(360.0F);
            // A panel of 61 by 41 at (100, 100) has its centre at (130, 120), from which all the
            // pixels below are counted. The 180 is added to the angle, so an angle of 0 points
            // down and 90 points left.
            panel = new UIF::CUIFPanel(100, 100, 61, 41, new CUIModelPointer(angle, 180.0F));
            panel->getVisualAspect(0);
            root->addChild(panel, false);
        });
        paint();
        constexpr std::uint32_t kLine = CUIModelPointer::kLineColour;
        constexpr std::uint32_t kCentre = CUIModelPointer::kCentreColour;
        constexpr std::uint32_t kScreen = 0xFFFFFFu;
        // Length 16 straight down from (130, 120).
        EXPECT_EQ(at(130, 136), kLine);
        // 20 below the centre is past the line's end at 16, and (114, 120) lies 16 to the left,
        // where the line arrives only after the turn.
        EXPECT_EQ(at(130, 140), kScreen);
        EXPECT_EQ(at(114, 120), kScreen);
        // The centre mark reaches 3 pixels each way, 127 to 133 by 117 to 123; its two opposite
        // corners are probed, and (126, 116) is the first pixel outside.
        for (const auto& [x, y] : std::vector<std::pair<int, int>> { { 127, 117 }, { 133, 123 }, { 130, 120 } })
            EXPECT_EQ(at(x, y), kCentre) << x << "," << y;
        EXPECT_EQ(at(126, 116), kScreen);

        onUi([&] { angle->setValue(90.0F); });
        paint();
        EXPECT_EQ(at(114, 120), kLine) << "90 points left";
        // The old line must be gone as well, so turning the pointer has to clear its former place.
        EXPECT_EQ(at(130, 136), kScreen);

        onUi([&] {
            // With border style 1 the border colour of the look replaces both the line's and the
            // centre's own colour.
            panel->getVisualAspect(0)->getBorderColor() = UIF::CUIFColor(0xC80000u);
            panel->getVisualAspect(0)->setBorderStyle(1);
        });
        paint();
        EXPECT_EQ(at(114, 120), 0xC80000u);
        EXPECT_EQ(at(130, 120), 0xC80000u);

        onUi([&] {
            // The panel leaves the root before it is deleted, and the test's reference to the
            // angle goes last, after the pointer that reads it.
            root->removeChild(panel, false);
            delete panel;
            angle->release();
            delete new CUIModelPointer(nullptr, 0.0F);
        });
        EXPECT_EQ(takeAssertions().size(), 1U) << "a missing model is fatal";
    }

} // namespace
} // namespace UICUtil
