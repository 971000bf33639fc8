/*
 * Checks the parameter sets for ownership, sharing against cloning, set algebra, merging,
 * observation, iteration, layer operations, pooling and streaming. Most tests fill a set with ids
 * 1, 2 and 17 through the fixture, which keeps a reference of its own to each parameter, and
 * compare the outcome as a map of ids to effective values. Where sharing matters, they compare
 * pointers as well, since a clone has equal content. The assertion count tells refused calls from
 * accepted ones. Stream tests write a set and read it back, or read bytes composed by hand.
 */
#include "parameters/pari/iparameterset.h"

#include "frame/mmu/cpagedpool.h"
#include "parameters/pari/creadparamset.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/paritestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace PARI {
namespace {

    using test::EForm;

    // The raw pointer comes back with no reference taken here, so the caller has to put it into a
    // CParameterPtr.
    CParameter* parameter(PARAM_ID id, std::int32_t value) { return new CParameter(id, new CVariant(value)); }

    // The members' ids and effective integer values.
    std::map<std::int32_t, std::int32_t> contentOf(const IParameterSet& set)
    {
        std::map<std::int32_t, std::int32_t> content;
        // Asking for the Temp layer falls back to the lower ones: a parameter with only its
        // Default 10 gives 10, one with a User value 22 on top gives 22, and a Temp value wins
        // over both.
        for (const auto& [id, member] : set.getMembers())
            content[id] = member->getValue(LAYER_TEMP)->getInt();
        return content;
    }

    // Records ids in the order of the calls, so a change reported twice shows up as a repeated id.
    struct CArchive : CParameter::CParameterCB {
        void onParameterChanged(CParameter* parameter) override { changed.push_back(parameter->getId()); }
        std::vector<std::int32_t> changed;
    };

    // The references in mHeld keep parameters alive after a set drops them, so tests can still
    // look at their counts and values.
    class ParameterSetTest : public test::CPariTest {
    protected:
        void TearDown() override
        {
            // Without this the parameters would live on until the fixture is destroyed, after the
            // base class has torn down.
            mHeld.clear();
            CPariTest::TearDown();
        }

        // Members of ids 1, 2 and 17 with the values 10, 20 and 170, held here.
        void fill(IParameterSet& set)
        {
            // Each call appends three entries to mHeld, so a second fill in the same test puts its
            // id 1 at index 3.
            for (const auto& [id, value] : { std::pair { 1, 10 }, std::pair { 2, 20 }, std::pair { 17, 170 } })
                set.addParameter(held(static_cast<PARAM_ID>(id), value));
        }

        CParameter* held(PARAM_ID id, std::int32_t value)
        {
            // The entry owns a reference, so the returned pointer stays valid even when the vector
            // grows and moves its entries.
            mHeld.emplace_back(parameter(id, value));
            return mHeld.back().get();
        }

        std::vector<CParameterPtr> mHeld;
    };

    TEST_F(ParameterSetTest, InsertingAnExistingIdReplacesAndReleasesTheOldMember)
    {
        CReadParamSet set;
        CParameter* first = held(1, 10);
        set.insert(first);
        set.insert(nullptr);
        // One reference is mHeld's and one the set's; inserting null has changed neither.
        EXPECT_EQ(first->getReferenceCount(), 2);
        set.insert(held(1, 11));
        EXPECT_EQ(set.getSize(), 1);
        // The set has let go of the replaced member, and only mHeld's reference is left.
        EXPECT_EQ(first->getReferenceCount(), 1);
        EXPECT_EQ(contentOf(set), (std::map<std::int32_t, std::int32_t> { { 1, 11 } }));

        CParameterPtr taken = set.take(1);
        EXPECT_EQ(taken->getValue(LAYER_TEMP)->getInt(), 11);
        EXPECT_FALSE(set.contains(1));
        EXPECT_TRUE(set.take(1).isNull());
    }

