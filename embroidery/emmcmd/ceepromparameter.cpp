#include "embroidery/emmcmd/ceepromparameter.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace EMMCmd {

void CEepromParameter::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> id("Id", &mId, true);
    sink.addSimpleAttribute(id);
    SERI::CSimpleAttribute<std::string> type("Type", &mType, true);
    sink.addSimpleAttribute(type);
    SERI::CSimpleAttribute<std::uint32_t> length("DataLength", &mDataLength, true);
    sink.addSimpleAttribute(length);
}

} // namespace EMMCmd
