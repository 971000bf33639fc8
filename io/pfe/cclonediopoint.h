#pragma once

#include "io/pfe/cexpression.h"

namespace IOPI {
class IIOPoint;
}

namespace PFE {

// Makes an emulated IO point known under a second name: the registry holds
// the same point under both, so both names reach one object and value. Its
// own value is 0.
class CClonedIOPoint : public CExpression {
public:
    ~CClonedIOPoint() override;
    const char* getClassName() const override { return "ClonedIOPoint"; }
    void resolveOperands() override;
    // The point id of the cloned point.
    std::string getCloneOf() const override { return mClonedPointId; }
    void registerIOPoints() override;
    double calculate() override { return 0.0; }

    const std::string& getPointId() const { return mPointId; }

private:
    std::string mCloneOf;
    std::string mPointId;
    std::string mClonedPointId = "abc";
    // The point registered under PointId, to take it out again.
    IOPI::IIOPoint* mRegistered = nullptr;
};

} // namespace PFE
