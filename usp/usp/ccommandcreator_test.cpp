#include "usp/testing/cprocessortest.h"

#include "parameters/pari/paramids.h"

#include <gtest/gtest.h>

namespace USP::test {
namespace {

class CCommandCreatorTest : public CProcessorTest {
protected:
    // A pattern of one segment of three actions, processed, the creator
    // standing before the first action.
    void prepare(bool securing)
    {
        setUpWith({boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, securing),
                   boolParameter(PARI::SEW_FINALIZE_PATTERN, false)});
        CTestElement* tree = makeTree({{0.0, 0.0}, {1.0, 0.5}, {0.5, 0.5}});
        m_pattern = tree->child(0);
        m_pattern->setProperty(boolParameter(PARI::SEW_FINALIZE_PATTERN, false));
        ASSERT_TRUE(m_processor->setCombination(RcElementPtr(tree)));
        ASSERT_TRUE(m_processor->process(0));
    }
    std::vector<RcCommandPtr> walk(std::int32_t count)
    {
        std::vector<RcCommandPtr> out;
        for (std::int32_t i = 0; i < count; ++i) {
            RcCommandPtr c = m_processor->getIterator().getNextCommand(true, false);
            if (!c)
                break;
            out.push_back(c);
        }
        return out;
    }
    bool traced(const std::string& text) const
    {
        for (const std::string& record : trace.records) {
            if (record.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    CTestElement* m_pattern = nullptr;
};

TEST_F(CCommandCreatorTest, DefaultSecuringDataIsFiveSewCommands)
{
    RcCommandList data = m_processor->getIterator().getCreator().getSecuringData();
    std::vector<double> feeds;
    for (const RcCommandPtr& c : data) {
        EXPECT_EQ(c->getType(), eSew);
        feeds.push_back(c->getMyFFY());
    }
    EXPECT_EQ(feeds, (std::vector<double>{0.125, -0.25, 0.25, -0.25, 0.125}));
}

TEST_F(CCommandCreatorTest, SecuringRunComesBeforeTheFirstActionAndSwitchesThePatternsPropertyOff)
{
    prepare(true);
    RcCommandList three;
    for (double ffy : {0.1, 0.2, 0.3})
        three.push_back(CCommand::create(eSew, 0.0, 0.0, ffy, -10, 10, 0.0));
    m_processor->getIterator().getCreator().setSecuringData(three);
    ASSERT_TRUE(m_processor->rewind(0, 0, -1, 0));
    std::vector<RcCommandPtr> out = walk(8);
    std::vector<double> securing;
    std::size_t firstOwn = 0;
    // The run at the start; the closing stop skip may start another.
    for (std::size_t i = 0; i < out.size() && firstOwn == 0; ++i) {
        if (out[i]->isSecuringStitch())
            securing.push_back(out[i]->getMyFFY());
        else if (!securing.empty())
            firstOwn = i;
    }
    EXPECT_EQ(securing, (std::vector<double>{0.1, 0.2, 0.3}));
    ASSERT_GT(firstOwn, 0u);
    EXPECT_FALSE(out[firstOwn]->isSecuringStitch());
    ASSERT_FALSE(m_pattern->switched.empty());
    EXPECT_EQ(m_pattern->switched.back(), std::make_pair(PARI::SEW_INSERT_SECURING_STITCHES, false));
}

TEST_F(CCommandCreatorTest, EmptySecuringDataFallsBackToTheEmergencyCommand)
{
    prepare(true);
    m_processor->getIterator().getCreator().setSecuringData(RcCommandList());
    ASSERT_TRUE(m_processor->rewind(0, 0, -1, 0));
    std::vector<RcCommandPtr> out = walk(4);
    ASSERT_FALSE(out.empty());
    bool emergency = false;
    for (const RcCommandPtr& c : out)
        emergency = emergency || (c->getType() == eSew && c->getMinX() == -10000.0 && !c->isSecuringStitch());
    EXPECT_TRUE(emergency);
    EXPECT_TRUE(traced("CCommandCreator::getNextSecuringCommand()  mySMSC.iter == mySecuringData.end()"));
    EXPECT_TRUE(traced("CCommandCreator::getNext()  pCommandForEmergencyOnly used instead of pC"));
}

TEST_F(CCommandCreatorTest, SkippedActionsBecomeMovesAndXStaysInTheLimits)
{
    setUpWith({});
    CTestElement* tree = makeTree({{0.0, 0.0}, {9.0, 0.5}, {9.0, 0.5}, {-30.0, 0.5}});
    for (std::int32_t i = 0; i < 4; ++i)
        tree->child(0)->child(0)->child(i)->setProperty(boolParameter(PARI::SEW_ACTION_SKIP, true));
    ASSERT_TRUE(m_processor->setCombination(RcElementPtr(tree)));
    ASSERT_TRUE(m_processor->process(0));
    ASSERT_TRUE(m_processor->rewind(0, 0, -1, 0));
    std::vector<std::int32_t> types;
    for (int guard = 0; guard < 10; ++guard) {
        RcCommandPtr c = m_processor->getIterator().getNextCommand(true, false);
        if (!c)
            break;
        EXPECT_GE(c->getMyX(), -4.5);
        EXPECT_LE(c->getMyX(), 4.5);
        if (c->getElementIndex() >= 1)
            types.push_back(c->getType());
    }
    EXPECT_EQ(types, (std::vector<std::int32_t>{eMove, eMove, eStopSkipMove}));
}

} // namespace
} // namespace USP::test
