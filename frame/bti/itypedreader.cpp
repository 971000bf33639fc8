#include "frame/bti/itypedreader.h"

namespace BTI {

ITypedReader::~ITypedReader() = default;

ITypedReader& ITypedReader::readBool(bool& value)
{
    std::int16_t raw = 0;
    readShort(raw);
    value = raw != 0;
    return *this;
}

} // namespace BTI
