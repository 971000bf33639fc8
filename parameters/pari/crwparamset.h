#pragma once

#include "parameters/pari/iparameterset.h"

#include <cstddef>
#include <cstdint>

namespace MMU {
class CPagedPool;
}

namespace PARI {

// A parameter set that owns private copies: what it is given it clones.
class CRwParamSet : public IParameterSet {
public:
    CRwParamSet() = default;
    // Holds clones of the other's members.
    CRwParamSet(const CRwParamSet& other);
    CRwParamSet& operator=(const CRwParamSet& other);
    ~CRwParamSet() override = default;

    static void* operator new(std::size_t size);
    static void operator delete(void* block);
    static MMU::CPagedPool& getPagedPool();

    using IParameterSet::addParameter;
    // Inserts a clone.
    void addParameter(CParameter* parameter) override;
    IParameterSet& merge(IParameterSet& other, IParameterSet& replaced) override;

    // Inserts the parameter itself.
    void insertShared(CParameter* parameter);
    void insertShared(const CParameterPtr& parameter) { insertShared(parameter.get()); }

    // The member at the iterator, then one on.
    virtual CParameterPtr getNext();
    virtual CParameterPtr getParameter(PARAM_ID id) const;
    // A clone of the member, or null.
    virtual CParameterPtr getParameterCopy(PARAM_ID id) const;

    // Clears the layer of the member of id (every member for -1); each
    // member that lost a value goes to the target.
    void clearLayerOf(std::int32_t layer, IParameterSet& target, PARAM_ID id);
    // The same for every member whose flags share a bit with the mask.
    void clearLayerByScope(std::int32_t layer, IParameterSet& target, std::uint32_t mask);
    // The member of the given parameter's id takes a copy of the given
    // effective value as its Temp value; the member or null.
    CParameterPtr updateFromParameter(CParameter* given);
    // The member of the given parameter's id takes the sum of both
    // effective values as its Temp value when both are numeric; the member
    // or null.
    CParameterPtr addToValue(CParameter* given);
    // Every member with a Temp value takes a copy of its effective value as
    // User value and goes to the target; the Temp value stays.
    void commitTempToUser(IParameterSet& target);

private:
    // The member of the given parameter's id, or null.
    CParameter* memberOf(const CParameter* given) const;
};

} // namespace PARI
