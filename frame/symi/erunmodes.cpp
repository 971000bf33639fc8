#include "frame/symi/erunmodes.h"

#include <cstring>

namespace SYMI {

#define ZEL_SYMI_NAME(name) #name,

const char* const gRunModeNames[] = {
    ZEL_SYMI_RUNMODES(ZEL_SYMI_NAME) "LAST_RUNMODE",
    nullptr,
};

const char* const gSubModeNames[] = {
    ZEL_SYMI_SUBMODES(ZEL_SYMI_NAME) "LAST_SUBMODE",
    nullptr,
};

#undef ZEL_SYMI_NAME

namespace {
    std::int32_t countBefore(const char* const* table, const char* marker)
    {
        std::int32_t count = 0;
        while (table[count] != nullptr && std::strcmp(table[count], marker) != 0)
            ++count;
        return count;
    }
} // namespace

std::int32_t countRunModeNames() { return countBefore(gRunModeNames, "LAST_RUNMODE"); }

std::int32_t countSubModeNames() { return countBefore(gSubModeNames, "LAST_SUBMODE"); }

const char* getRunModeName(ERunModes runMode)
{
    const auto id = static_cast<std::int32_t>(runMode);
    if (id < 0 || id >= static_cast<std::int32_t>(ERunModes::LAST_RUNMODE))
        return nullptr;
    return gRunModeNames[id];
}

const char* getSubModeName(ESYMISubModes subMode)
{
    const auto id = static_cast<std::int32_t>(subMode);
    if (id < 0 || id >= static_cast<std::int32_t>(ESYMISubModes::LAST_SUBMODE))
        return nullptr;
    return gSubModeNames[id];
}

std::string getRunModeText(ERunModes runMode, ESYMISubModes subMode)
{
    const char* runModeName = getRunModeName(runMode);
    std::string text = runModeName != nullptr ? runModeName : "???";
    if (subMode != ESYMISubModes::Default) {
        const char* subModeName = getSubModeName(subMode);
        text += "::";
        text += subModeName != nullptr ? subModeName : "???";
    }
    return text;
}

std::int32_t findSubModeId(const std::string& name)
{
    for (std::int32_t id = 0; id < static_cast<std::int32_t>(ESYMISubModes::LAST_SUBMODE); ++id)
        if (name == gSubModeNames[id])
            return id;
    return -1;
}

} // namespace SYMI
