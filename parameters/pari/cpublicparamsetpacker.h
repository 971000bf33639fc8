#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparclearparameterlayer.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cmsgparresetparametertofactory.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "parameters/pari/cparamsetpacker.h"

#include <memory>
#include <string>
#include <vector>

namespace PARI {

// The public parameter set of a component: the packer stored through the
// persistence manager, and a handler on the owner's thread that answers the
// parameter messages for the set's members and publishes every change.
class CPublicParamSetPacker : public CParameter::CParameterCB {
public:
    // The owner's hooks; not owned.
    class CPublicParamSetPackerCB {
    public:
        virtual ~CPublicParamSetPackerCB() = default;
        // The parameter to apply in place of the requested one; null
        // refuses the request.
        virtual CParameterPtr onChangeRequest(const CParameterPtr& requested) { return requested; }
        virtual bool acceptClearLayer(CParameter* /*parameter*/, std::int32_t /*layer*/) { return true; }
        virtual void onParameterChanged(CParameter* /*parameter*/) {}
        virtual bool isStoreAllowed() { return true; }
    };

    // The receivers of the parameter messages, on the thread that builds
    // the public packer.
    class CParamSetMsgHandler : public CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                                public CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                                public CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver,
                                public CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver,
                                public CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
    public:
        CParamSetMsgHandler(CParamSetPacker& packer, CPublicParamSetPacker& owner);

        void onMessage(const CMsgPARChangeParameter& message) override;
        void onMessage(const CMsgPARResetParameterToFactory& message) override;
        void onMessage(const CMsgPARClearParameterLayer& message) override;
        void onMessage(const CMsgPARSaveParameterSettings& message) override;

        // The change request alone, for the owner's own use.
        void onMsgPARChangeParameter(const CParameterPtr& requested);
        void onMsgPARClearParameterLayer(std::int32_t layer);
        void onMsgPARResetParameterToFactory(std::int32_t scope);
        void onMsgPARSaveParameterSettings();

    private:
        CParamSetPacker& mPacker;
        CPublicParamSetPacker& mOwner;
    };

    explicit CPublicParamSetPacker(const std::string& name);
    ~CPublicParamSetPacker() override;
    CPublicParamSetPacker(const CPublicParamSetPacker&) = delete;
    CPublicParamSetPacker& operator=(const CPublicParamSetPacker&) = delete;

    void onParameterChanged(CParameter*) override {}

    void setStoreOnChange(bool on) { mStoreOnChange = on; }
    void setStorable(bool storable) { mStorable = storable; }
    // Loads the set, listens to the change requests of every member and
    // publishes every member (also when the load failed); the load result.
    bool loadAndPublish();
    CParameterPtr getParameter(PARAM_ID id) const { return mPacker->getParameter(id); }
    void addCallback(CPublicParamSetPackerCB* callback);
    void removeCallback(CPublicParamSetPackerCB* callback);
    bool isStoreAllowed();
    // Commits the Temp values to User and stores the set when it changed,
    // waiting for the store: false only when the store failed.
    // A store that failed leaves the set marked changed.
    bool storeNow();
    void notifyCallbacks(const IParameterSet& changed);

    CParamSetPacker& getPacker() const { return *mPacker; }
    CParamSetMsgHandler& getHandler() const { return *mHandler; }

private:
    friend class CParamSetMsgHandler;
    // Stores the packer and waits: the store's result.
    bool store();

    bool mStoreOnChange = false;
    bool mStorable = true;
    std::unique_ptr<CParamSetPacker> mPacker;
    std::unique_ptr<CParamSetMsgHandler> mHandler;
    std::vector<CPublicParamSetPackerCB*> mCallbacks;
};

} // namespace PARI
