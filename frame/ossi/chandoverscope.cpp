#include "frame/ossi/chandoverscope.h"

namespace OSSI {

namespace {

    thread_local CHandOverScope* tOpen = nullptr;

} // namespace

CHandOverScope::CHandOverScope()
    : mOuter(tOpen)
{
    tOpen = this;
}

CHandOverScope::~CHandOverScope()
{
    tOpen = mOuter;
    if (mOuter != nullptr) {
        mOuter->mOwners.merge(mOwners);
        return;
    }
    for (std::uint32_t* owner : mOwners)
        *owner = 0;
}

void CHandOverScope::made(std::uint32_t* owner)
{
    if (tOpen != nullptr)
        tOpen->mOwners.insert(owner);
}

void CHandOverScope::gone(std::uint32_t* owner)
{
    // An object made in an outer scope may go in an inner one.
    for (CHandOverScope* scope = tOpen; scope != nullptr; scope = scope->mOuter)
        scope->mOwners.erase(owner);
}

} // namespace OSSI
