/*
 * Drives both adapter families through the message system: a test publishes parameters, fetches an
 * id's adapter from its map and checks texts, range, state and the requests that setValue sends.
 * The fixture builds and destroys both maps on worker, because a map receives on the thread that
 * built it. An adapter first fetched after a publish takes the latest value through adopt; one
 * that exists already gets it through onMessage, which drops repeats. The maps hold no references,
 * so the fixture keeps one per adapter until the end.
 */
#include "ui/uici/cuiparameters.h"
#include "ui/uici/uiciparamreads.h"
#include "ui/uici/uicitrace.h"
#include "parameters/testing/cparametermessagestest.h"
#include "ui/uif/cuifmodelcb.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using PARI::CParameter;
using PARI::CParameterPtr;
using PARI::CVariant;

CParameterPtr makeFloat(std::int32_t id, float value)
{
    return CParameterPtr(new CParameter(static_cast<PARI::PARAM_ID>(id), new CVariant(value)));
}
CParameterPtr makeInt(std::int32_t id, std::int32_t value)
{
    return CParameterPtr(new CParameter(static_cast<PARI::PARAM_ID>(id), new CVariant(value)));
}
CParameterPtr makeString(std::int32_t id, const char* value)
{
    return CParameterPtr(new CParameter(static_cast<PARI::PARAM_ID>(id), new CVariant(value)));
}
CParameterPtr makeBool(std::int32_t id, bool value)
{
    return CParameterPtr(new CParameter(static_cast<PARI::PARAM_ID>(id), new CVariant(value)));
}
CParameterPtr limited(std::int32_t id, std::int32_t value, std::int32_t min, std::int32_t max)
{
    return CParameterPtr(
        new CParameter(static_cast<PARI::PARAM_ID>(id), new CVariant(value), new CVariant(min), new CVariant(max)));
}
// A Default and, on the User layer, the value.
CParameterPtr changed(CParameterPtr parameter, CVariant* value)
{
    // Changes the passed parameter itself, so it has to run before the publish; the constructor's
    // first variant stays as the default.
    parameter->setUserValue(value);
    return parameter;
}

class CCounter : public UIF::CUIFModelCB {
public:
    void modelChanged() override { ++count; }
    int count = 0;
};

class UiciParamAdapterTest : public PARI::test::CParameterMessagesTest {
protected:
    void SetUp() override
    {
        CParameterMessagesTest::SetUp();
        // The maps receive on the thread that builds them, as on the UI
        // thread.
        runOn(worker, [this] {
            parameters = std::make_unique<UICI::CUIParameters>();
            generic = std::make_unique<UICI::CUIGenericParameters>();
        });
        // The releases come before the maps go: the last one runs an adapter's destructor, which
        // takes it out of its map and ends the listening. If a test has reset parameters itself,
        // the second reset does nothing.
        atEnd([this] {
            runOn(worker, [this] {
                for (UIF::IUIFReferenceCounted* adapter : held)
                    adapter->release();
                held.clear();
                parameters.reset();
                generic.reset();
            });
            // The override lives outside the fixture, so without this a limit set by one test
            // would reach the next.
            UICI::setScaleXMaxOverride(std::nullopt);
        });
    }

    // Needs parameters to be alive, so a test that resets the map has to keep its own pointer. The
    // reference is taken at once because the map holds none.
    UICI::CUIParamAdapter& adapter(std::int32_t id)
    {
        UICI::CUIParamAdapter* a = parameters->getParamAdapter(id);
        hold(a);
        return *a;
    }
    UICI::CUIGenericParamAdapter& genericAdapter(std::int32_t id, const std::string& format)
    {
        UICI::CUIGenericParamAdapter* a = generic->getParamAdapter(id, format);
        hold(a);
        return *a;
    }
    // One reference per object however often it is fetched, matching the single release at the
    // end; a second addRef would leave the adapter alive for good.
    void hold(UIF::IUIFReferenceCounted* object)
    {
        if (std::find(held.begin(), held.end(), object) == held.end()) {
            object->addRef();
            held.push_back(object);
        }
    }
    // The change requests an owner of the id receives while work runs.
    std::vector<PARI::test::CSeen> requests(std::int32_t id, const std::function<void()>& work)
    {
        // The owner has to listen before work runs, or the first request would find no receiver;
        // it is built and destroyed on worker like the maps.
        std::unique_ptr<PARI::test::COwner> owner;
        runOn(worker, [&] {
            owner = std::make_unique<PARI::test::COwner>();
            owner->listenToParameter(id, true);
        });
        work();
        // Requests reach the owner on another thread, so they get time to arrive before take; an
        // empty result would prove nothing without this.
        oxf::test::settle();
        std::vector<PARI::test::CSeen> seen = owner->take();
        runOn(worker, [&] { owner.reset(); });
        return seen;
    }

