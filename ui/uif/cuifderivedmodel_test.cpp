// The models computed from other models, and the multiplied view.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/testing/cassertprobe.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/cuifactionselectvaluefrommodel.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifincrementedvaluemodel.h"
#include "ui/uif/cuifmaxvaluemodel.h"
#include "ui/uif/cuifmultipleselectedpresentationmodel.h"
#include "ui/uif/cuifmultipliedvaluemodel.h"
#include "ui/uif/cuifnumerictextpresentationmodel.h"
#include "ui/uif/cuifpresentationtovaluemodel.h"
#include "ui/uif/cuifselectedvaluemodel.h"
#include "ui/uif/cuifsimpletextpresentationmodel.h"
#include "ui/uif/cuifstringcomparevisiblemodel.h"
#include "ui/uif/cuifstringvisiblemodel.h"
#include "ui/uif/cuifvaluedefaultmodel.h"
#include "ui/uif/cuifvaluemodelrangecheck.h"
#include "ui/uif/cuifvaluestatemodel.h"
#include "ui/uif/cuifvaluetoenabledmodel.h"
#include "ui/uif/cuifvaluevisiblemodel.h"
#include "ui/uif/iuiftextprovider.h"

namespace UIF {
namespace {

    using test::CHeld;

    // Counts calls only; a notification does not say which source or property changed.
    class CCounter : public CUIFModelCB {
    public:
        void modelChanged() override { ++count; }
        int count = 0;
    };

    // Holds one reference to a model and counts its notifications.
    class CWatched {
    public:
        // The reference is taken before the listener is added, so the model cannot go away while
        // the counter is registered.
        explicit CWatched(CUIFModel* model)
            : mModel(model)
        {
            mModel->addRef();
            mModel->addListener(&counter);
        }
        ~CWatched()
        {
            // The listener must leave first, because release may destroy the model.
            mModel->removeListener(&counter);
            mModel->release();
        }
        CWatched(const CWatched&) = delete;
        CWatched& operator=(const CWatched&) = delete;
        CCounter counter;

    private:
        CUIFModel* mModel;
    };

    // The sources are members, so they outlive the derived models that a test body holds as
    // locals, and those can still unregister from them.
    class UIFDerivedModel : public ::testing::Test {
    protected:
        void SetUp() override
        {
            test::ensureOsServices();
            // value now runs from 0 to 9 and stands at 3. other keeps its defaults, 0 in a range
            // of 0 to 1, and presentation starts enabled and visible but neither active nor
            // selected.
            value->setMax(9.0F);
            value->setValue(3.0F);
        }
        CHeld<CUIFDefaultValueModel> value;
        CHeld<CUIFDefaultValueModel> other;
        CHeld<CUIFDefaultPresentationModel> presentation;
        OSSWin32::CAssertProbe probe;
    };

