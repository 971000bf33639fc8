#include "parameters/pari/cpublicparamsetpacker.h"

#include "persistence/plai/caccesssynch.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>

namespace PARI {

CPublicParamSetPacker::CParamSetMsgHandler::CParamSetMsgHandler(CParamSetPacker& packer,
                                                                CPublicParamSetPacker& owner)
    : m_packer(packer), m_owner(owner)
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
    if (!requested || !m_packer.getParamSet().contains(requested->getId()))
        return;
    const PARAM_ID id = requested->getId();
    CParameterPtr applied = requested;
    for (CPublicParamSetPackerCB* callback : m_owner.m_callbacks) {
        applied = callback->onChangeRequest(applied);
        if (!applied)
            break;
    }
    if (applied)
        m_packer.setTempFromParameter(applied.get());
    const CParameterPtr member = m_packer.getParameter(id);
    if (!member)
        return;
    CMsgPARParameterChangedSender::send(member);
    for (CPublicParamSetPackerCB* callback : m_owner.m_callbacks)
        callback->onParameterChanged(member.get());
    if (m_owner.m_storeOnChange)
        m_owner.storeNow();
}

void CPublicParamSetPacker::CParamSetMsgHandler::onMsgPARClearParameterLayer(std::int32_t layer)
{
    // The Default layer is never cleared.
    if (layer != LAYER_USER && layer != LAYER_TEMP)
        return;
    CRwParamSet cleared;
    for (const auto& [key, member] : m_packer.getParamSet().getMembers()) {
        if (!member->hasLayerValue(layer))
            continue;
        const bool accepted = std::all_of(m_owner.m_callbacks.begin(), m_owner.m_callbacks.end(),
                                          [&](CPublicParamSetPackerCB* cb) { return cb->acceptClearLayer(member, layer); });
        if (!accepted)
            continue;
        bool removed = false;
        const CParameterPtr changed = m_packer.clearLayerOfId(static_cast<PARAM_ID>(key), layer, removed);
        if (removed && changed)
            cleared.insertShared(changed);
    }
    if (cleared.getSize() == 0)
        return;
    CMsgPARParameterChangedSender::sendAll(cleared);
    m_owner.notifyCallbacks(cleared);
}

void CPublicParamSetPacker::CParamSetMsgHandler::onMsgPARResetParameterToFactory(std::int32_t scope)
{
    CRwParamSet cleared;
    m_packer.resetScope(cleared, static_cast<std::uint32_t>(scope));
    if (cleared.getSize() == 0)
        return;
    if (m_owner.isStoreAllowed())
        m_owner.store();
    CMsgPARParameterChangedSender::sendAll(cleared);
    m_owner.notifyCallbacks(cleared);
}

void CPublicParamSetPacker::CParamSetMsgHandler::onMsgPARSaveParameterSettings()
{
    m_owner.storeNow();
}

CPublicParamSetPacker::CPublicParamSetPacker(const std::string& name)
    : m_packer(std::make_unique<CParamSetPacker>(name)),
      m_handler(std::make_unique<CParamSetMsgHandler>(*m_packer, *this))
{
}

CPublicParamSetPacker::~CPublicParamSetPacker()
{
    m_handler.reset();
    m_packer.reset();
}

bool CPublicParamSetPacker::loadAndPublish()
{
    if (!m_storable)
        TCSI::assertFailed("cpublicparamsetpacker", __LINE__);
    bool loaded = false;
    if (PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance())
        loaded = persistence->loadObject(*m_packer, m_packer->getClassName());
    CRwParamSet& set = m_packer->getParamSet();
    for (const auto& [key, member] : set.getMembers())
        m_handler->listenToParameter(key, true);
    m_handler->CMsgPARParameterChangedSender::sendAll(set);
    return loaded;
}

void CPublicParamSetPacker::addCallback(CPublicParamSetPackerCB* callback)
{
    if (callback != nullptr && std::find(m_callbacks.begin(), m_callbacks.end(), callback) == m_callbacks.end())
        m_callbacks.push_back(callback);
}

void CPublicParamSetPacker::removeCallback(CPublicParamSetPackerCB* callback)
{
    std::erase(m_callbacks, callback);
}

bool CPublicParamSetPacker::isStoreAllowed()
{
    for (CPublicParamSetPackerCB* callback : m_callbacks) {
        if (!callback->isStoreAllowed())
            return false;
    }
    return m_storable;
}

bool CPublicParamSetPacker::store()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    bool stored = false;
    if (persistence != nullptr) {
        PLAI::CAccessSynch synch;
        persistence->storeObject(*m_packer, &synch);
        synch.waitForCompletion();
        stored = synch.isSuccess();
    }
    // What is not stored is still to be stored.
    if (!stored)
        m_packer->setChanged(true);
    return stored;
}

bool CPublicParamSetPacker::storeNow()
{
    if (!m_packer->isChanged())
        return true;
    CRwParamSet changed;
    m_packer->commitTempToUser(changed);
    m_packer->clearLayer(LAYER_TEMP, changed);
    if (!isStoreAllowed())
        return false;
    return store();
}

void CPublicParamSetPacker::notifyCallbacks(const IParameterSet& changed)
{
    for (const auto& [key, parameter] : changed.getMembers()) {
        for (CPublicParamSetPackerCB* callback : m_callbacks)
            callback->onParameterChanged(parameter);
    }
    if (m_storeOnChange)
        storeNow();
}

} // namespace PARI
