/*
 * Checks that window messages reach just the receivers of their window, that minimum times are
 * sent on request, that the last drive state is kept, and that the messages are registered with
 * their pools. The fixture builds the receivers on the worker thread and the sender on the peer
 * thread, so messages cross threads. Receivers store each message as a short text, and the tests
 * compare those texts after sending with reach.
 */
#include "drive/umsi/cmsgumspositionwindowreached.h"

#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cmsgumspositionsetminwindowtime.h"
#include "drive/umsi/cwindowmanager.h"
#include "drive/umsi/umsiregistration.h"
#include "messaging/testing/msbitestsupport.h"
#include "messaging/msgi/imsgfactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace UMSI;

// Keeps a text of each message it gets.
template <class Base, class M> class CMessageLog : public Base {
public:
    // The text function decides what a test can see of a message; fields it leaves out are not
    // compared.
    explicit CMessageLog(std::function<std::string(const M&)> text)
        : mText(std::move(text))
    {
    }
    void onMessage(const M& message) override
    {
        // The handler runs on the receiver's thread while take is called from the test, so both
        // lock the log.
        std::lock_guard<std::mutex> lock(mMutex);
        mLog.push_back(mText(message));
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Leaves an empty log behind, so each call returns just the messages that came since the
        // previous one.
        return std::exchange(mLog, {});
    }

private:
    std::function<std::string(const M&)> mText;
    std::mutex mMutex;
    std::vector<std::string> mLog;
};

// "window in|out".
class CWindowLog : public CMessageLog<CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                       CMsgUMSPositionWindowReached> {
public:
    CWindowLog()
        : CMessageLog(
            [](const CMsgUMSPositionWindowReached& m) { return m.mWindowName + (m.mInWindow ? " in" : " out"); })
    {
    }
};

// "window µs[ brake]".
class CMinTimeLog : public CMessageLog<CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeReceiver,
                        CMsgUMSPositionSetMinWindowTime> {
public:
    CMinTimeLog()
        : CMessageLog([](const CMsgUMSPositionSetMinWindowTime& m) {
            // Adds " brake" only when the flag is set: 12000 µs with the brake gives
            // "FFY_Calibration 12000 brake".
            return m.mWindowName + " " + std::to_string(m.mMinTimeUs) + (m.mUseBrake ? " brake" : "");
        })
    {
    }
};

class WindowReachedTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        // Receivers get their messages on the thread they were built on, hence the worker and not
        // the test thread.
        runOn(worker, [this] {
            mFirst = std::make_unique<CWindowLog>();
            mSecond = std::make_unique<CWindowLog>();
            mMinTimes = std::make_unique<CMinTimeLog>();
        });
        runOn(peer, [this] { mSender = std::make_unique<CMsgUMSPositionWindowReached::Sender>(); });
    }
    void TearDown() override
    {
        // The receivers are freed on their own thread, and before the base fixture is torn down. A
        // test may have reset one already; resetting an empty pointer does nothing.
        runOn(worker, [this] {
            mFirst.reset();
            mSecond.reset();
            mMinTimes.reset();
        });
        runOn(peer, [this] { mSender.reset(); });
        WorkerFixture::TearDown();
    }

    // Sends one message from the peer and returns whether a receiver got it. The flag is written
    // through a reference to a local, so this relies on runOn waiting for the lambda.
    bool reach(const std::string& window, bool in)
    {
        bool delivered = false;
        runOn(peer, [&] {
            // The values after the first argument follow attributes(): name, InWindow, Direction 1
            // for forwards, WindowTimeUs 5000. No receiver list is given.
            mSender->sendMessage(CMsgUMSPositionWindowReached::create(true, window, in, 1, 5000), nullptr, &delivered);
        });
        return delivered;
    }

    std::unique_ptr<CWindowLog> mFirst;
    std::unique_ptr<CWindowLog> mSecond;
    std::unique_ptr<CMinTimeLog> mMinTimes;
    std::unique_ptr<CMsgUMSPositionWindowReached::Sender> mSender;
};

