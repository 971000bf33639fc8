/*
 * Checks the built-in links by id, type, value and range, then replaces them with given sets and
 * finally restores them. The tests work on the factory that the fixture provides, which is full
 * from its construction on.
 */
#include "usp/usp/cmachinedefaultfactory.h"

#include "parameters/pari/crwparamset.h"
#include "usp/testing/usptestsupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace USP {
namespace {

    using MachineDefaultFactoryTest = test::CUspFactoryTest<CMachineDefaultFactory>;

    TEST_F(MachineDefaultFactoryTest, ControlInputsAndStateOutputs)
    {
        PARI::CParamIdKeySet ids;
        // Id 5 is in neither expected list, so it would show up below if the getter merely added
        // to the set.
        ids.insert(5);
        mFactory->getControlInputIds(ids);
        EXPECT_EQ(idsOf(ids),
            (std::vector<PARI::PARAM_ID> { 72, 73, 81, 99, 105, 106, 107, 162, 163, 164, 196, 199, 200, 226, 227, 251,
                262, 294, 316, 319, 329, 339, 381, 385 }))
            << "the set is cleared first";
        // The set still holds the 24 control input ids here; only five may remain after the call.
        mFactory->getStateOutputIds(ids);
        EXPECT_EQ(idsOf(ids), (std::vector<PARI::PARAM_ID> { 68, 69, 70, 71, 182 }));

        const RcMachineControlLinkPtr combination = mFactory->getStateOutputLink(PARI::SEW_ELEMENT_COMBINATION_INDEX);
        ASSERT_TRUE(combination);
        EXPECT_EQ(combination->getType(), eMachineControl);
        double value = 0.0;
        EXPECT_TRUE(combination->getValue(value));
        EXPECT_EQ(value, -1.0);
        // The two maps do not look into each other: a state output id finds nothing among the
        // control inputs, nor the other way round.
        EXPECT_FALSE(mFactory->getControlInputLink(PARI::SEW_ELEMENT_COMBINATION_INDEX));
        EXPECT_FALSE(mFactory->getStateOutputLink(PARI::SEW_MACHINE_RANGE_X));
    }

    TEST_F(MachineDefaultFactoryTest, LinksHaveTheRangesOfTheirRows)
    {
        const PARI::CParameterPtr ffx = mFactory->getControlInputLink(PARI::SEW_MACHINE_RANGE_FFX)->getParameter();
        EXPECT_TRUE(ffx->getValue(PARI::LAYER_DEFAULT)->isFloat());
        EXPECT_EQ(ffx->getMinValue()->getFloat(), -1.08f);
        EXPECT_EQ(ffx->getMaxValue()->getFloat(), 1.08f);

        // Both limits are 0, so a range without any width has to be kept as it is.
        const PARI::CParameterPtr minStep = mFactory->getControlInputLink(PARI::SEW_MIN_STEP_Y)->getParameter();
        EXPECT_EQ(minStep->getMinValue()->getFloat(), 0.0f);
        EXPECT_EQ(minStep->getMaxValue()->getFloat(), 0.0f);

        const PARI::CParameterPtr tieUp = mFactory->getControlInputLink(PARI::SEW_TIE_UP_STITCHES)->getParameter();
        EXPECT_TRUE(tieUp->getValue(PARI::LAYER_DEFAULT)->isInt());
        EXPECT_EQ(tieUp->getMaxValue()->getInt(), 999);

        const PARI::CParameterPtr move = mFactory->getControlInputLink(PARI::SEW_MULTI_PATTERN_MOVE)->getParameter();
        EXPECT_TRUE(move->getValue(PARI::LAYER_DEFAULT)->isBool());

        const PARI::CParameterPtr style = mFactory->getStateOutputLink(PARI::SEW_ELONGATION_STYLE)->getParameter();
        EXPECT_EQ(style->getValue(PARI::LAYER_DEFAULT)->getInt(), 2);
        EXPECT_EQ(style->getMinValue()->getInt(), 1);
    }

    TEST_F(MachineDefaultFactoryTest, GivenSetsReplaceTheLinksWithClones)
    {
        // The outputs stay empty on purpose, to show that a replacement clears the state outputs
        // as well.
        PARI::CRwParamSet inputs, outputs;
        const PARI::CParameterPtr given = intParameter(PARI::SEW_TIE_UP_STITCHES, 7);
        inputs.insertShared(given);
        // Fetched before the replacement, so that the old link (value 0) can be compared with the
        // new one (value 7) afterwards.
        const RcMachineControlLinkPtr before = mFactory->getControlInputLink(PARI::SEW_TIE_UP_STITCHES);

        mFactory->setDefaultLinks(inputs, outputs);
        const RcMachineControlLinkPtr after = mFactory->getControlInputLink(PARI::SEW_TIE_UP_STITCHES);
        ASSERT_TRUE(after);
        EXPECT_NE(after->getParameter().get(), given.get()) << "a clone";
        EXPECT_EQ(valueOf(after->getParameter()), 7);
        EXPECT_FALSE(mFactory->getControlInputLink(PARI::SEW_MACHINE_RANGE_X));
        EXPECT_FALSE(mFactory->getStateOutputLink(PARI::SEW_ELEMENT_COMBINATION_INDEX));
        // Building the links takes nothing out of the caller's set.
        EXPECT_EQ(inputs.getSize(), 1);
        EXPECT_EQ(valueOf(before->getParameter()), 0) << "a link handed out stays as it was";

        PARI::CRwParamSet empty;
        // Empty sets leave the factory without links; it does not fall back to the built-in ones.
        mFactory->setDefaultLinks(empty, empty);
        PARI::CParamIdKeySet ids;
        mFactory->getControlInputIds(ids);
        EXPECT_TRUE(idsOf(ids).empty());
        EXPECT_FALSE(mFactory->getControlInputLink(PARI::SEW_TIE_UP_STITCHES));

        mFactory->restoreDefaultLinks();
        mFactory->getControlInputIds(ids);
        // 24 is the length of the control input list in the first test, and the value 0 below
        // shows that the built-in parameter is back in place of the clone with 7.
        EXPECT_EQ(idsOf(ids).size(), 24u);
        EXPECT_EQ(valueOf(mFactory->getControlInputLink(PARI::SEW_TIE_UP_STITCHES)->getParameter()), 0);
    }

} // namespace
} // namespace USP