    TEST_F(ParameterSetTest, ReadSetsShareAndReadWriteSetsClone)
    {
        CReadParamSet shared;
        CRwParamSet owned;
        fill(shared);
        fill(owned);
        // Index 0 is id 1 of the first fill and index 3 is id 1 of the second, so each set is
        // compared with the very parameter it was given.
        EXPECT_EQ(shared.find(1), mHeld[0].get());
        EXPECT_NE(owned.find(1), mHeld[3].get());
        EXPECT_EQ(contentOf(owned), contentOf(shared));

        CReadParamSet other;
        other.addParameter(held(3, 30));
        CReadParamSet sharedUnion;
        CRwParamSet clonedUnion;
        // The source is a read set both times; only the kind of target differs, and it alone
        // decides whether members are shared or cloned.
        shared.getUnion(other, sharedUnion);
        shared.getUnion(other, clonedUnion);
        EXPECT_EQ(sharedUnion.find(1), shared.find(1));
        EXPECT_EQ(sharedUnion.find(3), other.find(3));
        EXPECT_NE(clonedUnion.find(3), other.find(3));
        // Writing to the clone proves it independent: the source must still give 30.
        clonedUnion.find(3)->setTempValue(new CVariant(std::int32_t { 31 }));
        EXPECT_EQ(other.find(3)->getValue(LAYER_TEMP)->getInt(), 30) << "the source is not changed";

        // Copies follow the same rule.
        CRwParamSet ownedCopy(owned);
        CReadParamSet sharedCopy(shared);
        EXPECT_NE(ownedCopy.find(2), owned.find(2));
        EXPECT_EQ(sharedCopy.find(2), shared.find(2));
        CRwParamSet assigned;
        assigned = owned;
        EXPECT_EQ(contentOf(assigned), contentOf(owned));
        EXPECT_NE(assigned.find(2), owned.find(2));
    }

    TEST_F(ParameterSetTest, SetAlgebra)
    {
        CReadParamSet mine;
        CReadParamSet theirs;
        fill(mine);
        // Id 2 is in both sets with different values, 20 here and 21 there, so a result shows
        // whose member was taken. The two unions differ in just that, and the symmetric difference
        // drops the id altogether.
        theirs.addParameter(held(2, 21));
        theirs.addParameter(held(3, 31));
        using TContent = std::map<std::int32_t, std::int32_t>;
        struct CCase {
            const char* what;
            std::function<void(IParameterSet&)> run;
            TContent expected;
        };
        const CCase cases[] = {
            { "symmetric difference", [&](IParameterSet& t) { mine.getSymmetricDifference(theirs, t); },
                TContent { { 1, 10 }, { 17, 170 }, { 3, 31 } } },
            { "intersection", [&](IParameterSet& t) { mine.getIntersection(theirs, t); }, TContent { { 2, 20 } } },
            { "union", [&](IParameterSet& t) { mine.getUnion(theirs, t); },
                TContent { { 1, 10 }, { 2, 20 }, { 3, 31 }, { 17, 170 } } },
            { "other's union", [&](IParameterSet& t) { theirs.getUnion(mine, t); },
                TContent { { 1, 10 }, { 2, 21 }, { 3, 31 }, { 17, 170 } } },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.what);
            CRwParamSet target;
            // Id 999 occurs in neither source, so it would stand out in the result if the target
            // were not emptied.
            target.addParameter(held(999, 1));
            c.run(target);
            EXPECT_EQ(contentOf(target), c.expected) << "the target is emptied first";
        }
        // With a read set this changes the shared parameter itself. Its Default value stays below
        // the User value, which is why three members still count for the Default layer.
        mine.find(2)->setUserValue(new CVariant(std::int32_t { 22 }));
        CReadParamSet users;
        mine.getUserLayerParameters(users);
        EXPECT_EQ(contentOf(users), (TContent { { 2, 22 } }));
        EXPECT_EQ(mine.countLayerValues(LAYER_USER), 1);
        EXPECT_EQ(mine.countLayerValues(LAYER_DEFAULT), 3);
        // A count of zero here makes the four below belong to the four refused calls alone.
        EXPECT_EQ(assertions(), 0u);

