#include "messaging/cmdi/cvariabletoattributestreamer.h"

#include "frame/bti/numerichelpers.h"
#include "messaging/cmdi/ccmdsession.h"
#include "messaging/cmdi/icmd.h"
#include "trace/seri/isimpleattribute.h"

#include <cmath>
#include <limits>

namespace CMDI {

CVariableToAttributeStreamer::CVariableToAttributeStreamer(ICmd& command)
    : mCommand(command)
    , mSink(this)
{
}

std::int32_t CVariableToAttributeStreamer::toInt32(double value) { return BTI::saturatedInt32(value); }

std::int64_t CVariableToAttributeStreamer::toInt64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

void CVariableToAttributeStreamer::readSimpleAttribute(SERI::ISimpleAttribute& binding)
{
    mErrorText.clear();
    mValueSet = false;
    CCmdSession* session = mCommand.getSession();
    CCmdSession::CVariableContext* variables = session != nullptr ? session->getVariableContext(false) : nullptr;
    if (variables != nullptr && variables->getVariable(binding.getAlias(), mValue)) {
        binding.readValue(*this);
        return;
    }
    mErrorText = "Variable: " + binding.getAlias() + " for Attribute: " + binding.getName() + " not found";
}

void CVariableToAttributeStreamer::unsupported(const char* what)
{
    mErrorText = what;
    mValueSet = false;
}

void CVariableToAttributeStreamer::readBool(bool* value)
{
    *value = mValue != 0.0;
    mValueSet = true;
}

void CVariableToAttributeStreamer::readFixedPoint(std::int32_t* raw)
{
    *raw = toInt32(mValue * 2048.0);
    mValueSet = true;
}

void CVariableToAttributeStreamer::readChar(char* value)
{
    *value = static_cast<char>(static_cast<std::uint32_t>(toInt32(mValue)) & 0xFFu);
    mValueSet = true;
}

void CVariableToAttributeStreamer::readUChar(unsigned char* value)
{
    *value = static_cast<unsigned char>(static_cast<std::uint32_t>(toInt32(mValue)) & 0xFFu);
    mValueSet = true;
}

void CVariableToAttributeStreamer::readShort(std::int16_t* value)
{
    *value = static_cast<std::int16_t>(static_cast<std::uint32_t>(toInt32(mValue)) & 0xFFFFu);
    mValueSet = true;
}

void CVariableToAttributeStreamer::readUShort(std::uint16_t* value)
{
    *value = static_cast<std::uint16_t>(static_cast<std::uint32_t>(toInt32(mValue)) & 0xFFFFu);
    mValueSet = true;
}

void CVariableToAttributeStreamer::readLong(std::int32_t* value)
{
    *value = toInt32(mValue);
    mValueSet = true;
}

void CVariableToAttributeStreamer::readULong(std::uint32_t* value)
{
    *value = static_cast<std::uint32_t>(static_cast<std::uint64_t>(toInt64(mValue)) & 0xFFFFFFFFu);
    mValueSet = true;
}

void CVariableToAttributeStreamer::readFloat(float* value)
{
    *value = static_cast<float>(mValue);
    mValueSet = true;
}

void CVariableToAttributeStreamer::readDouble(double* value)
{
    *value = mValue;
    mValueSet = true;
}

void CVariableToAttributeStreamer::readString(std::string*) { unsupported("String not supported"); }

void CVariableToAttributeStreamer::readByteArray(BTI::CByteArray*) { unsupported("CByteArray not supported"); }

void CVariableToAttributeStreamer::readComplexAttribute(SERI::CComplexAttribute&)
{
    unsupported("CComplexAttribute not supported");
}

void CVariableToAttributeStreamer::readCollection(SERI::ICollectionAttribute&)
{
    unsupported("ICollectionAttribute not supported");
}

void CVariableToAttributeStreamer::readObject(SERI::IComplexType&) { unsupported("ComplexType not supported"); }

std::int32_t CVariableToAttributeStreamer::readRaw(char*, std::int32_t) { return 0; }

} // namespace CMDI
