#include "parameters/pari/cparamidkeyset.h"

#include "parameters/pari/creadparamset.h"
#include "parameters/testing/paritestsupport.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace PARI {
namespace {

    class ParamIdKeySetTest : public test::CPariTest {};

    TEST_F(ParamIdKeySetTest, IdsWalkInAscendingOrderAcrossBytesAndWords)
    {
        // Bits at the ends of bytes and words, and a word of its own at the top.
        const std::vector<PARAM_ID> ids { 0, 7, 8, 31, 32, 63, 200, 1087, 1119 };
        CParamIdKeySet set(std::vector<PARAM_ID> { 1119, 0, 200, 7, 63, 8, 1087, 31, 32, 7 });
        std::vector<PARAM_ID> listed { 99 };
        set.toVector(listed);
        EXPECT_EQ(listed, ids);

        CParamIdKeySet::CIterator at;
        set.begin(at);
        EXPECT_EQ(at.currentId, -1);
        std::vector<PARAM_ID> walked;
        while (set.findNext(at))
            walked.push_back(static_cast<PARAM_ID>(set.takeCurrent(at)));
        EXPECT_EQ(walked, ids);
        EXPECT_EQ(at.currentId, -1);

        CParamIdKeySet empty;
        empty.begin(at);
        EXPECT_FALSE(empty.findNext(at));
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(ParamIdKeySetTest, WordByWordAlgebra)
    {
        const CParamIdKeySet a(std::list<PARAM_ID> { 1, 40, 500 });
        const CParamIdKeySet b(std::vector<PARAM_ID> { 40, 501 });
        CParamIdKeySet result(std::vector<PARAM_ID> { 7 });
        std::vector<PARAM_ID> ids;
        a.getDifference(b, result);
        result.toVector(ids);
        EXPECT_EQ(ids, (std::vector<PARAM_ID> { 1, 500 }));
        a.getUnion(b, result);
        result.toVector(ids);
        EXPECT_EQ(ids, (std::vector<PARAM_ID> { 1, 40, 500, 501 }));
        a.getIntersection(b, result);
        result.toVector(ids);
        EXPECT_EQ(ids, (std::vector<PARAM_ID> { 40 }));
        result.unite(a);
        EXPECT_EQ(result, a);
        result.erase(40);
        EXPECT_FALSE(result.contains(40));
        result.clear();
        EXPECT_EQ(result, CParamIdKeySet());
    }

    TEST_F(ParamIdKeySetTest, TheIdsOfASet)
    {
        CReadParamSet members;
        for (PARAM_ID id : { PARAM_ID { 3 }, PARAM_ID { 1092 } })
            members.insert(CParameterPtr(new CParameter(id)).get());
        std::vector<PARAM_ID> ids;
        CParamIdKeySet(members).toVector(ids);
        EXPECT_EQ(ids, (std::vector<PARAM_ID> { 3, 1092 }));
    }

    TEST_F(ParamIdKeySetTest, IdsOutsideTheBitsAssertAndChangeNothing)
    {
        CParamIdKeySet set;
        set.insert(1119);
        EXPECT_EQ(assertions(), 0u);
        for (std::int32_t id : { 1120, -1, 70000 }) {
            set.insert(id);
            set.erase(id);
            EXPECT_FALSE(set.contains(id));
        }
        EXPECT_EQ(assertions(), 6u);
        std::vector<PARAM_ID> ids;
        set.toVector(ids);
        EXPECT_EQ(ids, (std::vector<PARAM_ID> { 1119 }));
    }

} // namespace
} // namespace PARI