    std::unique_ptr<UICI::CUIParameters> parameters;
    std::unique_ptr<UICI::CUIGenericParameters> generic;
    std::vector<UIF::IUIFReferenceCounted*> held;
};

TEST_F(UiciParamAdapterTest, ValueTexts)
{
    struct CCase {
        const char* what;
        std::function<CParameterPtr()> make;
        const char* text;
    };
    // Some ids occur more than once, so a later publish reaches an existing adapter and its cached
    // text must be made anew. The angle is shown half a turn on: 200 gives 20 and 10 gives 190.
    // Tension is shown tenfold, with a second decimal when needed: 4.225 gives 42.25. 3725 is 62 *
    // 60 + 5, with no hours split off. The balance 0.125 is 12.5 hundredths, rounded to 13.
    const std::vector<CCase> cases = {
        { "angle", [] { return makeFloat(334, 200.0f); }, "20.0" },
        { "angle below 180", [] { return makeFloat(334, 10.0f); }, "190.0" },
        { "tension in hundredths", [] { return makeFloat(14, 4.225f); }, "42.25" },
        { "tension in tenths", [] { return makeFloat(14, 4.25f); }, "42.5" },
        { "machine time", [] { return makeInt(468, 3725); }, "62:05" },
        { "air pump in seconds", [] { return makeInt(769, 45); }, "00:45" },
        { "air pump at 60", [] { return makeInt(769, 60); }, "00:60" },
        { "air pump above 60", [] { return makeInt(769, 61); }, "01:01" },
        { "fill level low", [] { return makeInt(337, 8); }, "<8" },
        { "fill level", [] { return makeInt(337, 9); }, "9" },
        { "presser foot name", [] { return makeString(217, "A12N"); }, "A12" },
        { "one N only", [] { return makeString(350, "B5NN"); }, "B5N" },
        { "balance", [] { return makeFloat(12, 0.125f); }, "13" },
        { "bool", [] { return makeBool(89, true); }, "1" },
        { "other float", [] { return makeFloat(215, 1.5f); }, "1.50" },
    };
    for (const CCase& c : cases) {
        const CParameterPtr parameter = c.make();
        publish(parameter);
        UICI::CUIParamAdapter& a = adapter(parameter->getId());
        EXPECT_STREQ(a.getTextProvider()->getText(), c.text) << c.what;
    }
    EXPECT_STREQ(adapter(216).getTextProvider()->getText(), "") << "no value: the empty text";
}

// A PC may publish any float: NaN and the infinities show no text, a number
// beyond the shown range its nearer end, and no conversion overflows.
TEST_F(UiciParamAdapterTest, FloatsFromOutsideShowNoTextOrTheNearerEnd)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 3e9 lies above 2147483647, so the ids shown as whole numbers stop at the 32-bit ends, while
    // 175 keeps its decimals. A float holds 3e9 exactly, so that text has no stray digits.
    const struct {
        std::int32_t id;
        float value;
        const char* text;
    } cases[] = {
        { 14, nan, "" },
        { 14, inf, "" },
        { 12, -inf, "" },
        { 12, 3e9f, "2147483647" },
        { 304, -3e9f, "-2147483648" },
        { 175, 3e9f, "3000000000.00" },
    };
    for (const auto& c : cases) {
        const CParameterPtr parameter = makeFloat(c.id, c.value);
        publish(parameter);
        EXPECT_STREQ(adapter(c.id).getTextProvider()->getText(), c.text) << c.id << " " << c.value;
    }
    // The tension at its default, at the end of the range; a NaN has no
    // whole part to tell.
    publish(makeFloat(14, -3e9f));
    EXPECT_FALSE(adapter(14).isSelected());
    publish(changed(makeFloat(25, 3e9f), new CVariant(nan)));
    EXPECT_FALSE(adapter(25).isSelected());
}

