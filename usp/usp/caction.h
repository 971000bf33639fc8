#pragma once

// CAction: level 4 of the element tree, one stitch. It has no children. The
// operations are declared here; the action's builder defines them.
//
// | thing              | replaced name                  | name used                                   |
// |--------------------|--------------------------------|---------------------------------------------|
// | stored attributes  | "X", "Y", "Property", "FFX"    | "X", "Y", "FFX", "npx", "npy", "Property"   |
// |                    |                                | in this order; "FFX", "npx" and "npy" are   |
// |                    |                                | optional (0 when absent)                    |
// | free label         | getTitle as a string           | getLabel; getTitle answers the constant     |
//
// X is the step in x from the previous action, Y the feed; the values are
// single precision.

#include "usp/usp/aelement.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace MMU {
class CPagedPool;
}

namespace USP {

class CAction : public AElement {
public:
    CAction(IElementFactory* factory, float x, float y, bool flag);
    ~CAction() override;

    // Actions come from a paged pool of their own size; another size is a
    // fault of the program.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);
    static MMU::CPagedPool& getPagedPool();

    // Every stored form writes an id and a version for each object; this
    // level has neither and answers 0 without a report.
    std::uint16_t getObjectId() const override;
    std::int32_t getVersion() const override;
    void setObjectId(std::uint16_t id) override;
    void setVersion(std::int32_t version) override;
    const char* getClassName() const override;
    void describe(SERI::ISerContext& sink) override;
    // The attributes, then the defaults of the level (none).
    void readFrom(SERI::IInputStreamer& streamer) override;
    std::int32_t getType() const override;
    // The X, FFX and Y values and the properties; no label, marker or needle
    // positions.
    RcElementPtr makeDeepCopy() const override;
    // "AElement::addChild()  Actions haben keine Childs!!"
    void addChild(AElement* child) override;
    void collectActions(CElementVector& actions) override;
    // "action (const title)".
    void getTitle(std::string& out) const override;
    // Sets the label.
    void setTitle(const std::string& title) override;
    const std::string& getLabel() const;
    bool checkValues() override;
    // True when prepared; else error 34 naming the action.
    bool checkProcessed() override;
    bool resetCounters(std::int32_t arg) override;
    // Both the point (X, Y).
    CExtentPoint getStartPoint() const override;
    CExtentPoint getEndPoint() const override;
    // The segment's answers; false without one.
    bool hasReferenceX() const override;
    bool hasSidewayMotion() const override;
    bool hasUserSettings() override;
    bool isMarked() const override;

    // The two balance properties as state outputs, and their release.
    virtual bool linkActionBalance();
    virtual bool unlinkActionBalance();

protected:
    bool doPrepare() override;
    bool doUnprepare() override;

private:
    std::string mLabel;
    bool mMarked;
};

} // namespace USP
