/*
 * Runs the calibration model against logs of the messages it sends: hoop and condition messages
 * come from the peer, the model is driven and read on the UI side, and the texts in log show what
 * it asked for. The fixture brings the model up to initialize and leaves start to the tests, so
 * that the time before it can be tested too. The tests then check, step by step, the chart state,
 * the messages sent and the progress.
 */
#include "ui/uicstp/cuicstpmodelcalibratereferencepoint.h"

#include "parameters/pari/cvariant.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/testing/cservicemodelfixture.h"
#include "ui/uici/iuisubapp.h"
#include "ui/uicstp/uicstpevents.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace UICStp {
namespace {

    using UICI::test::CCountingListener;

    class COwner : public UICI::IUISubApp {
    public:
        std::string getName() const override { return "owner"; }

    protected:
        void doInitialize(UICI::CUIConfirmationTokenPtr) override {}
        void doDeinitialize(UICI::CUIConfirmationTokenPtr) override {}
    };

    class UICStpReferencePoint : public UICI::test::CServiceModelFixture {
    protected:
        void SetUp() override
        {
            CServiceModelFixture::SetUp();
            runOn(peer, [this] {
                // Writes the parameter id and whether the requested value is a boolean false. A
                // missing, non-boolean or true value gives "=?", so a wrong request shows up as a
                // text mismatch.
                mRequests = std::make_unique<CRequests>(log, [](const PARI::CMsgPARChangeParameter& m) {
                    const PARI::CVariant* value = m.getParameter()->getValue(PARI::LAYER_TEMP, true);
                    const bool isFalse = value != nullptr && value->isBool() && !value->getBool();
                    return "change " + std::to_string(m.getParameter()->getId()) + (isFalse ? "=false" : "=?");
                });
                mRequests->listenToParameter(369, true);
                mDetects = std::make_unique<TLog<EBYI::CMsgEBYDetectHoop>>(
                    log, [](const EBYI::CMsgEBYDetectHoop&) { return std::string("detect"); });
                mMoves = std::make_unique<TLog<EBYI::CMsgEBYMoveHoopToDefinedPosition>>(
                    log, [](const EBYI::CMsgEBYMoveHoopToDefinedPosition& m) { return "move " + std::to_string(m.mPositionId); });
                mBacks = std::make_unique<TLog<MACI::CMsgMACChangeToPreviousSystemMode>>(
                    log, [](const MACI::CMsgMACChangeToPreviousSystemMode&) { return std::string("previous"); });
            });
            onUi([this] {
                // The owner stands in run mode 3 before the model is made, which keeps a raw
                // pointer to it. start later reads the 3 from there.
                owner = std::make_unique<COwner>();
                owner->setModes(3, 0);
                model = new CUICStpModelCalibrateReferencePoint(owner.get());
                model->addListener(&listener);
                EXPECT_TRUE(model->create());
                EXPECT_TRUE(model->startBehavior(worker.thread.get()));
                model->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            onUi([this] {
                // The listener goes first, because terminate drops the model's reference to itself
                // and the model may not exist afterwards; nothing here deletes it. The owner goes
                // last, as the model points to it.
                model->removeListener(&listener);
                model->terminate();
                owner.reset();
            });
            runOn(peer, [this] {
                mRequests.reset();
                mDetects.reset();
                mMoves.reset();
                mBacks.reset();
            });
            // The last hoop status is kept outside the fixture and would otherwise carry over into
            // the next test.
            EBYI::CMsgEBYHoopStatus::resetLast();
            CServiceModelFixture::TearDown();
        }
        void start() { onUi([this] { model->start(); }); }
        // The default 1 is kMovingFinished, so hoop(5) counts as a settled hoop, whereas hoop(5,
        // 2) is dropped by the model.
        void hoop(std::uint16_t type, std::int32_t moving = 1)
        {
            runOn(peer, [=] { EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender().send(type, moving, 0, 0); });
        }
        void violation()
        {
            runOn(peer, [] { CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender().send(std::int32_t { 5 }); });
        }
        void cancelled()
        {
            runOn(peer, [] { CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledSender().send(std::int32_t { 5 }); });
        }
        void footRecognized(bool on)
        {
            publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(369), new PARI::CVariant(on))));
        }
        float progress()
        {
            float value = 0.0F;
            onUi([&] { value = model->getValue(); });
            return value;
        }
        std::string state()
        {
            std::string name;
            onUi([&] {
                name = model->isDetectingHoop() ? "DetectHoop"
                    : model->isMovingToHoopCentre() ? "MoveToHoopCentre"
                    : model->isIdle()               ? "Idle"
                    : model->isConditionViolated()  ? "ConditionViolated"
                    : model->isWaitingOnMode()      ? "WaitOnMode"
                                                    : "?";
            });
            return name;
        }

        std::unique_ptr<COwner> owner;
        CUICStpModelCalibrateReferencePoint* model = nullptr;
        CCountingListener listener;

