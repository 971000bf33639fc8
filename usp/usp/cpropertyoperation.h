#pragma once

#include "usp/usp/creferencingoperation.h"

#include <cstdint>
#include <string>

namespace USP {

// The value of a property (by parameter id) of the referenced element.
// Stored as "Child" (the pointer) and "ParameterId". The parameter found at
// the last resolution is kept, counted.
class CPropertyOperation : public CReferencingOperation {
public:
    static constexpr const char* kDescription = "returns the value of a property of an element";

    CPropertyOperation() = default;

    const char* getClassName() const override;
    void describe(SERI::ISerContext& sink) override;
    const std::string& getDescription() override;
    std::int32_t getType() const override;
    // The referenced element's own property of the id, or null.
    PARI::CParameterPtr getParameter() override;
    // The property's effective value; false when it holds none.
    bool getValue(double& out) override;
    bool isComplete() override;
    // The id is taken from getParameter(), which must give a parameter.
    RcOperandPtr clone() const override;
    // Also takes the parameter again: the element's reference property of
    // the id when it has one, else its own property. True only when the
    // element resolved and a parameter is kept.
    bool resolveReferenceInformation(
        const CElementPointer& position, const CElementPointer& other, bool move, bool mirror) override;
    // False without a kept parameter, and the id becomes -1.
    bool resolveReverseReferenceInformation() override;

    std::int32_t getParameterId() const { return mParameterId; }
    void setParameterId(std::int32_t id) { mParameterId = id; }
    const PARI::CParameterPtr& getCachedParameter() const { return mCachedParameter; }

private:
    std::int32_t mParameterId = -1;
    PARI::CParameterPtr mCachedParameter;
};

} // namespace USP
