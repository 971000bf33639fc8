#include "messaging/cmdi/cattributetovariablestreamer.h"

#include "messaging/cmdi/ccmdsession.h"
#include "messaging/cmdi/cmdiassert.h"
#include "messaging/cmdi/icmd.h"
#include "trace/seri/isimpleattribute.h"

namespace CMDI {

CAttributeToVariableStreamer::CAttributeToVariableStreamer(ICmd& command)
    : mCommand(command)
    , mSink(this)
{
}

void CAttributeToVariableStreamer::writeSimpleAttribute(SERI::ISimpleAttribute& binding)
{
    mErrorText.clear();
    mValueSet = false;
    CCmdSession* session = mCommand.getSession();
    if (session == nullptr || session->getVariableContext(true) == nullptr) {
        reportAssertion("cattributetovariablestreamer", 123);
        return;
    }
    mVariableName = binding.getAlias();
    if (mVariableName.empty()) {
        mErrorText = std::string("Variable for Attribute: ") + binding.getName() + " not found";
        return;
    }
    binding.writeValue(*this);
}

void CAttributeToVariableStreamer::set(double value)
{
    CCmdSession* session = mCommand.getSession();
    CCmdSession::CVariableContext* variables = session != nullptr ? session->getVariableContext(true) : nullptr;
    if (variables == nullptr)
        return;
    variables->setVariable(mVariableName, value);
    mValueSet = true;
}

void CAttributeToVariableStreamer::unsupported(const char* what) { mErrorText = what; }

void CAttributeToVariableStreamer::writeFixedPoint(std::int32_t raw) { set(static_cast<double>(raw) / 2048.0); }

void CAttributeToVariableStreamer::writeBool(bool value) { set(value ? 1.0 : 0.0); }

void CAttributeToVariableStreamer::writeChar(char value) { set(static_cast<signed char>(value)); }

void CAttributeToVariableStreamer::writeUChar(unsigned char value) { set(value); }

void CAttributeToVariableStreamer::writeShort(std::int16_t value) { set(value); }

void CAttributeToVariableStreamer::writeUShort(std::uint16_t value) { set(value); }

void CAttributeToVariableStreamer::writeLong(std::int32_t value) { set(value); }

void CAttributeToVariableStreamer::writeULong(std::uint32_t value) { set(value); }

void CAttributeToVariableStreamer::writeFloat(float value) { set(value); }

void CAttributeToVariableStreamer::writeDouble(double value) { set(value); }

void CAttributeToVariableStreamer::writeByteArray(const BTI::CByteArray&) { unsupported("CByteArray not supported"); }

void CAttributeToVariableStreamer::writeComplexAttribute(SERI::CComplexAttribute&)
{
    unsupported("CComplexAttribute not supported");
}

void CAttributeToVariableStreamer::writeString(const std::string&) { unsupported("String not supported"); }

void CAttributeToVariableStreamer::writeCollection(SERI::ICollectionAttribute&)
{
    unsupported("ICollectionAttribute not supported");
}

void CAttributeToVariableStreamer::writeObject(SERI::IComplexType&) { unsupported("IComplexType not supported"); }

} // namespace CMDI
