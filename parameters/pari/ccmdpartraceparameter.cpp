#include "parameters/pari/ccmdpartraceparameter.h"

#include "frame/bti/numerichelpers.h"
#include "messaging/cmdi/ccmdsession.h"
#include "messaging/cmdi/ccmdtrace.h"
#include "messaging/cmdi/ccmdtracevariables.h"
#include "parameters/pari/paritrace.h"
#include "persistence/fsai/iabstractfactory.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace PARI {

namespace {

    constexpr std::size_t kFileTextLength = 60;

    std::string format(const char* form, double value)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, form, value);
        return buffer;
    }

} // namespace

// ---- CCmdPARTextToParameterChanged --------------------------------------------

std::string CCmdPARTextToParameterChanged::compose() const
{
    CMDI::CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    if (variables == nullptr)
        return mText;
    std::vector<std::string> words = CMDI::CCmdTraceVariables::splitWords(mText);
    // An empty text is one empty word.
    if (words.empty())
        words.emplace_back();
    std::string result;
    for (const std::string& word : words) {
        double value = 0.0;
        if (variables->getVariable(word, value))
            result += format("%.4f ", value);
        else
            result += word + " ";
    }
    return result;
}

void CCmdPARTextToParameterChanged::doExecute()
{
    const std::string text = compose();
    resolve(mName, false);
    if (failUnresolved(mName))
        return;
    if (getParameterType(mId) != STRING) {
        notifyFailed();
        return;
    }
    send(makeParameter(static_cast<PARAM_ID>(mId), new CVariant(text)));
    notifySuccessful();
}

// ---- CCmdPARTraceParameter ----------------------------------------------------

std::string CCmdPARTraceParameter::valueText(const std::string& name, float factor)
{
    if (name == kUndefinedName)
        return std::string();
    const PARAM_ID id = getParameterId(name.c_str());
    if (id == kNoParameter) {
        traceError("Invalid Parameter: " + name);
        return std::string();
    }
    const CParameterPtr latest = getParameter(id);
    if (!latest.hasValue())
        return std::string();
    if (isSecretParameter(id))
        return "***";
    const CVariant& value = *latest->getValue(LAYER_TEMP);
    if (value.isBool())
        return value.getBool() ? "true" : "false";
    if (value.isInt()) {
        // The factor counts in whole numbers here.
        const auto product = static_cast<std::int64_t>(value.getInt()) * BTI::saturatedInt32(factor);
        return std::to_string(static_cast<std::int32_t>(product));
    }
    if (value.isFloat())
        return format("%.2f", static_cast<double>(value.getFloat() * factor));
    std::string text;
    value.toText(text);
    return text;
}

void CCmdPARTraceParameter::doExecute()
{
    const std::string first = valueText(mName1, mFactor1);
    const std::string second = valueText(mName2, mFactor2);
    std::string line;
    if (!first.empty())
        line = mText1 + " " + first;
    if (!second.empty())
        line += " " + mText2 + " " + second;
    else if (!mText2.empty())
        line += " " + mText2;
    trace(line, CMDI::CCmdTrace::levelOf(mLevel));
    CMDI::CMsgCMDOutput::CMsgCMDOutputSender::send(getSession()->getId(), line);
    notifySuccessful();
}

// ---- CCmdPARParametersToTextfile ----------------------------------------------

std::string CCmdPARParametersToTextfile::fileText(CParameter& parameter)
{
    if (isSecretParameter(parameter.getId()))
        return "***";
    const CVariant& value = *parameter.getValue(LAYER_TEMP);
    if (value.isBool())
        return value.getBool() ? "true" : "false";
    if (value.isInt())
        return std::to_string(value.getInt());
    if (value.isFloat())
        return format("%.2f", static_cast<double>(value.getFloat()));
    std::string text;
    if (value.isString())
        text = value.getString();
    else
        value.toText(text);
    return text.substr(0, kFileTextLength);
}

void CCmdPARParametersToTextfile::doExecute()
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr) {
        PARI::traceError("could not get FSAI::IAbstractFactory");
        notifyFailed();
        return;
    }
    std::unique_ptr<FSAI::IWriter> writer = files->createWriter(nullptr, mFilename, true);
    if (!writer || !writer->isGood()) {
        PARI::traceError("could not open \"" + mFilename + "\"");
        notifyFailed();
        return;
    }
    bool written = true;
    for (std::int32_t row = 0; row < kParameterCount && written; ++row) {
        const char* name = getParameterNameAt(row);
        const CParameterPtr latest = getParameter(getParameterId(name));
        if (!latest.hasValue())
            continue;
        const std::string line = std::string(name) + ": " + fileText(*latest) + "\r\n";
        const auto size = static_cast<std::int32_t>(line.size());
        written = writer->write(line.data(), size) == size;
    }
    // A file that lost lines is no dump.
    written = written && writer->isGood();
    writer.reset();
    if (!written) {
        PARI::traceError("could not write \"" + mFilename + "\"");
        notifyFailed();
        return;
    }
    notifySuccessful();
}

} // namespace PARI
