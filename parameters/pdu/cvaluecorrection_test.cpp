#include "parameters/pdu/cvaluecorrection.h"

#include "parameters/pdu/cobjectfactory.h"
#include "persistence/testing/plaitestsupport.h"
#include "trace/testing/seritestsupport.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace PDU {
namespace {

    using Pairs = std::vector<std::pair<double, double>>;

    // A stored correction table of the class "CTestCorrection", object id 2.
    std::string storedTable(const Pairs& pairs, const std::string& elementClass = "KeyValuePair")
    {
        std::string text = "<CTestCorrection ID=\"2\"><VALUE_TABLE SIZE=\"" + std::to_string(pairs.size()) + "\">";
        for (const auto& [target, setting] : pairs)
            text += "<Element TYPE=\"" + elementClass + "\"><SOLL_WERT>" + std::to_string(target)
                + "</SOLL_WERT><EINSTELL_WERT>" + std::to_string(setting) + "</EINSTELL_WERT></Element>";
        return text + "</VALUE_TABLE></CTestCorrection>\r\n";
    }

    class ValueCorrectionTest : public ::testing::Test {
    protected:
        void SetUp() override { trace.connected = true; }

        TCSI::CTestTraceController trace;
        PLAI::test::CFakePersistence persistence;
    };

    TEST_F(ValueCorrectionTest, InterpolatesBetweenPairsAndGoesOnBeyondBothEnds)
    {
        struct CCase {
            Pairs pairs;
            double target;
            double setting;
        };
        const CCase cases[] = {
            { { { 0, 10 }, { 100, 30 }, { 200, 30 } }, 50, 20 },
            { { { 0, 10 }, { 100, 30 }, { 200, 30 } }, 150, 30 },
            { { { 0, 10 }, { 100, 30 }, { 200, 30 } }, 300, 30 },
            { { { 0, 10 }, { 100, 30 }, { 200, 30 } }, -100, -10 },
            { { { 0, 10 }, { 100, 30 }, { 200, 30 } }, 100, 30 },
            { { { 10, 1 }, { 20, 2 }, { 30, 3 }, { 40, 4 } }, 5, 0.5 },
            { { { 10, 1 }, { 20, 2 }, { 30, 3 }, { 40, 4 } }, 35, 3.5 },
            { { { 10, 1 }, { 20, 2 }, { 30, 3 }, { 40, 4 } }, 50, 5 },
            { { { 10, 1 }, { 20, 3 } }, -10, -3 },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.target);
            persistence.stored["CTestCorrection"] = storedTable(c.pairs);
            CValueCorrection correction("CTestCorrection", 2);
            ASSERT_TRUE(correction.isLoaded());
            EXPECT_DOUBLE_EQ(correction.correct(c.target), c.setting);
        }
        EXPECT_EQ(persistence.loads.back(), "CTestCorrection");
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    TEST_F(ValueCorrectionTest, AnUnloadedTableAnswersZero)
    {
        CValueCorrection missing("CTestCorrection", 2);
        EXPECT_FALSE(missing.isLoaded());
        EXPECT_EQ(missing.correct(50), 0);

        persistence.stored["CTestCorrection"] = "<CTestCorrection ID=\"2\"><VALUE_TABLE SIZE=\"2\"><Element";
        CValueCorrection broken("CTestCorrection", 2);
        EXPECT_EQ(broken.correct(50), 0) << "a table read in part is not used";

        PLAI::IPersistenceMGR::clearInstance(&persistence);
        CValueCorrection alone("CTestCorrection", 2);
        EXPECT_EQ(alone.correct(50), 0);
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    TEST_F(ValueCorrectionTest, TooFewPairsAnswerTheirSettingAfterTheReport)
    {
        persistence.stored["CTestCorrection"] = storedTable({ { 5, 7 } });
        EXPECT_EQ(CValueCorrection("CTestCorrection", 2).correct(50), 7);
        persistence.stored["CTestCorrection"] = storedTable({});
        EXPECT_EQ(CValueCorrection("CTestCorrection", 2).correct(50), 0);
        ASSERT_EQ(trace.assertions.size(), 2u);
        EXPECT_EQ(trace.assertions[0].file, "ccorrectiontable");
        EXPECT_EQ(trace.assertions[0].line, 198);
    }

    TEST_F(ValueCorrectionTest, ObjectIdZeroIsAFault)
    {
        CCorrectionTable table("CTestCorrection", 0);
        ASSERT_EQ(trace.assertions.size(), 1u);
        EXPECT_EQ(trace.assertions[0].file, "ccorrectiontable");
        EXPECT_EQ(trace.assertions[0].line, 114);
        CValueCorrection correction("CTestCorrection", 0);
        EXPECT_EQ(trace.assertions.back().file, "cvaluecorrection");
    }

    // The element names come from the stored data: an unknown one is a format
    // error of the table, not a fault of the program.
    TEST_F(ValueCorrectionTest, AnUnknownElementClassFailsTheLoadWithoutAnAssertion)
    {
        std::string text = storedTable({ { 0, 1 }, { 10, 2 }, { 20, 3 } });
        const std::string last = "<Element TYPE=\"KeyValuePair\"><SOLL_WERT>20";
        text.replace(text.find(last), last.size(), "<Element TYPE=\"CNoSuchPair\"><SOLL_WERT>20");
        persistence.stored["CTestCorrection"] = text;
        CValueCorrection correction("CTestCorrection", 2);
        EXPECT_FALSE(correction.isLoaded());
        EXPECT_EQ(correction.correct(5), 0);
        EXPECT_TRUE(SERI::test::traced(trace, "Failed to read a ComplexCollection-Item of VALUE_TABLE"));
        EXPECT_TRUE(
            SERI::test::traced(trace, "PDU::CObjectFactory: no class creator registered for class: CNoSuchPair"));
        EXPECT_EQ(trace.assertionCount(), 0u);
        EXPECT_EQ(CObjectFactory::getInstance().create(nullptr), nullptr);
    }

} // namespace
} // namespace PDU
