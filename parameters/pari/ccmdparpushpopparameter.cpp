#include "parameters/pari/ccmdparpushpopparameter.h"

#include "messaging/cmdi/ccmdsession.h"
#include "parameters/pari/cparamsetpacker.h"
#include "persistence/plai/ipersistencemgr.h"

namespace PARI {

// ---- CCmdPARPushPopParameter --------------------------------------------------

void CCmdPARPushPopParameter::readFrom(SERI::IInputStreamer& streamer) { readResolved(streamer, mName, true); }

void CCmdPARPushPopParameter::doExecute()
{
    if (failUnresolved(mName))
        return;
    CMDI::CCmdSession& session = *getSession();
    auto* store = session.findContext<CContext>();
    if (store == nullptr) {
        store = new CContext();
        session.addContext(store);
    }
    std::list<CParameterPtr>& values = store->getValues();
    if (mPush) {
        values.push_back(getParameter(mId));
        notifySuccessful();
        return;
    }
    for (auto entry = values.begin(); entry != values.end(); ++entry) {
        if (entry->isNull() || (*entry)->getId() != mId)
            continue;
        const CParameterPtr kept = *entry;
        values.erase(entry);
        store->send(kept);
        notifySuccessful();
        return;
    }
    notifyFailed();
}

// ---- CCmdPARSendParamSet ------------------------------------------------------

void CCmdPARSendParamSet::doExecute()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr) {
        notifyFailed();
        return;
    }
    CParamSetPacker packer(mName);
    if (!persistence->loadObject(packer)) {
        notifyFailed();
        return;
    }
    sendAll(packer.getParamSet());
    notifySuccessful();
}

} // namespace PARI