TEST_F(WindowReachedTest, AMessageReachesOnlyTheReceiversOfItsWindow)
{
    runOn(worker, [this] {
        mFirst->registerWindow("FFY_Enable", 0);
        // Registers the same window twice on purpose; the count below must stay 1 and the message
        // must arrive once.
        mFirst->registerWindow("FFY_Enable", 0);
        mSecond->registerWindow("NPX_Enable", 0);
    });
    EXPECT_EQ(CWindowManager::getInstance().getReceiverCount("FFY_Enable"), 1u);

    EXPECT_TRUE(reach("FFY_Enable", true));
    EXPECT_TRUE(reach("NPX_Enable", false));
    // Two receivers are attached to the channel, yet neither has this window, so the message
    // counts as not delivered.
    EXPECT_FALSE(reach("UMS_Nobody", true));
    EXPECT_EQ(mFirst->take(), (std::vector<std::string> { "FFY_Enable in" }));
    EXPECT_EQ(mSecond->take(), (std::vector<std::string> { "NPX_Enable out" }));

    // One unregistration removes the doubled registration.
    runOn(worker, [this] { mFirst->unregisterWindow("FFY_Enable"); });
    EXPECT_FALSE(reach("FFY_Enable", false));
    EXPECT_TRUE(mFirst->take().empty());
    // Neither minimum was sent: both were 0.
    EXPECT_TRUE(mMinTimes->take().empty());
}

TEST_F(WindowReachedTest, ADestroyedReceiverLeavesEveryWindow)
{
    runOn(worker, [this] {
        mSecond->registerWindow("PFP_Clearance", 0);
        mSecond->registerWindow("NPX_Calibration", 0);
        // Destroys the receiver without unregistering first, so that its destructor alone must
        // clear both windows.
        mSecond.reset();
    });
    EXPECT_EQ(CWindowManager::getInstance().getReceiverCount("PFP_Clearance"), 0u);
    EXPECT_EQ(CWindowManager::getInstance().getReceiverCount("NPX_Calibration"), 0u);
    EXPECT_FALSE(reach("PFP_Clearance", true));
}

TEST_F(WindowReachedTest, ANonZeroMinimumIsSentWhenRegistering)
{
    runOn(worker, [this] {
        mFirst->registerWindow("FFY_Calibration", 12000);
        // Asks for 0 directly, which is sent, unlike a 0 passed to registerWindow.
        mFirst->setMinWindowTime("FFY_Calibration", 0);
    });
    // Both texts end in "brake" because setMinWindowTime passes UseBrake as true.
    EXPECT_EQ(
        mMinTimes->take(), (std::vector<std::string> { "FFY_Calibration 12000 brake", "FFY_Calibration 0 brake" }));
}

TEST_F(WindowReachedTest, TheLastDriveStateIsThatOfTheLastMessageDelivered)
{
    // Expects 0 before anything is sent, so no earlier test in the process may leave another state
    // behind; the last send below puts it back to 0.
    EXPECT_EQ(CMsgUMSDriveState::getLastDriveState(), 0);
    std::unique_ptr<CMsgUMSDriveState::Sender> sender;
    runOn(peer, [&] {
        sender = std::make_unique<CMsgUMSDriveState::Sender>();
        sender->send(1);
    });
    EXPECT_EQ(CMsgUMSDriveState::getLastDriveState(), 1);
    runOn(peer, [&] {
        sender->send(0);
        sender.reset();
    });
    EXPECT_EQ(CMsgUMSDriveState::getLastDriveState(), 0);
}

TEST(UmsiMessages, RegisteredByClassNameWithTheirPools)
{
    // This test has no fixture, so it installs the service manager itself, unless an earlier test
    // already did.
    if (!OSSI::hasInstance())
        OSSI::setInstance(new OSSWin32::COSServiceMGR());
    registerMessages();
    for (const char* name :
        { "CMsgUMSDriveState", "CMsgUMSPositionSetMinWindowTime", "CMsgUMSPositionWindowReached" }) {
        const MSGI::TMsgCreator creator = MSGI::IMsgFactory::getInstance().findCreator(name);
        ASSERT_NE(creator, nullptr) << name;
        MSGI::IMessage* message = creator(true);
        EXPECT_STREQ(message->getClassName(), name);
        EXPECT_STREQ(message->getChannel()->getName(), name);
        // Given back with destroy, not delete, as the message came from its class's creator.
        message->destroy();
    }
    EXPECT_EQ(CMsgUMSDriveState::getPool()->getCount(), 32);
    // Must match the class's kPoolSize, 64 here and 288 for the window message.
    EXPECT_EQ(CMsgUMSPositionSetMinWindowTime::getPool()->getCount(), 64);
    EXPECT_EQ(CMsgUMSPositionWindowReached::getPool()->getCount(), 288);
}

} // namespace
