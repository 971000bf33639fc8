/*
 * Checks the built-in defaults against fixed ids, counts, types and ranges, then what happens when
 * they are replaced and restored. The tests read through the level getters, which return null for
 * an id the level lacks. The expected numbers mirror the generated default tables, so a changed
 * row there needs a change here.
 */
#include "usp/usp/celementdefaultfactory.h"

#include "parameters/pari/crwparamset.h"
#include "usp/testing/usptestsupport.h"
#include "usp/usp/usptexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace USP {
namespace {

    using ElementDefaultFactoryTest = test::CUspFactoryTest<CElementDefaultFactory>;

    // The action ids are listed in full and in ascending order; for the larger levels only the
    // count is compared.
    TEST_F(ElementDefaultFactoryTest, LevelsHoldTheirDefaults)
    {
        EXPECT_EQ(idsOf(mFactory->getDefaultActionPropertyIds()),
            (std::vector<PARI::PARAM_ID> { 14, 30, 98, 127, 130, 188, 391, 402, 706, 809, 835, 851 }));
        EXPECT_EQ(idsOf(mFactory->getDefaultCombinationPropertyIds()).size(), 18u);
        EXPECT_EQ(idsOf(mFactory->getDefaultPatternPropertyIds()).size(), 97u);
        EXPECT_EQ(idsOf(mFactory->getDefaultSegmentPropertyIds()).size(), 35u);

        // The same id may exist on some levels and not on others: balance X is found on three of
        // the four, the tapering angle not on segments.
        EXPECT_FALSE(mFactory->getDefaultActionProperty(PARI::SEW_BALANCE_X)) << "balance is no action default";
        EXPECT_TRUE(mFactory->getDefaultCombinationProperty(PARI::SEW_BALANCE_X));
        EXPECT_TRUE(mFactory->getDefaultPatternProperty(PARI::SEW_BALANCE_X));
        EXPECT_TRUE(mFactory->getDefaultSegmentProperty(PARI::SEW_BALANCE_X));
        EXPECT_FALSE(mFactory->getDefaultSegmentProperty(PARI::SEW_PATTERN_TAPERING_ANGLE));
    }

    TEST_F(ElementDefaultFactoryTest, DefaultsHaveTheTypesAndRangesOfTheirRows)
    {
        const PARI::CParameterPtr angle = mFactory->getDefaultPatternProperty(PARI::SEW_PATTERN_TAPERING_ANGLE);
        ASSERT_TRUE(angle);
        // The type is asserted before getFloat() reads the value.
        ASSERT_TRUE(angle->getValue(PARI::LAYER_DEFAULT)->isFloat());
        EXPECT_EQ(angle->getValue(PARI::LAYER_DEFAULT)->getFloat(), 45.0f);
        EXPECT_EQ(angle->getMinValue()->getFloat(), 0.0f);
        EXPECT_EQ(angle->getMaxValue()->getFloat(), 90.0f);

        // Declared as flags, built as integers 0 to 1.
        for (const PARI::PARAM_ID id : { PARI::SEW_OVERLOCK_KNIFE_ACTIVATED, PARI::SEW_OVERLOCK_UPPER_LOOPER_CONVERTER,
                 PARI::SEW_OVERLOCK_COVER_KNIFE_OR_CS, PARI::SEW_OVERLOCK_UPPER_LOOPER }) {
            const PARI::CParameterPtr overlock = mFactory->getDefaultPatternProperty(id);
            ASSERT_TRUE(overlock) << id;
            EXPECT_TRUE(overlock->getValue(PARI::LAYER_DEFAULT)->isInt()) << id;
            EXPECT_TRUE(overlock->getMaxValue()->isInt()) << id;
            EXPECT_EQ(overlock->getMaxValue()->getInt(), 1) << id;
        }

        const PARI::CParameterPtr speed = mFactory->getDefaultSegmentProperty(PARI::SEW_MAX_SPEED);
        // The default is the largest signed 32-bit integer, so a narrower type or a detour through
        // float would not keep it exactly.
        EXPECT_EQ(speed->getValue(PARI::LAYER_DEFAULT)->getInt(), 2147483647);
        EXPECT_EQ(speed->getMinValue()->getInt(), 100);

        const PARI::CParameterPtr skip = mFactory->getDefaultActionProperty(PARI::SEW_ACTION_SKIP);
        EXPECT_TRUE(skip->getValue(PARI::LAYER_DEFAULT)->isBool());
        // The lower bound is true as well, so the allowed range does not include false.
        EXPECT_TRUE(skip->getMinValue()->getBool()) << "true to true";

        const PARI::CParameterPtr needle = mFactory->getDefaultPatternProperty(PARI::ZEL_NEEDLE_TYPE_OL_CURRENT);
        EXPECT_EQ(needle->getValue(PARI::LAYER_DEFAULT)->getString(), "(...)");
        // This string parameter does have bounds, themselves strings, while the release info below
        // has none at all. The two cases must stay apart; the pointer is asserted before it is
        // used.
        ASSERT_NE(needle->getMinValue(), nullptr);
        EXPECT_TRUE(needle->getMinValue()->isString());
        EXPECT_EQ(needle->getMaxValue()->getString(), "");

        const PARI::CParameterPtr release = mFactory->getDefaultCombinationProperty(PARI::SEW_COMBINATION_RELEASE_INFO);
        EXPECT_EQ(release->getValue(PARI::LAYER_DEFAULT)->getString(), kCombinationReleaseInfoDefault);
        EXPECT_TRUE(release->hasNoMinValue());
        EXPECT_TRUE(release->hasNoMaxValue());
    }

