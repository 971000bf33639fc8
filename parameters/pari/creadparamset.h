#pragma once

#include "parameters/pari/iparameterset.h"

#include <cstddef>

namespace MMU {
class CPagedPool;
}

namespace PARI {

// A parameter set that shares the parameter objects it is given.
class CReadParamSet : public IParameterSet {
public:
    CReadParamSet() = default;
    // Shares the other's members and takes its object id.
    CReadParamSet(const CReadParamSet& other);
    CReadParamSet& operator=(const CReadParamSet& other);
    ~CReadParamSet() override = default;

    // Objects of this class come from its paged pool; a larger subclass
    // takes the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);
    static MMU::CPagedPool& getPagedPool();

    // Shares the other set's members (nothing on itself).
    void assign(const IParameterSet& other);

    using IParameterSet::addParameter;
    // Inserts the parameter itself.
    void addParameter(CParameter* parameter) override;
    void addParameterRef(const CParameterPtr& parameter);
    IParameterSet& merge(IParameterSet& other, IParameterSet& replaced) override;
};

} // namespace PARI
