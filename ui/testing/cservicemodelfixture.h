/*
 * Receivers living on the peer thread turn messages into text lines of one shared log, so a test
 * can check different kinds of message as a single sequence. SetUp puts the bus manager and clean
 * message state in place before the receivers are made. TearDown removes the receivers first and
 * the bus manager last. A derived fixture that overrides either must call it here too.
 */
#pragma once

// For tests only: the UI worker fixture with a log of the test commands,
// test responses and confirmations that reach a peer thread, and helpers
// that send the service messages from there.

#include "links/srci/cmsgsrctestcommand.h"
#include "links/srci/cmsgsrctestresponse.h"
#include "links/srci/cmsgsrctestuserconfirmed.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "machine/testing/cmachinefixture.h"
#include "messaging/msbi/imsgbusmgr.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/uicitestsupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace UICI::test {

class CServiceModelFixture : public CUIKitWorkerFixture {
protected:
    using Texts = std::vector<std::string>;
    template <class M> using TLog = MachineTest::CReceiverLog<MSGI::CTypedMsgReceiver<M>, M>;

    void SetUp() override
    {
        CUIKitWorkerFixture::SetUp();
        // The reactive models subscribe to the bus once initialised.
        MSBI::IMsgBusMGR::registerInstance(&mBusManager);
        // Both values are static and outlive a test, so one left by an earlier test in the process
        // would still be there; TearDown resets them again.
        SRCI::CMsgSRCTestResponse::resetLastResponse();
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        runOn(peer, [this] {
            // The lambda makes the log line from the number alone: an mCommand of 7 reads "command
            // 7".
            mCommands = std::make_unique<TLog<SRCI::CMsgSRCTestCommand>>(
                log, [](const SRCI::CMsgSRCTestCommand& m) { return "command " + std::to_string(m.mCommand); });
            mResponses = std::make_unique<TLog<SRCI::CMsgSRCTestResponse>>(
                log, [](const SRCI::CMsgSRCTestResponse& m) { return "response " + std::to_string(m.mResponse); });
            mConfirmations = std::make_unique<TLog<SRCI::CMsgSRCTestUserConfirmed>>(log,
                [](const SRCI::CMsgSRCTestUserConfirmed& m) { return "confirmed " + std::to_string(m.mConfirmation); });
        });
    }
    void TearDown() override
    {
        // The receivers go on the thread that made them, so this must run before the base fixture
        // ends.
        runOn(peer, [this] {
            mCommands.reset();
            mResponses.reset();
            mConfirmations.reset();
        });
        SRCI::CMsgSRCTestResponse::resetLastResponse();
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        // Steps run at the kit's end still find the bus manager registered.
        CUIKitWorkerFixture::TearDown();
        MSBI::IMsgBusMGR::clearInstance(&mBusManager);
    }
    // A test response from another component.
    void respond(std::int32_t response)
    {
        runOn(peer, [response] { SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender().send(response); });
    }
    void confirm(std::int32_t confirmation)
    {
        runOn(peer, [confirmation] {
            SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedSender().send(confirmation);
        });
    }
    // Sends the announcement only; the caller starts a frame's run mode itself.
    void announceMode(std::int32_t runMode, std::int32_t subMode)
    {
        runOn(peer, [=] { MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender().send(runMode, subMode); });
    }

    // Declared before the receivers built over it, so it is destroyed after them.
    MachineTest::CLog log;

private:
    // Registered by address, so it must live until TearDown clears it.
    CBusMGR mBusManager;
    std::unique_ptr<TLog<SRCI::CMsgSRCTestCommand>> mCommands;
    std::unique_ptr<TLog<SRCI::CMsgSRCTestResponse>> mResponses;
    std::unique_ptr<TLog<SRCI::CMsgSRCTestUserConfirmed>> mConfirmations;
};

} // namespace UICI::test