TEST_F(UiciParamAdapterTest, GenericValueTexts)
{
    struct CCase {
        const char* what;
        std::int32_t id;
        const char* format;
        std::function<CParameterPtr(std::int32_t)> make;
        const char* text;
    };
    const auto i = [](std::int32_t v) { return [v](std::int32_t id) { return makeInt(id, v); }; };
    const auto f = [](float v) { return [v](std::int32_t id) { return makeFloat(id, v); }; };
    // An id comes back only with the same format, because an adapter keeps its first one. Without
    // a format 125 shows as 2:5, unpadded, and 0.347 becomes 3.47, then 3.5. The cut row has 28
    // digits before the conversion, so just the 8 of 89 fits.
    const std::vector<CCase> cases = {
        { "time without format", 468, "", i(125), "2:5" },
        { "d of a float truncates", 334, "%d", f(7.9f), "7" },
        { "f of an integer", 1, "%.1f dB", i(5), "5.0 dB" },
        { "d beside other letters", 338, "dist %.1f mm", f(2.5f), "dist 2.5 mm" },
        { "long integer", 2, "%ld", i(-12), "-12" },
        { "no conversion", 3, "100%%", i(1), "100%" },
        { "a text conversion", 4, "%s", i(1), "" },
        { "two conversions", 5, "%d %d", i(1), "" },
        { "n conversion", 6, "%n", i(1), "" },
        { "star width", 7, "%*d", i(1), "" },
        { "cut at 29 characters", 8, "0123456789012345678901234567%d", i(89), "01234567890123456789012345678" },
        { "tension without format", 722, "", f(0.347f), "3.5" },
        { "presser-foot pressure step", 316, "", f(0.4f), "3" },
        { "presser-foot pressure of NaN", 316, "", f(std::numeric_limits<float>::quiet_NaN()), "" },
        { "presser-foot pressure beyond 32 bits", 316, "", f(1e10f), "" },
    };
    // Without the error level reportUnusable returns before it writes, and the check for the
    // traced line would fail.
    UICI::getTraceArea().setLevel(TCSI::eTraceError); // an unusable format is an error
    for (const CCase& c : cases) {
        publish(c.make(c.id));
        EXPECT_STREQ(genericAdapter(c.id, c.format).getTextProvider()->getText(), c.text) << c.what;
    }
    UICI::getTraceArea().resetLevel();
    EXPECT_TRUE(traced("Value format not usable: \"%s\""));
    EXPECT_EQ(genericAdapter(468, "%d").getFormat(), "") << "an adapter keeps its first format";
}

TEST_F(UiciParamAdapterTest, ChangesNotifyOnlyWhenSomethingDiffers)
{
    publish(makeInt(1, 5));
    UICI::CUIParamAdapter& a = adapter(1);
    EXPECT_EQ(a.getValue(), 5.0f) << "current at once";
    CCounter counter;
    a.addListener(&counter);
    const char* before = a.getTextProvider()->getText();
    EXPECT_STREQ(before, "5");

    // The map compares the message with the adapter's stored parameter and drops it, so the
    // adapter's onParameter doesn't run.
    publish(makeInt(1, 5));
    EXPECT_EQ(counter.count, 0) << "value, default and range repeated";
    publish(limited(1, 5, 0, 6));
    EXPECT_EQ(counter.count, 1) << "a new range";
    publish(changed(limited(1, 5, 0, 6), new CVariant(std::int32_t { 3 })));
    EXPECT_EQ(counter.count, 2);
    EXPECT_STREQ(a.getTextProvider()->getText(), "3");
    // The counter is a local and the fixture keeps the adapter beyond this function, so the
    // listener has to go first.
    a.removeListener(&counter);
}

TEST_F(UiciParamAdapterTest, SetValueRoundsClampsAndSends)
{
    publish(makeFloat(334, 0.0f));
    // A negative angle goes round by a full turn, -10 + 360 = 350, and is sent as a float; the
    // half turn of the text plays no part.
    EXPECT_EQ(requests(334, [&] { adapter(334).setValue(-10.0f); }),
        (std::vector<PARI::test::CSeen> { { 334, "3.500000e+02 " } }));

    publish(limited(1, 2, 0, 6));
    EXPECT_EQ(requests(1, [&] { adapter(1).setValue(9.7f); }), (std::vector<PARI::test::CSeen> { { 1, "6 " } }))
        << "above the maximum: the maximum";
    publish(makeInt(2, 2));
    EXPECT_EQ(requests(2, [&] { adapter(2).setValue(9.7f); }), (std::vector<PARI::test::CSeen> { { 2, "9 " } }))
        << "no maximum: unclamped, truncated for an integer";
    EXPECT_EQ(
        requests(2, [&] { adapter(2).setValue(-1e10f); }), (std::vector<PARI::test::CSeen> { { 2, "-2147483648 " } }))
        << "beyond 32 bits: held to the range";
    publish(makeFloat(307, 0.0f));
    EXPECT_EQ(requests(307, [&] { genericAdapter(307, "").setValue(-15.0f); }),
        (std::vector<PARI::test::CSeen> { { 307, "-20 " } }))
        << "the speed limit's step of 10, half away from zero";

    // Held before the map goes, because the map's destructor detaches its adapters without freeing
    // them; the pointer is kept since adapter() needs the map.
    UICI::CUIParamAdapter* detached = parameters->getParamAdapter(5);
    hold(detached);
    runOn(worker, [this] { parameters.reset(); });
    EXPECT_EQ(detached->getOwner(), nullptr);
    EXPECT_TRUE(requests(5, [&] { detached->setValue(1.0f); }).empty()) << "a detached adapter sends nothing";
}

