/*
 * Forwards each add call straight to the matching stream call of the streamer given at
 * construction; that pointer is neither checked nor owned, so it must be non-null and outlive the
 * context.
 */
#include "trace/seri/cxmlreadercontext.h"

#include "trace/seri/istreamer.h"

namespace SERI {

void CXmlReaderContext::addObject(IComplexType& object) { mStreamer->streamObject(object); }

void CXmlReaderContext::addCollection(ICollectionAttribute& collection) { mStreamer->streamCollection(collection); }

void CXmlReaderContext::addComplexAttribute(CComplexAttribute& attribute)
{
    mStreamer->streamComplexAttribute(attribute);
}

void CXmlReaderContext::addSimpleAttribute(ISimpleAttribute& attribute) { mStreamer->streamSimpleAttribute(attribute); }

} // namespace SERI
