#pragma once

// The parameter script commands that turn session variables into parameter
// values, and the one that records a variable's course into a vector
// parameter.

#include "messaging/cmdi/cvariableobserver.h"
#include "messaging/msgi/cmsgtimer.h"
#include "parameters/pari/cparametercmd.h"

#include <cstdint>
#include <deque>
#include <string>

namespace PARI {

// Asks the owner to take the variable's value, truncated for bool and int
// parameters.
class CCmdPARVariableToParameter : public CParameterCmd<CCmdPARVariableToParameter>,
                                   public CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    ZEL_COMMAND(CCmdPARVariableToParameter)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("ParamName", &CCmdPARVariableToParameter::mName),
            CMDI::attribute("Variable", &CCmdPARVariableToParameter::mVariable));
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void doExecute() override;

    std::string mName;
    std::string mVariable;
};

// Asks the owner to take the variable's value (bool and int from the
// nearest float) and waits until the owner announces it.
class CCmdPARVariableToParameterConfirmed : public CWaitingParameterCmd<CCmdPARVariableToParameterConfirmed>,
                                            public CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    ZEL_COMMAND(CCmdPARVariableToParameterConfirmed)

    class CParamReceiver : public CCommandParamReceiver<CCmdPARVariableToParameterConfirmed, CMsgPARParameterChanged> {
    public:
        using CCommandParamReceiver::CCommandParamReceiver;
    };

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdPARVariableToParameterConfirmed::mTimeoutMs),
            CMDI::attribute("ParamName", &CCmdPARVariableToParameterConfirmed::mName),
            CMDI::attribute("Variable", &CCmdPARVariableToParameterConfirmed::mVariable));
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void doExecute() override;
    bool passes(CParameter* parameter) { return matchesValue(parameter, mRequested.get()); }
    // The requested value is held for one execution only.
    void onWaitEnded() { mRequested.reset(); }

    std::int32_t mTimeoutMs = 0;
    std::string mName;
    std::string mVariable;

private:
    CVariantAttribute mRequested;
};

// Announces the variable's value as if the owner did, with a default and
// limits from further variables; a value beyond the limits is kept within
// them.
class CCmdPARVariableToParameterChanged : public CParameterCmd<CCmdPARVariableToParameterChanged>,
                                          public CMsgPARParameterChanged::CMsgPARParameterChangedSender {
public:
    ZEL_COMMAND(CCmdPARVariableToParameterChanged)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("ParamName", &CCmdPARVariableToParameterChanged::mName),
            CMDI::attribute("Variable", &CCmdPARVariableToParameterChanged::mVariable),
            CMDI::optionalAttribute("VariableDefault", &CCmdPARVariableToParameterChanged::mVariableDefault, ""),
            CMDI::attribute("VariableMin", &CCmdPARVariableToParameterChanged::mVariableMin),
            CMDI::attribute("VariableMax", &CCmdPARVariableToParameterChanged::mVariableMax));
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void doExecute() override;

    std::string mName;
    std::string mVariable;
    std::string mVariableDefault;
    std::string mVariableMin;
    std::string mVariableMax;
};

// Records Variable from the moment the script is prepared: every change
// (SampleTimeMs <= 0) or every SampleTimeMs milliseconds. Size > 0 keeps the
// last Size samples, 0 all, < 0 those since the last execution. Every
// execution announces the samples as the double vector parameter.
class CCmdPARVariableToTraceParameter : public CParameterCmd<CCmdPARVariableToTraceParameter>,
                                        public CMDI::CVariableObserver,
                                        public CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                                        public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    ZEL_COMMAND(CCmdPARVariableToTraceParameter)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("ParamName", &CCmdPARVariableToTraceParameter::mName),
            CMDI::attribute("Variable", &CCmdPARVariableToTraceParameter::mVariable),
            CMDI::attribute("Size", &CCmdPARVariableToTraceParameter::mSize),
            CMDI::attribute("SampleTimeMs", &CCmdPARVariableToTraceParameter::mSampleTimeMs));
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void prepare() override;
    void doExecute() override;
    void onVariableChanged(const std::string& name, double value) override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

    const std::deque<double>& getHistory() const { return mHistory; }

    std::string mName;
    std::string mVariable;
    std::int32_t mSize = 0;
    std::int32_t mSampleTimeMs = 0;

private:
    void append(double sample);

    std::deque<double> mHistory;
    CMDI::CCmdSession::CVariableContext* mVariables = nullptr;
};

} // namespace PARI
