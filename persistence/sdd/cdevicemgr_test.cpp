#include "persistence/sdd/cdevicemgr.h"

#include "messaging/testing/msbitestsupport.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sdd/cdeviceautomaton.h"
#include "persistence/sdd/cdeviceregistration.h"
#include "persistence/sddi/cdeviceenumerator.h"
#include "persistence/sddi/csynchronizedgetdevice.h"
#include "persistence/sddi/idevicenotificationcb.h"
#include "persistence/sddi/ilogicdevice.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace SDD {
namespace {

    using TLog = std::vector<std::string>;

    // Children that are never listed.
    class CEmptyFactory : public PCC::IChildNodeFactory {
    public:
        PCC::CCatalogNodePtr createEntry(const std::string& name, const PARI::IParameterSet&) override
        {
            return createEntry(name);
        }
        PCC::CCatalogNodePtr createEntry(const std::string& name) override
        {
            // The entry gets the factory's owner as its parent. A test that needs a parent must
            // therefore call setOwnerNode() before it creates the entry.
            PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry(name, mOwner));
            mChildren.push_back(entry);
            return entry;
        }
        PCC::CCatalogNodePtr createFolder(const std::string&) override { return {}; }
        const TNodeList& getChildren() override { return mChildren; }
        void releaseChildren() override { mChildren.clear(); }
        bool removeEntry(const std::string&) override { return false; }
        bool removeFolder(const std::string&) override { return false; }
        bool storeChildren() override { return true; }

