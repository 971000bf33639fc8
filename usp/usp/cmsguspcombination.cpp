/*
 * Carries a combination tree in a message by way of a packer, which is the one attribute that gets
 * streamed. After construction with a tree and after a good read, the message takes its handle
 * from the packer, so both refer to the same tree. Without a packer the message just holds the
 * tree it was given.
 */
#include "usp/usp/cmsguspcombination.h"

#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/isercontext.h"
#include "usp/usp/aelement.h"
#include "usp/usp/ielementtreepacker.h"

namespace USP {

namespace {

    constexpr std::int32_t kPackerVersion = 3;

    IElementTreePacker* newPacker()
    {
        SERI::IComplexType* made = SERI::CGlobalFactory::getInstance().create("ElementTreePacker");
        auto* packer = dynamic_cast<IElementTreePacker*>(made);
        // The cast gives null both when nothing was made and when the object is of another kind;
        // delete does nothing on null, so one branch covers both.
        if (packer == nullptr) {
            delete made;
            return nullptr;
        }
        packer->setVersion(kPackerVersion);
        return packer;
    }

} // namespace

CMsgUSPCombination::CMsgUSPCombination()
    : mPacker(newPacker())
{
}

CMsgUSPCombination::CMsgUSPCombination(RcElementPtr combination)
    : mPacker(newPacker())
{
    if (mPacker == nullptr) {
        mCombination = std::move(combination);
        return;
    }
    mPacker->setCombination(std::move(combination));
    // The argument has been moved from by now, so the handle comes back from the packer.
    mCombination = mPacker->getCombination();
}

CMsgUSPCombination::~CMsgUSPCombination()
{
    delete mPacker;
    mPacker = nullptr;
    mCombination.reset();
}

void CMsgUSPCombination::describe(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute packer("ElementTreePacker", static_cast<SERI::IComplexType*>(mPacker));
    sink.addComplexAttribute(packer);
}

void CMsgUSPCombination::readFrom(SERI::IInputStreamer& streamer)
{
    streamAttributes(streamer);
    // A failed read drops any earlier combination too, and dispatchToReceivers() then refuses the
    // message.
    mCombination = mPacker != nullptr && streamer.isGood() ? mPacker->getCombination() : RcElementPtr();
}

bool CMsgUSPCombination::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    if (!mCombination)
        return false;
    return CTypedMessage<CMsgUSPCombination>::dispatchToReceivers(receivers, target);
}

} // namespace USP
