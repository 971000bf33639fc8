#include "swc/swc/coutopreverse.h"

#include "parameters/pari/paramids.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/testing/coperationstest.h"
#include "swc/testing/cswcmodechangertest.h"

#include <gtest/gtest.h>

namespace SWC::test {
namespace {

    using generated::ESwcOperation;
    using Texts = std::vector<std::string>;

    using ReverseOutputs = COperationsWithStarterTest;

    TEST_F(ReverseOutputs, ThePermanentReverseIsOfferedOnlyWhileAllowed)
    {
        processor.mControlLinks[PARI::SEW_PERMANENT_REVERSE_Y] = boolParameter(PARI::SEW_PERMANENT_REVERSE_Y, true);
        processor.mStateOutputs[PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED]
            = boolParameter(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED, true);
        notice(ESwcOperation::OutOpPermanentReverseY, &COutOperation::onCLChangeValue, PARI::SEW_PERMANENT_REVERSE_Y);
        notice(ESwcOperation::OutOpPermanentReverseY, &COutOperation::onCLEnterScope, PARI::SEW_PERMANENT_REVERSE_Y);
        EXPECT_EQ(takePublished(), (Texts { "226=NULL", "560=NULL", "226=NULL", "560=NULL" }));
        EXPECT_EQ(takeCalls(), Texts {}) << "no virtual function is switched";

        processor.mStateOutputs.clear();
        notice(ESwcOperation::OutOpPermanentReverseY, &COutOperation::onCLEnterScope, PARI::SEW_PERMANENT_REVERSE_Y);
        EXPECT_EQ(takePublished(), (Texts { "226=true", "560=true [0..1]" }));
        EXPECT_EQ(takeCalls(),
            (Texts { "doUpdateCurrentStitch 226 0", "resetStitchSnapShot", "setStateOfVirtualFunction 226 1" }));
        notice(ESwcOperation::OutOpPermanentReverseY, &COutOperation::onSOExitScope,
            PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED);
        EXPECT_EQ(takePublished(), (Texts { "226=NULL", "560=NULL", "28=NULL", "560=NULL" }));
    }

    TEST_F(ReverseOutputs, TheTemporaryReverseFunctionFollowsItsPermission)
    {
        processor.mStateOutputs[PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED]
            = boolParameter(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED, true);
        notice(ESwcOperation::OutOpTemporaryReverseYIsNotAllowed, &COutOperation::onSOChangeValue,
            PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED);
        EXPECT_EQ(takeCalls(), Texts { "setStateOfVirtualFunction 262 0" });
        processor.mControlLinks[PARI::SEW_PERMANENT_REVERSE_Y] = boolParameter(PARI::SEW_PERMANENT_REVERSE_Y, true);
        notice(ESwcOperation::OutOpTemporaryReverseYIsNotAllowed, &COutOperation::onSOExitScope,
            PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED);
        EXPECT_EQ(takeCalls(), Texts { "setStateOfVirtualFunction 262 1" });
    }

    TEST_F(ReverseOutputs, ReverseAndBackSteppingUpdateTheStitchAsConfigured)
    {
        CSwcConfiguration configuration;
        setConfigurationKey(configuration, "HandleReverseSewingImmediately", "1");
        controller.configuration = &configuration;
        processor.mControlLinks[PARI::SEW_TEMPORARY_REVERSE_Y] = boolParameter(PARI::SEW_TEMPORARY_REVERSE_Y, true);
        processor.mControlLinks[PARI::SEW_BACK_STEPPING] = boolParameter(PARI::SEW_BACK_STEPPING, true);
        notice(
            ESwcOperation::OutOpTemporaryReverseSewing, &COutOperation::onCLChangeValue, PARI::SEW_TEMPORARY_REVERSE_Y);
        EXPECT_EQ(takeCalls(), (Texts { "doUpdateCurrentStitch 262 1", "resetStitchSnapShot" }));

        notice(ESwcOperation::OutOpBackStepping, &COutOperation::onCLChangeValue, PARI::SEW_BACK_STEPPING);
        notice(ESwcOperation::OutOpBackStepping, &COutOperation::onCLEnterScope, PARI::SEW_BACK_STEPPING);
        EXPECT_EQ(processor.mCalls, (Texts { "back-stepping 319", "back-stepping 319" }));
        EXPECT_EQ(takeCalls(), (Texts { "doUpdateCurrentStitch 319 0", "setStateOfVirtualFunction 319 1" }))
            << "no snapshot refresh";
        EXPECT_EQ(takePublished(), (Texts { "262=true", "319=true", "319=true" }));
        controller.configuration = nullptr;
    }

    TEST_F(ReverseOutputs, SecuringOutputsActOnTheirValues)
    {
        processor.mControlLinks[PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE]
            = boolParameter(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, true);
        notice(ESwcOperation::OutOpFunctionChainIsActive, &COutOperation::onCLChangeValue,
            PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE);
        EXPECT_EQ(takePublished(), Texts {});

        // Without the pattern's own securing property a scope change
        // publishes nothing.
        processor.mControlLinks[PARI::SEW_INSERT_SECURING_STITCHES]
            = boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true);
        notice(ESwcOperation::OutOpInsertSecuringStitchesInSingleMode, &COutOperation::onCLChangeScope,
            PARI::SEW_INSERT_SECURING_STITCHES);
        EXPECT_EQ(takePublished(), Texts {});
        notice(ESwcOperation::OutOpInsertSecuringStitchesInSingleMode, &COutOperation::onCLChangeValue,
            PARI::SEW_INSERT_SECURING_STITCHES);
        EXPECT_EQ(takeCalls(), Texts { "resetFunctionChains" });
        EXPECT_EQ(takePublished(), Texts { "56=true" });

        processor.mStateOutputs[PARI::SEW_PATTERN_TIE_UP_STRATEGY] = intParameter(PARI::SEW_PATTERN_TIE_UP_STRATEGY, 3);
        notice(ESwcOperation::OutOpTieUpStrategy, &COutOperation::onSOEnterScope, PARI::SEW_PATTERN_TIE_UP_STRATEGY);
        notice(ESwcOperation::OutOpTieUpStrategy, &COutOperation::onSOExitScope, PARI::SEW_PATTERN_TIE_UP_STRATEGY);
        EXPECT_EQ(takeCalls(), (Texts { "passToCommandSupplier 3", "passToCommandSupplier 0" }));
    }

} // namespace
} // namespace SWC::test
