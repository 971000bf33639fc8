/*
 * Runs a public parameter set against a fake persistence that keeps the stored packer as bytes,
 * and checks the members' values, the published changes and the number of stores. The packer and
 * its listener are built and torn down on the worker thread, and calls into the packer that change
 * something go there through runOn, while change requests arrive as messages. Tests of the live
 * packer begin with load(), which also empties the listener, so a later take() shows only what the
 * test itself caused. The remaining tests write and read sets directly, without the packer's
 * handler.
 */
#include "parameters/pari/cpublicparamsetpacker.h"

#include "parameters/testing/cparametermessagestest.h"
#include "persistence/plai/ireceivedatacb.h"
#include "persistence/testing/plaitestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PARI {
namespace {

    using test::CListener;
    using test::CSeen;
    using test::EForm;

    // Ids of the fixture set "TST", by their definition flags.
    constexpr PARAM_ID kScoped = 1; // 0x0b: persistent, user-clearable, scope 0x08
    constexpr PARAM_ID kUnflagged = 17; // 0: never written
    constexpr PARAM_ID kClearable = 404; // 0x03
    constexpr PARAM_ID kKept = 861; // 0x01: the User layer cannot be cleared

    // Keeps the stored packer as its byte stream and answers every store.
    class CStoringPersistence : public PLAI::test::CFakePersistence {
    public:
        // Notes the name before looking at the bytes, so a load that fails is counted as well.
        // Empty bytes stand for a set that was never stored and make the load fail.
        bool loadObject(SERI::IComplexType& object, const char* className) override
        {
            loads.emplace_back(className);
            if (bytes.empty())
                return false;
            return test::read(EForm::eBytes, bytes, object) == SERI::IStreamer::eGood;
        }
        // Signals the status before it returns, so a caller that waits for the store has its
        // answer at once. A failing store still counts in stores but leaves the earlier bytes as
        // they were.
        void storeObject(SERI::IComplexType& object, PLAI::IReceiveDataCB* callback) override
        {
            ++stores;
            if (!failing)
                bytes = test::write(EForm::eBytes, object);
            callback->signalStatus(failing ? PLAI::kStatusFailure : PLAI::kStatusSuccess);
        }
        std::string bytes;
        int stores = 0;
        bool failing = false;
    };

