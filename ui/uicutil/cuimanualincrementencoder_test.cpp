/*
 * Sends knob turns through the message channel and checks what reaches the parameter, value model
 * or action bound on top of the knob's stack. The fixture sets up knob 1 and a map for a worker
 * thread; map actions push and pop bindings, turn() sends ticks and moves the test clock, and
 * recording doubles collect the results. A change is applied when the knob rests, not per tick, so
 * a test has to let 60 ms pass before it looks. Bindings outlive the run() that pushed them, hence
 * the pops between steps.
 */
#include "ui/uicutil/cuimanualincrementencoder.h"

#include "machine/miei/cmsgmieencodervaluechanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicutil/uicutilevents.h"
#include "ui/uif/cuifdefaultvaluemodel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    // Records the values the knob sets instead of sending them.
    class CRecordingAdapter : public UICI::CUIParamAdapter {
    public:
        using CUIParamAdapter::CUIParamAdapter;
        // The bound parameter keeps its published value, so a second entry in values shows that
        // the knob goes on from what it last set.
        void setValue(float value) override { values.push_back(value); }
        std::vector<float> values;
    };

    // A bound action that records what the knob told it.
    class CIncrementAction : public UICI::IUIAction, public CUIManualIncrementEncoder::IIncrementCB {
    public:
        void onIncrement(float increment) override { increments.push_back(increment); }
        // Weighted so that one sum tells two facts: a run without a token adds 1, a run with one
        // adds 100. A result of 1 means a single run, without a token.
        void doAction(UICI::CUIConfirmationTokenPtr token) override { runs += token.get() == nullptr ? 1 : 100; }
        std::vector<float> increments;
        int runs = 0;
    };

    // Ends a confirmation chain whose outcome the test ignores. As the callback of a second knob
    // it leaves that knob initialised but not started.
    class CTop : public UICI::IUIConfirmationCB {
    public:
        void onUIConfirmDone() override {}
        void onUIConfirmFailed() override {}
    };

    // Starts the knob service once it is initialised, as the main
    // application does.
    class CStartWhenReady : public UICI::IUIConfirmationCB {
    public:
        // Takes a reference to the pointer, not the pointer itself: the fixture builds this before
        // the knob exists, and the value is read when the confirmation arrives.
        explicit CStartWhenReady(CUIManualIncrementEncoder*& knob)
            : mKnob(knob)
        {
        }
        void onUIConfirmDone() override { mKnob->start(); }
        void onUIConfirmFailed() override {}

    private:
        CUIManualIncrementEncoder*& mKnob;
    };

    using CSettles = std::vector<std::vector<std::int32_t>>;

    // The knob is held by a unique_ptr, the adapters by one counted reference each, taken where
    // they are made and given back in TearDown. A test that makes its own adapter has to add it to
    // adapters.
    class UICUtilKnobs : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            onUi([this] {
                knob = std::make_unique<CUIManualIncrementEncoder>(1);
                ASSERT_TRUE(knob->create());
                ASSERT_TRUE(knob->startBehavior(worker.thread.get()));
                map = new CUIManualIncrementEncoder::CMIEMapAction();
                map->addEncoder(knob.get());
                // A duplicate add. TearDown removes the knob once, and the tests still expect one
                // change per settle, so the second add must not make the knob serve twice.
                map->addEncoder(knob.get());
                // Set before initialize, whose confirmation makes starter call start() through
                // this pointer.
                started = knob.get();
                knob->initialize(new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), &starter));
            });
        }
        void TearDown() override
        {
            // Deinitialising is a work item of its own, ahead of the one that takes the knob
            // apart, so work it queues on the thread can run while the knob still exists.
            onUi([this] { knob->deinitialize(new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), &top)); });
            onUi([this] {
                // The knob leaves the map before either is terminated. The adapters go last,
                // because a binding that a test left on the stack may still point to one.
                map->removeEncoder(knob.get());
                map->terminate();
                knob->terminate();
                knob.reset();
                for (CRecordingAdapter* adapter : adapters)
                    adapter->release();
            });
            // The channel is reached statically and outlives the fixture; a turn it kept must not
            // reach the knob of the next test.
            MIEI::CMsgMIEEncoderValueChanged::channel().clearKeptMessage();
            CParameterMessagesTest::TearDown();
        }
        // The lambdas capture locals by reference and callers read the results next, so this
        // relies on runOn returning after the work is done.
        void onUi(std::function<void()> work) { runOn(worker, std::move(work)); }
        // Runs a map action once.
        void run(UICI::IUIAction* action)
        {
            onUi([action] {
                // The reference keeps a fresh action alive during the call, and the release ends
                // it if nobody else holds it. Callers can therefore pass popAction(1) directly,
                // but need a reference of their own to use an action again.
                action->addRef();
                action->doAction({});
                action->release();
            });
        }
        // Each settle's turns come in quick succession, then the knob rests.
        void turn(const CSettles& settles, std::int32_t ticksPerRotation = 96)
        {
            // For { { 3, 3, 3, 3 } } this sends four turns 20 ms apart, too short for a rest, then
            // waits 60 ms more, which is enough: the knob applies one change for 12 ticks. { { 1
            // }, { 1 }, { 1 } } rests three times and applies one tick at a time.
            for (const auto& deltas : settles) {
                for (std::int32_t delta : deltas) {
                    turns.send(1, delta, ticksPerRotation);
                    // Comes before the clock moves, so that the turn has reached the knob and the
                    // wait for its rest counts from here.
                    oxf::test::settle();
                    oxf::test::advance(std::chrono::milliseconds(20));
                }
                oxf::test::advance(std::chrono::milliseconds(60));
                oxf::test::settle();
            }
        }
        // A bound parameter published with the value and limits.
        CRecordingAdapter* bindParameter(PARI::PARAM_ID id, PARI::CVariant* value, float degrees, float step,
            PARI::CVariant* min = nullptr, PARI::CVariant* max = nullptr)
        {
            const PARI::CParameterPtr parameter(new PARI::CParameter(id, value, min, max));
            publish(parameter);
            CRecordingAdapter* adapter = nullptr;
            onUi([&] {
                adapter = new CRecordingAdapter(id);
                adapter->addRef();
                // Gives the adapter its value and limits directly, so they are there before the
                // push below whether or not the published message has arrived.
                adapter->onParameter(parameter);
            });
            run(map->pushParamAction(1, adapter, degrees, step));
            adapters.push_back(adapter);
            return adapter;
        }

        CTop top;
        // starter refers to this very variable, so it has to live as long as the fixture. The
        // unique_ptr cannot serve, as it offers no reference to a raw pointer.
        CUIManualIncrementEncoder* started = nullptr;
        CStartWhenReady starter { started };
        std::vector<CRecordingAdapter*> adapters;
        std::unique_ptr<CUIManualIncrementEncoder> knob;
        CUIManualIncrementEncoder::CMIEMapAction* map = nullptr;
        MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender turns;
    };

    // One row of the table test. Non-zero degrees map that angle to the whole range from min to
    // max; otherwise a rotation is 32 steps, and a step of 0 counts as 1 in the int rows. expected
    // holds the setValue calls in order, so a settle that changes nothing leaves no entry.
    struct CParamCase {
        const char* name;
        PARI::PARAM_ID id;
        std::function<PARI::CVariant*()> value;
        float min, max, degrees, step;
        std::int32_t ticksPerRotation;
        CSettles settles;
        std::vector<float> expected;
    };

    TEST_F(UICUtilKnobs, ParameterSettlesTurnIntoOneChangeEachWithRemainderAndLimits)
    {
        // The inner lambda copies v because it is called after i has returned.
        const auto i = [](std::int32_t v) { return [v] { return new PARI::CVariant(v); }; };
        // At 80 ticks a rotation one tick is 32 / 80 = 0.4 steps. From 5, three settles of one
        // tick reach 5.4, 5.8 and 6.2, so the int changes once, to 6; one tick back gives 4.6, cut
        // to 4. From 9, six ticks give 11.4, held at 10; a tick back from there gives 9.6 and sets
        // 9. The combination angle reaches 2160 / 96 * 32 = 720 although its published maximum is
        // 360. Zero ticks per rotation give no rate, so nothing is set.
        const std::vector<CParamCase> cases = {
            { "a half turn of a full range in 12 ticks", PARI::SEW_MAX_SPEED, i(0), 0, 10, 360, 0, 24,
                { { 3, 3, 3, 3 } }, { 5 } },
            { "a float by 32 steps of 0.5 a turn", PARI::ZEL_THREAD_TENSION, [] { return new PARI::CVariant(0.0F); }, 0, 100,
                0, 0.5F, 96, { { 96 } }, { 16 } },
            { "an int carries its remainder", PARI::SEW_MAX_SPEED, i(5), 0, 10, 0, 0, 80, { { 1 }, { 1 }, { 1 } },
                { 6 } },
            { "an int truncates toward zero", PARI::SEW_MAX_SPEED, i(5), 0, 10, 0, 0, 80, { { -1 } }, { 4 } },
            { "the maximum drops the remainder", PARI::SEW_MAX_SPEED, i(9), 0, 10, 0, 0, 80, { { 6 }, { -1 } },
                { 10, 9 } },
            { "the combination angle goes to 1000", PARI::SEW_COMBINATION_ORIENTATION_ANGLE, i(0), 0, 360, 0, 0, 96,
                { { 2160 } }, { 720 } },
            { "negative degrees turn the other way", PARI::SEW_MAX_SPEED, i(5), 0, 10, -360, 0, 24, { { 12 } }, { 0 } },
            { "a negative step too", PARI::ZEL_THREAD_TENSION, [] { return new PARI::CVariant(5.0F); }, 0, 10, 0, -0.5F, 96,
                { { 6 } }, { 4 } },
            { "a bool turned left, then right", PARI::ZEL_AUDIO_OUTPUT_IS_ON, [] { return new PARI::CVariant(true); }, 0, 1, 0,
                0, 96, { { -1 }, { 1 } }, { 0, 1 } },
            { "the declared type holds: an int parameter holding a float", PARI::SEW_MAX_SPEED,
                [] { return new PARI::CVariant(5.0F); }, 0, 10, 0, 0, 80, { { 3 } }, { 6 } },
            { "no ticks per rotation: nothing", PARI::SEW_MAX_SPEED, i(5), 0, 10, 0, 0, 0, { { 5 } }, {} },
        };
        for (const CParamCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The limits are ints even in the float rows, so the knob has to cope with limits of
            // another type than the value.
            CRecordingAdapter* adapter = bindParameter(c.id, c.value(), c.degrees, c.step,
                new PARI::CVariant(static_cast<std::int32_t>(c.min)),
                new PARI::CVariant(static_cast<std::int32_t>(c.max)));
            turn(c.settles, c.ticksPerRotation);
            onUi([&] {
                EXPECT_EQ(adapter->values, c.expected);
                // Empties the stack, so that the next row starts without this row's binding
                // beneath its own.
                knob->pop();
                EXPECT_EQ(knob->getBindingCount(), 0U);
            });
        }
    }

    TEST_F(UICUtilKnobs, AParameterNotYetPublishedIsTurnedFromZeroWithinZeroAndOne)
    {
        CRecordingAdapter* adapter = nullptr;
        onUi([&] {
            // onParameter is not called for this adapter, so it has neither value nor limits. 6 of
            // 96 ticks are 2 steps, and 0 + 2 is held at 1; 9 ticks back are 3 steps, and 1 - 3 is
            // held at 0.
            adapter = new CRecordingAdapter(PARI::SEW_MAX_SPEED);
            adapter->addRef();
        });
        adapters.push_back(adapter);
        run(map->pushParamAction(1, adapter, 0, 0)); // 32 a turn
        turn({ { 6 }, { -9 } }, 96); // +2, then -3
        onUi([&] {
            EXPECT_EQ(adapter->values, (std::vector<float> { 1.0F, 0.0F }));
            knob->pop();
        });
    }

    TEST_F(UICUtilKnobs, AValueModelIsClampedAtItsRangeAndLosesTheRemainderThere)
    {
        UIF::CUIFDefaultValueModel* model = nullptr;
        onUi([&] {
            model = new UIF::CUIFDefaultValueModel();
            model->addRef();
            model->setMax(10.0F);
            model->setValue(9.0F);
        });
        run(map->pushValueAction(1, model, 0, 0.5F)); // 16 a turn
        // 9 + 2.5 = 11.5 is held at 10. Had the 1.5 beyond the maximum been kept, the half step
        // back would give 11 and the model would still show 10 instead of 9.5.
        turn({ { 5 } }, 32); // +2.5
        onUi([&] { EXPECT_EQ(model->getValue(), 10.0F); });
        turn({ { -1 } }, 32); // -0.5
        onUi([&] {
            EXPECT_EQ(model->getValue(), 9.5F) << "no remainder carried from beyond the maximum";
            knob->pop();
            model->release();
        });
    }

    TEST_F(UICUtilKnobs, TurnsAreServedOnlyOnceTheServiceIsStarted)
    {
        std::unique_ptr<CUIManualIncrementEncoder> second;
        UIF::CUIFDefaultValueModel* model = nullptr;
        onUi([&] {
            second = std::make_unique<CUIManualIncrementEncoder>(2);
            ASSERT_TRUE(second->create());
            ASSERT_TRUE(second->startBehavior(worker.thread.get()));
            map->addEncoder(second.get());
            // top ignores the confirmation, so unlike the fixture's knob this one stays unstarted
            // until the test calls start().
            second->initialize(new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), &top));
            model = new UIF::CUIFDefaultValueModel();
            model->addRef();
            model->setMax(100.0F);
        });
        run(map->pushValueAction(2, model, 0, 1.0F)); // 32 a turn
        const auto turnSecond = [&] {
            turns.send(2, 48, 96);
            oxf::test::settle();
            oxf::test::advance(std::chrono::milliseconds(60));
            oxf::test::settle();
        };
        turnSecond();
        onUi([&] {
            EXPECT_EQ(model->getValue(), 0.0F) << "initialised, not started";
            second->start();
        });
        turnSecond();
        onUi([&] {
            // 48 of 96 ticks are half a turn, or 16 steps of 1. The model holds 16 and not 32
            // because the turn made before start() was dropped, not saved up.
            EXPECT_EQ(model->getValue(), 16.0F);
            second->deinitialize(new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), &top));
        });
        // Follows the order of TearDown. The model is released last, since its binding was not
        // popped from this knob.
        onUi([&] {
            map->removeEncoder(second.get());
            second->terminate();
            second.reset();
            model->release();
        });
    }

    // A window that pushed its mapping before the panel and pops it first
    // takes its own, not the panel's; the other order ends the same.
    // A screen torn down after the main application ended its map still runs
    // its knob actions as its cards hide: they find no map and do nothing.
    TEST_F(UICUtilKnobs, AnActionOfAMapThatIsGoneDoesNothing)
    {
        UICI::IUIAction* pop = nullptr;
        CUIManualIncrementEncoder::CMIEMapAction* gone = nullptr;
        onUi([&] {
            gone = new CUIManualIncrementEncoder::CMIEMapAction();
            gone->addEncoder(knob.get());
            pop = gone->popAction(1);
            // With its own reference the action outlives the map that made it, which is the state
            // the run below needs.
            pop->addRef();
            EXPECT_TRUE(CUIManualIncrementEncoder::CMIEMapAction::isAlive(gone));
            gone->terminate();
            // By now the object may be gone, so isAlive has to answer from the address alone
            // without following it.
            EXPECT_FALSE(CUIManualIncrementEncoder::CMIEMapAction::isAlive(gone));
        });
        run(pop);
        onUi([&] { pop->release(); });
    }

    TEST_F(UICUtilKnobs, APopOfAPushTakesThatPushsBindingWhereverItSits)
    {
        // first is the push undone first: 0 is the older binding, lying under the other, and 1 is
        // the one on top. The binding at 1 - first stays behind and must take the turn in both
        // rounds.
        for (const bool earlierPopsFirst : { true, false }) {
            std::vector<CRecordingAdapter*> bound;
            std::vector<UICI::IUIAction*> pushes;
            for (const PARI::PARAM_ID id : { PARI::SEW_MAX_SPEED, PARI::SEW_SCALE_X }) {
                // A range of 96 over 360 degrees at 96 ticks a rotation makes one tick worth 1, so
                // 10 ticks set 10.
                const PARI::CParameterPtr parameter(
                    new PARI::CParameter(id, new PARI::CVariant(0), new PARI::CVariant(0), new PARI::CVariant(96)));
                publish(parameter);
                onUi([&] {
                    auto* adapter = new CRecordingAdapter(id);
                    adapter->addRef();
                    adapter->onParameter(parameter);
                    adapters.push_back(adapter);
                    bound.push_back(adapter);
                    UICI::IUIAction* push = map->pushParamAction(1, adapter, 360, 0);
                    // popPushAction is given the push to find its binding, so the push is kept
                    // until both pops have run.
                    push->addRef();
                    pushes.push_back(push);
                });
                run(pushes.back());
            }
            const std::size_t first = earlierPopsFirst ? 0 : 1;
            run(map->popPushAction(1, pushes[first]));
            // Gone already: a second pop of that push takes nothing.
            run(map->popPushAction(1, pushes[first]));
            // Two pops have run, yet one binding is left: the repeated pop did not fall back to
            // the other push.
            onUi([&] { EXPECT_EQ(knob->getBindingCount(), 1U); });
            turn({ { 10 } });
            onUi([&] {
                EXPECT_TRUE(bound[first]->values.empty()) << earlierPopsFirst;
                EXPECT_EQ(bound[1 - first]->values, std::vector<float> { 10 }) << earlierPopsFirst;
            });
            run(map->popPushAction(1, pushes[1 - first]));
            onUi([&] {
                EXPECT_EQ(knob->getBindingCount(), 0U);
                for (UICI::IUIAction* push : pushes)
                    push->release();
            });
        }
        // The plain pop still takes the newest.
        CRecordingAdapter* older = bindParameter(
            PARI::SEW_MAX_SPEED, new PARI::CVariant(0), 360, 0, new PARI::CVariant(0), new PARI::CVariant(96));
        bindParameter(PARI::SEW_SCALE_X, new PARI::CVariant(0), 360, 0, new PARI::CVariant(0), new PARI::CVariant(96));
        // Uncovers the older binding, so the turn below lands there.
        run(map->popAction(1));
        turn({ { 10 } });
        onUi([&] { EXPECT_EQ(older->values.size(), 1U); });
    }

    TEST_F(UICUtilKnobs, TheTopBindingWhenTheKnobRestsServesAndEmptyOrFullDropTurns)
    {
        CRecordingAdapter* adapter = bindParameter(
            PARI::SEW_MAX_SPEED, new PARI::CVariant(0), 360, 0, new PARI::CVariant(0), new PARI::CVariant(96));
        // The empty binding covers the parameter: it takes the turn and does nothing with it, and
        // the turn does not fall through to the binding below.
        run(map->pushNullAction(1));
        turn({ { 10 } });
        onUi([&] { EXPECT_TRUE(adapter->values.empty()) << "an empty binding on top"; });

        // Turned, then a binding pushed before the knob rests.
        turns.send(1, 10, 96);
        oxf::test::settle();
        // The empty binding goes after the turn but before the 60 ms have passed. The parameter is
        // on top when the knob rests, so it gets these 10 ticks, without the 10 that the empty
        // binding took earlier.
        run(map->popAction(1));
        oxf::test::advance(std::chrono::milliseconds(60));
        oxf::test::settle();
        onUi([&] { EXPECT_EQ(adapter->values, std::vector<float> { 10 }); });

        // Ten knob events in flight: the turn is dropped.
        std::vector<void*> blocks;
        // Raw blocks are enough to bring the pool to the limit. They are not constructed as events
        // and go back to the pool below, so later turns are served again.
        for (int n = 0; n < CUIManualIncrementEncoder::kEventsInFlightLimit; ++n)
            blocks.push_back(evUICUtilMIEValueChanged::getPool().allocate());
        turn({ { 10 } });
        for (void* block : blocks)
            evUICUtilMIEValueChanged::getPool().release(block);
        onUi([&] { EXPECT_EQ(adapter->values.size(), 1U); });

        // An empty stack drops the turn: it does not wait for a binding.
        run(map->popAction(1));
        // The pop before this one took the last binding; this one meets an empty stack and has to
        // leave it so.
        run(map->popAction(1));
        turns.send(1, 10, 96);
        oxf::test::settle();
        CIncrementAction* action = nullptr;
        onUi([&] {
            action = new CIncrementAction();
            action->addRef();
        });
        // The factor is the increment per rotation: 48 of 96 ticks give 1.0. The 10 ticks sent to
        // the empty stack would show up as about 0.2 more if they had waited for this binding.
        run(map->pushAction(1, action, 2.0F));
        run(map->pushAction(2, action, 2.0F)); // no knob 2 in the map
        oxf::test::advance(std::chrono::milliseconds(60));
        oxf::test::settle();
        turn({ { 48 } });
        onUi([&] {
            EXPECT_EQ(knob->getBindingCount(), 1U);
            EXPECT_EQ(action->increments, std::vector<float> { 1.0F }) << "only the turn made while bound";
            EXPECT_EQ(action->runs, 1) << "run without a token";
            knob->pop();
            action->release();
        });
        // Number 2 belongs to no knob in this test, so the message has to pass without effect.
        turns.send(2, 10, 96);
        oxf::test::settle();
    }

} // namespace
} // namespace UICUtil
