#pragma once

// For the tests of the presser-foot recognition: the emulated foot sensor
// with its two select outputs, logs of the announced parameters and of the
// change requests, stored parameter sets as text, and a token owner.

#include "axes/testing/cloggedreceiver.h"
#include "frame/testing/ctokenowner.h"
#include "io/iopi/idigitalinput.h"
#include "io/testing/cworkerthreadtest.h"
#include "io/testing/uhdtestsupport.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "persistence/testing/plaitestsupport.h"
#include "trace/seri/cxmlenv2objstreamer.h"
#include "trace/seri/cxmlenvparser.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace AXES::test {

// The optical sensor as the machine wires it: each reading gives the two
// bits of the foot's code that the select outputs pick (CD high, LED 2
// low), or the raw value when one is set.
class CFootSensor : public IOPI::IDigitalInput {
public:
    CFootSensor(UHD::test::CTestDigitalOutput& cd, UHD::test::CTestDigitalOutput& led2)
        : mCd(cd)
        , mLed2(led2)
    {
    }
    bool disable() override { return true; }
    bool enable() override { return true; }
    bool startup() override { return true; }
    std::int32_t getRangeMax() override { return 3; }
    std::int32_t getRangeMin() override { return 0; }
    bool getValue(std::int32_t& v) override
    {
        if (raw >= 0) {
            v = raw;
            return true;
        }
        const std::int32_t pair = 2 * (isSet(mCd) ? 1 : 0) + (isSet(mLed2) ? 1 : 0);
        v = (code >> (2 * pair)) & 3;
        return true;
    }
    bool registerInterruptCB(IOPI::IInterruptCB*) override { return true; }

    // The output's last value is not 0.
    static bool isSet(const UHD::test::CTestDigitalOutput& output)
    {
        return !output.values.empty() && output.values.back() != 0;
    }

    std::atomic<std::int32_t> code { 0 };
    std::atomic<std::int32_t> raw { -1 };

private:
    UHD::test::CTestDigitalOutput& mCd;
    UHD::test::CTestDigitalOutput& mLed2;
};

// "NAME=value": true/false, numbers, texts, lists joined by ',', "-" for
// none.
inline std::string parameterText(const PARI::CParameterPtr& parameter)
{
    std::string text = PARI::getParameterName(parameter->getId());
    PARI::CVariant* value = parameter.hasValue() ? parameter->getValue(PARI::LAYER_TEMP) : nullptr;
    if (value == nullptr)
        return text + "=-";
    if (value->isBool())
        return text + (value->getBool() ? "=true" : "=false");
    if (value->isInt())
        return text + "=" + std::to_string(value->getInt());
    if (value->isString())
        return text + "=" + value->getString();
    if (value->isStringVector()) {
        std::string list;
        for (const std::string& name : value->getStringVector())
            list += (list.empty() ? "" : ",") + name;
        return text + "=" + list;
    }
    return text + "=" + std::to_string(value->getFloat());
}

// Logs the announcements of the ids, on the thread that built it.
class CParameterLog : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    CParameterLog(CTextLog& log, std::initializer_list<std::int32_t> ids)
        : mLog(log)
    {
        for (const std::int32_t id : ids)
            listenToParameter(id, true);
    }
    void onMessage(const PARI::CMsgPARParameterChanged& message) override
    {
        mLog.add(parameterText(message.getParameter()));
    }

private:
    CTextLog& mLog;
};

// Logs "request NAME=value" of the change requests of the ids.
class CChangeRequestLog : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
public:
    CChangeRequestLog(CTextLog& log, std::initializer_list<std::int32_t> ids)
        : mLog(log)
    {
        for (const std::int32_t id : ids)
            listenToParameter(id, true);
    }
    void onMessage(const PARI::CMsgPARChangeParameter& message) override
    {
        mLog.add("request " + parameterText(message.getParameter()));
    }

private:
    CTextLog& mLog;
};

// "<id> <value>" of a parameter message (value as text, blanks trimmed).
template <class M> std::string idValueText(const M& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    std::string value;
    if (PARI::CVariant* v = parameter->getValue(PARI::LAYER_TEMP, true))
        v->toText(value);
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    return std::to_string(parameter->getId()) + " " + value;
}
inline std::string requestText(const PARI::CMsgPARChangeParameter& m) { return "request " + idValueText(m); }
inline std::string changedText(const PARI::CMsgPARParameterChanged& m) { return "changed " + idValueText(m); }

// Logs the parameter messages of the ids at once on the sender's thread.
template <class M> class CLoggedParameters : public PARI::CParameterMsgReceiver<M> {
public:
    CLoggedParameters(CTextLog& log, std::vector<std::int32_t> ids, std::string (*text)(const M&))
        : mLog(log)
        , mText(text)
    {
        this->setDirectCall(true);
        for (std::int32_t id : ids)
            this->listenToParameter(id, true);
    }
    void onMessage(const M& message) override { mLog.add(mText(message)); }

private:
    CTextLog& mLog;
    std::string (*mText)(const M&);
};

// A stored parameter set of the name with the parameters, as XML text.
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

#ifdef ZEL_APPDATA_SOURCES
// A record of the data folder without its root element.
inline std::string recordOf(const std::string& file)
{
    std::ifstream in(std::string(ZEL_APPDATA_SOURCES) + "/" + file);
    std::stringstream content;
    content << in.rdbuf();
    std::string record = content.str();
    for (const char* tag : { "<root>\n", "</root>\n" }) {
        const auto at = record.find(tag);
        if (at != std::string::npos)
            record.erase(at, std::string(tag).size());
    }
    return record;
}

// A parameter set of the data folder, which keeps it in the compact form,
// in the form the fake persistence reads; empty when it does not read.
inline std::string storedSetOf(const std::string& name)
{
    std::ifstream in(std::string(ZEL_APPDATA_SOURCES) + "/" + name + "1.xml");
    std::stringstream content;
    content << in.rdbuf();
    const std::string file = content.str();
    SERI::CXMLENVParser parser;
    SERI::CXMLENVElement* root = parser.parse(file.c_str(), static_cast<std::int32_t>(file.size()));
    if (root == nullptr)
        return std::string();
    PARI::CParamSetPacker packer(name);
    SERI::CXMLENV2ObjStreamer streamer(root);
    streamer.streamObject(packer);
    if (!streamer.isGood())
        return std::string();
    std::string xml;
    PARI::writeObjectAsXmlText(packer, xml);
    return xml;
}
#endif

using SYMI::test::CTokenOwner;

// The worker-thread fixture on "PFROstra2" with a fake persistence manager,
// a log of what the receivers saw and the area's info lines.
class CRecognitionTest : public IOPI::test::CWorkerThreadTest {
protected:
    explicit CRecognitionTest(TCSI::CTraceArea& area)
        : CWorkerThreadTest("PFROstra2", "PFROstra2", area)
    {
    }
    void setUpServices() override { mPersistence = std::make_unique<PLAI::test::CFakePersistence>(); }
    void tearDownServices() override
    {
        mPersistence.reset();
        PARI::resetLatestValues();
    }

    // The log so far, taken away.
    std::vector<std::string> published()
    {
        oxf::test::settle();
        return mLog.take();
    }
    // The info lines of the area so far, taken away.
    std::vector<std::string> infoLines()
    {
        std::vector<std::string> out;
        for (const std::string& line : takeLines())
            if (line.rfind(std::to_string(TCSI::eTraceInfo) + " ", 0) == 0)
                out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }

    CTokenOwner mToken;
    CTextLog mLog;
    std::unique_ptr<PLAI::test::CFakePersistence> mPersistence;
};

} // namespace AXES::test
