/*
 * Keeps two separate maps from parameter id to link, one for control inputs and one for state
 * outputs. They are filled either from the built-in default rows or from clones of given parameter
 * sets, and both ways end in addLink(), which wraps each parameter in a new link. The getters only
 * read the maps.
 */
#include "usp/usp/cmachinedefaultfactory.h"

#include "parameters/pari/iparameterset.h"
#include "usp/usp/uspdefaults.h"

namespace USP {

CMachineDefaultFactory::CMachineDefaultFactory() { restoreDefaultLinks(); }

CMachineDefaultFactory::~CMachineDefaultFactory() { removeAllLinks(); }

void CMachineDefaultFactory::getControlInputIds(PARI::CParamIdKeySet& ids) const { collectIds(mControlInputs, ids); }

void CMachineDefaultFactory::getStateOutputIds(PARI::CParamIdKeySet& ids) const { collectIds(mStateOutputs, ids); }

RcMachineControlLinkPtr CMachineDefaultFactory::getControlInputLink(PARI::PARAM_ID id) const
{
    return find(mControlInputs, id);
}

RcMachineControlLinkPtr CMachineDefaultFactory::getStateOutputLink(PARI::PARAM_ID id) const
{
    return find(mStateOutputs, id);
}

void CMachineDefaultFactory::setDefaultLinks(
    const PARI::IParameterSet& controlInputs, const PARI::IParameterSet& stateOutputs)
{
    // Has to come first: addLink() keeps a link already present, so an old link would win over a
    // new parameter with the same id.
    removeAllLinks();
    addClones(mControlInputs, controlInputs);
    addClones(mStateOutputs, stateOutputs);
}

void CMachineDefaultFactory::restoreDefaultLinks()
{
    removeAllLinks();
    for (const CDefaultPropertyRow& row : generated::kControlInputDefaults)
        addLink(mControlInputs, createDefaultParameter(row));
    for (const CDefaultPropertyRow& row : generated::kStateOutputDefaults)
        addLink(mStateOutputs, createDefaultParameter(row));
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
    // An id that is not in the map gives an empty handle and no report, so callers test the
    // result.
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
    // The links get clones, so the given set keeps its own members.
    for (const auto& [id, member] : set.getMembers())
        addLink(links, member->clone());
}

void CMachineDefaultFactory::removeAllLinks()
{
    mControlInputs.clear();
    mStateOutputs.clear();
}

} // namespace USP
