/*
 * Tests the mode messages on the worker fixture: the cached last mode as receivers see it, the
 * trace text, the confirmation of a prepare step through its token, and the pool sizes. Work is
 * posted to the worker and peer threads or sent from the test itself, and settle() comes before
 * results are checked.
 */
#include "machine/maci/cmsgmacsystemmodechanged.h"

#include "frame/symi/cconfirmationtoken.h"
#include "frame/symi/imanagercb.h"
#include "machine/maci/cmsgmacchangesystemmode.h"
#include "machine/maci/cmsgmaclocksystemmode.h"
#include "machine/maci/cmsgmacpreparemodechange.h"
#include "machine/maci/imachinecontrollermgr.h"
#include "frame/ossi/iosservicemgr.h"
#include "messaging/testing/msbitestsupport.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace MACI {
namespace {

    using Strings = std::vector<std::string>;
    // The cached mode is static and outlives a test, so it is reset at both ends; otherwise one
    // test's last announcement would show up in the next.
    class ModeMessages : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            WorkerFixture::SetUp();
            CMsgMACSystemModeChanged::resetLastSystemMode();
        }
        void TearDown() override
        {
            // The reset takes the channel's lock, so it comes before the base fixture is torn
            // down.
            CMsgMACSystemModeChanged::resetLastSystemMode();
            WorkerFixture::TearDown();
            // The fixture leaves the OS services behind; the machine tests
            // make their own.
            OSSI::deleteInstance();
        }
    };

    // Gives the cached mode as one string, such as "2 95", for easy comparison.
    std::string lastMode()
    {
        std::int32_t runMode = 0;
        std::int32_t subMode = 0;
        CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
        return std::to_string(runMode) + " " + std::to_string(subMode);
    }

    // Reads the cache while it handles each announcement.
    class CReader : public CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver {
    public:
        // The message's own mode stands before the slash, the cache at the moment of handling
        // after it.
        void onMessage(const CMsgMACSystemModeChanged& message) override
        {
            seen.push_back(
                std::to_string(message.mRunMode) + " " + std::to_string(message.mSubMode) + " / " + lastMode());
        }
        Strings seen;
    };

    TEST_F(ModeMessages, TheCacheHoldsTheNewestModeBeforeAnyReceiverRuns)
    {
        EXPECT_EQ(lastMode(), "10 216");
        std::unique_ptr<CReader> reader;
        // Made on the worker, so that the announcements are handled there and wait behind the
        // blocked task.
        runOn(worker, [&] { reader = std::make_unique<CReader>(); });
        CMsgMACSystemModeChanged::Sender sender;
        // The worker is held until both are sent, so the first announcement
        // is handled after the second one was published.
        std::promise<void> sent;
        // A shared_future can be copied into the posted task; a plain future could only be moved.
        std::shared_future<void> bothSent = sent.get_future().share();
        worker.runner->post([bothSent] { bothSent.wait(); });
        // The task uses sender and sent by reference, so it has to finish while this test's locals
        // still live.
        peer.runner->post([&] {
            sender.send(1, 1);
            sender.send(2, 95);
            sent.set_value();
        });
        oxf::test::settle();
        // The first entry shows the point: (1, 1) is handled while the cache already holds (2,
        // 95).
        EXPECT_EQ(reader->seen, (Strings { "1 1 / 2 95", "2 95 / 2 95" }));
        // Destroyed on the thread that made it, and before the worker goes.
        runOn(worker, [&] { reader.reset(); });
    }

    TEST_F(ModeMessages, ModeMessagesTraceTheirModeText)
    {
        traces->connected = true;
        // Info is needed for the send line to be written at all; the level goes back to Warning
        // after the send so that later tests are not traced.
        CMsgMACSystemModeChanged::channel().getTraceArea().setLevel(TCSI::eTraceInfo);
        CMsgMACSystemModeChanged::Sender sender;
        const std::uint32_t sequence = sender.send(2, 95);
        oxf::test::settle();
        CMsgMACSystemModeChanged::channel().getTraceArea().setLevel(TCSI::eTraceWarning);
        bool found = false;
        // One record has to meet all three conditions. The absence of "RunMode" shows that the
        // mode text took the place of the attribute list.
        for (const std::string& record : traces->records)
            found = found
                || (record.find(" >>> ") != std::string::npos
                    && record.find("Service::TestMainMotor") != std::string::npos
                    && record.find("RunMode") == std::string::npos);
        EXPECT_TRUE(found) << "sequence " << sequence;
    }

    // Counts how the step ended, so that a double confirmation would show as well as a missing
    // one.
    class CStep : public SYMI::IManagerCB {
    public:
        void onDone() override { ++done; }
        void onFatalError() override { ++failed; }
        int done = 0;
        int failed = 0;
    };

    TEST_F(ModeMessages, APrepareStepNobodyHoldsIsConfirmedWhenTheMessageGoes)
    {
        CStep step;
        {
            // This local reference keeps the step open after the message has gone, which is why
            // done is still 0 after the first settle.
            SYMI::CConfirmationTokenPtr token(new SYMI::CConfirmationToken(&step));
            CMsgMACPrepareModeChange::Sender sender;
            sender.send(0, 0, token);
            oxf::test::settle();
            EXPECT_EQ(step.done, 0);
        }
        // The last reference went with the scope above; the step is now confirmed exactly once and
        // without failure.
        oxf::test::settle();
        EXPECT_EQ(step.done, 1);
        EXPECT_EQ(step.failed, 0);
    }

    TEST_F(ModeMessages, PoolsAsTheTableGives)
    {
        EXPECT_EQ(CMsgMACSystemModeChanged::getPool()->getCount(), 8u);
        EXPECT_EQ(CMsgMACLockSystemMode::getPool()->getCount(), 64u);
        // Checked at compile time, so a change of either flag stops the build instead of failing a
        // run.
        static_assert(CMsgMACSystemModeChanged::kKeptByChannel && CMsgMACChangeSystemMode::kKeptByChannel);
    }

} // namespace
} // namespace MACI
