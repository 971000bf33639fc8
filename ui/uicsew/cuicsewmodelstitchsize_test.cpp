/*
 * Checks the stitch length and stitch width models, first through their static formatting
 * functions and then live, with parameters published to a real parameter table. The fixture builds
 * that table and the models on the worker thread, which plays the UI thread, and undoes both there
 * at the end. The live tests publish a value and then read the model, so they cover the whole path
 * from parameter through adapter to text and notification.
 */
#include "ui/uicsew/cuicsewmodelstitchlength.h"
#include "ui/uicsew/cuicsewmodelstitchwidth.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace UICSew {
namespace {

    PARI::CParameterPtr floatParam(std::int32_t id, float value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value)));
    }
    PARI::CParameterPtr ranged(std::int32_t id, float min, float max)
    {
        // min is passed twice because the models under test read just the bounds of these
        // parameters, through getMax and getMin.
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(min),
            new PARI::CVariant(min), new PARI::CVariant(max)));
    }
    PARI::CParameterPtr footRange(double min, double max)
    {
        // The foot range is one value holding two doubles, unlike the machine range, yet the width
        // model reads both through the adapter's getMax and getMin.
        return PARI::CParameterPtr(new PARI::CParameter(
            PARI::ZEL_PRESSER_FOOT_WIDTH_RANGE, new PARI::CVariant(std::vector<double> { min, max })));
    }

    class StitchSize : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            ui([this] { parameters = std::make_unique<UICI::CUIParameters>(); });
            // The models keep a plain pointer to the table and listen to its adapters, so they are
            // terminated and released before the table is destroyed.
            atEnd([this] {
                ui([this] {
                    for (const std::function<void()>& end : held)
                        end();
                    held.clear();
                    parameters.reset();
                });
            });
        }
        // Held by the test and made ready, as the sub-application does.
        // The parameter table receives on the worker, the UI thread here.
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }
        template <class M> M& ready()
        {
            M* model = nullptr;
            ui([&] {
                model = new M(parameters.get());
                // The test's own reference, apart from the one create takes. terminate returns the
                // model's and release the test's, so the returned reference stays usable until the
                // teardown.
                model->addRef();
                held.push_back([model] {
                    model->terminate();
                    model->release();
                });
                model->create();
            });
            return *model;
        }
        static std::string text(UIF::CUIFModel& model) { return model.getTextProvider()->getText(); }

        std::unique_ptr<UICI::CUIParameters> parameters;
        std::vector<std::function<void()>> held;
    };

    TEST(StitchSizeTexts, LengthAndWidthRoundAsTheScreensShowThem)
    {
        struct Length {
            float v;
            const char* text;
        };
        // 2.576 gives (25 + 2576) / 50 = 52 steps of 0.05, hence "2.60"; 2.52 stops at 50 steps.
        for (const Length& c :
            { Length { 2.53F, "2.55" }, Length { 2.52F, "2.50" }, Length { 2.576F, "2.60" }, Length { 0.0F, "0.00" } })
            EXPECT_EQ(CUICSewModelStitchLength::formatLength(c.v), c.text) << c.v;
        // The clamped value's text, never an undefined conversion.
        EXPECT_EQ(CUICSewModelStitchLength::formatLength(std::numeric_limits<float>::quiet_NaN()), "0.00");
        // The truncation stops at -2147483648, which makes 42949673 steps of 0.05.
        EXPECT_EQ(CUICSewModelStitchLength::formatLength(1e30F), "2147483.65");

        struct Width {
            float scale;
            const char* text;
        };
        // Machine range 1 mm: d is the scale in hundredths.
        for (const Width& c : { Width { 3.47F, "3.5" }, Width { 3.44F, "3.4" }, Width { 3.45F, "3.5" } })
            EXPECT_EQ(CUICSewModelStitchWidth::formatWidth(1.0F, c.scale, 11.0F), c.text) << c.scale;
        // The maximum is applied after the scale has saturated, so it decides the text in both
        // cases.
        EXPECT_EQ(CUICSewModelStitchWidth::formatWidth(9.0F, 1e30F, 9.0F), "9.0");
        EXPECT_EQ(CUICSewModelStitchWidth::formatWidth(9.0F, std::numeric_limits<float>::infinity(), 9.0F), "9.0");

        struct Class {
            float machine, foot, widthClass;
        };
        // The smaller of the two ranges picks the class: 5.5 stays 5.5, 7 goes up to 9 and 10 goes
        // up to 11.
        for (const Class& c : { Class { 9.0F, 5.5F, 5.5F }, Class { 9.0F, 7.0F, 9.0F }, Class { 12.0F, 10.0F, 11.0F } })
            EXPECT_EQ(CUICSewModelStitchWidth::CModelScaleX::widthClass(c.machine, c.foot), c.widthClass);
    }

    TEST_F(StitchSize, TheLengthFollowsTheScaleAndTheMeasure)
    {
        publish(floatParam(PARI::SEW_SCALE_Y, 1.0F));
        publish(ranged(PARI::SEW_SCALE_MEASURE_Y, 0.0F, 1.0F));
        {
            // create is not called here, so the model has no adapters and has formatted nothing.
            CUICSewModelStitchLength unready(parameters.get());
            EXPECT_EQ(text(unready), "") << "empty before the ready step";
        }
        CUICSewModelStitchLength& length = ready<CUICSewModelStitchLength>();
        EXPECT_EQ(text(length), "5.00") << "a measure of at most 1 counts as 5 mm";
        UICI::test::CCountingListener listener;
        length.addListener(&listener);
        publish(floatParam(PARI::SEW_SCALE_Y, 0.5F));
        publish(ranged(PARI::SEW_SCALE_MEASURE_Y, 0.0F, 4.0F));
        // 0.5 times the new maximum of 4.
        EXPECT_EQ(text(length), "2.00");
        // One notification for each of the two publications.
        EXPECT_EQ(listener.take(), 2);
        publish(floatParam(PARI::SEW_SCALE_Y, 0.3F));
        publish(ranged(PARI::SEW_SCALE_MEASURE_Y, 0.0F, 5.0F));
        // Reads the string directly rather than through the provider: 0.3 times 5.
        EXPECT_EQ(std::string(length.getText()), "1.50");
        // The listener is a local and the model lives until the teardown, so it has to be taken
        // off before the test returns.
        length.removeListener(&listener);
    }

    TEST_F(StitchSize, TheWidthFollowsScaleMachineAndFoot)
    {
        publish(ranged(PARI::SEW_MACHINE_RANGE_X, 0.0F, 9.0F));
        publish(footRange(0.0, 5.5));
        publish(floatParam(PARI::SEW_SCALE_X, 1.0F));
        CUICSewModelStitchWidth& width = ready<CUICSewModelStitchWidth>();
        // The machine range is 9 but the foot allows 5.5, so a scale of 1 asks for 9 mm and gets
        // 5.5.
        EXPECT_EQ(width.getMax(), 5.5F);
        EXPECT_EQ(width.getValue(), 5.5F) << "clamped to the width class";
        // The default is scaled by the machine range without the clamp, which is why it exceeds
        // getMax here.
        EXPECT_EQ(width.getDefault(), 9.0F);
        EXPECT_EQ(text(width), "5.5");
        width.setValue(1.0F);
        EXPECT_EQ(width.getValue(), 5.5F) << "setting changes nothing";

        // A foot of 7 mm falls into the 9 class, which no longer limits the full scale.
        publish(footRange(0.0, 7.0));
        EXPECT_EQ(width.getMax(), 9.0F);
        EXPECT_EQ(text(width), "9.0");
        publish(ranged(PARI::SEW_MACHINE_RANGE_X, 0.0F, 12.0F));
        publish(footRange(0.0, 10.0));
        EXPECT_EQ(width.getMax(), 11.0F);
        publish(floatParam(PARI::SEW_SCALE_X, 0.25F));
        // 0.25 times the machine range of 12, well below the class of 11.
        EXPECT_EQ(text(width), "3.0");

        publish(ranged(PARI::SEW_MACHINE_RANGE_X, 0.0F, 1.0F));
        EXPECT_EQ(width.getRange()->getMax(), 5.5F) << "a machine range of at most 1 counts as 5.5";
    }

    TEST_F(StitchSize, TheInstanceIsTheLastModelMadeWhileItLives)
    {
        EXPECT_EQ(CUICSewModelStitchLength::getInstance(), nullptr);
        // These models are not made ready, so they take no reference to themselves and can be
        // owned by unique_ptr or by scope.
        auto first = std::make_unique<CUICSewModelStitchWidth>(parameters.get());
        auto second = std::make_unique<CUICSewModelStitchWidth>(parameters.get());
        EXPECT_EQ(CUICSewModelStitchWidth::getInstance(), second.get());
        first.reset();
        EXPECT_EQ(CUICSewModelStitchWidth::getInstance(), second.get()) << "another model going leaves it";
        second.reset();
        EXPECT_EQ(CUICSewModelStitchWidth::getInstance(), nullptr);
        {
            CUICSewModelStitchLength length(parameters.get());
            EXPECT_EQ(CUICSewModelStitchLength::getInstance(), &length);
        }
        EXPECT_EQ(CUICSewModelStitchLength::getInstance(), nullptr);

        // Constructing without a table reports an assertion and carries on. The expected list
        // below follows the order of construction, and the two width classes are told apart by
        // their numbers.
        CUICSewModelStitchWidth none(nullptr);
        CUICSewModelStitchLength noLength(nullptr);
        CUICSewModelStitchWidth::CModelScaleX noRange(nullptr);
        EXPECT_EQ(traces->takeAssertions(),
            (std::vector<std::pair<std::string, std::int32_t>> { { "cuicsewmodelstitchwidth", 150 },
                { "cuicsewmodelstitchlength", 50 }, { "cuicsewmodelstitchwidth", 50 } }));
    }

} // namespace
} // namespace UICSew
