#pragma once

// For the embroidery tests: a parameter announced as its owner would, with
// the value or, for none, without one, and everything quiet afterwards.

#include "oxf/OXFTest.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"

namespace EmbroideryTest {

inline void publish(PARI::PARAM_ID id, PARI::CVariant* value)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
    sender.send(PARI::CParameterPtr(value != nullptr ? new PARI::CParameter(id, value) : new PARI::CParameter(id)));
    oxf::test::settle();
}

} // namespace EmbroideryTest
