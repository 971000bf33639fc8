#pragma once

namespace SERI {

class IComplexType;

// Creation of serialisable objects by class name.
class IComplexTypeFactory {
public:
    virtual ~IComplexTypeFactory() = default;
    // A new object owned by the caller, or nullptr when the name is unknown.
    virtual IComplexType* create(const char* className) = 0;
};

} // namespace SERI