TEST_F(UiciParamAdapterTest, RangeAndState)
{
    publish(limited(1, 3, 3, 3));
    EXPECT_TRUE(adapter(1).isActive());
    EXPECT_FALSE(adapter(1).isEnabled()) << "value equals maximum and minimum";

    // The published minimum is 0.1, yet getMin gives 0 for this id; the maximum comes from the
    // parameter until an override is set.
    publish(CParameterPtr(
        new CParameter(static_cast<PARI::PARAM_ID>(215), new CVariant(0.5f), new CVariant(0.1f), new CVariant(4.0f))));
    EXPECT_EQ(adapter(215).getMax(), 4.0f);
    UICI::setScaleXMaxOverride(1.0f);
    EXPECT_EQ(adapter(215).getMax(), 1.0f) << "the override wins";
    EXPECT_EQ(adapter(215).getMin(), 0.0f);
    EXPECT_EQ(adapter(334).getMax(), 361.0f);

    UICI::CUIParamAdapter& none = adapter(216);
    EXPECT_FALSE(none.isVisible());
    EXPECT_TRUE(adapter(54).isVisible()) << "the presser-foot state always shows";
    EXPECT_FALSE(none.isEnabled());
    EXPECT_FALSE(none.isSelected());
    EXPECT_EQ(none.getValue(), 0.0f);
}

TEST_F(UiciParamAdapterTest, TheScalesAreDisabledWhileHeldAtOneValueInBothFamilies)
{
    // Value, default and limits agree within the tolerance, not exactly.
    const auto held = [](std::int32_t id) {
        // 0.50005 - 0.5 = 0.00005 counts as equal, where an exact comparison would leave the
        // scales enabled.
        return CParameterPtr(new CParameter(
            static_cast<PARI::PARAM_ID>(id), new CVariant(0.5f), new CVariant(0.50005f), new CVariant(0.50005f)));
    };
    // 213 is the counter-check: the same numbers leave it enabled, so the tolerance belongs to 215
    // and 216 and not to nearly equal values in general.
    for (std::int32_t id : { 215, 216, 213 }) {
        publish(held(id));
        const bool scale = id != 213;
        EXPECT_TRUE(adapter(id).isActive()) << id;
        EXPECT_EQ(adapter(id).isEnabled(), !scale) << id;
        EXPECT_TRUE(genericAdapter(id, "").isActive()) << id;
        EXPECT_EQ(genericAdapter(id, "").isEnabled(), !scale) << id;
    }
}

TEST_F(UiciParamAdapterTest, IsSelectedByParameter)
{
    struct CCase {
        const char* what;
        std::function<void()> siblings;
        std::function<CParameterPtr()> make;
        bool selected;
    };
    const auto none = [] {};
    // The rows build on each other: the first 337 row has to come before this test publishes 89,
    // and the last one needs 89 true and 440 false so that 26 alone decides. For tension 4.25 -
    // 4.225 = 0.025 is a difference, 4.25 - 4.24 = 0.01 is not.
    const std::vector<CCase> cases = {
        { "tension a step away", none, [] { return changed(makeFloat(14, 4.25f), new CVariant(4.225f)); }, true },
        { "tension within the step", none, [] { return changed(makeFloat(14, 4.25f), new CVariant(4.24f)); }, false },
        { "foot position in 9..13", none, [] { return makeFloat(313, 9.0f); }, true },
        { "foot position above", none, [] { return makeFloat(313, 13.5f); }, false },
        { "fill level low, no monitor value", none, [] { return makeInt(337, 20); }, true },
        { "fill level low, monitor off", [this] { publish(makeBool(89, false)); }, [] { return makeInt(337, 20); },
            false },
        { "fill level low, threadless",
            [this] {
                publish(makeBool(89, true));
                publish(makeBool(440, true));
            },
            [] { return makeInt(337, 20); }, false },
        { "fill level high", [this] { publish(makeBool(440, false)); }, [] { return makeInt(337, 26); }, false },
        { "other: default differs", none, [] { return changed(makeInt(1, 4), new CVariant(std::int32_t { 5 })); },
            true },
    };
    for (const CCase& c : cases) {
        // The siblings go out first, since the answer for 337 depends on 89 and 440 too. A
        // repeated 337 with 20 is dropped by the map, so isSelected has to go by the siblings'
        // state at the call.
        c.siblings();
        const CParameterPtr parameter = c.make();
        publish(parameter);
        EXPECT_EQ(adapter(parameter->getId()).isSelected(), c.selected) << c.what;
    }
}

} // namespace
