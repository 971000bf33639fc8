/*
 * Publishes parameters to the sewing parameter models and checks what they answer and request. The
 * fixture runs the models on the worker thread and a recording owner on the peer thread. A test
 * makes a model, publishes default or changed parameters and reads the model back, while the
 * requests it sends are taken from the owner and compared. Published values stay in force, so the
 * steps of a test build on each other unless the latest values are reset.
 */
#include "ui/uicsew/cuicsewparametermodels.h"

#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "ui/testing/ccountinglistener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UICSew {
namespace {

    using PARI::test::CSeen;

    // A parameter at its default, or with a Temp value over it.
    template <class T> PARI::CParameterPtr at(std::int32_t id, T defaultValue)
    {
        return PARI::CParameterPtr(
            new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue)));
    }
    template <class T> PARI::CParameterPtr changed(std::int32_t id, T defaultValue, T value)
    {
        PARI::CParameterPtr p = at(id, defaultValue);
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    PARI::CParameterPtr none(std::int32_t id)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id)));
    }
    // The entry the owner should record for a request. T has to be the type the model sends, since
    // the text is made from a variant of that type.
    template <class T> CSeen request(std::int32_t id, T value)
    {
        return { id, PARI::test::valueText(at(id, value).get()) };
    }

    class SewParameterModels : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            // The last system mode outlives a test, so it is reset here and again at the end; a
            // sub mode of 5 or 6 left over would change what the attributes model answers.
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            runOn(peer, [this] { owner = std::make_unique<PARI::test::COwner>(); });
            // The models go first, on the UI thread where they were made, then the owner on its
            // own thread.
            atEnd([this] {
                ui([this] {
                    for (const std::function<void()>& end : ends)
                        end();
                });
                runOn(peer, [this] { owner.reset(); });
                MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            });
        }
        // Receivers live on the worker, the UI thread here.
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }
        // A model made on the UI thread and held until the end.
        template <class M> M* make(std::function<M*()> create)
        {
            M* model = nullptr;
            ui([&] {
                model = create();
                // This reference keeps the model alive through the test; the release put into ends
                // gives it back on the UI thread.
                model->addRef();
                ends.push_back([model] { model->release(); });
            });
            return model;
        }
        // From here on the owner records requests for these ids, and a model that asks whether one
        // of them has an owner gets a yes.
        void own(std::initializer_list<std::int32_t> ids)
        {
            runOn(peer, [&] {
                for (const std::int32_t id : ids)
                    owner->listenToParameter(id, true);
            });
        }
        void subMode(std::int32_t sub)
        {
            MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender sender;
            sender.send(std::int32_t { 0 }, sub);
            oxf::test::settle();
        }
        void publishAll(const std::vector<PARI::CParameterPtr>& parameters)
        {
            for (const PARI::CParameterPtr& p : parameters)
                publish(p);
        }

        std::unique_ptr<PARI::test::COwner> owner;
        std::vector<std::function<void()>> ends;
    };

    TEST_F(SewParameterModels, AttributesChangedTakesEachRowAlone)
    {
        CUICSewModelAttributesChanged* model
            = make<CUICSewModelAttributesChanged>(&CUICSewModelAttributesChanged::getInstance);
        EXPECT_EQ(CUICSewModelAttributesChanged::getInstance(), model);
        struct Row {
            std::vector<PARI::CParameterPtr> away;
            // Published afterwards; none: each parameter without its Temp value.
            std::vector<PARI::CParameterPtr> back = {};
        };
        // Rows without a back list lift the Temp value. Id 585 counts by being true although that
        // is its default, so it is set to false instead. Ids 23 and 22 depend on 81: 23 counts
        // while 81 is false, 22 while it is true, and going back flips only 81, leaving the 3 over
        // the default 1 in place.
        const std::vector<Row> rows {
            { { changed(67, 5.0F, 5.5F) } },
            { { changed(525, std::string("A"), std::string("B")) } },
            { { changed(534, std::string("80"), std::string("90")) } },
            { { changed(226, false, true) } },
            { { changed(562, 0.0F, 1.0F) } },
            { { changed(732, std::int32_t { 0 }, std::int32_t { 1 }) } },
            { { changed(319, false, true) } },
            { { changed(12, 0.0F, 0.5F) } },
            { { changed(13, 0.0F, 0.5F) } },
            { { changed(160, 50.0F, 60.0F) } },
            { { changed(65, 0.7F, 0.9F) } },
            { { changed(14, 4.0F, 4.5F) } },
            { { changed(34, false, true) } },
            { { changed(37, false, true) } },
            { { at(585, true), at(81, false) }, { at(585, false) } },
            { { changed(183, 1.0F, 2.0F) } },
            { { changed(213, 0.0F, 1.0F) } },
            { { changed(128, 0.0F, 1.0F) } },
            { { changed(56, false, true) } },
            { { changed(520, 1.0F, 2.0F) } },
            { { changed(521, 1.0F, 2.0F) } },
            { { changed(214, 0.0F, 1.0F) } },
            { { changed(23, std::int32_t { 1 }, std::int32_t { 3 }), at(81, false) }, { at(81, true) } },
            { { changed(22, std::int32_t { 1 }, std::int32_t { 3 }), at(81, true) }, { at(81, false) } },
        };
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Rows must not see each other. Row 23 ends with id 23 still at 3 and 81 true; row 24
            // goes back by setting 81 to false, under which 23 would count again and fail the
            // check.
            PARI::resetLatestValues();
            publishAll(rows[i].away);
            EXPECT_TRUE(model->isSelected()) << "row " << i + 1;
            if (rows[i].back.empty()) {
                for (const PARI::CParameterPtr& p : rows[i].away) {
                    // The row's parameter has already been published, so the Temp value is cleared
                    // on a copy and not under a receiver that may still hold it.
                    PARI::CParameterPtr back(p->clone());
                    back->clearTempValue();
                    publish(back);
                }
            } else {
                publishAll(rows[i].back);
            }
            EXPECT_FALSE(model->isSelected()) << "row " << i + 1 << " back at its default";
        }
    }

    // Covers what the single rows leave out: how far apart counts, ownership, the sub mode, and an
    // id that notifies without being compared. Each comparison ends by publishing the default, so
    // the next one starts clear.
    TEST_F(SewParameterModels, AttributesChangedThresholdsAndModes)
    {
        CUICSewModelAttributesChanged* model
            = make<CUICSewModelAttributesChanged>(&CUICSewModelAttributesChanged::getInstance);
        UICI::test::CCountingListener listener;
        ui([&] { model->addListener(&listener); });
        publish(changed(67, 5.0F, 5.00009F));
        EXPECT_FALSE(model->isSelected()) << "nearly equal";
        publish(changed(67, 5.0F, 5.0001F));
        EXPECT_TRUE(model->isSelected());
        publish(at(67, 5.0F));

        // The row test moves this value by 10, which counts with no owner; here it is only 5.
        publish(changed(160, 50.0F, 55.0F));
        EXPECT_FALSE(model->isSelected()) << "5 apart counts only where the pressure has an owner";
        // Nothing is published after this, so the model has to look for the owner when it is
        // asked, not when the value arrives.
        own({ PARI::ZEL_PRESSER_FOOT_PRESSURE });
        EXPECT_TRUE(model->isSelected());
        publish(at(160, 50.0F));

        publish(changed(56, false, true));
        for (const std::int32_t sub : { 5, 6 }) {
            subMode(sub);
            EXPECT_FALSE(model->isSelected()) << "stitch-regulator sub mode " << sub;
        }
        subMode(0);
        EXPECT_TRUE(model->isSelected());
        publish(at(56, false));

        listener.take();
        publish(at(PARI::VSR_SHOTMODE_IS_ENABLED, true));
        EXPECT_EQ(listener.take(), 1) << "subscribed, not compared";
        EXPECT_FALSE(model->isSelected());
        // The listener is a local and the model lives on until the clean-up, so it has to be taken
        // out here.
        ui([&] { model->removeListener(&listener); });
    }

    // One known balance is enough to show the button, and a deviation in another is enough to
    // select it: X at 0.2 over its default 0 gives the value 1.
    TEST_F(SewParameterModels, Balance)
    {
        auto* balance = make<CUICSewModelBalanceFFYFFXUFY>([] { return new CUICSewModelBalanceFFYFFXUFY(); });
        EXPECT_FALSE(balance->isVisible()) << "no balance on this machine";
        publish(at(PARI::SEW_BALANCE_UPPER_Y, 0.0F));
        EXPECT_TRUE(balance->isVisible());
        EXPECT_EQ(balance->getValue(), 0.0F);
        publish(changed(PARI::SEW_BALANCE_X, 0.0F, 0.2F));
        EXPECT_EQ(balance->getValue(), 1.0F);
        EXPECT_TRUE(balance->isSelected());
    }

    TEST_F(SewParameterModels, PatternNumberAndDarning)
    {
        auto* number = make<CUICSewModelHasPatternNumber>(&CUICSewModelHasPatternNumber::getInstance);
        auto* darning = make<CUICSewModelIsDarningStitch>(&CUICSewModelIsDarningStitch::getInstance);
        EXPECT_EQ(number->getValue() + darning->getValue(), 0.0F);
        publish(at(PARI::SEW_PATTERN_NUMBER, std::int32_t { 12 }));
        publish(at(PARI::SEW_PATTERN_DARNING_LENGTH, 2.0F));
        EXPECT_TRUE(number->isSelected());
        EXPECT_EQ(darning->getValue(), 1.0F);
        publish(none(PARI::SEW_PATTERN_NUMBER));
        EXPECT_EQ(number->getValue(), 0.0F);
    }

    TEST_F(SewParameterModels, LengthControlButtons)
    {
        std::vector<CUICSewModelLengthControlMode*> buttons;
        for (std::int32_t mode = 0; mode <= 6; ++mode)
            buttons.push_back(
                make<CUICSewModelLengthControlMode>([mode] { return new CUICSewModelLengthControlMode(mode); }));
        // Per value 1 to 7 of SEW_LENGTH_CONTROL_MODE, the selected buttons 0 to 6.
        const char* selected[] = { "0100001", "0001011", "0000111", "0010001", "1000001", "1000001", "0100001" };
        // Button 6 loses its selection in a combination, and the table has it selected in each
        // row.
        publish(at(PARI::SEW_MODE_IS_COMBINATION, false));
        for (std::int32_t v = 1; v <= 7; ++v) {
            publish(at(PARI::SEW_LENGTH_CONTROL_MODE, v));
            std::string row;
            for (CUICSewModelLengthControlMode* b : buttons)
                row += b->isSelected() ? '1' : '0';
            EXPECT_EQ(row, selected[v - 1]) << "value " << v;
            EXPECT_EQ(buttons[5]->isActive(), v == 3);
        }
        publish(at(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, false));
        publish(at(PARI::SEW_MANUAL_IS_ACTIVE, false));
        for (CUICSewModelLengthControlMode* b : buttons)
            EXPECT_TRUE(b->isEnabled()) << b->getMode();
        publish(at(PARI::SEW_MODE_IS_COMBINATION, true));
        for (CUICSewModelLengthControlMode* b : buttons)
            EXPECT_FALSE(b->isEnabled()) << b->getMode();
        // The mode is still 7 from the loop, whose row has buttons 1 and 6; of these two the
        // combination takes away only 6.
        EXPECT_FALSE(buttons[6]->isSelected());
        EXPECT_TRUE(buttons[1]->isSelected()) << "the others keep the selection of the mode (7)";

        own({ PARI::SEW_MM_COUNTER_IS_ACTIVE, PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
            PARI::SEW_MANUAL_IS_ACTIVE });
        // Button 0 turns SEW_LMS_IS_ACTIVE over: while it is not known the request is for true,
        // once published as true it is for false.
        ui([&] { buttons[0]->setValue(0.0F); });
        publish(at(PARI::SEW_LMS_IS_ACTIVE, true));
        ui([&] { buttons[0]->setValue(0.0F); });
        // Once the mm counter is known, button 0 asks for that one, although SEW_LMS_IS_ACTIVE is
        // still published as true.
        publish(at(PARI::SEW_MM_COUNTER_IS_ACTIVE, std::int32_t { 0 }));
        ui([&] {
            buttons[0]->setValue(0.0F);
            buttons[1]->setValue(0.0F);
            buttons[2]->setValue(0.0F);
            buttons[5]->setValue(0.0F);
            buttons[6]->setValue(0.0F);
        });
        const std::vector<CSeen> expected { request(PARI::SEW_LMS_IS_ACTIVE, true),
            request(PARI::SEW_LMS_IS_ACTIVE, false), request(PARI::SEW_MM_COUNTER_IS_ACTIVE, true),
            request(PARI::SEW_MM_COUNTER_IS_ACTIVE, false), request(PARI::SEW_MANUAL_IS_ACTIVE, true),
            request(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true) };
        EXPECT_EQ(owner->take(), expected);
    }

    TEST_F(SewParameterModels, StitchPlate)
    {
        auto* plate = make<CUICSewModelStitchPlateAlerted>(&CUICSewModelStitchPlateAlerted::getInstance);
        EXPECT_FALSE(plate->isActive()) << "nothing known";
        // Read as pairs of from and to: openings of 0 to 5.5 and 0 to 9, so the widest is 9.
        publish(at(PARI::ZEL_STITCH_PLATE_WIDTH_RANGE, std::vector<double> { 0.0, 5.5, 0.0, 9.0 }));
        publish(PARI::CParameterPtr(new PARI::CParameter(
            PARI::SEW_MACHINE_RANGE_X, new PARI::CVariant(0.0F), new PARI::CVariant(0.0F), new PARI::CVariant(9.0F))));
        struct Case {
            float scale;
            bool alerted;
        };
        // The range's maximum 9 times 1.0 just fits the opening of 9, as equal is not wider; times
        // 1.1 it is 9.9 and does not fit.
        for (const Case c : { Case { 1.0F, false }, Case { 1.1F, true } }) {
            publish(changed(PARI::SEW_SCALE_X, 1.0F, c.scale));
            EXPECT_EQ(plate->isActive(), c.alerted) << c.scale;
        }
        publish(at(PARI::SEW_MACHINE_RANGE_X, 0.0F));
        EXPECT_TRUE(plate->isActive()) << "no maximum: 9 mm";
        publish(at(PARI::SEW_SCALE_X, 1.0F));
        EXPECT_FALSE(plate->isActive());
        // One number makes no pair, so there is no opening and even the unscaled 9 is too wide.
        publish(at(PARI::ZEL_STITCH_PLATE_WIDTH_RANGE, std::vector<double> { 0.0 }));
        EXPECT_TRUE(plate->isActive()) << "no whole opening";
    }

    TEST_F(SewParameterModels, TaperingStyles)
    {
        own({ PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, PARI::SEW_PATTERN_TAPERING_ANGLE });
        auto* tapering = make<CUICSewModelTaperingStyles>(&CUICSewModelTaperingStyles::getInstance);
        const auto shape = [](float centre, float angle) {
            return std::vector<CSeen> { request(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, centre),
                request(PARI::SEW_PATTERN_TAPERING_ANGLE, angle) };
        };
        struct Case {
            float style;
            std::vector<CSeen> sent;
        };
        // Starts with 1 because the model begins at style 0, and choosing the style it already has
        // sends nothing, as the second 0 shows. Style 4 sends nothing either and leaves centre
        // line and angle as they are.
        const std::vector<Case> cases { { 1.0F, shape(-1.0F, 45.0F) }, { 2.0F, shape(1.0F, 45.0F) },
            { 3.0F, shape(-1.0F, 60.0F) }, { 0.0F, shape(0.0F, 45.0F) }, { 0.0F, {} }, { 4.0F, {} } };
        for (const Case& c : cases) {
            ui([&] { tapering->setValue(c.style); });
            EXPECT_EQ(owner->take(), c.sent) << c.style;
            EXPECT_EQ(tapering->getValue(), c.style);
        }
        publish(at(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, -1.0F));
        publish(at(PARI::SEW_PATTERN_TAPERING_ANGLE, 60.0F));
        EXPECT_EQ(tapering->getValue(), 4.0F) << "the own style stays";
        // Leaves the own style so that parameters are followed again; the two requests this sends
        // are dropped.
        ui([&] { tapering->setValue(0.0F); });
        owner->take();
        // The centre line is still known as -1, because the owner does not publish the requests
        // back. With angle 60 that is style 3, with 45 style 1, and 30 fits no style.
        publish(at(PARI::SEW_PATTERN_TAPERING_ANGLE, 60.0F));
        EXPECT_EQ(tapering->getValue(), 3.0F);
        publish(at(PARI::SEW_PATTERN_TAPERING_ANGLE, 45.0F));
        EXPECT_EQ(tapering->getValue(), 1.0F);
        publish(at(PARI::SEW_PATTERN_TAPERING_ANGLE, 30.0F));
        EXPECT_EQ(tapering->getValue(), 1.0F) << "another angle leaves it";
    }

} // namespace
} // namespace UICSew
