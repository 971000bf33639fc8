/*
 * Publishes responses and checks how four source models show them, what commands their setters
 * send, and how one model ends. The four models stand side by side on one fixture, each with its
 * own counting listener, so a single response is compared across all of them. Models are used
 * inside onUi() steps; respond() comes between those steps, and the fixture's log gives back the
 * commands sent. The last test takes a separate model from startBehavior() through to its last
 * release.
 */
#include "ui/uicsrc/cuicsrcmodelstate.h"

#include "ui/testing/ccountinglistener.h"
#include "ui/testing/cservicemodelfixture.h"
#include "ui/uici/uicievents.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

namespace UICSrc {
namespace {

    using UICI::test::CCountingListener;

    // Tells the test when it goes.
    class CWatchedState : public CUICSrcModelState {
    public:
        // Keeps a reference to the caller's flag, because the model is gone by the time the answer
        // is wanted; the flag has to outlive the model.
        explicit CWatchedState(bool& gone)
            : mGone(gone)
        {
        }
        ~CWatchedState() override { mGone = true; }

    private:
        bool& mGone;
    };

    class UICSrcTestState : public UICI::test::CServiceModelFixture {
    protected:
        void SetUp() override
        {
            CServiceModelFixture::SetUp();
            onUi([this] {
                // The position here is the model number used in the case tables, in maxima and in
                // listeners, so a new order means reordering all of those.
                models = { new CUICSrcModelState(), new CUICSrcModelStartStep(), new CUICSrcModelStartStop(),
                    new CUICSrcModelStep() };
                for (std::size_t i = 0; i < models.size(); ++i) {
                    models[i]->create();
                    models[i]->addListener(&listeners[i]);
                }
            });
        }
        void TearDown() override
        {
            onUi([this] {
                for (std::size_t i = 0; i < models.size(); ++i) {
                    // The listener comes off first: the fixture holds no reference of its own, so
                    // the pointer may be dead once terminate() returns.
                    models[i]->removeListener(&listeners[i]);
                    models[i]->terminate();
                }
            });
            CServiceModelFixture::TearDown();
        }
        std::array<CUICSrcModelState*, 4> models {};
        std::array<CCountingListener, 4> listeners {};
    };

    TEST_F(UICSrcTestState, EveryModelShowsTheLastResponseInItsOwnWay)
    {
        // One row is a response, the value each model then shows, and whether models 1 to 3 are
        // selected. Response 2 reads 2, 2, 1, 1: model 0 shows it raw, model 1 keeps 1 and 2
        // apart, and models 2 and 3 fold both into 1. Other responses become 0 in models 1 to 3.
        const struct {
            std::int32_t response;
            std::array<float, 4> values;
            bool selected;
        } cases[] = {
            { 0, { 0, 0, 0, 0 }, false },
            { 1, { 1, 1, 1, 1 }, true },
            { 2, { 2, 2, 1, 1 }, true },
            { 3, { 3, 0, 0, 0 }, false },
            { 4, { 4, 0, 0, 0 }, false },
            // Stored and shown as it came, and not busy.
            { 7, { 7, 0, 0, 0 }, false },
            { -1, { -1, 0, 0, 0 }, false },
            { INT32_MIN, { -2147483648.0F, 0, 0, 0 }, false },
        };
        for (const auto& c : cases) {
            respond(c.response);
            onUi([&] {
                for (std::size_t i = 0; i < models.size(); ++i) {
                    EXPECT_EQ(models[i]->getValue(), c.values[i]) << "response " << c.response << ", model " << i;
                    EXPECT_EQ(models[i]->getDisplayValue(), c.values[i]);
                    // Model 0 is expected unselected even for responses 1 and 2, hence the test on
                    // i.
                    EXPECT_EQ(models[i]->isSelected(), i > 0 && c.selected) << "response " << c.response;
                    // Going from response 3 to 4 leaves models 1 to 3 at 0, and one notification
                    // is still expected from each.
                    EXPECT_EQ(listeners[i].take(), 1) << "response " << c.response;
                }
            });
        }
        onUi([&] {
            // The maximum does not bound what is shown: model 0 has 0 here and showed 7 above, and
            // model 3 has 0 and showed 1.
            const std::array<float, 4> maxima { 0.0F, 2.0F, 1.0F, 0.0F };
            for (std::size_t i = 0; i < models.size(); ++i) {
                EXPECT_EQ(models[i]->getMax(), maxima[i]);
                EXPECT_EQ(models[i]->getMin(), 0.0F);
                EXPECT_EQ(models[i]->getDefault(), 0.0F);
                // The answer is 0 even for models 1 and 2, whose maxima admit a value of 1.
                EXPECT_EQ(models[i]->checkValue(1.0F), 0);
                EXPECT_TRUE(models[i]->isEnabled());
                EXPECT_TRUE(models[i]->isVisible());
                EXPECT_FALSE(models[i]->isActive());
                EXPECT_EQ(models[i]->getTextProvider(), nullptr);
                EXPECT_EQ(models[i]->getBitmapProvider(), nullptr);
            }
            EXPECT_EQ(models[0]->getName(), "CUICSrcModelState");
            EXPECT_EQ(models[1]->getName(), "CUICSrcModelStartStep");
            EXPECT_EQ(models[2]->getName(), "CUICSrcModelStartStop");
            EXPECT_EQ(models[3]->getName(), "CUICSrcModelStep");
        });
    }