        // Into this set or into the other set is a fault of the caller.
        mine.getSymmetricDifference(theirs, mine);
        // Here the target is the other operand and not the set itself. Each refusal comes before
        // the target is emptied, so the sizes stay 3 and 2.
        mine.getIntersection(theirs, theirs);
        mine.getUnion(theirs, mine);
        mine.getUserLayerParameters(mine);
        EXPECT_EQ(assertions(), 4u);
        EXPECT_EQ(mine.getSize(), 3);
        EXPECT_EQ(theirs.getSize(), 2);
    }

    TEST_F(ParameterSetTest, MergeTakesTheOthersMembersAndHandsBackTheReplaced)
    {
        for (bool readWrite : { false, true }) {
            SCOPED_TRACE(readWrite ? "read-write set" : "read set");
            CRwParamSet rw;
            CReadParamSet read;
            // Both sets are built in each round and the reference picks the one under test, so the
            // same steps run on either kind.
            IParameterSet& set = readWrite ? static_cast<IParameterSet&>(rw) : read;
            CParameter* b = held(2, 20);
            CParameter* b2 = held(2, 21);
            set.insert(held(1, 10));
            set.insert(b);
            CReadParamSet other;
            other.insert(b2);
            other.insert(held(3, 30));
            CReadParamSet replaced;
            // A member left from before must be gone afterwards: merge empties the set for the
            // replaced members before it fills it.
            replaced.insert(held(17, 1));
            IParameterSet& result = set.merge(other, replaced);
            // The returned set is the one with the replaced members, not the one merged into.
            EXPECT_EQ(&result, &replaced);
            EXPECT_EQ(contentOf(set), (std::map<std::int32_t, std::int32_t> { { 1, 10 }, { 2, 21 }, { 3, 30 } }));
            EXPECT_EQ(contentOf(replaced), (std::map<std::int32_t, std::int32_t> { { 2, 20 } }));
            EXPECT_EQ(replaced.find(2), b) << "the member it held";
            // The pointers are equal for the read set, which shares the other's member, and differ
            // for the read-write set, which clones it.
            EXPECT_EQ(set.find(2) == b2, !readWrite);
        }
    }

    TEST_F(ParameterSetTest, ArchivesSeeEveryMemberChangeWhileRegistered)
    {
        CArchive archive;
        CArchive second;
        CReadParamSet set;
        fill(set);
        set.addArchive(&archive);
        // Registering twice must not double the calls: the record below is 1, 3 and not 1, 1, 3,
        // 3.
        set.addArchive(&archive);
        set.addArchive(nullptr);
        // Id 3 arrives after the archive and gets its callback from insert, while ids 1, 2 and 17
        // got theirs from addArchive.
        set.addParameter(held(3, 30));
        set.find(1)->setTempValue(new CVariant(std::int32_t { 11 }));
        set.find(3)->setTempValue(new CVariant(std::int32_t { 31 }));
        EXPECT_EQ(archive.changed, (std::vector<std::int32_t> { 1, 3 }));

        // Members read from a stream are observed too.
        CRwParamSet written;
        fill(written);
        const std::string data = test::write(EForm::eBytes, written);
        CRwParamSet stored;
        // The archive is registered while the set is still empty, and reading removes members but
        // not archives, so the members read must be observed without another call.
        stored.addArchive(&second);
        ASSERT_EQ(test::read(EForm::eBytes, data, stored), SERI::IStreamer::eGood);
        stored.find(17)->setTempValue(new CVariant(std::int32_t { 1 }));
        EXPECT_EQ(second.changed, (std::vector<std::int32_t> { 17 }));

        // A removed member and a removed archive hear nothing more.
        CParameterPtr kept(set.find(1));
        set.remove(1);
        // Silent because remove took the set's callback off the parameter, which lives on through
        // kept.
        kept->setTempValue(new CVariant(std::int32_t { 12 }));
        set.removeArchive(&archive);
        // Silent for another reason: id 3 is still a member and still calls the set, but the set
        // has no archive to pass the change to.
        set.find(3)->setTempValue(new CVariant(std::int32_t { 32 }));
        EXPECT_EQ(archive.changed, (std::vector<std::int32_t> { 1, 3 }));

        // A shared member outlives the set that observed it.
        {
            CReadParamSet shortLived;
            shortLived.addArchive(&archive);
            shortLived.insert(kept.get());
        }
        // The set is gone by now, and its destructor has removed its callback; otherwise this
        // change would call into a destroyed object.
        kept->setTempValue(new CVariant(std::int32_t { 13 }));
        EXPECT_EQ(archive.changed.size(), 2u);
    }

    TEST_F(ParameterSetTest, IterationWalksTheIdsInOrder)
    {
        CRwParamSet set;
        fill(set);
        std::vector<std::int32_t> ids;
        for (set.begin(); set.hasMore();) {
            // The first step returns id 1 and leaves the cursor at 2. Removing id 2 in the loop
            // then makes 17 the next id found.
            CParameterPtr member = set.getNext();
            ids.push_back(member->getId());
            if (member->getId() == 1)
                set.remove(2);
        }
        EXPECT_EQ(ids, (std::vector<std::int32_t> { 1, 17 })) << "a member removed meanwhile is skipped";
        EXPECT_EQ(set.getNextId(), kNoParameter);
        EXPECT_TRUE(set.getNext().isNull());
        EXPECT_EQ(set.getParameter(17).get(), set.find(17));
        // The copy is a clone and so never the member itself, while getParameter above hands out
        // the member.
        EXPECT_NE(set.getParameterCopy(17).get(), set.find(17));
        EXPECT_TRUE(set.getParameterCopy(2).isNull());
    }

    TEST_F(ParameterSetTest, ReadWriteSetLayerOperations)
    {
        CRwParamSet set;
        // SEW_MAX_SPEED (flags 0x0b) and EBY_MAX_SPEED (0x07) may lose their
        // User value, SEW_COMBINATION_ID (no flags) may not.
        fill(set);
        for (PARAM_ID id : { PARAM_ID { 1 }, PARAM_ID { 2 }, PARAM_ID { 17 } }) {
            // Each member now has a value on all three layers, for id 2 the Default 20, User 200
            // and Temp 2000, so clearing one layer shows the next.
            set.find(id)->setUserValue(new CVariant(std::int32_t { id * 100 }));
            set.find(id)->setTempValue(new CVariant(std::int32_t { id * 1000 }));
        }
        CReadParamSet cleared;
        // Scope 0x04 is a bit of 0x07 but not of 0x0b, so id 2 alone loses its User value. The
        // cleared set still shows 2000, because the Temp value lies on top.
        set.clearLayerByScope(LAYER_USER, cleared, 0x04);
        EXPECT_EQ(contentOf(cleared), (std::map<std::int32_t, std::int32_t> { { 2, 2000 } }));
        // With kNoParameter the call goes over all members instead of one, and the cleared set
        // keeps id 2 from the call before.
        set.clearLayerOf(LAYER_USER, cleared, kNoParameter);
        EXPECT_EQ(cleared.getSize(), 2) << "SEW_MAX_SPEED joins, SEW_COMBINATION_ID keeps its value";
        EXPECT_TRUE(set.find(17)->hasLayerValue(LAYER_USER));
        // Only id 17 loses its Temp value 17000, which uncovers its User value 1700; the other two
        // still show their Temp values.
        set.clearLayerOf(LAYER_TEMP, cleared, 17);
        EXPECT_EQ(contentOf(set), (std::map<std::int32_t, std::int32_t> { { 1, 1000 }, { 2, 2000 }, { 17, 1700 } }));

        CReadParamSet committed;
        set.commitTempToUser(committed);
        // Id 17 has no Temp value any more, so ids 1 and 2 are the ones committed.
        EXPECT_EQ(committed.getSize(), 2);
        // The User value of id 1 was cleared above, so 1000 can only come from the commit.
        EXPECT_EQ(set.find(1)->getValue(LAYER_USER, false)->getInt(), 1000);
        EXPECT_TRUE(set.find(1)->hasLayerValue(LAYER_TEMP)) << "the Temp value stays";
        EXPECT_EQ(committed.find(1), set.find(1)) << "a read set shares what it is given";

        CParameterPtr given(parameter(1, 7));
        // The given value becomes the member's Temp value, and the member is returned, not the
        // parameter passed in.
        CParameterPtr member = set.updateFromParameter(given.get());
        EXPECT_EQ(member.get(), set.find(1));
        EXPECT_EQ(set.find(1)->getValue(LAYER_TEMP)->getInt(), 7);
        CParameterPtr step(parameter(1, -2));
        // The step is added to the effective value: 7 and -2 give 5.
        set.addToValue(step.get());
        EXPECT_EQ(set.find(1)->getValue(LAYER_TEMP)->getInt(), 5);
        // Id 3 is not in the set; both calls return null for it.
        CParameterPtr unknown(parameter(3, 1));
        EXPECT_TRUE(set.updateFromParameter(unknown.get()).isNull());
        EXPECT_TRUE(set.addToValue(unknown.get()).isNull());

        // Only numbers are added.
        CParameterPtr text(new CParameter(SEW_PATTERN_ID, new CVariant("a")));
        // Shared on purpose, although a read-write set clones in addParameter: text is then the
        // member itself and would show a change made by addToValue.
        set.insertShared(text);
        set.addToValue(text.get());
        EXPECT_EQ(text->getValue(LAYER_TEMP)->getString(), "a");
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(ParameterSetTest, SetsComeFromTheirPagedPools)
    {
        auto* rw = new CRwParamSet;
        auto* read = new CReadParamSet;
        EXPECT_NE(CRwParamSet::getPagedPool().findPage(rw), MMU::CPagedPool::kNoPage);
        EXPECT_NE(CReadParamSet::getPagedPool().findPage(read), MMU::CPagedPool::kNoPage);
        fill(*rw);
        delete rw;
        delete read;

        // A larger class built on the read set takes the heap.
        struct CCounted : CReadParamSet {
            std::uint64_t more[4] = {};
        };
        static_assert(sizeof(CCounted) > sizeof(CReadParamSet));
        auto* counted = new CCounted;
        EXPECT_EQ(CReadParamSet::getPagedPool().findPage(counted), MMU::CPagedPool::kNoPage);
        delete counted;
        EXPECT_EQ(assertions(), 0u);
    }

    // Repeats the fixture for each streaming form, so one round trip covers them all.
    class ParameterSetStreamTest : public ParameterSetTest, public ::testing::WithParamInterface<EForm> {};

    TEST_P(ParameterSetStreamTest, MembersComeBackInIdOrder)
    {
        CRwParamSet set;
        fill(set);
        set.setObjectId(4);
        const std::string data = test::write(GetParam(), set);
        CRwParamSet back;
        // Id 3 is not in the stream, so it would remain in the result if reading did not empty the
        // set.
        back.addParameter(held(3, 1));
        ASSERT_EQ(test::read(GetParam(), data, back), SERI::IStreamer::eGood) << data;
        EXPECT_EQ(contentOf(back), contentOf(set)) << "reading empties the set first";
        EXPECT_EQ(assertions(), 0u);
    }

    INSTANTIATE_TEST_SUITE_P(Forms, ParameterSetStreamTest, test::kAllForms, test::formTestName);

    TEST_F(ParameterSetTest, XmlNamesTheSetItsContentAndElements)
    {
        CReadParamSet set;
        fill(set);
        std::string xml;
        writeObjectAsXmlText(set, xml);
        for (const char* name : { "<ParameterSet", "<Content", "<Element TYPE=\"Parameter\"", "<PARAM_ID>17" })
            EXPECT_NE(xml.find(name), std::string::npos) << name << "\n" << xml;
    }

    // A stored set written by hand: the elements' ids and Default values.
    std::string storedSet(std::int32_t announced, const std::vector<std::pair<std::uint16_t, std::int32_t>>& elements)
    {
        // The count written is the caller's and not the number of elements, so a set can announce
        // more than it carries. Each element has three variants, of which only the middle one
        // holds a number; the outer two have type 0 and no data.
        return test::bytes([&](SERI::CBinaryBufferWriter& w) {
            w.writeString("ParameterSet");
            w.writeUShort(0);
            w.writeLong(0);
            w.writeLong(announced);
            for (const auto& [id, value] : elements) {
                w.writeString("Parameter");
                w.writeUShort(id);
                w.writeString("VARIANT");
                w.writeUShort(0);
                w.writeString("VARIANT");
                w.writeUShort(LONG);
                w.writeLong(value);
                w.writeString("VARIANT");
                w.writeUShort(0);
            }
        });
    }

    TEST_F(ParameterSetTest, StoredSets)
    {
        CRwParamSet set;
        // All three elements count as read, so the announced 3 is met although the second one with
        // id 2 is dropped and two members remain.
        ASSERT_EQ(
            test::read(EForm::eBytes, storedSet(3, { { 2, 5 }, { 2, 6 }, { 1, 7 } }), set), SERI::IStreamer::eGood);
        EXPECT_EQ(contentOf(set), (std::map<std::int32_t, std::int32_t> { { 1, 7 }, { 2, 5 } }))
            << "the first of an id stays";

        // An id the table does not define loads untyped beside the defined ones.
        CRwParamSet mixed;
        ASSERT_EQ(
            test::read(EForm::eBytes, storedSet(3, { { 1, 1 }, { 820, 2 }, { 2, 3 } }), mixed), SERI::IStreamer::eGood);
        EXPECT_EQ(contentOf(mixed), (std::map<std::int32_t, std::int32_t> { { 1, 1 }, { 2, 3 }, { 820, 2 } }));

        struct CCase {
            const char* what;
            std::string data;
        };
        // The second case stops after one of three elements and fails the comparison of the two
        // numbers in readItems. That comparison does not catch the count of -1, since 0 < -1 is
        // false, yet the read must still end as a bad format.
        const CCase bad[] = {
            { "the no-parameter id", storedSet(2, { { 1, 1 }, { 0xFFFF, 2 } }) },
            { "fewer elements than announced", storedSet(3, { { 1, 1 } }) },
            { "negative count", storedSet(-1, { { 1, 1 } }) },
        };
        for (const CCase& c : bad) {
            SCOPED_TRACE(c.what);
            CRwParamSet read;
            EXPECT_EQ(test::read(EForm::eBytes, c.data, read), SERI::IStreamer::eBadFormat);
            // Elements read before the failure may stay in the set, and these streams carry no
            // more than one that can be a member.
            EXPECT_LE(read.getSize(), 1);
        }
        EXPECT_EQ(assertions(), 0u);
    }

} // namespace
} // namespace PARI