    private:
        using CRequests = MachineTest::CReceiverLog<PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
            PARI::CMsgPARChangeParameter>;
        std::unique_ptr<CRequests> mRequests;
        std::unique_ptr<TLog<EBYI::CMsgEBYDetectHoop>> mDetects;
        std::unique_ptr<TLog<EBYI::CMsgEBYMoveHoopToDefinedPosition>> mMoves;
        std::unique_ptr<TLog<MACI::CMsgMACChangeToPreviousSystemMode>> mBacks;
    };

    TEST(UICStpEvents, TheEventsCarryTheirIds)
    {
        EXPECT_EQ(evUICStpHoopDetected::kId, 15801);
        EXPECT_EQ(evUICStpEnterMode::kId, 15802);
        EXPECT_EQ(evUICStpExitMode::kId, 15803);
        EXPECT_EQ(evUICStpNoHoopDetected::kId, 15804);
        EXPECT_EQ(evUICStpConditionItemViolated::kId, 15805);
        EXPECT_EQ(evUICStpHoopTypeChanged::kId, 15806);
    }

    TEST_F(UICStpReferencePoint, NothingReactsOutsideTheOwnRunMode)
    {
        // Before start the own run mode is none.
        announceMode(3, 152);
        EXPECT_EQ(state(), "WaitOnMode");
        announceMode(0, 1);
        start();
        // Service mode would be a valid kind, but the owner is in 3, so the model stays outside.
        // Its hoop and condition receivers are still detached too, and the empty log shows that
        // the cancellation asked for no mode change.
        announceMode(2, 152);
        hoop(5);
        violation();
        cancelled();
        EXPECT_EQ(state(), "WaitOnMode");
        EXPECT_EQ(log.take(), Texts {});
    }

    TEST_F(UICStpReferencePoint, TheOwnersRunModeHoldsThoughTheAnnouncementLagsAtStart)
    {
        // With (0, 0) as the last announcement, a model that took the announced mode would keep 0
        // and ignore (3, 152). Taking it from the owner gives 3.
        announceMode(0, 0);
        start();
        onUi([&] { EXPECT_EQ(model->getOwnRunMode(), 3); });
        announceMode(3, 152);
        EXPECT_EQ(state(), "DetectHoop");
        EXPECT_EQ(log.take(), Texts { "change 369=false" });
    }

    TEST_F(UICStpReferencePoint, MessageSequences)
    {
        start();
        // The rows form one run, each starting from the state the one before left. After type 0
        // the remembered type is 0, so 9 counts as detected, which Idle does not act on. The 4
        // sent outside reaches no attached receiver. Type 0 after the violation clears the memory
        // again, so the final 9 counts as detected and leads from ConditionViolated to the move.
        const struct {
            const char* what;
            std::function<void()> step;
            const char* state;
            Texts sent;
            float progress;
        } steps[] = {
            { "enter", [this] { announceMode(3, 152); }, "DetectHoop", { "change 369=false" }, 0.0F },
            { "no hoop in DetectHoop", [this] { hoop(0); }, "DetectHoop", {}, 0.0F },
            { "foot known", [this] { footRecognized(false); }, "DetectHoop", { "detect" }, 0.0F },
            { "listening no more", [this] { footRecognized(true); }, "DetectHoop", {}, 0.0F },
            { "still moving", [this] { hoop(5, 2); }, "DetectHoop", {}, 0.0F },
            { "hoop", [this] { hoop(5); }, "Idle", { "move 2" }, 1.0F },
            { "same hoop", [this] { hoop(5); }, "Idle", {}, 1.0F },
            { "other hoop", [this] { hoop(7); }, "Idle", { "move 2" }, 1.0F },
            { "hoop off", [this] { hoop(0); }, "Idle", {}, 1.0F },
            { "any hoop is detected", [this] { hoop(9); }, "Idle", {}, 1.0F },
            { "cancelled", [this] { cancelled(); }, "Idle", { "previous" }, 1.0F },
            { "leave", [this] { announceMode(3, 1); }, "WaitOnMode", {}, 0.0F },
            { "outside", [this] { hoop(4); }, "WaitOnMode", {}, 0.0F },
            { "again", [this] { announceMode(3, 152); }, "DetectHoop", { "change 369=false" }, 0.0F },
            { "violated", [this] { violation(); }, "ConditionViolated", {}, 0.0F },
            { "no hoop", [this] { hoop(0); }, "DetectHoop", { "change 369=false" }, 0.0F },
            { "violated again", [this] { violation(); }, "ConditionViolated", {}, 0.0F },
            { "hoop after violation", [this] { hoop(9); }, "Idle", { "move 2" }, 1.0F },
        };
        for (const auto& s : steps) {
            s.step();
            EXPECT_EQ(state(), s.state) << s.what;
            // Taking the log empties it, so a row is compared with its own messages alone.
            EXPECT_EQ(log.take(), s.sent) << s.what;
            EXPECT_EQ(progress(), s.progress) << s.what;
        }
        // Leaving: 2.0, then 0 at once.
        listener.take();
        announceMode(3, 1);
        onUi([&] { EXPECT_EQ(listener.take(), 2); });
        // isInMode is false by now, so the repeated announcement posts no exit event and the
        // progress is not set again.
        announceMode(3, 1);
        onUi([&] { EXPECT_EQ(listener.take(), 0) << "outside the calibration nothing is posted"; });
        // The last hoop type survives: the same type is detected, not changed.
        announceMode(3, 152);
        footRecognized(false);
        // Discards the request and the detection it led to, leaving the move as the sole text to
        // check.
        log.take();
        onUi([&] { EXPECT_EQ(model->getLastHoopType(), 9); });
        // Leaving did not clear the remembered 9, so the same type compares as unchanged and is
        // detected.
        hoop(9);
        EXPECT_EQ(state(), "Idle");
        EXPECT_EQ(log.take(), Texts { "move 2" });
    }

} // namespace
} // namespace UICStp
