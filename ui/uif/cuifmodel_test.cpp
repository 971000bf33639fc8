/*
 * Checks how models tell their listeners, what counts as a change, and how a comparison model
 * derives its value from a source. A listener that counts, logs and can run a callback stands in
 * for a widget, and the models are kept alive by a small reference holder. Listeners are locals
 * declared after the model they watch and so die first; the tests therefore take them off before
 * they end. The fixture also fails a test that raised an assertion.
 */
#include "ui/uif/cuifmodel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "frame/testing/cassertprobe.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodelcomparison.h"

namespace UIF {
namespace {

    class CListener : public CUIFModelCB {
    public:
        CListener(std::vector<std::string>* log, std::string name)
            : mLog(log)
            , mName(std::move(name))
        {
        }
        void modelChanged() override
        {
            // Count and log are written before the callback runs, so they are right even when the
            // callback removes this listener or drops the model.
            ++count;
            if (mLog != nullptr)
                mLog->push_back(mName);
            if (onChange)
                onChange();
        }
        int count = 0;
        std::function<void()> onChange;

    private:
        // Not owned, and may be null. Several listeners share one log, which is how the tests see
        // the order of the calls.
        std::vector<std::string>* mLog;
        std::string mName;
    };

    // Models are reference counted; each test holds its own with one reference.
    template <class T> struct CHeld {
        template <class... A>
        explicit CHeld(A&&... args)
            : model(new T(std::forward<A>(args)...))
        {
            // A new model starts without references, so this makes the count 1.
            model->addRef();
        }
        // Locals are destroyed in reverse order, so a comparison declared after its source lets go
        // of the source before the source's own holder does.
        ~CHeld() { model->release(); }
        T* operator->() const { return model; }
        T* model;
    };

    class UIFModel : public ::testing::Test {
    protected:
        OSSWin32::CAssertProbe probe;
        // The test body's locals are gone by now, so assertions raised while models were being
        // destroyed are counted too.
        void TearDown() override { EXPECT_EQ(probe.count(), 0); }
    };

    TEST_F(UIFModel, ListenersAreToldOnceEachInRegistrationOrder)
    {
        CHeld<CUIFDefaultPresentationModel> model;
        std::vector<std::string> log;
        CListener a(&log, "a");
        CListener b(&log, "b");
        model->addListener(&a);
        model->addListener(&b);
        // The repeated registration is ignored and does not move a behind b.
        model->addListener(&a);
        EXPECT_EQ(model->getListenerCount(), 2U) << "the same listener is registered once";
        model->notifyListeners();
        EXPECT_EQ(log, (std::vector<std::string> { "a", "b" }));
        model->removeListener(&a);
        EXPECT_FALSE(model->hasListener(&a)) << "one removal removes it";
        model->notifyListeners();
        EXPECT_EQ(log, (std::vector<std::string> { "a", "b", "b" }));
        model->removeListener(&b);
    }

    TEST_F(UIFModel, ChangesDuringANotificationTakeEffectForTheNextOne)
    {
        CHeld<CUIFDefaultPresentationModel> model;
        std::vector<std::string> log;
        CListener a(&log, "a");
        CListener b(&log, "b");
        CListener c(&log, "c");
        // The callback runs while the notification is at its first entry, with b still ahead in
        // the copied list and c not in it.
        a.onChange = [&] {
            model->removeListener(&b);
            model->addListener(&c);
        };
        model->addListener(&a);
        model->addListener(&b);
        model->notifyListeners();
        EXPECT_EQ(log, (std::vector<std::string> { "a" }))
            << "b was removed before it was reached, c came during the run";
        // The second run changes nothing and tells a and then c, which was appended at the end.
        a.onChange = nullptr;
        model->notifyListeners();
        EXPECT_EQ(log, (std::vector<std::string> { "a", "a", "c" }));
        model->removeListener(&a);
        model->removeListener(&c);
    }

    TEST_F(UIFModel, AListenerMayDropTheLastReferenceToTheModel)
    {
        // No holder is used here, because the callback itself gives up the only reference.
        auto* model = new CUIFDefaultPresentationModel;
        model->addRef();
        CListener first(nullptr, "first");
        CListener second(nullptr, "second");
        first.onChange = [&] {
            model->removeListener(&first);
            model->removeListener(&second);
            // The running notification has its own reference, so this takes the count from 2 to 1,
            // and the model goes when the run ends.
            model->release();
        };
        model->addListener(&first);
        model->addListener(&second);
        // Visible is true by default, so this is a real change and notifies. The model is gone
        // afterwards; only the listeners may still be read.
        model->setVisible(false);
        EXPECT_EQ(first.count, 1);
        EXPECT_EQ(second.count, 0);
    }

