#include "trace/seri/cxmlreadercontext.h"

#include "trace/seri/istreamer.h"

namespace SERI {

void CXmlReaderContext::addObject(IComplexType& object)
{
    m_streamer->streamObject(object);
}

void CXmlReaderContext::addCollection(ICollectionAttribute& collection)
{
    m_streamer->streamCollection(collection);
}

void CXmlReaderContext::addComplexAttribute(CComplexAttribute& attribute)
{
    m_streamer->streamComplexAttribute(attribute);
}

void CXmlReaderContext::addSimpleAttribute(ISimpleAttribute& attribute)
{
    m_streamer->streamSimpleAttribute(attribute);
}

} // namespace SERI
