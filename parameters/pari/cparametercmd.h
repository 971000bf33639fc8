#pragma once

// What the parameter script commands share: the resolution of their
// parameter's name, the rule by which a parameter matches a requested
// value, the conversions of session variables into values, the way an
// unresolved command is written out, and the wait for a confirmation.

#include "messaging/cmdi/ctypedcmd.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariantattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/tcsi/tracetypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace PARI {

// What an unresolved command is written out as.
inline constexpr PARAM_ID kExampleParameterId = 157;
inline constexpr std::int32_t kExampleParameterValue = 900;

// A null parameter matches only a null value; otherwise a null value
// matches a parameter without a value or with an empty one, and any other
// value an equal effective value (vectors never match).
bool matchesValue(CParameter* parameter, const CVariant* requested);

// A new parameter of the id whose Default is the value (shared; an empty
// one for none) with the limits given.
CParameterPtr makeParameter(PARAM_ID id, CVariant* value, CVariant* min = nullptr, CVariant* max = nullptr);


// Bool, int and float: the declared types a session variable converts to.
bool isNumericType(std::int32_t type);
// The value as double when it holds a bool, an int or a float.
bool getNumber(const CVariant* value, double& number);

// A session variable as a value of the declared type, null for a type that
// is not numeric. Truncating: bool and int from the variable truncated
// toward zero. Rounding: bool and int from the nearest float.
CVariant* convertTruncating(double variable, std::int32_t type);
CVariant* convertRounding(double variable, std::int32_t type);

// A receiver of a parameter message nested in a command: hands every
// message to the command's typed handler. Made on the command's first wait,
// so it delivers on the session's thread.
template <class C, class M> class CCommandParamReceiver : public CParameterMsgReceiver<M> {
public:
    explicit CCommandParamReceiver(C* command)
        : mCommand(command)
    {
    }
    void onMessage(const M& message) override { mCommand->onParameterMessage(message); }

private:
    C* mCommand;
};

// The base of the family: the id resolved from the name.
template <class Derived> class CParameterCmd : public CMDI::CTypedCmd<Derived> {
public:
    std::int32_t getResolvedId() const { return mId; }

protected:
    // The framework's read, then the id of the name; a value of a secret
    // parameter is marked so that it is never shown.
    void readResolved(
        SERI::IInputStreamer& streamer, const std::string& name, bool traceUnknown, CVariantAttribute* value = nullptr)
    {
        CMDI::ICmd::readFrom(streamer);
        resolve(name, traceUnknown);
        if (value != nullptr)
            value->setSecret(isSecretParameter(mId));
    }
    // The id and layer of "NAME[::LAYER]", read as every parameter text is.
    void resolveLayered(const std::string& text, std::int32_t& layer)
    {
        PARAM_ID id = kNoParameter;
        parseParameterLayerText(text, id, layer);
        mId = id;
    }
    // Asks the owner to take the value; nobody to ask is traced.
    bool requestChange(
        CMsgPARChangeParameter::CMsgPARChangeParameterSender& sender, const std::string& name, CVariant* value)
    {
        if (sender.send(makeParameter(static_cast<PARAM_ID>(mId), value)))
            return true;
        traceError("No Receiver for ParamName: " + name);
        return false;
    }
    // Looks the name up; an unknown one is traced when asked.
    void resolve(const std::string& name, bool traceUnknown)
    {
        mId = getParameterId(name.c_str());
        if (mId == kNoParameter && traceUnknown)
            traceError("Invalid ParamName: " + name);
    }
    // At execution: an unresolved command traces and fails.
    bool failUnresolved(const std::string& name)
    {
        if (mId != kNoParameter)
            return false;
        traceError("Invalid ParamName: " + name);
        this->notifyFailed();
        return true;
    }
    void traceError(const std::string& text) { this->trace(text, TCSI::eTraceError); }

    // Writes the name of the id. An unresolved command is written as the
    // example when asked (id 157, and the integer 900 in an empty value
    // when it has one), else as "UNDEF"; it stays itself as it was read.
    void writeNamed(SERI::IOutputStreamer& streamer, std::string& name, CVariantAttribute* value, bool example = true)
    {
        const std::string read = name;
        const bool unresolved = mId == kNoParameter;
        name = getParameterName(unresolved && example ? kExampleParameterId : mId);
        const bool exampleValue = unresolved && example && value != nullptr && value->isNull();
        if (exampleValue)
            value->reset(new CVariant(kExampleParameterValue));
        CMDI::ICmd::writeTo(streamer);
        if (exampleValue)
            value->reset();
        if (unresolved)
            name = read;
    }

    std::int32_t mId = kNoParameter;
};

// A command that waits for a notification of its parameter that passes its
// test (Derived::passes); TimeoutMs > 0 limits the wait, 0 tests the latest
// published value only, < 0 waits without limit. Derived::onWaitEnded lets
// go of what it held for the wait.
template <class Derived> class CWaitingParameterCmd : public CParameterCmd<Derived> {
public:
    void onParameterMessage(const CMsgPARParameterChanged& message)
    {
        if (!this->isRunning())
            return;
        const CParameterPtr parameter = message.getParameter();
        if (parameter.isNull() || parameter->getId() != this->mId || !derived().passes(parameter.get()))
            return;
        stopListening();
        end(true);
    }
    void onTimeout() override
    {
        stopListening();
        end(false);
    }

protected:
    void waitForConfirmation(std::int32_t timeoutMs)
    {
        // Listening starts before the latest value is read, so that a
        // notification published in between is not missed.
        if (timeoutMs != 0) {
            if (!mReceiver)
                mReceiver.reset(new typename Derived::CParamReceiver(&derived()));
            mReceiver->listenToParameter(this->mId, true);
        }
        bool passed = false;
        {
            const CParameterPtr latest = getParameter(this->mId);
            passed = derived().passes(latest.get());
        }
        if (passed || timeoutMs == 0) {
            stopListening();
            end(passed);
            return;
        }
        if (timeoutMs > 0)
            this->startTimeout(timeoutMs);
    }
    void onWaitEnded() {}

    std::unique_ptr<CMsgPARParameterChanged::CMsgPARParameterChangedReceiver> mReceiver;

private:
    Derived& derived() { return static_cast<Derived&>(*this); }
    void stopListening()
    {
        if (mReceiver)
            mReceiver->listenToParameter(this->mId, false);
    }
    void end(bool passed)
    {
        derived().onWaitEnded();
        if (passed)
            this->notifySuccessful();
        else
            this->notifyFailed();
    }
};

} // namespace PARI