    TEST_F(UIFDerivedModel, ComputesFromItsSources)
    {
        // Value to enabled: mode 0 equal, mode 1 differs.
        value->setValue(2.0F);
        CHeld<CUIFValueToEnabledModel> equal(value.get(), 0, 2.0F);
        CHeld<CUIFValueToEnabledModel> differs(value.get(), 1, 2.0F);
        EXPECT_TRUE(equal->isEnabled());
        EXPECT_FALSE(differs->isEnabled());

        // Range check, bounds 5 (upper) and 1 (lower), rounding half away from zero.
        CHeld<CUIFValueModelRangeCheck> range(value.get(), 5.0F, 1.0F);
        // The rounded value is active from the upper bound on, but only below the lower one: 4.6
        // becomes 5 and is active, 0.5 becomes 1 and is not, 0.4 becomes 0 and is active again.
        const std::pair<float, bool> ranged[]
            = { { 4.6F, true }, { 0.4F, true }, { 3.0F, false }, { -0.6F, true }, { 4.4F, false }, { 0.5F, false } };
        for (const auto& [v, active] : ranged) {
            value->setValue(v);
            EXPECT_EQ(range->isActive(), active) << v;
            // The rounding serves the check only; the value itself is passed on as it is, 4.6 and
            // not 5.
            EXPECT_EQ(range->getValue(), v);
        }

        // Incremented: range and value move by the increment.
        value->setValue(3.0F);
        CHeld<CUIFIncrementedValueModel> incremented(value.get(), 1.0F);
        EXPECT_EQ(incremented->getValue(), 4.0F);
        EXPECT_EQ(incremented->getMin(), 1.0F);
        EXPECT_EQ(incremented->getMax(), 10.0F);
        other->setValue(0.5F);
        // With a model as increment each property adds its counterpart: the value is 3 + 0.5, but
        // the maximum is 9 + 1, from the other model's maximum and not its value.
        CHeld<CUIFIncrementedValueModel> sum(value.get(), other.get());
        EXPECT_EQ(sum->getValue(), 3.5F);
        EXPECT_EQ(sum->getMax(), 10.0F);

        // Max and default models add their offset.
        value->setDefault(2.0F);
        // The maximum gives 9 - 1 = 8 and the default 2 + 0.5 = 2.5. The offset moves only the
        // value: the maximum of byDefault stays at 9.
        CHeld<CUIFMaxValueModel> max(value.get(), -1.0F);
        CHeld<CUIFValueDefaultModel> byDefault(value.get(), 0.5F);
        EXPECT_EQ(max->getValue(), 8.0F);
        EXPECT_EQ(byDefault->getValue(), 2.5F);
        EXPECT_EQ(byDefault->getMax(), 9.0F);
        // Without a source the offset is not applied either: the value is 0, not 1, and the model
        // is hidden.
        CHeld<CUIFMaxValueModel> none(nullptr, 1.0F);
        EXPECT_EQ(none->getValue(), 0.0F);
        EXPECT_FALSE(none->isVisible());

        // Selected: selected, or with the flag active.
        CHeld<CUIFSelectedValueModel> plain(presentation.get(), false);
        CHeld<CUIFSelectedValueModel> orActive(presentation.get(), true);
        // Active alone is enough for orActive; plain stays at 0 until the model is selected.
        presentation->setActive(true);
        EXPECT_EQ(plain->getValue(), 0.0F);
        EXPECT_EQ(orActive->getValue(), 1.0F);
        presentation->setSelected(true);
        EXPECT_EQ(plain->getValue(), 1.0F);
        // A missing source is allowed here and gives 0 and hidden, even with the flag set, while
        // the maximum stays at 1.
        CHeld<CUIFSelectedValueModel> orphan(nullptr, true);
        EXPECT_EQ(orphan->getValue(), 0.0F);
        EXPECT_FALSE(orphan->isVisible());
        EXPECT_EQ(orphan->getMax(), 1.0F);

        // Visibility as a value; either of two presentation models.
        CHeld<CUIFValueVisibleModel> visible(presentation.get());
        CHeld<CUIFPresentationToValueModel> toValue(presentation.get());
        CHeld<CUIFDefaultPresentationModel> second;
        // second keeps its defaults, visible and not selected. So it alone keeps either visible
        // once presentation is hidden, and the selection can only come from presentation.
        CHeld<CUIFMultipleSelectedPresentationModel> either(presentation.get(), second.get());
        EXPECT_EQ(visible->getValue(), 1.0F);
        EXPECT_TRUE(either->isSelected());
        presentation->setVisible(false);
        presentation->setSelected(false);
        EXPECT_EQ(visible->getValue(), 0.0F);
        EXPECT_EQ(toValue->getValue(), 0.0F);
        EXPECT_TRUE(either->isVisible());
        EXPECT_FALSE(either->isSelected());

        // Value and state from two models; its value is set through.
        CHeld<CUIFValueStateModel> state(value.get(), presentation.get());
        // Writing goes to value, and the maximum of 9 comes from there too. The flags come from
        // presentation, which is still active from above but was hidden just before.
        state->setValue(7.0F);
        EXPECT_EQ(value->getValue(), 7.0F);
        EXPECT_TRUE(state->isActive());
        EXPECT_FALSE(state->isVisible());
        EXPECT_EQ(state->getMax(), 9.0F);
        // The null sources used above are permitted ones, so none of them may have raised an
        // assertion.
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(UIFDerivedModel, TextsAreSearchedInTheSourcesText)
    {
        // compare looks for the sought text anywhere in the source, so "ab" is found in "cabd",
        // and an empty one is found even where there is no text. visible asks only whether the
        // source has any text.
        const struct {
            const char* text;
            const char* sought;
            float compared;
            float notEmpty;
        } cases[] = {
            { "cabd", "ab", 1.0F, 1.0F }, { "a", "ab", 0.0F, 1.0F }, { "a", "", 1.0F, 1.0F }, { "", "x", 0.0F, 0.0F },
            { nullptr, "", 1.0F, 0.0F }, // no text counts as empty
        };
        for (const auto& c : cases) {
            CHeld<CUIFSimpleTextPresentationModel> source(c.text, true);
            CHeld<CUIFStringCompareVisibleModel> compare(source.get(), c.sought);
            CHeld<CUIFStringVisibleModel> visible(source.get());
            EXPECT_EQ(compare->getValue(), c.compared) << (c.text ? c.text : "none") << " / " << c.sought;
            EXPECT_EQ(visible->getValue(), c.notEmpty) << (c.text ? c.text : "none");
        }
    }

    TEST_F(UIFDerivedModel, NumericTextRoundsToTheStepBeforeTheListenersAreTold)
    {
        // The value goes to the nearest multiple of the step before it is formatted: 1.26 / 0.5 =
        // 2.52 gives 3 steps, or 1.5, and 12 / 5 = 2.4 gives 2 steps, or 10. Negative values
        // mirror the positive ones.
        const struct {
            const char* format;
            float step;
            float value;
            const char* text;
        } cases[] = {
            { "%.1f", 0.5F, 1.26F, "1.5" },
            { "%.1f", 0.5F, -1.26F, "-1.5" },
            { "%.2f", 0.0F, 1.26F, "1.26" }, // no rounding
            { "%.0f mm", 5.0F, 12.0F, "10 mm" },
        };
        for (const auto& c : cases) {
            // Set before the model exists, so the text must be right from construction on, without
            // any notification.
            value->setValue(c.value);
            CHeld<CUIFNumericTextPresentationModel> text(value.get(), c.format, c.step);
            EXPECT_STREQ(text->getTextProvider()->getText(), c.text) << c.format << " " << c.value;
        }

        CHeld<CUIFNumericTextPresentationModel> text(value.get(), "%.1f", 0.5F);
        std::string seen;
        struct CReader : CUIFModelCB {
            std::function<void()> f;
            void modelChanged() override { f(); }
        } reader;
        // Reads the text from inside the notification, so a model that told its listeners before
        // renewing the text would deliver the old one. 2.3 / 0.5 = 4.6 gives 5 steps, or "2.5".
        reader.f = [&] { seen = text->getTextProvider()->getText(); };
        text->addListener(&reader);
        value->setValue(2.3F);
        EXPECT_EQ(seen, "2.5");
        // reader is destroyed before text, so it must be off the listener list by then.
        text->removeListener(&reader);

        // A text longer than the buffer is cut, never overrun.
        value->setValue(1e30F);
        // 1e30 has 31 digits before the point, so with 40 decimals the full text would take 72
        // characters. The cut text fills the buffer up to the terminating zero.
        CHeld<CUIFNumericTextPresentationModel> wide(value.get(), "%.40f", 0.0F);
        EXPECT_EQ(std::strlen(wide->getText()), CUIFNumericTextPresentationModel::kTextSize - 1);
    }

    TEST_F(UIFDerivedModel, EachSourceNotificationIsPassedOnOnce)
    {
        CHeld<CUIFSimpleTextPresentationModel> texts("abc", true);
        std::vector<std::pair<const char*, CUIFModel*>> models;
        // Held by pointer because each model keeps the address of its counter, which must not move
        // when the vector grows.
        std::vector<std::unique_ptr<CWatched>> watched;
        // The CWatched takes the only reference the test holds on a model, so its end is the
        // model's end.
        auto add = [&](const char* name, CUIFModel* model) {
            models.emplace_back(name, model);
            watched.push_back(std::make_unique<CWatched>(model));
        };
        add("selected", new CUIFSelectedValueModel(presentation.get(), true));
        add("value visible", new CUIFValueVisibleModel(presentation.get()));
        add("max", new CUIFMaxValueModel(value.get(), 0.0F));
        add("default", new CUIFValueDefaultModel(value.get(), 0.0F));
        add("state", new CUIFValueStateModel(value.get(), presentation.get()));
        add("range", new CUIFValueModelRangeCheck(value.get(), 5.0F, 1.0F));
        add("incremented", new CUIFIncrementedValueModel(value.get(), other.get()));
        // The second source may be missing; only presentation is then listened to.
        add("multiple", new CUIFMultipleSelectedPresentationModel(presentation.get(), nullptr));
        add("to enabled", new CUIFValueToEnabledModel(value.get(), 0, 1.0F));
        add("numeric", new CUIFNumericTextPresentationModel(value.get(), "%.0f", 1.0F));
        add("multiplied", new CUIFMultipliedValueModel(value.get(), other.get()));
        add("to value", new CUIFPresentationToValueModel(presentation.get()));
        // Each source gets exactly one real change: 3 to 4, 0 to 1, and inactive to active.
        // Setting a value it already has would notify nobody.
        value->setValue(4.0F);
        other->setValue(1.0F);
        presentation->setActive(true);
        // The count equals the number of changed sources a model listens to: 2 for "state",
        // "incremented" and "multiplied", which have two each. "to value" gets 0, as it does not
        // pass on changes of its source.
        const std::map<std::string, int> expected = { { "selected", 1 }, { "value visible", 1 }, { "max", 1 },
            { "default", 1 }, { "state", 2 }, { "range", 1 }, { "incremented", 2 }, { "multiple", 1 },
            { "to enabled", 1 }, { "numeric", 1 }, { "multiplied", 2 }, { "to value", 0 } };
        for (std::size_t i = 0; i < models.size(); ++i)
            EXPECT_EQ(watched[i]->counter.count, expected.at(models[i].first)) << models[i].first;
        // Drops the last references while the sources still live, so each model can unregister.
        // The pointers in models must not be used from here on.
        watched.clear();
        // Dropped models no longer listen to their sources.
        EXPECT_EQ(value->getListenerCount(), 0U);
        EXPECT_EQ(presentation->getListenerCount(), 0U);
    }

    TEST_F(UIFDerivedModel, MissingRequiredSourcesAndUnknownModesAreReported)
    {
        // Each model is made by a function, so that its constructor runs inside the loop, after
        // the probe is cleared. The two sources of the state model report different lines, which
        // tells them apart.
        const struct {
            std::function<CUIFModel*()> make;
            const char* file;
            std::int32_t line;
        } cases[] = {
            { [] { return new CUIFValueVisibleModel(nullptr); }, "cuifvaluevisiblemodel", 38 },
            { [&] { return new CUIFValueStateModel(nullptr, presentation.get()); }, "cuifvaluestatemodel", 39 },
            { [&] { return new CUIFValueStateModel(value.get(), nullptr); }, "cuifvaluestatemodel", 40 },
            { [] { return new CUIFStringVisibleModel(nullptr); }, "cuifstringvisiblemodel", 38 },
            { [] { return new CUIFStringCompareVisibleModel(nullptr, "a"); }, "cuifstringcomparevisiblemodel", 38 },
            { [] { return new CUIFNumericTextPresentationModel(nullptr, "%f", 1.0F); },
                "cuifnumerictextpresentationmodel", 41 },
            { [&] { return new CUIFNumericTextPresentationModel(value.get(), nullptr, 1.0F); },
                "cuifnumerictextpresentationmodel", 42 },
        };
        for (const auto& c : cases) {
            probe.clear();
            CUIFModel* model = c.make();
            // No reference was ever taken, so there is none to release, and the model is destroyed
            // this way instead.
            model->destroyUnreferenced();
            // Stops the test when there is no report, since front may not be called on an empty
            // list.
            ASSERT_EQ(probe.count(), 1) << c.file;
            EXPECT_EQ(probe.files().front(), c.file);
            EXPECT_EQ(probe.lines().front(), c.line) << c.file;
        }

        probe.clear();
        // Mode 2 is neither equal nor differs. The model then counts as disabled, and making and
        // asking it raise one report in all.
        CHeld<CUIFValueToEnabledModel> unknown(value.get(), 2, 3.0F);
        EXPECT_FALSE(unknown->isEnabled());
        ASSERT_EQ(probe.count(), 1);
        EXPECT_EQ(probe.files().front(), "cuifvaluetoenabledmodel");
        EXPECT_EQ(probe.lines().front(), 74);
    }

    TEST_F(UIFDerivedModel, SelectValueFromModelCopiesTheSourcesValue)
    {
        other->setValue(0.75F);
        CHeld<CUIFActionSelectValueFromModel> copy(value.get(), other.get());
        copy->execute(nullptr);
        EXPECT_EQ(value->getValue(), 0.75F);
        // Without a source, execute leaves the target alone instead of writing 0.
        CHeld<CUIFActionSelectValueFromModel> noSource(value.get(), nullptr);
        noSource->execute(nullptr);
        EXPECT_EQ(value->getValue(), 0.75F);
    }

    TEST_F(UIFDerivedModel, MultipliedModelScalesAndCannotBeSet)
    {
        value->setMax(10.0F);
        // A negative factor swaps the ends of the range: 0 to 10 times -2 gives 0 and -20, and the
        // smaller must come out as the minimum.
        CHeld<CUIFMultipliedValueModel> negative(value.get(), -2.0F);
        EXPECT_EQ(negative->getMin(), -20.0F);
        EXPECT_EQ(negative->getMax(), 0.0F);

        value->setValue(0.25F);
        CHeld<CUIFMultipliedValueModel> percent(value.get(), 100.0F);
        EXPECT_EQ(percent->getValue(), 25.0F);

        other->setValue(3.0F);
        other->setMax(4.0F);
        // With a model as factor, value is multiplied by value, 0.25 * 3 = 0.75, and maximum by
        // maximum, 10 * 4 = 40.
        CHeld<CUIFMultipliedValueModel> byModel(value.get(), other.get());
        EXPECT_EQ(byModel->getValue(), 0.75F);
        EXPECT_EQ(byModel->getMax(), 40.0F);

        // Setters on the product are ignored and not divided back: 80 would otherwise turn the
        // source into 0.8.
        percent->setValue(80.0F);
        percent->setMax(1.0F);
        EXPECT_EQ(value->getValue(), 0.25F);
        EXPECT_EQ(value->getMax(), 10.0F);

        // Without a source this model stays visible but is disabled, unlike the maximum model
        // above, which is hidden.
        CHeld<CUIFMultipliedValueModel> empty(nullptr, 5.0F);
        EXPECT_EQ(empty->getValue(), 0.0F);
        EXPECT_TRUE(empty->isVisible());
        EXPECT_FALSE(empty->isEnabled());
    }

} // namespace
} // namespace UIF
