#pragma once

#include "messaging/cmdi/ccmdsession.h"

namespace UMSI {

// The session's context of type T, made there on first use; it lives as
// long as the session.
template <class T> T& getSessionContext(CMDI::CCmdSession& session)
{
    auto* context = session.findContext<T>();
    if (context == nullptr) {
        context = new T();
        session.addContext(context);
    }
    return *context;
}

} // namespace UMSI
