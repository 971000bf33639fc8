/*
 * Runs the life cycle of the test subsystem: one manager becomes the instance, builds its parts,
 * loads the stored object and drops the receiver at the end. The creation step must come before
 * the configuration step, which needs the object. Instance and loader are atomics shared by all
 * threads.
 */
#include "frame/btit/cbasictypesandinterfacetestmgr.h"

#include <atomic>

#include "frame/btit/btittrace.h"
#include "frame/btit/cbasictypesandinterfacetest.h"
#include "frame/btit/cfixedpointtest.h"
#include "frame/sym/subsystemregistration.h"
#include "trace/tcsi/tcsiassert.h"

namespace BTIT {

namespace {
    // The source name the assertions of this package report.
    constexpr const char* kSource = "cbasictypesandinterfacetestmgr";
    std::atomic<CBasicTypesandInterfaceTestMGR*> gInstance { nullptr };
    std::atomic<CBasicTypesandInterfaceTestMGR::TObjectLoader> gLoader { nullptr };
} // namespace

CBasicTypesandInterfaceTestMGR::CBasicTypesandInterfaceTestMGR() = default;

CBasicTypesandInterfaceTestMGR::~CBasicTypesandInterfaceTestMGR()
{
    // A failed exchange overwrites its expected value, hence the local copy. A manager that never
    // became the instance leaves the registered one in place.
    CBasicTypesandInterfaceTestMGR* self = this;
    gInstance.compare_exchange_strong(self, nullptr);
}

void CBasicTypesandInterfaceTestMGR::setInstance(CBasicTypesandInterfaceTestMGR* manager)
{
    if (manager == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    CBasicTypesandInterfaceTestMGR* expected = nullptr;
    // Only an empty slot is filled, so passing the present instance a second time asserts too, and
    // just the winner is registered below.
    if (!gInstance.compare_exchange_strong(expected, manager)) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    SYM::registerSubSystem(manager);
}

CBasicTypesandInterfaceTestMGR* CBasicTypesandInterfaceTestMGR::getInstance() { return gInstance.load(); }

void CBasicTypesandInterfaceTestMGR::setObjectLoader(TObjectLoader loader) { gLoader.store(loader); }

void CBasicTypesandInterfaceTestMGR::doCreateSubSystem()
{
    mFixedpointTest = std::make_unique<CFixedpointTest>();
    mTestObject = std::make_unique<CBasicTypesandInterfaceTest>();
}

bool CBasicTypesandInterfaceTestMGR::doReadConfiguration()
{
    // Read once, so that the null test and the call use the same pointer.
    const TObjectLoader loader = gLoader.load();
    if (loader == nullptr || !mTestObject) {
        traceLine(TCSI::eTraceError, "No persistence to load BTIT_CBasicTypesandInterface from");
        return false;
    }
    return loader(*mTestObject);
}

// Nothing is left to do here, so releasing the token at once confirms the step.
void CBasicTypesandInterfaceTestMGR::doInitialize(SYMI::CConfirmationTokenPtr token) { token.reset(); }

void CBasicTypesandInterfaceTestMGR::doTerminate()
{
    // The receiver leaves its channel on its own thread.
    mFixedpointTest.reset();
}

} // namespace BTIT
