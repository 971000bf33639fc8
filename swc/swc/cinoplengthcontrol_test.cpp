/*
 * Checks which parameters the length-control switches hand to the processor, in which order, and
 * how often the starter rewinds. Each test puts a mode on the processor's control link, sends
 * requests to an input operation and compares the texts of the form id=value, where 82 is the
 * length-control mode. The handed list grows over a test until it is cleared, so later
 * expectations can include earlier entries.
 */
#include "swc/swc/cinoplengthcontrol.h"

#include "parameters/pari/paramids.h"
#include "swc/swc/cswccombinationstarter.h"
#include "swc/swc/swcoperations_gen.h"
#include "swc/testing/coperationstest.h"

#include <gtest/gtest.h>

namespace SWC::test {
namespace {

    using generated::ESwcOperation;
    using Texts = std::vector<std::string>;

    class LengthControlInputs : public COperationsWithStarterTest {
    protected:
        // Sets the mode the handlers will find in force; without it the LMS and mm switches would
        // return early.
        void mode(std::int32_t value) { link(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(value)); }
    };

    TEST_F(LengthControlInputs, LmsOnWhileLmsRecordingChangesNothing)
    {
        mode(5);
        request(ESwcOperation::InOpActivateLMS, boolParameter(PARI::SEW_LMS_IS_ACTIVE, true));
        EXPECT_EQ(handed(), Texts {});
        EXPECT_EQ(processor.rewinds(), Texts {});
        // Off wants 1 while 5 is in force, so the request goes out first, then the mode, followed
        // by one rewind.
        request(ESwcOperation::InOpActivateLMS, boolParameter(PARI::SEW_LMS_IS_ACTIVE, false));
        EXPECT_EQ(handed(), (Texts { "122=false", "82=1" }));
        EXPECT_EQ(processor.rewinds(), (Texts { "rewind 0" }));
    }

    TEST_F(LengthControlInputs, MmCounterOnWhileMmRecordingIsHandedAgainAndRewinds)
    {
        mode(6);
        // The same mode 6 is handed over once more, which the LMS switch would have skipped.
        request(ESwcOperation::InOpActivateMmCounter, boolParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE, true));
        EXPECT_EQ(handed(), (Texts { "314=true", "82=6" }));
        EXPECT_EQ(processor.rewinds(), (Texts { "rewind 0" }));
    }

    TEST_F(LengthControlInputs, ManualOnAndOffHandsTheEarlierModeBack)
    {
        mode(6);
        request(ESwcOperation::InOpActivateManual, boolParameter(PARI::SEW_MANUAL_IS_ACTIVE, true));
        // Switching on hands over only the mode; the request itself does not reach the processor.
        EXPECT_EQ(handed(), (Texts { "82=4" }));
        request(ESwcOperation::InOpActivateManual, boolParameter(PARI::SEW_MANUAL_IS_ACTIVE, false));
        // The first entry is left from switching on. The other two are the request for off and the
        // mode the starter had read before 4 was set.
        EXPECT_EQ(handed(), (Texts { "82=4", "61=false", "82=6" })) << "the remembered 6 comes back";
        EXPECT_EQ(processor.rewinds(), (Texts { "rewind 0", "rewind 0" }));
    }

    TEST_F(LengthControlInputs, TheStitchCounterOnAPatternWithoutCountingSwitches)
    {
        mode(0);
        // No counter link has a value and mode 0 is no counter mode, so the handler takes its last
        // branch and turns the request's false into true.
        request(ESwcOperation::InOpActivateStitchCounter, boolParameter(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, false));
        EXPECT_EQ(handed(), (Texts { "82=2", "123=true" })) << "off while none is in force switches it on";
        EXPECT_EQ(controller.lastPublished(PARI::SEW_STITCH_COUNTER_IS_ACTIVE), "true");

        // Clearing the list leaves only the second request's entries to compare. Mode 2 now counts
        // as a counter in force, so on takes the branch that ends counting.
        processor.mValues.clear();
        mode(2);
        request(ESwcOperation::InOpActivateStitchCounter, boolParameter(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true));
        EXPECT_EQ(handed(), (Texts { "82=0", "123=true" }));
        EXPECT_EQ(controller.lastPublished(PARI::SEW_LENGTH_CONTROL_MODE), "NULL");
        EXPECT_EQ(controller.lastPublished(PARI::SEW_STITCH_COUNTER_IS_ACTIVE), "false");
    }

    TEST_F(LengthControlInputs, SwitchesWithoutABoolValueAreIgnored)
    {
        // A known mode is needed here: without one, the LMS and mm handlers would return before
        // they looked at the bool, and the refusal would go untested.
        mode(5);
        for (const ESwcOperation which : { ESwcOperation::InOpActivateLMS, ESwcOperation::InOpActivateMmCounter,
                 ESwcOperation::InOpActivateManual, ESwcOperation::InOpActivateStitchCounter }) {
            // Each operation gets one request without a value and one with the number 3. The ids
            // need not fit the operation, since the handlers look only at the value.
            request(which, PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_LMS_IS_ACTIVE)));
            request(
                which, PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_MANUAL_IS_ACTIVE, new PARI::CVariant(3))));
        }
        EXPECT_EQ(handed(), Texts {});
        EXPECT_EQ(
            typeOf("CInOpActivateManual::onParameterChanged( SEW_LMS_IS_ACTIVE )  request without a value, ignored"),
            TCSI::eTraceError);
        EXPECT_EQ(
            typeOf("CInOpActivateLMS::onParameterChanged( SEW_MANUAL_IS_ACTIVE )  value of the wrong type, ignored"),
            TCSI::eTraceError);
    }

} // namespace
} // namespace SWC::test
