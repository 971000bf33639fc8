/*
 * Tests the two sewing models, one that tells whether stitch settings differ from their defaults
 * and one that tells whether sewing has left the beginning. The fixture makes a model on the
 * worker thread, attaches a counting listener and queues the clean-up. Tests then publish
 * parameters, system modes or security messages and check the model's answer and the number of
 * notifications. The last system mode and the last security state outlive a model, so the fixture
 * puts them back at the end.
 */
#include "ui/uimrx/cuisewmodelattributeschanged.h"
#include "ui/uimrx/cuisewmodelpatternnotatbegin.h"

#include "drive/ussi/cmsgussset.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "ui/testing/ccountinglistener.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // The value becomes the default layer, so without a temporary value on top the parameter
    // stands at its default.
    template <class T> PARI::CParameterPtr at(std::int32_t id, T defaultValue)
    {
        return PARI::CParameterPtr(
            new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue)));
    }
    // Lays a temporary value over the default, which gives the model two layers that can differ.
    template <class T> PARI::CParameterPtr changed(std::int32_t id, T defaultValue, T value)
    {
        PARI::CParameterPtr p = at(id, defaultValue);
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    // Neither layer is set, so the models take the parameter as unknown.
    PARI::CParameterPtr none(std::int32_t id)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id)));
    }
    // A value without a default layer.
    PARI::CParameterPtr withoutDefault(std::int32_t id, float value)
    {
        PARI::CParameterPtr p = none(id);
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    PARI::CParameterPtr pointer(std::vector<std::int32_t> entries)
    {
        return at(PARI::SEW_ELEMENT_POINTER_INDEX, entries);
    }

    class SewModels : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            // The last system mode is kept statically, so a sub mode left over from elsewhere
            // could switch off the securing stitch rule.
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            atEnd([this] {
                ui([this] {
                    // The models are released first, so the security message sent below no longer
                    // reaches the listener through them.
                    for (const std::function<void()>& end : ends)
                        end();
                });
                // A new pattern model takes its starting state from the last security message;
                // without this one, a test that ended with security on would hide the model in the
                // next test.
                USSI::CMsgUSSSet::sendMsgUSSSet(shaft, false);
                oxf::test::settle();
                MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            });
        }
        // The worker is the UI thread: receivers are made and run there.
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }
        // Works for any model with a shared instance. It may be called more than once in a test,
        // as each call adds its own clean-up entry.
        template <class M> M* make()
        {
            M* model = nullptr;
            ui([&] {
                model = M::getInstance();
                model->addRef();
                // The pointer is captured by value because the local variable is gone when the
                // entry runs. The listener is removed before the release, which may delete the
                // model.
                ends.push_back([this, model] {
                    model->removeListener(&listener);
                    model->release();
                });
                model->addListener(&listener);
            });
            return model;
        }
        void subMode(std::int32_t sub)
        {
            MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender sender;
            sender.send(std::int32_t { 0 }, sub);
            // Waits for the message to be delivered, so that the next check sees the new sub mode.
            oxf::test::settle();
        }
        void security(bool on)
        {
            USSI::CMsgUSSSet::sendMsgUSSSet(shaft, on);
            // The model changes its flag only when the message arrives, so the test has to wait
            // before it asks.
            oxf::test::settle();
        }

        UICI::test::CCountingListener listener;
        USSI::CMsgUSSSet::CMsgUSSSetSender shaft;
        std::vector<std::function<void()>> ends;
    };

    TEST_F(SewModels, AttributesChangedListensToTheStitchSettingsButNotTheMode)
    {
        // The counts are taken before the model exists, and the test looks at the increase.
        // Receivers that are already registered for an id therefore do no harm.
        std::vector<std::uint32_t> before;
        for (const std::int32_t id : CUISewModelAttributesChanged::kListened)
            before.push_back(PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::getReceiverCount(id));
        // The combination flag must keep its count, since the model reads it without subscribing
        // to it.
        const std::uint32_t modeBefore
            = PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::getReceiverCount(
                PARI::SEW_MODE_IS_COMBINATION);
        auto* model = make<CUISewModelAttributesChanged>();
        EXPECT_EQ(CUISewModelAttributesChanged::getInstance(), model);
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::getReceiverCount(
                          CUISewModelAttributesChanged::kListened[i]),
                before[i] + 1)
                << CUISewModelAttributesChanged::kListened[i];
        EXPECT_EQ(PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::getReceiverCount(
                      PARI::SEW_MODE_IS_COMBINATION),
            modeBefore);
        const std::vector<std::int32_t> order(
            CUISewModelAttributesChanged::kListened.begin(), CUISewModelAttributesChanged::kListened.end());
        // The ids are written out again here, so a change to the list or its order has to be made
        // in both places.
        EXPECT_EQ(order,
            (std::vector<std::int32_t> { 226, 319, 34, 37, 183, 213, 128, 56, 23, 22, 12, 13, 408, 617, 618, 214, 520,
                521, 102, 292, 101, 334, 338, 585, 562, 732 }));

        // Drops whatever was counted so far, so the next take shows the effect of one publication.
        listener.take();
        publish(changed(PARI::SEW_OFFSET_X, 0.0F, 3.0F));
        EXPECT_EQ(listener.take(), 1);
        EXPECT_FALSE(model->isSelected()) << "the offset notifies but takes no part";
        publish(at(PARI::SEW_MODE_IS_COMBINATION, true));
        EXPECT_EQ(listener.take(), 0);
    }

    TEST_F(SewModels, AttributesChangedDecision)
    {
        auto* model = make<CUISewModelAttributesChanged>();
        struct Case {
            const char* what;
            std::vector<PARI::CParameterPtr> published;
            std::int32_t subMode;
            bool selected;
        };
        // Balance is compared with a tolerance of 0.0001. From this default a step of 0.00005
        // stays below it and a step of 0.001 goes beyond it.
        const float balance = 1.5F;
        // Each case names its parameters by number. Id 81 is the combination flag: false stands
        // for single mode, true for combination mode, and a case that leaves it out tests the
        // unknown mode. The mirror case uses 0.00001, which is below the balance tolerance but
        // counts because mirroring is compared exactly.
        const std::vector<Case> cases {
            { "all at their defaults", { at(12, 0.0F), at(732, std::int32_t { 0 }), at(81, false) }, 0, false },
            { "balance a hair away", { changed(12, balance, balance + 0.00005F) }, 0, false },
            { "balance away", { changed(12, balance, balance + 0.001F) }, 0, true },
            { "balance exactly the threshold away", { changed(13, 0.0F, 0.0001F) }, 0, true },
            { "triple stitch one higher", { changed(732, std::int32_t { 2 }, std::int32_t { 3 }) }, 0, true },
            { "mirrored at all", { changed(34, 0.0F, 0.00001F) }, 0, true },
            { "user settings in single mode", { at(585, true), at(81, false) }, 0, true },
            { "user settings in combination mode", { at(585, true), at(81, true) }, 0, false },
            { "user settings, mode unknown", { at(585, true) }, 0, false },
            { "securing stitches", { changed(56, 0.0F, 1.0F) }, 0, true },
            { "securing stitches, regulator sub mode 5", { changed(56, 0.0F, 1.0F) }, 5, false },
            { "securing stitches, regulator sub mode 6", { changed(56, 0.0F, 1.0F) }, 6, false },
            { "pattern repeats in single mode", { changed(23, 1, 4), at(81, false) }, 0, true },
            { "pattern repeats in combination mode", { changed(23, 1, 4), at(81, true) }, 0, false },
            { "pattern repeats, mode unknown", { changed(23, 1, 4) }, 0, false },
            { "combination repeats in combination mode", { changed(22, 1, 4), at(81, true) }, 0, true },
            { "combination repeats in single mode", { changed(22, 1, 4), at(81, false) }, 0, false },
            { "a value without a default", { withoutDefault(12, 5.0F) }, 0, false },
            { "a list where a number belongs", { at(617, std::vector<std::int32_t> { 1, 2 }) }, 0, false },
            { "the offset", { changed(214, 0.0F, 9.0F) }, 0, false },
        };
        for (const Case& c : cases) {
            // Without this reset a parameter from an earlier case, such as the combination flag,
            // would carry over and the cases for an unknown mode would test nothing. The model
            // itself can stay, since it reads the parameters on each request.
            PARI::resetLatestValues();
            // The sub mode arrives as a system mode message and not as a parameter, so each case
            // sends its own, 0 included.
            subMode(c.subMode);
            for (const PARI::CParameterPtr& p : c.published)
                publish(p);
            EXPECT_EQ(model->isSelected(), c.selected) << c.what;
        }
    }

    TEST_F(SewModels, PatternNotAtBeginDecision)
    {
        auto* model = make<CUISewModelPatternNotAtBegin>();
        EXPECT_EQ(CUISewModelPatternNotAtBegin::getInstance(), model);
        // No parameter has a value here, and an unknown pointer makes the model visible.
        EXPECT_TRUE(model->isVisible()) << "nothing known yet";
        struct Case {
            std::vector<std::int32_t> entries;
            bool single;
            bool combination;
        };
        // The entries are pattern, segment and stitch. A pattern index of 2 counts in combination
        // mode only, while a segment or stitch above 0 counts in both modes. Negative entries are
        // raised to 0, and a list of fewer than three entries is ignored, so { 4, 5 } is the
        // beginning.
        const std::vector<Case> cases {
            { { 0, 0, 0 }, false, false },
            { { 2, 0, 0 }, false, true },
            { { 0, 0, 5 }, true, true },
            { { 0, 1, 0 }, true, true },
            { { -3, 0, 0 }, false, false },
            { { 0, -1, -2 }, false, false },
            { { 4, 5 }, false, false },
            { {}, false, false },
        };
        for (const Case& c : cases) {
            publish(pointer(c.entries));
            publish(at(PARI::SEW_MODE_IS_COMBINATION, false));
            EXPECT_EQ(model->isVisible(), c.single) << "single mode, " << c.entries.size() << " entries";
            publish(at(PARI::SEW_MODE_IS_COMBINATION, true));
            EXPECT_EQ(model->isVisible(), c.combination) << "combination mode, " << c.entries.size() << " entries";
        }
        // Combination mode is still on from the last case, so the result comes from the value not
        // being a list.
        publish(at(PARI::SEW_ELEMENT_POINTER_INDEX, 7.0F));
        EXPECT_FALSE(model->isVisible()) << "no list counts as the beginning";
        // The pointer still holds 7.0, which counts as the beginning, so only the unknown mode can
        // make the model visible.
        publish(none(PARI::SEW_MODE_IS_COMBINATION));
        EXPECT_TRUE(model->isVisible()) << "mode unknown";
        // The mode is made known again, so that the missing pointer alone decides the next check.
        publish(at(PARI::SEW_MODE_IS_COMBINATION, false));
        publish(none(PARI::SEW_ELEMENT_POINTER_INDEX));
        EXPECT_TRUE(model->isVisible()) << "pointer unknown";
    }

    TEST_F(SewModels, PatternNotAtBeginFollowsTheSecurityAndNotifies)
    {
        auto* model = make<CUISewModelPatternNotAtBegin>();
        publish(at(PARI::SEW_MODE_IS_COMBINATION, false));
        // Clears the count, so the following checks start from zero.
        listener.take();
        // Segment 1 is past the beginning in single mode as well.
        publish(pointer({ 0, 1, 0 }));
        EXPECT_EQ(listener.take(), 1);
        EXPECT_TRUE(model->isVisible());
        security(true);
        EXPECT_EQ(listener.take(), 1);
        EXPECT_FALSE(model->isVisible());
        // An unknown pointer would make the model visible, but the security flag is tested first.
        // This publication still notifies, and its count is left for the next take.
        publish(none(PARI::SEW_ELEMENT_POINTER_INDEX));
        EXPECT_FALSE(model->isVisible()) << "whatever the pointer";
        security(false);
        // One notification comes from the pointer published above, the other from the security
        // going off.
        EXPECT_EQ(listener.take(), 2);
        // The pointer is still without a value, so the model shows again as soon as the security
        // no longer hides it.
        EXPECT_TRUE(model->isVisible());
        publish(at(PARI::SEW_MODE_IS_COMBINATION, true));
        EXPECT_EQ(listener.take(), 0) << "the mode alone notifies nobody";
    }

} // namespace
} // namespace UIMRX
