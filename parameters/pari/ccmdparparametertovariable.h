#pragma once

// The parameter script commands that copy parameter facts into session
// variables. Three of them leave a receiver behind that keeps the variable
// up to date after they have succeeded, until they are cancelled or gone.

#include "parameters/pari/cparametercmd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace PARI {

// From now on every change request of the parameter, whoever sends it,
// sets Variable to the requested value.
class CCmdPARChangeParameterRequestToVariable : public CParameterCmd<CCmdPARChangeParameterRequestToVariable> {
public:
    ZEL_COMMAND(CCmdPARChangeParameterRequestToVariable)

    class CParamReceiver
        : public CCommandParamReceiver<CCmdPARChangeParameterRequestToVariable, CMsgPARChangeParameter> {
    public:
        using CCommandParamReceiver::CCommandParamReceiver;
    };

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("ParamName", &CCmdPARChangeParameterRequestToVariable::mName),
            CMDI::attribute("Variable", &CCmdPARChangeParameterRequestToVariable::mVariable));
    }

    void doExecute() override;
    void onCancel() override { mReceiver.reset(); }
    void onParameterMessage(const CMsgPARChangeParameter& message);

    std::string mName;
    std::string mVariable;

private:
    std::unique_ptr<CParamReceiver> mReceiver;
};

// Keeps Variable at 1.0 while the published value matches ParamValue, else
// at 0.0.
class CCmdPARCheckParameterToVariable : public CParameterCmd<CCmdPARCheckParameterToVariable> {
public:
    ZEL_COMMAND(CCmdPARCheckParameterToVariable)

    class CParamReceiver : public CCommandParamReceiver<CCmdPARCheckParameterToVariable, CMsgPARParameterChanged> {
    public:
        using CCommandParamReceiver::CCommandParamReceiver;
    };

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("ParamName", &CCmdPARCheckParameterToVariable::mName),
            CMDI::attribute("ParamValue", &CCmdPARCheckParameterToVariable::mValue),
            CMDI::attribute("Variable", &CCmdPARCheckParameterToVariable::mVariable));
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void writeTo(SERI::IOutputStreamer& streamer) override { writeNamed(streamer, mName, &mValue); }
    void doExecute() override;
    // The receiver is kept and listens again at the next execution.
    void onCancel() override;
    void onParameterMessage(const CMsgPARParameterChanged& message);

    std::string mName;
    CVariantAttribute mValue;
    std::string mVariable;

private:
    void setFlag(CParameter* parameter);

    std::unique_ptr<CParamReceiver> mReceiver;
};

// Copies the value of the layer given after "::" in ParamName (falling
// through to the layers below) into Variable; with UpdatePermanently every
// later notification copies it again.
class CCmdPARParameterToVariable : public CParameterCmd<CCmdPARParameterToVariable> {
public:
    ZEL_COMMAND(CCmdPARParameterToVariable)

    class CParamReceiver : public CCommandParamReceiver<CCmdPARParameterToVariable, CMsgPARParameterChanged> {
    public:
        using CCommandParamReceiver::CCommandParamReceiver;
    };

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("ParamName", &CCmdPARParameterToVariable::mName),
            CMDI::attribute("Variable", &CCmdPARParameterToVariable::mVariable),
            CMDI::attribute("UpdatePermanently", &CCmdPARParameterToVariable::mUpdatePermanently));
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void doExecute() override;
    void onCancel() override { mReceiver.reset(); }
    void onParameterMessage(const CMsgPARParameterChanged& message);

    std::int32_t getLayer() const { return mLayer; }

    std::string mName;
    std::string mVariable;
    bool mUpdatePermanently = false;

private:
    // The value of the layer and below as a number, when it is one.
    bool getLayerNumber(CParameter* parameter, double& number) const;
    void listen();

    std::int32_t mLayer = LAYER_TEMP;
    std::unique_ptr<CParamReceiver> mReceiver;
};

// Sets Variable to the number of parameter objects of the id that exist in
// the process.
class CCmdPARParameterInstancesToVariable : public CParameterCmd<CCmdPARParameterInstancesToVariable> {
public:
    ZEL_COMMAND(CCmdPARParameterInstancesToVariable)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("ParamName", &CCmdPARParameterInstancesToVariable::mName),
            CMDI::attribute("Variable", &CCmdPARParameterInstancesToVariable::mVariable));
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void doExecute() override;

    std::string mName;
    std::string mVariable;
};

} // namespace PARI
