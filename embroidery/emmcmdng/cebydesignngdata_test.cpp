/*
 * Checks that the stored configuration objects in the run folder can be read into the design
 * driver, the four ramps and the module model. Each object is streamed from its XML file by one
 * helper, and the tests then look at a few values that have to be plausible for the machine model
 * to work.
 */
#include "embroidery/emmcmd/icalculatethreadtension.h"
#include "embroidery/emmcmd/idrivespeedstrategy.h"
#include "embroidery/emmcmdng/cebydesignng.h"
#include "embroidery/emmcmdng/cebymodule.h"
#include "embroidery/emmcmdng/crampstrategies.h"
#include "embroidery/emmstrategiesng/cadjustthreadtension.h"
#include "messaging/testing/msbitestsupport.h"
#include "trace/seri/cxmlenv2objstreamer.h"
#include "trace/seri/cxmlenvparser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads a stored object of the run folder as the first boot imports it.
bool readRunFolderObject(const std::string& name, SERI::IComplexType& object)
{
    // A file that can't be opened isn't reported here; the text just stays empty and the result
    // rests on the parser and streamer.
    std::ifstream file(std::string(ZEL_EMBROIDERY_APPDATA) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    const std::string xml = text.str();
    SERI::CXMLENVParser parser;
    SERI::CXMLENVElement* root = parser.parse(xml.c_str(), static_cast<std::int32_t>(xml.size()));
    if (root == nullptr)
        return false;
    SERI::CXMLENV2ObjStreamer streamer(root);
    streamer.streamObject(object);
    return streamer.isGood();
}

class RunFolderModuleDataTest : public MSBITest::WorkerFixture {};

TEST_F(RunFolderModuleDataTest, TheDesignDriversConfigurationReadsWithItsDefaultStrategy)
{
    // The driver is built, read and destroyed inside the worker's call. A failing ASSERT leaves
    // only this lambda, which is enough because nothing follows it in the test.
    runOn(worker, [] {
        EMMCmdNG::CEbyDesignNG design;
        ASSERT_TRUE(readRunFolderObject("EMM_DriveSpeedConfig1.xml", design));
        EXPECT_EQ(design.mVibrationHoopNames.size(), 2U);
        EXPECT_EQ(design.mCalibrationAllowedHoopNames.size(), 2U);
        EXPECT_GT(design.mExtHoop.mUpper, design.mExtHoop.mLower);
        EXPECT_GT(design.getAdjuster().mMaxOfs, 0.0);
        // Checked before use, since the calculator exists only if the stored object named one that
        // could be created.
        ASSERT_NE(design.getCalculator(), nullptr);
        std::string name;
        EXPECT_TRUE(design.getCalculator()->getStrategyName(name));
        EXPECT_EQ(name, "KroeteMitStdFaden");
    });
}

TEST_F(RunFolderModuleDataTest, TheRampsAndTheModuleModelRead)
{
    EMMCmdNG::CFastRampStrategy fast;
    EMMCmdNG::CSlowRampStrategy slow;
    EMMCmdNG::CExtMediumRampStrategy medium;
    EMMCmdNG::CExtSlowRampStrategy extSlow;
    const std::pair<const char*, EMMCmd::IDriveSpeedStrategy*> ramps[]
        = { { "EMM_FastRampConfig1.xml", &fast }, { "EMM_SlowRampConfig1.xml", &slow },
              { "EMM_MediumRampExtCmdConfig1.xml", &medium }, { "EMM_SlowRampExtCmdConfig1.xml", &extSlow } };
    // The file name is added to each message because all ramps share these checks; the first
    // unreadable file ends the test.
    for (const auto& [file, ramp] : ramps) {
        ASSERT_TRUE(readRunFolderObject(file, *ramp)) << file;
        EXPECT_GT(ramp->getConfig().mMaxMoveFrequence, 0.0) << file;
    }
    EMMCmdNG::CEbyModule module;
    ASSERT_TRUE(readRunFolderObject("EMMCmdNG_EbyModule1.xml", module));
    EXPECT_GT(module.mMaxModuleCoordX, module.mModuleExchangePosX);
}

} // namespace
