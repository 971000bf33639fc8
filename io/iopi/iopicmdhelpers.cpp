#include "io/iopi/iopicmdhelpers.h"

#include "messaging/cmdi/ccmdsession.h"
#include "messaging/cmdi/icmd.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace IOPI {

IIOPoint* findIOPoint(const std::string& name)
{
    IIOPointMGR* registry = IIOPointMGR::getInstance();
    if (registry == nullptr || !registry->hasIOPoint(name))
        return nullptr;
    return registry->getIOPoint(name);
}

IIOPoint* lookUpIOPoint(const std::string& name)
{
    IIOPointMGR* registry = IIOPointMGR::getInstance();
    return registry != nullptr ? registry->getIOPoint(name) : nullptr;
}

void startAndEnable(IIOPoint* point)
{
    if (point == nullptr)
        return;
    point->startup();
    point->enable();
}

bool parseInteger(const std::string& text, std::int32_t& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(begin, &end, 0);
    if (end == begin)
        return false;
    constexpr long long kMin = std::numeric_limits<std::int32_t>::min();
    constexpr long long kMax = std::numeric_limits<std::int32_t>::max();
    value = static_cast<std::int32_t>(parsed < kMin ? kMin : (parsed > kMax ? kMax : parsed));
    return true;
}

bool variableOrInteger(CMDI::ICmd& command, const std::string& text, std::int32_t& value)
{
    CMDI::CCmdSession* session = command.getSession();
    CMDI::CCmdSession::CVariableContext* variables = session != nullptr ? session->getVariableContext(false) : nullptr;
    if (variables != nullptr && variables->getVariableAsInt(text, value))
        return true;
    return parseInteger(text, value);
}

void setSessionVariable(CMDI::ICmd& command, const std::string& name, double value)
{
    if (CMDI::CCmdSession* session = command.getSession())
        session->getVariableContext(true)->setVariable(name, value);
}

} // namespace IOPI
