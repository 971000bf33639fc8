#include "messaging/cmdi/ccmdfromfile.h"
#include "messaging/testing/ccmdscripttest.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "platform/testing/Isolation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace CMDITest {
namespace {

    using ::testing::ElementsAre;
    using ::testing::IsEmpty;

    // Included scripts as files of a data folder of the test's own.
    class CIncludeFileTest : public CCmdScriptTest {
    protected:
        void SetUp() override
        {
            CCmdScriptTest::SetUp();
            mFiles.reset();
            mDisk = std::make_unique<FSAWin32::CFileAccessFactory>(mData.path());
            FSAI::IAbstractFactory::registerInstance(mDisk.get());
        }
        void TearDown() override
        {
            CCmdScriptTest::TearDown();
            FSAI::IAbstractFactory::unregisterInstance(mDisk.get());
            mDisk.reset();
        }

        void write(const std::string& name, const std::vector<std::string>& commands)
        {
            mData.folder().write(name, script(commands));
        }
        static std::string include(const std::string& name) { return element("CCmdFromFile", text("FileName", name)); }
        static std::string increment(const std::string& name)
        {
            return element("CCmdIncrementVariable", text("Name", name) + value("Value", "1"));
        }
        // Three files, each including the next `fanOut` times; the last holds
        // `leaf` increments of "n".
        void writeMultiplyingIncludes(std::size_t fanOut, std::size_t leaf)
        {
            write("a.xml", std::vector<std::string>(fanOut, include("b.xml")));
            write("b.xml", std::vector<std::string>(fanOut, include("c.xml")));
            write("c.xml", std::vector<std::string>(leaf, increment("n")));
        }
        static CMDI::CCmdFromFile::CIncludeContext* includes(CScriptRun& run)
        {
            return run.mExecuter->getSession().findContext<CMDI::CCmdFromFile::CIncludeContext>();
        }

        platform::testing::TempDataFolder mData;
        std::unique_ptr<FSAWin32::CFileAccessFactory> mDisk;
    };

    TEST_F(CIncludeFileTest, NestedAndRepeatedIncludesRunInOrder)
    {
        write("outer.xml", { increment("n"), include("sub\\\\inner.xml"), include("leaf.xml") });
        write("sub/inner.xml", { include("V:LEAF.xml"), increment("n") });
        write("leaf.xml", { increment("n"), increment("leaves") });
        CScriptRun& run = start(
            script({ setVariable("n", 0), setVariable("leaves", 0), include("outer.xml"), include("leaf.xml") }));
        EXPECT_EQ(run.result(), "successful");
        EXPECT_EQ(run.variable("n"), 5.0);
        EXPECT_EQ(run.variable("leaves"), 3.0);
        EXPECT_THAT(linesWith("CMDI", "Failed"), IsEmpty());
        ASSERT_NE(includes(run), nullptr);
        EXPECT_EQ(includes(run)->mLoads, 5u);
        EXPECT_EQ(includes(run)->mCommands, 11u);
    }

    // Without a budget these shapes bind a tree of over a million commands (or
    // thousands of files) before the script can start; with it the binding
    // stops at the budget, traces once and the script fails.
    TEST_F(CIncludeFileTest, MultiplyingIncludesStopAtTheBudget)
    {
        struct Case {
            std::size_t fanOut;
            std::size_t leaf;
            std::string why;
        };
        const Case cases[] = {
            { 100, 150, "more than 100000 commands included by one script" },
            { 40, 0, "more than 1000 files included by one script" },
        };
        for (const Case& shape : cases) {
            SCOPED_TRACE(shape.why);
            writeMultiplyingIncludes(shape.fanOut, shape.leaf);
            // The script fails at its first command: only the binding counts.
            CScriptRun& run = start(script({ element("CCmdFail"), include("a.xml") }));
            EXPECT_EQ(run.result(), "failed");
            EXPECT_THAT(linesWith("CMDI", "Failed"), ElementsAre("Failed to load: c.xml (" + shape.why + ")"));
            ASSERT_NE(includes(run), nullptr);
            EXPECT_LE(includes(run)->mLoads, CMDI::CCmdFromFile::kMaxIncludeLoads);
            EXPECT_LE(includes(run)->mCommands, CMDI::CCmdFromFile::kMaxIncludedCommands + shape.leaf);
            stop(run);
            clearLines();
        }
    }

    TEST_F(CIncludeFileTest, AScriptWithinTheBudgetRunsTheIncludesThatFitIt)
    {
        // Spent by one script, the budget is whole again for the next.
        writeMultiplyingIncludes(40, 0);
        CScriptRun& spent = start(script({ element("CCmdFail"), include("a.xml") }));
        EXPECT_EQ(spent.result(), "failed");
        writeMultiplyingIncludes(10, 2);
        CScriptRun& run = start(script({ setVariable("n", 0), include("a.xml") }));
        EXPECT_EQ(run.result(), "successful");
        EXPECT_EQ(run.variable("n"), 200.0);
    }

} // namespace
} // namespace CMDITest
