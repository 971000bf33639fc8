/*
 * Drives CParameter and its handle through layer lookup, clamping, notification, cloning, pool
 * limits, text forms and streaming, and compares what can be read back. Most tests build a
 * parameter from fresh variants, change one layer or limit and then read twice: with fall-through
 * for the effective value, without it for what the layer really stores. A recorder callback shows
 * whether a call counted as a change, and assertions() shows whether a misuse was reported. The
 * order of calls inside a test matters, since a dynamic limit or an existing Temp value alters
 * what the next setter does.
 */
#include "parameters/pari/cparameter.h"

#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/paritestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PARI {
namespace {

    using test::EForm;

    // The result goes straight to a parameter, which takes its own reference when it stores it. A
    // test that still wants to read the variant later must add a reference first, as done with the
    // shared 500 below.
    CVariant* number(std::int32_t value) { return new CVariant(value); }

    // Counts the changes it is told of.
    struct CRecorder : CParameter::CParameterCB {
        // Keeps the pointer without taking a reference, so last is fit for comparing with a live
        // parameter but does not keep one alive.
        void onParameterChanged(CParameter* parameter) override
        {
            ++calls;
            last = parameter;
        }
        int calls = 0;
        CParameter* last = nullptr;
    };

    class ParameterTest : public test::CPariTest {
    protected:
        // SEW_MAX_SPEED is an int parameter.
        CParameterPtr limited(std::int32_t min, std::int32_t max)
        {
            // The arguments are Default, Min, Max, so the Default is 10 whatever limits a test
            // asks for. The recorder is added after construction and sees later changes alone.
            CParameterPtr p(new CParameter(SEW_MAX_SPEED, number(10), number(min), number(max)));
            p->addCallback(&recorder);
            return p;
        }

        static std::int32_t temp(const CParameterPtr& p, bool fallThrough = true)
        {
            // With fallThrough false this reads what the Temp layer stores, before any dynamic
            // limit is applied; with true it reads the effective value. The -999 stands for no
            // value at all, which a plain 0 could not be told from.
            const CVariant* v = p->getValue(LAYER_TEMP, fallThrough);
            return v != nullptr ? v->getInt() : -999;
        }

        CRecorder recorder;
    };

    TEST_F(ParameterTest, LayersFallThroughFromTempToDefault)
    {
        CParameterPtr p(new CParameter(SEW_MAX_SPEED, number(1)));
        EXPECT_EQ(p->getValue(LAYER_TEMP)->getInt(), 1);
        // Without fall-through an unset layer answers null, although the Default 1 lies below it.
        EXPECT_EQ(p->getValue(LAYER_USER, false), nullptr);
        p->setUserValue(number(2));
        EXPECT_EQ(p->getValue(LAYER_TEMP)->getInt(), 2);
        p->setTempValue(number(3));
        EXPECT_EQ(p->getValue(LAYER_TEMP)->getInt(), 3);
        EXPECT_EQ(p->getValue(LAYER_USER)->getInt(), 2);
        EXPECT_EQ(p->getValue(LAYER_DEFAULT)->getInt(), 1);
        // Removing Temp uncovers the User value 2, not the Default 1, because the lookup goes down
        // one layer at a time.
        p->clearTempValue();
        EXPECT_EQ(p->getValue(LAYER_TEMP)->getInt(), 2);
        EXPECT_FALSE(p->hasLayerValue(LAYER_TEMP));

        // Without a Default the parameter gets an empty one: there, but undefined.
        CParameterPtr bare(new CParameter(SEW_MAX_SPEED));
        EXPECT_TRUE(bare->hasLayerValue(LAYER_DEFAULT));
        EXPECT_TRUE(bare->isValueUndefined(LAYER_TEMP));
        // The handle's check starts at Temp, falls through to the empty Default and treats that as
        // no value, while hasLayerValue counts the same empty variant as there.
        EXPECT_FALSE(bare.hasValue());
        EXPECT_FALSE(bare->hasNumericValue(LAYER_TEMP));
        EXPECT_TRUE(p->hasNumericValue(LAYER_TEMP));
        EXPECT_EQ(assertions(), 0u);
    }

