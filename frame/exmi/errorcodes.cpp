/*
 * Searches the table from the front, since it is not sorted by code.
 */
#include "frame/exmi/errorcodes.h"

namespace EXMI {

const char* getErrorCodeName(std::int32_t code)
{
    for (const CErrorCodeName& entry : kErrorCodeNames)
        if (entry.code == code)
            return entry.name;
    return "UNDEF";
}

} // namespace EXMI
