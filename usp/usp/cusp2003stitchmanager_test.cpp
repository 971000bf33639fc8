#include "usp/usp/cusp2003stitchmanager.h"

#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "persistence/plai/iinstanceupdateoperator.h"
#include "persistence/plai/ireceivedatacb.h"
#include "persistence/plai/istoragehandler.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/testing/clistnodefactory.h"
#include "persistence/testing/cnameddevice.h"
#include "persistence/testing/plaitestsupport.h"
#include "persistence/sddi/idevicenotificationcb.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/testing/ctestfileaccess.h"
#include "usp/testing/cprocessorfronttest.h"
#include "usp/testing/cstoredtextreader.h"
#include "usp/testing/usptestsupport.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sddi/ilogicdevice.h"
#include "usp/usp/celementtreepacker.h"
#include "usp/usp/cprocessor.h"
#include "swc/swci/csewcombinationstitches.h"
#include "swc/swci/csewpatternstitches.h"
#include "swc/swci/csewsegmentstitches.h"
#include "usp/usp/cswccombinationsuppliercombimode.h"
#include "usp/usp/cswccombinationsuppliersinglemode.h"
#include "usp/usp/cswcexpgenerator.h"
#include "usp/usp/cswcpartfactory.h"
#include "usp/usp/cuniversalsewingprocessor.h"
#include "usp/usp/cuniversalsewingprocessormgr.h"
#include "usp/usp/ielementtreeeditor.h"
#include "usp/usp/cmachinecontrollink.h"
#include "usp/usp/imachinedefaultfactory.h"
#include "usp/usp/iuspmanager.h"
#include "usp/usp/usptrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace USP::test {
namespace {

    // A device manager that keeps each request and answers only when told;
    // with answerAtOnce it answers on the asking thread.
    class CHeldDevices : public SDDI::IDeviceMGR {
    public:
        // Runs on the thread that asks. Unless answerAtOnce is set, it returns without an answer,
        // and the asker has to wait until the test calls the held callback from its own thread.
        void requestDevice(const std::string&, SDDI::IDeviceNotificationCB* callback) override
        {
            ++requests;
            // Stored before the immediate answer. A later request overwrites it, so a test that
            // wants to answer a particular request has to do so before the next one comes in.
            held = callback;
            if (answerAtOnce)
                callback->deviceNotificationReceiveDevice(nullptr);
        }
        // The remaining calls do nothing: no device is announced through them, so the one way a
        // device reaches the stitch manager here is the answer to requestDevice.
        void getKnownDevices(SDDI::IDeviceNotificationCB*) override {}
        void attachDevice(SDDI::ILogicDeviceProvider*) override {}
        void registerNotificationCB(SDDI::IDeviceNotificationCB*) override {}
        void detachDevice(SDDI::ILogicDeviceProvider*) override {}
        void unregisterNotificationCB(SDDI::IDeviceNotificationCB*) override {}

        // Atomic because the count goes up on the asking thread and is read by the test thread,
        // possibly while the asker is still blocked.
        std::atomic<int> requests { 0 };
        // Borrowed, not owned. It stays set after the asker has given up, which is what lets a
        // test deliver an answer that comes too late.
        SDDI::IDeviceNotificationCB* held = nullptr;
        bool answerAtOnce = false;
    };

    // A storage handler that takes the update requests only: it keeps each
    // operator and answers at once, or never when silent.
    class CUpdateHandler : public PLAI::IStorageHandler {
    public:
        // From here to shutDown, and for the store calls, the bodies are inert: a callback passed
        // to them is not signalled, and the queries report that nothing is stored.
        void deleteAllOfClass(const char*, PLAI::IReceiveDataCB*) override {}
        void deleteObject(const char*, std::uint16_t, PLAI::IReceiveDataCB*) override {}
        bool getObjIdsOfClass(const char*, std::vector<std::uint16_t>&) override { return false; }
        bool hasClass(const char*) override { return false; }
        bool loadObject(SERI::IComplexType&, const char*) override { return false; }
        bool loadObject(SERI::IComplexType&) override { return false; }
        void patchObjectIds(const char*, const FSAI::TObjectIdPairs&, PLAI::IReceiveDataCB*) override {}
        void registerCreator(const char*, SERI::IComplexTypeFactory*) override {}
        void selectObject(const char*, std::uint16_t, SERI::IComplexTypeFactory*, PLAI::IReceiveDataCB*) override {}
        void shutDown() override {}
        void storeObject(SERI::IComplexType&, PLAI::IReceiveDataCB*, const char*) override {}
        void storeObject(SERI::IComplexType&, PLAI::IReceiveDataCB*) override {}
        // Records the request without running the operator, so a test can see which class was to
        // be updated, and by which operator, with no stored objects needed.
        void updateAllOfClass(
            const char* className, PLAI::IInstanceUpdateOperator* updater, PLAI::IReceiveDataCB* callback) override
        {
            updated.emplace_back(className);
            // Held through a counted pointer, because the test looks into the operator after the
            // call that created it has returned.
            kept = updater;
            // The silent branch puts the callback aside instead of dropping it, so the test can
            // signal it once the caller's waiting time is over.
            if (silent)
                late = callback;
            else
                callback->signalStatus(PLAI::kStatusSuccess);
        }
        void xchangeObject(SERI::IComplexType&, PLAI::IReceiveDataCB*, const char*) override {}

        // One entry per updateAllOfClass call, in call order. The tests compare the whole vector,
        // which also catches a request made twice.
        std::vector<std::string> updated;
        MMU::CRcPtr<PLAI::IInstanceUpdateOperator> kept;
        // Set in silent mode only; null until then.
        PLAI::IReceiveDataCB* late = nullptr;
        bool silent = false;
    };

    // Persistence that hands out the recording handler. The handler is a member, so the pointer
    // given out is good for as long as the store lives; the store therefore has to outlast the
    // facades that use it.
    class CStoreWithHandler : public PLAI::test::CFakePersistence {
    public:
        PLAI::IStorageHandler* getStorageHandler() override { return &handler; }
        CUpdateHandler handler;
    };

    // The reset of one setting: the id it was made for.
    class CResetOne : public PLAI::IInstanceUpdateOperator {
    public:
        explicit CResetOne(std::int32_t setting)
            : id(setting)
        {
        }
        // Target and result may be null because CUpdateHandler keeps the operator without applying
        // it; the id is all that is looked at.
        SERI::IComplexType* getTarget() override { return nullptr; }
        SERI::IComplexType* getResult() override { return nullptr; }
        bool apply() override { return true; }
        const std::int32_t id;
    };

    // Replaces one factory method and leaves the others at their defaults. Each call makes a new
    // operator that remembers the setting id it was asked for.
    class CResettingParts : public CSwcPartFactory {
    public:
        PLAI::IInstanceUpdateOperator* createResetSingleSetting(std::int32_t id) override { return new CResetOne(id); }
    };

    // Stitch-file writers that keep what they would store.
    class CSavedFiles : public CSwcPartFactory {
    public:
        // The base class still builds the byte image; just the last step, writing it out, is
        // replaced. The tests therefore see the bytes that the generator itself produced.
        class CKeptExp : public CSwcExpGenerator {
        public:
            // Holds a reference to the factory, so the CSavedFiles object has to outlive each
            // writer it has made.
            explicit CKeptExp(CSavedFiles& files)
                : mFiles(files)
            {
            }
            bool save(const std::string& fileName) override
            {
                // The image goes into a vector owned by the list and stays readable when the
                // writer is gone.
                mFiles.files.emplace_back(fileName, getImage());
                // Reports success, so a result of false from an export that uses these parts does
                // not stem from the writing.
                return true;
            }

        private:
            CSavedFiles& mFiles;
        };
        // Each call makes a fresh writer, but all of them append to the one list, which is how the
        // order of two files of one export can be checked.
        ISwcExpGenerator* createExpGenerator() override { return new CKeptExp(*this); }
        // Name and bytes, in the order saved.
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    };

    // One record of a stitch file: 'S' stitch, 'M' move, 'E' end, with its
    // step in micrometres (Y as the stitch list has it).
    struct CRecord {
        char kind;
        std::int32_t x;
        std::int32_t y;
    };

    // The records of the bytes; a control record that is neither a move nor
    // the end, or bytes after the end, fail the test.
    std::vector<CRecord> decode(const std::vector<std::uint8_t>& bytes)
    {
        // Walks the bytes with a cursor that moves by the length of the record found: two for a
        // stitch or the end, four for a move. The expectations do not stop the function, so each
        // one that guards a read is followed by its own bounds check.
        std::vector<CRecord> records;
        // A byte is a signed count of 0.1 mm and becomes micrometres: 0x0A gives 1000 and 0xF6,
        // which is -10, gives -1000. Without the cast to a signed type 0xF6 would read as 24600.
        auto step = [](std::uint8_t value) { return 100 * static_cast<std::int8_t>(value); };
        for (std::size_t at = 0; at < bytes.size();) {
            EXPECT_TRUE(records.empty() || records.back().kind != 'E') << "bytes after the end record";
            // 0x80 in first place introduces a control record, so a stitch cannot have -128 as its
            // X byte; the largest step in one record is 127 units, or 12700 micrometres.
            if (bytes[at] != 0x80) {
                EXPECT_LT(at + 1, bytes.size());
                // A lone last byte has already failed the expectation above; leaving the loop here
                // avoids reading the missing Y byte.
                if (at + 1 >= bytes.size())
                    break;
                // The file counts Y the other way round from the stitch list, hence the minus: the
                // bytes 0x0A 0x05 come back as a stitch of 1000, -500.
                records.push_back({ 'S', step(bytes[at]), -step(bytes[at + 1]) });
                at += 2;
            } else if (at + 1 < bytes.size() && bytes[at + 1] == 0x81) {
                // The end carries no step, so it can stay in the vector while the steps are
                // summed.
                records.push_back({ 'E', 0, 0 });
                at += 2;
            } else {
                // A move is 0x80 0x02 followed by X and Y: 0x80 0x02 0x0A 0x00 is a move of 1000,
                // 0. Another second byte fails the test but is still read as four bytes, so
                // decoding goes on.
                EXPECT_TRUE(at + 3 < bytes.size() && bytes[at + 1] == 0x02) << "control record at " << at;
                if (at + 3 >= bytes.size())
                    break;
                records.push_back({ 'M', step(bytes[at + 2]), -step(bytes[at + 3]) });
                at += 4;
            }
        }
        return records;
    }

    // Turns the records into a string such as "SMSSE", so that one comparison checks number, order
    // and kind, and a failure prints the whole sequence.
    std::string kindsOf(const std::vector<CRecord>& records)
    {
        std::string kinds;
        for (const CRecord& record : records)
            kinds += record.kind;
        return kinds;
    }

