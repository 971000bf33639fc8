#pragma once

// CAction: level 4 of the element tree, one stitch. It has no children. The
// operations are declared here; the action's builder defines them.
//
// | thing              | replaced name                  | name used                                   |
// |--------------------|--------------------------------|---------------------------------------------|
// | stored attributes  | "X", "Y", "Property", "FFX"    | "X", "Y", "FFX", "npx", "npy", "Property"   |
// |                    |                                | in this order; "FFX", "npx" and "npy" are   |
// |                    |                                | optional (0 when absent)                    |
//
// X is the step in x from the previous action, Y the feed; the values are
// single precision.

#include "usp/usp/aelement.h"

#include <cstdint>
#include <string>

namespace USP {

class CAction : public AElement {
public:
    CAction(IElementFactory* factory, float x, float y, bool flag);
    ~CAction() override;

    const char* getClassName() const override;
    void describe(SERI::ISerContext& sink) override;
    std::int32_t getType() const override;
    RcElementPtr makeDeepCopy() const override;
    // "AElement::addChild()  Actions haben keine Childs!!"
    void addChild(AElement* child) override;
    void collectActions(CElementVector& actions) override;
    // "action (const title)".
    void getTitle(std::string& out) const override;
    void setTitle(const std::string& title) override;
    bool checkProcessed() override;

    float getX() const;
    float getY() const;
    float getFFX() const;
    void setX(float x);
    void setY(float y);
    void setFFX(float ffx);
    float getNpx() const;
    // Stored as single precision.
    void setNpx(double npx);
    float getNpy() const;
    void setNpy(double npy);

protected:
    bool doPrepare() override;
    bool doUnprepare() override;
};

} // namespace USP
