#pragma once

#include "trace/seri/cstreamerbase.h"

#include <cstdint>
#include <string>
#include <string_view>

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
    // "<name" and "</name>\r\n", written piece by piece: no text is put
    // together for them.
    void openTag(std::string_view name);
    void closeTag(std::string_view name);

    std::int32_t mDepth = 0;
};

} // namespace SERI