    // One stitch of a test list: a step, and whether it is a skip.
    struct CStep {
        // Steps are relative to the stitch before and in micrometres, the unit in which decode
        // returns the records, so both sides can be summed and compared directly.
        std::int32_t x;
        std::int32_t y;
        bool skip = false;
    };

    // A combination stitch list of one segment per pattern, each pattern
    // with its type.
    void fillList(
        SWCI::CSewCombinationStitches& list, const std::vector<std::pair<std::int32_t, std::vector<CStep>>>& patterns)
    {
        // The slash is there on purpose: the tests expect it as an underscore in the names of the
        // saved files, "Zig_Zag_...".
        list.setTitle("Zig/Zag");
        // Counts from 0 on each call and ignores what the list already holds. A test that fills
        // the same list again clears it first.
        std::uint16_t index = 0;
        for (const auto& [type, steps] : patterns) {
            // A set of its own for each pattern, so that the type of one pattern does not carry
            // over into the next.
            PARI::CRwParamSet parameters;
            // The type is what tells patterns apart in these lists: 1 is used for ordinary
            // patterns and 44 for connecting ones.
            parameters.addParameter(
                PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(type))));
            SWCI::CSewSegmentStitches* segment
                = list.addPattern(index++, 1, parameters, "pattern")->addSegment(0, 1, "segment");
            // Step and skip are the values that vary; the remaining arguments are the same for
            // each stitch, so differences in an export come from the path, the skips and the
            // pattern type.
            for (const CStep& step : steps)
                segment->addStitch(step.x, step.y, 0, 0, step.skip, true, false, false);
        }
    }

    // The "Utility" device: it keeps the client of each request, which the
    // test answers from its own thread.
    class CUtilityDevice : public SDDI::test::CNamedDevice {
    public:
        // The name is the one under which the stitch manager is asked to load utility patterns in
        // the tests below.
        CUtilityDevice()
            : CNamedDevice("Utility")
        {
        }
        // Does not answer. The test picks up the client after the worker has come to rest and
        // delivers the folder itself, from a different thread than the waiting one.
        void openCatalog(SDDI::ILogicDeviceClientCB* callback) override { client = callback; }
        void openCatalogEntryReader(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* callback) override
        {
            client = callback;
        }

        // Holds the client of the latest request, for the folder first and then for the reader.
        // Null until the first request, which the test checks before it answers.
        SDDI::ILogicDeviceClientCB* client = nullptr;
    };

    // The stitch manager of a facade, with the framework on its virtual clock
    // and the parameters published as their latest values.
    class CStitchManagerTest : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            // The base goes first, as the steps below already run on the worker thread and publish
            // through the base class.
            CParameterMessagesTest::SetUp();
            // The stitch manager receives messages: it is made on a thread
            // of the framework.
            runOn(worker, [this] {
                // The user callback is set before the machine defaults are initialised, so it is
                // in place for whatever the facade tells its user from then on.
                mFacade = std::make_unique<CUniversalSewingProcessor>();
                mFacade->setUserCallback(&mUser);
                mFacade->initializeMachineDefaults(0);
            });
            // The device manager is withdrawn first, since the global instance would otherwise
            // point at a member of a fixture about to go. The facade is then destroyed on the
            // worker, the thread that made it, as its elements are bound to that thread.
            atEnd([this] {
                SDDI::IDeviceMGR::clearInstance(&mDevices);
                runOn(worker, [this] { mFacade.reset(); });
            });
        }
        // The reference is good while mFacade holds the facade. Tests call through it on the
        // worker thread.
        CUsp2003StitchManager& stitchManager() { return *mFacade->getRoot()->getUspStitchManager(); }
        // Each inner vector becomes a pattern with a segment of actions, and each number the X
        // step of an action. So { { 0, 5, 5, -10 } } is a single pattern whose needle goes to 0,
        // 5, 10 and back to 0. It uses the facade's own element factory.
        RcElementPtr combination(const std::vector<std::vector<float>>& patterns)
        {
            return makeCombination(*mFacade->getRoot()->getElementFactory(), patterns);
        }
        // Collects the X step of each action in order, so that a whole segment can be compared
        // with one vector.
        static std::vector<float> xOf(const RcElementPtr& segment)
        {
            std::vector<float> x;
            for (std::int32_t a = 0; a < segment->getChildCount(); ++a)
                x.push_back(segment->getChildByNumber(a)->getX());
            return x;
        }

        // Declared before mFacade, and members are destroyed in reverse order, so the callback
        // object still exists while the facade goes.
        CRecordingUserCB mUser;
        CHeldDevices mDevices;
        std::unique_ptr<CUniversalSewingProcessor> mFacade;
    };

    // Runs the same too wide pattern through the combinations of user option, published setting
    // and a motion the pattern already has. Without the option the pattern is narrowed even though
    // the setting is 2. With it, no setting or 0 leaves the pattern alone, 1 generates just for a
    // pattern without its own motion, and 2 generates in either case.
    TEST_F(CStitchManagerTest, TheUserOptionAndTheSettingChooseTheSidewayMotionStep)
    {
        // Untouched keeps the steps, narrowed scales them into the X range, and generated splits
        // each step between needle and fabric feed.
        enum EOutcome { eUntouched, eNarrowed, eGenerated };
        const struct {
            bool option;
            std::int32_t setting; // -1: none published
            bool ownMotion;
            EOutcome outcome;
        } table[] = {
            { false, 2, false, eNarrowed },
            { true, -1, false, eUntouched },
            { true, 0, false, eUntouched },
            { true, 1, true, eUntouched },
            { true, 1, false, eGenerated },
            { true, 2, true, eGenerated },
        };
        for (const auto& row : table) {
            SCOPED_TRACE(::testing::Message() << row.option << " " << row.setting << " " << row.ownMotion);
            // Published values outlive a row. Without the reset, the row with setting -1 would
            // still see the 2 published by the row before it.
            PARI::resetLatestValues();
            if (row.setting >= 0)
                publish(intParameter(PARI::SEW_GENERATE_SIDE_WAY_MOTION, row.setting));
            mUser.userOption = row.option;
            // Needle positions 0, 5, 10, 0: wider than the X range of 9.
            const std::vector<float> steps = { 0.0F, 5.0F, 5.0F, -10.0F };
            // The elements are made, changed and released inside one call on the worker, so no
            // counted pointer to them leaves that thread.
            runOn(worker, [&] {
                RcElementPtr made = combination({ steps });
                const RcElementPtr pattern = made->getChildByNumber(0);
                // Marks the pattern as having sideway motion while its steps stay the same, which
                // is what separates the rows with setting 1 from one another.
                if (row.ownMotion)
                    pattern->addPropertyParameter(PARI::CParameterPtr(
                        new PARI::CParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true)))
                                                      .get());
                // Prepared first, as a loaded tree is.
                ASSERT_TRUE(mFacade->getRoot()->getProcessor()->setCombination(made));
                ASSERT_TRUE(made->prepare(true));
                ASSERT_TRUE(stitchManager().applySidewayMotion(made));
                const RcElementPtr segment = pattern->getChildByNumber(0);
                const std::vector<float> x = xOf(segment);
                // The motion flag has to stay as it was given, so a pattern that is left alone is
                // not marked as generated.
                if (row.outcome == eUntouched) {
                    EXPECT_EQ(x, steps);
                    EXPECT_EQ(pattern->hasSidewayMotion(), row.ownMotion);
                    return;
                }
                // The width of 10 is brought to the range of 9 by the factor 0.9: 5 becomes 4.5
                // and -10 becomes -9. The feed takes no part, so the motion flag stays off.
                if (row.outcome == eNarrowed) {
                    EXPECT_EQ(x, (std::vector<float> { 0.0F, 4.5F, 4.5F, -9.0F }));
                    EXPECT_FALSE(pattern->hasSidewayMotion());
                    return;
                }
                // The needle stays in the X range; the fabric feed takes the
                // rest in steps of the feed-X maximum, the last stitch what is
                // left, and the sideways travel is kept.
                EXPECT_TRUE(pattern->hasSidewayMotion());
                // Needle and feed add up to the original step of each action: 3.92 + 1.08 = 5,
                // -0.4 + 5.4 = 5 and -3.52 - 6.48 = -10. The feed steps sum to 0, so the fabric
                // ends where it began.
                const float expectedX[] = { 0.0F, 3.92F, -0.4F, -3.52F };
                const float expectedFFX[] = { 0.0F, 1.08F, 5.4F, -6.48F };
                for (std::int32_t a = 0; a < segment->getChildCount(); ++a) {
                    const AElement* action = segment->getChildByNumber(a).get();
                    // Compared with a tolerance because the split is computed in floating point;
                    // the message names the action that differs.
                    EXPECT_NEAR(action->getX(), expectedX[a], 1e-4) << a;
                    EXPECT_NEAR(action->getFFX(), expectedFFX[a], 1e-4) << a;
                }
            });
        }
    }

    // generateSidewayMotion takes no tree: it works on the combination the processor holds, so it
    // has to refuse while nothing has been processed.
    TEST_F(CStitchManagerTest, GeneratingOnTheCompiledCombinationNeedsAProcessedOne)
    {
        mUser.userOption = true;
        publish(intParameter(PARI::SEW_GENERATE_SIDE_WAY_MOTION, 2));
        runOn(worker, [&] {
            // Nothing has been selected on the fresh facade yet, so the answer is false although
            // option and setting both ask for generating.
            EXPECT_FALSE(stitchManager().generateSidewayMotion());
            ASSERT_TRUE(stitchManager().selectCombination(combination({ { 0.0F, 5.0F, 5.0F, -10.0F } }), true));
            ASSERT_TRUE(mFacade->isProcessed());
            EXPECT_TRUE(stitchManager().generateSidewayMotion());
            // Read back from the processor and not from the tree that was passed in, because the
            // compiled combination is the one that has to carry the motion.
            const RcElementPtr compiled = mFacade->getRoot()->getProcessor()->getCombination();
            EXPECT_TRUE(compiled->getChildByNumber(0)->hasSidewayMotion());
        });
    }

    // Parts that make no combination suppliers.
    class CNoSuppliers : public CSwcPartFactory {
    public:
        // Returns null for both modes, so the manager's constructor meets the missing supplier
        // twice.
        ISwcCombinationSupplier* createCombinationSupplier(
            bool, IStitchManager*, CProcessor*, IElementTreeEditor*, IElementTreePacker*) override
        {
            return nullptr;
        }
    };

    // Rests on the plain fixture without a facade: the manager is built directly, so that its
    // holder and its parts can be left incomplete.
    class CStitchManagerContractTest : public CUspTest {};

    // Walks through the missing pieces one after the other. Each call has to survive the gap, give
    // an empty or false answer and leave an assertion with the source name and number that are
    // looked up here.
    TEST_F(CStitchManagerContractTest, BrokenContractsReportTheManagersSourceAndLine)
    {
        CRecordingUserCB user;
        USPI::CUniversalSewingProcessorCB holder;
        CNoSuppliers parts;
        {
            // Built with a holder that has no user callback yet and with parts that give no
            // suppliers. User, holder and parts are declared outside the block, so they outlive
            // the manager.
            CUsp2003StitchManager manager(&holder, nullptr, 1, parts);
            EXPECT_TRUE(asserted("cusp2003stitchmanager", 148)) << "no single-mode supplier";
            EXPECT_TRUE(asserted("cusp2003stitchmanager", 151)) << "no combination-mode supplier";
            EXPECT_EQ(manager.getUserCallback(), nullptr);
            EXPECT_TRUE(asserted("cusp2003stitchmanager", 3268)) << "no user callback";
            // With the callback in place, the next two calls get past the check just tested and
            // reach the conditions they are meant to break.
            holder.setItsIUniversalSewingProcessorUserCB(&user);
            EXPECT_FALSE(manager.setNewCombination(RcElementPtr(), &user, -1, true));
            EXPECT_TRUE(asserted("cusp2003stitchmanager", 1640)) << "no combination";
            // The recording user has been given no pattern to deliver, so the load comes back
            // empty-handed and reports that.
            RcElementPtr delivered;
            EXPECT_FALSE(manager.loadPatternFromUser(delivered));
            EXPECT_TRUE(asserted("cusp2003stitchmanager", 3334)) << "the user delivered none";
        }
        // The assertions were intended. They are dropped after the block has ended, so one raised
        // while the manager is destroyed would go with them.
        trace.assertions.clear();
    }

    // Runs the steps once with the trace area at Info and then searches the collected records for
    // an entry and an exit line of each scope.
    TEST_F(CStitchManagerTest, ActivationSelectionAndTheElongationStepsAreTimedScopesAtInfo)
    {
        runOn(worker, [&] {
            // The scopes trace at Info, so the level is raised before the first step and set back
            // at the end of the same call, which keeps other work from adding records.
            USP::getTraceArea().setLevel(TCSI::eTraceInfo);
            RcElementPtr tree = combination({ { 0.0F, 5.0F, 5.0F, -10.0F } });
            EXPECT_TRUE(stitchManager().applyElongation(tree));
            // Reselecting is used because it passes through both deselecting and selecting, so one
            // call covers the two scopes as well as the activation steps inside them.
            ASSERT_TRUE(stitchManager().reselectCombination(tree, true));
            // A second tree, as the first one is by now the selected combination.
            RcElementPtr other = combination({ { 0.0F, 5.0F, 5.0F, -10.0F } });
            stitchManager().applyElongationAndDensity(other, -1, true);
            USP::getTraceArea().resetLevel();
        });
        // Each scope leaves an entry line ending in "..." and an exit line
        // with the time it took.
        const auto line = [this](const std::string& scope, const std::string& tail) {
            // The three parts have to stand in this order within one record: "Time: ", then the
            // scope, then the tail. Each search starts where the one before matched, so a tail
            // text that occurs ahead of the scope does not count.
            return std::any_of(traces->records.begin(), traces->records.end(), [&](const std::string& record) {
                const std::size_t at = record.find("Time: ");
                const std::size_t named = at != std::string::npos ? record.find(scope, at) : std::string::npos;
                return named != std::string::npos && record.find(tail, named + scope.size()) != std::string::npos;
            });
        };
        // The names are matched as text, spaces included. Several of them are whole statements, so
        // rewording such a statement in the manager without changing this list makes the test
        // fail.
        for (const char* scope : { "USP::CUsp2003StitchManager::activateCombination()",
                 "itsCUniversalSewingProcessorCB->getItsIUniversalSewingProcessorUserCB()->prepareForNewCombination()",
                 "retval &= doPreProcess(apCombination)",
                 "retval &= itsIProcessor->getProcessor()->setCombination( apCombination )",
                 "retval = itsCUniversalSewingProcessorCB->getItsIUniversalSewingProcessorUserCB()->initCombination()",
                 "USP::CUsp2003StitchManager::selectCombination()", "USP::CUsp2003StitchManager::deselectCombination()",
                 "USP::CUsp2003StitchManager::applyElongation()",
                 "USP::CUsp2003StitchManager::applyElongationAndDensity()" }) {
            // Both lines are required: an entry without an exit would mean a scope whose time was
            // not reported.
            EXPECT_TRUE(line(scope, "...")) << scope;
            EXPECT_TRUE(line(scope, " delayed ")) << scope;
        }
    }

    // Loads a null combination and checks the warning block that describes it: the rule, two lines
    // with placeholders for id and title, and the rule again.
    TEST_F(CStitchManagerTest, ACombinationThatDoesNotLoadIsTracedAsAWarningBlockFromItsFirstLine)
    {
        // The area's level is Warning: the block shows whole or not at all.
        runOn(worker, [&] { EXPECT_FALSE(mFacade->loadNewCombination(nullptr)); });
        const std::string rule = " USD isNull  ==============================================  USD isNull";
        // Gathers just the lines of interest, in the order traced. Unrelated records between them
        // do no harm, while a missing, repeated or misplaced line changes the vector.
        std::vector<std::string> block;
        for (const std::string& record : traces->records) {
            for (const std::string& line :
                { rule, std::string("  =====> ObjectId: ???"), std::string("  Title: invalid") })
                if (record.find(line) != std::string::npos)
                    block.push_back(line);
        }
        EXPECT_EQ(block, (std::vector<std::string> { rule, "  =====> ObjectId: ???", "  Title: invalid", rule }));
        // The failed load must not leave the facade believing it has something to sew.
        EXPECT_FALSE(mFacade->isProcessed());
        // Takes whatever assertions the null load raised and drops them; they are not what is
        // being checked.
        takeAssertions();
    }

    // Plays the storage side of a securing run from start to end. The worker asks for a device, a
    // folder and a reader and blocks after each request, while the test thread answers in that
    // order. The compiled securing data is then compared with amount, step and break mode, first
    // with published settings and then with settings handed over in a set.
    TEST_F(CStitchManagerTest, TheFootControlsBackKickAndAFunctionChainCompileTheirUtilityPatternWithAmountAndBreak)
    {
        // The "Utility" device holds the patterns of types 38 and 39: one
        // segment of three actions whose repeat count the amount replaces.
        SERI::CTestFileAccess files;
        PCC::CCatalogNodePtr root(new PCC::CCatalogFolder("Utility", nullptr, new PCC::test::CListNodeFactory));
        std::string texts[2];
        // Round 0 makes the entry "on" with type 38 and a step of 0.2, round 1 the entry "in" with
        // type 39 and a step of 0.1. The different steps show afterwards which pattern was
        // compiled.
        for (std::int32_t i = 0; i < 2; ++i) {
            PCC::CCatalogNodePtr entry = root->getChildNodeFactory()->createEntry(i == 0 ? "on" : "in");
            entry->setProperty(intParameter(PARI::SEW_PATTERN_TYPE, 38 + i).get());
            runOn(worker, [&] {
                RcElementPtr made = combination({ { 0.0F, i == 0 ? 0.2F : 0.1F, 0.0F } });
                // A stored repeat count of 1 gives the amount something to replace; where the
                // amount is not usable, the run keeps this single repetition.
                made->getChildByNumber(0)->getChildByNumber(0)->addPropertyParameter(
                    intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 1).get());
                std::unique_ptr<CElementTreePacker> packer(mFacade->getRoot()->createElementTreePacker());
                packer->setCombination(made);
                {
                    // The inner block ends the output before its text is picked up from the
                    // in-memory files.
                    SERI::CTextFileOutput output("out.usd", SERI::CTextFileOutput::eCompactXml);
                    output.streamObject(*packer);
                }
                packer->clear();
                // Copied at once, since the second round writes under the same file name.
                texts[i] = files.files["out.usd"];
            });
        }
        CUtilityDevice device;
        // Makes the held device manager the global one for the rest of the test; the fixture's end
        // action withdraws it.
        SDDI::IDeviceMGR::setInstance(&mDevices);
        // A PC may publish a text for any setting: the amount then stays 1
        // and the break setting is one of the other values.
        const auto text = [](PARI::PARAM_ID id) {
            return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(std::string("x"))));
        };
        struct CCase {
            std::int32_t mode;
            std::int32_t text; // which pattern the device gives
            bool result;
            // Three actions give two steps for each repetition: an amount of 3 leads to 6
            // commands, 2 to 4, and a text that counts as 1 to 2.
            std::size_t commands; // amount x two steps
            double x; // the run's step
            std::int32_t breakSetting; // -1: none published
            std::int32_t breakMode; // of the run's last step
            bool texts = false; // the amounts and the break setting are texts
        };
        // Without a break setting the pattern keeps its own (none); with
        // one, mode 0 breaks as 1 and the others as 3, 2, 1 for 0, 1, 2.
        // A function chain hands the same in its own set, with its modes
        // 0, 4 and 5.
        const CCase cases[] = { { 0, 0, false, 2, 0.2, -1, 0 }, { 1, 0, true, 6, 0.2, -1, 0 },
            { 2, 1, true, 4, 0.1, -1, 0 }, { 0, 0, false, 2, 0.2, 2, 1 }, { 1, 0, true, 6, 0.2, 0, 3 },
            { 2, 1, true, 4, 0.1, 1, 2 }, { 1, 0, true, 6, 0.2, 2, 1 }, { 1, 0, true, 6, 0.2, 7, 0 },
            { 1, 0, true, 2, 0.2, 0, 0, true }, { 2, 1, true, 2, 0.1, 0, 0, true } };
        // The published values are not reset between cases, so order matters in the first pass:
        // the three rows without a break setting stand before the first row that publishes one. In
        // the second pass such rows again expect 0 although a value is still published, so the
        // function chain has to go by its own set.
        for (const bool chain : { false, true })
            for (const CCase& c : cases) {
                SCOPED_TRACE(::testing::Message() << chain << " " << c.mode << " " << c.breakSetting);
                PARI::CRwParamSet set;
                // The mode stays an integer in each case; amounts and break setting turn into
                // texts where the case asks for it.
                const auto setting = [&](PARI::PARAM_ID id, std::int32_t value) {
                    return c.texts ? text(id) : intParameter(id, value);
                };
                const PARI::CParameterPtr breakSetting
                    = setting(PARI::SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH, c.breakSetting);
                // The set numbers its modes differently from the foot control: 0 stays 0, 1
                // becomes 4 and 2 becomes 5.
                if (chain) {
                    set.addParameter(intParameter(PARI::SEW_SECURING_STITCH_MODE, c.mode == 0 ? 0 : c.mode + 3).get());
                    set.addParameter(setting(PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT, 3).get());
                    set.addParameter(setting(PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT, 2).get());
                    if (c.breakSetting >= 0)
                        set.addParameter(breakSetting.get());
                } else {
                    publish(setting(PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD, 3));
                    publish(setting(PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD, 2));
                    if (c.breakSetting >= 0)
                        publish(breakSetting);
                    // The mode chooses the pattern on the foot control's route: 1 leads to the
                    // first pattern with an amount of 3 and 2 to the second with 2. Mode 0
                    // compiles as well, once, though the call answers false.
                    publish(intParameter(PARI::SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS, c.mode));
                }
                // Atomic, as it is set by the worker and read by the test thread. It tells that
                // the call has come back and not merely that runOn has.
                std::atomic<bool> done { false };
                // Starts as the opposite of what is expected, so a call that did not get to its
                // result cannot pass.
                bool result = !c.result;
                // runOn gives control back while the call inside is blocked on the storage side;
                // the answers below let it go on.
                runOn(worker, [&] {
                    result = chain ? stitchManager().overrideSecuringStitchDataForFunctionChain(set)
                                   : stitchManager().overrideSecuringStitchDataForFunctionChain();
                    done = true;
                });
                ASSERT_NE(mDevices.held, nullptr);
                // Answered from the test thread, because an answer on the waiting thread itself
                // would be an assertion.
                mDevices.held->deviceNotificationReceiveDevice(&device);
                // Lets the woken worker run until it blocks on its next request. Without this,
                // device.client could still be null or belong to an earlier request.
                oxf::test::settle();
                ASSERT_NE(device.client, nullptr);
                // The same folder with both entries is given for each case, so the manager has to
                // find the one it wants by its pattern type.
                device.client->logicDeviceReceiveFolder(root);
                oxf::test::settle();
                auto* reader = new CStoredTextReader(files, texts[c.text]);
                // The test keeps a reference of its own, so the reader stays alive until the
                // checks are done, whatever the receiver does with its own.
                reader->addRef();
                device.client->logicDeviceReceiveReader(reader);
                oxf::test::settle();
                // After device, folder and reader nothing more may be asked for; a call that is
                // still waiting ends the test here.
                ASSERT_TRUE(done);
                EXPECT_EQ(result, c.result);
                // The compiled run: the amount times the pattern's two steps.
                runOn(worker, [&] {
                    // Read on the worker, where the command list belongs. The list is there for
                    // cases with the result false too.
                    const RcCommandList data
                        = mFacade->getRoot()->getProcessor()->getIterator().getCreator().getSecuringData();
                    ASSERT_EQ(data.size(), c.commands);
                    // The step that the tree held as X is read from the command through getMyY,
                    // hence the comparison with the case's x.
                    EXPECT_NEAR(data.front()->getMyY(), c.x, 1e-6);
                    // The break belongs to the end of the run, so the last command is the one to
                    // look at.
                    EXPECT_EQ(data.back()->getBreakMode(), c.breakMode);
                });
                reader->release();
            }
        // Settings given as texts have to be passed over quietly. Each assertion left by one of
        // the cases is reported with its own text.
        for (const std::string& a : takeAssertions())
            ADD_FAILURE() << a;
        // The entries hold their folder: the test lets them go.
        root->getChildNodeFactory()->releaseChildren();
    }

    // A tree delivered by the user is adjusted in place: the same object comes back with a speed
    // added, the pattern's counter at 0 and the change offsets removed from the combination.
    TEST_F(CStitchManagerTest, APatternFromTheUserGetsASpeedItsCounterClearedAndNoChangeOffsets)
    {
        runOn(worker, [&] {
            RcElementPtr made = combination({ { 0.0F, 0.5F, 0.0F } });
            // A value other than 0, so that the clearing can be seen.
            made->getChildByNumber(0)->addPropertyParameter(intParameter(PARI::SEW_MM_COUNTER_AMOUNT, 5).get());
            // These sit on the combination itself and not on a pattern, and that is the element on
            // which their removal is checked further down.
            for (PARI::PARAM_ID id : { PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
                     PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y })
                made->addPropertyParameter(intParameter(id, 3).get());
            mUser.delivered = made;
            RcElementPtr out;
            ASSERT_TRUE(stitchManager().loadPatternFromUser(out));
            ASSERT_EQ(out.get(), made.get());
            const PARI::CParameterPtr speed = out->getProperty(PARI::SEW_MAX_SPEED);
            ASSERT_TRUE(speed);
            // 2147483647 is the largest 32-bit integer: the added speed sets no upper limit of its
            // own, while its minimum is 100.
            EXPECT_EQ(speed->getValue(PARI::LAYER_TEMP, true)->getInt(), 2147483647);
            ASSERT_NE(speed->getMinValue(), nullptr);
            EXPECT_EQ(speed->getMinValue()->getInt(), 100);
            EXPECT_EQ(out->getChildByNumber(0)
                          ->getProperty(PARI::SEW_MM_COUNTER_AMOUNT)
                          ->getValue(PARI::LAYER_TEMP, true)
                          ->getInt(),
                0);
            for (PARI::PARAM_ID id : { PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
                     PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y })
                EXPECT_FALSE(out->hasProperty(id)) << id;
            // A speed of its own stays.
            out->removePropertyParameter(PARI::SEW_MAX_SPEED);
            // The added property is replaced by one with a real value. The same tree is then
            // loaded once more, and 700 has to come through unchanged.
            out->addPropertyParameter(intParameter(PARI::SEW_MAX_SPEED, 700).get());
            ASSERT_TRUE(stitchManager().loadPatternFromUser(out));
            EXPECT_EQ(out->getProperty(PARI::SEW_MAX_SPEED)->getValue(PARI::LAYER_TEMP, true)->getInt(), 700);
            // mUser outlives this call, so the tree is let go here on the worker and not later on
            // the test thread.
            mUser.delivered.reset();
        });
    }

    // The pattern ranges of the compiled lists are the latest published
    // securing ranges; without them the lists are not scaled.
    TEST_F(CStitchManagerTest, CompiledListsFitTheLatestPublishedSecuringRanges)
    {
        // Compiles a fresh tree on each call, so the scaling of the first run cannot reach the
        // second. The factors and the list are handed back through the references.
        const auto compile = [this](double& scaleX, double& scaleY, std::vector<double>& ffy) {
            runOn(worker, [&] {
                // X sum 4, feed sum 8.
                const RcElementPtr made = combination({ { 0.0F, 1.0F, 1.0F, 1.0F, 1.0F } });
                const RcElementPtr segment = made->getChildByNumber(0)->getChildByNumber(0);
                // All five actions get a Y of 2, but five actions make four commands, so the feed
                // sum is 8 and not 10.
                for (std::int32_t a = 0; a < segment->getChildCount(); ++a)
                    segment->getChildByNumber(a)->setY(2.0F);
                RcCommandList commands;
                ASSERT_TRUE(
                    mFacade->getRoot()->getProcessor()->compileToDualLayeredCommands(made, commands, scaleX, scaleY));
                // Appends to the vector passed in, which is why the caller empties it before the
                // second run.
                for (const RcCommandPtr& command : commands)
                    ffy.push_back(command->getMyFFY());
            });
        };
        double scaleX = 0.0, scaleY = 0.0;
        std::vector<double> ffy;
        compile(scaleX, scaleY, ffy);
        // With no range published both factors are exactly 1, although the scale variables went in
        // as 0.
        EXPECT_DOUBLE_EQ(scaleX, 1.0);
        EXPECT_DOUBLE_EQ(scaleY, 1.0);

        // The range lies in the minimum and maximum of the parameter; its value of 0 is just a
        // filler.
        const auto range = [](PARI::PARAM_ID id, float min, float max) {
            return PARI::CParameterPtr(
                new PARI::CParameter(id, new PARI::CVariant(0.0F), new PARI::CVariant(min), new PARI::CVariant(max)));
        };
        // X may span -1 to 1, which is 2 for a sum of 4, and the feed 0 to 4, which is 4 for a sum
        // of 8. Both factors come out as 0.5, and each feed step of 2 becomes 1.
        publish(range(PARI::SEW_PATTERN_SECURING_RANGE_X, -1.0F, 1.0F));
        publish(range(PARI::SEW_PATTERN_SECURING_RANGE_Y, 0.0F, 4.0F));
        ffy.clear();
        compile(scaleX, scaleY, ffy);
        EXPECT_DOUBLE_EQ(scaleX, 0.5);
        EXPECT_DOUBLE_EQ(scaleY, 0.5);
        EXPECT_EQ(ffy, (std::vector<double> { 1.0, 1.0, 1.0, 1.0 }));
    }

    // The waiting time is checked to the millisecond on the virtual clock, and a second request
    // checks that neither the time-out nor the late answer leaves anything behind.
    TEST_F(CStitchManagerTest, AStorageRequestWithoutAnswerGivesUpAfterItsTime)
    {
        SDDI::IDeviceMGR::setInstance(&mDevices);
        std::atomic<bool> returned { false };
        RcElementPtr loaded;
        // The call is still blocked when runOn comes back, so the flag is what tells whether it
        // has returned.
        runOn(worker, [&] {
            loaded = stitchManager().loadUtilityPattern("Utility", 37);
            returned = true;
        });
        EXPECT_EQ(mDevices.requests, 1);
        // One millisecond short of the limit the call has to be waiting still; the next advance
        // reaches the limit exactly.
        oxf::test::advance(std::chrono::milliseconds(CUsp2003StitchManager::kStorageWaitMs - 1));
        EXPECT_FALSE(returned);
        oxf::test::advance(std::chrono::milliseconds(1));
        ASSERT_TRUE(returned);
        // Giving up shows as an empty pointer, with an error in the trace and no assertion.
        EXPECT_FALSE(loaded);
        EXPECT_EQ(typeOf("USP::CUsp2003StitchManager: no answer of the storage side"), TCSI::eTraceError);

        // The late answer finds nobody waiting; the next request waits anew.
        mDevices.held->deviceNotificationReceiveDevice(nullptr);
        // Cleared on the test thread while the worker is idle, before the second request goes out.
        returned = false;
        runOn(worker, [&] {
            loaded = stitchManager().loadUtilityPattern("Utility", 38);
            returned = true;
        });
        // Had the late answer been kept for the next waiter, this second call would have returned
        // at once.
        EXPECT_FALSE(returned);
        oxf::test::advance(std::chrono::milliseconds(CUsp2003StitchManager::kStorageWaitMs));
        EXPECT_TRUE(returned);
        EXPECT_TRUE(takeAssertions().empty());
    }

    // An answer given inside requestDevice arrives on the thread that is about to wait. It has to
    // end in an assertion and an empty result, with no time-out needed to come back.
    TEST_F(CStitchManagerTest, AnAnswerOnTheWaitingThreadIsAnAssertion)
    {
        mDevices.answerAtOnce = true;
        SDDI::IDeviceMGR::setInstance(&mDevices);
        runOn(worker, [&] { EXPECT_FALSE(stitchManager().loadUtilityPattern("Utility", 37)); });
        // Taking the assertions also removes them, so the expected one does not count against the
        // test at its end. Exactly one is allowed.
        const std::vector<std::string> assertions = takeAssertions();
        ASSERT_EQ(assertions.size(), 1u);
        EXPECT_NE(assertions[0].find("cusp2003stitchmanager"), std::string::npos);
    }

    // Uses two facades: the one of the fixture with default parts, and one with parts whose
    // operator tells its id. The second is needed because the default operator offers nothing to
    // look at here.
    TEST_F(CStitchManagerTest, ScopeSixteenAppliesTheResetOfOneSettingToTheStoredPropertyStreams)
    {
        CStoreWithHandler store;
        // Makes the store known to the code on the worker, which is given no pointer to it.
        THM::registerThreadOwner(&store);
        // The default parts reset through their own operator.
        runOn(worker, [&] { stitchManager().resetUserSettings(16); });
        EXPECT_EQ(store.handler.updated, std::vector<std::string> { "PropertyStream" });
        store.handler.updated.clear();

        // Declared before the facade that uses it, so it is destroyed after it.
        CResettingParts parts;
        std::unique_ptr<CUniversalSewingProcessor> facade;
        runOn(worker, [&] {
            // Installed around the construction only. The facade keeps the parts it found, and
            // later constructions get the default ones again.
            ISwcPartFactory::install(&parts);
            facade = std::make_unique<CUniversalSewingProcessor>();
            ISwcPartFactory::install(nullptr);
        });
        CUsp2003StitchManager& manager = *facade->getRoot()->getUspStitchManager();
        runOn(worker, [&] { manager.resetUserSettings(16); });
        EXPECT_EQ(store.handler.updated, std::vector<std::string> { "PropertyStream" });
        ASSERT_TRUE(store.handler.kept);
        // The cast holds because this facade's parts make nothing but CResetOne as reset
        // operators. Scope 16 has to ask for setting 14.
        EXPECT_EQ(static_cast<CResetOne*>(store.handler.kept.get())->id, 14);
        // Other scopes do not reset one setting.
        runOn(worker, [&] { manager.resetUserSettings(15); });
        // The list was not cleared since the call with scope 16, so a size of 1 means that scope
        // 15 added nothing.
        EXPECT_EQ(store.handler.updated.size(), 1u);

        // Unanswered, the call gives up after its time.
        store.handler.silent = true;
        // From here the handler keeps the callback back, so the call blocks as an unanswered
        // device request does.
        std::atomic<bool> returned { false };
        runOn(worker, [&] {
            manager.resetUserSettings(16);
            returned = true;
        });
        EXPECT_FALSE(returned);
        oxf::test::advance(std::chrono::milliseconds(CUsp2003StitchManager::kStorageWaitMs));
        EXPECT_TRUE(returned);
        // The late answer lands on the completion, which then goes.
        store.handler.late->signalStatus(PLAI::kStatusSuccess);
        // The counted operator is let go before the facade. The facade then ends on the worker
        // while the store and the parts still exist.
        store.handler.kept.reset();
        runOn(worker, [&] { facade.reset(); });
    }

    // What the connecting-stitch editor answers, and what it was asked.
    struct CConnectingScript {
        // This value and the next two are copied to the output arguments of evaluate as they
        // stand; -1 stands for no pattern.
        bool reselect = false;
        std::int32_t first = -1;
        std::int32_t second = -1;
        std::int32_t select = -1; // 0 or more: the parameter comes back as that pattern index
        bool mayRemove = true;
        std::int32_t connecting = -1;
        std::vector<PARI::PARAM_ID> evaluated;
        // Addresses to be compared for identity, not to be followed: the object behind them may be
        // gone after the call.
        std::vector<const PARI::CParameter*> handed;
        // The patterns for which mayRemove was called. An empty list shows that the editor was not
        // consulted at all.
        std::vector<std::int32_t> asked;
    };

    class CScriptedConnecting : public ISwcConnectingStitchEditor {
    public:
        // Works on the script by reference, so a test can assign a new script between cases
        // without building the facade again.
        explicit CScriptedConnecting(CConnectingScript& script)
            : mScript(script)
        {
        }
        bool preProcess(RcElementPtr&) override { return true; }
        bool evaluate(
            PARI::CParameterPtr& parameter, bool& reselect, std::int32_t& first, std::int32_t& second) override
        {
            // Noted before the parameter is exchanged, so that id and address are those of the
            // object handed in.
            mScript.evaluated.push_back(parameter->getId());
            mScript.handed.push_back(parameter.get());
            reselect = mScript.reselect;
            first = mScript.first;
            second = mScript.second;
            // Replaces the caller's pointer by a pattern index. That is how the editor names the
            // pattern at which sewing is to go on after reselecting.
            if (mScript.select >= 0)
                parameter = PARI::CParameterPtr(
                    new PARI::CParameter(PARI::SEW_ELEMENT_PATTERN_INDEX, new PARI::CVariant(mScript.select)));
            return false;
        }
        // The index of the connecting pattern is filled in even when the answer is false; the
        // manager has to leave it alone then.
        bool mayRemove(std::int32_t pattern, std::int32_t& connecting) override
        {
            mScript.asked.push_back(pattern);
            connecting = mScript.connecting;
            return mScript.mayRemove;
        }

    private:
        CConnectingScript& mScript;
    };

    // What the suppliers were asked to remove and reset, in order.
    struct CSupplierLog {
        // The flag is the noReload argument: true says that the sewing process is not yet to be
        // reloaded, as another removal follows.
        std::vector<std::pair<std::int32_t, bool>> removals; // pattern, without reload
        std::vector<std::string> resets;
    };

    // Puts logging over either of the real suppliers. Apart from removing and resetting, the
    // supplier's own behaviour is kept, so that selecting and compiling still work.
    template <class TSupplier> class CLoggingSupplier : public TSupplier {
    public:
        CLoggingSupplier(CSupplierLog& log, const char* name, IStitchManager* manager, CProcessor* processor,
            IElementTreeEditor* editor, IElementTreePacker* packer)
            : TSupplier(manager, processor, editor, packer)
            , mLog(log)
            , mName(name)
        {
        }
        // Claims success without touching the tree. The indexes in the log are thus the manager's
        // own reckoning, not the outcome of a real removal.
        bool removePatternFromCombination(
            std::int32_t pattern, USPI::IUniversalSewingProcessorUserCB*, bool noReload) override
        {
            mLog.removals.emplace_back(pattern, noReload);
            return true;
        }
        void resetSettings(std::int32_t scope) override { mLog.resets.push_back(mName + " " + std::to_string(scope)); }

    private:
        CSupplierLog& mLog;
        std::string mName;
    };

    // All editors and suppliers made here share the one script and the one log, so the log shows
    // the calls of both suppliers in their true order.
    class CScriptedParts : public CSwcPartFactory {
    public:
        ISwcConnectingStitchEditor* createConnectingStitchEditor(
            ISwcCombinationSupplier*, IStitchManager*, IUspManager*) override
        {
            return new CScriptedConnecting(script);
        }
        ISwcCombinationSupplier* createCombinationSupplier(bool combinationMode, IStitchManager* manager,
            CProcessor* processor, IElementTreeEditor* editor, IElementTreePacker* packer) override
        {
            // The mode decides which real supplier lies underneath and which name appears in the
            // log.
            if (combinationMode)
                return new CLoggingSupplier<CSwcCombinationSupplierCombiMode>(
                    log, "combination", manager, processor, editor, packer);
            return new CLoggingSupplier<CSwcCombinationSupplierSingleMode>(
                log, "single", manager, processor, editor, packer);
        }
        CConnectingScript script;
        CSupplierLog log;
    };

    // The stitch manager with a scripted connecting-stitch editor and
    // suppliers that log their removals and resets.
    class CStitchManagerEditTest : public CStitchManagerTest {
    protected:
        // The parts have to be installed before the base set-up, since that is where the facade is
        // constructed, and are taken out again right after.
        void SetUp() override
        {
            ISwcPartFactory::install(&mParts);
            CStitchManagerTest::SetUp();
            ISwcPartFactory::install(nullptr);
        }
        // Four patterns, prepared as given and processed, the tree editor
        // holding them.
        RcElementPtr selectFour(const std::function<void(const RcElementPtr&)>& prepare = {})
        {
            // Four equal patterns of small steps, which makes a removal or a position visible
            // through its index alone.
            RcElementPtr made = combination(
                { { 0.0F, 0.5F, -0.5F }, { 0.0F, 0.5F, -0.5F }, { 0.0F, 0.5F, -0.5F }, { 0.0F, 0.5F, -0.5F } });
            // Runs before the selection, so that properties added by the caller are already there
            // when the tree is compiled.
            if (prepare)
                prepare(made);
            // Editor and stitch manager work on the same tree, as a change made through one of
            // them has to be seen by the other.
            mFacade->getRoot()->getElementTreeEditor()->setCombination(made);
            EXPECT_TRUE(stitchManager().selectCombination(made, true));
            EXPECT_TRUE(mFacade->isProcessed());
            return made;
        }
        // Gives just the pattern index of the compiler's position; segment and action are fetched
        // because the call fills all three.
        std::int32_t position()
        {
            std::int32_t p = -1, s = -1, a = -1;
            mFacade->getRoot()->getProcessor()->getIterator().getPosition(p, s, a);
            return p;
        }
        // The editor still holds the tree of the last selection. It is made to let go on the
        // worker, and before the base tear-down, while the facade is still there.
        void TearDown() override
        {
            runOn(worker, [this] { mFacade->getRoot()->getElementTreeEditor()->setCombination(RcElementPtr()); });
            CStitchManagerTest::TearDown();
        }

        // Members of a derived class are destroyed before those of its base, so these parts go
        // before mFacade does. That works because the end action has emptied mFacade by then.
        CScriptedParts mParts;
    };

    // The scripted answer decides the path. Without reselecting, the user is told of each changed
    // pattern; with it, the combination is selected again and compiling goes on at the old pattern
    // or at the one named by the returned parameter.
    TEST_F(CStitchManagerEditTest, AParameterChangeReselectsAtThePatternTheEditorNamesOrTellsTheChangedPatterns)
    {
        struct CCase {
            bool reselect;
            std::int32_t first, second, select;
            std::vector<std::int32_t> modified;
            std::int32_t position;
        };
        // The compiler stands at pattern 2.
        for (const CCase& c : { CCase { false, 1, -1, -1, { 1 }, 2 }, CCase { false, 0, 3, -1, { 0, 3 }, 2 },
                 CCase { true, 1, -1, -1, {}, 2 }, CCase { true, 1, -1, 0, {}, 0 } }) {
            SCOPED_TRACE(::testing::Message() << c.reselect << " " << c.first << " " << c.second << " " << c.select);
            // Starts from the default script, so that recordings and answers of the case before
            // are gone.
            mParts.script = CConnectingScript {};
            mParts.script.reselect = c.reselect;
            mParts.script.first = c.first;
            mParts.script.second = c.second;
            mParts.script.select = c.select;
            const PARI::CParameterPtr change = intParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 800);
            runOn(worker, [&] {
                selectFour();
                // Moves away from the start, so that keeping the position (2) and going to the
                // named pattern (0) can be told apart.
                ASSERT_TRUE(mFacade->getRoot()->getProcessor()->rewind(2, 0, 1, 0));
                // Selecting has produced events of its own; they are dropped so that the counts
                // below belong to the parameter change alone.
                mUser.events.clear();
                mUser.modified.clear();
                mUser.views = 0;
                mFacade->applyParameterChange(change);
                EXPECT_EQ(mParts.script.evaluated, std::vector<PARI::PARAM_ID> { PARI::SEW_CHANGE_PATTERN_OFFSET_X });
                // The editor works on a copy.
                ASSERT_EQ(mParts.script.handed.size(), 1u);
                // The caller's parameter must not be altered by the editor, so the address handed
                // on has to differ from the one published.
                EXPECT_NE(mParts.script.handed[0], change.get());
                EXPECT_EQ(mUser.modified, c.modified);
                // One view for each changed pattern: with first 0 and second 3 that is two, and
                // none after a reselection.
                EXPECT_EQ(mUser.views, static_cast<std::int32_t>(c.modified.size()));
                EXPECT_EQ(std::count(mUser.events.begin(), mUser.events.end(), "selected"), c.reselect ? 1 : 0);
                EXPECT_TRUE(mFacade->isProcessed());
                // In the last case the editor returns pattern index 0, and the compiler moves
                // there from pattern 2; the others stay at 2.
                EXPECT_EQ(position(), c.position);
            });
        }
        mParts.script = CConnectingScript {};
        // A null parameter has to be stopped before the editor, which reads the id without a
        // check.
        runOn(worker, [&] { mFacade->applyParameterChange(PARI::CParameterPtr()); });
        EXPECT_TRUE(mParts.script.evaluated.empty());
    }

    // A pattern counts as tied to another when it has type 44 or one of the two change offsets.
    // Then the editor is asked, may refuse, and may name a second pattern that has to go as well.
    TEST_F(CStitchManagerEditTest, RemovingAPatternTakesItsConnectingPatternAlong)
    {
        enum EMark { eNone, eKind44, eOffsetX, eOffsetY };
        struct CCase {
            std::int32_t pattern;
            EMark mark;
            bool mayRemove;
            std::int32_t connecting;
            std::vector<std::pair<std::int32_t, bool>> removals;
            bool changed;
        };
        // In the second row patterns 1 and 3 go: after the first removal the old 3 sits at 2, so 2
        // is logged. In the third row the partner 1 lies in front of 2 and keeps its index. An
        // index of -1 means no partner, so the single removal reloads at once.
        const CCase cases[] = {
            // A plain pattern is removed without asking the editor.
            { 1, eNone, true, 3, { { 1, false } }, true },
            // A connecting pattern behind moves up by one; the sewing
            // process is reloaded after the second removal only.
            { 1, eKind44, true, 3, { { 1, true }, { 2, false } }, true },
            { 2, eOffsetX, true, 1, { { 2, true }, { 1, false } }, true },
            { 1, eOffsetY, true, -1, { { 1, false } }, true },
            { 1, eKind44, false, 3, {}, false },
            // The last pattern: the supplier tells of the change itself.
            { 3, eNone, true, -1, { { 3, false } }, false },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.pattern << " " << c.mark << " " << c.mayRemove);
            mParts.script = CConnectingScript {};
            mParts.script.mayRemove = c.mayRemove;
            mParts.script.connecting = c.connecting;
            mParts.log.removals.clear();
            runOn(worker, [&] {
                RcElementPtr made = selectFour();
                // The supplier gets the same tree as the processor, as the removal goes through
                // the current supplier.
                stitchManager().getCurrentSupplier()->setCombination(made);
                const RcElementPtr target = made->getChildByNumber(c.pattern);
                if (c.mark == eKind44)
                    target->addPropertyParameter(intParameter(PARI::SEW_PATTERN_TYPE, 44).get());
                // An offset of 0 is enough: it is the presence of the property that counts, not
                // its value.
                if (c.mark == eOffsetX)
                    target->addPropertyParameter(intParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 0).get());
                if (c.mark == eOffsetY)
                    target->addPropertyParameter(intParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 0).get());
                // Drops the events of the selection, so that a "changed" found below comes from
                // the removal.
                mUser.events.clear();
                EXPECT_EQ(stitchManager().removePattern(c.pattern), c.mayRemove);
            });
            // A pattern without a mark must not reach the editor, which also explains why the
            // partner 3 scripted in the first row has no effect.
            EXPECT_EQ(mParts.script.asked, c.mark == eNone ? std::vector<std::int32_t> {} : std::vector { c.pattern });
            EXPECT_EQ(mParts.log.removals, c.removals);
            EXPECT_EQ(std::count(mUser.events.begin(), mUser.events.end(), "changed"), c.changed ? 1 : 0);
        }
    }

    // Two things hang on the scope: both suppliers are reset for 8 and 12 whatever the model,
    // while the stored streams go only when a model other than 0 or 1 has been published.
    TEST_F(CStitchManagerEditTest, ScopesEightAndTwelveRemoveTheStoredSettingsOnlyBeyondModelsZeroAndOne)
    {
        // A store holding two property streams; each removal is answered.
        class CStreams : public PLAI::test::CFakePersistence {
        public:
            // Knows one class and refuses others, so a request for a different class would show up
            // as missing removals.
            bool getObjIdsOfClass(const char* className, std::vector<std::uint16_t>& ids) override
            {
                if (std::string(className) != "PropertyStream")
                    return false;
                ids = { 3, 5 };
                return true;
            }
            // Answers within the call, so the manager does not have to wait between the two
            // removals.
            void deleteObject(const char* className, std::uint16_t id, PLAI::IReceiveDataCB* callback) override
            {
                deleted.push_back(std::string(className) + " " + std::to_string(id));
                callback->signalStatus(PLAI::kStatusSuccess);
            }
            std::vector<std::string> deleted;
        } store;
        THM::registerThreadOwner(&store);
        struct CCase {
            std::int32_t scope;
            std::int32_t model; // -1: none published
            bool removes;
        };
        for (const CCase& c : { CCase { 8, 2, true }, CCase { 12, -5, true }, CCase { 12, 1, false },
                 CCase { 8, 0, false }, CCase { 8, -1, false }, CCase { 9, 2, false } }) {
            SCOPED_TRACE(::testing::Message() << c.scope << " " << c.model);
            PARI::resetLatestValues();
            // -1 serves as the mark for no published model, which is why the negative model in the
            // table is -5.
            if (c.model != -1)
                publish(intParameter(PARI::ZEL_MODEL, c.model));
            store.deleted.clear();
            mParts.log.resets.clear();
            runOn(worker, [&] { mFacade->resetUserSettings(c.scope); });
            const std::vector<std::string> removed = c.removes
                ? std::vector<std::string> { "PropertyStream 3", "PropertyStream 5" }
                : std::vector<std::string> {};
            EXPECT_EQ(store.deleted, removed);
            // The supplier of the single mode comes first, then that of the combination mode.
            // Scope 9 reaches neither of them.
            const std::vector<std::string> resets = c.scope == 8 || c.scope == 12
                ? std::vector<std::string> { "single " + std::to_string(c.scope),
                      "combination " + std::to_string(c.scope) }
                : std::vector<std::string> {};
            EXPECT_EQ(mParts.log.resets, resets);
        }
        EXPECT_TRUE(takeAssertions().empty());
    }

    // Sets three offsets on the pattern being sewn, clears the temporary layer and checks that two
    // of them survive while the third falls back to its base value.
    TEST_F(CStitchManagerEditTest, ClearingALayerKeepsTheChangeOffsets)
    {
        const PARI::PARAM_ID kept[] = { PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y };
        const PARI::PARAM_ID cleared = PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X;
        runOn(worker, [&] {
            // The pattern sewn has change offsets, as in combination mode.
            RcElementPtr made = selectFour([&](const RcElementPtr& tree) {
                // The properties go onto pattern 1 before selecting, each with a base value of 0,
                // so that the compiler offers them as control inputs.
                for (PARI::PARAM_ID id : { kept[0], kept[1], cleared })
                    tree->getChildByNumber(1)->addPropertyParameter(intParameter(id, 0).get());
            });
            stitchManager().getCurrentSupplier()->setCombination(made);
            CProcessor* processor = mFacade->getRoot()->getProcessor();
            // Pattern 1 has to be the current one, as the control inputs read below are those of
            // the pattern being sewn.
            ASSERT_TRUE(processor->rewind(1, 0, 1, 0));
            for (PARI::PARAM_ID id : { kept[0], kept[1], cleared }) {
                const PARI::CParameterPtr offset = processor->getControlInputParameter(id);
                ASSERT_TRUE(offset) << id;
                // Different values for X and Y, so that a mix-up between the two kept offsets
                // would show.
                offset->setTempInt(id == kept[0] ? 1200 : 900);
            }
            mFacade->clearParameterLayer(PARI::LAYER_TEMP, 0);
            // Reads the value as seen from the temporary layer. -1 stands for a missing parameter
            // or value and so cannot be taken for the 0 of a cleared offset.
            auto effective = [processor](PARI::PARAM_ID id) {
                const PARI::CParameterPtr offset = processor->getControlInputParameter(id);
                const PARI::CVariant* value = offset ? offset->getValue(PARI::LAYER_TEMP, true) : nullptr;
                return value != nullptr ? value->getInt() : -1;
            };
            EXPECT_EQ(effective(kept[0]), 1200);
            EXPECT_EQ(effective(kept[1]), 900);
            EXPECT_EQ(effective(cleared), 0);
        });
    }

    // Checks the guard for an unprocessed state first. Then it gives the compiler a position and
    // two remainders, has the combination processed again and looks for all three afterwards.
    TEST_F(CStitchManagerEditTest, AReprocessingKeepsThePositionAndTheRemaindersAndTellsTheUser)
    {
        runOn(worker, [&] {
            // Not processed: nothing happens.
            stitchManager().reprocessCombination();
            EXPECT_EQ(mUser.reprocessed, 0);
            // A machine whose compiler reports both repeat remainders.
            IMachineDefaultFactory& defaults = *mFacade->getRoot()->getMachineDefaultFactory();
            // The default links are rebuilt from those that exist, since the new sets take the
            // place of the old ones: leaving one out would take an input or output away from the
            // machine.
            PARI::CRwParamSet inputs, outputs;
            PARI::CParamIdKeySet ids;
            std::vector<PARI::PARAM_ID> list;
            defaults.getControlInputIds(ids);
            ids.toVector(list);
            for (PARI::PARAM_ID id : list)
                inputs.addParameter(defaults.getControlInputLink(id)->getParameter().get());
            // The vector is used again for the output ids and must not still hold the input ids.
            list.clear();
            defaults.getStateOutputIds(ids);
            ids.toVector(list);
            for (PARI::PARAM_ID id : list)
                outputs.addParameter(defaults.getStateOutputLink(id)->getParameter().get());
            // The two remainders are added with a value of 0 and a range of 0 to 10, which leaves
            // room for the 3 and 2 set below.
            for (PARI::PARAM_ID id : { PARI::SEW_COMBINATION_REPEAT_REMAINDER, PARI::SEW_PATTERN_REPEAT_REMAINDER })
                outputs.addParameter(intParameter(id, 0, 0, 10).get());
            defaults.setDefaultLinks(inputs, outputs);
            CProcessor* processor = mFacade->getRoot()->getProcessor();
            // The processor is initialised again so that it picks up the extended links, and this
            // has to happen before the combination is selected.
            processor->initializeMachineDefaults(false, false, false);

            RcElementPtr made = selectFour();
            stitchManager().getCurrentSupplier()->setCombination(made);
            ASSERT_TRUE(processor->rewind(2, 0, 1, 0));
            // Different numbers for combination and pattern, so that a remainder written to the
            // wrong element would be noticed.
            processor->getStateOutputParameter(PARI::SEW_COMBINATION_REPEAT_REMAINDER)->setTempInt(3);
            processor->getStateOutputParameter(PARI::SEW_PATTERN_REPEAT_REMAINDER)->setTempInt(2);
            mUser.events.clear();
            stitchManager().reprocessCombination();
            EXPECT_EQ(mUser.reprocessed, 1);
            // Selected by the integer-only elongation, then once more.
            EXPECT_EQ(std::count(mUser.events.begin(), mUser.events.end(), "selected"), 2);
            std::int32_t p = -1, s = -1, a = -1;
            processor->getIterator().getPosition(p, s, a);
            // Pattern, segment and action are compared together: all three have to return to where
            // the compiler was rewound to.
            EXPECT_EQ((std::array<std::int32_t, 3> { p, s, a }), (std::array<std::int32_t, 3> { 2, 0, 1 }));
            // The combination keeps its remainder, the pattern sewn its own.
            auto held = [](const RcElementPtr& element, PARI::PARAM_ID id) {
                const PARI::CParameterPtr property = element->getProperty(id);
                const PARI::CVariant* value = property ? property->getValue(PARI::LAYER_TEMP, true) : nullptr;
                return value != nullptr ? value->getInt() : -1;
            };
            EXPECT_EQ(held(made, PARI::SEW_COMBINATION_REPEAT_REMAINDER), 3);
            EXPECT_EQ(held(made->getChildByNumber(2), PARI::SEW_PATTERN_REPEAT_REMAINDER), 2);
            // The neighbour was not being sewn and so must not receive a remainder; -1 is the
            // helper's answer for a missing property.
            EXPECT_EQ(held(made->getChildByNumber(1), PARI::SEW_PATTERN_REPEAT_REMAINDER), -1);
            // Undoes setDefaultLinks, so that the two added outputs do not stay with the default
            // factory.
            defaults.restoreDefaultLinks();
        });
        EXPECT_TRUE(takeAssertions().empty());
    }

    // The creator registered under "ElementTreePacker" needs the shared facade: it makes a working
    // packer while the manager lives and gives null afterwards, although the name stays
    // registered.
    TEST_F(CStitchManagerTest, TheSharedFacadesPackerCreatorLivesWithTheManager)
    {
        SERI::CTestFileAccess files;
        // Reads a real data file with the standard stream and places its text among the in-memory
        // files, from which the framework's own input then loads it.
        std::ifstream stored(std::string(ZEL_USP_APPDATA_DIR) + "/Utility/Securing data", std::ios::binary);
        std::ostringstream text;
        text << stored.rdbuf();
        files.files["in.usd"] = text.str();
        // The registry keeps the first creator of a name for the process.
        if (SERI::CGlobalFactory::getInstance().isRegistered("ElementTreePacker"))
            GTEST_SKIP() << "another test of this process registered the packer creator";
        runOn(worker, [&] {
            CUniversalSewingProcessorMGR manager;
            USPI::IUniversalSewingProcessor* shared = manager.getIUniversalSewingProcessor();
            // Asking twice has to give the same facade; the manager makes it once and hands it out
            // again.
            EXPECT_EQ(manager.getIUniversalSewingProcessor(), shared);
            std::unique_ptr<SERI::IComplexType> made(SERI::CGlobalFactory::getInstance().create("ElementTreePacker"));
            // The factory returns the general type, and the cast checks that the registered
            // creator made a packer and not something else of that name.
            auto* packer = dynamic_cast<CElementTreePacker*>(made.get());
            ASSERT_NE(packer, nullptr);
            SERI::CTextFileInput input("in.usd", SERI::CTextFileOutput::eCompactXml);
            input.streamObject(*packer);
            ASSERT_TRUE(input.isGood());
            ASSERT_TRUE(packer->getCombination());
            std::string title;
            packer->getCombination()->getTitle(title);
            // The title comes from the loaded file, so it shows that the packer read the elements
            // and did not merely accept the stream.
            EXPECT_EQ(title, "Securing data");
        });
        // Without the shared facade the creator makes none.
        EXPECT_EQ(SERI::CGlobalFactory::getInstance().create("ElementTreePacker"), nullptr);
    }

    // The shared facade's elements count on the thread that made it. Ended
    // with the manager on another thread, each release is a thread-binding
    // report; given back by its user on its own thread, nothing is left for
    // the manager's end. Only debug builds check the owning thread (see
    // CThreadBinding), so a release build reports neither.
    TEST_F(CStitchManagerTest, TheSharedFacadeGoesWithoutReportsOnlyOnTheThreadThatMadeIt)
    {
#ifdef NDEBUG
        // The expectation follows the build: with NDEBUG defined no owner check takes place, and
        // both rounds must then end without a report.
        constexpr bool ownerChecked = false;
#else
        constexpr bool ownerChecked = true;
#endif
        for (const bool givenBack : { false, true }) {
            SCOPED_TRACE(givenBack ? "given back" : "ended with the manager");
            // Made on the test thread, while its shared facade comes into being on the worker with
            // the first request. The two therefore have different threads.
            auto manager = std::make_unique<CUniversalSewingProcessorMGR>();
            runOn(worker, [&] {
                manager->getIUniversalSewingProcessor()->initializeMachineDefaults(0);
                // Giving the facade back inside this call destroys it on the thread that made it.
                if (givenBack)
                    manager->releaseIUniversalSewingProcessor();
            });
            // Ends the manager on the test thread. A facade it still holds is released here, on
            // the wrong thread, and that is what the first round expects to be reported.
            manager.reset();
            const std::vector<std::string> assertions = takeAssertions();
            if (givenBack || !ownerChecked) {
                EXPECT_TRUE(assertions.empty());
            } else {
                ASSERT_FALSE(assertions.empty());
                EXPECT_NE(assertions[0].find("cthreadbinding"), std::string::npos) << assertions[0];
            }
        }
    }

    // The stitch manager of a facade whose writers keep their files.
    class CStitchExportTest : public CStitchManagerTest {
    protected:
        // Adds a second facade next to the plain one of the base. The saving parts are installed
        // after the base set-up, so just the second facade has them.
        void SetUp() override
        {
            CStitchManagerTest::SetUp();
            runOn(worker, [this] {
                ISwcPartFactory::install(&mFiles);
                mExporting = std::make_unique<CUniversalSewingProcessor>();
                ISwcPartFactory::install(nullptr);
                mExporting->setUserCallback(&mUser);
                mExporting->initializeMachineDefaults(0);
            });
            atEnd([this] {
                SDDI::IDeviceMGR::clearInstance(&mDevices);
                runOn(worker, [this] {
                    // List and facades are released on the worker. After mHeld is reset, mList
                    // refers to nothing and must not be used. Resetting mFacade here as well as in
                    // the base's end action does no harm, as resetting an empty pointer has no
                    // effect.
                    mUser.stitches.reset();
                    mHeld.reset();
                    mExporting.reset();
                    mFacade.reset();
                });
            });
        }
        CUsp2003StitchManager& exporter() { return *mExporting->getRoot()->getUspStitchManager(); }
        // Runs the export on the worker and waits for it, so the files and traces are complete
        // when the result comes back.
        bool save(bool dedicated)
        {
            bool saved = false;
            runOn(worker, [&] { saved = exporter().saveCombinationAsExp(dedicated); });
            return saved;
        }
        // The file saved under the name.
        std::vector<CRecord> recordsOf(const std::string& name)
        {
            // Gives the first file of that name. A test that saves repeatedly clears the list
            // before each round, or it would read the old bytes again.
            for (const auto& [fileName, bytes] : mFiles.files)
                if (fileName == name)
                    return decode(bytes);
            ADD_FAILURE() << "no file " << name;
            // The empty result lets the caller go on; its own comparison of kinds then fails as
            // well.
            return {};
        }
        // Adds up the steps and compares the end point with the path. Moves count like stitches,
        // since both carry the position forward.
        static void expectSum(const std::vector<CRecord>& records, std::size_t count, std::int32_t x, std::int32_t y)
        {
            std::int32_t sumX = 0;
            std::int32_t sumY = 0;
            for (std::size_t r = 0; r < count && r < records.size(); ++r) {
                sumX += records[r].x;
                sumY += records[r].y;
            }
            // Within the 0.1 mm of one record.
            EXPECT_LE(std::abs(sumX - x), 100) << sumX;
            EXPECT_LE(std::abs(sumY - y), 100) << sumY;
        }

        // Declared before mExporting, so that the factory is destroyed after the facade whose
        // writers refer to it.
        CSavedFiles mFiles;
        std::unique_ptr<CUniversalSewingProcessor> mExporting;
        // Holds one reference of its own, so the list survives when mUser.stitches is set to null
        // for a row.
        SWCI::RcSewCombinationStitchesPtr mHeld = new SWCI::CSewCombinationStitches();
        SWCI::CSewCombinationStitches& mList = *mHeld;
    };

    // Setting 1 gives the multi-colour file, 2 the monochrome one and 3 both, in that order. A
    // dedicated name leaves out the title. No setting, a setting of 0 or a missing list gives
    // false and no file.
    TEST_F(CStitchExportTest, TheSettingChoosesTheFilesAndWithoutItOrAListNothingIsWritten)
    {
        fillList(mList, { { 1, { { 1000, 0 }, { 1000, 0 } } } });
        const struct {
            std::int32_t setting; // -1: none published
            bool list;
            bool dedicated;
            bool saved;
            std::vector<std::string> files;
        } table[] = {
            { -1, true, false, false, {} },
            { 0, true, false, false, {} },
            { 1, false, false, false, {} },
            { 1, true, false, true, { "Zig_Zag_Sew-Stitch-Multi-Color.exp" } },
            { 2, true, false, true, { "Zig_Zag_Sew-Stitch-Monochrome.exp" } },
            { 3, true, false, true, { "Zig_Zag_Sew-Stitch-Multi-Color.exp", "Zig_Zag_Sew-Stitch-Monochrome.exp" } },
            { 5, true, true, true, { "Sew-Stitch-Multi-Color.exp" } },
        };
        for (const auto& row : table) {
            SCOPED_TRACE(::testing::Message() << row.setting << " " << row.list << " " << row.dedicated);
            PARI::resetLatestValues();
            if (row.setting >= 0)
                publish(intParameter(PARI::SEW_GENERATE_EXP, row.setting));
            mUser.stitches = row.list ? mHeld : SWCI::RcSewCombinationStitchesPtr();
            mFiles.files.clear();
            // The number of trace records beforehand; an export without a list has to leave it
            // unchanged.
            const std::size_t lines = traces->records.size();
            EXPECT_EQ(save(row.dedicated), row.saved);
            if (!row.list) {
                EXPECT_EQ(traces->records.size(), lines) << "a missing list is the answer false, no trace line";
            }
            std::vector<std::string> names;
            for (const auto& file : mFiles.files)
                names.push_back(file.first);
            EXPECT_EQ(names, row.files);
        }
        // The plain parts' own manager has writers too.
        mUser.stitches = mHeld;
        // Starts as true, so that the false expected below has to come from the call.
        bool saved = true;
        runOn(worker, [&] { saved = stitchManager().saveCombinationAsExp(false); });
        EXPECT_FALSE(saved) << "no device MyDesign";
        EXPECT_TRUE(traced("CSwcExpGenerator::save() Zig_Zag_Sew-Stitch-Multi-Color.exp not written to MyDesign"));
        // The two references are mHeld and mUser.stitches; a third would mean that an export had
        // kept the list.
        EXPECT_EQ(mList.getRefCount(), 2) << "the export holds no reference after it";
    }

    // The expected end point is the sum of the path without the outer skips. In X: 2000 + 0 + 300
    // + 400 - 2550 + 100 + 1234 = 1484; in Y: 12701 + 100 + 1000 - 1234 = 12567.
    TEST_F(CStitchExportTest, TheRecordsDecodeAndSumToThePathWithMovesForLongAndConnectingSteps)
    {
        publish(intParameter(PARI::SEW_GENERATE_EXP, 3));
        // The skips at either end are no part of the path; a skip inside is
        // carried into the next stitch; 12701 needs a move; so does each
        // offset written in the connecting pattern.
        fillList(mList,
            { { 1,
                  { { 1000, 500, true }, { 2000, 0 }, { 0, 12701 }, { 300, 0, true }, { 400, 100 }, { -2550, 1000 } } },
                { 44, { { 100, 0 } } }, { 1, { { 1234, -1234 }, { -5000, 0, true } } } });
        mUser.stitches = mHeld;
        ASSERT_TRUE(save(false));
        const std::vector<CRecord> design = recordsOf("Zig_Zag_Sew-Stitch-Multi-Color.exp");
        // The skip of 300 leaves no record of its own; its way is part of the following stitch,
        // which is therefore 700, 100.
        ASSERT_EQ(kindsOf(design), "SMMSSMSSSE");
        // A stitch without a step follows the moves: they bring the machine to the place, and this
        // stitch sets the needle there.
        for (std::size_t zero : { 3, 6 })
            EXPECT_TRUE(design[zero].x == 0 && design[zero].y == 0) << zero;
        // One record reaches 12700 at most, so 12701 is halved into two of 6350. The missing
        // micrometre is lost to the 0.1 mm grid.
        EXPECT_EQ(design[1].y + design[2].y, 12700) << "two moves of 6350";
        expectSum(design, design.size(), 1484, 12567);
        const std::vector<CRecord> plain = recordsOf("Zig_Zag_Sew-Stitch-Monochrome.exp");
        // The monochrome file has no moves: the long step is split into two stitches, which with
        // the other five makes seven, and the path ends at the same place.
        EXPECT_EQ(kindsOf(plain), "SSSSSSSE");
        expectSum(plain, plain.size(), 1484, 12567);
    }

    // With two passes the connecting pattern of 500 is sewn between them but left out at the end:
    // 1000 + 1000 + 500 + 1000 + 1000 = 4500.
    TEST_F(CStitchExportTest, TheLastPassEndsBeforeAConnectingPatternAndKeepsItsLastStitch)
    {
        publish(intParameter(PARI::SEW_GENERATE_EXP, 1));
        fillList(mList, { { 1, { { 1000, 0 }, { 1000, 0 } } }, { 44, { { 500, 0 } } } });
        mUser.stitches = mHeld;
        runOn(worker, [&] {
            RcElementPtr made = combination({ { 0.0F, 1.0F } });
            // The selected combination contributes the repeat count of 2; the stitches that are
            // exported still come from the list held by the user callback.
            made->addPropertyParameter(intParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, 2, 1, 9).get());
            ASSERT_TRUE(exporter().selectCombination(made, true));
        });
        ASSERT_TRUE(save(false));
        // Pass one: 1000, then 1000 and the connecting 500 as moves; pass
        // two: 1000, 1000, the last one written at the end.
        const std::vector<CRecord> design = recordsOf("Zig_Zag_Sew-Stitch-Multi-Color.exp");
        EXPECT_EQ(kindsOf(design), "SMSSSSE");
        expectSum(design, design.size(), 4500, 0);
    }

    // A PC may publish the settings with any value; the way out of sewing
    // saves the export with them.
    TEST_F(CStitchExportTest, SettingsOfAnotherTypeCountAsNoneAndAssertNothing)
    {
        // Makes a parameter with the right id but a text value, which reading it as an integer has
        // to survive.
        const auto text = [](PARI::PARAM_ID id) {
            return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant("abc")));
        };
        // A long stroke: with securing asked for, it would get securing stitches.
        fillList(mList, { { 1, { { 100, 0 }, { 1234, -1234 }, { 100, 0 } } } });
        mUser.stitches = mHeld;
        publish(text(PARI::SEW_GENERATE_EXP));
        EXPECT_FALSE(save(false));
        EXPECT_TRUE(traced("SEW_GENERATE_EXP holds no 32-bit integer (\"abc\"): ignored"));
        publish(intParameter(PARI::SEW_GENERATE_EXP, 1));
        // The export is switched on properly now, so the text concerns the securing option alone.
        publish(text(PARI::SEW_GENERATE_EXP_SECURING));
        EXPECT_TRUE(save(false));
        EXPECT_EQ(kindsOf(recordsOf("Zig_Zag_Sew-Stitch-Multi-Color.exp")), "SSSE") << "no securing stitches";
        EXPECT_TRUE(takeAssertions().empty());
    }

    // Each row gives the stroke from which the securing direction is taken, between two stitches
    // of 100 that are too short for it. The direction back is rounded to sectors, so the signs in
    // the table are enough to check it.
    TEST_F(CStitchExportTest, SecuringStitchesGoBackAlongTheLastLongStrokeOrAreWarnedAbout)
    {
        publish(intParameter(PARI::SEW_GENERATE_EXP, 1));
        publish(intParameter(PARI::SEW_GENERATE_EXP_SECURING, 1));
        mUser.stitches = mHeld;
        // For -400, -700 the way back is 400, 700, at about 60 degrees, and is treated as straight
        // along Y. The stroke of 249, 249 is some 352 long, but neither axis reaches 250, and it
        // is expected to count as too short.
        const struct {
            std::int32_t x;
            std::int32_t y;
            std::int32_t backX; // direction back along the stroke, 0: none
            std::int32_t backY;
        } table[] = {
            { 1234, -1234, -1, 1 },
            { -1000, 0, 1, 0 },
            { 0, 400, 0, -1 },
            // Between 57.5 and 67.5 degrees of the back direction: the
            // sector of 90.
            { -400, -700, 0, 1 },
            { 249, 249, 0, 0 },
        };
        for (const auto& row : table) {
            SCOPED_TRACE(::testing::Message() << row.x << " " << row.y);
            // fillList adds to what is there, so without clearing, the strokes of earlier rows
            // would remain in the path.
            mList.clear();
            fillList(mList, { { 1, { { 100, 0 }, { row.x, row.y }, { 100, 0 } } } });
            mFiles.files.clear();
            ASSERT_TRUE(save(false));
            const std::vector<CRecord> design = recordsOf("Zig_Zag_Sew-Stitch-Multi-Color.exp");
            const bool securing = row.backX != 0 || row.backY != 0;
            // Three stitches of the path, then eight for securing and the end record; without
            // securing just the three and the end.
            ASSERT_EQ(kindsOf(design), securing ? "SSSSSSSSSSSE" : "SSSE");
            // The end point is the same with or without securing, which means that the eight extra
            // stitches have to cancel each other out.
            expectSum(design, design.size(), row.x + 200, row.y);
            if (!securing) {
                EXPECT_TRUE(traced("CUsp2003StitchManager::saveCombinationAsExp( aUseDedicatedName = 0 )  Title: "
                                   "Zig/Zag --> could not add securing stitches due to missing minimal stroke of "
                                   "250Micrometer !!!"));
                // The remaining checks look at the records from the fourth on as securing
                // stitches, and this row has none.
                continue;
            }
            // Two steps back, two forward, twice: never beyond 0.3 mm of the
            // end point, and back on it after four records.
            std::int32_t x = 0;
            std::int32_t y = 0;
            // Records 0 to 2 are the path itself, so x and y measure the distance from its end
            // point while the eight securing stitches run.
            for (std::size_t r = 3; r < 11; ++r) {
                x += design[r].x;
                y += design[r].y;
                EXPECT_LE(std::abs(x), 300);
                EXPECT_LE(std::abs(y), 300);
                // The first two records have to lead back along the stroke. Multiplying by the
                // expected sign makes the check the same for both directions; an axis with 0
                // passes here and is held by the limit of 300 alone.
                if (r < 5) {
                    EXPECT_GE(x * row.backX, 0);
                    EXPECT_GE(y * row.backY, 0);
                }
                // After the two steps back the needle must really have left the end point;
                // securing stitches of zero length would pass the other checks.
                if (r == 4) {
                    EXPECT_GT(std::abs(x) + std::abs(y), 0);
                }
            }
        }
    }

} // namespace
} // namespace USP::test
