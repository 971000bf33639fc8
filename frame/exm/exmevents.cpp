/*
 * Ties a reference to the propagate event's life, so the exception lasts while the event is
 * queued.
 */
#include "frame/exm/exmevents.h"

#include "frame/exmi/iexception.h"

namespace EXM {

evEXMPropagate::evEXMPropagate(EXMI::IException* exception)
    : mException(exception)
{
    if (mException != nullptr)
        mException->addRef();
}

evEXMPropagate::~evEXMPropagate()
{
    if (mException != nullptr)
        mException->release();
}

} // namespace EXM
