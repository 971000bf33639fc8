#include "links/adx/cdataexchangemgr.h"

#include "links/adx/cservice.h"
#include "links/adx/storecommands.h"
#include "persistence/sddi/idevicemgr.h"

namespace ADX {

CDataExchangeMGR::CDataExchangeMGR() = default;

CDataExchangeMGR::~CDataExchangeMGR()
{
    mService.reset();
    CCmdStoreFile::CDesignLoader::deleteAll();
    ADXI::IDataExchangeMGR::clearInstance(this);
}

bool CDataExchangeMGR::doResolveRelations() { return SDDI::IDeviceMGR::getInstance() != nullptr; }

void CDataExchangeMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    mService = std::make_unique<CService>(getThread());
    mService->setManager(this);
    mService->queueMachineState(0);
    token.reset();
}

void CDataExchangeMGR::doCalibrate(SYMI::CConfirmationTokenPtr token) { token.reset(); }

void CDataExchangeMGR::doPostCalibrate(SYMI::CConfirmationTokenPtr token) { token.reset(); }

void CDataExchangeMGR::doPrepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    // Loaders whose device or entry never answered.
    CCmdStoreFile::CDesignLoader::deleteAll();
    token.reset();
}

void CDataExchangeMGR::doStart()
{
    if (mService != nullptr)
        mService->start();
}

void CDataExchangeMGR::doEnterAnyRunMode(
    SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token)
{
    if (mService != nullptr)
        mService->setRunMode(static_cast<int>(runMode), static_cast<int>(subMode));
    token.reset();
}

} // namespace ADX