    TEST_F(UICSrcTestState, TwoEqualResponsesNotifyTwiceAndAResetShowsNotYetStarted)
    {
        respond(1);
        respond(1);
        onUi([&] {
            EXPECT_EQ(listeners[2].take(), 2);
            models[2]->resetResponse();
            // Read in the same UI step as the reset, so the notification has to come from within
            // resetResponse().
            EXPECT_EQ(listeners[2].take(), 1);
            EXPECT_EQ(models[2]->getValue(), 0.0F);
            EXPECT_FALSE(models[2]->isSelected());
        });
        respond(2);
        onUi([&] { EXPECT_EQ(models[1]->getValue(), 2.0F); });
    }

    TEST_F(UICSrcTestState, TheSettersSendCommandsAndChangeNothingThemselves)
    {
        // One row is the model, the response in force, the value set and the command expected,
        // with nullptr for none. Model 1 goes by the response: after 0 or 3 it sends command 0,
        // after 1 or 2 command 1, whatever the value. Model 2 goes by the value: 0 sends command
        // 2, while 1, 2 and -1 send command 0.
        const struct {
            std::size_t model;
            std::int32_t response;
            float value;
            const char* sent;
        } cases[] = {
            { 0, 1, 1.0F, nullptr },
            { 1, 0, 1.0F, "command 0" },
            { 1, 3, 0.0F, "command 0" },
            { 1, 1, 0.0F, "command 1" },
            { 1, 2, 2.0F, "command 1" },
            { 2, 0, 0.0F, "command 2" },
            { 2, 1, 0.0F, "command 2" },
            { 2, 0, 1.0F, "command 0" },
            { 2, 0, 2.0F, "command 0" },
            { 2, 1, -1.0F, "command 0" },
            { 3, 0, 0.0F, "command 1" },
            { 3, 4, 5.0F, "command 1" },
        };
        for (const auto& c : cases) {
            respond(c.response);
            // Empties the log, so the comparison below sees just what this setValue() sent.
            log.take();
            onUi([&] {
                const float before = models[c.model]->getValue();
                models[c.model]->setValue(c.value);
                EXPECT_EQ(models[c.model]->getValue(), before);
            });
            const Texts expected = c.sent != nullptr ? Texts { c.sent } : Texts {};
            EXPECT_EQ(log.take(), expected) << "model " << c.model << " after " << c.response << " set to " << c.value;
        }
        CUIActionSrcCommand* stop = nullptr;
        onUi([&] {
            stop = new CUIActionSrcCommand(SRCI::CMsgSRCTestCommand::eStop);
            // Holds a reference across execute(); the action must not be used after release().
            stop->addRef();
            stop->execute(nullptr);
            stop->release();
        });
        EXPECT_EQ(log.take(), Texts { "command 2" });
    }

    TEST_F(UICSrcTestState, TheChartIgnoresTerminateUntilUninitialisedAndTheLastReferenceEndsIt)
    {
        bool gone = false;
        CWatchedState* model = nullptr;
        onUi([&] {
            model = new CWatchedState(gone);
            ASSERT_TRUE(model->startBehavior(worker.thread.get()));
            EXPECT_TRUE(model->isUninitialized());
            EXPECT_TRUE(model->create());
            model->initialize(UICI::CUIConfirmationTokenPtr());
        });
        // The state is checked one UI step after the call that asks for it, as with start() and
        // deinitialize() below, so the chart has had its turn.
        onUi([&] {
            EXPECT_TRUE(model->isInitialized());
            model->start();
        });
        onUi([&] {
            // The qualified call below skips virtual dispatch and reaches the base's terminate();
            // the plain call at the end of the test picks the model's own.
            EXPECT_TRUE(model->isStarted());
            // Ignored while ready: the model lives on.
            model->IUIReactive::terminate();
        });
        respond(2);
        onUi([&] {
            EXPECT_FALSE(gone);
            EXPECT_TRUE(model->isStarted());
            EXPECT_EQ(model->getValue(), 2.0F);
            model->deinitialize(UICI::CUIConfirmationTokenPtr());
        });
        respond(4);
        onUi([&] {
            EXPECT_TRUE(model->isUninitialized());
            EXPECT_EQ(model->getValue(), 4.0F) << "responses arrive in every state";
            // A widget's reference outlasts the own one.
            model->addRef();
            // Gives up the model's own reference. The added one keeps the object alive until
            // release(), where the destructor sets the flag; after that only the flag may be read.
            model->terminate();
            EXPECT_FALSE(gone);
            model->release();
        });
        EXPECT_TRUE(gone);
    }

} // namespace
} // namespace UICSrc
