/*
 * Writes an expression network to a file and loads it back, and checks that a failed load leaves
 * the network empty. The fixture registers a file factory on a test folder, so that paths on "V:"
 * lead there. Failures show up as a false result and as trace lines, not as assertions.
 */
#include "io/pfe/cexpressionnamespace.h"

#include "io/pfe/cattribute.h"
#include "io/pfe/cbasicexpressions.h"
#include "io/testing/pfetestsupport.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "trace/seri/ctextfileoutput.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace PFE::test {
namespace {

    using Lines = std::vector<std::string>;

    class NamespaceFileTest : public PfeTest {
    protected:
        // The factory is registered after the base set-up and taken back before the base
        // tear-down, so it is registered just while the fixture is complete.
        void SetUp() override
        {
            PfeTest::SetUp();
            FSAI::IAbstractFactory::registerInstance(&mFiles);
        }
        void TearDown() override
        {
            FSAI::IAbstractFactory::unregisterInstance(&mFiles);
            PfeTest::TearDown();
        }
        // Reads past the factory straight from the folder, in binary mode so that line ends arrive
        // unchanged.
        std::string read(const std::string& name) const
        {
            std::ifstream in(mData / name, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        }

        FSAWin32::CFileAccessFactory mFiles { mData.path() };
    };

    TEST_F(NamespaceFileTest, TheFileReadsBackWhatWasWritten)
    {
        {
            CExpressionNamespace names;
            auto* sum = new CAddition();
            sum->addAttribute("Gain", "Float", "2.5");
            sum->addExpression("SummandA", new CSubstraction());
            names.add("sum", sum);
            // Puts a file into Net, so that the folder is there when the output opens Net1.xml.
            mData.folder().write("Net/placeholder", "");
            // Goes out of scope with this block, before the text is read back below.
            SERI::CTextFileOutput out("V:\\Net\\Net1.xml");
            ASSERT_TRUE(out.isGood());
            out.streamObject(names);
        }
        const std::string text = read("Net/Net1.xml");
        EXPECT_NE(text.find("ExpressionNamespace"), std::string::npos) << text;

        CExpressionNamespace names;
        // A second, empty namespace does the loading, so what it holds can come from the file
        // alone.
        ASSERT_TRUE(names.load("Net1.xml", "V:\\Net")) << testing::PrintToString(takeLines()) << text;
        ASSERT_EQ(names.getExpressions().size(), 1u);
        CExpression* sum = names.getExpressions().at("sum");
        EXPECT_STREQ(sum->getClassName(), "Addition");
        EXPECT_DOUBLE_EQ(sum->getAttributes().at("Gain")->getFloat(), 2.5);
        EXPECT_STREQ(sum->getExpressions().at("SummandA")->getClassName(), "Substraction");
    }

    TEST_F(NamespaceFileTest, AMissingFileOrAnUnknownClassLeavesTheNetworkEmpty)
    {
        CExpressionNamespace names;
        EXPECT_FALSE(names.load("Net1.xml", "V:\\Nowhere"));
        EXPECT_TRUE(names.getExpressions().empty());
        EXPECT_EQ(takeLines(), (Lines { "2 the expression network V:\\Nowhere\\Net1.xml cannot be opened" }));

        // The first entry names a known class, the second an unknown one. The load fails as a
        // whole: "a" is not kept either.
        mData.folder().write("Bad/Net1.xml",
            "<root>\r\n<ExpressionNamespace ID=\"1\" VERSION=\"0\">\r\n<Expressions SIZE=\"2\">\r\n"
            "<e><Key>a</Key><Value v=\"Substraction\"><Attributes SIZE=\"0\"></Attributes>"
            "<Expressions SIZE=\"0\"></Expressions></Value></e>\r\n"
            "<e><Key>b</Key><Value v=\"Flux\"><Attributes SIZE=\"0\"></Attributes>"
            "<Expressions SIZE=\"0\"></Expressions></Value></e>\r\n"
            "</Expressions>\r\n</ExpressionNamespace>\r\n</root>\r\n");
        EXPECT_FALSE(names.load("Net1.xml", "V:\\Bad"));
        EXPECT_TRUE(names.getExpressions().empty());
        const Lines lines = takeLines();
        ASSERT_FALSE(lines.empty());
        // Just the first and the last line are compared; the reports in between are left open.
        EXPECT_EQ(lines.front(), "2 unknown expression class 'Flux'");
        EXPECT_EQ(
            lines.back(), "2 the expression network V:\\Bad\\Net1.xml cannot be read; the emulator runs without it");
        // Linking the empty network after the failed load must raise no assertion.
        names.link();
        EXPECT_TRUE(takeAssertions().empty());
    }

} // namespace
} // namespace PFE::test