    class CPublicParamSetPackerTest : public test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            runOn(worker, [this] {
                listener = std::make_unique<CListener>();
                // Id 2 is listened to although load() never puts it in the set; a request for it
                // that got published by mistake would show up in take().
                for (PARAM_ID id : { kScoped, kUnflagged, kClearable, kKept, PARAM_ID(2) })
                    listener->listenToParameter(id, true);
            });
            // The packer goes before the listener, and both on the worker, where the packer's
            // message receivers were built.
            atEnd([this] {
                runOn(worker, [this] {
                    packer.reset();
                    listener.reset();
                });
            });
        }

        // The set "TST" stored once, then loaded and published on the worker.
        void load()
        {
            CParamSetPacker stored("TST");
            for (PARAM_ID id : { kScoped, kUnflagged, kClearable, kKept })
                stored.getParamSet().addParameter(intParameter(id, 10, 0, 100));
            // Writing the bytes here instead of calling storeObject leaves stores at 0, so the
            // tests can compare it with exact numbers.
            persistence.bytes = test::write(EForm::eBytes, stored);
            runOn(worker, [this] {
                packer = std::make_unique<CPublicParamSetPacker>("TST");
                loaded = packer->loadAndPublish();
            });
            // Drops what loadAndPublish published for the members; without this each later
            // comparison would have to include it.
            listener->take();
        }
        // Sends from outside the worker and lets the threads settle before returning, so the
        // caller can read the listener straight away.
        void request(PARAM_ID id, std::int32_t value)
        {
            mRequester.send(intParameter(id, value));
            oxf::test::settle();
        }
        CParameterPtr member(PARAM_ID id) { return packer->getParameter(id); }

        CStoringPersistence persistence;
        std::unique_ptr<CListener> listener;
        std::unique_ptr<CPublicParamSetPacker> packer;
        bool loaded = false;
    };

    // The members are bounded by 0 and 100, so a request for 250 is neither refused nor taken as
    // it is: 100 is applied and published.
    TEST_F(CPublicParamSetPackerTest, ChangeRequestsOfMembersAreAppliedClampedAndPublished)
    {
        load();
        EXPECT_TRUE(loaded);
        EXPECT_EQ(persistence.loads, std::vector<std::string> { "TST" });
        request(2, 5);
        EXPECT_TRUE(listener->take().empty()) << "an id outside the set is ignored";
        request(kScoped, 250);
        EXPECT_EQ(listener->take(), (std::vector<CSeen> { { kScoped, "100 " } }));
        EXPECT_EQ(test::valueText(member(kScoped).get()), "100 ");
    }

    // The member keeps its 10 and gains no Temp value, yet it is published once more, so listeners
    // hear the value that still holds.
    TEST_F(CPublicParamSetPackerTest, ARequestWithoutAValueChangesNothingAndRepublishes)
    {
        // A stored request that carried an empty "VALUE" reads back as a
        // parameter without any layer.
        load();
        CParameterPtr empty(new CParameter(kScoped, nullptr));
        empty->setDefaultValue(nullptr);
        mRequester.send(empty);
        oxf::test::settle();
        EXPECT_EQ(listener->take(), (std::vector<CSeen> { { kScoped, "10 " } }));
        EXPECT_EQ(test::valueText(member(kScoped).get()), "10 ");
        EXPECT_FALSE(member(kScoped)->hasLayerValue(LAYER_TEMP));
        EXPECT_TRUE(traced("ParameterSet TST: change request of SEW_MAX_SPEED without a value refused"));
    }

    TEST_F(CPublicParamSetPackerTest, SavingStoresOnlyAChangeAndKeepsAFailedOneForLater)
    {
        load();
        // Loading does not mark the set changed, so a save request right after it must not reach
        // the persistence.
        runOn(worker, [this] { packer->getHandler().onMsgPARSaveParameterSettings(); });
        EXPECT_EQ(persistence.stores, 0) << "no change since the load";

        request(kClearable, 20);
        // The failed store leaves the changed mark set, and that mark is what makes the second
        // storeNow() store again. The count of 2 is therefore one failed and one successful
        // attempt.
        persistence.failing = true;
        bool stored = true;
        runOn(worker, [&] { stored = packer->storeNow(); });
        EXPECT_FALSE(stored) << "a failed store is not reported as success";
        EXPECT_TRUE(packer->getPacker().isChanged());
        persistence.failing = false;
        runOn(worker, [&] { stored = packer->storeNow(); });
        EXPECT_TRUE(stored);
        EXPECT_EQ(persistence.stores, 2);
        EXPECT_FALSE(packer->getPacker().isChanged());

        // The stored set brings the committed value back as its User value.
        CParamSetPacker back("TST");
        ASSERT_EQ(test::read(EForm::eBytes, persistence.bytes, back), SERI::IStreamer::eGood);
        EXPECT_EQ(test::valueText(back.getParameter(kClearable).get()), "20 ");
        EXPECT_TRUE(back.getParameter(kClearable)->hasLayerValue(LAYER_USER));
        // The listener was last emptied in load(), so the single entry covers the whole test: the
        // request for 20 was published once, and neither the commit nor the stores published
        // anything.
        EXPECT_TRUE(listener->take().size() == 1);
    }

    // A hook that refuses a request or puts its own value in place of any.
    class CHook : public CPublicParamSetPacker::CPublicParamSetPackerCB {
    public:
        // A null request means that an earlier hook refused, and it is logged as "none". A
        // negative replacement refuses in turn; any other value is answered as a new kClearable
        // parameter, whatever id was requested.
        CParameterPtr onChangeRequest(const CParameterPtr& requested) override
        {
            asked.push_back(requested ? "request" : "none");
            if (replacement < 0)
                return {};
            return CParameterPtr(new CParameter(kClearable, new CVariant(replacement)));
        }
        bool isStoreAllowed() override { return allowStore; }
        std::vector<std::string> asked;
        std::int32_t replacement = -1;
        bool allowStore = true;
    };

    // The hooks are asked in the order they were added, each with the answer of the one before.
    // The first turns 20 into null, the second gets that null and answers 33, and 33 is what is
    // applied and published.
    TEST_F(CPublicParamSetPackerTest, EveryHookIsAskedAndALaterOneMayApplyWhatAnEarlierRefused)
    {
        load();
        CHook refusing;
        CHook replacing;
        replacing.replacement = 33;
        runOn(worker, [&] {
            packer->addCallback(&refusing);
            packer->addCallback(&replacing);
        });
        request(kClearable, 20);
        EXPECT_EQ(refusing.asked, std::vector<std::string> { "request" });
        EXPECT_EQ(replacing.asked, std::vector<std::string> { "none" });
        EXPECT_EQ(listener->take(), (std::vector<CSeen> { { kClearable, "33 " } }));
        // The packer does not own its hooks and outlives this test body, so the local hooks have
        // to be taken out before they go out of scope.
        runOn(worker, [&] {
            packer->removeCallback(&refusing);
            packer->removeCallback(&replacing);
        });
    }

    TEST_F(CPublicParamSetPackerTest, AStoreTheOwnerDoesNotAllowIsNoFailure)
    {
        load();
        CHook holding;
        holding.allowStore = false;
        // The default of -1 would refuse the request below and leave no Temp value to commit.
        holding.replacement = 20;
        runOn(worker, [&] { packer->addCallback(&holding); });
        request(kClearable, 20);
        // Starts as false so that the true expected below can only come from storeNow(). The
        // commit to User comes first and does not depend on the hook; only the store itself is
        // skipped.
        bool stored = false;
        runOn(worker, [&] { stored = packer->storeNow(); });
        EXPECT_TRUE(stored);
        EXPECT_EQ(persistence.stores, 0);
        EXPECT_TRUE(member(kClearable)->hasLayerValue(LAYER_USER)) << "committed all the same";
        runOn(worker, [&] { packer->removeCallback(&holding); });
    }

    // Both members hold User 7 and Temp 8, but only kScoped, with flags 0x0b, gets its layers back
    // after the round trip. kUnflagged, with flags 0, returns as a member without either value.
    TEST_F(CPublicParamSetPackerTest, LayersAreWrittenOnlyForFlaggedMembersAndPaddedToTheirCount)
    {
        CParamSetPacker packed("TST");
        for (PARAM_ID id : { kScoped, kUnflagged })
            packed.getParamSet().addParameter(intParameter(id, 1, 0, 100));
        for (PARAM_ID id : { kScoped, kUnflagged }) {
            packed.getParameter(id)->setUserValue(new CVariant(std::int32_t { 7 }));
            packed.getParameter(id)->setTempInt(8);
        }
        const std::string xml = test::write(EForm::eXml, packed);
        for (const char* part : { "ParameterSetRef", "ParameterRef", "<Alias>\"ParameterSet\"", "<ObjectId>", "<Temp",
                 "<User", "PARAM_ID", "MAX_VALUE" })
            EXPECT_NE(xml.find(part), std::string::npos) << part << " in " << xml;
        EXPECT_FALSE(packed.isChanged()) << "cleared by the write";

        // Two announced per layer, one written, one filler.
        CParamSetPacker back("TST");
        ASSERT_EQ(test::read(EForm::eBytes, test::write(EForm::eBytes, packed), back), SERI::IStreamer::eGood);
        EXPECT_TRUE(back.getParameter(kScoped)->hasLayerValue(LAYER_USER));
        EXPECT_TRUE(back.getParameter(kScoped)->hasLayerValue(LAYER_TEMP));
        ASSERT_TRUE(back.getParameter(kUnflagged));
        EXPECT_FALSE(back.getParameter(kUnflagged)->hasLayerValue(LAYER_USER));
        EXPECT_FALSE(back.getParameter(kUnflagged)->hasLayerValue(LAYER_TEMP));
        EXPECT_NE(xml.find("-1"), std::string::npos) << "filler elements";
    }

    // One layer of a set alone, as a stored object.
    class CUserLayer : public SERI::IComplexType {
    public:
        // Keeps a reference, so the set must outlive this object.
        explicit CUserLayer(CRwParamSet& set)
            : mSet(set)
        {
        }
        const char* getClassName() const override { return "CUserLayer"; }
        // Serves both directions: writing takes the User values out of the set, reading puts them
        // into it.
        void describe(SERI::ISerContext& sink) override
        {
            CParameterSetValueStreamer user("User", mSet, LAYER_USER);
            sink.addCollection(user);
        }
        std::uint16_t getObjectId() const override { return 1; }
        void setObjectId(std::uint16_t) override {}

    private:
        CRwParamSet& mSet;
    };

    // The stream carries a User value of 9 for kScoped, while the set that reads it holds only
    // kClearable. The read must still end well, with the value neither given to another member nor
    // turned into a new one.
    TEST_F(CPublicParamSetPackerTest, AUserValueOfANonMemberIsDropped)
    {
        CRwParamSet written;
        written.addParameter(intParameter(kScoped, 1, 0, 100));
        written.getParameter(kScoped)->setUserValue(new CVariant(std::int32_t { 9 }));
        CUserLayer from(written);
        const std::string bytes = test::write(EForm::eBytes, from);
        CRwParamSet other;
        other.addParameter(intParameter(kClearable, 1, 0, 100));
        CUserLayer into(other);
        EXPECT_EQ(test::read(EForm::eBytes, bytes, into), SERI::IStreamer::eGood);
        EXPECT_FALSE(other.getParameter(kClearable)->hasLayerValue(LAYER_USER));
        EXPECT_EQ(other.getSize(), 1);
    }

    // Both members get a User value of 30. kClearable has flag 0x02, loses the 30 and is published
    // with its default of 10; kKept has only 0x01, keeps the 30 and is not published.
    TEST_F(CPublicParamSetPackerTest, ClearLayerPublishesOnlyWhatItCleared)
    {
        load();
        runOn(worker, [this] {
            for (PARAM_ID id : { kKept, kClearable })
                member(id)->setUserValue(new CVariant(std::int32_t { 30 }));
        });
        runOn(worker, [this] { packer->getHandler().onMsgPARClearParameterLayer(LAYER_DEFAULT); });
        EXPECT_TRUE(listener->take().empty()) << "the Default layer is never cleared";
        runOn(worker, [this] { packer->getHandler().onMsgPARClearParameterLayer(LAYER_USER); });
        EXPECT_EQ(listener->take(), (std::vector<CSeen> { { kClearable, "10 " } }));
        EXPECT_TRUE(member(kKept)->hasLayerValue(LAYER_USER)) << "without flag 0x02";
    }

    // The scope 8 is matched against the flags: 0x0b & 8 is not zero, so kScoped loses User 40 and
    // Temp 50 and falls back to 10, while 0x03 & 8 is zero and kClearable stays at 50. Although
    // two layers are cleared, kScoped is published once and the set stored once.
    TEST_F(CPublicParamSetPackerTest, ResetClearsTheScopedMembersStoresAndPublishesThem)
    {
        load();
        runOn(worker, [this] {
            for (PARAM_ID id : { kScoped, kClearable }) {
                member(id)->setUserValue(new CVariant(std::int32_t { 40 }));
                member(id)->setTempInt(50);
            }
        });
        runOn(worker, [this] { packer->getHandler().onMsgPARResetParameterToFactory(8); });
        EXPECT_EQ(listener->take(), (std::vector<CSeen> { { kScoped, "10 " } }));
        EXPECT_EQ(persistence.stores, 1);
        EXPECT_EQ(test::valueText(member(kClearable).get()), "50 ") << "outside the scope";
    }

} // namespace
} // namespace PARI
