#pragma once

// For the thread-tension tests: the "TTA" working thread with the IO-point
// registry, a stored-object stand-in, and helpers that publish parameters
// and log what the component sends.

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

// Keeps what its receivers log, read and emptied from the test's thread.
class CTextLog {
public:
    void add(std::string text)
    {
        std::lock_guard<std::mutex> guard(mLock);
        mLines.push_back(std::move(text));
    }
    TTexts take()
    {
        oxf::test::settle();
        std::lock_guard<std::mutex> guard(mLock);
        TTexts out;
        out.swap(mLines);
        return out;
    }

private:
    std::mutex mLock;
    TTexts mLines;
};

// Logs each message of the class as the text the function makes of it (a
// parameter message's receiver takes PARI::CParameterMsgReceiver<M> as its
// base and listens to ids).
template <class M, class Base = MSGI::CTypedMsgReceiver<M>> class CLogged : public Base {
public:
    CLogged(CTextLog& log, std::function<std::string(const M&)> text)
        : mLog(log)
        , mText(std::move(text))
    {
        this->setDirectCall(true);
    }
    void onMessage(const M& message) override { mLog.add(mText(message)); }

private:
    CTextLog& mLog;
    std::function<std::string(const M&)> mText;
};

// Logs the notifications ("changed") or requests ("request") of some ids as
// "<kind> <id> <value>".
template <class M> class CLoggedParameters : public PARI::CParameterMsgReceiver<M> {
public:
    CLoggedParameters(CTextLog& log, const char* kind, std::vector<std::int32_t> ids)
        : mLog(log)
        , mKind(kind)
    {
        this->setDirectCall(true);
        for (std::int32_t id : ids)
            this->listenToParameter(id, true);
    }
    void onMessage(const M& message) override
    {
        const PARI::CParameterPtr parameter = message.getParameter();
        std::string value;
        if (PARI::CVariant* v = parameter->getValue(PARI::LAYER_TEMP, true))
            v->toText(value);
        while (!value.empty() && value.back() == ' ')
            value.pop_back();
        mLog.add(std::string(mKind) + " " + std::to_string(parameter->getId()) + " " + value);
    }

private:
    CTextLog& mLog;
    const char* mKind;
};

// The stored form of a parameter set holding the parameters.
inline std::string storedSet(const std::string& name, std::initializer_list<PARI::CParameter*> parameters)
{
    PARI::CParamSetPacker packer(name);
    for (PARI::CParameter* parameter : parameters) {
        const PARI::CParameterPtr held(parameter);
        packer.getParamSet().addParameter(parameter);
    }
    std::string xml;
    PARI::writeObjectAsXmlText(packer, xml);
    return xml;
}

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

    // Made and destroyed on the thread, where receivers must live.
    template <class T, class... A> std::shared_ptr<T> makeOnThread(A&&... args)
    {
        T* made = nullptr;
        onThread([&] { made = new T(std::forward<A>(args)...); });
        return std::shared_ptr<T>(made, [this](T* object) { onThread([object] { delete object; }); });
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

    std::unique_ptr<PLAI::test::CFakePersistence> mPersistence;
    CTextLog mLog;
};

} // namespace TTANG1::test
