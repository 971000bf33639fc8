/*
 * Publishes parameters and checks the class, text and warning flag that the fill level model
 * derives from them. The fixture holds one reference and one listener on the shared instance
 * during a test and gives both back at its end. Calls that touch the model's state are handed to
 * the worker thread, while publishing is done from the test's own thread.
 */
#include "ui/uimrx/cuimodellowerbobbinfilllevel.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace UIMRX {
namespace {

    template <class T> PARI::CParameterPtr at(std::int32_t id, T value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value)));
    }
    // A parameter that is present but carries no value, used to reach the fallbacks of the model.
    PARI::CParameterPtr none(std::int32_t id)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id)));
    }

    class LowerBobbinFillLevel : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            ui([this] {
                model = CUIModelLowerBobbinFillLevel::getInstance();
                // The reference keeps the instance alive for the whole test; the matching release
                // is registered right below.
                model->addRef();
                model->addListener(&listener);
            });
            atEnd([this] {
                ui([this] {
                    // The listener is a member of the fixture, so it has to leave the model before
                    // the release that may delete the model.
                    model->removeListener(&listener);
                    model->release();
                });
            });
        }
        // The receiver lives on the worker, the UI thread here.
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }
        // An empty optional publishes the parameter without a value instead of leaving the
        // previous level in place.
        void level(std::optional<float> percent)
        {
            publish(percent ? at(PARI::ZEL_LOWER_BOBBIN_FILL_LEVEL, *percent) : none(PARI::ZEL_LOWER_BOBBIN_FILL_LEVEL));
        }
        std::string text()
        {
            // The text is copied into a string on the worker, because the model rewrites its
            // buffer in place with the next level.
            std::string out;
            ui([&] { out = model->getTextProvider()->getText(); });
            return out;
        }

        CUIModelLowerBobbinFillLevel* model = nullptr;
        UICI::test::CCountingListener listener;
    };

    TEST_F(LowerBobbinFillLevel, LevelTextAndWarningFollowTheFillLevel)
    {
        struct Case {
            std::optional<float> percent;
            float value;
            const char* text;
            bool selected;
        };
        // With the monitor on and threadless stitching off, the warning depends on the level
        // alone.
        publish(at(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, true));
        publish(at(PARI::ZEL_THREADLESS_STITCHING, false));
        // The cases sit on and just beside the thresholds. 18.1 shows the same text as 18.0, since
        // the fraction is cut off, yet is class 0 without a warning. A missing, NaN or infinite
        // level falls back to 100.
        for (const Case c : { Case { 8.0F, 3, "<8%", true }, Case { 8.5F, 2, "8%", true },
                 Case { 12.0F, 2, "12%", true }, Case { 18.0F, 1, "18%", true }, Case { 18.1F, 0, "18%", false },
                 Case { 57.9F, 0, "57%", false }, Case { std::nullopt, 0, "100%", false },
                 Case { std::numeric_limits<float>::quiet_NaN(), 0, "100%", false },
                 Case { std::numeric_limits<float>::infinity(), 0, "100%", false } }) {
            level(c.percent);
            ui([&] {
                EXPECT_EQ(model->getValue(), c.value) << c.text;
                EXPECT_EQ(model->isSelected(), c.selected) << c.text;
            });
            EXPECT_EQ(text(), c.text);
        }
        // Beyond the integer range the whole part is clamped, never undefined.
        EXPECT_EQ(CUIModelLowerBobbinFillLevel::textOf(1e12), "2147483647%");
    }

    TEST_F(LowerBobbinFillLevel, WarningNeedsTheMonitorOnAndThreadedSewing)
    {
        // 18 is the highest level that still warns, so from here on the two switches decide.
        level(18.0F);
        struct Case {
            PARI::CParameterPtr monitor, threadless;
            bool selected;
        };
        // The last two cases drop one switch each: an unknown monitor counts as on, an unknown
        // threadless setting as off.
        for (const Case& c : { Case { at(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, false),
                                   at(PARI::ZEL_THREADLESS_STITCHING, false), false },
                 Case { at(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, true), at(PARI::ZEL_THREADLESS_STITCHING, true),
                     false },
                 Case { none(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON), at(PARI::ZEL_THREADLESS_STITCHING, false), true },
                 Case { at(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, true), none(PARI::ZEL_THREADLESS_STITCHING), true } }) {
            publish(c.monitor);
            publish(c.threadless);
            ui([&] { EXPECT_EQ(model->isSelected(), c.selected); });
        }
    }

    TEST_F(LowerBobbinFillLevel, ReadOnlySingletonToldOnlyOfTheFillLevel)
    {
        ui([&] {
            EXPECT_EQ(CUIModelLowerBobbinFillLevel::getInstance(), model);
            model->setValue(2.0F);
            model->setMax(9.0F);
            model->setMin(1.0F);
            model->setDefault(1.0F);
            // No level has been published in this test, so the fallback of 100 gives class 0, and
            // the ignored setters leave it there.
            EXPECT_EQ(model->getValue(), 0.0F);
            EXPECT_EQ(model->getMin(), 0.0F);
            EXPECT_EQ(model->getMax(), 3.0F);
            EXPECT_EQ(model->getDefault(), 0.0F);
            listener.take();
        });
        level(10.0F);
        publish(at(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, false));
        publish(at(PARI::ZEL_THREADLESS_STITCHING, true));
        // Three parameters were published, but only the level is subscribed. The two switches are
        // read when isSelected is asked and cause no notification of their own.
        ui([&] { EXPECT_EQ(listener.take(), 1); });
    }

} // namespace
} // namespace UIMRX
