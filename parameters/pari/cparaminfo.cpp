#include "parameters/pari/cparaminfo.h"

#include "parameters/pari/paramtable_gen.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace PARI {

static_assert(generated::kDefinitionCount == kParameterCount);

std::int32_t findParamInfo(std::int32_t id)
{
    std::int32_t lo = 0;
    std::int32_t hi = kParameterCount - 1;
    while (lo <= hi) {
        const std::int32_t mid = (lo + hi) / 2;
        const std::int32_t found = generated::kIdIndex[mid].id;
        if (found < id)
            lo = mid + 1;
        else if (found > id)
            hi = mid - 1;
        else
            return generated::kIdIndex[mid].row;
    }
    return -1;
}

const CParamInfo* getParamInfo(std::int32_t id)
{
    const std::int32_t row = findParamInfo(id);
    return row < 0 ? nullptr : &generated::kDefinitions[row];
}

PARAM_ID getParameterId(const char* name)
{
    if (name == nullptr)
        return kNoParameter;
    std::int32_t lo = 0;
    std::int32_t hi = kParameterCount - 1;
    while (lo <= hi) {
        const std::int32_t mid = (lo + hi) / 2;
        const int order = std::strcmp(generated::kDefinitions[mid].name, name);
        if (order < 0)
            lo = mid + 1;
        else if (order > 0)
            hi = mid - 1;
        else
            return static_cast<PARAM_ID>(generated::kDefinitions[mid].id);
    }
    return kNoParameter;
}

const char* getParameterName(std::int32_t id)
{
    const CParamInfo* info = getParamInfo(id);
    return info != nullptr ? info->name : kUndefinedName;
}

std::int32_t getParameterType(std::int32_t id)
{
    const CParamInfo* info = getParamInfo(id);
    return info != nullptr ? info->type : EMPTY;
}

std::uint32_t getParameterFlags(std::int32_t id)
{
    const CParamInfo* info = getParamInfo(id);
    return info != nullptr ? info->flags : kUnknownFlags;
}

bool isParameterId(std::int32_t id) { return findParamInfo(id) >= 0; }

const char* getParameterNameAt(std::int32_t row)
{
    // The row travels as 16 bits: -1 is 65535.
    const std::uint16_t at = static_cast<std::uint16_t>(row);
    if (at >= kParameterCount)
        return kUndefinedName;
    return generated::kDefinitions[at].name;
}

bool isSecretParameter(std::int32_t id)
{
    return std::binary_search(std::begin(generated::kSecretIds), std::end(generated::kSecretIds), id);
}

} // namespace PARI