    TEST_F(UIFModel, DefaultPresentationModelNotifiesRealChangesOnly)
    {
        CHeld<CUIFDefaultPresentationModel> model;
        EXPECT_FALSE(model->isActive());
        EXPECT_TRUE(model->isEnabled());
        EXPECT_FALSE(model->isSelected());
        EXPECT_TRUE(model->isVisible());
        CListener listener(nullptr, "");
        model->addListener(&listener);
        // Entry i of both tables belongs to the same property, so the order of the two must match.
        const std::function<void(CUIFDefaultPresentationModel&, bool)> setters[]
            = { &CUIFDefaultPresentationModel::setActive, &CUIFDefaultPresentationModel::setEnabled,
                  &CUIFDefaultPresentationModel::setSelected, &CUIFDefaultPresentationModel::setVisible };
        const std::function<bool(CUIFDefaultPresentationModel&)> getters[]
            = { &CUIFDefaultPresentationModel::isActive, &CUIFDefaultPresentationModel::isEnabled,
                  &CUIFDefaultPresentationModel::isSelected, &CUIFDefaultPresentationModel::isVisible };
        for (std::size_t i = 0; i < 4; ++i) {
            const bool now = getters[i](*model.model);
            listener.count = 0;
            // Writing the present value must stay silent. Of the two writes of the opposite value
            // that follow, only the first is a change, which gives a count of 1.
            setters[i](*model.model, now);
            EXPECT_EQ(listener.count, 0) << i;
            setters[i](*model.model, !now);
            setters[i](*model.model, !now);
            EXPECT_EQ(listener.count, 1) << i;
            EXPECT_EQ(getters[i](*model.model), !now) << i;
        }
        model->removeListener(&listener);
    }

    TEST_F(UIFModel, DefaultValueModel)
    {
        CHeld<CUIFDefaultValueModel> model;
        EXPECT_TRUE(model->isEnabled());
        EXPECT_TRUE(model->isVisible());
        EXPECT_FALSE(model->isSelected());
        EXPECT_FALSE(model->isActive());
        EXPECT_EQ(model->getMax(), 1.0F);
        EXPECT_EQ(model->getMin(), 0.0F);
        CListener listener(nullptr, "");
        model->addListener(&listener);

        // The default range is 0 to 1, so 5 lies well outside it and is stored as it is.
        model->setValue(5.0F);
        EXPECT_EQ(model->getValue(), 5.0F) << "not clamped to 0..1";
        EXPECT_EQ(listener.count, 1);
        model->setValue(5.0F);
        EXPECT_EQ(listener.count, 1);
        model->setValue(0.5F);
        EXPECT_TRUE(model->isSelected());
        EXPECT_EQ(model->getNumericValueProvider()->getValue(), 0.5F);

        const float nan = std::numeric_limits<float>::quiet_NaN();
        listener.count = 0;
        model->setValue(nan);
        model->setValue(nan);
        // The stored value is compared with ==, which is false for two NaNs, so the second write
        // notifies as well.
        EXPECT_EQ(listener.count, 2) << "a NaN is a change every time";

        using Setter = void (CUIFDefaultValueModel::*)(float);
        // The value is still NaN here. Each setter may notify only for its own quantity, so the
        // second, equal call adds nothing.
        for (Setter setter :
            { &CUIFDefaultValueModel::setDefault, &CUIFDefaultValueModel::setMax, &CUIFDefaultValueModel::setMin }) {
            listener.count = 0;
            (model.model->*setter)(7.0F);
            (model.model->*setter)(7.0F);
            EXPECT_EQ(listener.count, 1);
        }
        listener.count = 0;
        model->setEnabled(true);
        model->setEnabled(false);
        model->setVisible(false);
        model->setVisible(false);
        model->setActive(true);
        model->setSelected(false);
        // Only the switch to disabled and the first switch to hidden count. Enabled was already
        // true, the second hide repeats the first, and setActive and setSelected do not notify.
        EXPECT_EQ(listener.count, 2);
        EXPECT_FALSE(model->isActive());
        model->removeListener(&listener);
    }

