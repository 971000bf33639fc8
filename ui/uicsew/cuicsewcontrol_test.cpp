/*
 * Runs the real sewing control against in-memory devices and recording doubles for its neighbours,
 * on test threads with a simulated clock. A test prepares entries and the published mode, creates
 * the control, acts on it through the UI thread and then compares the chart's state with three
 * logs: what the doubles saw, what the devices were asked and what the sewing controller was sent.
 * Taking a log empties it, so the order of the checks matters. A second fixture puts the USB-stick
 * device on top of the same control. Readers and writers are counted, and each test must end with
 * none alive.
 */
#include "ui/uicsew/cuicsewcontrol.h"
#include "embroidery/uepexp/cuepexpmgr.h"
#include "ui/uicsew/cuicsewusbstickdeviceimpl.h"
#include "ui/uicsew/cuistitcheditorimpl.h"

#include "ui/testing/catalogtesttree.h"
#include "ui/testing/uicitestsupport.h"

#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/icombineddesign.h"
#include "peg/L32Screen.h"
#include "usp/usp/cuniversalsewingprocessormgr.h"
#include "usp/uspi/iuniversalsewingprocessormgr.h"
#include "peg/PegThing.h"
#include "persistence/pcc/ccatalogentry.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cobj2bytestream.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sdd/cdevicemgr.h"
#include "persistence/sddi/cpropertyset.h"
#include "persistence/sddi/ilogicdevice.h"
#include "ui/uicsew/iuicsewmodelhistory.h"
#include "ui/uicsew/iuicsewstitchsnapshotcombination.h"
#include "ui/uicsew/uicsewevents.h"
#include "ui/uicutil/casyncthumbnailgenerator.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace UICSew {
namespace {

    using UICI::test::CSharedLog;
    using UICI::test::storeOf;
    using UICI::test::TLog;

    // Atomic because a reader can be made on the device manager's thread and released on another
    // one. The fixture expects 0 at the end of every test, which shows an event or a state that
    // keeps its reader.
    std::atomic<int> gReadersAlive { 0 };
    class CCountedReader : public SDDI::CDeviceCatalogReader {
    public:
        explicit CCountedReader(std::string bytes = {})
            : mBytes(std::move(bytes))
        {
            ++gReadersAlive;
        }
        ~CCountedReader() override { --gReadersAlive; }
        // The entry's bytes, when the test gave it some.
        bool read(SERI::ISerializable& object) override
        {
            // A reader without bytes behaves like a file that cannot be read. The chart tests get
            // along with it since the sewing controller's double looks only at whether a reader is
            // there; the USB-stick tests use it for a file that fails to load.
            if (mBytes.empty())
                return false;
            // The buffer reads from mBytes through a pointer and the stream from the buffer, so
            // both have to stay within the life of this reader; as locals they do. The length is
            // passed as a 32-bit number, which is ample for the small test files.
            SERI::CBinaryBufferReader buffer(mBytes.data(), static_cast<std::int32_t>(mBytes.size()));
            SERI::CByteStream2Obj stream(&buffer);
            object.readFrom(stream);
            return true;
        }

    private:
        std::string mBytes;
    };
    std::atomic<int> gWritersAlive { 0 };
    // Only counts itself and takes no data. Saving an embroidery design to it therefore does not
    // succeed, which is what the message in the new-save test on the stick rests on.
    class CCountedWriter : public SDDI::CDeviceCatalogWriter {
    public:
        CCountedWriter() { ++gWritersAlive; }
        ~CCountedWriter() override { --gWritersAlive; }
    };