    // The first clone gets a default of 10 and a temporary value of 20. The second is read at the
    // temporary layer, where a parameter without a temporary value yields its default, so either
    // change leaking into the store would show up in place of 45.
    TEST_F(ElementDefaultFactoryTest, AChangedCloneLeavesTheDefaultAlone)
    {
        const PARI::CParameterPtr first = mFactory->getDefaultPatternProperty(PARI::SEW_PATTERN_TAPERING_ANGLE);
        first->setDefaultValue(new PARI::CVariant(10.0f));
        first->setTempFloat(20.0f);
        const PARI::CParameterPtr second = mFactory->getDefaultPatternProperty(PARI::SEW_PATTERN_TAPERING_ANGLE);
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(second->getValue(PARI::LAYER_TEMP)->getFloat(), 45.0f);
    }

    // One id gets a different value in each set, so two swapped levels would show at once. The
    // arguments go combination, segment, pattern, action.
    TEST_F(ElementDefaultFactoryTest, GivenSetsReplaceTheDefaultsInArgumentOrder)
    {
        PARI::CRwParamSet combination, segment, pattern, action;
        combination.insertShared(intParameter(PARI::SEW_MAX_SPEED, 1));
        segment.insertShared(intParameter(PARI::SEW_MAX_SPEED, 2));
        pattern.insertShared(intParameter(PARI::SEW_MAX_SPEED, 3));
        action.insertShared(intParameter(PARI::SEW_MAX_SPEED, 4));
        mFactory->setDefaultProperties(combination, segment, pattern, action);

        EXPECT_EQ(valueOf(mFactory->getDefaultCombinationProperty(PARI::SEW_MAX_SPEED)), 1);
        EXPECT_EQ(valueOf(mFactory->getDefaultSegmentProperty(PARI::SEW_MAX_SPEED)), 2);
        EXPECT_EQ(valueOf(mFactory->getDefaultPatternProperty(PARI::SEW_MAX_SPEED)), 3);
        EXPECT_EQ(valueOf(mFactory->getDefaultActionProperty(PARI::SEW_MAX_SPEED)), 4);
        // Pattern had this default from construction and the new set does not, so replacing must
        // not merge.
        EXPECT_FALSE(mFactory->getDefaultPatternProperty(PARI::SEW_PATTERN_TAPERING_ANGLE)) << "the old defaults went";
        EXPECT_EQ(
            idsOf(mFactory->getDefaultActionPropertyIds()), (std::vector<PARI::PARAM_ID> { PARI::SEW_MAX_SPEED }));
        // The caller's set still holds its parameter: assigning it does not empty the source.
        EXPECT_EQ(combination.getSize(), 1);
    }

    // An empty set means no defaults, not a fall back to the built-in ones. Those return only
    // through restoreDefaultProperties().
    TEST_F(ElementDefaultFactoryTest, EmptySetsStayEmptyUntilTheDefaultsAreRestored)
    {
        PARI::CRwParamSet empty;
        mFactory->setDefaultProperties(empty, empty, empty, empty);
        for (const PARI::PARAM_ID id :
            { PARI::SEW_MAX_SPEED, PARI::SEW_BREAK_AT_END, PARI::SEW_PATTERN_TAPERING_ANGLE }) {
            EXPECT_FALSE(mFactory->getDefaultActionProperty(id));
            EXPECT_FALSE(mFactory->getDefaultCombinationProperty(id));
            EXPECT_FALSE(mFactory->getDefaultPatternProperty(id));
            EXPECT_FALSE(mFactory->getDefaultSegmentProperty(id));
        }
        EXPECT_TRUE(idsOf(mFactory->getDefaultPatternPropertyIds()).empty());

        mFactory->restoreDefaultProperties();
        // The sum of the four levels: 18 + 97 + 35 + 12 = 162. It matches the counts after
        // construction, so restoring leaves neither gaps nor extra entries.
        EXPECT_EQ(idsOf(mFactory->getDefaultCombinationPropertyIds()).size()
                + idsOf(mFactory->getDefaultPatternPropertyIds()).size()
                + idsOf(mFactory->getDefaultSegmentPropertyIds()).size()
                + idsOf(mFactory->getDefaultActionPropertyIds()).size(),
            162u);
        // Checks that a restored parameter has its range again and not just its id.
        EXPECT_EQ(
            mFactory->getDefaultPatternProperty(PARI::SEW_PATTERN_TAPERING_ANGLE)->getMaxValue()->getFloat(), 90.0f);
    }

} // namespace
} // namespace USP
