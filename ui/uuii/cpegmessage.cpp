#include "ui/uuii/cpegmessage.h"

#include "trace/tcsi/tcsiassert.h"

namespace UUII {

CPegMessage::CPegMessage(const PegMessage* message)
{
    ZEL_ASSERT(message != nullptr);
    if (message != nullptr)
        mMessage = *message;
}

} // namespace UUII
