#include "ui/uiceby/cmodeldesigntransformation.h"

#include "ui/testing/ccountinglistener.h"
#include "ui/uiceby/cdesigntransformationshare.h"
#include "ui/uiceby/cmodeldesignpositioningscalelocked.h"
#include "ui/uiceby/cundoredocontrol.h"
#include "ui/testing/uicebydrawingtest.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <string>

namespace UICEby {
namespace {

    template <class T> using CHeld = UIF::test::CHeld<T>;

    std::string textOf(UIF::CUIFModel& model) { return model.getTextProvider()->getText(); }

    class TransformationModels : public test::CDrawingTest {
    protected:
        CDesignTransformationShare& share() { return *document->findShareOf(document->getSelectedDesign()); }
        std::int32_t undos() { return document->getUndoControl()->getUndoCount(); }
        void apply(bool yes)
        {
            CHeld<CModelDesignTransformation::CActionApply> action(yes);
            action->doAction({});
        }
    };

    TEST_F(TransformationModels, RangesTextsAndTheHundredfoldRecalculationFactor)
    {
        onUi([&] {
            addInnerSquare();
            document->selectDesign(0);
            CHeld<CModelDesignTransformation> factor(document, 23, false);
            factor->setValue(150.0F);
            EXPECT_FLOAT_EQ(CModelDesignTransformation::getPendingValue(23), 1.5F);
            EXPECT_EQ(factor->getValue(), 150.0F);
            EXPECT_EQ(textOf(*factor.get()), "150 %");
            EXPECT_EQ(factor->getMin(), 25.0F);
            EXPECT_EQ(factor->getMax(), 300.0F);
            CHeld<CModelDesignTransformation> length(document, 22, true);
            EXPECT_EQ(textOf(*length.get()), "8.0 mm");
            EXPECT_FALSE(length->isSelected()) << "at its default";
            CHeld<CModelDesignTransformation> none(document, 19, true);
            EXPECT_EQ(none->getMax(), 0.0F);
            EXPECT_EQ(textOf(*none.get()), "0");
            // Created through the document's factory.
            CModelDesignTransformation* made = document->createDesignTransformationModel(5, true);
            made->addRef();
            EXPECT_EQ(made->getKind(), 5);
            EXPECT_TRUE(made->isEnabled());
            made->release();
        });
    }

    TEST_F(TransformationModels, DeferredValuesApplyOnceAndDiscardingRestoresThem)
    {
        onUi([&] {
            addInnerSquare();
            document->selectDesign(0);
            CHeld<CModelDesignTransformation> x(document, 0, false);
            CHeld<CModelDesignTransformation> twin(document, 0, false);
            CHeld<CModelDesignTransformation> y(document, 2, false);
            UICI::test::CCountingListener counter;
            twin->addListener(&counter);
            const std::int32_t before = undos();
            x->setValue(10.0F);
            x->setValue(40.0F);
            EXPECT_EQ(textOf(*twin.get()), "40") << "every model of the kind shows it";
            EXPECT_EQ(counter.take(), 2);
            y->setValue(25.0F);
            EXPECT_EQ(share().getPositionX(), 0) << "nothing applied yet";
            apply(true);
            EXPECT_EQ(share().getPositionX(), 40);
            EXPECT_EQ(share().getPositionY(), 25) << "applying x did not overwrite the pending y";
            EXPECT_EQ(undos(), before + 2);
            x->setValue(40.0F);
            apply(true);
            EXPECT_EQ(undos(), before + 2) << "the present value again records nothing";
            x->setValue(70.0F);
            apply(false);
            EXPECT_EQ(x->getValue(), 40.0F);
            EXPECT_EQ(textOf(*x.get()), "40");
            EXPECT_EQ(share().getPositionX(), 40);
            twin->removeListener(&counter);
        });
    }

    TEST_F(TransformationModels, ImmediateModelsApplyAtOnceAndFollowTheDesign)
    {
        onUi([&] {
            addInnerSquare();
            document->selectDesign(0);
            CHeld<CModelDesignTransformation> x(document, 0, true);
            CHeld<CModelDesignTransformation> deferred(document, 0, false);
            const std::int32_t before = undos();
            x->setValue(15.0F);
            EXPECT_EQ(share().getPositionX(), 15);
            EXPECT_EQ(undos(), before + 1);
            EXPECT_EQ(deferred->getValue(), 15.0F) << "a design change takes the present value";
            EXPECT_TRUE(x->isSelected());
        });
    }

    TEST_F(TransformationModels, TheScaleLockTellsEverySet)
    {
        onUi([&] {
            CModelDesignPositioningScaleLocked* lock = CModelDesignPositioningScaleLocked::getInstance();
            UICI::test::CCountingListener counter;
            lock->addListener(&counter);
            lock->setValue(2.0F);
            lock->setValue(2.0F);
            EXPECT_EQ(lock->getValue(), 1.0F);
            EXPECT_EQ(counter.take(), 2);
            lock->setValue(0.0F);
            EXPECT_EQ(lock->getValue(), 0.0F);
            lock->removeListener(&counter);
        });
    }

} // namespace
} // namespace UICEby
