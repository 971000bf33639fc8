#include "frame/bti/itypedwriter.h"

namespace BTI {

ITypedWriter::~ITypedWriter() = default;

ITypedWriter& ITypedWriter::writeText(const char* text)
{
    return writeString(text != nullptr ? std::string(text) : std::string());
}

ITypedWriter& ITypedWriter::writeBool(bool value) { return writeShort(static_cast<std::int16_t>(value ? 1 : 0)); }

} // namespace BTI
