/*
 * Copies the message into the entry; after a null one mMessage stays default-constructed.
 */
#include "ui/uuii/cpegmessage.h"

#include "frame/ossi/ossiassert.h"

namespace UUII {

CPegMessage::CPegMessage(const PegMessage* message)
{
    ZEL_ASSERT(message != nullptr);
    if (message != nullptr)
        mMessage = *message;
}

} // namespace UUII
