#pragma once

#include "trace/seri/cstreamerbase.h"

#include <cstdint>
#include <string>

namespace SERI {

// Writes objects in the XML form exchanged with PC tools, through a text
// writer (a CStringBufferWriter in practice). Elements are indented by two
// blanks per level and closed by CR LF; strings are quoted with backslash
// escapes; nothing is replaced by entity references.
class CObj2XMLStreamer : public COutputStreamerBase {
public:
    explicit CObj2XMLStreamer(BTI::ITypedWriter* writer, TDeferredList* deferred = nullptr);
    ~CObj2XMLStreamer() override;

    void writeComplexAttribute(CComplexAttribute& attribute) override;
    void writeSimpleAttribute(ISimpleAttribute& attribute) override;
    void writeCollection(ICollectionAttribute& collection) override;
    void writeObject(IComplexType& object) override;

private:
    std::int32_t m_depth = 0;
};

} // namespace SERI
