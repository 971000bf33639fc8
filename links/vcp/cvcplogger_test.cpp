#include "links/vcp/cvcplogger.h"

#include "links/testing/vcptestsupport.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace VCP {
namespace {

    using namespace std::chrono_literals;

    const std::string kHeader = "Time\tUSSSet\tUSSStat\tDrStat\tRPM\tFootPos\tThreadTension\tComment\r\n";

    // Counts the confirmations of ZM_LOG_DATA.
    class CConfirmations : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
    public:
        CConfirmations() { listenToParameter(CVCPLogger::kLogData, true); }
        void onMessage(const PARI::CMsgPARParameterChanged&) override { ++count; }
        std::atomic<int> count { 0 };
    };

    class VCPLoggerTest : public test::CVCPTest {
    protected:
        void SetUp() override
        {
            CVCPTest::SetUp();
            PARI::resetLatestValues();
            onThread([this] {
                confirmations = std::make_unique<CConfirmations>();
                log = std::make_unique<CVCPLogger>();
            });
        }
        void TearDown() override
        {
            onThread([this] {
                log.reset();
                confirmations.reset();
            });
            PARI::resetLatestValues();
            CVCPTest::TearDown();
        }
        void request(std::int32_t id, std::int32_t value)
        {
            onThread([&] { mRequests.sendInt(id, value); });
        }
        void recording(bool on) { request(CVCPLogger::kLogData, on ? 1 : 0); }
        std::string file(int number) { return files->files["PC_CARD/VCPLog" + std::to_string(number) + ".txt"]; }

        std::unique_ptr<CConfirmations> confirmations;
        std::unique_ptr<CVCPLogger> log;
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender mRequests;
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender mChanged;
        UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender mDrive;
        USSI::CMsgUSSSet::CMsgUSSSetSender mUssSet;
        USSI::CMsgUSSState::CMsgUSSStateSender mUssState;
    };

    TEST_F(VCPLoggerTest, PublishesRecordingOffAtStart)
    {
        const PARI::CParameterPtr latest = PARI::getParameter(CVCPLogger::kLogData);
        ASSERT_FALSE(latest.isNull());
        EXPECT_EQ(latest->getValue(PARI::LAYER_TEMP, true)->getInt(), 0);
    }

    TEST_F(VCPLoggerTest, RecordsOnlyWhileOnAndWritesAFileAtEachSwitchOff)
    {
        request(CVCPLogger::kSpeed, 300);
        onThread([this] { logEntry("Tarvolenzia Start"); });
        EXPECT_EQ(log->getRowCount(), 0u);

        recording(true);
        oxf::test::advance(1250ms);
        request(CVCPLogger::kSpeed, 750);
        recording(false);
        EXPECT_EQ(file(1), kHeader + "12\t0\t0\t0\t750\t0\t0.00\tSpeed changed\r\n");
        // Each request confirmed, after the value published at start.
        EXPECT_EQ(confirmations->count.load(), 3);
        // The time starts over with every file; an empty recording writes
        // the header alone.
        recording(false);
        EXPECT_EQ(file(2), kHeader);
        EXPECT_EQ(log->getFileNumber(), 3);
    }

    TEST_F(VCPLoggerTest, RowsCarryTheValuesOfTheirMoment)
    {
        recording(true);
        onThread([this] {
            mDrive.send(std::int32_t { 1 });
            mDrive.send(std::int32_t { 2 });
            mUssSet.send(true);
            mUssState.send(true);
            mChanged.send(PARI::CParameterPtr(new PARI::CParameter(54, new PARI::CVariant(true))));
            mChanged.send(PARI::CParameterPtr(new PARI::CParameter(300, new PARI::CVariant(3.456F))));
        });
        onThread([this] {
            logEntry("check.xml");
            mDrive.send(std::int32_t { 0 });
            mUssSet.send(false);
            mUssState.send(false);
        });
        recording(false);
        EXPECT_EQ(file(1),
            kHeader + "0\t0\t0\t1\t0\t0\t0.00\tDrive running\r\n" + "0\t1\t0\t1\t0\t0\t0.00\tActivate USS\r\n"
                + "0\t1\t1\t1\t0\t0\t0.00\tUSS is active\r\n" + "0\t1\t1\t1\t0\t1\t0.00\tFootPos changed\r\n"
                + "0\t1\t1\t1\t0\t1\t3.46\tThreadTension changed\r\n" + "0\t1\t1\t1\t0\t1\t3.46\tcheck.xml\r\n"
                + "0\t1\t1\t0\t0\t1\t3.46\tDrive stopped\r\n" + "0\t0\t1\t0\t0\t1\t3.46\tDeactivate USS\r\n"
                + "0\t0\t0\t0\t0\t1\t3.46\tUSS is inactive\r\n");
    }

    TEST_F(VCPLoggerTest, GoesOnWithTheNextNumberWhenAFileCannotBeMade)
    {
        files->refuseWriters = true;
        recording(true);
        request(CVCPLogger::kSpeed, 750);
        recording(false);
        EXPECT_TRUE(hasLine("2 Failed to create LogFile: PC_CARD\\VCPLog1.txt"));
        EXPECT_EQ(log->getRowCount(), 0u);
        files->refuseWriters = false;
        recording(true);
        recording(false);
        EXPECT_EQ(file(2), kHeader);
    }

} // namespace
} // namespace VCP
