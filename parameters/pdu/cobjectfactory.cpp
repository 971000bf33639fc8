/*
 * Creates correction table pairs from the class name found in a stream, through one shared factory
 * and a sorted list of creators.
 */
#include "parameters/pdu/cobjectfactory.h"

#include "parameters/pdu/ccorrectiontable.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/seritrace.h"

#include <algorithm>
#include <string>

namespace PDU {

CObjectFactory& CObjectFactory::getInstance()
{
    // Lives until process exit; the first call may come from any thread.
    static CObjectFactory* const instance = new CObjectFactory();
    return *instance;
}

CObjectFactory::CObjectFactory()
    : mCreators { { &SERI::createInstance<CCorrectionTable::CKeyValuePair>,
        CCorrectionTable::CKeyValuePair::kClassName } }
{
    // create searches by bisection, so the list must be sorted before the first look-up, also when
    // creators are added.
    std::sort(mCreators.begin(), mCreators.end());
}

SERI::IComplexType* CObjectFactory::create(const char* className)
{
    const char* name = className != nullptr ? className : "";
    // lower_bound yields the first record not below the name, which may be a greater one; the
    // second comparison accepts only an exact match.
    const auto found = std::lower_bound(mCreators.begin(), mCreators.end(), name);
    if (found != mCreators.end() && !(name < *found))
        return found->create();
    SERI::traceText(
        TCSI::eTraceError, std::string("PDU::CObjectFactory: no class creator registered for class: ") + name);
    return nullptr;
}

} // namespace PDU