    private:
        TNodeList mChildren;
    };

    // A device kind that logs what reaches it; it answers a folder for the
    // catalogue and an error for everything else.
    class CProvider : public SDDI::ILogicDeviceProvider {
    public:
        // Keeps a reference to the log, so the log has to outlive the provider.
        CProvider(std::string name, bool available, TLog& log)
            : m_name(std::move(name))
            , mAvailable(available)
            , mLog(log)
        {
        }
        void changeCatalogEntry(
            const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet*, bool, SDDI::ILogicDeviceClientCB* cb) override
        {
            // Uses the entry unchecked, so a null entry has to be answered before it gets here;
            // EveryChangeRequestIsAnswered sends one to prove that.
            note("change " + entry->getName());
            cb->logicDeviceReceiveEntry(entry);
        }
        void createCatalogEntry(const std::string& name, SDDI::CPropertySet*, const PCC::CCatalogNodePtr&,
            SDDI::ILogicDeviceClientCB* cb) override
        {
            note("create entry " + name);
            cb->logicDeviceError();
        }
        void createCatalogFolder(
            const std::string& name, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
        {
            note("create folder " + name);
            cb->logicDeviceError();
        }
        void deleteCatalogEntry(
            const std::string& name, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
        {
            note("delete entry " + name);
            cb->logicDeviceSuccess();
        }
        void deleteCatalogFolder(
            const std::string& name, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
        {
            note("delete folder " + name);
            cb->logicDeviceError();
        }
        float getFreeSpace() override { return 100.0F; }
        float getFreeUserSpace() override { return 50.0F; }
        std::string getName() override { return m_name; }
        // getTotalUserSpace() is not overridden in this class, so the first test also gets 200 for
        // it.
        float getTotalSpace() override { return 200.0F; }
        void makeUniqueEntryName(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
        {
            cb->logicDeviceReceiveEntryName("new1");
        }
        void openCatalog(SDDI::ILogicDeviceClientCB* cb) override
        {
            note("open");
            // An empty root stands for a catalogue that can't be opened. Tests switch between the
            // two answers by setting this field.
            if (root)
                cb->logicDeviceReceiveFolder(root);
            else
                cb->logicDeviceError();
        }
        void openCatalogPF(SDDI::CPropertySet*, SDDI::ILogicDeviceClientCB* cb) override { openCatalog(cb); }
        void openCatalogEntryReader(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
        {
            cb->logicDeviceError();
        }
        void openCatalogEntryWriter(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
        {
            cb->logicDeviceError();
        }
        bool isAvailable() override { return mAvailable; }

        PCC::CCatalogNodePtr root;

    private:
        void note(const std::string& text)
        {
            // Static, so that all providers share one lock, just as those of a test share one log.
            // The tests read the log without it, after settle().
            static std::mutex lock;
            std::lock_guard<std::mutex> guard(lock);
            mLog.push_back(m_name + ": " + text);
        }
        std::string m_name;
        bool mAvailable;
        TLog& mLog;
    };

    // Writes down each notification as one line of text, so that a single comparison checks kind,
    // device and order together. The log has no lock: the device thread fills it, and the test
    // reads it once things have settled.
    class CNotifications : public SDDI::IDeviceNotificationCB {
    public:
        void deviceNotificationCurrentDevices(SDDI::CDeviceEnumerator* devices) override
        {
            std::string text = "current";
            // The loop header has no step because getNext() itself moves the position on.
            for (auto at = devices->begin(); devices->hasMore(at);)
                text += " " + devices->getNext(at)->getName();
            // The enumerator is made with new for each answer and belongs to the receiver, so
            // every implementation of this callback has to delete it.
            delete devices;
            log.push_back(text);
        }
        void deviceNotificationOnActivated(SDDI::ILogicDevice* device) override
        {
            log.push_back("activated " + device->getName());
            last = device;
        }
        void deviceNotificationOnPassivated(SDDI::ILogicDevice* device) override
        {
            log.push_back("passivated " + device->getName());
        }
        void deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) override
        {
            log.push_back(device != nullptr ? "device " + device->getName() : "device none");
            // A missing device sets last to null as well, so after several requests last shows the
            // final answer and not the last device found.
            last = device;
        }
        TLog log;
        SDDI::ILogicDevice* last = nullptr;
    };

    // Logs the answers to a device's requests and, when registered as an observer, the folder
    // changes too. One class serves both roles, so a test uses separate objects to tell answers
    // from change reports.
    class CClient : public SDDI::ILogicDeviceClientCB {
    public:
        void logicDeviceCatalogChanged(const PCC::CCatalogNodePtr& folder) override
        {
            // A null folder is logged as "-", so an unexpected one shows up as a failed comparison
            // instead of a crash.
            log.push_back("changed " + (folder ? folder->getName() : std::string("-")));
        }
        void logicDeviceError() override { log.push_back("error"); }
        void logicDeviceReceiveEntry(const PCC::CCatalogNodePtr& entry) override
        {
            log.push_back("entry " + entry->getName());
        }
        void logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder) override
        {
            log.push_back("folder " + folder->getName());
        }
        void logicDeviceSuccess() override { log.push_back("success"); }
        TLog log;
    };

    class CDeviceMGRTest : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            WorkerFixture::SetUp();
            manager = std::make_unique<CDeviceMGR>();
            // Lets the work that construction queued finish, so that a test begins with an idle
            // device thread.
            oxf::test::settle();
        }
        void TearDown() override
        {
            // The manager goes before the base fixture is torn down, since its destructor still
            // uses the thread manager and the queue.
            manager.reset();
            WorkerFixture::TearDown();
        }
        // A new provider the manager and the test share.
        CProvider* provider(const std::string& name, bool available)
        {
            auto* made = new CProvider(name, available, calls);
            // The counted reference in held keeps the provider alive until the fixture ends, so
            // the raw pointer returned stays usable after the manager has let go of it.
            held.push_back(made);
            return made;
        }
        void settle() { oxf::test::settle(); }
        // Empties the log while returning it, so the next comparison sees just what came
        // afterwards.
        std::vector<std::string> take(TLog& log) { return std::exchange(log, {}); }

        // Declared before held and manager and therefore destroyed after them, because the
        // providers they hold refer to this log.
        TLog calls;
        std::vector<MMU::CRcPtr<SDDI::ILogicDeviceProvider>> held;
        std::unique_ptr<CDeviceMGR> manager;
    };

    // Detaches a provider and attaches a different object with the same name. Devices are looked
    // up by name, so the existing automaton is found again and clients may keep the pointer they
    // have.
    TEST_F(CDeviceMGRTest, AttachingAKnownAvailableProviderReactivatesTheSameDevice)
    {
        CNotifications notes;
        manager->registerNotificationCB(&notes);
        CProvider* first = provider("PC_CARD", true);
        manager->attachDevice(first);
        settle();
        SDDI::ILogicDevice* device = notes.last;
        ASSERT_NE(device, nullptr);
        manager->detachDevice(first);
        manager->attachDevice(provider("PC_CARD", true));
        // The automaton takes the new provider after the callbacks were told.
        settle();
        // The list contains active devices alone, so "current PC_CARD" at the end of the log
        // proves that the device is active again.
        manager->getKnownDevices(&notes);
        settle();
        EXPECT_EQ(take(notes.log),
            (TLog { "current", "activated PC_CARD", "passivated PC_CARD", "activated PC_CARD", "current PC_CARD" }));
        EXPECT_EQ(notes.last, device) << "the same device as before";
        EXPECT_EQ(manager->getRegistration().getDeviceCount(), 1u);
        EXPECT_TRUE(static_cast<CDeviceAutomaton*>(device)->isActive());
        // A passive device would answer -1, so 100 shows that the call reached a provider.
        EXPECT_FLOAT_EQ(device->getFreeSpace(), 100.0F);
        EXPECT_FLOAT_EQ(device->getTotalUserSpace(), 200.0F) << "the total space unless the kind knows better";
    }

    // Follows a device whose provider is unavailable from the start: it can be found by name, yet
    // it is missing from the list of current devices and answers each request with an error.
    TEST_F(CDeviceMGRTest, AnUnavailableNewProviderMakesAPassiveDevice)
    {
        CNotifications notes;
        // No callback is registered yet, so attaching leaves nothing in the log and the answers
        // below stand alone.
        manager->attachDevice(provider("SEW_PC_CARD", false));
        manager->requestDevice("SEW_PC_CARD", &notes);
        manager->requestDevice("NONE", &notes);
        // A script or a PC may name no device at all.
        manager->requestDevice("", &notes);
        manager->getKnownDevices(&notes);
        settle();
        // The first request finds the device although it is passive. The unknown and the empty
        // name both give null, and the final "current" lists nothing because passive devices are
        // left out.
        EXPECT_EQ(take(notes.log), (TLog { "device SEW_PC_CARD", "device none", "device none", "current" }));
        EXPECT_EQ(traces->assertionCount(), 0u);
        // Asked once more because the two null answers above have overwritten last.
        manager->requestDevice("SEW_PC_CARD", &notes);
        settle();
        take(notes.log);
        SDDI::ILogicDevice* device = notes.last;
        ASSERT_NE(device, nullptr);
        CClient client;
        PCC::CCatalogNodePtr root(new PCC::CCatalogFolder("R", nullptr, new CEmptyFactory));
        device->openCatalog(&client);
        device->createCatalogFolder("F", root, &client);
        device->makeUniqueEntryName(root, &client);
        settle();
        EXPECT_EQ(take(client.log), (TLog { "error", "error", "error" }));
        EXPECT_TRUE(calls.empty()) << "the provider is not touched";
        EXPECT_FLOAT_EQ(device->getFreeSpace(), -1.0F);

        // Detaching a passive device still tells every callback.
        manager->registerNotificationCB(&notes);
        SDDI::ILogicDeviceProvider* passive = held.back().get();
        manager->detachDevice(passive);
        manager->detachDevice(provider("UNKNOWN", true));
        settle();
        // Registering adds a "current" without names, as the device is passive. The unknown
        // provider adds no line: nothing is found under its name, so no callback is told.
        EXPECT_EQ(take(notes.log), (TLog { "current", "passivated SEW_PC_CARD" }));
    }

    // Checks that registering twice stores one entry but gives two answers, first for notification
    // callbacks and then for the observers of a device.
    TEST_F(CDeviceMGRTest, CallbacksAndObserversAreKeptOnceAndAnsweredEveryTime)
    {
        CNotifications notes;
        manager->registerNotificationCB(&notes);
        manager->registerNotificationCB(&notes);
        settle();
        EXPECT_EQ(take(notes.log), (TLog { "current", "current" }));
        EXPECT_EQ(manager->getRegistration().getNotificationCount(), 1u);
        manager->unregisterNotificationCB(&notes);
        // The second call finds nothing left to remove. It still marks the callback as withdrawn
        // and posts its own event, which takes that mark away again.
        manager->unregisterNotificationCB(&notes);
        manager->attachDevice(provider("EBY_PC_CARD", true));
        settle();
        EXPECT_TRUE(notes.log.empty());

        // The callback is no longer registered here but may still ask: a request is answered
        // through the pointer it carries, not through the list of callbacks.
        manager->requestDevice("EBY_PC_CARD", &notes);
        settle();
        auto* device = static_cast<CDeviceAutomaton*>(notes.last);
        CClient observer;
        CClient stranger;
        device->registerObserver(&observer);
        device->registerObserver(&observer);
        // The stranger was never registered, and its removal is still answered with success.
        device->unregisterObserver(&stranger);
        settle();
        EXPECT_EQ(take(observer.log), (TLog { "success", "success" }));
        EXPECT_EQ(take(stranger.log), (TLog { "success" }));
        EXPECT_EQ(device->getObserverCount(), 1u);

        // Create and delete tell the observers, whatever the provider answered.
        CClient client;
        PCC::CCatalogNodePtr root(new PCC::CCatalogFolder("R", nullptr, new CEmptyFactory));
        device->createCatalogFolder("F", root, &client);
        device->deleteCatalogEntry("e", root, &client);
        settle();
        EXPECT_EQ(take(client.log), (TLog { "error", "success" }));
        // One report per request: the failed folder creation counts as much as the successful
        // deletion. The observer was registered twice and hears of each change once.
        EXPECT_EQ(take(observer.log), (TLog { "changed R", "changed R" }));
        EXPECT_EQ(take(calls), (TLog { "EBY_PC_CARD: create folder F", "EBY_PC_CARD: delete entry e" }));
    }

    // Shows that after unregisterNotificationCB() returns, the callback object can be deleted,
    // although events in the queue still carry its address.
    TEST_F(CDeviceMGRTest, AnUnregisteredCallbackMayBeFreedWhileItsEventsAreStillQueued)
    {
        auto notes = std::make_unique<CNotifications>();
        manager->registerNotificationCB(notes.get());
        settle();
        // Queued before the unregistering: a device to tell every callback
        // of, and the callback's own requests.
        manager->attachDevice(provider("PC_CARD", true));
        manager->requestDevice("PC_CARD", notes.get());
        manager->getKnownDevices(notes.get());
        manager->registerNotificationCB(notes.get());
        manager->unregisterNotificationCB(notes.get());
        // Read without settling first, because the unregistering removes the callback on the
        // calling thread and does not wait for its event.
        EXPECT_EQ(manager->getRegistration().getNotificationCount(), 0u) << "dropped at once";
        notes.reset();
        // The device thread now meets the leftover events. Their address is compared with the
        // withdrawn ones and not followed, so the deleted object is not touched.
        settle();

        // The same callback again after its unregistering counts once more.
        CNotifications again;
        manager->registerNotificationCB(&again);
        manager->unregisterNotificationCB(&again);
        // Its event is queued behind that of the unregistering, which lifts the withdrawal first,
        // so this registration is accepted.
        manager->registerNotificationCB(&again);
        manager->detachDevice(held.back().get());
        settle();
        // The first registration's report of the current device reaches it
        // only when the device thread takes it before the unregistering.
        TLog told = take(again.log);
        // Three lines mean that the device thread handled the first registration in time: current,
        // current, passivated. Dropping the first leaves the two lines that arrive in either case.
        if (told.size() == 3 && told.front() == "current PC_CARD")
            told.erase(told.begin());
        EXPECT_EQ(told, (TLog { "current PC_CARD", "passivated PC_CARD" }));
        EXPECT_EQ(manager->getRegistration().getNotificationCount(), 1u);
    }

    // Detaches every given device from the manager's own thread when it is
    // answered, so that all the detaches are queued before any is handled.
    class CDetachAll : public SDDI::IDeviceNotificationCB {
    public:
        // Keeps references to both arguments, so the manager and the list have to outlive this
        // object, and the list must not change while the detaches run.
        CDetachAll(CDeviceMGR& manager, const std::vector<MMU::CRcPtr<SDDI::ILogicDeviceProvider>>& devices)
            : mManager(manager)
            , mDevices(devices)
        {
        }
        void deviceNotificationCurrentDevices(SDDI::CDeviceEnumerator* devices) override
        {
            delete devices;
            // Runs inside the handling of the registration event on the device thread. That thread
            // can't take the next event before this returns, so all the detaches pile up in the
            // queue.
            for (const auto& device : mDevices)
                mManager.detachDevice(device.get());
        }
        void deviceNotificationOnActivated(SDDI::ILogicDevice*) override {}
        void deviceNotificationOnPassivated(SDDI::ILogicDevice*) override { ++passivated; }
        void deviceNotificationReceiveDevice(SDDI::ILogicDevice*) override {}
        // Counted on the device thread and read by the test after settle().
        int passivated = 0;

    private:
        CDeviceMGR& mManager;
        const std::vector<MMU::CRcPtr<SDDI::ILogicDeviceProvider>>& mDevices;
    };

    // Measures the worst case for the pool of passivation events. With 29 detach events already
    // queued, the 29 passivations they cause line up behind them, so all 29 exist before the first
    // is handled.
    TEST_F(CDeviceMGRTest, TheMachinesDevicesDetachedAtOnceLeaveThePassivationPoolAboveItsLowMark)
    {
        // The stop detaches the persistence manager's devices and the PC
        // folders: each detach queues its passivation behind the others.
        constexpr int kDevices = 29;
        for (int i = 0; i < kDevices; ++i)
            manager->attachDevice(provider("D" + std::to_string(i), true));
        settle();
        CDetachAll detach(*manager, held);
        manager->registerNotificationCB(&detach);
        settle();
        // Needed because detach is a local object, while the manager lives on until TearDown().
        manager->unregisterNotificationCB(&detach);
        settle();
        EXPECT_EQ(detach.passivated, kDevices);
        MMU::CPoolStatistics pool;
        evSDDPassivate::getPool().getStatistics(pool);
        // Looks at the lowest free count recorded so far, so it can be read after the queue has
        // drained and the events have gone back.
        EXPECT_GT(static_cast<std::int32_t>(pool.lowestFreeCount), evSDDPassivate::getPool().getLowMark());
    }

    // Sends ten unacceptable names through one creating and one deleting request, which makes the
    // 20 errors expected below.
    TEST_F(CDeviceMGRTest, NamesThatAreNotPlainNamesNeverReachTheProvider)
    {
        CNotifications notes;
        manager->registerNotificationCB(&notes);
        manager->attachDevice(provider("PC_CARD", true));
        settle();
        SDDI::ILogicDevice* device = notes.last;
        PCC::CCatalogNodePtr root(new PCC::CCatalogFolder("R", nullptr, new CEmptyFactory));
        CClient client;
        // The last name is built with an explicit length of 3, since a plain literal would end at
        // its zero byte and arrive as the valid name "a".
        for (const std::string& name : std::vector<std::string> {
                 "..", ".", "a\\b", "a/b", "c:x", "a|b", " a", "a ", "", std::string("a\0b", 3) }) {
            device->createCatalogEntry(name, nullptr, root, &client);
            device->deleteCatalogFolder(name, root, &client);
            settle();
        }
        EXPECT_EQ(client.log, TLog(20, "error"));
        EXPECT_TRUE(calls.empty());
        // Counter-example: a space inside a name and a dot before an extension are allowed, unlike
        // a space at either end or a name of dots.
        EXPECT_TRUE(SDDI::isPlainName("a b.usd"));
    }

    // Sends one good and two impossible changes, and expects one answer for each and an observer
    // report for the good one alone.
    TEST_F(CDeviceMGRTest, EveryChangeRequestIsAnswered)
    {
        CNotifications notes;
        manager->registerNotificationCB(&notes);
        manager->attachDevice(provider("PC_CARD", true));
        settle();
        SDDI::ILogicDevice* device = notes.last;
        auto* factory = new CEmptyFactory;
        PCC::CCatalogNodePtr root(new PCC::CCatalogFolder("R", nullptr, factory));
        // Has to come before createEntry(), which passes the owner on as the parent; the "changed
        // R" expected below names that folder.
        factory->setOwnerNode(static_cast<PCC::CCatalogFolder*>(root.get()));
        PCC::CCatalogNodePtr entry = factory->createEntry("e");
        CClient client;
        CClient observer;
        device->registerObserver(&observer);
        device->changeCatalogEntry(entry, nullptr, false, &client);
        device->changeCatalogEntry(PCC::CCatalogNodePtr(), nullptr, false, &client);
        device->changeCatalogFolder(root, nullptr, &client);
        settle();
        EXPECT_EQ(take(client.log), (TLog { "entry e", "error", "error" }));
        // "success" answers the observer's own registration; the two refused changes add nothing.
        EXPECT_EQ(take(observer.log), (TLog { "success", "changed R" }));
        EXPECT_EQ(traces->assertionCount(), 1u) << "the root has no parent to change it in";
        traces->assertions.clear();
        factory->releaseChildren();
    }

    // Uses the helpers that wait for the callback's answer, so no settle() is needed between a
    // request and its result.
    TEST_F(CDeviceMGRTest, TheWaitersTurnAnswersIntoBlockingCalls)
    {
        CProvider* failing = provider("PC_CARD", true);
        manager->attachDevice(failing);
        settle();
        SDDI::CSynchronizedGetDevice waiter;
        EXPECT_EQ(waiter.getDevice(*manager, "NONE"), nullptr);
        SDDI::ILogicDevice* device = waiter.getDevice(*manager, "PC_CARD");
        ASSERT_NE(device, nullptr);
        SDDI::CSynchronizedGetDeviceCatalog catalogue;
        // The provider has no root yet and answers with an error, which the waiter turns into an
        // empty pointer.
        EXPECT_FALSE(catalogue.getCatalog(*device));
        EXPECT_FALSE(catalogue.holdsRoot());
        // Can be set from the test thread because the previous call has returned and no request is
        // under way. The same waiter then succeeds, so an earlier error does not stick.
        failing->root = PCC::CCatalogNodePtr(new PCC::CCatalogFolder("R", nullptr, new CEmptyFactory));
        EXPECT_EQ(catalogue.getCatalog(*device)->getName(), "R");
        failing->root = PCC::CCatalogNodePtr();
    }

} // namespace
} // namespace SDD
