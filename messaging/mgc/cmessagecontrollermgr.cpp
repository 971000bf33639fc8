#include "messaging/mgc/cmessagecontrollermgr.h"

#include "frame/sym/csystemmgr.h"
#include "frame/sym/subsystemregistration.h"
#include "messaging/mgc/cmessagereceiver.h"
#include "messaging/mgc/cmessagesender.h"
#include "trace/tcsi/tcsiassert.h"

#include <atomic>

namespace MGC {

namespace {
    constinit std::atomic<CMessageControllerMGR*> gInstance { nullptr };
} // namespace

CMessageControllerMGR::CMessageControllerMGR() = default;

CMessageControllerMGR::~CMessageControllerMGR()
{
    mReceiver.reset();
    mSender.reset();
    clearInstance(this);
}

void CMessageControllerMGR::doCreateSubSystem()
{
    if (mReceiver)
        TCSI::assertFailed("cmessagecontrollermgr", 55);
    else
        mReceiver = std::make_unique<CMessageReceiver>(getThread());
    if (mSender)
        TCSI::assertFailed("cmessagecontrollermgr", 59);
    else
        mSender = std::make_unique<CMessageSender>(getThread());
}

bool CMessageControllerMGR::doResolveRelations()
{
    const bool receiverOpen = mReceiver && mReceiver->openPort();
    const bool senderOpen = mSender && mSender->openPort();
    return receiverOpen && senderOpen;
}

void CMessageControllerMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    const bool receiverStarted = mReceiver && mReceiver->startBehavior();
    const bool senderStarted = mSender && mSender->startBehavior();
    if ((!receiverStarted || !senderStarted) && token)
        token->fail();
}

void CMessageControllerMGR::doTerminate()
{
    if (mReceiver) {
        mReceiver->closePort();
        mReceiver.reset();
    }
    if (mSender) {
        mSender->closePort();
        mSender.reset();
    }
}

void CMessageControllerMGR::registerInstance(CMessageControllerMGR* manager)
{
    if (manager == nullptr) {
        TCSI::assertFailed("cmessagecontrollermgr", 47);
        return;
    }
    CMessageControllerMGR* expected = nullptr;
    const bool stored = gInstance.compare_exchange_strong(expected, manager);
    if (!stored)
        TCSI::assertFailed("cmessagecontrollermgr", 46);
    if (stored && SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
}

CMessageControllerMGR* CMessageControllerMGR::getInstance()
{
    CMessageControllerMGR* manager = gInstance.load();
    if (manager != nullptr)
        SYM::resolveRelation(manager);
    return manager;
}

void CMessageControllerMGR::clearInstance(CMessageControllerMGR* manager)
{
    CMessageControllerMGR* expected = manager;
    gInstance.compare_exchange_strong(expected, nullptr);
}

} // namespace MGC
