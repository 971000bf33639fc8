#pragma once

// For the thread-tension tests: the "TTA" working thread with the IO-point
// registry, a stored-object stand-in, and helpers that publish parameters
// and log what the component sends (the axes tests' loggers and stored
// sets).

#include "axes/testing/cloggedreceiver.h"
#include "axes/testing/pfrtestsupport.h"
#include "io/testing/cworkerthreadtest.h"
#include "messaging/msgi/ctypedmessage.h"
#include "oxf/OXFTest.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/iparameterset.h"
#include "persistence/testing/plaitestsupport.h"
#include "thread/ttang1/ttang1trace.h"

#include <functional>
#include <mutex>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TTANG1::test {

using TTexts = std::vector<std::string>;
using AXES::test::CTextLog;
using AXES::test::storedSet;

// Logs each message of the class at once on the sender's thread.
template <class M> using CLogged = AXES::test::CLoggedReceiver<M>;

using AXES::test::changedText;
using AXES::test::CLoggedParameters;
using AXES::test::requestText;

class CTtaTest : public IOPI::test::CWorkerThreadTest {
protected:
    CTtaTest()
        : CWorkerThreadTest("TTA", "TTANG1", getTraceArea())
    {
    }
    void setUpServices() override
    {
        PARI::resetLatestValues();
        mPersistence = std::make_unique<PLAI::test::CFakePersistence>();
    }
    void tearDownServices() override
    {
        mPersistence.reset();
        PARI::resetLatestValues();
    }

    // Publishes the value as the id's latest one, as its owner would.
    void publish(std::int32_t id, PARI::CVariant* value)
    {
        onThread([id, value] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value)));
        });
    }
    void publishInt(std::int32_t id, std::int32_t value) { publish(id, new PARI::CVariant(value)); }
    void publishBool(std::int32_t id, bool value) { publish(id, new PARI::CVariant(value)); }
    void publishFloat(std::int32_t id, float value) { publish(id, new PARI::CVariant(value)); }
    // A change request, as a requester would send it.
    void request(std::int32_t id, PARI::CVariant* value)
    {
        onThread([id, value] {
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
            sender.send(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value)));
        });
    }

    // What the test's loggers wrote, once everything is quiet.
    TTexts takeLog()
    {
        oxf::test::settle();
        return mLog.take();
    }

    std::unique_ptr<PLAI::test::CFakePersistence> mPersistence;
    CTextLog mLog;
};

} // namespace TTANG1::test
