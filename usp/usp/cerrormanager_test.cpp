/*
 * Checks the error manager from the outside: a recording handler stands at the receiving end, and
 * the tests compare the codes and texts that arrive there. One table of cases runs through the ten
 * report overloads; the other tests cover the wording of single rows, reports made while no
 * handler is registered and a manager without a table. The expected texts are written out in full,
 * so a changed table text, separator or parameter name shows up here.
 */
#include "usp/usp/cerrormanager.h"

#include "usp/usp/cdefaulterrortable.h"
#include "usp/testing/usptestsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace USP {
namespace {

    // Notes each report and the overload it came through; the manager must use
    // only the (code, text) ones.
    class CRecordingHandler : public USPI::IErrorHandler {
    public:
        // One received report. The error flag tells the two kinds apart, since errors and warnings
        // share the same numbers: 1, for example, is a valid code in both.
        struct CReport {
            bool error;
            std::int32_t code;
            std::string text;
        };

        // The text is copied into a std::string because the manager's buffer ends with the call.
        // Building the string needs a non-null pointer, which the manager's c_str() provides even
        // if the reported text was null.
        void doError(USPI::EError code, const char* text) override { reports.push_back({ true, code, text }); }
        void doError(USPI::EError, PARI::PARAM_ID, const char*) override { ++otherOverloads; }
        void doError(USPI::EError, PARI::PARAM_ID) override { ++otherOverloads; }
        void doError(USPI::EError, const PARI::RcParamPtrConst&) override { ++otherOverloads; }
        void doError(USPI::EError) override { ++otherOverloads; }
        void doWarning(USPI::EWarning code, const char* text) override { reports.push_back({ false, code, text }); }
        void doWarning(USPI::EWarning, PARI::PARAM_ID, const char*) override { ++otherOverloads; }
        void doWarning(USPI::EWarning, PARI::PARAM_ID) override { ++otherOverloads; }
        void doWarning(USPI::EWarning, const PARI::RcParamPtrConst&) override { ++otherOverloads; }
        void doWarning(USPI::EWarning) override { ++otherOverloads; }

        std::vector<CReport> reports;
        // Counts calls to the eight overloads that take no plain (code, text) pair; it has to stay
        // 0.
        std::int32_t otherOverloads = 0;
    };

    class ErrorManagerTest : public test::CUspTest {
    protected:
        // Declared before the manager, which keeps its address; members are destroyed in reverse
        // order, so the table outlives the manager.
        CDefaultErrorTable table;
        CErrorManager manager { &table };
        CRecordingHandler handler;
    };

    // Casts plain numbers so that tests can also use codes without a table row, such as 12 or 59.
    USPI::EError error(std::int32_t code) { return static_cast<USPI::EError>(code); }

    USPI::EWarning warning(std::int32_t code) { return static_cast<USPI::EWarning>(code); }

    TEST_F(ErrorManagerTest, EachReportReachesTheHandlerAsOneFinishedText)
    {
        // Passed to the two overloads that ignore their parameter; the expected texts there
        // contain no parameter name. The lambdas capture it by reference, so it must outlive the
        // list of cases.
        const PARI::RcParamPtrConst parameter = intParameter(PARI::SEW_PATTERN_TAPERING_ANGLE, 1);
        // The report is stored as a callable, which lets one loop drive overloads with different
        // signatures. The what text names the failing case in the output.
        struct CCase {
            const char* what;
            std::function<void(CErrorManager&)> report;
            bool error;
            std::int32_t code;
            std::string text;
        };
        // Each expected text is the row's text plus the overload's addition. Error 7 with "x"
        // gives the row, three blanks and "x"; error 1 with a null text still ends in the three
        // blanks. Ids 1093 and -1 both resolve to "UNDEF".
        const std::vector<CCase> cases = {
            { "error, code alone", [](CErrorManager& m) { m.doError(USPI::eErrorNotSetUp); }, true, 24,
                "Invalid request, because the processor is not set up." },
            { "error, text", [](CErrorManager& m) { m.doError(error(7), "x"); }, true, 7,
                "This file cannot be processed.   x" },
            { "error, id", [](CErrorManager& m) { m.doError(error(32), PARI::PARAM_ID { 303 }); }, true, 32,
                "The owner of a referenced property cannot be found.  ParameterName: SEW_PATTERN_TAPERING_ANGLE" },
            { "error, id and text, nothing between",
                [](CErrorManager& m) { m.doError(error(33), PARI::PARAM_ID { 1 }, "!"); }, true, 33,
                "The control link of a referenced property cannot be found.  ParameterName: SEW_MAX_SPEED!" },
            { "error, parameter not used", [&](CErrorManager& m) { m.doError(error(58), parameter); }, true, 58,
                "approval test failed." },
            { "error without a row", [](CErrorManager& m) { m.doError(error(12)); }, true, 12, "unknown error" },
            { "error beyond the table", [](CErrorManager& m) { m.doError(error(59), "x"); }, true, 59,
                "unknown error   x" },
            { "error, null text", [](CErrorManager& m) { m.doError(error(1), nullptr); }, true, 1,
                "This file cannot be loaded.   " },
            { "warning, id", [](CErrorManager& m) { m.doWarning(warning(4), PARI::PARAM_ID { 303 }); }, false, 4,
                "A missing default property was added. Modifications on this will not be hold!  ParameterName: "
                "SEW_PATTERN_TAPERING_ANGLE" },
            { "warning, unknown id", [](CErrorManager& m) { m.doWarning(warning(17), PARI::PARAM_ID { 1093 }); }, false,
                17, "Property has invalid value.  ParameterName: UNDEF" },
            { "warning, id and text", [](CErrorManager& m) { m.doWarning(warning(3), PARI::PARAM_ID { -1 }, " y"); },
                false, 3,
                "A missing read only default property was added. It's not modifiable.  ParameterName: UNDEF y" },
            { "warning, text", [](CErrorManager& m) { m.doWarning(warning(16), "z"); }, false, 16,
                "Property is inconsitent.   z" },
            { "warning, parameter", [&](CErrorManager& m) { m.doWarning(warning(21), parameter); }, false, 21,
                "Segment has invalid action count." },
            { "warning, code alone", [](CErrorManager& m) { m.doWarning(warning(20)); }, false, 20,
                "Invalid satin characteristic found." },
            { "warning without a row", [](CErrorManager& m) { m.doWarning(warning(6)); }, false, 6, "unknown warning" },
        };
        manager.setErrorHandler(&handler);
        for (const CCase& c : cases) {
            // Without this, the second case would find two reports and the size check would end
            // the test.
            handler.reports.clear();
            c.report(manager);
            // An assertion that leaves the test on failure, because the lines below index element
            // 0.
            ASSERT_EQ(handler.reports.size(), 1u) << c.what;
            EXPECT_EQ(handler.reports[0].error, c.error) << c.what;
            EXPECT_EQ(handler.reports[0].code, c.code) << c.what;
            EXPECT_EQ(handler.reports[0].text, c.text) << c.what;
        }
        // The counter is not reset in the loop, so this one check covers all cases.
        EXPECT_EQ(handler.otherOverloads, 0);
    }

