#pragma once

// The parameter script commands that change, confirm, check and compare a
// parameter. They act only through the parameter messages: a change is a
// request to the parameter's owner, a confirmation is the owner's
// notification, and the current value is the latest published one.

#include "parameters/pari/cparametercmd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace PARI {

// Asks the owner to take ParamValue.
class CCmdPARChangeParameter : public CParameterCmd<CCmdPARChangeParameter>,
                               public CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    ZEL_COMMAND(CCmdPARChangeParameter)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("ParamName", &CCmdPARChangeParameter::mName),
            CMDI::attribute("ParamValue", &CCmdPARChangeParameter::mValue));
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void writeTo(SERI::IOutputStreamer& streamer) override { writeNamed(streamer, mName, &mValue); }
    void doExecute() override;

    std::string mName;
    CVariantAttribute mValue;
};

// Asks the owner to take ParamValue and waits until the owner announces it.
// The requested value stays with the command for every execution.
class CCmdPARChangeParameterConfirmed : public CWaitingParameterCmd<CCmdPARChangeParameterConfirmed>,
                                        public CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    ZEL_COMMAND(CCmdPARChangeParameterConfirmed)

    class CParamReceiver : public CCommandParamReceiver<CCmdPARChangeParameterConfirmed, CMsgPARParameterChanged> {
    public:
        using CCommandParamReceiver::CCommandParamReceiver;
    };

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdPARChangeParameterConfirmed::mTimeoutMs),
            CMDI::attribute("ParamName", &CCmdPARChangeParameterConfirmed::mName),
            CMDI::attribute("ParamValue", &CCmdPARChangeParameterConfirmed::mValue));
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void writeTo(SERI::IOutputStreamer& streamer) override { writeNamed(streamer, mName, &mValue, false); }
    void doExecute() override;
    bool passes(CParameter* parameter) { return matchesValue(parameter, mValue.get()); }

    std::int32_t mTimeoutMs = 0;
    std::string mName;
    CVariantAttribute mValue;
};

// Waits for a change request of the parameter that carries ParamValue,
// whoever sends it; TimeoutMs 0 waits without limit too.
class CCmdPARCheckChangeParameter : public CParameterCmd<CCmdPARCheckChangeParameter> {
public:
    ZEL_COMMAND(CCmdPARCheckChangeParameter)

    class CParamReceiver : public CCommandParamReceiver<CCmdPARCheckChangeParameter, CMsgPARChangeParameter> {
    public:
        using CCommandParamReceiver::CCommandParamReceiver;
    };

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdPARCheckChangeParameter::mTimeoutMs),
            CMDI::attribute("ParamName", &CCmdPARCheckChangeParameter::mName),
            CMDI::attribute("ParamValue", &CCmdPARCheckChangeParameter::mValue));
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void writeTo(SERI::IOutputStreamer& streamer) override { writeNamed(streamer, mName, &mValue); }
    void doExecute() override;
    void onTimeout() override;
    void onParameterMessage(const CMsgPARChangeParameter& message);

    std::int32_t mTimeoutMs = 0;
    std::string mName;
    CVariantAttribute mValue;

private:
    std::unique_ptr<CParamReceiver> mReceiver;
};

// Waits until the published value matches ParamValue.
class CCmdPARCheckParameter : public CWaitingParameterCmd<CCmdPARCheckParameter> {
public:
    ZEL_COMMAND(CCmdPARCheckParameter)

    class CParamReceiver : public CCommandParamReceiver<CCmdPARCheckParameter, CMsgPARParameterChanged> {
    public:
        using CCommandParamReceiver::CCommandParamReceiver;
    };

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdPARCheckParameter::mTimeoutMs),
            CMDI::attribute("ParamName", &CCmdPARCheckParameter::mName),
            CMDI::attribute("ParamValue", &CCmdPARCheckParameter::mValue));
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void writeTo(SERI::IOutputStreamer& streamer) override { writeNamed(streamer, mName, &mValue); }
    void doExecute() override;
    bool passes(CParameter* parameter) { return matchesValue(parameter, mValue.get()); }

    std::int32_t mTimeoutMs = 0;
    std::string mName;
    CVariantAttribute mValue;
};

// Waits until "<published value> <Comparison> TargetValue" holds, compared
// as floats. A parameter without a numeric or bool value passes "!=" only.
class CCmdPARCompareParameter : public CWaitingParameterCmd<CCmdPARCompareParameter> {
public:
    ZEL_COMMAND(CCmdPARCompareParameter)

    class CParamReceiver : public CCommandParamReceiver<CCmdPARCompareParameter, CMsgPARParameterChanged> {
    public:
        using CCommandParamReceiver::CCommandParamReceiver;
    };

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdPARCompareParameter::mTimeoutMs),
            CMDI::attribute("ParamName", &CCmdPARCompareParameter::mName),
            CMDI::attribute("Comparison", &CCmdPARCompareParameter::mComparison),
            CMDI::attribute("TargetValue", &CCmdPARCompareParameter::mTargetValue));
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void writeTo(SERI::IOutputStreamer& streamer) override { writeNamed(streamer, mName, nullptr); }
    void doExecute() override;
    // An unknown comparison traces at every evaluation and never passes.
    bool passes(CParameter* parameter);

    std::int32_t mTimeoutMs = 0;
    std::string mName;
    std::string mComparison;
    float mTargetValue = 0.0f;
};

// Announces ParamValue with its limits as if the owner did: it becomes the
// latest published value and reaches every listener.
class CCmdPARParameterChanged : public CParameterCmd<CCmdPARParameterChanged>,
                                public CMsgPARParameterChanged::CMsgPARParameterChangedSender {
public:
    ZEL_COMMAND(CCmdPARParameterChanged)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("ParamName", &CCmdPARParameterChanged::mName),
            CMDI::attribute("ParamValue", &CCmdPARParameterChanged::mValue),
            CMDI::attribute("ParamMinValue", &CCmdPARParameterChanged::mMinValue),
            CMDI::attribute("ParamMaxValue", &CCmdPARParameterChanged::mMaxValue));
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void writeTo(SERI::IOutputStreamer& streamer) override { writeNamed(streamer, mName, &mValue); }
    void doExecute() override;

    std::string mName;
    CVariantAttribute mValue;
    CVariantAttribute mMinValue;
    CVariantAttribute mMaxValue;
};

} // namespace PARI