    // Without a value this makes an undefined parameter: it has an id but hasValue is false. Tests
    // publish one to check that "no value" is told apart from false or 0.
    PARI::CParameterPtr param(std::int32_t id, PARI::CVariant* value = nullptr)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value));
    }
    PARI::CParameterPtr intParam(std::int32_t id, std::int32_t value) { return param(id, new PARI::CVariant(value)); }
    PARI::CParameterPtr boolParam(std::int32_t id, bool value) { return param(id, new PARI::CVariant(value)); }
    // The byte marks where a picture comes from, since the log prints it: stored entries carry 7
    // or 5, the preview renders 8 for a combination and 9 for a single pattern. So "44=pic8"
    // proves that a combination was freshly drawn and an old picture was not kept.
    PARI::CParameterPtr picture(std::uint8_t byte = 7)
    {
        auto* bytes = new BTI::CByteArray(2);
        bytes->getData()[0] = byte;
        bytes->getData()[1] = byte;
        return param(PARI::ZEL_THUMBNAIL, new PARI::CVariant(bytes));
    }
    // Covers both ways of having nothing, a null pointer and a parameter without a value.
    bool defined(const PARI::CParameterPtr& p) { return p && p.hasValue(); }

    // The properties a request carried, as "id=value" for the ids the
    // control writes.
    std::string describe(const PARI::IParameterSet* set)
    {
        if (set == nullptr)
            return "";
        std::string text;
        // A fixed list keeps the text independent of the order inside the set. In the logs 43 is
        // the number, 44 the thumbnail and 116 whether the pattern is allowed in combination mode;
        // other properties do not show up.
        for (const std::int32_t id :
            { PARI::SEW_COMBINATION_NUMBER, PARI::ZEL_THUMBNAIL, PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE }) {
            PARI::CParameter* p = set->find(static_cast<PARI::PARAM_ID>(id));
            if (p == nullptr)
                continue;
            PARI::CVariant* v = p->getValue(PARI::LAYER_TEMP);
            // The dash means that the property was sent without a value, which clears it on the
            // entry. A property that was not sent at all leaves no text, so "43=-" and a missing
            // 43 are two different results.
            std::string value = "-";
            if (v != nullptr && !v->isEmpty())
                value = v->isByteArray() ? "pic" + std::to_string(v->getByteArray().getData()[0])
                                         : std::to_string(v->getInt());
            text += " " + std::to_string(id) + "=" + value;
        }
        return text;
    }

    // A named device over an in-memory tree whose root carries its name;
    // every request is answered at once on the device manager's thread.
    class CDevice : public SDDI::ILogicDeviceProvider {
    public:
        // The log is kept by reference and shared by all devices of a fixture, which is why each
        // line carries the device's name.
        CDevice(std::string name, CSharedLog& log)
            : mName(std::move(name))
            , mLog(log)
        {
            root = UICI::test::makeRoot(mName);
        }
        ~CDevice() override { storeOf(root).dropAll(); }

        // The discard flag shows only in the log, as "empty" instead of "change". That is how the
        // tests tell emptying an entry from overwriting it, because the properties are applied in
        // the same way in both cases.
        void changeCatalogEntry(const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties, bool discard,
            SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add(
                std::string(discard ? "empty " : "change ") + mName + "/" + entry->getName() + describe(properties));
            // The properties really land on the node, so a later step that asks for the entry's
            // picture or number sees what was stored, as it would on a device.
            if (properties != nullptr)
                for (const auto& [id, parameter] : properties->getMembers())
                    entry->setProperty(parameter);
            cb->logicDeviceReceiveEntry(entry);
        }
        // Makes a real child node, so the folder grows with each save. The test of the full
        // personal folder relies on it: 99 entries become 100 by one successful save, and the next
        // save is refused.
        void createCatalogEntry(const std::string& name, SDDI::CPropertySet* properties,
            const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add("create " + mName + "/" + name + describe(properties));
            PCC::CCatalogNodePtr entry = folder->getChildNodeFactory()->createEntry(name);
            if (properties != nullptr)
                for (const auto& [id, parameter] : properties->getMembers())
                    entry->setProperty(parameter);
            cb->logicDeviceReceiveEntry(entry);
        }
        // No test stores into a new folder, so this answers with an error straight away and writes
        // no log line.
        void createCatalogFolder(
            const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
        {
            cb->logicDeviceError();
        }
        // Success depends on whether the name was in the folder. The request is logged first, so a
        // log line proves that the control asked, not that something was deleted.
        void deleteCatalogEntry(
            const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add("delete " + mName + "/" + name);
            if (folder->getChildNodeFactory()->removeEntry(name))
                cb->logicDeviceSuccess();
            else
                cb->logicDeviceError();
        }
        void deleteCatalogFolder(
            const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
        {
            cb->logicDeviceError();
        }
        // Both questions about free space get the same value, so a test can make a device full by
        // setting one member to 0.
        float getFreeSpace() override { return freeSpace; }
        float getFreeUserSpace() override { return freeSpace; }
        std::string getName() override { return mName; }
        float getTotalSpace() override { return 100; }
        // Hands out the configured name without looking at the folder. Repeated saves in one test
        // therefore all ask to create NEW1, and the expected logs can be written down beforehand.
        void makeUniqueEntryName(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add("unique " + mName);
            cb->logicDeviceReceiveEntryName(uniqueName);
        }
        // Opening is not logged. Otherwise every change of category would add lines to the device
        // log that the tests about storing and loading would have to filter out.
        void openCatalog(SDDI::ILogicDeviceClientCB* cb) override { cb->logicDeviceReceiveFolder(root); }
        void openCatalogPF(SDDI::CPropertySet*, SDDI::ILogicDeviceClientCB* cb) override { openCatalog(cb); }
        // The request is logged before it is decided whether to answer, so that a held reader
        // still leaves its line in the log.
        void openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add("reader " + mName + "/" + entry->getName());
            // Returning without any callback leaves the control in the state that waits for the
            // reader. Without this the answer would come at once and a state such as
            // selectFamilyPattern would be gone before a test could look at it.
            if (holdReaders)
                return;
            // A stored pattern text has priority over plain bytes. For any other name the lookup
            // in contents gives an empty string, and with it a reader that reads nothing, so a
            // test has to fill the map only for the files that must load.
            if (const auto text = usdTexts.find(entry->getName()); text != usdTexts.end())
                cb->logicDeviceReceiveReader(new CUIStitchEditorImpl::CUSPReader(false, text->second));
            else
                cb->logicDeviceReceiveReader(new CCountedReader(contents[entry->getName()]));
        }
        void openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add("writer " + mName + "/" + entry->getName());
            cb->logicDeviceReceiveWriter(new CCountedWriter);
        }
        bool isAvailable() override { return true; }

        PCC::CCatalogNodePtr root;
        std::string uniqueName = "NEW1";
        // Atomic like the flag below: the test's thread sets it while the requests are answered on
        // the device manager's thread. Any value above what the control takes for full will do;
        // the tests switch between 50 and 0.
        std::atomic<float> freeSpace { 50 };
        // A reader asked for is not handed out.
        std::atomic<bool> holdReaders { false };
        // What the readers of the entries give; nothing without.
        std::map<std::string, std::string> contents;
        // Stored patterns, read as the stitch editor's texts are.
        std::map<std::string, std::string> usdTexts;

    private:
        std::string mName;
        CSharedLog& mLog;
    };

    // Stands for the sewing controller and the message box: writes down
    // what the control sends.
    class CSewingController
        : public SWCI::CMsgSWCLoadNewCombination::CMsgSWCLoadNewCombinationReceiver,
          public SWCI::CMsgSWCLoadAndInsertCombination::CMsgSWCLoadAndInsertCombinationReceiver,
          public SWCI::CMsgSWCLoadCombinationAndReplacePattern::CMsgSWCLoadCombinationAndReplacePatternReceiver,
          public SWCI::CMsgSWCSaveCombination::CMsgSWCSaveCombinationReceiver,
          public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver,
          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
    public:
        explicit CSewingController(CSharedLog& log)
            : mLog(log)
        {
            // Change requests are received per parameter id, and these two are what the tests look
            // for: "change 562=0" is the restored size variant and "change 23=99" a repeat count.
            // Requests for other ids do not appear in the log, so a test cannot conclude from its
            // silence that none was sent.
            listenToParameter(PARI::SEW_PATTERN_SIBLING_INDEX, true);
            listenToParameter(PARI::SEW_PATTERN_REPEAT_COUNT, true);
        }
        // A missing reader gets its own text, so a load message that lost its reader on the way
        // fails the comparison with a plain "load".
        void onMessage(const SWCI::CMsgSWCLoadNewCombination& m) override
        {
            mLog.add(std::string("load") + (m.getCombinationReader() ? "" : " without reader"));
        }
        // The index says where the pattern goes in. It is the selected index, one less when
        // inserting before it, and -1 when nothing is selected.
        void onMessage(const SWCI::CMsgSWCLoadAndInsertCombination& m) override
        {
            mLog.add("insert " + std::to_string(m.getPatternIndex()));
        }
        void onMessage(const SWCI::CMsgSWCLoadCombinationAndReplacePattern& m) override
        {
            mLog.add("replace " + std::to_string(m.getPatternIndex()));
        }
        void onMessage(const SWCI::CMsgSWCSaveCombination& m) override
        {
            mLog.add(std::string("save") + (m.getDestination() ? "" : " without writer"));
        }
        // The type and the text go into one line. The notices about full storage and full folders
        // have type 1, while the questions to the user do not come this way but through the modal
        // factory below.
        void onMessage(const UICI::CMsgUICMessageBoxShow& m) override
        {
            mLog.add("show " + std::to_string(m.mBoxType) + " " + m.mText);
        }
        // Reads the value without a check, so a request for one of the two ids has to carry one;
        // an undefined parameter must not be sent here.
        void onMessage(const PARI::CMsgPARChangeParameter& m) override
        {
            const PARI::CParameterPtr p = m.getParameter();
            mLog.add(
                "change " + std::to_string(p->getId()) + "=" + std::to_string(p->getValue(PARI::LAYER_TEMP)->getInt()));
        }

    private:
        CSharedLog& mLog;
    };

    // Records every modal box and answers it from a script (confirmed when
    // the script has run out); a hook runs while the box is up.
    class CBoxes : public UICUtil::IUIWinMsgBox::IFactory {
    public:
        explicit CBoxes(CSharedLog& log)
            : mLog(log)
        {
        }
        // Logs before it answers, so even a declined box leaves a line. The value is the picture
        // shown in the box and is reduced to " pic", since the tests care whether there is one and
        // not which.
        std::int32_t createAndShow(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
            UICUtil::IUIWinMsgBox**, const std::string&) override
        {
            mLog.add("box " + std::to_string(type) + " " + text + (defined(value) ? " pic" : ""));
            // Runs before the answer is taken from the script, thus at a time when the control is
            // still inside the step that opened the box.
            if (whileShown)
                whileShown();
            // With the script used up every box is confirmed. That is why a test that sets answers
            // to one 1 sees the first box declined and can repeat the same action to see it
            // confirmed.
            if (answers.empty())
                return UICUtil::IUIWinMsgBox::kResultConfirmed;
            const std::int32_t answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        }
        std::vector<std::int32_t> answers;
        std::function<void()> whileShown;

    private:
        CSharedLog& mLog;
    };

    // The preview and the history as recording doubles.
    class CSnapshot : public IUICSewStitchSnapshotCombination {
    public:
        explicit CSnapshot(CSharedLog& log)
            : mLog(log)
        {
        }
        // The byte 9 tells this picture from the 8 of the combination picture. The size is logged
        // because it has to come from the pattern thumbnail settings.
        PARI::CParameterPtr renderHistoryThumbnail(std::int32_t w, std::int32_t h) override
        {
            mLog.add("history picture " + std::to_string(w) + "x" + std::to_string(h));
            return picture(9);
        }
        // Highest index and not a count: 0 is a single pattern and -1 an empty combination.
        std::int32_t getHighestPatternIndex() override { return highest; }
        std::int32_t getSelectedPatternIndex() override { return selected; }
        bool isInsertBefore() override { return insertBefore; }
        // Only writes the request down; highest and selected stay as they are. A test that needs
        // the combination after the removal has to set the new numbers itself.
        void removePattern(std::int32_t index) override { mLog.add("remove " + std::to_string(index)); }
        void onDriveStopped() override { mLog.add("drive stopped"); }
        // The three flags become words in the log. A stored combination is "rotated save" and the
        // question before removing everything "rotated aspect save", so the text shows which of
        // the two pictures was asked for.
        PARI::CParameterPtr renderThumbnail(
            std::int32_t w, std::int32_t h, bool rotated, bool keepAspect, bool saveView) override
        {
            mLog.add("picture " + std::to_string(w) + "x" + std::to_string(h) + (rotated ? " rotated" : "")
                + (keepAspect ? " aspect" : "") + (saveView ? " save" : ""));
            return picture(8);
        }
        IUICSewStitchSnapshot* getPatternSnapshot(std::int32_t) override { return nullptr; }

        // The default is an empty combination with nothing selected, which explains why a first
        // insert without preparation is logged as "insert -1".
        std::int32_t highest = -1;
        std::int32_t selected = -1;
        bool insertBefore = false;

    private:
        CSharedLog& mLog;
    };

    class CHistory : public IUICSewModelHistory {
    public:
        explicit CHistory(CSharedLog& log)
            : mLog(log)
        {
        }
        // Accepts a null entry and logs "-" for it. This happens when the drive stops in single
        // mode before any pattern was selected.
        void addEntry(const PCC::CCatalogNodePtr& entry) override
        {
            mLog.add("history add " + (entry ? entry->getName() : std::string("-")));
        }
        // Reads the name without a null check, unlike addEntry, so it expects to be called with a
        // real entry.
        void locateEntry(const PCC::CCatalogNodePtr& entry) override { mLog.add("history locate " + entry->getName()); }
        void applyStoredSettingsOnce() override { mLog.add("history apply"); }
        void setPropertyFilter(const PARI::CParameterPtr& filter) override
        {
            // Stores -1 for a filter without a value, so that a removed filter can be told from
            // one that is set to false and stored as 0.
            filters[filter->getId()] = defined(filter) ? filter->getValue(PARI::LAYER_TEMP)->getInt() : -1;
        }
        void setCapacity(std::int32_t count) override { mLog.add("history capacity " + std::to_string(count)); }
        // One id is enough to check the rule: publishing this parameter makes a new history entry
        // pending again.
        std::vector<std::int32_t> getHistoryRelevantIds() override { return { PARI::SEW_THREAD_TENSION }; }
        std::map<std::int32_t, std::int32_t> filters;

    private:
        CSharedLog& mLog;
    };

    // Keeps pointers to the doubles so that tests can set and read them, but the control owns the
    // objects. The pointers are valid only as long as the control lives, and a test that makes
    // several controls sees the doubles of the latest one.
    class CParts : public CUICSewControl::IPartsFactory {
    public:
        explicit CParts(CSharedLog& log)
            : mLog(log)
        {
        }
        IUICSewStitchSnapshotCombination* createCombinationSnapshot(CUICSewControl&) override
        {
            return snapshot = new CSnapshot(mLog);
        }
        IUICSewModelHistory* createHistory(CUICSewControl&) override { return history = new CHistory(mLog); }
        CSnapshot* snapshot = nullptr;
        CHistory* history = nullptr;

    private:
        CSharedLog& mLog;
    };

    // A plain integer is enough because the notifications come on the UI thread and the test reads
    // the count after its step on that thread is done. It must be removed from a model before it
    // goes out of scope.
    class CCounter : public UIF::CUIFModelCB {
    public:
        void modelChanged() override { ++count; }
        int count = 0;
    };

    // The name goes in front of the log line, so with two listeners the log also proves the order
    // in which they were called.
    class CListener : public CUICSewControl::ISewControlCB {
    public:
        CListener(CSharedLog& log, std::string name)
            : mLog(log)
            , mName(std::move(name))
        {
        }
        void onPatternSelected(const PCC::CCatalogNodePtr& entry) override
        {
            mLog.add(mName + " selected " + entry->getName());
        }

    private:
        CSharedLog& mLog;
        std::string mName;
    };

    // The control opens its folders by these names, compared exactly. The category test checks
    // which of them belongs to which category; "SEW_PC_CARD" stands for the USB stick, and the
    // pattern families and utility patterns have devices of their own.
    const char* const kDevices[] = { "Practical", "Decorative", "SewAlphabets", "Buttonhole", "Quilt", "Personal",
        "MyCombination", "PatternFamilies", "Utility", "VSR", "VSR 3", "SrcFeedDogBalanceStitches",
        "SrcDurationRunStitches", "PTFeedDogBalanceStitches", "PTButtonhole", "SEW_PC_CARD" };

    class SewControl : public MSBITest::WorkerFixture {
    protected:
        // Puts the process-wide pieces in place before any control exists: the message bus, the
        // device manager, the box factory and the parts factory. No control is made here, since
        // many tests first publish a mode or add entries that the control must find when it
        // starts.
        void SetUp() override
        {
            WorkerFixture::SetUp();
            traces->connected = true;
            MSBI::IMsgBusMGR::registerInstance(&busManager);
            // Last published values and the sewing settings outlive a single test. Without both
            // resets a control could start in the mode that an earlier test had left behind.
            PARI::resetLatestValues();
            CUICSewSettings::reset();
            manager = std::make_unique<SDD::CDeviceMGR>();
            SDDI::IDeviceMGR::setInstance(manager.get());
            // Each device is kept twice: the map gives typed access by name, and the counted
            // pointer in held keeps it alive, independent of what the device manager does with its
            // own reference.
            for (const char* name : kDevices) {
                auto* device = new CDevice(name, dev);
                devices[name] = device;
                held.emplace_back(device);
                manager->attachDevice(device);
            }
            boxes = new CBoxes(log);
            UICUtil::IUIWinMsgBox::installFactory(boxes);
            // Must be set before create is called, because a control that finds no factory then
            // runs without preview and history, and the pointers in parts would stay null.
            CUICSewControl::setPartsFactory(&parts);
            // Made on the peer thread, apart from the control's, as the real controller is another
            // party on the bus. It is also destroyed there in TearDown.
            runOn(peer, [&] { controller = std::make_unique<CSewingController>(sent); });
            oxf::test::settle();
        }
        void TearDown() override
        {
            if (control != nullptr) {
                // A test that has already taken the control down sets terminated, so that
                // deinitialize and terminate are not called a second time; the deletion is still
                // done here.
                if (!terminated) {
                    ui([&] { control->deinitialize(UICI::CUIConfirmationTokenPtr()); });
                    ui([&] { control->terminate(); });
                }
                ui([&] { delete control; });
            }
            // The controller goes after the control, so messages that the control sends while it
            // shuts down still have a receiver.
            runOn(peer, [&] { controller.reset(); });
            CUICSewControl::setPartsFactory(nullptr);
            UICUtil::IUIWinMsgBox::uninstallFactory();
            // The manager goes before held is cleared, so the devices are still there while it
            // lets go of them.
            manager.reset();
            held.clear();
            PARI::resetLatestValues();
            CUICSewSettings::reset();
            MSBI::IMsgBusMGR::clearInstance(&busManager);
            WorkerFixture::TearDown();
            // Checked at the very end, when the control, the devices and the base fixture have
            // released what they held. An event that was dropped without freeing its reader shows
            // up here even if its own test did not look.
            EXPECT_EQ(gReadersAlive.load(), 0) << "every reader is let go";
            EXPECT_EQ(gWritersAlive.load(), 0) << "every writer is let go";
        }

        // Returns when the work is done: callers such as state fill local variables inside the
        // work and read them right after. All calls to the control have to go through here, as it
        // belongs to the UI thread.
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }

        // Published as the parameter's owner would.
        void publish(const PARI::CParameterPtr& parameter)
        {
            runOn(peer, [&] {
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
                sender.send(parameter);
            });
        }
        // A request asks the parameter's owner for a change, while publish reports a change that
        // has happened. The control treats them differently: a requested family index opens a
        // pattern, a published one is only remembered.
        void request(const PARI::CParameterPtr& parameter)
        {
            runOn(peer, [&] {
                PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
                sender.send(parameter);
            });
        }
        // The mode is an ordinary published parameter. Called before makeControl it decides the
        // state the chart starts in; called afterwards it switches a running control.
        void setMode(bool combination) { publish(boolParam(PARI::SEW_MODE_IS_COMBINATION, combination)); }

        // A control through create, initialise and start; its catalogues
        // open their devices.
        void makeControl()
        {
            ui([&] {
                // The order is fixed: create builds the parts, startBehavior needs them, and
                // initialize switches the receivers on. One test stops before initialize to show
                // that parameter and drive messages are ignored until then.
                control = new CUICSewControl(worker.thread.get());
                ASSERT_TRUE(control->create());
                control->resolveRelations();
                ASSERT_TRUE(control->startBehavior(worker.thread.get()));
                control->initialize(UICI::CUIConfirmationTokenPtr());
            });
            // Done in a step of its own, so that whatever initialize has queued is handled before
            // the control starts.
            ui([&] { control->start(); });
            // Start-up leaves lines of its own in the logs. They are thrown away here, so a test's
            // first comparison covers only what the test did.
            log.take();
            dev.take();
            sent.take();
        }
        // The chart may change its state on the UI thread at any time, so the name is read there
        // and handed over as a copy.
        std::string state()
        {
            std::string name;
            ui([&] { name = control->getStateName(); });
            return name;
        }
        // Runs on the UI thread, then returns what happened.
        TLog step(std::function<void()> work)
        {
            ui(std::move(work));
            return log.take();
        }
        // Creates the entry directly in the store and not through a device request, so nothing is
        // logged. A folder, if given, wins over the device, whose name is then not used at all.
        PCC::CCatalogNodePtr entry(const char* device, const std::string& name,
            std::vector<PARI::CParameterPtr> properties = {}, const PCC::CCatalogNodePtr& folder = {})
        {
            PCC::CCatalogNodePtr node = storeOf(folder ? folder : devices[device]->root).createEntry(name);
            for (const PARI::CParameterPtr& p : properties)
                node->setProperty(p.get());
            return node;
        }
        PCC::CCatalogNodePtr folder(const char* device, const std::string& name)
        {
            return storeOf(devices[device]->root).createFolder(name);
        }
        // Counts records that contain the text, so a test can demand exactly one report and can
        // also show that there was none before.
        std::size_t traced(const std::string& text) const
        {
            return static_cast<std::size_t>(std::count_if(traces->records.begin(), traces->records.end(),
                [&](const std::string& r) { return r.find(text) != std::string::npos; }));
        }
        void holdReaders(bool on)
        {
            for (auto& [name, device] : devices)
                device->holdReaders = on;
        }
        // Takes the highest index and the selected one, both from 0. The usual call with 1 and 0
        // means two patterns with the first one selected. The control has to exist already, since
        // the preview double is made by its create.
        void inCombination(std::int32_t highest, std::int32_t selected)
        {
            parts.snapshot->highest = highest;
            parts.snapshot->selected = selected;
        }

        // What the UI-thread doubles saw, what the devices were asked and
        // what the sewing controller was sent.
        UICI::test::CBusMGR busManager;
        CSharedLog log;
        CSharedLog dev;
        CSharedLog sent;
        std::unique_ptr<SDD::CDeviceMGR> manager;
        std::map<std::string, CDevice*> devices;
        // Counted references that keep the devices alive until TearDown, so the plain pointers in
        // the map stay valid throughout a test.
        std::vector<MMU::CRcPtr<SDDI::ILogicDeviceProvider>> held;
        CBoxes* boxes = nullptr;
        // Declared after log, which its initialiser uses; members are initialised in the order of
        // their declaration.
        CParts parts { log };
        std::unique_ptr<CSewingController> controller;
        CUICSewControl* control = nullptr;
        bool terminated = false;
    };

    // The answers of the catalogue and the screens' operations, as the rows
    // of the chart table use them.
    using TOp = std::function<void(CUICSewControl&)>;
    // Calls the callback the way a catalogue reports a pick. The lambda holds the node by value,
    // so a table row keeps its entry alive for as long as the table exists.
    TOp chosen(PCC::CCatalogNodePtr node)
    {
        return [node](CUICSewControl& c) { c.visitEntry(node); };
    }
    // Plays the answer of a device without asking for one. The state under test may therefore get
    // a reader it never requested, which is needed to reach each row of the table directly.
    TOp readerFor(PCC::CCatalogNodePtr node)
    {
        return [node](CUICSewControl& c) {
            // The local pointer drops its reference when the lambda ends, before the event has to
            // be handled. If the control did not take a reference of its own, the event would
            // carry a dead reader.
            const MMU::CRcPtr<SDDI::CDeviceCatalogReader> reader(new CCountedReader);
            c.onReaderReceived(reader.get(), node);
        };
    }
    TOp writerFor(PCC::CCatalogNodePtr node)
    {
        return [node](CUICSewControl& c) {
            const MMU::CRcPtr<SDDI::CDeviceCatalogWriter> writer(new CCountedWriter);
            c.onWriterReceived(writer.get(), node);
        };
    }
    // The answer to a request for a free name. Sent without such a request it makes a storing
    // state create the entry at once.
    const TOp kName = [](CUICSewControl& c) { c.onUniqueEntryName("N1"); };
    const TOp kError = [](CUICSewControl& c) { c.onCatalogError(); };
    const TOp kSuccess = [](CUICSewControl& c) { c.onCatalogSuccess(); };
    // The arrival of a new preview, given straight to the handler and not over the bus. In
    // waitCombinationChanged it ends the waiting; elsewhere it is dropped.
    const TOp kChanged = [](CUICSewControl& c) { c.onMessage(SWCI::CMsgSWCStitchSnapShot()); };
    const TOp kEscape = [](CUICSewControl& c) { c.escape(); };
    const TOp kBeginSave = [](CUICSewControl& c) { c.fileAction(1); };
    const TOp kSave = [](CUICSewControl& c) { c.fileAction(2); };
    const TOp kBeginDelete = [](CUICSewControl& c) { c.fileAction(5); };
    const TOp kLoadMode = [](CUICSewControl& c) { c.modeLoadNewCombination(); };
    const TOp kOverwriteMode = [](CUICSewControl& c) { c.modeOverwriteCombination(); };
    // Goes to emptyCombination in spite of the operation's name. Deleting stored entries is
    // reached by kLoadMode followed by kRemovePersonal.
    const TOp kDeleteMode = [](CUICSewControl& c) { c.modeDeleteCombination(); };
    const TOp kRemove = [](CUICSewControl& c) { c.removePattern(); };
    const TOp kAddPersonal = [](CUICSewControl& c) { c.addPatternToPersonalProgram(); };
    const TOp kRemovePersonal = [](CUICSewControl& c) { c.removePatternFromPersonalProgram(); };
    // A family index asked for from outside.
    TOp familyIndex(std::int32_t index)
    {
        // The handler is called directly, so the step runs in the same turn of the UI thread.
        // FamilyMembersFollowTheFolder takes the way over the bus instead.
        return [index](CUICSewControl& c) {
            const PARI::CMsgPARChangeParameter message(intParam(PARI::SEW_PATTERN_FAMILY_INDEX, index).get());
            c.onMessage(message);
        };
    }
    // Pattern type 3 matches the entry u3 that the tests put on the Utility device; without such
    // an entry there would be no reader to wait for.
    const TOp kUtility = [](CUICSewControl& c) {
        std::unique_ptr<CUICSewControl::CActionSelectUtilityPattern> action(
            CUICSewControl::CActionSelectUtilityPattern::create(&c, 3));
        action->doAction(UICI::CUIConfirmationTokenPtr());
    };

    // The ids run without a gap from 14201 to 14224 for the 24 events. An event inserted in the
    // middle would shift the ones after it and be noticed here.
    TEST_F(SewControl, TheEventsCarryTheirIdsInTableOrder)
    {
        const OMEventId ids[] = { evUICSewSelectCatalogEntry::kId, evUICSewLoadCombination::kId, evUICSewCombiMode::kId,
            evUICSewSingleMode::kId, evUICSewRemovePattern::kId, evUICSewRemoveAllPatterns::kId,
            evUICSewModeLoadNewCombination::kId, evUICSewEscape::kId, evUICSewModeOverwriteCombination::kId,
            evUICSewSaveCombination::kId, evUICSewModeDeleteCombination::kId, evUICSewAddPatternToPersonalProgram::kId,
            evUICSewError::kId, evUICSewRemovePatternFromPersonalProgram::kId, evUICSewUniqueEntryName::kId,
            evUICSewSelectFamilyEntry::kId, evUICSewSelectUtilityEntry::kId, evUICSewInsertFamilyEntry::kId,
            evUICSewCombinationChanged::kId, evUICSewAddPatternToHistory::kId, evUICSewSuccess::kId,
            evUICSewBeginSave::kId, evUICSewSave::kId, evUICSewBeginDelete::kId };
        for (std::size_t i = 0; i < std::size(ids); ++i)
            EXPECT_EQ(ids[i], static_cast<OMEventId>(14201 + i));
    }

    // Follows one node and its readers through both fates of an event. Whether a state takes the
    // event or no state does, the references it carries must be freed in the end.
    TEST_F(SewControl, HandledAndDroppedEventsLetGoOfTheirReaderAndNode)
    {
        setMode(true);
        makeControl();
        const PCC::CCatalogNodePtr node = entry("Practical", "a");
        // The count before the test is the measure, because the store, the local variable and
        // possibly a catalogue hold references of their own; only a surplus at the end would be a
        // leak.
        const auto start = node->getReferenceCount();
        // Handled: inserted in selectOrRemovePattern.
        step([&] { readerFor(node)(*control); });
        EXPECT_EQ(sent.take(), TLog { "insert -1" });
        EXPECT_EQ(state(), "waitCombinationChanged");
        // Dropped: no state takes a reader in deleteCombi.
        ui([&] { control->onMessage(SWCI::CMsgSWCStitchSnapShot()); });
        ui([&] { control->fileAction(5); });
        EXPECT_EQ(state(), "deleteCombi");
        // deleteCombi has no transition for a reader or a writer. Both events are dropped, nothing
        // is sent, and the counters below must still come back to 0.
        step([&] { readerFor(node)(*control); });
        step([&] { writerFor(node)(*control); });
        EXPECT_TRUE(sent.take().empty());
        // Lets events that are still queued on any thread run out first, since they too hold
        // references.
        oxf::test::settle();
        EXPECT_EQ(gReadersAlive.load(), 0);
        EXPECT_EQ(gWritersAlive.load(), 0);
        EXPECT_EQ(node->getReferenceCount(), start);
    }

    // The numbers come from the file buttons. The cases form a chain in which each one starts in
    // the state the one before has reached, so their order must be kept.
    TEST_F(SewControl, FileActionsPostTheirEvents)
    {
        setMode(false);
        makeControl();
        struct Case {
            std::int32_t kind;
            const char* from;
            const char* to;
        };
        // 1 begins saving, 4 and 6 escape, 5 begins deleting, 0 and 7 post nothing.
        const Case cases[] = { { 0, "selectPattern", "selectPattern" }, { 7, "selectPattern", "selectPattern" },
            { 1, "selectPattern", "saveSingle" }, { 4, "saveSingle", "selectPattern" },
            { 5, "selectPattern", "deleteSingle" }, { 6, "deleteSingle", "selectPattern" } };
        for (const Case& c : cases) {
            ASSERT_EQ(state(), c.from) << c.kind;
            ui([&] { control->fileAction(c.kind); });
            EXPECT_EQ(state(), c.to) << c.kind;
        }
        // 2 stores (a unique name for nothing highlighted), 3 removes the pattern.
        ui([&] { control->fileAction(1); });
        log.take();
        ui([&] { control->fileAction(2); });
        // With nothing highlighted in the personal folder, storing means a new entry, and the
        // first thing the device sees is the request for a free name.
        EXPECT_EQ(dev.take(), TLog { "unique Personal" });
        ui([&] { control->fileAction(4); });
        setMode(true);
        // Two patterns with the first one selected, so that action 3 has something to remove. It
        // works in combination mode only, hence the switch before it.
        inCombination(1, 0);
        ui([&] { control->fileAction(3); });
        EXPECT_EQ(state(), "waitCombinationChanged");
        EXPECT_EQ(log.take(), TLog { "remove 0" });
    }

    // Checks two kinds of notification: the listeners that hear about patterns sent to the
    // controller, and the two models that follow the modified flag.
    TEST_F(SewControl, ListenersAndTheModifiedFlag)
    {
        setMode(false);
        makeControl();
        CListener first(log, "first");
        CListener second(log, "second");
        const PCC::CCatalogNodePtr node = entry("Practical", "p1");
        // first is added twice and null once. The log below then shows a single call for first, in
        // the place of its first registration, and no effect of the null.
        ui([&] {
            control->registerListener(&first, true);
            control->registerListener(&second, true);
            control->registerListener(&first, true);
            control->registerListener(nullptr, true);
        });
        // The history is brought up to date before the listeners are told, so a listener that
        // looks at the history finds the new entry already located.
        EXPECT_EQ(step([&] { readerFor(node)(*control); }),
            (TLog { "history locate p1", "history apply", "first selected p1", "second selected p1" }));
        EXPECT_EQ(sent.take(), TLog { "load" });
        ui([&] {
            control->registerListener(&first, false);
            control->registerListener(nullptr, false);
        });
        EXPECT_EQ(step([&] { readerFor(node)(*control); }),
            (TLog { "history locate p1", "history apply", "second selected p1" }));
        EXPECT_EQ(sent.take(), TLog { "load" });
        ui([&] { control->registerListener(&second, false); });

        CCounter modified;
        CCounter fileActions;
        ui([&] {
            control->getCombiModifiedModel()->addListener(&modified);
            control->getFileActionModel()->addListener(&fileActions);
            // The flag starts as false. Setting false gives no notification; then true, false,
            // true are three changes and three calls. The file action model goes to 1 with the
            // first true and keeps that value when the flag is cleared, so it reports one change
            // only.
            control->setCombinationModified(false);
            EXPECT_EQ(modified.count, 0) << "an unchanged value notifies nothing";
            control->setCombinationModified(true);
            EXPECT_EQ(control->getFileActionModel()->getValue(), 1);
            EXPECT_EQ(control->getCombiModifiedModel()->getValue(), 1);
            control->setCombinationModified(false);
            control->setCombinationModified(true);
            EXPECT_EQ(modified.count, 3);
            EXPECT_EQ(fileActions.count, 1) << "the file action already held 1";
            // The models keep plain pointers to the counters, which are locals of this test, so
            // they are taken off before the test returns.
            control->getCombiModifiedModel()->removeListener(&modified);
            control->getFileActionModel()->removeListener(&fileActions);
        });
    }

    // Walks the chart transition by transition. A row names the state, the steps that lead there
    // from the base state, one event, the state expected afterwards and what the sewing controller
    // gets. For each row the catalogue that holds the callback is checked too, because a wrong one
    // would send the device's answer to nobody.
    TEST_F(SewControl, TheChartTakesEveryRowOfItsTables)
    {
        const PCC::CCatalogNodePtr stored = entry("MyCombination", "c1");
        const PCC::CCatalogNodePtr pattern = entry("Practical", "p1");
        // The member is what gets loaded in the end: family 4, index 1. kin belongs to the same
        // family but has no index, so choosing it makes the control look for the member that goes
        // with the published index.
        const PCC::CCatalogNodePtr member = entry("PatternFamilies", "f1",
            { intParam(PARI::SEW_PATTERN_FAMILY, 4), intParam(PARI::SEW_PATTERN_FAMILY_INDEX, 1) });
        const PCC::CCatalogNodePtr kin
            = entry("Practical", "k", { intParam(PARI::SEW_PATTERN_FAMILY, 4) }, folder("Practical", "K"));
        entry("Utility", "u3", { intParam(PARI::SEW_PATTERN_TYPE, 3) });
        setMode(false);
        makeControl();
        ui([&] { control->selectStitchCategory(1, PARI::CParameterPtr(), false); });
        // Both values together let familyIndex(1) find f1. They are published after the control
        // has started, as a change that it hears and remembers.
        publish(intParam(PARI::SEW_PATTERN_FAMILY, 4));
        publish(intParam(PARI::SEW_PATTERN_FAMILY_INDEX, 1));
        // The catalogue the callback is attached to in each state.
        const std::map<std::string, UICUtil::CUIStorageDeviceCatalog*> attached = { { "selectPattern",
                                                                                        control->getMainCatalog() },
            { "selectFamilyPattern", control->getFamilyCatalog() }, { "saveSingle", control->getPersonalCatalog() },
            { "deleteSingle", control->getPersonalCatalog() }, { "selectOrRemovePattern", control->getMainCatalog() },
            { "waitCombinationChanged", control->getMainCatalog() },
            { "selectUtilityPattern", control->getUtilityCatalog() },
            { "combiMode_selectFamilyPattern", control->getFamilyCatalog() },
            { "insertFamilyPattern", control->getFamilyCatalog() }, { "saveCombi", control->getCombinationCatalog() },
            { "deleteCombi", control->getCombinationCatalog() }, { "loadSave", control->getCombinationCatalog() },
            { "deleteCombination", control->getCombinationCatalog() },
            { "overwriteCombination", control->getCombinationCatalog() },
            { "emptyCombination", control->getCombinationCatalog() } };
        // The messages expected in a row include those caused by the steps that lead to its state.
        // That is why a row that first loads a pattern and then stores it expects "load" and
        // "save".
        struct Row {
            const char* from;
            std::vector<TOp> reach;
            TOp event;
            const char* to;
            TLog sent;
            bool hold = false; // readers asked for are not handed out
        };
        // Rows with hold set stop in a waiting state because the reader is withheld. Rows without
        // it may pass through several states: adding to the personal folder asks for a name,
        // creates the entry, gets the writer, sends the save and is back in selectPattern when the
        // row is checked.
        const Row single[] = {
            { "selectPattern", {}, readerFor(pattern), "selectPattern", { "load" } },
            { "selectPattern", {}, kBeginDelete, "deleteSingle", {} },
            { "selectPattern", {}, kBeginSave, "saveSingle", {} },
            // savePattern asks for a name, creates the entry and hands its writer on.
            { "selectPattern", { readerFor(pattern) }, kAddPersonal, "selectPattern", { "load", "save" } },
            { "saveSingle", { kBeginSave }, writerFor(stored), "saveSingle", { "save" } },
            { "saveSingle", { kBeginSave }, kEscape, "selectPattern", {} },
            { "saveSingle", { kBeginSave }, chosen(pattern), "saveSingle", { "save" } },
            { "saveSingle", { kBeginSave }, kSave, "saveSingle", { "save" } },
            { "deleteSingle", { kBeginDelete }, kEscape, "selectPattern", {} },
            { "selectPattern", {}, chosen(kin), "selectFamilyPattern", {}, true },
            { "selectFamilyPattern", { chosen(kin) }, readerFor(member), "selectPattern", { "load" }, true },
            { "selectFamilyPattern", { chosen(kin) }, kError, "selectPattern", {}, true },
            { "selectPattern", {}, familyIndex(1), "selectFamilyPattern", {}, true },
            // Dropped: an error and a success in selectPattern.
            { "selectPattern", {}, kError, "selectPattern", {} },
            { "selectPattern", {}, kSuccess, "selectPattern", {} },
        };
        int index = 0;
        // The same procedure serves both tables; base is the state to which each row must return,
        // so that rows do not depend on each other.
        auto run = [&](const Row& row, const char* base) {
            SCOPED_TRACE(std::string("row ") + std::to_string(index++) + " from " + row.from);
            // Set before the steps that lead to the state, since those may already ask for a
            // reader.
            holdReaders(row.hold);
            for (const TOp& op : row.reach)
                ui([&] { op(*control); });
            EXPECT_EQ(state(), row.from);
            // Compared before the event is sent, while the chart is still in the row's state.
            // Entering a state attaches its catalogue, and leaving it takes the callback back.
            EXPECT_EQ(control->getCatalog(), attached.at(row.from)) << "attached in " << row.from;
            ui([&] { row.event(*control); });
            EXPECT_EQ(state(), row.to) << row.from;
            // The devices answer on another thread. Only when everything has run out is the list
            // of sent messages complete.
            oxf::test::settle();
            EXPECT_EQ(sent.take(), row.sent) << row.from << " -> " << row.to;
            log.take();
            dev.take();
            // Back to the base state.
            for (int i = 0; i < 4 && state() != base; ++i) {
                // Each kind of state has its own way out: a new preview ends the waiting for one,
                // an error ends the waiting for a reader, and escape leaves the screens for
                // storing and deleting. A few rounds are allowed, since one event may lead to
                // another state on the way; a chart that is stuck fails the check below and does
                // not loop.
                const std::string s = state();
                ui([&] {
                    if (s == "waitCombinationChanged")
                        kChanged(*control);
                    else if (s == "savePattern" || s == "selectUtilityPattern" || s == "insertFamilyPattern"
                        || s == "combiMode_selectFamilyPattern" || s == "selectFamilyPattern")
                        kError(*control);
                    else
                        kEscape(*control);
                });
            }
            ASSERT_EQ(state(), base);
            holdReaders(false);
            // Returning to the base state may send messages as well, and they must not count for
            // the next row.
            sent.take();
        };
        for (const Row& row : single)
            run(row, "selectPattern");

        setMode(true);
        ASSERT_EQ(state(), "selectOrRemovePattern");
        // The selected index 0 appears in the table as "insert 0" and "replace 0", and two
        // patterns are far from the limit, so no row is refused.
        inCombination(1, 0);
        // The storing states differ in what follows. loadSave and saveCombi stay open after a
        // save, so that more can be stored, while overwriteCombination goes back to the base state
        // after one. A reader ends all three waiting states in waitCombinationChanged, where the
        // result has to be drawn before the next change.
        const Row combination[] = {
            { "selectOrRemovePattern", {}, readerFor(pattern), "waitCombinationChanged", { "insert 0" } },
            { "waitCombinationChanged", { readerFor(pattern) }, kChanged, "selectOrRemovePattern", { "insert 0" } },
            { "selectOrRemovePattern", {}, kRemove, "waitCombinationChanged", {} },
            { "selectOrRemovePattern", {}, kUtility, "selectUtilityPattern", {}, true },
            { "selectUtilityPattern", { kUtility }, readerFor(pattern), "waitCombinationChanged", { "insert 0" },
                true },
            { "selectUtilityPattern", { kUtility }, kError, "selectOrRemovePattern", {}, true },
            { "selectOrRemovePattern", {}, chosen(kin), "insertFamilyPattern", {}, true },
            { "insertFamilyPattern", { chosen(kin) }, readerFor(member), "waitCombinationChanged", { "insert 0" },
                true },
            { "insertFamilyPattern", { chosen(kin) }, kError, "selectOrRemovePattern", {}, true },
            { "selectOrRemovePattern", {}, familyIndex(1), "combiMode_selectFamilyPattern", {}, true },
            { "combiMode_selectFamilyPattern", { familyIndex(1) }, readerFor(member), "waitCombinationChanged",
                { "replace 0" }, true },
            { "combiMode_selectFamilyPattern", { familyIndex(1) }, kError, "selectOrRemovePattern", {}, true },
            { "selectOrRemovePattern", {}, kBeginDelete, "deleteCombi", {} },
            { "deleteCombi", { kBeginDelete }, kEscape, "selectOrRemovePattern", {} },
            { "selectOrRemovePattern", {}, kBeginSave, "saveCombi", {} },
            { "saveCombi", { kBeginSave }, writerFor(stored), "saveCombi", { "save" } },
            { "saveCombi", { kBeginSave }, kEscape, "selectOrRemovePattern", {} },
            { "saveCombi", { kBeginSave }, chosen(stored), "saveCombi", { "save" } },
            { "deleteCombi", { kBeginDelete }, chosen(stored), "deleteCombi", {} },
            { "loadSave", { kLoadMode }, chosen(stored), "selectOrRemovePattern", { "load" } },
            { "loadSave", { kLoadMode }, kName, "loadSave", { "save" } },
            { "loadSave", { kLoadMode }, kAddPersonal, "loadSave", { "save" } },
            { "overwriteCombination", { kOverwriteMode }, kName, "selectOrRemovePattern", { "save" } },
            { "overwriteCombination", { kOverwriteMode }, kAddPersonal, "selectOrRemovePattern", { "save" } },
            { "overwriteCombination", { kOverwriteMode }, chosen(stored), "selectOrRemovePattern", { "save" } },
            { "emptyCombination", { kDeleteMode }, chosen(stored), "emptyCombination", {} },
            { "deleteCombination", { kLoadMode, kRemovePersonal }, chosen(stored), "deleteCombination", {} },
            { "selectOrRemovePattern", {}, kLoadMode, "loadSave", {} },
            { "selectOrRemovePattern", {}, kOverwriteMode, "overwriteCombination", {} },
            { "selectOrRemovePattern", {}, kDeleteMode, "emptyCombination", {} },
            { "loadSave", { kLoadMode }, readerFor(stored), "selectOrRemovePattern", { "load" } },
            { "loadSave", { kLoadMode }, writerFor(stored), "loadSave", { "save" } },
            { "loadSave", { kLoadMode }, kOverwriteMode, "overwriteCombination", {} },
            { "loadSave", { kLoadMode }, kDeleteMode, "emptyCombination", {} },
            { "loadSave", { kLoadMode }, kRemovePersonal, "deleteCombination", {} },
            { "deleteCombination", { kLoadMode, kRemovePersonal }, kLoadMode, "loadSave", {} },
            { "loadSave", { kLoadMode }, kError, "selectOrRemovePattern", {} },
            { "overwriteCombination", { kOverwriteMode }, writerFor(stored), "selectOrRemovePattern", { "save" } },
            { "overwriteCombination", { kOverwriteMode }, kLoadMode, "loadSave", {} },
            { "overwriteCombination", { kOverwriteMode }, kDeleteMode, "emptyCombination", {} },
            { "emptyCombination", { kDeleteMode }, kOverwriteMode, "overwriteCombination", {} },
            { "emptyCombination", { kDeleteMode }, kLoadMode, "loadSave", {} },
            { "emptyCombination", { kDeleteMode }, kEscape, "selectOrRemovePattern", {} },
            // Dropped in selectOrRemovePattern.
            { "selectOrRemovePattern", {}, kChanged, "selectOrRemovePattern", {} },
            { "selectOrRemovePattern", {}, kError, "selectOrRemovePattern", {} },
        };
        for (const Row& row : combination)
            run(row, "selectOrRemovePattern");

        // After all rows the mode switch must still work in both directions, which would fail if a
        // row had left the chart in a wrong place.
        setMode(false);
        EXPECT_EQ(state(), "selectPattern");
        setMode(true);
        EXPECT_EQ(state(), "selectOrRemovePattern");
    }

    // The last published value is what counts at the start, not a message at that moment. With no
    // value the control behaves as in single mode.
    TEST_F(SewControl, TheStartedStateFollowsTheLastPublishedMode)
    {
        struct Case {
            int mode; // -1 none published
            const char* state;
        };
        for (const Case c :
            { Case { -1, "selectPattern" }, Case { 0, "selectPattern" }, Case { 1, "selectOrRemovePattern" } }) {
            // Takes away what the round before has published; otherwise "none published" could
            // only be tested in the first round.
            PARI::resetLatestValues();
            if (c.mode >= 0)
                setMode(c.mode == 1);
            makeControl();
            EXPECT_EQ(state(), c.state) << c.mode;
            ui([&] { control->deinitialize(UICI::CUIConfirmationTokenPtr()); });
            ui([&] { control->terminate(); });
            ui([&] { delete control; });
            // Tells TearDown that nothing is left to delete, and lets the next round make a new
            // control.
            control = nullptr;
        }
    }

    // When single mode is entered for the first time and no category has been chosen, the control
    // picks the practical patterns and loads the first by node index, so the screen does not come
    // up empty.
    TEST_F(SewControl, TheFirstSwitchToSingleModeLoadsTheFirstPracticalPattern)
    {
        entry("Practical", "first", { intParam(PARI::ZEL_CATALOG_NODE_INDEX, 1) });
        entry("Practical", "second", { intParam(PARI::ZEL_CATALOG_NODE_INDEX, 2) });
        // Starting in combination mode is essential: it postpones the choice until the switch that
        // this test makes.
        setMode(true);
        makeControl();
        setMode(false);
        oxf::test::settle();
        EXPECT_EQ(state(), "selectPattern");
        EXPECT_EQ(control->getStitchCategory(), 1);
        EXPECT_EQ(dev.take(), TLog { "reader Practical/first" });
        EXPECT_EQ(sent.take(), TLog { "load" });
        ASSERT_TRUE(control->getSelectedEntry());
        EXPECT_EQ(control->getSelectedEntry()->getName(), "first");

        // Going to combination mode and back must not load anything, or the user's pattern would
        // be replaced by the first practical one at every switch.
        setMode(true);
        setMode(false);
        EXPECT_TRUE(dev.take().empty()) << "a second switch chooses nothing";
        EXPECT_TRUE(sent.take().empty());
    }

    // One rule for the flag and one for the state. The flag is set only if patterns are left over
    // that are worth storing; the state changes in any case.
    TEST_F(SewControl, RemovingPatternsFromTheCombination)
    {
        setMode(true);
        makeControl();
        struct Case {
            std::int32_t highest;
            std::int32_t selected;
            bool modified;
            TLog removed;
        };
        // The only pattern, one of several, none selected.
        for (const Case& c :
            { Case { 0, 0, false, { "remove 0" } }, Case { 2, 1, true, { "remove 1" } }, Case { 2, -1, false, {} } }) {
            // The flag could still be set from the round before, so each round starts with it
            // cleared.
            ui([&] { control->setCombinationModified(false); });
            inCombination(c.highest, c.selected);
            EXPECT_EQ(step([&] { control->removePattern(); }), c.removed);
            EXPECT_EQ(control->isCombinationModified(), c.modified) << c.highest;
            EXPECT_EQ(state(), "waitCombinationChanged") << "it waits for the preview in every case";
            // Ends the waiting; otherwise the next removal would arrive in a state that does not
            // take it.
            ui([&] { kChanged(*control); });
        }
    }

    // The clock is simulated, so the limit can be checked to the millisecond: still waiting after
    // 799, back after 800, and one trace record. The preview may be slow or lost, and without the
    // timeout the screen would stay blocked.
    TEST_F(SewControl, ThePreviewIsWaitedForAtMost800Milliseconds)
    {
        setMode(true);
        makeControl();
        inCombination(1, 0);
        ui([&] { control->removePattern(); });
        oxf::test::advance(std::chrono::milliseconds(799));
        EXPECT_EQ(state(), "waitCombinationChanged");
        EXPECT_EQ(traced("snapshot generation took longer than 800ms"), 0U);
        oxf::test::advance(std::chrono::milliseconds(1));
        oxf::test::settle();
        EXPECT_EQ(state(), "selectOrRemovePattern");
        EXPECT_EQ(traced("snapshot generation took longer than 800ms"), 1U);
        // Late: dropped.
        ui([&] { kChanged(*control); });
        EXPECT_EQ(state(), "selectOrRemovePattern");
    }

    // The machine can start between the request for a reader and its arrival. The control then
    // treats the reader as an error, so the waiting state is left and the pattern is not changed
    // under a running needle.
    TEST_F(SewControl, NothingIsLoadedWhileTheMachineRuns)
    {
        const PCC::CCatalogNodePtr pattern = entry("Practical", "p1");
        entry("Utility", "u3", { intParam(PARI::SEW_PATTERN_TYPE, 3) });
        setMode(true);
        makeControl();
        runOn(peer, [] {
            USSI::CMsgUSSSet::CMsgUSSSetSender sender;
            sender.send(true);
        });
        // The request itself still goes to the device, as the log shows. What is stopped is the
        // answer, and the chart is back in its base state instead of waiting for ever.
        ui([&] { kUtility(*control); });
        oxf::test::settle();
        EXPECT_EQ(dev.take(), TLog { "reader Utility/u3" });
        EXPECT_EQ(state(), "selectOrRemovePattern") << "the reader became an error";
        ui([&] { readerFor(pattern)(*control); });
        EXPECT_EQ(state(), "selectOrRemovePattern");
        EXPECT_TRUE(sent.take().empty());

        // The same rule in single mode: nothing is sent and the entry does not become the selected
        // one either, so the screen does not show a pattern that the machine never got.
        setMode(false);
        ui([&] { readerFor(pattern)(*control); });
        EXPECT_TRUE(sent.take().empty());
        EXPECT_FALSE(control->getSelectedEntry());
    }

    // A stop of the drive has two effects. The preview hears of it in both modes, while the
    // history entry is made only in selectPattern and only if one is pending.
    TEST_F(SewControl, TheHistoryEventCountsOnlyInSelectPattern)
    {
        setMode(true);
        makeControl();
        auto stop = [&] {
            runOn(peer, [] {
                UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender sender;
                sender.send(0);
            });
        };
        stop();
        EXPECT_EQ(log.take(), TLog { "drive stopped" });
        // The event reached a state that does not take it. The flag must survive that, because the
        // next stop in single mode still has to add the entry.
        EXPECT_TRUE(control->isHistoryPending()) << "dropped in combination mode";
        setMode(false);
        stop();
        // The dash stands for a null entry: no pattern has been chosen in this test, and the
        // history is still told.
        EXPECT_EQ(log.take(), (TLog { "drive stopped", "history add -" }));
        EXPECT_FALSE(control->isHistoryPending());
        stop();
        EXPECT_EQ(log.take(), TLog { "drive stopped" }) << "nothing pending";
        // A history-relevant parameter makes it pending again.
        publish(intParam(PARI::SEW_THREAD_TENSION, 3));
        EXPECT_TRUE(control->isHistoryPending());
    }

    // Goes through the life cycle by hand instead of using makeControl, to look at the time before
    // initialize and after deinitialize. In both the same two messages must have no effect.
    TEST_F(SewControl, ParameterDriveAndChangeReceiversActOnlyWhileInitialised)
    {
        // Combination mode is chosen because a mirror request sets the modified flag there. In
        // single mode the flag would stay clear anyway and prove nothing.
        setMode(true);
        ui([&] {
            control = new CUICSewControl(worker.thread.get());
            ASSERT_TRUE(control->create());
            control->resolveRelations();
            ASSERT_TRUE(control->startBehavior(worker.thread.get()));
        });
        auto stop = [&] {
            runOn(peer, [] {
                UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender sender;
                sender.send(0);
            });
        };
        stop();
        request(boolParam(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, true));
        EXPECT_TRUE(log.take().empty());
        EXPECT_FALSE(control->isCombinationModified());
        ui([&] { control->initialize(UICI::CUIConfirmationTokenPtr()); });
        ui([&] { control->start(); });
        log.take();
        stop();
        EXPECT_EQ(log.take(), TLog { "drive stopped" });
        ui([&] { control->deinitialize(UICI::CUIConfirmationTokenPtr()); });
        stop();
        request(boolParam(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, true));
        EXPECT_TRUE(log.take().empty());
        EXPECT_FALSE(control->isCombinationModified());
    }

    // Five kinds of request change how a combination looks without adding or removing a pattern.
    // In single mode the same requests concern one pattern, and there is no combination that would
    // need to be stored.
    TEST_F(SewControl, ChangeRequestsMarkTheCombinationModifiedOnlyInCombinationMode)
    {
        setMode(false);
        makeControl();
        for (const bool combination : { false, true }) {
            setMode(combination);
            for (const std::int32_t id : { PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, PARI::SEW_PATTERN_MIRROR_HORIZONTAL,
                     PARI::SEW_PATTERN_MIRROR_VERTICAL, PARI::SEW_CHANGE_PATTERN_OFFSET_X,
                     PARI::SEW_CHANGE_PATTERN_OFFSET_Y }) {
                ui([&] { control->setCombinationModified(false); });
                request(intParam(id, 1));
                EXPECT_EQ(control->isCombinationModified(), combination) << id;
            }
        }
    }

    // The security signal acts at two speeds. Catalogues and category change at once, while the
    // selection type is reported only after the drive has run for 600 ms, so that a short start
    // does not disturb the screen.
    TEST_F(SewControl, TheUpperShaftSecurityDisablesTheCataloguesAndTellsTheSelectionLater)
    {
        for (const char* device : { "Practical", "Personal", "MyCombination" })
            entry(device, "e");
        setMode(false);
        makeControl();
        ui([&] { control->selectStitchCategory(1, PARI::CParameterPtr(), false); });
        CCounter types;
        CCounter categories;
        ui([&] {
            control->getSelectionTypeModel()->addListener(&types);
            control->getStitchCategoryModel()->addListener(&categories);
        });
        auto uss = [&](bool on) {
            runOn(peer, [on] {
                USSI::CMsgUSSSet::CMsgUSSSetSender sender;
                sender.send(on);
            });
        };
        uss(true);
        EXPECT_FALSE(control->getMainCatalog()->isEnabled());
        EXPECT_FALSE(control->getPersonalCatalog()->isEnabled());
        EXPECT_FALSE(control->getCombinationCatalog()->isEnabled());
        EXPECT_FALSE(control->isSelectionEnabled());
        EXPECT_EQ(categories.count, 1);
        // One millisecond before the delay ends nothing may have been reported; the next one
        // brings the notification.
        oxf::test::advance(std::chrono::milliseconds(599));
        EXPECT_EQ(types.count, 0);
        oxf::test::advance(std::chrono::milliseconds(1));
        oxf::test::settle();
        EXPECT_EQ(types.count, 1) << "still running after 600 ms";

        // A short start: off at once, nothing at 600 ms; a second start
        // within the delay counts from the first.
        uss(false);
        // Switching off has no delay: the catalogues are usable again and both models report
        // immediately, which gives the second count for each.
        EXPECT_TRUE(control->getMainCatalog()->isEnabled());
        EXPECT_EQ(types.count, 2);
        EXPECT_EQ(categories.count, 2);
        // The second part in numbers: on at 0 ms, off at 100 with a report at once (3), on again
        // at 300, and the timer of the first start ends at 600 with the fourth report. The second
        // start began no timer of its own, so another 600 ms bring nothing more.
        uss(true);
        oxf::test::advance(std::chrono::milliseconds(100));
        uss(false);
        oxf::test::advance(std::chrono::milliseconds(200));
        uss(true);
        EXPECT_EQ(types.count, 3);
        oxf::test::advance(std::chrono::milliseconds(300));
        oxf::test::settle();
        EXPECT_EQ(types.count, 4) << "the timeout of the first start";
        EXPECT_FALSE(control->getDriveStartDelayer()->isStarted());
        oxf::test::advance(std::chrono::milliseconds(600));
        EXPECT_EQ(types.count, 4) << "one timeout for two starts";
        ui([&] {
            control->getSelectionTypeModel()->removeListener(&types);
            control->getStitchCategoryModel()->removeListener(&categories);
        });
    }

    // The folders are sorted in two ways, and the numbers are chosen so that each way gives a
    // different order. By falling index the personal entries read c, b, a; by rising number, 10,
    // 20, 30, they read b, a, c.
    TEST_F(SewControl, StartConfiguresThePersonalAndCombinationFolders)
    {
        struct Stored {
            const char* device;
            const char* name;
            std::int32_t index;
            std::int32_t number;
        };
        const Stored stored[] = { { "Personal", "a", 1, 20 }, { "Personal", "b", 2, 10 }, { "Personal", "c", 3, 30 },
            { "MyCombination", "x", 1, 0 }, { "MyCombination", "y", 2, 0 } };
        for (const Stored& e : stored)
            entry(e.device, e.name,
                { intParam(PARI::ZEL_CATALOG_NODE_INDEX, e.index), intParam(PARI::SEW_COMBINATION_NUMBER, e.number) });
        // The list is read on the UI thread and joined to one word, so the comparison covers order
        // and completeness at once.
        auto names = [&](UICUtil::CUIStorageDeviceCatalog* catalog) {
            std::string text;
            ui([&] {
                for (const PCC::CCatalogNodePtr& node : catalog->getListedNodes())
                    text += node->getName();
            });
            return text;
        };
        struct Case {
            bool built;
            const char* personal;
            const char* combinations;
        };
        // Each round needs a new control, since the sorting is set up when the control starts.
        for (const Case c : { Case { true, "cba", "yx" }, Case { false, "bac", "xy" } }) {
            CUICSewSettings::screensBuilt = c.built;
            setMode(false);
            makeControl();
            EXPECT_EQ(names(control->getPersonalCatalog()), c.personal) << c.built;
            EXPECT_EQ(names(control->getCombinationCatalog()), c.combinations) << c.built;
            ui([&] { control->deinitialize(UICI::CUIConfirmationTokenPtr()); });
            ui([&] { control->terminate(); });
            ui([&] { delete control; });
            control = nullptr;
        }
    }

    // Goes through the categories in order and checks the device that each one opens, then the
    // numbers without a device, the overlay, and a moment at which the category may not change.
    TEST_F(SewControl, CategoriesOpenTheirDevices)
    {
        setMode(false);
        makeControl();
        CCounter categories;
        ui([&] { control->getStitchCategoryModel()->addListener(&categories); });
        // The position in the table is the category. 0 and 8 have no device and are skipped by the
        // loop, then tested separately.
        const char* const opened[] = { nullptr, "Practical", "Decorative", "SewAlphabets", "Buttonhole", "Quilt",
            "Personal", "MyCombination", nullptr, "VSR", "VSR 3", "SrcFeedDogBalanceStitches", "SrcDurationRunStitches",
            "PTFeedDogBalanceStitches", "PTButtonhole" };
        EXPECT_EQ(control->getMainCatalog()->getEntryDisplayProperty(), PARI::SEW_COMBINATION_NUMBER);
        // Opening a category keeps the label property it finds.
        ui([&] { control->getMainCatalog()->setEntryDisplayProperty(PARI::ZEL_CATALOG_NODE_NAME); });
        for (std::int32_t category = 1; category <= 14; ++category) {
            if (opened[category] == nullptr)
                continue;
            std::int32_t previous = -1;
            // The return value is the category before the change. Each round chooses a new one, so
            // it must differ from the one now set.
            ui([&] { previous = control->selectStitchCategory(category, PARI::CParameterPtr(), false); });
            EXPECT_EQ(control->getMainCatalog()->getWantedDeviceName(), opened[category]);
            EXPECT_EQ(control->getStitchCategory(), category);
            EXPECT_NE(previous, category);
            EXPECT_EQ(control->getMainCatalog()->getEntryDisplayProperty(), PARI::ZEL_CATALOG_NODE_NAME) << category;
        }
        // Neither number opens anything, so the last device opened stays the wanted one. The
        // category still changes, and the model reports each change once.
        for (const std::int32_t none : { 8, 0 }) {
            const int before = categories.count;
            ui([&] { control->selectStitchCategory(none, PARI::CParameterPtr(), false); });
            EXPECT_EQ(control->getMainCatalog()->getWantedDeviceName(), "PTButtonhole") << "nothing opened";
            EXPECT_EQ(categories.count, before + 1);
        }
        ui([&] { control->selectStitchCategory(15, PARI::CParameterPtr(), false); });
        EXPECT_EQ(control->getSelectionType(), 5);

        // While the personal folder holds the callback nothing changes.
        ui([&] { control->fileAction(1); });
        ASSERT_EQ(state(), "saveSingle");
        std::int32_t answer = -1;
        ui([&] { answer = control->selectStitchCategory(2, PARI::CParameterPtr(), false); });
        // The refused call returns the current category, here 15 from the overlay step. In
        // saveSingle the personal folder has the callback, and a main catalogue that opened
        // another device would take it away from the save.
        EXPECT_EQ(answer, 15);
        EXPECT_EQ(control->getStitchCategory(), 15);
        ui([&] { control->getStitchCategoryModel()->removeListener(&categories); });
    }

    // Each case sends a row of requests and looks at the type shown and at the one kept behind it.
    TEST_F(SewControl, SelectionTypes)
    {
        setMode(false);
        makeControl();
        struct Case {
            bool built;
            std::vector<std::int32_t> requests;
            std::int32_t shown;
            std::int32_t saved;
        };
        const Case cases[] = {
            { false, { 5, 5 }, 1, 1 }, // toggles back
            { true, { 5, 5 }, 5, 1 }, // the second changes nothing
            { true, { 5, 3 }, 5, 3 }, // remembered behind the overlay
            { true, { 5, 3, 0 }, 3, 3 }, // shown after 0
            { true, { 7, 5, 0 }, 7, 7 }, // back to the type before
        };
        // Traced for 5, 3, 0 with the screens built: 5 shows the overlay and keeps 1, 3 replaces
        // the kept type while 5 stays visible, and 0 closes the overlay and shows 3.
        for (const Case& c : cases) {
            CUICSewSettings::screensBuilt = c.built;
            ui([&] {
                // Brings the control to type 1 from whatever the case before has left: with the
                // overlay up, 1 is only remembered and the 0 then shows it.
                control->setSelectionType(1);
                control->setSelectionType(0);
                for (const std::int32_t type : c.requests)
                    control->setSelectionType(type);
            });
            EXPECT_EQ(control->getSelectionType(), c.shown) << c.requests.size();
            EXPECT_EQ(control->getSavedSelectionType(), c.saved) << c.requests.size();
        }
    }

    // The numbers are given twice in some folders to pin the order of the search: 5 is in the
    // practical patterns and the buttonholes, 6 in the buttonholes and the quilt patterns. In both
    // cases the first named folder wins.
    TEST_F(SewControl, PatternsByNumberAndByProperty)
    {
        const auto number = [](std::int32_t n) { return intParam(PARI::SEW_COMBINATION_NUMBER, n); };
        entry("Practical", "p5", { number(5) });
        entry("Buttonhole", "b5", { number(5) });
        entry("Buttonhole", "b6", { number(6) });
        entry("Quilt", "q6", { number(6) });
        entry("Decorative", "d7", { number(7) });
        entry("SewAlphabets", "s8", { number(8) });
        entry("Personal", "m9", { number(9) });
        setMode(false);
        makeControl();
        struct Case {
            std::int32_t number;
            bool found;
            std::int32_t category;
        };
        // 8 and 9 exist, but only in the alphabets and the personal folder, which the search by a
        // typed number leaves out. They count as not found.
        for (const Case c : { Case { 5, true, 1 }, Case { 6, true, 4 }, Case { 7, true, 2 }, Case { 8, false, 0 },
                 Case { 9, false, 0 } }) {
            bool found = false;
            ui([&] {
                // A text is set first, so that both results are visible: a hit clears it and a
                // miss replaces it with question marks.
                control->getPatternNumberText()->setText("12");
                found = control->selectPatternByNumber(c.number);
            });
            EXPECT_EQ(found, c.found) << c.number;
            if (c.found) {
                EXPECT_EQ(control->getStitchCategory(), c.category) << c.number;
                EXPECT_STREQ(control->getPatternNumberText()->getText(), "");
            } else {
                EXPECT_STREQ(control->getPatternNumberText()->getText(), "???");
            }
        }
        // The history's search goes on to the personal folder, then to the
        // alphabets.
        for (const Case c : { Case { 9, true, 6 }, Case { 8, true, 3 }, Case { 99, false, 0 } }) {
            bool found = false;
            ui([&] { found = control->selectPatternByProperty(number(c.number), false); });
            EXPECT_EQ(found, c.found) << c.number;
            if (c.found) {
                EXPECT_EQ(control->getStitchCategory(), c.category) << c.number;
            }
        }
        // A number from a PC tool.
        runOn(peer, [] {
            SWCI::CMsgSWCSelectPattern::CMsgSWCSelectPatternSender sender;
            SWCI::CMsgSWCSelectPattern* message = SWCI::CMsgSWCSelectPattern::create(true);
            // The message carries the number alone. 7 is found in the decorative patterns, so the
            // category becomes 2 as if the number had been typed.
            message->mNr = 7;
            sender.sendMessage(message);
        });
        EXPECT_EQ(control->getStitchCategory(), 2);
    }

    // The type follows from the folder itself: a subfolder inside it gives 3, the banner name 7
    // and anything else 1. The empty folders here show that no pattern is needed for the decision.
    TEST_F(SewControl, FolderRulesGiveTheSelectionType)
    {
        const PCC::CCatalogNodePtr withSub = folder("Decorative", "outer");
        storeOf(withSub).createFolder("inner");
        const PCC::CCatalogNodePtr banner = folder("Decorative", "23_bannerstitches LARGE");
        const PCC::CCatalogNodePtr plain = folder("Decorative", "plain");
        setMode(false);
        makeControl();
        ui([&] { control->selectStitchCategory(2, PARI::CParameterPtr(), false); });
        struct Case {
            PCC::CCatalogNodePtr folder;
            std::int32_t type;
        };
        for (const Case& c : { Case { withSub, 3 }, Case { banner, 7 }, Case { plain, 1 } }) {
            ui([&] { control->visitFolder(c.folder); });
            EXPECT_EQ(control->getSelectionType(), c.type) << c.folder->getName();
        }
        ui([&] { control->selectStitchCategory(3, PARI::CParameterPtr(), false); });
        // The folder belongs to the decorative patterns and would give type 1 there. That the
        // result is 4 shows that the current category decides before the folder's own form does.
        ui([&] { control->onFolderChanged(plain); });
        EXPECT_EQ(control->getSelectionType(), 4) << "a folder of the alphabets";
    }

    // On return to single mode the control shows the category of the selected pattern again. It
    // finds it by the name of the root folder, and a name that differs in its case matches no
    // category.
    TEST_F(SewControl, TheRootFolderOfTheSelectedEntryGivesTheCategoryExactly)
    {
        const PCC::CCatalogNodePtr exact = entry("Quilt", "q1", { intParam(PARI::ZEL_PERSISTENT_OBJECT_ID, 11) });
        auto* lower = new CDevice("practical", dev);
        held.emplace_back(lower);
        manager->attachDevice(lower);
        // The device name in this call has no influence, because a folder is given; the entry lies
        // below the root of the device with the lower-case name.
        const PCC::CCatalogNodePtr other = entry("Practical", "x", {}, storeOf(lower->root).createFolder("sub"));
        setMode(false);
        makeControl();
        for (const auto& [node, category] : { std::pair { exact, 5 }, std::pair { other, 5 } }) {
            ui([&] { readerFor(node)(*control); });
            setMode(true);
            // Category 7 is a neutral start. If the root folder matches, the switch to single mode
            // turns it into 5; if not, 7 stays and shows that nothing was changed.
            ui([&] { control->selectStitchCategory(7, PARI::CParameterPtr(), false); });
            setMode(false);
            EXPECT_EQ(control->getStitchCategory(), node.get() == exact.get() ? category : 7)
                << "\"practical\" changes nothing";
        }
    }

    // An entry with a family stands for several patterns, and the index says which member is
    // meant. The test follows which index is used when the user chooses entries in the same folder
    // or in another one.
    TEST_F(SewControl, FamilyMembersFollowTheFolder)
    {
        const auto family = [](std::int32_t f, std::int32_t i) {
            return std::vector<PARI::CParameterPtr> { intParam(PARI::SEW_PATTERN_FAMILY, f),
                intParam(PARI::SEW_PATTERN_FAMILY_INDEX, i) };
        };
        for (std::int32_t i = 0; i < 3; ++i)
            entry("PatternFamilies", "f4_" + std::to_string(i), family(4, i));
        const PCC::CCatalogNodePtr inA
            = entry("Practical", "a", { intParam(PARI::SEW_PATTERN_FAMILY, 4) }, folder("Practical", "A"));
        const PCC::CCatalogNodePtr inB
            = entry("Practical", "b", { intParam(PARI::SEW_PATTERN_FAMILY, 4) }, folder("Practical", "B"));
        setMode(false);
        makeControl();
        ui([&] { control->selectStitchCategory(1, PARI::CParameterPtr(), false); });
        // Published before the first choice, so that the index 2 is already known when the first
        // entry is chosen.
        publish(intParam(PARI::SEW_PATTERN_FAMILY_INDEX, 2));
        struct Case {
            PCC::CCatalogNodePtr chosen;
            const char* member;
        };
        // The first choice keeps the published index; another folder starts at
        // 0; the same folder again keeps the last published one.
        for (const Case& c : { Case { inA, "f4_2" }, Case { inB, "f4_0" }, Case { inB, "f4_2" } }) {
            ui([&] { control->visitEntry(c.chosen); });
            oxf::test::settle();
            // The reader is asked for the member in PatternFamilies and not for the entry that was
            // touched, while the selected entry below remains the touched one, because that is
            // what the screen highlights.
            EXPECT_EQ(dev.take(), TLog { std::string("reader PatternFamilies/") + c.member });
            EXPECT_EQ(sent.take(), TLog { "load" });
            EXPECT_EQ(state(), "selectPattern");
            EXPECT_EQ(control->getSelectedEntry()->getName(), c.chosen->getName());
        }
        // From outside: found, then not found.
        request(intParam(PARI::SEW_PATTERN_FAMILY_INDEX, 1));
        EXPECT_EQ(dev.take(), TLog { "reader PatternFamilies/f4_1" });
        EXPECT_EQ(sent.take(), TLog { "load" });
        // No member has index 9. The control asks no device, leaves one trace record and stays
        // usable, as the next step shows.
        request(intParam(PARI::SEW_PATTERN_FAMILY_INDEX, 9));
        EXPECT_TRUE(dev.take().empty());
        EXPECT_EQ(traced("CUICSewControl: Pattern for SEW_PATTERN_FAMILY and SEW_PATTERN_FAMILY_INDEX not found"), 1U);

        // In combination mode the member is inserted.
        setMode(true);
        // One pattern that is selected, so the member goes in at index 0. Choosing an entry
        // inserts, whereas a requested index replaces, as the chart table shows.
        inCombination(0, 0);
        ui([&] { control->visitEntry(inA); });
        EXPECT_EQ(sent.take(), TLog { "insert 0" });
        EXPECT_EQ(state(), "waitCombinationChanged");
    }

    // Checks the limit from both sides and the index that is sent. The chart goes to the waiting
    // state even when the insert was refused, so each round ends with a preview.
    TEST_F(SewControl, InsertingStopsAtTheCombinationLimit)
    {
        const PCC::CCatalogNodePtr pattern = entry("Practical", "p1");
        setMode(true);
        makeControl();
        struct Case {
            std::int32_t highest;
            std::int32_t selected;
            bool before;
            TLog sent;
        };
        // Highest index 68 means 69 patterns and room for one more, 69 means 70 and a full
        // combination. Inserting before pattern 2 sends 1; with nothing selected -1 is sent
        // unchanged, not -2.
        for (const Case& c : { Case { 68, 3, false, { "insert 3" } }, Case { 69, 3, false, {} },
                 Case { 2, -1, true, { "insert -1" } }, Case { 2, 2, true, { "insert 1" } } }) {
            inCombination(c.highest, c.selected);
            parts.snapshot->insertBefore = c.before;
            ui([&] { readerFor(pattern)(*control); });
            oxf::test::settle();
            EXPECT_EQ(sent.take(), c.sent) << c.highest;
            EXPECT_EQ(state(), "waitCombinationChanged");
            ui([&] { kChanged(*control); });
        }
        // With a limit of 3 the indices 0 to 2 are taken, so highest index 2 is already full.
        publish(intParam(PARI::ZEL_MAX_COMBINATION_SIZE, 3));
        inCombination(2, 0);
        ui([&] { readerFor(pattern)(*control); });
        EXPECT_TRUE(sent.take().empty()) << "the parameter's limit";
        // A limit from outside at the 32-bit end holds nothing and overflows nothing.
        publish(intParam(PARI::ZEL_MAX_COMBINATION_SIZE, std::numeric_limits<std::int32_t>::min()));
        ui([&] { readerFor(pattern)(*control); });
        EXPECT_TRUE(sent.take().empty()) << "the least limit";
    }

    // Covers two rules that meet in the practical patterns: which entries the upper feed allows,
    // and when the size variant comes back after a second choice.
    TEST_F(SewControl, TheUpperFeedHidesSidewaysPatternsAndTheSizeVariantIsRestoredOnce)
    {
        const PCC::CCatalogNodePtr straight
            = entry("Practical", "s", { boolParam(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, false) });
        entry("Practical", "w", { boolParam(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, true) });
        setMode(false);
        makeControl();
        ui([&] { control->selectStitchCategory(1, PARI::CParameterPtr(), false); });
        // The filter of each catalogue and the history: -1 none, else its value.
        auto filter = [&](UICUtil::CUIStorageDeviceCatalog* catalog) {
            std::int32_t value = -1;
            ui([&] {
                if (PARI::CParameter* p = catalog->getFilterSet().find(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION))
                    value = p->getValue(PARI::LAYER_TEMP)->getInt();
            });
            return value;
        };
        for (const bool on : { true, false }) {
            publish(boolParam(PARI::ZEL_UPPER_FEED_IS_ACTIVATED, on));
            // 0 is the value of the filter, meaning that entries must have no sideways motion, and
            // -1 says that no filter is set. The same number is expected from the history, whose
            // double stores -1 for a filter without a value.
            const std::int32_t wanted = on ? 0 : -1;
            EXPECT_EQ(filter(control->getMainCatalog()), wanted);
            EXPECT_EQ(filter(control->getPersonalCatalog()), wanted);
            EXPECT_EQ(parts.history->filters[PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION], wanted);
        }
        publish(boolParam(PARI::ZEL_UPPER_FEED_IS_ACTIVATED, true));
        // The parameter is published without a value. The control may not read that as "off", or
        // patterns that the active feed cannot sew would appear again.
        publish(param(PARI::ZEL_UPPER_FEED_IS_ACTIVATED));
        EXPECT_EQ(filter(control->getMainCatalog()), 0) << "an undefined value keeps the filter";
        EXPECT_EQ(parts.history->filters[PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION], 0);

        // Traced: the choice is the first in its folder, so the following index 0 is just
        // remembered. The second choice in the same folder arms the restoring; the published 1 is
        // answered with a request for 0, and the 2 after it with nothing.
        publish(intParam(PARI::SEW_PATTERN_SIBLING_INDEX, 4));
        ui([&] { control->visitEntry(straight); });
        publish(intParam(PARI::SEW_PATTERN_SIBLING_INDEX, 0));
        EXPECT_TRUE(sent.take() == TLog { "load" }) << "a first choice in the folder restores nothing";
        ui([&] { control->visitEntry(straight); });
        publish(intParam(PARI::SEW_PATTERN_SIBLING_INDEX, 1));
        publish(intParam(PARI::SEW_PATTERN_SIBLING_INDEX, 2));
        EXPECT_EQ(sent.take(), (TLog { "load", "change 562=0" })) << "restored once";
    }

    // The limit of the folder is 100 listed entries. It starts with 99, so the first save must
    // pass and the second must not.
    TEST_F(SewControl, AFullPersonalFolderRefusesANewPattern)
    {
        const PCC::CCatalogNodePtr pattern = entry("Practical", "p1");
        for (int i = 0; i < 99; ++i)
            entry("Personal", "e" + std::to_string(i));
        setMode(false);
        makeControl();
        ui([&] { control->selectStitchCategory(1, PARI::CParameterPtr(), false); });
        ui([&] { readerFor(pattern)(*control); });
        sent.take();
        ui([&] { control->addPatternToPersonalProgram(); });
        oxf::test::settle();
        // The order of a new entry: a free name, the entry with its properties, then the writer.
        // p1 has neither number nor picture, so the request carries only the 116.
        EXPECT_EQ(dev.take(), (TLog { "unique Personal", "create Personal/NEW1 116=1", "writer Personal/NEW1" }));
        EXPECT_EQ(sent.take(), TLog { "save" });
        EXPECT_EQ(state(), "selectPattern");

        // Now 100 entries are listed.
        ui([&] { control->addPatternToPersonalProgram(); });
        oxf::test::settle();
        // The refusal comes before the name is asked for; the device sees no request at all, and
        // the user gets the notice.
        EXPECT_TRUE(dev.take().empty());
        EXPECT_EQ(sent.take(), TLog { "show 1 More than 100 Designs in Folder! Design cannot be saved!" });
        EXPECT_EQ(state(), "selectPattern");
    }

    // Tries both ways of storing a pattern on a device without space. The state must stay as it
    // was, so that the user can make room or escape.
    TEST_F(SewControl, AFullDeviceStopsStoringAndTheStateStays)
    {
        const PCC::CCatalogNodePtr pattern = entry("Practical", "p1");
        // Set before the control exists, so every question about free space in this test gets 0.
        devices["Personal"]->freeSpace = 0;
        setMode(false);
        makeControl();
        ui([&] { readerFor(pattern)(*control); });
        sent.take();
        const std::string full = "show 1 Not enough free Storage-Space! Design cannot be saved!";
        ui([&] { control->addPatternToPersonalProgram(); });
        EXPECT_EQ(sent.take(), TLog { full });
        EXPECT_EQ(state(), "selectPattern");
        ui([&] { control->fileAction(1); });
        // The save screen itself may be opened on a full device; the notice comes with the attempt
        // to store.
        ui([&] { control->fileAction(2); });
        EXPECT_EQ(sent.take(), TLog { full });
        EXPECT_TRUE(dev.take().empty());
        EXPECT_EQ(state(), "saveSingle");
    }

    // Overwriting asks in two steps: first whether the entry is protected, then whether the user
    // agrees. A protected entry never gets to the second question.
    TEST_F(SewControl, AReadOnlyCombinationIsNeverOverwritten)
    {
        const PCC::CCatalogNodePtr locked
            = entry("MyCombination", "locked", { boolParam(PARI::ZEL_CATALOG_IS_READ_ONLY, true), picture() });
        const PCC::CCatalogNodePtr open
            = entry("MyCombination", "open", { boolParam(PARI::ZEL_CATALOG_IS_READ_ONLY, false), picture() });
        setMode(true);
        makeControl();
        inCombination(1, 0);
        ui([&] { control->modeOverwriteCombination(); });
        // Box 0 is a notice and not a question, so the script of answers has no influence on the
        // result. Afterwards the chart has left the overwrite state.
        EXPECT_EQ(
            step([&] { control->visitEntry(locked); }), TLog { "box 0 Cant Overwrite Combination - it is read only!" });
        EXPECT_EQ(traced("Combination cant be overwritten - it is read only!"), 1U);
        EXPECT_EQ(state(), "selectOrRemovePattern");
        EXPECT_TRUE(dev.take().empty());

        // Defined and false: the confirmation decides.
        ui([&] { control->modeOverwriteCombination(); });
        // Answer 1 declines. No picture is rendered and the device is not asked, because both come
        // only after the confirmation.
        boxes->answers = { 1 };
        EXPECT_EQ(step([&] { control->visitEntry(open); }), TLog { "box 7 open pic" });
        EXPECT_EQ(state(), "selectOrRemovePattern") << "a declined overwrite escapes";
        EXPECT_TRUE(dev.take().empty());
        ui([&] { control->modeOverwriteCombination(); });
        EXPECT_EQ(step([&] { control->visitEntry(open); }), (TLog { "box 7 open pic", "picture 50x50 rotated save" }));
        oxf::test::settle();
        // The new picture replaces the 7 that was stored with the entry, and only after the entry
        // was changed is its writer asked for.
        EXPECT_EQ(dev.take(), (TLog { "change MyCombination/open 44=pic8", "writer MyCombination/open" }));
        EXPECT_EQ(sent.take(), TLog { "save" });
        EXPECT_EQ(state(), "selectOrRemovePattern");
    }

    // The question exists to show what would be lost. Without a picture there is nothing to show,
    // and the deletion goes ahead at once.
    TEST_F(SewControl, OnlyEntriesWithAPictureAskAndOnlyAnswerZeroGoesOn)
    {
        entry("MyCombination", "bare");
        entry("MyCombination", "shown", { picture() });
        setMode(true);
        makeControl();
        ui([&] { control->fileAction(5); });
        ASSERT_EQ(state(), "deleteCombi");
        // Listed as bare, shown.
        EXPECT_TRUE(step([&] { control->getCombinationCatalog()->setValue(0); }).empty());
        EXPECT_EQ(dev.take(), TLog { "delete MyCombination/bare" }) << "no box for an entry without a picture";
        // The first entry is gone, so the remaining one has moved to position 0. That is why the
        // same value now picks "shown", once declined and once confirmed.
        boxes->answers = { 1 };
        EXPECT_EQ(step([&] { control->getCombinationCatalog()->setValue(0); }), TLog { "box 7 shown pic" });
        EXPECT_TRUE(dev.take().empty());
        EXPECT_EQ(step([&] { control->getCombinationCatalog()->setValue(0); }), TLog { "box 7 shown pic" });
        EXPECT_EQ(dev.take(), TLog { "delete MyCombination/shown" });
        // After the deletion nothing is highlighted, or the next press could hit the entry that
        // moved up.
        EXPECT_EQ(control->getCombinationCatalog()->getValue(), -1);
    }

    // Follows the three properties of a stored pattern through the ways of storing it: the number
    // 43, the picture 44 and the permission 116 for combination mode.
    TEST_F(SewControl, WhatAStoredPatternCarries)
    {
        const PCC::CCatalogNodePtr pattern
            = entry("Practical", "p1", { intParam(PARI::SEW_COMBINATION_NUMBER, 12), picture(7) });
        entry("Personal", "old", { intParam(PARI::SEW_COMBINATION_NUMBER, 3), picture(5) });
        setMode(false);
        makeControl();
        ui([&] { control->selectStitchCategory(1, PARI::CParameterPtr(), false); });
        // Loading makes the pattern the selected one; the mark then says that it was changed in
        // the stitch editor. It is set after loading, since it belongs to the loaded pattern.
        auto load = [&] {
            ui([&] { readerFor(pattern)(*control); });
            ui([&] { control->markEditedInStitchEditor(); });
        };
        auto created = [&] {
            oxf::test::settle();
            const TLog lines = dev.take();
            sent.take();
            // The first line is the request for a free name and the second the creation, which
            // carries the properties. An empty text lets the comparison fail if nothing was
            // created.
            return lines.size() > 1 ? lines[1] : std::string();
        };
        // Edited and stored through saveSingle: without its number.
        load();
        ui([&] { control->fileAction(1); });
        ui([&] { control->fileAction(2); });
        // An edited pattern is no longer the one its number names, so the save screen clears the
        // number. The picture and the permission are still taken along.
        EXPECT_EQ(created(), "create Personal/NEW1 43=- 44=pic7 116=1");
        ui([&] { control->fileAction(4); });
        // Through savePattern it keeps it.
        load();
        ui([&] { control->addPatternToPersonalProgram(); });
        EXPECT_EQ(created(), "create Personal/NEW1 43=12 44=pic7 116=1");
        // Once a length-control mode was published, not in combination mode.
        publish(intParam(PARI::SEW_LENGTH_CONTROL_MODE, 0));
        // Storing once more without loading again keeps the same selected entry, so only the
        // published length-control mode can have caused the change from 1 to 0.
        ui([&] { control->addPatternToPersonalProgram(); });
        EXPECT_EQ(created(), "create Personal/NEW1 43=12 44=pic7 116=0");
        // With a pattern thumbnail size the preview draws the picture.
        CUICSewSettings::patternThumbnailWidth = 80;
        CUICSewSettings::patternThumbnailHeight = 60;
        log.take();
        ui([&] { control->addPatternToPersonalProgram(); });
        // The 9 comes from the preview, which now draws the picture in the set size, where the 7
        // before was copied from the entry.
        EXPECT_EQ(created(), "create Personal/NEW1 43=12 44=pic9 116=0");
        EXPECT_EQ(log.take(), TLog { "history picture 80x60" });

        // Over a stored entry: box 12, and without a thumbnail size the old
        // picture stays.
        CUICSewSettings::patternThumbnailWidth = 0;
        ui([&] { control->fileAction(1); });
        std::int32_t old = -1;
        // The position of "old" among the entries depends on the sorting and on what was stored
        // before, so it is looked up by its name.
        ui([&] {
            const auto& nodes = control->getPersonalCatalog()->getListedNodes();
            for (std::size_t i = 0; i < nodes.size(); ++i)
                if (nodes[i]->getName() == "old")
                    old = static_cast<std::int32_t>(i);
        });
        ASSERT_GE(old, 0);
        log.take();
        EXPECT_EQ(
            step([&] { control->getPersonalCatalog()->setValue(static_cast<float>(old)); }), TLog { "box 12 old pic" });
        oxf::test::settle();
        // The pattern goes into the old entry, but number 3 and picture 5 stay, since no thumbnail
        // size is set any more and so no new picture was drawn.
        EXPECT_EQ(dev.take(), (TLog { "change Personal/old 43=3 44=pic5", "writer Personal/old" }));
        EXPECT_EQ(sent.take(), TLog { "save" });
        EXPECT_EQ(control->getSaveProgressModel()->getValue(), 2);
    }

    // Storing a new combination and clearing the current one both need a picture of it, in two
    // different forms that the log tells apart.
    TEST_F(SewControl, StoringAndClearingTheCombination)
    {
        setMode(true);
        makeControl();
        ui([&] { control->fileAction(1); });
        ASSERT_EQ(state(), "saveCombi");
        ui([&] { control->fileAction(2); });
        oxf::test::settle();
        // The preview double starts empty, so the picture is sent without a value and nothing is
        // rendered; the entry is created all the same.
        EXPECT_EQ(dev.take(),
            (TLog { "unique MyCombination", "create MyCombination/NEW1 44=-", "writer MyCombination/NEW1" }))
            << "an empty combination has no picture";
        EXPECT_TRUE(log.take().empty());
        inCombination(1, 0);
        ui([&] { control->fileAction(2); });
        oxf::test::settle();
        EXPECT_EQ(log.take(), TLog { "picture 50x50 rotated save" });
        ui([&] { control->fileAction(4); });

        // Remove all: only a confirmed box clears the flag.
        ui([&] { control->setCombinationModified(true); });
        // Declined first, then confirmed by default. The flag stays set after the first box, and
        // the index -1 in the second log stands for all patterns.
        boxes->answers = { 1 };
        EXPECT_EQ(
            step([&] { control->removeAllPatterns(); }), (TLog { "picture 50x50 rotated aspect save", "box 7  pic" }));
        EXPECT_TRUE(control->isCombinationModified());
        EXPECT_EQ(step([&] { control->removeAllPatterns(); }),
            (TLog { "picture 50x50 rotated aspect save", "box 7  pic", "remove -1" }));
        EXPECT_FALSE(control->isCombinationModified());
    }

    // Compares the two kinds of target in the folder of combinations. The blank slot stores a new
    // entry without a question; a stored one is overwritten only after box 12.
    TEST_F(SewControl, StoringTheCombinationOverTheNewSlotOrAStoredOne)
    {
        entry("MyCombination", "stored", { picture(5) });
        setMode(true);
        makeControl();
        inCombination(1, 0);
        ui([&] { control->fileAction(1); });
        ASSERT_EQ(state(), "saveCombi");
        // Adds a placeholder without a name at the front of the list, so position 0 is the new
        // slot and the stored entries follow.
        ui([&] { control->getCombinationCatalog()->setOptions(UICUtil::CUIStorageDeviceCatalog::kBlankFirst, true); });
        // The new slot, listed first: a new entry under a free name, no box.
        EXPECT_EQ(step([&] { control->getCombinationCatalog()->setValue(0); }), TLog { "picture 50x50 rotated save" });
        oxf::test::settle();
        EXPECT_EQ(dev.take(),
            (TLog { "unique MyCombination", "create MyCombination/NEW1 44=pic8", "writer MyCombination/NEW1" }));
        EXPECT_EQ(sent.take(), TLog { "save" });
        // If the slot stayed after the save, the list would offer it beside the entry that was
        // just made from it.
        ui([&] {
            const auto& nodes = control->getCombinationCatalog()->getListedNodes();
            ASSERT_FALSE(nodes.empty());
            EXPECT_NE(nodes.front()->getName(), "") << "the new slot goes once it was used";
        });
        // A stored entry: box 12; declined it stays, confirmed it is overwritten.
        std::int32_t stored = -1;
        ui([&] {
            const auto& nodes = control->getCombinationCatalog()->getListedNodes();
            for (std::size_t i = 0; i < nodes.size(); ++i)
                if (nodes[i]->getName() == "stored")
                    stored = static_cast<std::int32_t>(i);
        });
        ASSERT_GE(stored, 0);
        // One declined box, then the default. The same press is repeated below, so the difference
        // in the logs comes from the answer alone.
        boxes->answers = { 1 };
        EXPECT_EQ(step([&] { control->getCombinationCatalog()->setValue(static_cast<float>(stored)); }),
            TLog { "box 12 stored pic" });
        oxf::test::settle();
        EXPECT_TRUE(dev.take().empty());
        // The highlight goes back to none after a declined box, so pressing the same entry again
        // counts as a new choice.
        EXPECT_EQ(control->getCombinationCatalog()->getValue(), -1);
        EXPECT_EQ(step([&] { control->getCombinationCatalog()->setValue(static_cast<float>(stored)); }),
            (TLog { "box 12 stored pic", "picture 50x50 rotated save" }));
        oxf::test::settle();
        EXPECT_EQ(dev.take(), (TLog { "change MyCombination/stored 44=pic8", "writer MyCombination/stored" }));
        EXPECT_EQ(sent.take(), TLog { "save" });
        EXPECT_EQ(state(), "saveCombi");
    }

    // The list's new-entry slot, asked for its picture as the entry views ask
    // the catalogue: while saving it shows what would be stored, else none.
    TEST_F(SewControl, TheNewSlotShowsThePictureOfWhatTheSaveWouldStore)
    {
        struct Case {
            bool combination;
            const char* idle;
            const char* saving;
            const char* rendered;
        };
        // Each mode has its own source for the picture: the combination is drawn at the
        // combination size, a single pattern at the pattern size of 80 by 60 set below.
        const Case cases[] = { { true, "selectOrRemovePattern", "saveCombi", "picture 50x50 rotated save" },
            { false, "selectPattern", "saveSingle", "history picture 80x60" } };
        CUICSewSettings::patternThumbnailWidth = 80;
        CUICSewSettings::patternThumbnailHeight = 60;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.saving);
            setMode(c.combination);
            // One control serves both rounds and is made in the first, after the mode is
            // published; the second round then also covers a switch of the mode.
            if (control == nullptr)
                makeControl();
            inCombination(1, 0);
            ASSERT_EQ(state(), c.idle);
            UICUtil::CUIStorageDeviceCatalog* catalog
                = c.combination ? control->getCombinationCatalog() : control->getPersonalCatalog();
            const auto slotPicture = [&] {
                PARI::CParameterPtr shown;
                ui([&] {
                    // Set each time it is asked, as entering or leaving the save screen may change
                    // the options of the list.
                    catalog->setOptions(UICUtil::CUIStorageDeviceCatalog::kBlankFirst, true);
                    const auto& nodes = catalog->getListedNodes();
                    ASSERT_FALSE(nodes.empty());
                    // Makes sure that the slot itself is asked; a stored entry at the front would
                    // have a picture from another source.
                    ASSERT_TRUE(nodes.front()->hasFlag(UICUtil::CUIStorageDeviceCatalog::kPlaceholderFlag));
                    shown = catalog->getPreviewThumbnail(nodes.front());
                });
                return shown;
            };
            EXPECT_FALSE(slotPicture()) << "nothing is being stored";
            EXPECT_TRUE(log.take().empty());
            ui([&] { control->fileAction(1); });
            ASSERT_EQ(state(), c.saving);
            const PARI::CParameterPtr shown = slotPicture();
            ASSERT_TRUE(defined(shown));
            EXPECT_EQ(shown->getId(), PARI::ZEL_THUMBNAIL);
            const TLog rendered = log.take();
            ASSERT_EQ(rendered.size(), 1U);
            EXPECT_EQ(rendered[0], c.rendered);
            EXPECT_TRUE(dev.take().empty()) << "the device reads nothing for it";
            ui([&] { control->fileAction(4); });
            // Having left the save screen, the slot has to lose its picture again, since the
            // control has nothing to store any more.
            EXPECT_FALSE(slotPicture()) << "after the save screen";
            log.take();
        }
        CUICSewSettings::patternThumbnailWidth = 0;
    }

    // Covers the remaining steps on stored combinations: emptying, deleting and storing as a
    // further entry. The device may be asked only after the box was confirmed.
    TEST_F(SewControl, StepsOnAChosenStoredEntryAskTheDeviceOnlyOnceConfirmed)
    {
        for (const char* name : { "emptied", "deleted" })
            entry("MyCombination", name, { picture() });
        // The object id makes it possible to highlight this entry later without knowing its place
        // in the list.
        entry("MyCombination", "kept", { picture(), intParam(PARI::ZEL_PERSISTENT_OBJECT_ID, 21) });
        setMode(true);
        makeControl();
        inCombination(1, 0);
        struct Case {
            std::vector<TOp> reach;
            const char* state;
            const char* name;
            TLog done;
        };
        // Emptying changes the entry with the discard flag and clears its picture, but the entry
        // stays. Deleting removes it from the folder. Both show box 7 first.
        const Case cases[] = {
            { { kDeleteMode }, "emptyCombination", "emptied", { "empty MyCombination/emptied 44=-" } },
            { { kLoadMode, kRemovePersonal }, "deleteCombination", "deleted", { "delete MyCombination/deleted" } },
        };
        for (const Case& c : cases) {
            for (const TOp& op : c.reach)
                ui([&] { op(*control); });
            ASSERT_EQ(state(), c.state);
            PCC::CCatalogNodePtr chosenEntry;
            // The entry is taken from the catalogue's own list, as it would be for a press on the
            // screen.
            ui([&] {
                for (const PCC::CCatalogNodePtr& node : control->getCombinationCatalog()->getListedNodes())
                    if (node->getName() == c.name)
                        chosenEntry = node;
            });
            ASSERT_TRUE(chosenEntry);
            const TLog box { std::string("box 7 ") + c.name + " pic" };
            boxes->answers = { 1 };
            EXPECT_EQ(step([&] { control->visitEntry(chosenEntry); }), box) << c.state;
            oxf::test::settle();
            EXPECT_TRUE(dev.take().empty()) << c.state << ": declined";
            EXPECT_EQ(step([&] { control->visitEntry(chosenEntry); }), box) << c.state;
            oxf::test::settle();
            EXPECT_EQ(dev.take(), c.done) << c.state;
            EXPECT_EQ(control->getCombinationCatalog()->getValue(), -1) << c.state;
            // Neither state is left by the step, so several entries can be dealt with one after
            // the other; the escape below returns to the base state for the next case.
            EXPECT_EQ(state(), c.state);
            ui([&] { kEscape(*control); });
        }

        // Storing as a further entry while overwriting: over the highlighted
        // entry once box 7 is confirmed, else under a new name.
        const auto further = [&](bool confirm) {
            ui([&] { kOverwriteMode(*control); });
            ui([&] {
                // Highlights the entry by its object id without choosing it, since choosing would
                // already start the overwriting.
                control->getCombinationCatalog()->selectNodeInFolder(
                    intParam(PARI::ZEL_PERSISTENT_OBJECT_ID, 21), false);
            });
            // 0 confirms and overwrites the highlighted entry. 1 does not cancel here: the
            // combination is stored under a new name instead.
            boxes->answers = { confirm ? 0 : 1 };
            const TLog shown = step([&] { kAddPersonal(*control); });
            oxf::test::settle();
            EXPECT_FALSE(shown.empty());
            EXPECT_EQ(shown.empty() ? std::string() : shown.front(), "box 7 kept pic") << confirm;
            return dev.take();
        };
        EXPECT_EQ(further(false),
            (TLog { "unique MyCombination", "create MyCombination/NEW1 44=pic8", "writer MyCombination/NEW1" }));
        EXPECT_EQ(further(true), (TLog { "change MyCombination/kept 44=pic8", "writer MyCombination/kept" }));
        sent.take();

        // Single mode: the pattern leaves the personal folder without a box.
        const PCC::CCatalogNodePtr mine = entry("Personal", "mine");
        setMode(false);
        // Makes the personal entry the selected pattern, which is what the removal refers to.
        ui([&] { readerFor(mine)(*control); });
        log.take();
        ui([&] { kRemovePersonal(*control); });
        oxf::test::settle();
        EXPECT_TRUE(log.take().empty()) << "no confirmation";
        EXPECT_EQ(dev.take(), TLog { "delete Personal/mine" });
        // The deletion runs on the personal catalogue, so the callback was moved there for its
        // duration and has to be back at the main catalogue afterwards.
        EXPECT_EQ(control->getCatalog(), control->getMainCatalog());
    }

    // A modal box runs a message loop of its own inside the step that opened it. An event that
    // arrives in that time may not change the state, because the step still has to finish in the
    // state it started in.
    TEST_F(SewControl, AMessageDuringAModalBoxIsHandledAfterTheStep)
    {
        entry("MyCombination", "shown", { picture() });
        setMode(true);
        makeControl();
        ui([&] { control->fileAction(5); });
        std::string during;
        boxes->whileShown = [&] {
            // The box's own loop runs what is queued meanwhile.
            SWCI::CMsgSWCStitchSnapShot::CMsgSWCStitchSnapShotSender sender;
            sender.send(SWCI::RcSewCombinationStitchesPtr(), false);
            // Takes over the part of the box's loop: everything that is queued for the UI thread
            // gets dispatched now, while the box counts as shown.
            while (OMEvent* ev = worker.thread->tryTakeEvent())
                worker.thread->dispatch(ev);
            during = control->getStateName();
        };
        ui([&] { control->getCombinationCatalog()->setValue(0); });
        EXPECT_EQ(during, "deleteCombi");
        // The deletion was carried out after the box, although an event came in between, so the
        // interrupted step was neither lost nor run twice.
        EXPECT_EQ(dev.take(), TLog { "delete MyCombination/shown" });
        EXPECT_EQ(state(), "deleteCombi");
        // The hook refers to locals of this test by reference and must not be called once they are
        // gone.
        boxes->whileShown = nullptr;
    }

    // An entry may lack every property the control looks for, and a catalogue may report an error
    // at any moment. Neither may lead to an assertion, which the last line checks for the whole
    // test.
    TEST_F(SewControl, EntriesWithoutPropertiesAndCatalogueErrorsAnywhere)
    {
        const PCC::CCatalogNodePtr bare = entry("Practical", "bare");
        setMode(false);
        makeControl();
        ui([&] { control->selectStitchCategory(1, PARI::CParameterPtr(), false); });
        ui([&] { control->visitEntry(bare); });
        ui([&] { control->getSelectedStitchModel()->getTextProvider(); });
        ui([&] { control->getPersonalStitchSelectedModel()->getValue(); });
        EXPECT_EQ(sent.take(), TLog { "load" });
        const char* number = control->getSelectedStitchModel()->getTextProvider()->getText();
        // The provider exists even without a number, so a widget needs no null check for it; its
        // text may be null or empty.
        EXPECT_TRUE(number == nullptr || *number == 0) << "a provider without text";
        for (const TOp& reach : { kBeginSave, kBeginDelete, kEscape }) {
            ui([&] { reach(*control); });
            ui([&] { kError(*control); });
        }
        setMode(true);
        // The order leads through the storing states one after the other, and an error is reported
        // in each of them. Some states are left by the error and some are not; both are fine here.
        for (const TOp& reach :
            { kBeginSave, kEscape, kBeginDelete, kEscape, kLoadMode, kOverwriteMode, kDeleteMode }) {
            ui([&] { reach(*control); });
            ui([&] { kError(*control); });
        }
        inCombination(0, 0);
        ui([&] { control->visitEntry(bare); });
        EXPECT_EQ(sent.take(), TLog { "insert 0" });
        EXPECT_TRUE(takeAssertions().empty());
    }

    // The messages come from the controller and from a PC tool, which do not know that the control
    // was terminated. Its object still exists, but it no longer listens.
    TEST_F(SewControl, AfterTerminateTheSewingControllerIsNotHeard)
    {
        setMode(false);
        makeControl();
        ui([&] { control->deinitialize(UICI::CUIConfirmationTokenPtr()); });
        ui([&] { control->terminate(); });
        // Set right after the two calls, so that TearDown only deletes the control.
        terminated = true;
        runOn(peer, [] {
            USSI::CMsgUSSSet::CMsgUSSSetSender uss;
            uss.send(true);
            SWCI::CMsgSWCStitchSnapShot::CMsgSWCStitchSnapShotSender snapshot;
            snapshot.send(SWCI::RcSewCombinationStitchesPtr(), false);
            SWCI::CMsgSWCSelectPattern::CMsgSWCSelectPatternSender select;
            SWCI::CMsgSWCSelectPattern* message = SWCI::CMsgSWCSelectPattern::create(true);
            message->mNr = 1;
            select.sendMessage(message);
        });
        // The signal would have disabled the selection, and the number would have started a search
        // on models that are already released; neither has happened.
        EXPECT_TRUE(control->isSelectionEnabled());
        EXPECT_EQ(control->getSelectionTypeModel(), nullptr);
        EXPECT_TRUE(takeAssertions().empty());
    }

    // Gathers the value rules of the small models: which numbers are accepted, how they are
    // rounded, how texts are cut and what happens without a control.
    TEST_F(SewControl, TheSmallModels)
    {
        const PCC::CCatalogNodePtr pattern = entry("Practical", "p", { intParam(PARI::ZEL_PERSISTENT_OBJECT_ID, 11) });
        // The object ids decide which personal entry matches the selected one. The pattern has 11,
        // as has y, while x has 10; so the second entry must be found, not simply the first.
        entry("Personal", "x", { intParam(PARI::ZEL_PERSISTENT_OBJECT_ID, 10) });
        entry("Personal", "y", { intParam(PARI::ZEL_PERSISTENT_OBJECT_ID, 11) });
        setMode(false);
        makeControl();
        ui([&] {
            CUICSewControl::CModelFileAction* files = control->getFileActionModel();
            // The fraction is cut off to 2. The two values after it are out of range and leave
            // that 2 in place.
            files->setValue(2.5F);
            EXPECT_EQ(files->getValue(), 2);
            files->setValue(3);
            files->setValue(-1);
            EXPECT_EQ(files->getValue(), 2);

            CUICSewControl::CModelTutorialIsActive* tutorial = control->getTutorialActiveModel();
            std::vector<float> seen;
            // The second 1 switches the tutorial off again, because a repeated press on the same
            // button is meant to toggle it; the 0 then finds it off already.
            for (const float v : { 1.0F, 1.0F, 0.0F }) {
                tutorial->setValue(v);
                seen.push_back(tutorial->getValue());
            }
            EXPECT_EQ(seen, (std::vector<float> { 1, 0, 0 }));

            EXPECT_EQ(control->getPersonalStitchSelectedModel()->getValue(), 0) << "nothing selected";
        });
        // Digits past any integer are held to the range as well.
        for (const auto& [typed, requested] : { std::pair { "0", 1 }, std::pair { "150", 99 }, std::pair { "42", 42 },
                 std::pair { "9999999999", 99 }, std::pair { "-9999999999", 1 } }) {
            ui([&] {
                // Typing alone sends nothing; finish is what hands the number on. Each text
                // therefore gives exactly one request, already brought into the range from 1 to
                // 99.
                control->getRepeatCountText()->setText(typed);
                control->getRepeatCountText()->finish();
            });
            EXPECT_EQ(sent.take(), TLog { "change 23=" + std::to_string(requested) }) << typed;
        }
        ui([&] { readerFor(pattern)(*control); });
        ui([&] {
            EXPECT_EQ(control->getPersonalStitchSelectedModel()->getValue(), 1);
            // Reading the model's value has moved the highlight to position 1, the entry with the
            // same object id. The list is not touched by any other call in between.
            EXPECT_EQ(control->getPersonalCatalog()->getValue(), 1) << "the found entry is highlighted";
        });

        // A model of the test's own, without a control, since this one needs nothing but an entry.
        CUICSewControl::CModelSelectedStitch shown;
        struct Case {
            PARI::CVariant* number;
            std::string text;
        };
        // Longer than the limit by 21 characters, to show that a text from a device is cut at 99
        // and not refused.
        const std::string longText(120, 'n');
        for (const Case& c : { Case { new PARI::CVariant(static_cast<std::int32_t>(12)), "12" },
                 Case { new PARI::CVariant(12.5F), "12.50" },
                 Case { new PARI::CVariant(longText), longText.substr(0, 99) } }) {
            const PCC::CCatalogNodePtr node = entry("Quilt", "n", { param(PARI::SEW_COMBINATION_NUMBER, c.number) });
            ui([&] {
                shown.setEntry(node);
                EXPECT_EQ(shown.getTextProvider()->getText(), c.text);
                EXPECT_EQ(shown.getBitmapProvider(), nullptr);
            });
        }
        // Lets go of the last entry on the UI thread, where its providers were made. The model
        // itself is destroyed later, at the end of the test.
        ui([&] { shown.setEntry(PCC::CCatalogNodePtr()); });

        // Without a control there would be nothing to act on, so create gives null and leaves one
        // report for each of the two calls.
        EXPECT_EQ(CUICSewControl::CActionSelectStitchCategory::create(nullptr, 1), nullptr);
        EXPECT_EQ(CUICSewControl::CActionSelectUtilityPattern::create(nullptr, 1), nullptr);
        const std::vector<std::string> reported = takeAssertions();
        ASSERT_EQ(reported.size(), 2U);
        EXPECT_EQ(reported[0].rfind("cuicsewcontrol:", 0), 0U);
    }

    // The same category can come from a widget through the model or from an action, and the
    // results differ for 8 and 15. The table covers both ways, starting from no overlay, from type
    // 5 and from type 8.
    TEST_F(SewControl, TheCategoryModelAndActionOverTheOverlays)
    {
        CUICSewSettings::screensBuilt = true;
        setMode(false);
        makeControl();
        struct Case {
            bool action;
            std::int32_t category;
            std::int32_t type;
            std::int32_t shownType;
            std::int32_t shownCategory;
        };
        const Case cases[] = {
            { false, 8, 1, 8, 8 },
            { false, 8, 5, 8, 8 },
            { false, 8, 8, 8, 8 },
            { false, 15, 1, 5, 15 },
            { false, 15, 5, 1, 1 },
            { false, 15, 8, 5, 15 },
            { false, 2, 1, 1, 2 },
            { false, 2, 5, 1, 2 },
            { false, 2, 8, 1, 2 },
            { true, 8, 1, 8, 1 },
            { true, 8, 5, 8, 1 },
            { true, 8, 8, 8, 1 },
            { true, 15, 1, 1, 15 },
            { true, 15, 5, 1, 15 },
            { true, 15, 8, 8, 15 },
            { true, 2, 1, 1, 2 },
            { true, 2, 5, 1, 2 },
            { true, 2, 8, 1, 2 },
        };
        for (const Case& c : cases) {
            ui([&] {
                // Leaves whatever overlay the case before has opened. One pair of 1 and 0 closes
                // it and the second makes sure that type 1 is really the one shown.
                for (const std::int32_t type : { 1, 0, 1, 0 })
                    control->setSelectionType(type);
                control->selectStitchCategory(1, PARI::CParameterPtr(), false);
                if (c.type != 1)
                    control->setSelectionType(c.type);
                // Guards the starting point: if the type were another one, the results below would
                // say nothing about the case.
                ASSERT_EQ(control->getSelectionType(), c.type);
                if (c.action) {
                    std::unique_ptr<CUICSewControl::CActionSelectStitchCategory> action(
                        CUICSewControl::CActionSelectStitchCategory::create(control, c.category));
                    action->doAction(UICI::CUIConfirmationTokenPtr());
                } else {
                    control->getStitchCategoryModel()->setValue(static_cast<float>(c.category));
                }
                EXPECT_EQ(control->getSelectionType(), c.shownType)
                    << (c.action ? "action " : "model ") << c.category << " over " << c.type;
                EXPECT_EQ(control->getStitchCategory(), c.shownCategory)
                    << (c.action ? "action " : "model ") << c.category << " over " << c.type;
                // The model shows 8 as long as type 8 is up, even when the category behind it is
                // 1, so that the button of that overlay appears pressed.
                EXPECT_EQ(control->getStitchCategoryModel()->getValue(), c.shownType == 8 ? 8 : c.shownCategory);
            });
        }
    }

    // A sub-application asks for its first category when it opens. The test goes through the
    // reasons for which that request is ignored: a category or a pattern is already there and the
    // call is not forced, or nothing would change.
    TEST_F(SewControl, TheSubApplicationsFirstCategory)
    {
        entry("Practical", "first", { intParam(PARI::ZEL_CATALOG_NODE_INDEX, 1) });
        entry("Decorative", "deco", { intParam(PARI::ZEL_CATALOG_NODE_INDEX, 1) });
        setMode(true);
        makeControl();
        // Combination mode: the folder opens, nothing is loaded.
        ui([&] { control->selectInitialCategory(2, false); });
        EXPECT_EQ(control->getStitchCategory(), 2);
        EXPECT_TRUE(control->isCategoryInitialised());
        ui([&] { control->selectInitialCategory(1, false); });
        EXPECT_EQ(control->getStitchCategory(), 2) << "a category is already shown";
        oxf::test::settle();
        EXPECT_TRUE(dev.take().empty());

        // Single mode: the first entry loads unless a pattern is selected
        // and the choice is not forced.
        setMode(false);
        // The switch of the mode may itself load something; this is cleared so that the next lines
        // belong to selectInitialCategory.
        dev.take();
        sent.take();
        ui([&] { control->selectInitialCategory(1, false); });
        oxf::test::settle();
        EXPECT_EQ(dev.take(), TLog { "reader Practical/first" });
        EXPECT_EQ(sent.take(), TLog { "load" });
        // A pattern has been loaded by now and must not be replaced just because a screen opens.
        ui([&] { control->selectInitialCategory(2, false); });
        oxf::test::settle();
        EXPECT_TRUE(dev.take().empty()) << "a pattern is selected";
        // Force overrides the selected pattern, so the first decorative pattern is loaded in its
        // place.
        ui([&] { control->selectInitialCategory(2, true); });
        oxf::test::settle();
        EXPECT_EQ(dev.take(), TLog { "reader Decorative/deco" });
        EXPECT_EQ(sent.take(), TLog { "load" });
        ui([&] { control->selectInitialCategory(2, true); });
        EXPECT_TRUE(dev.take().empty()) << "the same category again changes nothing";

        CCounter selected;
        ui([&] { control->getPersonalStitchSelectedModel()->addListener(&selected); });
        // A new combination id means that the machine may hold another pattern, so the model that
        // compares the selected pattern with the personal folder has to be read again.
        publish(intParam(PARI::SEW_COMBINATION_ID, 3));
        EXPECT_EQ(selected.count, 1) << "a new combination id in single mode";
        ui([&] { control->getPersonalStitchSelectedModel()->removeListener(&selected); });
    }

    // The USB-stick device over the control's stick catalogue on
    // "SEW_PC_CARD", with the editor the window would give it.
    class USBStick : public SewControl {
    protected:
        void SetUp() override
        {
            SewControl::SetUp();
            // Embroidery designs, which the .exp files contain, are made through this manager, so
            // it has to exist before a device is used.
            UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR());
        }
        void TearDown() override
        {
            // The device and the editor refer to the control and its stick catalogue, so they go
            // first; the base class then deletes the control. A test without a device skips this.
            if (device != nullptr)
                ui([&] {
                    delete device;
                    editor->release();
                });
            UEPI::IUepMGR::deleteInstance();
            SewControl::TearDown();
        }
        void makeDevice()
        {
            makeControl();
            ui([&] {
                editor = new CUIStitchEditorImpl(control);
                // The test holds a reference of its own, so the editor lives until TearDown gives
                // it back, whatever the device does with its reference.
                editor->addRef();
                device = new CUICSewUSBStickDeviceImpl(control->getUsbStickCatalog(), nullptr, editor);
                // Opens the stick's folder so that its entries are listed; without it pick would
                // find nothing. The requests this causes are cleared from the log below.
                control->getUsbStickCatalog()->acquireFolder("SEW_PC_CARD", PARI::CParameterPtr(), true);
            });
            oxf::test::settle();
            dev.take();
        }
        // Runs the device's action, lets the catalogue and the device answer.
        void act(std::int32_t kind, UIF::IUIFActionCB* completion = nullptr)
        {
            ui([&] { device->runAction(kind, completion); });
            // An action may start a chain of requests and answers between the device, the
            // catalogue and the stick, and all of it must be over before a test looks at the logs.
            oxf::test::settle();
        }
        // Picks the listed entry of the name.
        void pick(const std::string& name)
        {
            ui([&] {
                UICUtil::CUIStorageDeviceCatalog* catalog = control->getUsbStickCatalog();
                // getMax is the last valid position, not the number of entries, so the loop
                // includes it. The node is checked for null before its name is read.
                for (std::int32_t i = 0; i <= static_cast<std::int32_t>(catalog->getMax()); ++i)
                    if (PCC::CCatalogNodePtr node = catalog->getNodeAt(i); node && node->getName() == name)
                        catalog->setValue(static_cast<float>(i));
            });
            oxf::test::settle();
        }
        std::int32_t mode()
        {
            std::int32_t m = -1;
            ui([&] { m = device->getMode(); });
            return m;
        }

        // Saves over a.usd, with or without its twin a.exp on the stick.
        void overwrite(bool twinThere)
        {
            entry("SEW_PC_CARD", "a.usd");
            if (twinThere)
                entry("SEW_PC_CARD", "a.exp");
            makeDevice();
            // Save mode by itself writes nothing. It only decides what the next pick means.
            act(CUICSewUSBStickDevice::eSaveMode);
            EXPECT_EQ(mode(), 2);
            EXPECT_EQ(dev.take(), TLog {}) << "the placeholder is selected while the mode is held";
            // The first pick is declined and must leave the stick alone; the second is confirmed
            // by default.
            boxes->answers = { 1 };
            pick("a.usd");
            EXPECT_EQ(log.take(), TLog { "box 12 a.usd" });
            EXPECT_EQ(dev.take(), TLog {}) << "not confirmed";
            pick("a.usd");
            // The chosen .usd file is written first and its .exp twin second. If the twin is there
            // it is changed, if not it is created, so the stick ends up with both files in either
            // case.
            EXPECT_EQ(dev.take(),
                (TLog { "change SEW_PC_CARD/a.usd", "writer SEW_PC_CARD/a.usd",
                    twinThere ? "change SEW_PC_CARD/a.exp" : "create SEW_PC_CARD/a.exp", "writer SEW_PC_CARD/a.exp" }));
        }

        CUIStitchEditorImpl* editor = nullptr;
        CUICSewUSBStickDeviceImpl* device = nullptr;
    };

    // Counts its runs.
    class CCountedAction : public UIF::IUIFActionCB {
    public:
        void execute(UIF::CUIFWidget*) override { ++runs; }
        int runs = 0;
    };

    // Two wrong uses that must be reported and not crash: a device without a catalogue to work on,
    // and an action that has no device. The reports come in the order of the two calls.
    TEST_F(USBStick, ADeviceWithoutCatalogueAndAnActionWithoutDeviceAreAssertions)
    {
        makeControl();
        ui([&] {
            editor = new CUIStitchEditorImpl(control);
            editor->addRef();
            device = new CUICSewUSBStickDeviceImpl(nullptr, nullptr, editor);
            UIF::IUIFActionCB* action = new CUICSewUSBStickDevice::CAction(nullptr, CUICSewUSBStickDevice::eLoadMode);
            // The reference taken here keeps the action alive during execute, and the release
            // afterwards frees it.
            action->addRef();
            action->execute(nullptr);
            action->release();
        });
        EXPECT_EQ(
            takeAssertions(), (std::vector<std::string> { "cuicsewusbstickdevice:472", "cuicsewusbstickdevice:92" }));
    }

    // The label is the name without its extension. A long one is cut to 15 characters plus two
    // dots, so "averyveryverylongname.usd" becomes "averyveryverylo..".
    TEST_F(USBStick, LongEntryNamesAreCutUnderTheirThumbnails)
    {
        entry("SEW_PC_CARD", "averyveryverylongname.usd");
        entry("SEW_PC_CARD", "short.exp");
        makeDevice();
        std::vector<std::string> labels;
        ui([&] {
            UICUtil::CUIStorageDeviceCatalog* catalog = control->getUsbStickCatalog();
            for (std::int32_t i = 0; i <= static_cast<std::int32_t>(catalog->getMax()); ++i)
                labels.emplace_back(catalog->getItemModel(static_cast<float>(i))->getTextProvider()->getText());
            // The item models started the thumbnail workers on this test's thread.
            UICUtil::destroyThumbnailWorkers();
        });
        // Sorted because the test is about the texts and not about the order in which the stick
        // lists its files.
        std::sort(labels.begin(), labels.end());
        EXPECT_EQ(labels, (std::vector<std::string> { "averyveryverylo..", "short" }));
    }

    // One save writes two files. For a new entry the order is .exp first and .usd second, the
    // reverse of overwriting, and the caller's follow-up may run only when both are done.
    TEST_F(USBStick, ANewSaveWritesTheExpFileFirstAndCompletesAfterTheTwin)
    {
        devices["SEW_PC_CARD"]->uniqueName = "p1.usd";
        makeDevice();
        auto* done = new CCountedAction();
        // A reference of the test's own, so that the counter can still be read after the device
        // has let go of the action.
        done->addRef();
        act(CUICSewUSBStickDevice::eSetCompletion, done);
        act(CUICSewUSBStickDevice::eSaveToStick);
        EXPECT_EQ(dev.take(),
            (TLog { "unique SEW_PC_CARD", "create SEW_PC_CARD/p1.exp", "writer SEW_PC_CARD/p1.exp",
                "create SEW_PC_CARD/p1.usd", "writer SEW_PC_CARD/p1.usd" }));
        // The notice and the save belong to different files: the writer for the .exp file accepts
        // no data and is answered with the notice, while the .usd file goes to the sewing
        // controller as a save message.
        EXPECT_EQ(sent.take(), (TLog { "show 1 Not enough free Storage-Space! Design cannot be saved!", "save" }))
            << "the stick's writer takes no design";
        // Running after the first file would tell the caller that the save is complete while the
        // twin is still missing.
        EXPECT_EQ(done->runs, 1) << "once, after the twin";
        ui([&] { EXPECT_FALSE(device->isWritingTwin()); });
        done->release();
    }

    TEST_F(USBStick, OverwritingTakesTheTwinThatIsThere) { overwrite(true); }
    TEST_F(USBStick, OverwritingMakesTheTwinThatIsNot) { overwrite(false); }

    // Both a new save and a pick in save mode have to check the space first. Each leaves one
    // notice, and the log of the stick stays empty.
    TEST_F(USBStick, AFullStickSavesNothing)
    {
        devices["SEW_PC_CARD"]->freeSpace = 0;
        entry("SEW_PC_CARD", "a.usd");
        makeDevice();
        act(CUICSewUSBStickDevice::eSaveToStick);
        act(CUICSewUSBStickDevice::eSaveMode);
        // There is no box before the notice, since a question about overwriting would be pointless
        // if nothing can be written.
        pick("a.usd");
        EXPECT_EQ(dev.take(), TLog {});
        EXPECT_EQ(sent.take(),
            (TLog { "show 1 Not enough free Storage-Space! Design cannot be saved!",
                "show 1 Not enough free Storage-Space! Design cannot be saved!" }));
    }

    // The end of the name decides how a file is read, whatever its case: .usd goes to the sewing
    // controller, .exp is read into a design and then into the editor.
    TEST_F(USBStick, LoadingTellsTheFilesApartByTheirEndInAnyCase)
    {
        entry("SEW_PC_CARD", "A.EXP");
        entry("SEW_PC_CARD", "b.Usd");
        makeDevice();
        auto* done = new CCountedAction();
        done->addRef();
        act(CUICSewUSBStickDevice::eLoadMode);
        EXPECT_EQ(mode(), 1);
        act(CUICSewUSBStickDevice::eSetCompletion, done);
        pick("b.Usd");
        EXPECT_EQ(sent.take(), TLog { "load" });
        EXPECT_EQ(done->runs, 1);
        pick("A.EXP");
        EXPECT_EQ(sent.take(), TLog {}) << "an .exp file the reader cannot give loads nothing";
        // The follow-up is given up after its first run. It would have to be set again to be told
        // of another load.
        EXPECT_EQ(done->runs, 1) << "the follow-up ran once";
        EXPECT_EQ(dev.take(), (TLog { "reader SEW_PC_CARD/b.Usd", "reader SEW_PC_CARD/A.EXP" }));
        done->release();
        EXPECT_TRUE(CUICSewUSBStickDeviceImpl::hasExtension("x.UsD", "usd"));
        // The name is shorter than the extension with its dot, so the comparison must not start
        // before the beginning of the text.
        EXPECT_FALSE(CUICSewUSBStickDeviceImpl::hasExtension("sd", "usd"));
        // A name of 200 characters has to come back whole with only its end exchanged, which a
        // short fixed buffer would not allow.
        EXPECT_EQ(
            CUICSewUSBStickDeviceImpl::twinName(std::string(196, 'n') + ".usd", "exp"), std::string(196, 'n') + ".exp");
    }

    // Here the entry has a picture and so the box is shown. The first pick is declined, and the
    // second deletes the file.
    TEST_F(USBStick, OnlyAConfirmedBoxDeletes)
    {
        entry("SEW_PC_CARD", "a.usd", { picture() });
        makeDevice();
        act(CUICSewUSBStickDevice::eDeleteMode);
        EXPECT_EQ(mode(), 3);
        boxes->answers = { 1 };
        pick("a.usd");
        EXPECT_EQ(dev.take(), TLog {});
        pick("a.usd");
        EXPECT_EQ(log.take(), (TLog { "box 7 a.usd pic", "box 7 a.usd pic" }));
        EXPECT_EQ(dev.take(), TLog { "delete SEW_PC_CARD/a.usd" });
        ui([&] { EXPECT_EQ(control->getUsbStickCatalog()->getValue(), -1.0F); });
    }

    // The width and height of a ZEL_THUMBNAIL's BMP picture ("bmp" first).
    std::pair<std::int32_t, std::int32_t> pictureSize(const PARI::CParameterPtr& thumbnail)
    {
        const PARI::CVariant* value = thumbnail ? thumbnail->getValue(PARI::LAYER_TEMP) : nullptr;
        if (thumbnail->getId() != PARI::ZEL_THUMBNAIL || value == nullptr || !value->isByteArray()
            || value->getByteArray().getLength() < 30)
            return { -1, -1 };
        std::int32_t w = 0;
        std::int32_t h = 0;
        // The picture starts with three bytes of its own tag, followed by an ordinary BMP file, in
        // which the width is at byte 18 and the height at byte 22. The second copy ends at byte
        // 29, within the length demanded above. Copying avoids reading integers from odd
        // addresses.
        std::memcpy(&w, value->getByteArray().getData() + 3 + 18, 4);
        std::memcpy(&h, value->getByteArray().getData() + 3 + 22, 4);
        return { w, h };
    }

    // The bytes of an ".exp" file of the stitches (tenths of a millimetre),
    // by default a short line.
    std::string expFile(const std::vector<std::pair<float, float>>& points = { { 0.0F, 0.0F }, { 40.0F, 30.0F } })
    {
        // Goes through the real design class, so the bytes are what the reader on the other side
        // expects and the test need not know the format.
        MMU::CRcPtr<UEPI::ICombinedDesign> design(UEPI::IUepMGR::getInstance()->createCombinedDesign());
        auto* stitches = new UEPI::CSimpleStitchIterator();
        UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
        for (const auto& [x, y] : points)
            stitches->addStitch(x, y, 0);
        design->addDesignFromStitches(access, 0);
        std::string out;
        SERI::CBinaryBufferWriter buffer(out);
        SERI::CObj2ByteStream stream(&buffer);
        design->write(stream);
        // The stream may still hold bytes; without the flush the returned text could be
        // incomplete.
        stream.flush();
        return out;
    }

    // Pictures come from three sources: an .exp file that is read, files that cannot be read and
    // give none, and the placeholder, which shows what a save would write.
    TEST_F(USBStick, ThumbnailsAreNinetySquareFromTheStickOwnDocument)
    {
        devices["SEW_PC_CARD"]->contents["a.exp"] = expFile();
        const PCC::CCatalogNodePtr drawn = entry("SEW_PC_CARD", "a.exp");
        // No contents are set for this name, so its reader fails and the result is null, not an
        // empty picture. The .usd file below gives none for the same reason.
        const PCC::CCatalogNodePtr unreadable = entry("SEW_PC_CARD", "b.exp");
        const PCC::CCatalogNodePtr pattern = entry("SEW_PC_CARD", "c.usd");
        devices["SEW_PC_CARD"]->uniqueName = "p1.usd";
        makeDevice();
        L32Screen screen(PegRect(0, 0, 799, 479));
        // Drawing needs a screen. It is a local of this test, so the installation is undone at the
        // end, before the object goes and before TearDown runs.
        ui([&] { PegThing::install(&screen, nullptr, nullptr); });
        ui([&] {
            EXPECT_EQ(pictureSize(device->getPreviewThumbnail("SEW_PC_CARD", drawn)), std::make_pair(90, 90));
            EXPECT_FALSE(device->getPreviewThumbnail("SEW_PC_CARD", unreadable)) << "a reader that gives nothing";
            EXPECT_FALSE(device->getPreviewThumbnail("SEW_PC_CARD", pattern)) << "a .usd file that does not load";
        });
        act(CUICSewUSBStickDevice::eSaveMode);
        ui([&] {
            // An entry without a name and without a parent is what the list uses for its new slot,
            // and the device has to recognise it as such.
            const PCC::CCatalogNodePtr placeholder(new PCC::CCatalogEntry("", nullptr));
            EXPECT_EQ(pictureSize(device->getPreviewThumbnail("SEW_PC_CARD", placeholder)), std::make_pair(90, 90))
                << "the placeholder shows the preview design";
        });
        dev.take();
        act(CUICSewUSBStickDevice::eSaveToStick);
        const TLog created = dev.take();
        ASSERT_GE(created.size(), 2U);
        // Only the beginning is compared, because the byte after the picture's mark depends on the
        // drawing. That 44 is there at all shows that the new entry got a picture.
        EXPECT_EQ(created[1].rfind("create SEW_PC_CARD/p1.exp 44=", 0), 0U)
            << created[1] << ": the new entry's picture";
        ui([&] { PegThing::install(nullptr, nullptr, nullptr); });
        sent.take();
    }

    // The editor can hold kMaxNodes nodes. One file fills it exactly and one has a single node
    // more, so both sides of the limit are tested.
    TEST_F(USBStick, AnExpFileIsAppliedOnlyWhileTheEditorCanKeepItsNodes)
    {
        // From the origin, stitches 1 mm apart to the right, each to a new
        // place: the start node and one node per stitch.
        const auto line = [](int count) {
            std::vector<std::pair<float, float>> points;
            for (int i = 0; i <= count; ++i)
                points.emplace_back(10.0F * static_cast<float>(i), 0.0F);
            return points;
        };
        // A line of n stitches gives n + 1 nodes with its start. So kMaxNodes - 1 stitches are the
        // most that fit, and kMaxNodes stitches are one node too many.
        devices["SEW_PC_CARD"]->contents["fits.exp"] = expFile(line(CUIStitchEditorImpl::kMaxNodes - 1));
        devices["SEW_PC_CARD"]->contents["over.exp"] = expFile(line(CUIStitchEditorImpl::kMaxNodes));
        entry("SEW_PC_CARD", "fits.exp");
        entry("SEW_PC_CARD", "over.exp");
        makeDevice();
        act(CUICSewUSBStickDevice::eLoadMode);
        pick("fits.exp");
        std::int32_t nodes = -1;
        ui([&] { nodes = editor->getNodeCount(); });
        EXPECT_EQ(nodes, CUIStitchEditorImpl::kMaxNodes);
        // The list may hold other messages besides the load, so the test searches for it and does
        // not compare the whole log.
        const TLog applied = sent.take();
        EXPECT_NE(std::find(applied.begin(), applied.end(), "load"), applied.end())
            << "the drawing goes to the machine";
        pick("over.exp");
        ui([&] { nodes = editor->getNodeCount(); });
        // The nodes of the file before are gone too. Nothing of the refused file is kept, not even
        // the part that would have fitted.
        EXPECT_EQ(nodes, 0) << "the editor is cleared";
        EXPECT_EQ(sent.take(), TLog { "show 1 htm://m25" }) << "nothing is applied";
    }

    // A .usd file holds a pattern and not finished stitches, so a sewing processor has to run it
    // before it can be drawn. The device uses one of its own, and the current pattern of the
    // machine is not involved.
    TEST_F(USBStick, AStoredPatternIsDrawnByAProcessorOfTheStickOwn)
    {
        USP::CUniversalSewingProcessorMGR processors;
        USPI::IUniversalSewingProcessorMGR::setInstance(&processors);
        CUIStitchEditorImpl::CNodeList nodes;
        CUIStitchEditorImpl::CNode* tail = nullptr;
        // Three points that go out to the side and back while moving forward, so the drawing has
        // lines away from the centre.
        for (const auto& [x, y] : { std::pair { 0, 0 }, { 2000, 3000 }, { 0, 6000 } }) {
            auto* node = new CUIStitchEditorImpl::CNode(x, y);
            // A null tail puts the node at the front, after which each node follows the one
            // before.
            nodes.insertAfter(tail, node);
            tail = node;
        }
        // The text is produced by the editor itself, so the device gets the same form that a
        // stored pattern has.
        devices["SEW_PC_CARD"]->usdTexts["p.usd"] = CUIStitchEditorImpl::patternText(nodes, false, false);
        const PCC::CCatalogNodePtr stored = entry("SEW_PC_CARD", "p.usd");
        makeDevice();
        L32Screen screen(PegRect(0, 0, 799, 479));
        ui([&] {
            PegThing::install(&screen, nullptr, nullptr);
            const PARI::CParameterPtr thumbnail = device->getPreviewThumbnail("SEW_PC_CARD", stored);
            ASSERT_EQ(pictureSize(thumbnail), std::make_pair(90, 90));
            // Some pixel is not white: the pattern's stitches are drawn.
            const BTI::CByteArray& bmp = thumbnail->getValue(PARI::LAYER_TEMP)->getByteArray();
            // The pixels follow the three tag bytes and the 54 bytes of the BMP headers.
            const std::uint8_t* pixels = bmp.getData() + 3 + 54;
            bool drawn = false;
            for (std::uint32_t row = 0; row < 90 && !drawn; ++row)
                for (std::uint32_t x = 0; x < 90 * 3 && !drawn; ++x)
                    drawn = pixels[row * 272 + x] != 0xFF;
            EXPECT_TRUE(drawn);
            PegThing::install(nullptr, nullptr, nullptr);
        });
        // The manager is a local object too, so it is withdrawn before the test returns.
        USPI::IUniversalSewingProcessorMGR::clearInstance(&processors);
    }

} // namespace
} // namespace UICSew
