#pragma once

// For tests only: a pattern as the stored form has it (title, properties,
// its segments as "Child") and an element factory that makes it beside
// combinations, pattern references, test segments and actions.

#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/isercontext.h"
#include "usp/testing/celementtest.h"
#include "usp/usp/aadvancedelement.h"
#include "usp/usp/ccombination.h"
#include "usp/usp/cpatternreference.h"

#include <cstdint>
#include <string>

namespace USP::test {

// A pattern as the stored form has it: title, properties and its
// segments as "Child", with an object id.
class CStoredPattern : public AAdvancedElement {
public:
    explicit CStoredPattern(IElementFactory* factory)
        : AAdvancedElement(factory, 0.0F, 0.0F, "(pattern)")
    {
    }
    const char* getClassName() const override { return "Pattern"; }
    void describe(SERI::ISerContext& sink) override
    {
        SERI::CSimpleAttribute<std::string> title("Title", getTitleSlot());
        sink.addSimpleAttribute(title);
        SERI::CComplexAttribute property("Property", getPropertySetSlot(), getElementFactory());
        sink.addComplexAttribute(property);
        children().describeElements(sink, "Child");
    }
    void readFrom(SERI::IInputStreamer& streamer) override
    {
        SERI::ISerContext& sink = streamer.beginAttributes();
        describe(sink);
        streamer.endAttributes();
        retainChildren();
    }
    std::uint16_t getObjectId() const override { return mId; }
    void setObjectId(std::uint16_t id) override { mId = id; }
    std::int32_t getType() const override { return 2; }
    RcElementPtr makeDeepCopy() const override
    {
        RcElementPtr copy(new CStoredPattern(getElementFactory()));
        std::string title;
        getTitle(title);
        copy->setTitle(title + " copy");
        return copy;
    }
    bool checkProcessed() override { return true; }
    bool resetCounters(std::int32_t) override { return true; }
    bool hasSidewayMotion() const override { return false; }

protected:
    bool doPrepare() override { return true; }
    bool doUnprepare() override { return true; }

private:
    std::uint16_t mId = 0;
};

class CPackerFactory : public test::CLevelFactory {
public:
    SERI::IComplexType* create(const char* name) override
    {
        const std::string n = name;
        if (n == "Pattern")
            return new CStoredPattern(this);
        if (n == "Combination")
            return createCombination();
        if (n == "PatternReference")
            return createPatternReference();
        return CLevelFactory::create(name);
    }
    CCombination* createCombination() override { return new CCombination(this); }
    CPatternReference* createPatternReference() override { return new CPatternReference(this); }
};

} // namespace USP::test
