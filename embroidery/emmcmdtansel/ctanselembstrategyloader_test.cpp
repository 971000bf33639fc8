/*
 * Checks that a stored table replaces the kernel's table only when its size is right, and that the
 * built-in table survives a trip through XML and back. The first test goes through the factory and
 * a fake persistence keyed by object name; the second drives the streamers directly. The kernel
 * table is global to the process, so the fixture resets it before and after each test.
 */
#include "embroidery/emmcmdtansel/ctanselembstrategyloader.h"

#include "embroidery/emmcmdtansel/cdrivespeeditemfactorytansel.h"
#include "embroidery/emmcmdtansel/embsrampstrategy_gen.h"
#include "persistence/testing/plaitestsupport.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxmlenv2objstreamer.h"
#include "trace/seri/cxmlenvparser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using EMMCmdTansel::CTanselEMBStrategyLoader;
using EMMCmdTansel::kKernelTableSize;

// A stored table of n values, the value at position i being i.
std::string storedTable(int n)
{
    // With n = 0 the Data element is still there but holds no values, which differs from having
    // nothing stored.
    std::string text
        = "<EMBSRampStrategy ID=\"1 \"  VERSION=\"0 \">\r\n  <Data SIZE=\"" + std::to_string(n) + " \">\r\n    ";
    for (int i = 1; i <= n; ++i)
        text += std::to_string(i) + " ";
    return text + "\r\n  </Data>\r\n</EMBSRampStrategy>\r\n";
}

class StrategyLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { EMMCmdTansel::resetKernelTable(); }
    void TearDown() override
    {
        mFactory.reset();
        EBYI::IDriveSpeedItemFactory::deleteInstance();
        EMMCmdTansel::resetKernelTable();
    }
    std::unique_ptr<EMMCmdTansel::CDriveSpeedItemFactoryTansel> mFactory;
    PLAI::test::CFakePersistence mPersistence;
};

TEST_F(StrategyLoaderTest, OnlyATableOfExactly2737ValuesReplacesTheKernelTable)
{
    mFactory = std::make_unique<EMMCmdTansel::CDriveSpeedItemFactoryTansel>();
    // One value too few, one too many and none. These run before the valid load, while the
    // built-in values are still what a rejected table must leave behind.
    for (int n : { 2736, 2738, 0 }) {
        mPersistence.stored["EMBSRampStrategy"] = storedTable(n);
        EXPECT_FALSE(mFactory->loadStrategy()) << n;
        EXPECT_TRUE(std::equal(EMMCmdTansel::kRampDefaultTable, EMMCmdTansel::kRampDefaultTable + kKernelTableSize,
            EMMCmdTansel::getKernelTable()))
            << n << " values leave the table";
    }
    // A missing object has to fail the load just as one of the wrong size does.
    mPersistence.stored.erase("EMBSRampStrategy");
    EXPECT_FALSE(mFactory->loadStrategy()) << "nothing stored";

    mPersistence.stored["EMBSRampStrategy"] = storedTable(kKernelTableSize);
    EXPECT_TRUE(mFactory->loadStrategy());
    // The built-in table starts with 21 and ends with 50, so 1 and 2737 can only come from the
    // stored text.
    EXPECT_EQ(EMMCmdTansel::getKernelTable()[0], 1.0);
    EXPECT_EQ(EMMCmdTansel::getKernelTable()[kKernelTableSize - 1], 2737.0);
}

TEST_F(StrategyLoaderTest, TheRunFoldersTableIsTheKernelsBuiltInTableAndWritesBack)
{
    std::ifstream file(ZEL_EMBS_RAMP_STRATEGY_XML);
    ASSERT_TRUE(file.good()) << "the build generates the stored table";
    std::stringstream text;
    text << file.rdbuf();
    const std::string xml = text.str();
    SERI::CXMLENVParser parser;
    SERI::CXMLENVElement* root = parser.parse(xml.c_str(), static_cast<std::int32_t>(xml.size()));
    ASSERT_NE(root, nullptr);
    CTanselEMBStrategyLoader loader;
    SERI::CXMLENV2ObjStreamer streamer(root);
    streamer.streamObject(loader);
    ASSERT_TRUE(streamer.isGood());
    ASSERT_NE(loader.getTable(), nullptr);
    // The doubles are compared exactly, so the stored text must carry enough digits to give back
    // the same values.
    EXPECT_TRUE(
        std::equal(std::begin(*loader.getTable()), std::end(*loader.getTable()), EMMCmdTansel::kRampDefaultTable));
    // Set 0 opens with hoop 21 at (3075, 4130); the common values close it.
    EXPECT_EQ((*loader.getTable())[0], 21.0);
    EXPECT_EQ((*loader.getTable())[1], 3075.0);
    EXPECT_EQ((*loader.getTable())[2], 4130.0);
    // Indices 2727 to 2736 are the last ten values, as many as the kernel reads for its common
    // block.
    EXPECT_EQ((*loader.getTable())[2727], 25.0);
    EXPECT_EQ((*loader.getTable())[2736], 50.0);

    std::string written;
    SERI::CStringBufferWriter writer(written);
    SERI::CObj2XMLStreamer out(&writer);
    out.streamObject(loader);
    // Flushed before the string is used, so that text still held by the writer is not lost.
    writer.flush();
    mPersistence.stored["EMBSRampStrategy"] = written;
    // A fresh loader is used, so its values can only come from the text just written.
    CTanselEMBStrategyLoader again;
    ASSERT_TRUE(mPersistence.loadObject(again));
    EXPECT_TRUE(std::equal(std::begin(*again.getTable()), std::end(*again.getTable()), *loader.getTable()));
}

} // namespace
