#include "usp/usp/cmachinedefaultfactory.h"

#include "parameters/pari/iparameterset.h"
#include "usp/usp/uspdefaults.h"

namespace USP {

CMachineDefaultFactory::CMachineDefaultFactory()
{
    restoreDefaultLinks();
}

CMachineDefaultFactory::~CMachineDefaultFactory()
{
    removeAllLinks();
}

void CMachineDefaultFactory::getControlInputIds(PARI::CParamIdKeySet& ids) const
{
    collectIds(m_controlInputs, ids);
}

void CMachineDefaultFactory::getStateOutputIds(PARI::CParamIdKeySet& ids) const
{
    collectIds(m_stateOutputs, ids);
}

RcMachineControlLinkPtr CMachineDefaultFactory::getControlInputLink(PARI::PARAM_ID id) const
{
    return find(m_controlInputs, id);
}

RcMachineControlLinkPtr CMachineDefaultFactory::getStateOutputLink(PARI::PARAM_ID id) const
{
    return find(m_stateOutputs, id);
}

void CMachineDefaultFactory::setDefaultLinks(const PARI::IParameterSet& controlInputs,
                                             const PARI::IParameterSet& stateOutputs)
{
    removeAllLinks();
    addClones(m_controlInputs, controlInputs);
    addClones(m_stateOutputs, stateOutputs);
}

void CMachineDefaultFactory::restoreDefaultLinks()
{
    removeAllLinks();
    for (const CDefaultPropertyRow& row : generated::kControlInputDefaults)
        addLink(m_controlInputs, createDefaultParameter(row));
    for (const CDefaultPropertyRow& row : generated::kStateOutputDefaults)
        addLink(m_stateOutputs, createDefaultParameter(row));
}

void CMachineDefaultFactory::collectIds(const TLinks& links, PARI::CParamIdKeySet& ids)
{
    ids.clear();
    for (const auto& [id, link] : links)
        ids.insert(id);
}

RcMachineControlLinkPtr CMachineDefaultFactory::find(const TLinks& links, PARI::PARAM_ID id)
{
    const auto found = links.find(id);
    return found != links.end() ? found->second : RcMachineControlLinkPtr();
}

void CMachineDefaultFactory::addLink(TLinks& links, PARI::CParameter* parameter)
{
    // The handle takes the parameter's first reference, so that a parameter
    // not linked goes back.
    const PARI::CParameterPtr handle(parameter);
    if (links.count(handle->getId()) == 0)
        links.emplace(handle->getId(), RcMachineControlLinkPtr(new CMachineControlLink(handle)));
}

void CMachineDefaultFactory::addClones(TLinks& links, const PARI::IParameterSet& set)
{
    for (const auto& [id, member] : set.getMembers())
        addLink(links, member->clone());
}

void CMachineDefaultFactory::removeAllLinks()
{
    m_controlInputs.clear();
    m_stateOutputs.clear();
}

} // namespace USP