    TEST_F(UIFModel, TheNumericValueProviderOutlivingItsModelReadsZero)
    {
        auto* model = new CUIFDefaultValueModel;
        model->addRef();
        model->setValue(3.0F);
        IUIFNumericValueProvider* provider = model->getNumericValueProvider();
        // Asking again gives the same provider, not a new one.
        EXPECT_EQ(model->getNumericValueProvider(), provider);
        // The test needs its own reference, or the provider could go together with the model.
        provider->addRef();
        model->release();
        // The provider no longer reaches the model and reads 0 instead of the 3 that was set.
        EXPECT_EQ(provider->getValue(), 0.0F);
        provider->release();
    }

    TEST_F(UIFModel, ComparisonOfEveryCodeAndQuantity)
    {
        CHeld<CUIFDefaultValueModel> source;
        // min 1, max 2, value 3, default 4: each quantity distinct.
        source->setMin(1.0F);
        source->setMax(2.0F);
        source->setValue(3.0F);
        source->setDefault(4.0F);
        // Equal to the maximum, so the four quantities lie below, at and above it, and each of the
        // six codes is seen both true and false.
        const float constant = 2.0F;
        const float quantities[] = { 1.0F, 2.0F, 3.0F, 4.0F };
        for (std::int32_t quantity = 1; quantity <= 4; ++quantity) {
            const float q = quantities[quantity - 1];
            // Codes 1 to 6 in order. For quantity 1, the minimum of 1, this gives false, true,
            // false, false, true, true.
            const bool expected[]
                = { q == constant, q != constant, q > constant, q >= constant, q < constant, q <= constant };
            for (std::int32_t code = 1; code <= 6; ++code) {
                CHeld<CUIFValueModelComparison> comparison(source.model, code, constant, quantity);
                EXPECT_EQ(comparison->getValue(), expected[code - 1] ? 1.0F : 0.0F)
                    << "code " << code << " quantity " << quantity;
            }
        }
        // Code 7 is past the last known one and reads as false, whatever the quantity.
        CHeld<CUIFValueModelComparison> unknownCode(source.model, 7, constant, 3);
        EXPECT_EQ(unknownCode->getValue(), 0.0F);
        CHeld<CUIFValueModelComparison> unknownQuantity(source.model, 5, constant, 9);
        EXPECT_EQ(unknownQuantity->getValue(), 1.0F) << "an unknown quantity reads 0, which is less than 2";
    }

    TEST_F(UIFModel, ComparisonFollowsItsSource)
    {
        CHeld<CUIFDefaultValueModel> source;
        // Code 4 is "at least" and quantity 3 is the value, so this reads 1 while the source's
        // value is 2 or more.
        CHeld<CUIFValueModelComparison> atLeastTwo(source.model, 4, 2.0F, 3);
        // One reference is the holder's, the other the comparison's.
        EXPECT_EQ(source->getRefCount(), 2);
        EXPECT_EQ(atLeastTwo->getMax(), 1.0F);
        EXPECT_EQ(atLeastTwo->getMin(), 0.0F);
        EXPECT_EQ(atLeastTwo->getDefault(), 0.0F);
        CListener listener(nullptr, "");
        atLeastTwo->addListener(&listener);

        // 1.9 and 2.0 stand on either side of the limit, 7 and 8 leave the result at 1, and -1
        // takes it back to 0. Neighbouring values differ, so the source notifies at each step.
        const std::pair<float, float> readings[]
            = { { 1.9F, 0.0F }, { 2.0F, 1.0F }, { 7.0F, 1.0F }, { 8.0F, 1.0F }, { -1.0F, 0.0F } };
        for (const auto& [value, reads] : readings) {
            source->setValue(value);
            EXPECT_EQ(atLeastTwo->getValue(), reads) << value;
        }
        EXPECT_EQ(listener.count, 5) << "told on each change of the source, also when the result stays";
        source->setEnabled(false);
        EXPECT_EQ(listener.count, 6);
        EXPECT_FALSE(atLeastTwo->isEnabled());
        EXPECT_EQ(atLeastTwo->isSelected(), source->isSelected());
        atLeastTwo->removeListener(&listener);

        // Comparing a missing value read as 0 with the constant 0 would be true under code 1. The
        // expected 0 shows that having no source decides the result before any comparison.
        CHeld<CUIFValueModelComparison> sourceless(nullptr, 1, 0.0F, 3);
        EXPECT_EQ(sourceless->getValue(), 0.0F);
        // Without a source the comparison stays visible but is not enabled.
        EXPECT_TRUE(sourceless->isVisible());
        EXPECT_FALSE(sourceless->isEnabled());
        EXPECT_EQ(sourceless->getBitmapProvider(), nullptr);
    }

} // namespace
} // namespace UIF
