#pragma once

// The parameter script commands that turn parameters into texts and texts
// into a parameter: a message through a string parameter, a trace line with
// up to two values, and the text file of every published value.

#include "messaging/cmdi/cmsgcmdoutput.h"
#include "parameters/pari/cparametercmd.h"

#include <cstdint>
#include <string>

namespace PARI {

// Announces Text as the value of a string parameter, each word that names a
// session variable replaced by its value.
class CCmdPARTextToParameterChanged : public CParameterCmd<CCmdPARTextToParameterChanged>,
                                      public CMsgPARParameterChanged::CMsgPARParameterChangedSender {
public:
    ZEL_COMMAND(CCmdPARTextToParameterChanged)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("ParamName", &CCmdPARTextToParameterChanged::mName),
            CMDI::attribute("Text", &CCmdPARTextToParameterChanged::mText));
    }

    void doExecute() override;

    // Without variables the text as it is; with them every word followed by
    // one space, a variable's word as "%.4f".
    std::string compose() const;

    std::string mName;
    std::string mText;
};

// Traces "Text1 <value1> Text2 <value2>" at Level and sends it as script
// output; a value with its factor, a secret as "***".
class CCmdPARTraceParameter : public CParameterCmd<CCmdPARTraceParameter>,
                              public CMDI::CMsgCMDOutput::CMsgCMDOutputSender {
public:
    ZEL_COMMAND(CCmdPARTraceParameter)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Level", &CCmdPARTraceParameter::mLevel),
            CMDI::attribute("Text1", &CCmdPARTraceParameter::mText1),
            CMDI::attribute("ParamName1", &CCmdPARTraceParameter::mName1),
            CMDI::attribute("Factor1", &CCmdPARTraceParameter::mFactor1),
            CMDI::attribute("Text2", &CCmdPARTraceParameter::mText2),
            CMDI::attribute("ParamName2", &CCmdPARTraceParameter::mName2),
            CMDI::attribute("Factor2", &CCmdPARTraceParameter::mFactor2));
    }

    void doExecute() override;

    std::string mLevel;
    std::string mText1;
    std::string mName1;
    float mFactor1 = 1.0f;
    std::string mText2;
    std::string mName2;
    float mFactor2 = 1.0f;

private:
    std::string valueText(const std::string& name, float factor);
};

// Writes "NAME: value" with CR LF for every published parameter with a
// value, in name order, into Filename.
class CCmdPARParametersToTextfile : public CMDI::CTypedCmd<CCmdPARParametersToTextfile> {
public:
    ZEL_COMMAND(CCmdPARParametersToTextfile)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Filename", &CCmdPARParametersToTextfile::mFilename));
    }

    void doExecute() override;

    // The value's text in the file: strings and the other kinds cut to 60
    // characters, a secret as "***".
    static std::string fileText(CParameter& parameter);

    std::string mFilename;
};

} // namespace PARI
