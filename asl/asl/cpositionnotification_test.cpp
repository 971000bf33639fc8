/*
 * Sends window messages for a watched window and checks that the callback gets the notification's
 * id once for each entry. Registering, sending and unregistering run on the worker thread, and the
 * ids are read after settling.
 */
#include "asl/asl/cpositionnotification.h"

#include "asl/asl/asltrace.h"
#include "asl/asl/ipositionnotificationcb.h"
#include "io/testing/cworkerthreadtest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class CCalls : public ASL::IPositionNotificationCB {
public:
    void onPositionNotification(std::uint16_t id) override { ids.push_back(id); }
    std::vector<std::uint16_t> ids;
};

class PositionNotificationTest : public IOPI::test::CWorkerThreadTest {
protected:
    PositionNotificationTest()
        : CWorkerThreadTest("ASL", "ASL", ASL::getTraceArea())
    {
    }
};

// The window side sends the name its window keeps, not a copy in the
// message: each entry of the watched window reaches the callback.
TEST_F(PositionNotificationTest, EachEntryOfItsWindowAsTheWindowSideSendsItReachesTheCallback)
{
    CCalls calls;
    const auto down = makeOnThread<ASL::CPositionNotification>(&calls, 2, "ASL_NeedlePositionDown");
    onThread([&] { down->startWatching(); });
    // Lives until the end of the test, because the message may refer to this string instead of
    // holding a copy.
    const std::string name = "ASL_NeedlePositionDown";
    // In, out, in: the message for leaving must add nothing, so three messages give the id 2
    // twice.
    for (const bool in : { true, false, true }) {
        onThread([&] {
            UMSI::CMsgUMSPositionWindowReached::Sender().sendMessage(UMSI::CMsgUMSPositionWindowReached::create(
                true, name, in, 1, 0, static_cast<UMSI::CWindow2ReceiverList*>(nullptr)));
        });
        oxf::test::settle();
    }
    EXPECT_EQ(calls.ids, (std::vector<std::uint16_t> { 2, 2 }));
    onThread([&] { down->stopWatching(); });
}

} // namespace
