/*
 * Drives the two feature models and the exception handler the way the machine does, by publishing
 * parameters and sending messages, then checks the values and boxes that result. Models, handler
 * and box receiver are built and taken down on the worker thread through ui(), while the
 * expectations run on the test thread. The ready and finish helpers pair up the references and the
 * listener of a model.
 */
#include "ui/uicsew/cuicsewerrorhandler.h"
#include "ui/uicsew/cuicsewmodelhaslengthcontrolfeature.h"
#include "ui/uicsew/cuicsewmodelismanualsegmentfeatureactive.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "parameters/testing/paritestsupport.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/uici/cuiparameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UICSew {
namespace {

    using PARI::test::emptyParam;
    using PARI::test::param;

    class SewFeatures : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            ui([this] { parameters = std::make_unique<UICI::CUIParameters>(); });
            // The table was built on the worker, so it is destroyed there too.
            atEnd([this] { ui([this] { parameters.reset(); }); });
        }
        // Receivers live on the worker, the UI thread here.
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }
        // Returns a created model holding two references, the one taken here for the test and the
        // one create() takes. The pointer is filled in by the worker, so this relies on ui()
        // returning only after the work has run.
        template <class M> M* ready()
        {
            M* model = nullptr;
            ui([&] {
                model = new M(parameters.get());
                model->addRef();
                model->create();
                // Added last, so nothing that create() sets off is counted.
                model->addListener(&listener);
            });
            return model;
        }
        // Undoes ready() in reverse: terminate() gives back create()'s reference and release() the
        // test's own, after which the pointer must not be used.
        template <class M> void finish(M* model)
        {
            ui([&] {
                model->removeListener(&listener);
                model->terminate();
                model->release();
            });
        }
        std::unique_ptr<UICI::CUIParameters> parameters;
        UICI::test::CCountingListener listener;
    };

    TEST_F(SewFeatures, LengthControlIsOfferedWhileItsModeHasAnyValue)
    {
        auto* feature = ready<CUICSewModelHasLengthControlFeature>();
        EXPECT_EQ(feature->getValue(), 0.0F);
        publish(param(PARI::SEW_LENGTH_CONTROL_MODE, std::int32_t { 0 }));
        EXPECT_EQ(feature->getValue(), 1.0F) << "a value of 0 counts too";
        // Empties the count, so the next take() sees only what the stitch counter causes.
        listener.take();
        publish(param(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true));
        EXPECT_EQ(listener.take(), 1) << "the stitch counter makes the widgets read again";
        publish(emptyParam(PARI::SEW_LENGTH_CONTROL_MODE));
        EXPECT_EQ(feature->getValue(), 0.0F);
        finish(feature);
    }

    // The value ranks the states: 2 for tapering, 1 for manual, 0 for neither or dismissed.
    TEST_F(SewFeatures, TheManualSegmentIndicatorCanBeDismissedUntilTheNextChange)
    {
        auto* indicator = ready<CUICSewModelIsManualSegmentFeatureActive>();
        EXPECT_EQ(indicator->getValue(), 0.0F);
        publish(param(PARI::SEW_MANUAL_IS_ACTIVE, true));
        EXPECT_EQ(indicator->getValue(), 1.0F);
        publish(param(PARI::SEW_TAPERING_IS_ACTIVE, true));
        EXPECT_EQ(indicator->getValue(), 2.0F) << "tapering before manual";

        indicator->setValue(1.0F);
        EXPECT_EQ(indicator->getValue(), 2.0F) << "only 0 dismisses";
        listener.take();
        indicator->setValue(0.0F);
        EXPECT_EQ(indicator->getValue(), 0.0F);
        EXPECT_EQ(listener.take(), 1);
        // Manual going off clears the dismissal although tapering is still on, so the value
        // returns to 2.
        publish(param(PARI::SEW_MANUAL_IS_ACTIVE, false));
        EXPECT_FALSE(indicator->isDismissed());
        EXPECT_EQ(indicator->getValue(), 2.0F);
        indicator->setValue(0.0F);
        publish(param(PARI::SEW_TAPERING_IS_ACTIVE, false));
        EXPECT_EQ(indicator->getValue(), 0.0F);
        EXPECT_FALSE(indicator->isDismissed());
        finish(indicator);
    }

    TEST_F(SewFeatures, MissingParameterTablesAreAssertions)
    {
        ui([] {
            CUICSewModelHasLengthControlFeature length(nullptr);
            CUICSewModelIsManualSegmentFeatureActive manual(nullptr);
        });
        // The vector is compared in order, so the length model has to be built first.
        EXPECT_EQ(traces->takeAssertions(),
            (std::vector<std::pair<std::string, std::int32_t>> {
                { "cuicsewmodelhaslengthcontrolfeature", 46 }, { "cuicsewmodelismanualsegmentfeatureactive", 56 } }));
    }

    // The boxes asked for, as "type text".
    class CBoxes : public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver {
    public:
        void onMessage(const UICI::CMsgUICMessageBoxShow& m) override
        {
            seen.push_back(std::to_string(m.mBoxType) + " " + m.mText);
        }
        std::vector<std::string> seen;
    };

    TEST_F(SewFeatures, ExceptionsShowOnlyInTheDebugWelcomeMode)
    {
        std::unique_ptr<CUICSewErrorHandler> handler;
        std::unique_ptr<CBoxes> screen;
        ui([&] {
            handler = std::make_unique<CUICSewErrorHandler>();
            screen = std::make_unique<CBoxes>();
        });
        CBoxes& boxes = *screen;
        SWCI::CMsgSWCException::CMsgSWCExceptionSender controller;
        auto raise = [&](const char* welcome) {
            publish(welcome != nullptr ? param(PARI::ZEL_WELCOME_TEXT, welcome) : emptyParam(PARI::ZEL_WELCOME_TEXT));
            controller.send(std::string("E1"));
            // The exception has to reach the handler and its box request the receiver before the
            // list is read.
            oxf::test::settle();
            // Hands over the boxes and leaves the list empty, so one call never sees those of the
            // call before.
            return std::exchange(boxes.seen, {});
        };
        EXPECT_EQ(raise("DEBUG"), std::vector<std::string> { "1 E1" });
        // A longer text, another case, another word and no value show that the match is exact. The
        // cast gives the list one element type.
        for (const char* other : { "DEBUG2", "debug", "Welcome", static_cast<const char*>(nullptr) })
            EXPECT_TRUE(raise(other).empty()) << (other != nullptr ? other : "no value");
        ui([&] {
            handler.reset();
            screen.reset();
        });
    }

} // namespace
} // namespace UICSew
