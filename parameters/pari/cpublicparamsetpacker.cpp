#include "parameters/pari/cpublicparamsetpacker.h"

#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/paritrace.h"
#include "persistence/plai/caccesssynch.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>

namespace PARI {

CPublicParamSetPacker::CParamSetMsgHandler::CParamSetMsgHandler(CParamSetPacker& packer, CPublicParamSetPacker& owner)
    : mPacker(packer)
    , mOwner(owner)
{
}

void CPublicParamSetPacker::CParamSetMsgHandler::onMessage(const CMsgPARChangeParameter& message)
{
    onMsgPARChangeParameter(message.getParameter());
}

void CPublicParamSetPacker::CParamSetMsgHandler::onMessage(const CMsgPARResetParameterToFactory& message)
{
    onMsgPARResetParameterToFactory(message.getAppScope());
}

void CPublicParamSetPacker::CParamSetMsgHandler::onMessage(const CMsgPARClearParameterLayer& message)
{
    onMsgPARClearParameterLayer(message.getLayer());
}

void CPublicParamSetPacker::CParamSetMsgHandler::onMessage(const CMsgPARSaveParameterSettings&)
{
    onMsgPARSaveParameterSettings();
}

void CPublicParamSetPacker::CParamSetMsgHandler::onMsgPARChangeParameter(const CParameterPtr& requested)
{
    if (!requested || !mPacker.getParamSet().contains(requested->getId()))
        return;
    const PARAM_ID id = requested->getId();
    CParameterPtr applied = requested;
    // Every hook is asked: a later one may still put a value in place of a refusal.
    for (CPublicParamSetPackerCB* callback : mOwner.mCallbacks)
        applied = callback->onChangeRequest(applied);
    // A request read from outside may hold no value at all: nothing to apply.
    if (applied && applied->getValue(LAYER_TEMP, true) == nullptr) {
        traceError("ParameterSet " + mPacker.getName() + ": change request of " + getParameterName(id)
            + " without a value refused");
        applied.reset();
    }
    if (applied)
        mPacker.setTempFromParameter(applied.get());
    const CParameterPtr member = mPacker.getParameter(id);
    if (!member)
        return;
    CMsgPARParameterChangedSender::send(member);
    for (CPublicParamSetPackerCB* callback : mOwner.mCallbacks)
        callback->onParameterChanged(member.get());
    if (mOwner.mStoreOnChange)
        mOwner.storeNow();
}

void CPublicParamSetPacker::CParamSetMsgHandler::onMsgPARClearParameterLayer(std::int32_t layer)
{
    // The Default layer is never cleared.
    if (layer != LAYER_USER && layer != LAYER_TEMP)
        return;
    CRwParamSet cleared;
    for (const auto& entry : mPacker.getParamSet().getMembers()) {
        // Named, not bound: a lambda captures a variable, never a binding.
        const auto key = entry.first;
        const auto& member = entry.second;
        if (!member->hasLayerValue(layer))
            continue;
        const bool accepted = std::all_of(mOwner.mCallbacks.begin(), mOwner.mCallbacks.end(),
            [&](CPublicParamSetPackerCB* cb) { return cb->acceptClearLayer(member, layer); });
        if (!accepted)
            continue;
        bool removed = false;
        const CParameterPtr changed = mPacker.clearLayerOfId(static_cast<PARAM_ID>(key), layer, removed);
        if (removed && changed)
            cleared.insertShared(changed);
    }
    if (cleared.getSize() == 0)
        return;
    CMsgPARParameterChangedSender::sendAll(cleared);
    mOwner.notifyCallbacks(cleared);
}

void CPublicParamSetPacker::CParamSetMsgHandler::onMsgPARResetParameterToFactory(std::int32_t scope)
{
    CRwParamSet cleared;
    mPacker.resetScope(cleared, static_cast<std::uint32_t>(scope));
    if (cleared.getSize() == 0)
        return;
    if (mOwner.isStoreAllowed())
        mOwner.store();
    CMsgPARParameterChangedSender::sendAll(cleared);
    mOwner.notifyCallbacks(cleared);
}

void CPublicParamSetPacker::CParamSetMsgHandler::onMsgPARSaveParameterSettings() { mOwner.storeNow(); }

CPublicParamSetPacker::CPublicParamSetPacker(const std::string& name)
    : mPacker(std::make_unique<CParamSetPacker>(name))
    , mHandler(std::make_unique<CParamSetMsgHandler>(*mPacker, *this))
{
}

CPublicParamSetPacker::~CPublicParamSetPacker()
{
    mHandler.reset();
    mPacker.reset();
}

bool CPublicParamSetPacker::loadAndPublish()
{
    if (!mStorable)
        TCSI::assertFailed("cpublicparamsetpacker", __LINE__);
    bool loaded = false;
    if (PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance())
        loaded = persistence->loadObject(*mPacker, mPacker->getClassName());
    CRwParamSet& set = mPacker->getParamSet();
    for (const auto& [key, member] : set.getMembers())
        mHandler->listenToParameter(key, true);
    mHandler->CMsgPARParameterChangedSender::sendAll(set);
    return loaded;
}

void CPublicParamSetPacker::addCallback(CPublicParamSetPackerCB* callback)
{
    if (callback != nullptr && std::find(mCallbacks.begin(), mCallbacks.end(), callback) == mCallbacks.end())
        mCallbacks.push_back(callback);
}

void CPublicParamSetPacker::removeCallback(CPublicParamSetPackerCB* callback) { std::erase(mCallbacks, callback); }

bool CPublicParamSetPacker::isStoreAllowed()
{
    for (CPublicParamSetPackerCB* callback : mCallbacks) {
        if (!callback->isStoreAllowed())
            return false;
    }
    return mStorable;
}

bool CPublicParamSetPacker::store()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    bool stored = false;
    if (persistence != nullptr) {
        PLAI::CAccessSynch synch;
        persistence->storeObject(*mPacker, &synch);
        synch.waitForCompletion();
        stored = synch.isSuccess();
    }
    // What is not stored is still to be stored.
    if (!stored)
        mPacker->setChanged(true);
    return stored;
}

bool CPublicParamSetPacker::storeNow()
{
    if (!mPacker->isChanged())
        return true;
    CRwParamSet changed;
    mPacker->commitTempToUser(changed);
    mPacker->clearLayer(LAYER_TEMP, changed);
    // Held back by the owner is no failure.
    if (!isStoreAllowed())
        return true;
    return store();
}

void CPublicParamSetPacker::notifyCallbacks(const IParameterSet& changed)
{
    for (const auto& [key, parameter] : changed.getMembers()) {
        for (CPublicParamSetPackerCB* callback : mCallbacks)
            callback->onParameterChanged(parameter);
    }
    if (mStoreOnChange)
        storeNow();
}

} // namespace PARI