    TEST_F(ErrorManagerTest, TextsOfTheTableAsTheyStand)
    {
        // Texts are compared exactly, including their odd spellings and punctuation; correcting
        // one in the table means changing it here too.
        EXPECT_EQ(manager.getErrorText(error(19)),
            "Invalid constellation-range (from presser-foot, needle and stitchplate) in x-direction.");
        EXPECT_EQ(manager.getErrorText(error(25)),
            "Invalid request, because the processor is not initialized (no valid combination!?).");
        EXPECT_EQ(manager.getErrorText(error(51)),
            "Geometry of a segment and its functionality in X-direction are "
            "inconsistent. Cannot determine scaling behaviour.");
        // Code 0 has no row either and takes the fallback text.
        EXPECT_EQ(manager.getErrorText(error(0)), "unknown error");
        EXPECT_EQ(manager.getWarningText(warning(18)), "Property rivals an other property. One must win.");
        EXPECT_EQ(manager.getWarningText(warning(8)),
            "Cannot determine constellation-range (from presser-foot, needle and stitchplate).");
        // Code 21 still has a row, as the cases above show, while 22 falls back.
        EXPECT_EQ(manager.getWarningText(warning(22)), "unknown warning");
    }

    TEST_F(ErrorManagerTest, ReportsWithoutAHandlerAreLost)
    {
        // The fixture registers no handler, so both reports are dropped rather than queued.
        manager.doError(error(1));
        manager.doWarning(warning(1), PARI::PARAM_ID { 303 }, "x");
        manager.setErrorHandler(&handler);
        EXPECT_TRUE(handler.reports.empty()) << "a later handler hears nothing of earlier reports";

        manager.doError(error(2));
        // A null pointer unregisters the handler. Report 3 is therefore lost and the recorder
        // still holds just report 2.
        manager.setErrorHandler(nullptr);
        manager.doError(error(3));
        ASSERT_EQ(handler.reports.size(), 1u);
        EXPECT_EQ(handler.reports[0].code, 2);
        // Losing a report is accepted behaviour and must not raise an assertion in the trace.
        EXPECT_TRUE(trace.assertions.empty());
    }

    TEST_F(ErrorManagerTest, WithoutATableEveryTextIsUnknown)
    {
        // A separate manager, because the fixture's own one is built with a table.
        CErrorManager bare(nullptr);
        bare.setErrorHandler(&handler);
        EXPECT_EQ(bare.getErrorTable(), nullptr);
        EXPECT_EQ(bare.getErrorText(USPI::eErrorFileLoad), "unknown error");
        EXPECT_EQ(bare.getWarningText(USPI::eWarningFileReset), "unknown warning");
        // Only the code's text depends on the table; the parameter name comes from elsewhere and
        // is still appended.
        bare.doWarning(USPI::eWarningFileReset, PARI::PARAM_ID { 303 });
        ASSERT_EQ(handler.reports.size(), 1u);
        EXPECT_EQ(handler.reports[0].text, "unknown warning  ParameterName: SEW_PATTERN_TAPERING_ANGLE");

        // The table is consulted on each request, so the same code now yields its real text.
        bare.setErrorTable(&table);
        EXPECT_EQ(bare.getErrorTable(), &table);
        EXPECT_EQ(bare.getErrorText(USPI::eErrorFileLoad), "This file cannot be loaded.");
    }

} // namespace
} // namespace USP
