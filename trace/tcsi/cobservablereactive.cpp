/*
 * Keeps a state chart listed in CObservablesAdmin from construction to destruction. The first
 * startBehavior() stores the thread id and class name and then sets mStarted; report() checks that
 * flag before it uses the name or asks for the active state.
 */
#include "trace/tcsi/cobservablereactive.h"

#include "frame/bti/itypedwriter.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OMState.h"
#include "oxf/OMThread.h"
#include "trace/tcsi/cobservablesadmin.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace TCSI {

CObservableReactive::CObservableReactive() { CObservablesAdmin::getInstance().addReactive(this); }

CObservableReactive::~CObservableReactive() { CObservablesAdmin::getInstance().removeReactive(this); }

std::string CObservableReactive::demangle(const char* typeName)
{
    if (typeName == nullptr)
        return "???";
    int status = 0;
    // Passing no buffer makes __cxa_demangle allocate one with malloc, hence the free below. If it
    // fails, the raw name is used, and free accepts the null pointer.
    char* plain = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
    std::string result = (status == 0 && plain != nullptr) ? plain : typeName;
    std::free(plain);
    return result;
}

bool CObservableReactive::startBehavior()
{
    if (!mStarted.load(std::memory_order_acquire)) {
        OMThread* thread = getThread();
        std::uint32_t id = thread != nullptr ? thread->getOsThreadId() : 0;
        // With no thread, or one whose id is still 0, the calling thread's id is recorded.
        if (id == 0 && OMOSFactory::instance() != nullptr)
            id = OMOSFactory::instance()->getCurrentThreadId();
        mThreadId.store(id, std::memory_order_relaxed);
        // Not possible in the constructor, where typeid would still name this base class.
        if (mClassName.empty())
            mClassName = demangle(typeid(*this).name());
        // Stored last with release order: a report that loads true with acquire also sees the
        // finished class name.
        mStarted.store(true, std::memory_order_release);
    }
    return OMReactive::startBehavior();
}

void CObservableReactive::report(BTI::ITypedWriter& writer)
{
    OMComponentState* root = getRootState();
    if (root == nullptr)
        return;
    const bool started = mStarted.load(std::memory_order_acquire);
    writer.writeULong(mThreadId.load(std::memory_order_relaxed));
    writer.writeString(started ? mClassName : std::string("???"));
    OMState* active = started ? root->getActiveChild() : nullptr;
    if (active != nullptr)
        writer.writeString(demangle(typeid(*active).name()));
    else
        writer.writeText("not started");
}

} // namespace TCSI
