/*
 * Runs one framework thread on behalf of a changing list of owners. The constructor starts the
 * thread and takes the first owner; later owners join while it is shareable, and each change of
 * the list renames the OS thread. When the last owner leaves, the thread keeps running and can be
 * taken over by the next one.
 */
#include "frame/thm/cworkingthread.h"

#include <algorithm>

#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"
#include "frame/thm/cconfigurationitem.h"
#include "frame/thm/cthreadstartprobe.h"
#include "frame/thmi/ithreadowner.h"
#include "oxf/OMThread.h"

namespace THM {

CWorkingThread::CWorkingThread(THMI::IThreadOwner& owner, const CConfigurationItem& item)
    : mShareable(item.isShareable())
    , mPriority(item.getOsPriority())
{
    const std::string name = owner.getName();
    mThread = std::make_unique<OMThread>(name.c_str(), mPriority, item.getStackSize(), item.getEventQueueSize(), true);
    mThread->start();
    // Must come before updateName, which needs the OS id that the thread learns only once it runs.
    CThreadStartProbe::waitUntilRunning(*mThread);
    owner.setThread(mThread.get());
    mOwners.push_back(&owner);
    updateName();
}

CWorkingThread::~CWorkingThread()
{
    ZEL_ASSERT(mOwners.empty());
    mThread.reset();
}

std::uint32_t CWorkingThread::getOsThreadId() const { return mThread->getOsThreadId(); }

void CWorkingThread::addOwner(THMI::IThreadOwner& owner, const CConfigurationItem& item)
{
    ZEL_ASSERT(mShareable);
    // The newest owner's item decides whether another may join.
    mShareable = item.isShareable();
    // Only the first owner of an empty thread sets the priority; later ones run at the priority
    // they find.
    if (mOwners.empty()) {
        mPriority = item.getOsPriority();
        mThread->setPriority(mPriority);
    }
    owner.setThread(mThread.get());
    mOwners.push_back(&owner);
    updateName();
}

void CWorkingThread::removeOwner(THMI::IThreadOwner& owner)
{
    auto it = std::find(mOwners.begin(), mOwners.end(), &owner);
    ZEL_ASSERT(it != mOwners.end());
    if (it == mOwners.end())
        return;
    owner.setThread(nullptr);
    mOwners.erase(it);
    if (mOwners.empty())
        mShareable = true;
    updateName();
}

void CWorkingThread::updateName()
{
    if (mOwners.empty()) {
        mName = "No Owner";
    } else {
        mName = mOwners.front()->getName();
        // Owners appear in joining order: MGC followed by PLA gives "MGC_PLA".
        for (auto it = mOwners.begin() + 1; it != mOwners.end(); ++it) {
            mName += '_';
            mName += (*it)->getName();
        }
    }
    if (OSSI::IOSServiceMGR* oss = OSSI::getInstance())
        oss->setThreadName(getOsThreadId(), mName.c_str());
}

} // namespace THM
