#pragma once

#include "usp/usp/cmachinecontrollink.h"
#include "usp/usp/imachinedefaultfactory.h"

#include <cstdint>
#include <map>

namespace USP {

// The built-in machine control links (full from construction on), or the
// ones built from the sets last given. Links handed out stay valid after a
// replacement while their holders keep them.
class CMachineDefaultFactory : public IMachineDefaultFactory {
public:
    CMachineDefaultFactory();
    ~CMachineDefaultFactory() override;
    CMachineDefaultFactory(const CMachineDefaultFactory&) = delete;
    CMachineDefaultFactory& operator=(const CMachineDefaultFactory&) = delete;

    void getControlInputIds(PARI::CParamIdKeySet& ids) const override;
    void getStateOutputIds(PARI::CParamIdKeySet& ids) const override;
    RcMachineControlLinkPtr getControlInputLink(PARI::PARAM_ID id) const override;
    RcMachineControlLinkPtr getStateOutputLink(PARI::PARAM_ID id) const override;
    void setDefaultLinks(const PARI::IParameterSet& controlInputs, const PARI::IParameterSet& stateOutputs) override;
    void restoreDefaultLinks() override;

private:
    using TLinks = std::map<std::int32_t, RcMachineControlLinkPtr>;

    static void collectIds(const TLinks& links, PARI::CParamIdKeySet& ids);
    static RcMachineControlLinkPtr find(const TLinks& links, PARI::PARAM_ID id);
    // Under the parameter's id; an id already there keeps its first link.
    static void addLink(TLinks& links, PARI::CParameter* parameter);
    static void addClones(TLinks& links, const PARI::IParameterSet& set);
    void removeAllLinks();

    TLinks mControlInputs;
    TLinks mStateOutputs;
};

} // namespace USP
