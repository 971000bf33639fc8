/*
 * Turns run modes and sub modes into names and names back into ids. Both tables are expanded from
 * the same macro lists as the enums, so an id is also the index into its table. Lookups in either
 * direction stop before the enum's end value, which keeps the marker out of the results. Parsing a
 * script name runs the matching find function first and hands its result to convertName.
 */
#include "frame/symi/erunmodes.h"

#include <cstring>

#include "trace/tcsi/ctracearea.h"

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
        // The null entry ends the scan if the marker is not found; in the run-mode table the
        // marker sits at index 10, so the count is 10.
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
    // A std::string must not be built from a null pointer, so a missing name is replaced before
    // the text is made.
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
    // Ids are only unique within one table: "Home" gives 187 here but 9 in findRunModeId.
    for (std::int32_t id = 0; id < static_cast<std::int32_t>(ESYMISubModes::LAST_SUBMODE); ++id)
        if (name == gSubModeNames[id])
            return id;
    return -1;
}

std::int32_t findRunModeId(const std::string& name)
{
    for (std::int32_t id = 0; id < static_cast<std::int32_t>(ERunModes::LAST_RUNMODE); ++id)
        if (name == gRunModeNames[id])
            return id;
    return -1;
}

namespace {
    // The caller has already done the lookup, so a negative found means an unknown name. In that
    // case id keeps the value it had before the call.
    bool convertName(
        std::int32_t found, const std::string& name, const char* what, std::int32_t& id, TCSI::CTraceArea& area)
    {
        if (found >= 0) {
            id = found;
            return true;
        }
        if (area.isEnabled(TCSI::eTraceError)) {
            auto line = area.openLine(TCSI::eTraceError, TCSI::eKindDefault);
            line->writeText(what)
                .writeText(": ")
                .writeString(name)
                .writeText(" is not valid ")
                .writeText(what)
                .writeText("!");
        }
        return false;
    }
} // namespace

bool convertRunModeName(const std::string& name, std::int32_t& id, TCSI::CTraceArea& area)
{
    return convertName(findRunModeId(name), name, "RunMode", id, area);
}

bool convertSubModeName(const std::string& name, std::int32_t& id, TCSI::CTraceArea& area)
{
    return convertName(findSubModeId(name), name, "SubMode", id, area);
}

} // namespace SYMI
