#pragma once

#include "trace/seri/isercontext.h"

#include <string>

namespace SERI {

class IStreamer;

// The sink of one attribute scope of the XML reader: the element it
// belongs to, and the streamer the attributes go to.
class CXmlReaderContext : public ISerContext {
public:
    CXmlReaderContext(const std::string& elementName, IStreamer* streamer)
        : mElementName(elementName)
        , mStreamer(streamer)
    {
    }

    const std::string& getElementName() const { return mElementName; }
    void setElementName(const std::string& name) { mElementName = name; }

    void addObject(IComplexType& object) override;
    void addCollection(ICollectionAttribute& collection) override;
    void addComplexAttribute(CComplexAttribute& attribute) override;
    void addSimpleAttribute(ISimpleAttribute& attribute) override;

private:
    std::string mElementName;
    IStreamer* mStreamer;
};

} // namespace SERI
