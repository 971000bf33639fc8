#include "parameters/pari/cparaminfo.h"

#include "parameters/pari/paramids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace PARI {
namespace {

    TEST(ParameterDefinitions, TableHoldsTheSystemsFiguresSortedByName)
    {
        std::map<std::int32_t, int> types;
        std::set<std::int32_t> ids;
        int withoutFlags = 0;
        for (std::int32_t row = 0; row < kParameterCount; ++row) {
            const char* name = getParameterNameAt(row);
            if (row > 0) {
                EXPECT_LT(std::strcmp(getParameterNameAt(row - 1), name), 0) << "row " << row;
            }
            const PARAM_ID id = getParameterId(name);
            ASSERT_NE(id, kNoParameter) << name;
            EXPECT_STREQ(getParameterName(id), name);
            ids.insert(id);
            ++types[getParameterType(id)];
            withoutFlags += getParameterFlags(id) == 0 ? 1 : 0;
        }
        EXPECT_EQ(ids.size(), 1086u);
        EXPECT_EQ(types,
            (std::map<std::int32_t, int> { { BOOL, 281 }, { LONG, 388 }, { FLOAT, 172 }, { STRING, 168 },
                { VECT_LONG, 13 }, { VECT_DOUBLE, 37 }, { VECT_STRING, 19 }, { BYTE_ARRAY, 8 } }));
        EXPECT_EQ(withoutFlags, 581);
        for (std::int32_t id = 1; id <= kHighestParameterId; ++id) {
            const bool unused = id == 820 || id == 829 || id == 837 || (id >= 1087 && id <= 1089);
            EXPECT_EQ(isParameterId(id), !unused) << id;
        }
        EXPECT_STREQ(getParameterNameAt(kParameterCount - 5), "unused1");
    }

    TEST(ParameterDefinitions, Lookups)
    {
        struct CCase {
            std::int32_t id;
            const char* name;
            std::int32_t type;
            std::uint32_t flags;
        };
        const CCase cases[] = {
            { 1, "SEW_MAX_SPEED", LONG, 0x0b },
            { 14, "SEW_THREAD_TENSION", FLOAT, 0x1b },
            { 44, "ZEL_THUMBNAIL", BYTE_ARRAY, 0 },
            { 968, "WIF_KNOWN_PWDS", VECT_STRING, 0x4f },
            { 1041, "unused5", LONG, 0x08 },
            { 1092, "EBY_HOOP_PRESSER_FOOT_ALTERNATIVES", VECT_STRING, 0 },
            // Unknown ids count as persistent and user-clearable.
            { 0, "UNDEF", EMPTY, kUnknownFlags },
            { 820, "UNDEF", EMPTY, kUnknownFlags },
            { 829, "UNDEF", EMPTY, kUnknownFlags },
            { 837, "UNDEF", EMPTY, kUnknownFlags },
            { 1087, "UNDEF", EMPTY, kUnknownFlags },
            { 1088, "UNDEF", EMPTY, kUnknownFlags },
            { 1089, "UNDEF", EMPTY, kUnknownFlags },
            { 1093, "UNDEF", EMPTY, kUnknownFlags },
            { -1, "UNDEF", EMPTY, kUnknownFlags },
            { 70000, "UNDEF", EMPTY, kUnknownFlags },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.id);
            const bool known = std::strcmp(c.name, "UNDEF") != 0;
            EXPECT_STREQ(getParameterName(c.id), c.name);
            EXPECT_EQ(getParameterType(c.id), c.type);
            EXPECT_EQ(getParameterFlags(c.id), c.flags);
            EXPECT_EQ(isParameterId(c.id), known);
            if (known) {
                EXPECT_EQ(getParameterId(c.name), c.id);
            }
        }

        // Names are case-sensitive and whole.
        for (const char* name : { "sew_max_speed", "SEW_MAX_SPEE", "SEW_MAX_SPEED ", "", "UNDEF" })
            EXPECT_EQ(getParameterId(name), kNoParameter) << name;
        EXPECT_EQ(getParameterId(nullptr), kNoParameter);

        EXPECT_STREQ(getParameterNameAt(0), "ADX_DESIGN_COLOR_COUNT");
        EXPECT_STREQ(getParameterNameAt(1085), "unused5");
        for (std::int32_t row : { 1086, -1, 65535 })
            EXPECT_STREQ(getParameterNameAt(row), "UNDEF") << row;
    }

    TEST(ParameterDefinitions, GeneratedConstantsAndSecrets)
    {
        static_assert(SEW_MAX_SPEED == 1 && unused5 == 1041 && EBY_HOOP_PRESSER_FOOT_ALTERNATIVES == 1092);
        EXPECT_EQ(getParameterId("WIF_KNOWN_PWDS"), WIF_KNOWN_PWDS);
        EXPECT_TRUE(isSecretParameter(WIF_KNOWN_PWDS));
        for (std::int32_t id : { 0, 1, 967, 969, 1093, -1 })
            EXPECT_FALSE(isSecretParameter(id)) << id;
    }

} // namespace
} // namespace PARI
