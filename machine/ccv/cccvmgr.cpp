/*
 * Builds the objects of the condition checks, loads and validates their configuration and takes
 * them down again. doCreateSubSystem() has to run before doReadConfiguration(), which fills the
 * configuration object in place. The message handler already holds a raw pointer to that object,
 * so sets requested later are built from the loaded content.
 */
#include "machine/ccv/cccvmgr.h"

#include "machine/ccv/cccvmsghandler.h"
#include "machine/ccv/cconditionservers.h"
#include "machine/ccv/cconditionsetdescriptorlist.h"
#include "machine/ccv/csewingtools.h"
#include "machine/ccvi/ccvitrace.h"
#include "persistence/plai/ipersistencemgr.h"

namespace CCV {

CCCVMGR::CCCVMGR() = default;

CCCVMGR::~CCCVMGR()
{
    // Does nothing more after an earlier doTerminate(), since resetting an empty pointer has no
    // effect.
    doTerminate();
    clearInstance(this);
}

void CCCVMGR::doCreateSubSystem()
{
    mServers = std::make_unique<CCVCommonConditionServer>();
    mConfiguration = std::make_unique<CConditionSetDescriptorList>();
    mMsgHandler = std::make_unique<CCCVMsgHandler>(mConfiguration.get());
    mSewingToolHandler = std::make_unique<CCCVSewingToolHandler>();
    mStitchplateLoader = std::make_unique<CCVStitchplateLoader>();
    mNeedleLoader = std::make_unique<CCVNeedleLoader>();
    mThreadlessHandler = std::make_unique<CCVThreadlessHandler>();
}

bool CCCVMGR::doReadConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (mConfiguration == nullptr || persistence == nullptr
        || !persistence->loadObject(*mConfiguration, CConditionSetDescriptorList::kClassName)) {
        CCVI::getTraceArea().traceText(TCSI::eTraceError, "Failed to load CCV Conditionsets");
        return false;
    }
    if (!mConfiguration->validate()) {
        CCVI::getTraceArea().traceText(TCSI::eTraceError, "ConditionSets are containing invalid Condition-Strings!");
        return false;
    }
    return true;
}

void CCCVMGR::doInitialize(SYMI::CConfirmationTokenPtr) {}

void CCCVMGR::doTerminate()
{
    // Reverse order of creation: the message handler has to go before the configuration it points
    // to.
    mThreadlessHandler.reset();
    mNeedleLoader.reset();
    mStitchplateLoader.reset();
    mSewingToolHandler.reset();
    mMsgHandler.reset();
    mConfiguration.reset();
    mServers.reset();
}

} // namespace CCV
