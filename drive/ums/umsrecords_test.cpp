#include "drive/testing/umstestsupport.h"
#include "drive/ums/ccurrentobserver.h"
#include "drive/ums/cdrive.h"
#include "drive/ums/cpowerevaluator.h"
#include "drive/ums/cmanager2encoder.h"
#include "drive/ums/cmintimemanager.h"
#include "drive/ums/cpositioncontroller.h"
#include "drive/ums/cwindowencodermanager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace UMS;

// The record of a data file, without the file's root element.
std::string recordOf(const char* file)
{
    std::ifstream in(std::string(ZEL_APPDATA_SOURCES) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    std::string record = text.str();
    for (const char* tag : { "<root>\n", "</root>\n" }) {
        const auto at = record.find(tag);
        if (at != std::string::npos)
            record.erase(at, std::string(tag).size());
    }
    return record;
}

int read(const std::string& record, SERI::IComplexType& object) { return UMS::test::fromXml(record, object); }

class RecordsTest : public UMS::test::CDriveTest {};

TEST_F(RecordsTest, TheDataFolderHoldsEveryWindowTheComponentsUseOnTheEmulatedEncoder)
{
    onThread([this] {
        CWindowEncoderManager manager(this, thread());
        ASSERT_EQ(read(recordOf("UMS_WindowEncoderManager1.xml"), manager), SERI::IStreamer::eGood);
        EXPECT_EQ(manager.mEncoderSize, 144u);
        for (const char* name :
            { "NPX_Enable", "FFY_Enable", "FFY_Calibration", "FFY_SpeedLimit", "FFX_WorkMotion", "NPX_Calibration",
                "USC_NeedleStopTop", "USC_NeedleStopBottom", "USCT_BigWindow", "USC_Kickback", "UMS_ObserveHammer",
                "UMS_ExceptionStop", "MMP_SpeedMeasuring", "ProbeWindow", "TTA_DynamicCalculation",
                "TTA_DynamicAdjustment", "PFP_Clearance", "LMS_ReadPosition", "MAC_Stitchcounter", "CCV_NeedleTop",
                "CCV_NeedleBottom", "ASL_NeedlePositionUp", "ASL_OneShot", "LTO_ObservingTrigger",
                "EMM_TriggeredMoveControl", "EMC_NeedleStopTop", "PW_NeedleDown", "PW_NeedleUp" }) {
            const auto found = manager.getWindows().find(name);
            ASSERT_NE(found, manager.getWindows().end()) << name;
            EXPECT_LT(found->second->getStart(), 144u) << name;
            EXPECT_LT(found->second->getStop(), 144u) << name;
        }
    });
}

TEST_F(RecordsTest, TheOtherRecordsOfTheMainShaftRead)
{
    onThread([this] {
        CDrive drive(thread());
        drive.createObservers();
        ASSERT_EQ(read(recordOf("UMS_CDrive1.xml"), drive), SERI::IStreamer::eGood);
        EXPECT_EQ(drive.mMaxSpeed, 1200);
        // The emulated motor output takes rpm.
        EXPECT_EQ(drive.speedToDac(700), 700);
        CPositionController controller(thread());
        ASSERT_EQ(read(recordOf("UMS_CPositionController1.xml"), controller), SERI::IStreamer::eGood);
        EXPECT_EQ(controller.mExceptionSpeed, 100u);
        CMinTimeManager minTime(thread());
        ASSERT_EQ(read(recordOf("UMS_CMinTimeManager1.xml"), minTime), SERI::IStreamer::eGood);
        EXPECT_EQ(minTime.mTimeoutMs, 5000u);
        CCurrentObserver current(thread(), &drive);
        ASSERT_EQ(read(recordOf("UMS_CCurrentObserverConfig1.xml"), current), SERI::IStreamer::eGood);
        EXPECT_EQ(current.mFactorM, -3746);
        EXPECT_DOUBLE_EQ(current.getPowerEvaluator()->mGearRatio, 8.33);
    });
}

} // namespace
