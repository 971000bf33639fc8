/*
 * Loads the parameter set stored under a thread's name and sends its contents on, either when a
 * change of ZEL_TTA_CURRENT_THREAD is requested or in the calibrate step with that parameter's
 * latest value. Both ways meet in loadThreadSet, which sends only after a successful load.
 */
#include "thread/ttang1/cthreadhandler.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"

namespace TTANG1 {

namespace {

    // A null parameter, a missing value and a value that is no string all give an empty name.
    std::string textOf(const PARI::CParameterPtr& parameter)
    {
        PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        return value != nullptr && value->isString() ? value->getString() : std::string();
    }

} // namespace

CThreadHandler::CThreadHandler() { listenToParameter(PARI::ZEL_TTA_CURRENT_THREAD, true); }

CThreadHandler::~CThreadHandler() { listenToParameter(PARI::ZEL_TTA_CURRENT_THREAD, false); }

void CThreadHandler::loadThread(SYMI::CConfirmationTokenPtr token)
{
    loadThreadSet(textOf(PARI::getParameter(PARI::ZEL_TTA_CURRENT_THREAD)));
    token.reset();
}

bool CThreadHandler::loadThreadSet(const std::string& name)
{
    auto set = std::make_unique<PARI::CParamSetPacker>(kSetPrefix + name);
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool loaded = persistence != nullptr && persistence->loadObject(*set);
    if (loaded)
        sendAll(set->getParamSet());
    // Replaces the previous set even when the load failed.
    mLastSet = std::move(set);
    return loaded;
}

void CThreadHandler::onMessage(const PARI::CMsgPARChangeParameter& message)
{
    const std::string name = textOf(message.getParameter());
    if (!loadThreadSet(name))
        return;
    // Sent only after the set itself, so a name without a stored set is not announced as the
    // current thread.
    send(PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_TTA_CURRENT_THREAD, new PARI::CVariant(name))));
}

} // namespace TTANG1