    // A PC may publish a value of any type for a number parameter: only an
    // int or a float value counts as numeric, whatever the declared type.
    TEST_F(ParameterTest, ANumericValueIsOneThatHoldsANumber)
    {
        struct Case {
            PARAM_ID id;
            CVariant* value;
            bool numeric;
        };
        // Both conditions are tried: a float in an int parameter is numeric, a string, bool or
        // list in a number parameter is not, and the int 5 in the last row fails because that
        // parameter is not declared as a number.
        const Case cases[] = {
            { SEW_MAX_SPEED, number(5), true },
            { SEW_MAX_SPEED, new CVariant(2.5F), true },
            { SEW_THREAD_TENSION_OFFSET, new CVariant(std::string("x")), false },
            { SEW_MAX_SPEED, new CVariant(std::string("")), false },
            { SEW_MAX_SPEED, new CVariant(true), false },
            { SEW_THREAD_TENSION_OFFSET, new CVariant(std::vector<double> { 1.0 }), false },
            { SEW_PRESSER_FOOT_NAME_TRIPLE_STITCH, number(5), false },
        };
        for (const Case& c : cases) {
            // The parameter holds its reference on the variant to the end of the loop body, so the
            // failure message may still read c.value.
            CParameterPtr p(new CParameter(c.id, c.value));
            EXPECT_EQ(p->hasNumericValue(LAYER_TEMP), c.numeric) << getParameterName(c.id) << " " << c.value->getType();
        }
        // The layer that answers decides, not the Default below it.
        CParameterPtr p(new CParameter(SEW_MAX_SPEED, number(1)));
        p->setTempValue(new CVariant(std::string("x")));
        EXPECT_FALSE(p->hasNumericValue(LAYER_TEMP));
        EXPECT_TRUE(p->hasNumericValue(LAYER_DEFAULT));
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(ParameterTest, StaticLimitsClampTempValuesAndOnlyChangesNotify)
    {
        CParameterPtr p = limited(0, 100);
        // 150 is cut to the static maximum 100; the effective value goes from the Default 10 to
        // 100, which is one notification.
        p->setTempValue(number(150));
        EXPECT_EQ(temp(p), 100);
        EXPECT_EQ(recorder.calls, 1);
        EXPECT_EQ(recorder.last, p.get());
        p->setTempValue(number(50));
        p->setTempValue(number(50));
        EXPECT_EQ(temp(p), 50);
        EXPECT_EQ(recorder.calls, 2) << "the second 50 is no change";
        // The int setter passes through the same clamp as setTempValue: -5 becomes the minimum 0.
        p->setTempInt(-5);
        EXPECT_EQ(temp(p), 0);

        // A value others hold is never changed by the clamp: a copy is.
        CVariant* shared = number(500);
        // This reference keeps the variant readable by the test after Temp has been given a
        // clamped copy instead of it.
        shared->addRef();
        p->setTempValue(shared);
        EXPECT_EQ(shared->getInt(), 500);
        EXPECT_EQ(temp(p), 100);
        shared->release();

        // The User layer takes any value.
        p->setUserValue(number(1000));
        // Read without fall-through from the User layer itself: 1000 stays although the maximum is
        // 100.
        EXPECT_EQ(p->getValue(LAYER_USER, false)->getInt(), 1000);
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(ParameterTest, DynamicLimitClampsTheEffectiveValueOnlyAndHoldsAnExistingTempValue)
    {
        CParameterPtr p = limited(0, 100);
        p->setDynamicMaxValue(number(50));
        // The dynamic limit hides the static 100 in getMaxValue but does not replace it, as the
        // end of the test shows once it is cleared.
        EXPECT_EQ(p->getMaxValue()->getInt(), 50);
        EXPECT_FALSE(p->hasNoMaxValue());
        // Restarts the count, so the checks below see the Temp changes alone, whatever setting the
        // limit has reported.
        recorder.calls = 0;

        // No Temp value exists yet, so 80 is accepted: it is stored within the static 0 to 100 and
        // cut to the dynamic 50 when the effective value is read.
        p->setTempValue(number(80));
        EXPECT_EQ(recorder.calls, 1);
        EXPECT_EQ(temp(p, false), 80);
        EXPECT_EQ(temp(p, true), 50) << "the clamped copy";
        // Repeated after the effective read to show that clamping works on a copy and does not
        // write 50 back into the layer.
        EXPECT_EQ(temp(p, false), 80);

        p->setTempValue(number(90));
        EXPECT_EQ(temp(p, false), 80) << "dropped while a Temp value exists";
        EXPECT_EQ(recorder.calls, 1);

        // A clamped copy handed out and held is not overwritten by the next read.
        CVariant* held = p->getValue(LAYER_TEMP, true);
        // Without this reference the copy would belong to the parameter alone, and the next
        // effective read might replace it.
        held->addRef();
        p->setDynamicMaxValue(number(40));
        EXPECT_EQ(temp(p), 40);
        EXPECT_EQ(held->getInt(), 50);
        held->release();

        // Since the layer kept the unclamped 80, lifting the dynamic limit brings it back without
        // a new setter call.
        p->clearDynamicMaxValue();
        EXPECT_EQ(temp(p), 80);
        EXPECT_EQ(p->getMaxValue()->getInt(), 100);

        // Without a Temp value an out-of-range value is kept within the static
        // limits and read within the dynamic ones.
        p->setDynamicMinValue(number(20));
        // Temp must be cleared first: with the dynamic minimum in force and the 80 still there,
        // the -30 would be dropped. Now it is stored as the static minimum 0 and read as the
        // dynamic minimum 20.
        p->clearTempValue();
        p->setTempValue(number(-30));
        EXPECT_EQ(temp(p, false), 0);
        EXPECT_EQ(temp(p, true), 20);
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(ParameterTest, AnEmptyOrMissingLimitIsNoLimit)
    {
        CParameterPtr p(new CParameter(SEW_MAX_SPEED, number(1), new CVariant, number(10)));
        p->addCallback(&recorder);
        EXPECT_TRUE(p->hasNoMinValue());
        // This variant is merely compared with the limits and not handed over for storing, so a
        // local object will do.
        CVariant low(std::int32_t { -50 });
        EXPECT_FALSE(p->isOutOfRange(&low));
        p->setTempValue(number(-50));
        // The maximum is 10, yet 50 is kept: clamping needs both limits, and the empty minimum
        // counts as missing.
        p->setTempValue(number(50));
        EXPECT_EQ(temp(p), 50);

        CParameterPtr open(new CParameter(SEW_MAX_SPEED, number(1)));
        CVariant value(std::int32_t { 5 });
        // The result tells whether both limits were there, not whether the value was altered.
        EXPECT_FALSE(open->clampToLimits(&value));
        // Both Temp values took effect, 1 to -50 and -50 to 50, so there are two notifications.
        // The parameter without limits has no recorder.
        EXPECT_EQ(recorder.calls, 2);
    }

    TEST_F(ParameterTest, FloatAndBoolValuesAreClampedAndRangedInTheirType)
    {
        // SEW_COMBINATION_SCALE_X is a float, SEW_SEGMENT_CHANGE a bool.
        CParameterPtr scale(
            new CParameter(SEW_COMBINATION_SCALE_X, new CVariant(1.0f), new CVariant(0.5f), new CVariant(2.0f)));
        scale->setTempFloat(3.5f);
        EXPECT_FLOAT_EQ(scale->getValue(LAYER_TEMP)->getFloat(), 2.0f);
        // The int is turned into the declared float type before it meets the limits, so 0 ends up
        // as the float minimum 0.5.
        scale->setTempInt(0);
        EXPECT_FLOAT_EQ(scale->getValue(LAYER_TEMP)->getFloat(), 0.5f);
        scale->setUserFloat(7.25f);
        EXPECT_FLOAT_EQ(scale->getValue(LAYER_USER, false)->getFloat(), 7.25f);

        CParameterPtr flag(
            new CParameter(SEW_SEGMENT_CHANGE, new CVariant(false), new CVariant(true), new CVariant(true)));
        CVariant no(false);
        // Bools are ordered with false below true, so with both limits true, false lies under the
        // minimum.
        EXPECT_TRUE(flag->isOutOfRange(&no));
        flag->setTempBool(true);
        EXPECT_TRUE(flag->getValue(LAYER_TEMP)->getBool());

        // The number setters need a numeric or bool parameter.
        CParameterPtr text(new CParameter(SEW_PATTERN_ID, new CVariant("p")));
        // A number offered to a string parameter is refused with one assertion and no Temp value
        // is stored, so the read below falls through to the Default "p".
        text->setTempInt(3);
        EXPECT_EQ(text->getValue(LAYER_TEMP)->getString(), "p");
        EXPECT_EQ(assertions(), 1u);
    }

    TEST_F(ParameterTest, ClearingLayers)
    {
        // SEW_COMBINATION_ID has no flags; EBY_MAX_SPEED has 0x02; 820 is no
        // parameter and counts as user-clearable.
        struct CCase {
            PARAM_ID id;
            bool userCleared;
        };
        for (const CCase& c :
            { CCase { SEW_COMBINATION_ID, false }, CCase { EBY_MAX_SPEED, true }, CCase { 820, true } }) {
            SCOPED_TRACE(c.id);
            CParameterPtr p(new CParameter(c.id, number(1)));
            CRecorder seen;
            p->addCallback(&seen);
            p->setUserValue(number(2));
            p->setTempValue(number(3));
            // The two setters above have each reported a change; from here the clears alone are
            // counted.
            seen.calls = 0;
            EXPECT_EQ(p->clearLayer(LAYER_USER), c.userCleared);
            EXPECT_EQ(p->hasLayerValue(LAYER_USER), !c.userCleared);
            EXPECT_TRUE(p->clearLayer(LAYER_TEMP));
            EXPECT_FALSE(p->clearLayer(LAYER_TEMP)) << "nothing left to clear";
            // Clearing Temp reports once and clearing User once more where the definition allows
            // it. The refused User clear and the second Temp clear report nothing.
            EXPECT_EQ(seen.calls, c.userCleared ? 2 : 1);
        }
        EXPECT_EQ(assertions(), 0u);

        CParameterPtr p(new CParameter(SEW_MAX_SPEED, number(1)));
        // Asking to clear the Default is a fault of the caller: it returns false, leaves the value
        // and raises the one assertion counted below.
        EXPECT_FALSE(p->clearLayer(LAYER_DEFAULT));
        EXPECT_TRUE(p->hasLayerValue(LAYER_DEFAULT));
        EXPECT_EQ(assertions(), 1u);
    }

    TEST_F(ParameterTest, ObserversAreCalledOnceEachInOrderAndMayLeaveDuringTheCall)
    {
        struct CLeaving : CParameter::CParameterCB {
            void onParameterChanged(CParameter* parameter) override
            {
                order.push_back(name);
                // Removes another observer while the notification is still running, so the
                // parameter's loop must cope with its list shrinking under it.
                if (other != nullptr)
                    parameter->removeCallback(other);
            }
            std::vector<char>& order;
            char name;
            CParameter::CParameterCB* other = nullptr;
            CLeaving(std::vector<char>& o, char n)
                : order(o)
                , name(n)
            {
            }
        };
        std::vector<char> order;
        CLeaving a(order, 'a');
        CLeaving b(order, 'b');
        a.other = &b;
        CParameterPtr p(new CParameter(SEW_MAX_SPEED, number(1)));
        p->addCallback(&a);
        p->addCallback(&b);
        // Adding the same callback again has no effect; otherwise 'a' would appear twice for one
        // change.
        p->addCallback(&a);
        p->setUserValue(number(2));
        EXPECT_EQ(order, (std::vector<char> { 'a' })) << "b left before its turn";
        p->setUserValue(number(3));
        EXPECT_EQ(order, (std::vector<char> { 'a', 'a' }));

        // A parameter without observers has no additional data.
        const std::int32_t used = CParameterAdditionalData::getPool().getUsedCount();
        // Storing a Temp value without callbacks or dynamic limits takes nothing from the
        // additional-data pool. The count was taken while p was already using its share.
        CParameterPtr quiet(new CParameter(SEW_MAX_SPEED, number(1)));
        quiet->setTempValue(number(4));
        EXPECT_EQ(CParameterAdditionalData::getPool().getUsedCount(), used);
    }

    TEST_F(ParameterTest, ClonesShareValuesAndDynamicLimitsButNotObservers)
    {
        CParameterPtr p = limited(0, 100);
        p->setUserValue(number(7));
        p->setDynamicMaxValue(number(5));
        // A clone starts without a reference, as its counter begins at 0, and this handle takes
        // the first one.
        CParameterPtr copy(p->clone());
        EXPECT_EQ(copy->getId(), SEW_MAX_SPEED);
        // Compares pointers, not numbers: the clone refers to the very same variants and adds its
        // own references.
        EXPECT_EQ(copy->getValue(LAYER_USER, false), p->getValue(LAYER_USER, false));
        EXPECT_EQ(copy->getValue(LAYER_DEFAULT), p->getValue(LAYER_DEFAULT));
        EXPECT_EQ(copy->getMaxValue(), p->getMaxValue());
        // The User value 7 falls through and is cut by the shared dynamic maximum 5.
        EXPECT_EQ(temp(copy), 5);
        recorder.calls = 0;
        // The dynamic limit does not block this, as the copy has no Temp value yet. The copy now
        // reads 1 while p still reads 5, which the comparisons below rely on.
        copy->setTempValue(number(1));
        EXPECT_EQ(recorder.calls, 0);
        EXPECT_TRUE(p->hasSameValue(p.get()));
        EXPECT_FALSE(p->hasSameValue(copy.get()));
        EXPECT_TRUE(copy->isLessThan(p.get()));
        copy->clearTempValue();
        EXPECT_TRUE(copy->hasSameValue(p.get()));

        // Its effective value is 5, the same as that of p, so the difference can come from the id
        // alone.
        CParameterPtr other(new CParameter(EBY_MAX_SPEED, number(5)));
        EXPECT_TRUE(p->hasOtherValue(other.get())) << "another id";
    }

    TEST_F(ParameterTest, InstancesAreCountedPerId)
    {
        const PARAM_ID id = ZEL_SPEED_LIMIT;
        // Other instances of this id may already be alive, so the checks work with the difference
        // from this starting count.
        const std::int32_t before = CParameter::getInstanceCount(id);
        {
            CParameterPtr a(new CParameter(id));
            CParameterPtr b(a->clone());
            EXPECT_EQ(getInstanceCount(id), before + 2);
            EXPECT_GE(CParameter::getMaxInstanceCount(id), before + 2);
            // Stream reading counts too.
            CParameter* slot = a.get();
            CParameter::CStreamer out(&slot);
            const std::string data = test::write(EForm::eBytes, out);
            CParameter* back = nullptr;
            CParameter::CStreamer in(&back);
            ASSERT_EQ(test::read(EForm::eBytes, data, in), SERI::IStreamer::eGood);
            // Order matters: the stream left one reference in the slot, the handle adds a second,
            // and the release then drops the first. Releasing before the handle exists would
            // destroy the parameter.
            CParameterPtr read(back);
            back->release();
            EXPECT_EQ(getInstanceCount(id), before + 3);
        }
        // The handles above went out of scope at the closing brace, and destroying the last holder
        // of each parameter counts it down again.
        EXPECT_EQ(getInstanceCount(id), before);
        // The counters cover 0 to 1093, so these are one below, the first one past the end and a
        // number that does not fit the 16-bit id. Each answers 0 instead of reading outside the
        // table.
        for (std::int32_t outside : { -1, CParameter::kCounterSlots, 70000 }) {
            EXPECT_EQ(getInstanceCount(outside), 0);
            EXPECT_EQ(CParameter::getMaxInstanceCount(outside), 0);
        }
    }

    TEST_F(ParameterTest, ExhaustedPoolsRefuseTheStoreWithAnAssertion)
    {
        CParameterPtr p(new CParameter(SEW_MAX_SPEED, number(1)));
        // A limit equal to the current use leaves no free place, so the next variant cannot get a
        // pool handle and the setter must refuse it.
        CVariant::limitPoolForTest(CVariant::getPool().getUsedCount());
        p->setTempValue(number(9));
        EXPECT_FALSE(p->hasLayerValue(LAYER_TEMP));
        EXPECT_EQ(assertions(), 1u);
        // Lifts the limit, so that the second half runs short of additional data alone and not of
        // variants.
        CVariant::limitPoolForTest(-1);

        CParameterAdditionalData::limitPoolForTest(CParameterAdditionalData::getPool().getUsedCount());
        p->addCallback(&recorder);
        p->setDynamicMaxValue(number(3));
        p->setTempValue(number(9));
        // The callback could not be added for lack of additional data, so even the Temp change
        // that follows goes unheard.
        EXPECT_EQ(recorder.calls, 0);
        EXPECT_EQ(p->getMaxValue(), nullptr);
        // One assertion from the variant pool, then one each for the refused callback and the
        // refused dynamic limit. Setting Temp needs no additional data and adds none.
        EXPECT_EQ(assertions(), 3u);
    }

    TEST_F(ParameterTest, LayerTexts)
    {
        struct CCase {
            const char* text;
            bool known;
            PARAM_ID id;
            std::int32_t layer;
        };
        // The name ends at the first "::" and the rest must match a layer exactly, case included:
        // "USER::X" and "user" both mean Temp. Name and layer are judged apart, so "::USER" gives
        // USER although the name is unknown.
        const CCase cases[] = {
            { "SEW_MAX_SPEED::USER", true, 1, LAYER_USER },
            { "SEW_MAX_SPEED::DEFAULT", true, 1, LAYER_DEFAULT },
            { "SEW_MAX_SPEED::TEMP", true, 1, LAYER_TEMP },
            { "SEW_MAX_SPEED", true, 1, LAYER_TEMP },
            { "SEW_MAX_SPEED::user", true, 1, LAYER_TEMP },
            { "SEW_MAX_SPEED::USER::X", true, 1, LAYER_TEMP },
            { "SEW_MAX_SPEED::", true, 1, LAYER_TEMP },
            { "NO_SUCH::TEMP", false, -1, LAYER_TEMP },
            { "::USER", false, -1, LAYER_USER },
            { "", false, -1, LAYER_TEMP },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.text);
            // Starts with values no row expects, so a parser that left an output untouched on
            // failure would be noticed.
            PARAM_ID id = 0;
            std::int32_t layer = -1;
            EXPECT_EQ(parseParameterLayerText(c.text, id, layer), c.known);
            EXPECT_EQ(id, c.id);
            EXPECT_EQ(layer, c.layer);
        }
    }

    TEST_F(ParameterTest, TextFormHidesSecrets)
    {
        CParameterPtr speed(new CParameter(SEW_MAX_SPEED, number(12)));
        std::string text;
        speed->toText(text);
        EXPECT_EQ(text, "12 ");
        CParameterPtr passwords(new CParameter(WIF_KNOWN_PWDS, new CVariant(std::vector<std::string> { "hunter2" })));
        // Emptied first, so the comparison does not depend on whether toText appends or replaces.
        text.clear();
        passwords->toText(text);
        EXPECT_EQ(text, "***");
    }

    class ParameterStreamTest : public test::CPariTest, public ::testing::WithParamInterface<EForm> {};

    TEST_P(ParameterStreamTest, LimitsAndDefaultComeBackAndTheCompactFormCarriesEveryLayer)
    {
        CParameterPtr p(new CParameter(SEW_MAX_SPEED, number(10), number(0), number(100)));
        p->setUserValue(number(20));
        p->setTempValue(number(30));
        CParameter* slot = p.get();
        CParameter::CStreamer out(&slot);
        // The same form is used for writing and for reading back; the suite is run once for each
        // of the forms.
        const std::string data = test::write(GetParam(), out);
        CParameter* back = nullptr;
        CParameter::CStreamer in(&back);
        ASSERT_EQ(test::read(GetParam(), data, in), SERI::IStreamer::eGood) << data;
        ASSERT_NE(back, nullptr);
        CParameterPtr read(back);
        // Drops the reference the reader put into the slot, now that the handle holds its own.
        back->release();
        EXPECT_EQ(read->getId(), SEW_MAX_SPEED);
        EXPECT_EQ(read->getValue(LAYER_DEFAULT)->getInt(), 10);
        EXPECT_EQ(read->getMinValue()->getInt(), 0);
        EXPECT_EQ(read->getMaxValue()->getInt(), 100);
        // The other forms carry the id, both limits and the Default, so User and Temp must be
        // missing after reading them.
        const bool compact = GetParam() == EForm::eCompact;
        EXPECT_EQ(read->hasLayerValue(LAYER_USER), compact);
        EXPECT_EQ(read->hasLayerValue(LAYER_TEMP), compact);
        if (compact) {
            EXPECT_EQ(read->getValue(LAYER_USER, false)->getInt(), 20);
            EXPECT_EQ(read->getValue(LAYER_TEMP, false)->getInt(), 30);
        }
        EXPECT_EQ(assertions(), 0u);
    }

    INSTANTIATE_TEST_SUITE_P(Forms, ParameterStreamTest, test::kAllForms, test::formTestName);

    TEST_F(ParameterTest, AttributeNamesOfTheForms)
    {
        CParameterPtr p(new CParameter(SEW_MAX_SPEED, number(10), number(0), number(100)));
        p->setUserValue(number(20));
        CParameter* slot = p.get();
        CParameter::CStreamer out(&slot);
        const std::string xml = test::write(EForm::eXml, out);
        for (const char* name : { "Parameter", "PARAM_ID", "MIN_VALUE", "VALUE", "MAX_VALUE", "VARIANT" })
            EXPECT_NE(xml.find(name), std::string::npos) << name << "\n" << xml;
        // The streamer keeps just the address of the slot, so it can write the same parameter
        // again in another form.
        const std::string compact = test::write(EForm::eCompact, out);
        for (const char* name : { "ID", "Min", "Max", "Def", "Usr" })
            EXPECT_NE(compact.find(std::string("<") + name), std::string::npos) << name << "\n" << compact;
        EXPECT_EQ(compact.find("<Tmp"), std::string::npos) << "no Temp value, nothing written";
        EXPECT_EQ(compact.find("PARAM_ID"), std::string::npos);
    }

    TEST_F(ParameterTest, ACompactElementWithoutDefLeavesTheDefaultAbsent)
    {
        const std::string data
            = "<root>\r\n<Parameter ID=\"1\" VERSION=\"0\"><ID>1</ID><Usr>5</Usr></Parameter>\r\n</root>\r\n";
        // The slot must be empty before reading. The element holds just the id and a User value.
        CParameter* back = nullptr;
        CParameter::CStreamer in(&back);
        ASSERT_EQ(test::read(EForm::eCompact, data, in), SERI::IStreamer::eGood);
        ASSERT_NE(back, nullptr);
        CParameterPtr read(back);
        back->release();
        // Reading starts without a Default, unlike the public constructor, which would put an
        // empty variant there; hence null here. The Temp read below falls through to the User
        // value 5 and stops before reaching it.
        EXPECT_EQ(read->getValue(LAYER_DEFAULT), nullptr);
        EXPECT_EQ(read->getValue(LAYER_TEMP)->getInt(), 5);
        EXPECT_EQ(read->getMinValue(), nullptr);
    }

    TEST_F(ParameterTest, AStoredParameterOfAnUndefinedIdReadsUntyped)
    {
        for (std::uint16_t id : { std::uint16_t { 820 }, std::uint16_t { 0 }, std::uint16_t { 0xFFFF } }) {
            SCOPED_TRACE(id);
            // Each round starts with an empty trace, so the message looked for below must come
            // from that round.
            trace.records.clear();
            const std::string data = test::bytes([&](SERI::CBinaryBufferWriter& w) {
                w.writeString("Parameter");
                w.writeUShort(0);
                w.writeLong(0);
                w.writeUShort(id);
                // Three variants follow in stream order: minimum, Default, maximum. The outer two
                // carry no value, the middle one the number 9.
                w.writeString("VARIANT");
                w.writeUShort(0);
                w.writeString("VARIANT");
                w.writeUShort(LONG);
                w.writeLong(9);
                w.writeString("VARIANT");
                w.writeUShort(0);
            });
            CParameter* back = nullptr;
            CParameter::CStreamer in(&back);
            const int state = test::read(EForm::eBytes, data, in);
            // 65535 is the 16-bit form of id -1, which the constructor treats as a fault, so the
            // reader has to reject it before building a parameter.
            if (id == 0xFFFF) {
                // The no-parameter id cannot be built.
                EXPECT_EQ(state, SERI::IStreamer::eBadFormat);
                EXPECT_EQ(back, nullptr);
                EXPECT_TRUE(traced("Parameter: unknown id 65535"));
                continue;
            }
            ASSERT_EQ(state, SERI::IStreamer::eGood);
            ASSERT_NE(back, nullptr);
            CParameterPtr read(back);
            back->release();
            EXPECT_EQ(read->getId(), id);
            // An id without a definition has no declared type, yet the stored 9 keeps its own type
            // and can still be read as an int.
            EXPECT_EQ(read->getValueType(), EMPTY);
            EXPECT_EQ(read->getValue(LAYER_DEFAULT)->getInt(), 9);
        }
        EXPECT_EQ(assertions(), 0u);
    }

} // namespace
} // namespace PARI
