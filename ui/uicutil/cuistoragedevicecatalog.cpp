/*
 * Presents one folder of a storage device's catalogue as a selectable value model and runs
 * operations on its entries. Requests and device answers mostly become events through post; the
 * state chart handles them and calls the catalogue's step methods, which talk to the device with
 * mClientCB. The node list is built lazily: refresh marks it dirty and tells the listeners, and
 * rebuildList fills mNodes at the next read. create and resolveRelations have to run before the
 * initializing event is handled, because that step registers the callback made by one with the
 * manager found by the other.
 */
#include "ui/uicutil/cuistoragedevicecatalog.h"

#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pcc/ccatalogwalker.h"
#include "persistence/pcc/ichildnodefactory.h"
#include "persistence/sddi/cpropertyset.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddi/ilogicdevice.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/casyncthumbnailgenerator.h"
#include "ui/uicutil/catalogmodels.h"
#include "ui/uicutil/cnodepresentationmodel.h"
#include "ui/uicutil/cuisdclientcb.h"
#include "ui/uicutil/icatalogcb.h"
#include "ui/uicutil/uicutilevents.h"
#include "ui/uicutil/uicutiltrace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace UICUtil {

namespace {

    constexpr const char* kSource = "cuistoragedevicecatalog";

    bool holdsValue(const PARI::CParameterPtr& parameter) { return parameter.hasValue(PARI::LAYER_TEMP, true); }

    bool isPlaceholder(const PCC::CCatalogNodePtr& node)
    {
        return node && node->hasFlag(CUIStorageDeviceCatalog::kPlaceholderFlag);
    }

    PCC::CCatalogNodePtr placeholder(const char* name, const PCC::CCatalogNodePtr& folder)
    {
        // The cast is valid only for a real folder, so a null folder or an entry gives a node
        // without a parent. The flag set below is what deleteNext looks for: without it a blank
        // row would be sent to the device for deletion.
        auto* parent = folder && !folder->isEntry() ? static_cast<PCC::CCatalogFolder*>(folder.get()) : nullptr;
        PCC::CCatalogNodePtr node(new PCC::CCatalogEntry(name, parent));
        node->setFlags(CUIStorageDeviceCatalog::kPlaceholderFlag);
        return node;
    }

    // Compares identity, not names. A reloaded folder that comes back as a new object counts as
    // another folder even if its name is unchanged, and setCurrentFolder then does its full
    // switch.
    bool sameNode(const PCC::CCatalogNodePtr& a, const PCC::CCatalogNodePtr& b) { return a.get() == b.get(); }

} // namespace

// ROOT { StorageDevice (initial) { uninitialized (initial),
//   initialized { acquireDevice (initial),
//     storageDeviceValid (opens the catalogue) { passivated,
//       activated (initial) { idleCatalog (initial),
//         createAndWriteEntry { waitForEntry (initial), entryReceived },
//         changeEntry (10 s), overwriteEntry, deleteEntry, deleteAllEntries,
//         deleteAllEntriesRecursively, emptyAllEntries, makeUniqueEntryName } } } } }
struct CUIStorageDeviceCatalog::Chart : OMChart<CUIStorageDeviceCatalog, Chart> {
    using OMChart::OMChart;

    template <class E> static bool is(const OMEvent& ev) { return ev.getId() == E::kId; }

    class CUIStorageDeviceCatalog_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CUIStorageDeviceCatalog_StorageDevice : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Handled on the outer composite because the inner states leave this event unconsumed.
            // The terminate event posted by destroyUnreferenced therefore works in whichever of
            // them is active, also in the middle of an operation.
            if (is<evUICUtilTerminate>(ev))
                return terminate();
            return OMTakeResult::NotConsumed;
        }
    };

    class CUIStorageDeviceCatalog_uninitialized : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (!is<evUICUtilInitialize>(ev))
                return OMTakeResult::NotConsumed;
            auto& e = static_cast<evUICUtilInitialize&>(ev);
            // Registers for device notifications, which deinit or the destructor takes back. The
            // manager may be missing, in which case the state still changes but no device will
            // ever be requested. The event lets go of its token as the last step, after the work
            // it stands for.
            return go(chart().initialized, [this, &e] {
                if (o().mManager != nullptr)
                    o().mManager->registerNotificationCB(o().mNotificationCB.get());
                o().setDevice(nullptr);
                e.mValue.reset();
            });
        }
    };

    class CUIStorageDeviceCatalog_initialized : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (!is<evUICUtilDeinitialize>(ev))
                return OMTakeResult::NotConsumed;
            auto& e = static_cast<evUICUtilDeinitialize&>(ev);
            // deinit runs from whatever inner state is active and clears device, name, folders and
            // nodes, so a later initializing event starts from nothing. As above, the token goes
            // last.
            return go(chart().uninitialized, [this, &e] {
                o().deinit();
                e.mValue.reset();
            });
        }
    };

    class CUIStorageDeviceCatalog_acquireDevice : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Repeats the request with the same name, selection and notify flag, so the selection
            // still waits for the catalogue's root. Without a name nothing has been asked for, and
            // the event is merely swallowed.
            if (is<evUICUtilDeviceActivated>(ev)) {
                // A device that was never received is asked for again.
                if (o().mDeviceName != nullptr)
                    o().acquire(o().mDeviceName, o().mPendingSelection, o().mPendingNotify);
                return OMTakeResult::Consumed;
            }
            if (is<evUICUtilSDReceiveDevice>(ev)) {
                SDDI::ILogicDevice* device = static_cast<evUICUtilSDReceiveDevice&>(ev).mValue;
                if (device == nullptr) {
                    TCSI::assertFailed(kSource, __LINE__);
                    return OMTakeResult::Consumed;
                }
                // The device must be stored in this action: storageDeviceValid reads
                // getCurrentDevice when it is entered and opens the catalogue on it. With the
                // pointer still null the catalogue would not be opened, and no root folder would
                // arrive.
                return go(chart().storageDeviceValid, [this, device] {
                    o().setDevice(device);
                    device->registerObserver(o().mClientCB.get());
                    o().invalidateFreeSpace();
                });
            }
            if (is<evUICUtilSDAcquire>(ev)) {
                auto& e = static_cast<evUICUtilSDAcquire&>(ev);
                // A newer request replaces the one still waiting, since acquire overwrites the
                // name, the pending selection and the notify flag. The state is left and entered
                // again rather than changed.
                return go(*this, [this, &e] { o().acquire(e.mDeviceName, e.mSelection, e.mNotify); });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CUIStorageDeviceCatalog_storageDeviceValid : public Composite {
    public:
        using Composite::Composite;
        // The catalogue is opened just on this default way in. The step from passivated to
        // activated stays inside this state and does not pass here, which is why that transition
        // calls reopen itself. The root folder comes back later as an event for idleCatalog.
        void enterDefault() override
        {
            enterState();
            if (SDDI::ILogicDevice* device = o().getCurrentDevice())
                device->openCatalog(o().mClientCB.get());
            chart().activated.enterDefault();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (!is<evUICUtilSDAcquire>(ev))
                return OMTakeResult::NotConsumed;
            auto& e = static_cast<evUICUtilSDAcquire&>(ev);
            // Taken for all inner states, so another device can be requested while passivated or
            // while an operation runs. acquire unregisters from the held device before it asks for
            // the next one.
            return go(chart().acquireDevice, [this, &e] { o().acquire(e.mDeviceName, e.mSelection, e.mNotify); });
        }
    };

    class CUIStorageDeviceCatalog_passivated : public Leaf {
    public:
        using Leaf::Leaf;
        // Tells the device state models, which otherwise hear about a change only from acquire.
        void entryAction() override { o().notifyDeviceStates(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (!is<evUICUtilDeviceActivated>(ev))
                return OMTakeResult::NotConsumed;
            return go(chart().activated, [this] { o().reopen(); });
        }
    };

    class CUIStorageDeviceCatalog_activated : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The general answer to a changed folder. deleteAllEntries and emptyAllEntries consume
            // this event themselves, because for them it means that the next entry can be handled.
            if (is<evUICUtilPCCCatalogChanged>(ev)) {
                o().catalogChanged(static_cast<evUICUtilPCCCatalogChanged&>(ev).mValue);
                return OMTakeResult::Consumed;
            }
            if (is<evUICUtilDevicePassivated>(ev)) {
                // The answer of an operation under way may never come now.
                const char* failure = chart().failureOfActiveOperation();
                // The failure text is fetched before the transition, since
                // failureOfActiveOperation finds nothing once the operation's state has been left.
                // From idleCatalog the text is null and the client hears of no error.
                return go(chart().passivated, [this, failure] {
                    if (failure != nullptr)
                        o().error(failure);
                    o().mRootFolder.reset();
                    o().setCurrentFolder(PCC::CCatalogNodePtr());
                    // Set here as well because setCurrentFolder returns early, without touching
                    // the selection, when no folder was shown.
                    o().mSelected = -1;
                    o().invalidateFreeSpace();
                });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CUIStorageDeviceCatalog_idleCatalog : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            CUIStorageDeviceCatalog& c = o();
            SDDI::ILogicDevice* device = c.getCurrentDevice();
            SDDI::ILogicDeviceClientCB* client = c.mClientCB.get();
            // This first group works without a device. These are mostly answers that may still
            // arrive after the device is gone, so they must not depend on the pointer read above.
            switch (ev.getId()) {
            case evUICUtilSDError::kId:
                // A failure without an operation under way.
                return OMTakeResult::Consumed;
            case evUICUtilPCCOpenFolder::kId:
                c.setCurrentFolder(static_cast<evUICUtilPCCOpenFolder&>(ev).mValue);
                return OMTakeResult::Consumed;
            case evUICUtilPCCReceiveFolder::kId:
                c.rootReceived(static_cast<evUICUtilPCCReceiveFolder&>(ev).mValue);
                return OMTakeResult::Consumed;
            case evUICUtilSDReceiveReader::kId:
                if (c.mCatalogCB != nullptr)
                    c.mCatalogCB->onReaderReceived(
                        static_cast<evUICUtilSDReceiveReader&>(ev).mValue.get(), c.mCatalogCB->getCurrentNode());
                return OMTakeResult::Consumed;
            case evUICUtilSDReceiveWriter::kId:
                c.writerReceived(static_cast<evUICUtilSDReceiveWriter&>(ev).mValue.get());
                return OMTakeResult::Consumed;
            case evUICUtilDeviceActivated::kId:
                c.reopen();
                return OMTakeResult::Consumed;
            default:
                break;
            }
            // The requests need the device.
            if (device == nullptr)
                return OMTakeResult::NotConsumed;
            // Without a device a request ends above, and neither onCatalogSuccess nor
            // onCatalogError is called for it. The lambdas below refer to the event and to locals
            // of this handler, so go has to run them before it returns.
            switch (ev.getId()) {
            case evUICUtilSDOpenCatalogEntryReader::kId:
                device->openCatalogEntryReader(static_cast<evUICUtilSDOpenCatalogEntryReader&>(ev).mValue, client);
                return OMTakeResult::Consumed;
            case evUICUtilSDOpenCatalogEntryWriter::kId:
                device->openCatalogEntryWriter(static_cast<evUICUtilSDOpenCatalogEntryWriter&>(ev).mValue, client);
                return OMTakeResult::Consumed;
            case evUICUtilSDEmptyAllCatalogEntries::kId:
                // No device call is needed here: the entryAction of the target state starts the
                // work. The two states that delete all entries are entered in the same way.
                return go(chart().emptyAllEntries);
            case evUICUtilSDMakeUniqueEntryName::kId:
                return go(chart().makeUniqueEntryName, [&] { device->makeUniqueEntryName(c.mCurrentFolder, client); });
            case evUICUtilSDOverwriteCatalogEntry::kId: {
                auto& e = static_cast<evUICUtilSDOverwriteCatalogEntry&>(ev);
                // The content is not discarded by this change (false). The device's entry answer
                // then makes overwriteEntry ask for a writer, through which the client supplies
                // the new content.
                return go(chart().overwriteEntry,
                    [&] { device->changeCatalogEntry(e.mEntry, e.mProperties.get(), false, client); });
            }
            case evUICUtilSDCreateCatalogEntry::kId: {
                auto& e = static_cast<evUICUtilSDCreateCatalogEntry&>(ev);
                return go(chart().createAndWriteEntry,
                    [&] { device->createCatalogEntry(e.mName, e.mProperties.get(), c.mCurrentFolder, client); });
            }
            case evUICUtilSDDeleteCatalogEntry::kId: {
                const std::string& name = static_cast<evUICUtilSDDeleteCatalogEntry&>(ev).mValue;
                // The row leaves the list before the device is asked, so it cannot be chosen while
                // the answer is pending. A name that is not listed is still passed to the device,
                // as the result of removeByName is not used.
                return go(chart().deleteEntry, [&] {
                    c.removeByName(name);
                    device->deleteCatalogEntry(name, c.mCurrentFolder, client);
                });
            }
            case evUICUtilSDDeleteAllCatalogEntriesRecursively::kId:
                return go(chart().deleteAllEntriesRecursively);
            case evUICUtilSDDeleteAllCatalogEntries::kId:
                return go(chart().deleteAllEntries);
            case evUICUtilSDChangeCatalogEntry::kId: {
                auto& e = static_cast<evUICUtilSDChangeCatalogEntry&>(ev);
                return go(chart().changeEntry,
                    [&] { device->changeCatalogEntry(e.mEntry, e.mProperties.get(), e.mDiscardContent, client); });
            }
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // An operation that fails with its text on the device's failure answer;
    // without a text the parent state takes the failure.
    template <class Kind> class Operation : public State<Kind> {
    public:
        // Only the pointer is kept, so the text has to outlive the chart. The string literals
        // passed by the members below do.
        Operation(Chart& chart, OMState& parent, const char* failure, OMInitialMark mark = {})
            : State<Kind>(chart, parent, mark)
            , mFailure(failure)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Checked before handle, so a state with a text never sees evUICUtilSDError in its own
            // handle. entryReceived is built with nullptr: there the error passes on to
            // createAndWriteEntry, which has the text for the whole operation.
            if (is<evUICUtilSDError>(ev) && mFailure != nullptr)
                return this->go(this->chart().idleCatalog, [this] { this->o().error(mFailure); });
            return handle(ev);
        }

    protected:
        virtual OMTakeResult handle(OMEvent&) { return OMTakeResult::NotConsumed; }
        // The ending for operations whose result is plain success. Operations that end with a
        // writer or a name report through their own callback instead and do not lead to
        // onCatalogSuccess.
        OMTakeResult finish()
        {
            return this->go(this->chart().idleCatalog, [this] { this->o().done(); });
        }

    public:
        const char* failure() const { return mFailure; }

    private:
        const char* mFailure;
    };

    class CUIStorageDeviceCatalog_createAndWriteEntry : public Operation<OMOrState> {
    public:
        using Operation::Operation;
    };

    class CUIStorageDeviceCatalog_waitForEntry : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (!is<evUICUtilPCCReceiveEntry>(ev))
                return OMTakeResult::NotConsumed;
            const PCC::CCatalogNodePtr entry = static_cast<evUICUtilPCCReceiveEntry&>(ev).mValue;
            // The entry is captured by value, so it does not depend on the event. A null entry is
            // let through on purpose: it clears the pending selection, and entryReceived turns it
            // into a failure.
            return go(chart().entryReceived, [this, entry] {
                // Selected once the device tells the folder changed.
                o().mPendingSelection = entry ? entry->getProperty(PARI::ZEL_CATALOG_NODE_NAME) : PARI::CParameterPtr();
                if (o().mCatalogCB != nullptr)
                    o().mCatalogCB->setCurrentNode(entry);
                // Queued rather than done here, because entryReceived is the state that handles
                // this event and it becomes active only with this transition.
                o().post(new evUICUtilSDOpenCatalogEntryWriter(entry));
            });
        }
    };

    // The writer steps: the event naming the entry asks for its writer,
    // which goes to the client.
    template <class EntryEvent> class WriterSteps : public Operation<OMLeafState> {
    public:
        using Operation::Operation;
        OMTakeResult handle(OMEvent& ev) override
        {
            // A missing device or a null entry is turned into the same error event that a device
            // failure brings. The operation so ends through Operation::handleEvent with its text
            // instead of waiting for a writer that cannot come.
            if (is<EntryEvent>(ev)) {
                const PCC::CCatalogNodePtr& entry = static_cast<EntryEvent&>(ev).mValue;
                if (SDDI::ILogicDevice* device = o().getCurrentDevice(); device != nullptr && entry)
                    device->openCatalogEntryWriter(entry, o().mClientCB.get());
                else
                    o().post(new evUICUtilSDError());
                return OMTakeResult::Consumed;
            }
            if (is<evUICUtilSDReceiveWriter>(ev)) {
                MMU::CRcPtr<SDDI::CDeviceCatalogWriter> writer = static_cast<evUICUtilSDReceiveWriter&>(ev).mValue;
                // The counted pointer is captured by value, which keeps the writer alive until the
                // client has been given it. The chart goes back to idleCatalog with this step, so
                // the writing itself is not covered by a state here.
                return go(chart().idleCatalog, [this, writer] { o().writerReceived(writer.get()); });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CUIStorageDeviceCatalog_entryReceived : public WriterSteps<evUICUtilSDOpenCatalogEntryWriter> {
    public:
        using WriterSteps::WriterSteps;
    };

    class CUIStorageDeviceCatalog_overwriteEntry : public WriterSteps<evUICUtilPCCReceiveEntry> {
    public:
        using WriterSteps::WriterSteps;
    };

    class CUIStorageDeviceCatalog_changeEntry : public Operation<OMLeafState> {
    public:
        using Operation::Operation;
        unsigned timeoutMs() const override { return kChangeTimeoutMs; }
        // A timeout posts the error event instead of leaving the state directly, so a silent
        // device and a failing one are reported along the same path with the same text.
        OMTakeResult onTimeout() override
        {
            o().post(new evUICUtilSDError());
            return OMTakeResult::Consumed;
        }
        OMTakeResult handle(OMEvent& ev) override
        {
            // The device may answer a change with the changed entry or with a bare success. The
            // entry is reposted as success so that both end in finish.
            if (is<evUICUtilPCCReceiveEntry>(ev)) {
                o().post(new evUICUtilSDSuccess());
                return OMTakeResult::Consumed;
            }
            if (is<evUICUtilSDSuccess>(ev))
                return finish();
            return OMTakeResult::NotConsumed;
        }
    };

    class CUIStorageDeviceCatalog_deleteEntry : public Operation<OMLeafState> {
    public:
        using Operation::Operation;
        OMTakeResult handle(OMEvent& ev) override
        {
            // The list needs no work here: removeByName has already taken the row out when the
            // request was handled.
            if (is<evUICUtilSDSuccess>(ev))
                return finish();
            return OMTakeResult::NotConsumed;
        }
    };

    class CUIStorageDeviceCatalog_deleteAllEntries : public Operation<OMLeafState> {
    public:
        using Operation::Operation;
        // Starts a chain in which each changed-folder answer triggers the next deletion. With
        // entries A, B and C, entering deletes C, the first answer deletes B, the second A, and
        // the third finds no entry left and posts evUICUtilFinished.
        void entryAction() override { o().deleteNext(); }
        void exitAction() override
        {
            // During the chain the list is only shortened by name and never read again from the
            // folder. This brings it back in line with the device, also when the operation fails
            // or the device is passivated halfway.
            o().refresh();
            o().invalidateFreeSpace();
        }
        OMTakeResult handle(OMEvent& ev) override
        {
            if (is<evUICUtilPCCCatalogChanged>(ev)) {
                // takeFolder replaces the current folder without marking the list dirty, so the
                // names already removed stay out of it. A refresh at this point could list an
                // entry again that the device has not yet dropped.
                o().takeFolder(static_cast<evUICUtilPCCCatalogChanged&>(ev).mValue);
                o().deleteNext();
                return OMTakeResult::Consumed;
            }
            if (is<evUICUtilFinished>(ev))
                return finish();
            return OMTakeResult::NotConsumed;
        }
    };

    class CUIStorageDeviceCatalog_deleteAllEntriesRecursively : public Operation<OMLeafState> {
    public:
        using Operation::Operation;
        void entryAction() override
        {
            // Works from the root folder, not from the folder shown, and with the recursive flag
            // set. The work begins with the event posted next, so entering the state does not
            // delete anything itself.
            o().mDeleter = std::make_unique<SDDI::CSynchronousStorageDeviceCatalog::CDeleteEntries>(
                o().getCurrentDevice(), o().mRootFolder, true);
            o().post(new evUICUtilSDDeleteAllCatalogEntries());
        }
        void exitAction() override
        {
            // The deleter lives as long as the state does. Leaving by success, failure or
            // passivation drops it together with the folder it was given, and the list is then
            // read anew.
            o().mDeleter.reset();
            o().refresh();
            o().invalidateFreeSpace();
        }
        OMTakeResult handle(OMEvent& ev) override
        {
            if (is<evUICUtilSDDeleteAllCatalogEntries>(ev)) {
                // One entry per event: the thread serves other events between.
                const bool more = o().mDeleter && o().mDeleter->deleteNext();
                if (more)
                    o().post(new evUICUtilSDDeleteAllCatalogEntries());
                else
                    o().post(new evUICUtilFinished());
                return OMTakeResult::Consumed;
            }
            if (is<evUICUtilFinished>(ev))
                return finish();
            return OMTakeResult::NotConsumed;
        }
    };

    class CUIStorageDeviceCatalog_emptyAllEntries : public Operation<OMLeafState> {
    public:
        using Operation::Operation;
        // The operation starts by posting itself the event that the device sends after each
        // change, so the first entry and the later ones take the same way through emptyNext.
        void entryAction() override { o().post(new evUICUtilPCCCatalogChanged(o().mCurrentFolder)); }
        OMTakeResult handle(OMEvent& ev) override
        {
            // Consumed here, which keeps it from activated. emptyNext therefore does the folder,
            // list and free-space updates that catalogChanged would have done.
            if (is<evUICUtilPCCCatalogChanged>(ev)) {
                o().emptyNext(static_cast<evUICUtilPCCCatalogChanged&>(ev).mValue);
                return OMTakeResult::Consumed;
            }
            if (is<evUICUtilFinished>(ev))
                return finish();
            return OMTakeResult::NotConsumed;
        }
    };

    class CUIStorageDeviceCatalog_makeUniqueEntryName : public Operation<OMLeafState> {
    public:
        using Operation::Operation;
        OMTakeResult handle(OMEvent& ev) override
        {
            if (!is<evUICUtilSDReceiveEntryName>(ev))
                return OMTakeResult::NotConsumed;
            const std::string name = static_cast<evUICUtilSDReceiveEntryName&>(ev).mValue;
            // The name is copied out of the event before the transition. The client gets it with
            // the chart on its way to idleCatalog, so a create request it posts in response will
            // find a state that takes it.
            return go(chart().idleCatalog, [this, name] {
                if (o().mCatalogCB != nullptr)
                    o().mCatalogCB->onUniqueEntryName(name);
            });
        }
    };

    // The order of these members matters: members are constructed as declared, and each state
    // takes a reference to its parent, so a parent has to stand above its children.
    CUIStorageDeviceCatalog_ROOT root { *this };
    CUIStorageDeviceCatalog_StorageDevice storageDevice { *this, root, OMInitial };
    CUIStorageDeviceCatalog_uninitialized uninitialized { *this, storageDevice, OMInitial };
    CUIStorageDeviceCatalog_initialized initialized { *this, storageDevice };
    CUIStorageDeviceCatalog_acquireDevice acquireDevice { *this, initialized, OMInitial };
    CUIStorageDeviceCatalog_storageDeviceValid storageDeviceValid { *this, initialized };
    CUIStorageDeviceCatalog_passivated passivated { *this, storageDeviceValid };
    CUIStorageDeviceCatalog_activated activated { *this, storageDeviceValid, OMInitial };
    CUIStorageDeviceCatalog_idleCatalog idleCatalog { *this, activated, OMInitial };
    CUIStorageDeviceCatalog_createAndWriteEntry createAndWriteEntry { *this, activated,
        "Create and Write Catalog Entry failed" };
    CUIStorageDeviceCatalog_waitForEntry waitForEntry { *this, createAndWriteEntry, OMInitial };
    CUIStorageDeviceCatalog_entryReceived entryReceived { *this, createAndWriteEntry, nullptr };
    CUIStorageDeviceCatalog_changeEntry changeEntry { *this, activated, "Change Catalog Entry failed" };
    CUIStorageDeviceCatalog_overwriteEntry overwriteEntry { *this, activated, "Overwrite Catalog Entry failed" };
    CUIStorageDeviceCatalog_deleteEntry deleteEntry { *this, activated, "Delete Catalog Entry failed" };
    CUIStorageDeviceCatalog_deleteAllEntries deleteAllEntries { *this, activated, "Delete all Catalog Entries failed" };
    CUIStorageDeviceCatalog_deleteAllEntriesRecursively deleteAllEntriesRecursively { *this, activated,
        "Delete all Catalog Entries recursively failed" };
    CUIStorageDeviceCatalog_emptyAllEntries emptyAllEntries { *this, activated, "Empty all Catalog Entries failed" };
    CUIStorageDeviceCatalog_makeUniqueEntryName makeUniqueEntryName { *this, activated,
        "Generating unique Catalog Entry Name failed" };

    // The failure text of the operation under way, if any.
    const char* failureOfActiveOperation() const
    {
        // Holds the operations themselves and not their inner steps. createAndWriteEntry stands
        // for waitForEntry and entryReceived, the latter of which has no text of its own.
        const std::pair<const OMState*, const char*> operations[] = { { &createAndWriteEntry,
                                                                          createAndWriteEntry.failure() },
            { &changeEntry, changeEntry.failure() }, { &overwriteEntry, overwriteEntry.failure() },
            { &deleteEntry, deleteEntry.failure() }, { &deleteAllEntries, deleteAllEntries.failure() },
            { &deleteAllEntriesRecursively, deleteAllEntriesRecursively.failure() },
            { &emptyAllEntries, emptyAllEntries.failure() }, { &makeUniqueEntryName, makeUniqueEntryName.failure() } };
        for (const auto& [state, failure] : operations)
            if (state->isActive())
                return failure;
        return nullptr;
    }

    // The active leaf and its name.
    const char* activeName() const
    {
        // Lists leaf states only, since a composite is active along with its leaf and would hide
        // the more exact name. A new leaf has to be added here or getStateName returns an empty
        // string while it is active.
        const std::pair<const OMState*, const char*> names[] = { { &uninitialized, "uninitialized" },
            { &acquireDevice, "acquireDevice" }, { &passivated, "passivated" }, { &idleCatalog, "idleCatalog" },
            { &waitForEntry, "waitForEntry" }, { &entryReceived, "entryReceived" }, { &changeEntry, "changeEntry" },
            { &overwriteEntry, "overwriteEntry" }, { &deleteEntry, "deleteEntry" },
            { &deleteAllEntries, "deleteAllEntries" }, { &deleteAllEntriesRecursively, "deleteAllEntriesRecursively" },
            { &emptyAllEntries, "emptyAllEntries" }, { &makeUniqueEntryName, "makeUniqueEntryName" } };
        for (const auto& [state, name] : names)
            if (state->isActive())
                return name;
        return "";
    }
};

CUIStorageDeviceCatalog::CUIStorageDeviceCatalog(OMThread* thread)
    : OMReactive(thread)
    , mEntryDisplayProperty(static_cast<std::uint8_t>(PARI::ZEL_CATALOG_NODE_NAME))
    , mFolderDisplayProperty(static_cast<std::uint8_t>(PARI::ZEL_CATALOG_NODE_NAME))
{
    mChart.make(*this);
    listenToParameter(PARI::ZEL_THUMBNAIL_VIEW, true);
}

CUIStorageDeviceCatalog::~CUIStorageDeviceCatalog()
{
    // The device may still answer an unregistration it has not taken yet.
    CUISDClientCB::detach(std::move(mClientCB));
    listenToParameter(PARI::ZEL_THUMBNAIL_VIEW, false);
    // Ended while initialized (its owner went before its deinitializing ran):
    // the manager, while it is still there, calls the callback no more.
    if (mChart->initialized.isActive() && mManager != nullptr && mManager == SDDI::IDeviceMGR::getInstance())
        mManager->unregisterNotificationCB(mNotificationCB.get());
    // Nothing reaches the chart any more.
    setRootState(nullptr);
    // The members released from here on are the ones the chart's steps work with, so the chart has
    // to go first.
    mChart.reset();
    mDeleter.reset();
    releaseItemModels();
    mNodes.clear();
    mListFolder.reset();
    mCurrentFolder.reset();
    mParentFolder.reset();
    mRootFolder.reset();
    if (mCatalogCB != nullptr)
        mCatalogCB->setCatalog(nullptr);
    for (CModelDeviceState*& model : mDeviceStates)
        UIF::dropReference(model);
    for (CModelFilterResult*& model : mFilterResults)
        UIF::dropReference(model);
    UIF::dropReference(mGoToParent);
    UIF::dropReference(mFreeSpace);
    UIF::dropReference(mHasEntries);
    UIF::dropReference(mSelectedNode);
    UIF::dropReference(mSelectedFolder);
    // The count the catalogue took on itself in create, and any its owner
    // left: the owner ends it.
    mDestroying = true;
    // Drops what is left of the count one by one. mDestroying has to be set before this loop:
    // without it the release that reaches zero would let destroyUnreferenced post an event or
    // delete an object that is already being destroyed.
    while (getRefCount() > 0)
        UIF::CUIFValueModel::release();
}

void CUIStorageDeviceCatalog::post(OMEvent* event)
{
    // A refused event is reported by an assertion and otherwise lost; callers are not told, as the
    // method returns nothing.
    if (!gen(event))
        TCSI::assertFailed(kSource, __LINE__);
}

bool CUIStorageDeviceCatalog::create()
{
    // Both callbacks have to exist before the chart handles evUICUtilInitialize, where one is
    // registered with the manager and the other later goes to the device as its observer and
    // client.
    mClientCB = std::make_unique<CUISDClientCB>(*this);
    mNotificationCB = std::make_unique<CUISDNotificationCB>(*this);
    UIF::assignReference(mGoToParent, new CGoToParentFolderModel(this));
    UIF::assignReference(mSelectedNode, new CSelectedNodePresentationModel(this));
    UIF::assignReference(mFreeSpace, new CModelDeviceFreeSpacePercentage(this));
    UIF::assignReference(mHasEntries, new CModelHasEntries(this));
    // The catalogue's reference on itself. It keeps the count above zero when outside holders let
    // go, and the destructor's loop removes it if it is still there.
    addRef();
    return true;
}

bool CUIStorageDeviceCatalog::resolveRelations()
{
    mManager = SDDI::IDeviceMGR::getInstance();
    // A missing manager is traced but does not fail the start. Later code checks the pointer, and
    // acquire then ends without a device name and without a request.
    if (mManager == nullptr)
        traceText(TCSI::eTraceError, "CUIStorageDevice: no SDDI::IDeviceMGR available!");
    return true;
}

void CUIStorageDeviceCatalog::initialize(UICI::CUIConfirmationTokenPtr token)
{
    post(new evUICUtilInitialize(std::move(token)));
}

void CUIStorageDeviceCatalog::deinitialize(UICI::CUIConfirmationTokenPtr token)
{
    post(new evUICUtilDeinitialize(std::move(token)));
}

bool CUIStorageDeviceCatalog::startBehavior(OMThread* thread)
{
    // A null thread keeps the one given to the constructor.
    if (thread != nullptr)
        OMReactive::setThread(thread);
    return OMReactive::startBehavior();
}

const char* CUIStorageDeviceCatalog::getStateName() const { return mChart->activeName(); }

void CUIStorageDeviceCatalog::setDevice(SDDI::ILogicDevice* device) { mDevice.store(device); }

void CUIStorageDeviceCatalog::setDeviceName(const char* name)
{
    // mDeviceName keeps the pointer, so the string behind it must stay valid until the name is
    // replaced. mWantedName is a copy made under the lock, and getWantedDeviceName returns another
    // copy, so that text can be read from other threads.
    mDeviceName = name;
    std::lock_guard<std::mutex> guard(mNameLock);
    mWantedName = name != nullptr ? name : "";
}

std::string CUIStorageDeviceCatalog::getWantedDeviceName()
{
    std::lock_guard<std::mutex> guard(mNameLock);
    return mWantedName;
}

// Public operations.

void CUIStorageDeviceCatalog::acquireFolder(
    const char* deviceName, const PARI::CParameterPtr& selection, bool notify, std::int32_t entryDisplayProperty)
{
    // Already showing that device's root: nothing to ask for.
    if (!selection && getCurrentDevice() != nullptr && (!mCurrentFolder || mCurrentFolder->getParentFolder() == nullptr)
        && mRootFolder && deviceName != nullptr && mDeviceName != nullptr && std::strcmp(deviceName, mDeviceName) == 0)
        return;
    // The old folder disappears at once on the caller's side, before the chart has handled the
    // request. After the early return above none of this happens: the notify flag and the display
    // property of such a call are ignored.
    mRootFolder.reset();
    setCurrentFolder(PCC::CCatalogNodePtr());
    // kNoProperty keeps the display property set earlier.
    if (entryDisplayProperty != kNoProperty)
        mEntryDisplayProperty = static_cast<std::uint8_t>(entryDisplayProperty);
    post(new evUICUtilSDAcquire(deviceName, selection, notify));
}

void CUIStorageDeviceCatalog::openFolder(const PCC::CCatalogNodePtr& folder)
{
    post(new evUICUtilPCCOpenFolder(folder));
}

void CUIStorageDeviceCatalog::reloadFolder()
{
    if (!mCurrentFolder || getCurrentDevice() == nullptr)
        return;
    std::vector<std::string> path;
    // Walks up to the root but leaves it out, and inserts at the front so that the names run from
    // the top down. For root/A/B the path becomes A, B; for the root itself it is empty, which
    // still counts as a reload because mReloadPath then holds a value.
    for (const PCC::CCatalogNode* node = mCurrentFolder.get(); node != nullptr && node->getParentFolder() != nullptr;
         node = node->getParentFolder())
        path.insert(path.begin(), node->getName());
    mReloadPath = std::move(path);
    reopen();
}

// Like the other entry operations, this just queues a request that idleCatalog turns into device
// calls. If another operation is running when the event is handled, neither its state nor the
// states around it take the request.
void CUIStorageDeviceCatalog::createCatalogEntry(const std::string& name, SDDI::CPropertySet* properties)
{
    post(new evUICUtilSDCreateCatalogEntry(name, properties));
}

void CUIStorageDeviceCatalog::changeCatalogEntry(
    const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties, bool discardContent)
{
    post(new evUICUtilSDChangeCatalogEntry(entry, properties, discardContent));
}

void CUIStorageDeviceCatalog::overwriteCatalogEntry(const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties)
{
    post(new evUICUtilSDOverwriteCatalogEntry(entry, properties));
}

void CUIStorageDeviceCatalog::deleteCatalogEntry(const std::string& name)
{
    post(new evUICUtilSDDeleteCatalogEntry(name));
}

void CUIStorageDeviceCatalog::deleteAllCatalogEntries() { post(new evUICUtilSDDeleteAllCatalogEntries()); }

void CUIStorageDeviceCatalog::deleteAllCatalogEntriesRecursively()
{
    post(new evUICUtilSDDeleteAllCatalogEntriesRecursively());
}

void CUIStorageDeviceCatalog::emptyAllCatalogEntries() { post(new evUICUtilSDEmptyAllCatalogEntries()); }

void CUIStorageDeviceCatalog::makeUniqueEntryName() { post(new evUICUtilSDMakeUniqueEntryName()); }

void CUIStorageDeviceCatalog::openCatalogEntryReader(const PCC::CCatalogNodePtr& entry)
{
    post(new evUICUtilSDOpenCatalogEntryReader(entry));
}

// The device's answers.

void CUIStorageDeviceCatalog::catalogueChanged(const PCC::CCatalogNodePtr& folder)
{
    // The answers are queued in the same way as the requests. A device that answers from inside a
    // call therefore does not disturb the transition in progress: the event is handled after the
    // current one.
    post(new evUICUtilPCCCatalogChanged(folder));
}

void CUIStorageDeviceCatalog::reportError() { post(new evUICUtilSDError()); }

void CUIStorageDeviceCatalog::receiveEntry(const PCC::CCatalogNodePtr& entry)
{
    post(new evUICUtilPCCReceiveEntry(entry));
}

void CUIStorageDeviceCatalog::receiveEntryName(const std::string& name) { post(new evUICUtilSDReceiveEntryName(name)); }

void CUIStorageDeviceCatalog::receiveFolder(const PCC::CCatalogNodePtr& folder)
{
    post(new evUICUtilPCCReceiveFolder(folder));
}

void CUIStorageDeviceCatalog::receiveReader(SDDI::CDeviceCatalogReader* reader)
{
    post(new evUICUtilSDReceiveReader(reader));
}

void CUIStorageDeviceCatalog::receiveWriter(SDDI::CDeviceCatalogWriter* writer)
{
    post(new evUICUtilSDReceiveWriter(writer));
}

void CUIStorageDeviceCatalog::reportSuccess() { post(new evUICUtilSDSuccess()); }

void CUIStorageDeviceCatalog::receiveDevice(SDDI::ILogicDevice* device)
{
    // A null device is dropped here, so acquireDevice goes on waiting and can repeat its request
    // when evUICUtilDeviceActivated arrives.
    if (device != nullptr)
        post(new evUICUtilSDReceiveDevice(device));
}

// What this leads to depends on the state: acquireDevice repeats its request, passivated moves to
// activated, and idleCatalog opens the catalogue again.
void CUIStorageDeviceCatalog::deviceActivated() { post(new evUICUtilDeviceActivated()); }

void CUIStorageDeviceCatalog::devicePassivated() { post(new evUICUtilDevicePassivated()); }

// The chart's steps.

void CUIStorageDeviceCatalog::acquire(const char* name, const PARI::CParameterPtr& selection, bool notify)
{
    // The observer has to be unregistered while the pointer is still held, as nothing else here
    // leads back to the old device. Folder, selection and free space belonged to it and are reset
    // next.
    if (SDDI::ILogicDevice* held = getCurrentDevice()) {
        held->unregisterObserver(mClientCB.get());
        setDevice(nullptr);
    }
    mRootFolder.reset();
    setCurrentFolder(PCC::CCatalogNodePtr());
    mSelected = -1;
    // The selection may be the pending one itself.
    const PARI::CParameterPtr pending = selection;
    mPendingSelection = pending;
    mPendingNotify = notify;
    // A reload prepared for the former device must not be applied to the root of the new one.
    mReloadPath.reset();
    setDeviceName(nullptr);
    invalidateFreeSpace();
    if (mManager != nullptr) {
        // The name is set before the request goes out, so an answer that comes back during the
        // call already finds it. A null name cancels: the old device is released and no new one is
        // requested.
        setDeviceName(name);
        if (name != nullptr)
            mManager->requestDevice(name, mNotificationCB.get());
    }
    notifyDeviceStates();
}

void CUIStorageDeviceCatalog::deinit()
{
    if (SDDI::ILogicDevice* held = getCurrentDevice())
        held->unregisterObserver(mClientCB.get());
    if (mManager != nullptr)
        mManager->unregisterNotificationCB(mNotificationCB.get());
    // Cleared by hand because setCurrentFolder below does nothing when no folder is shown.
    // mListFolder goes too, so that the dirty list is rebuilt as an empty one.
    releaseItemModels();
    mNodes.clear();
    mListFolder.reset();
    mDirty = true;
    mSelected = -1;
    setCurrentFolder(PCC::CCatalogNodePtr());
    mCurrentFolder.reset();
    mParentFolder.reset();
    mRootFolder.reset();
    setDeviceName(nullptr);
    setDevice(nullptr);
}

// Asks for the root again without dropping the folder shown. The answer reaches rootReceived,
// which decides what is displayed: the reload path, a pending selection or the root.
void CUIStorageDeviceCatalog::reopen()
{
    invalidateFreeSpace();
    if (SDDI::ILogicDevice* device = getCurrentDevice())
        device->openCatalog(mClientCB.get());
}

void CUIStorageDeviceCatalog::writerReceived(SDDI::CDeviceCatalogWriter* writer)
{
    if (mCatalogCB != nullptr)
        mCatalogCB->onWriterReceived(writer, mCatalogCB->getCurrentNode());
}

void CUIStorageDeviceCatalog::deleteNext()
{
    const std::vector<PCC::CCatalogNodePtr>& nodes = getListedNodes();
    // Placeholders and folders are no entries of the device: deleting them
    // would only fail the operation.
    auto last = std::find_if(nodes.rbegin(), nodes.rend(),
        [](const PCC::CCatalogNodePtr& node) { return node && node->isEntry() && !isPlaceholder(node); });
    SDDI::ILogicDevice* device = getCurrentDevice();
    if (last == nodes.rend() || device == nullptr) {
        post(new evUICUtilFinished());
        return;
    }
    // The name is copied first, because removeByName erases the node and with it makes the
    // iterator invalid. Taking the row out also ensures that the next call finds another entry
    // instead of this one.
    const std::string name = (*last)->getName();
    removeByName(name);
    device->deleteCatalogEntry(name, mCurrentFolder, mClientCB.get());
}

bool CUIStorageDeviceCatalog::removeByName(const std::string& name)
{
    // A dirty list has to be built before the search: mNodes would still be empty, the name would
    // not be found, and the next read would bring the row back. After the removal the list stays
    // clean, so the row is gone until the next refresh.
    rebuildList();
    auto found = std::find_if(mNodes.begin(), mNodes.end(),
        [&](const PCC::CCatalogNodePtr& node) { return node && node->getName() == name; });
    if (found == mNodes.end())
        return false;
    mNodes.erase(found);
    // Item models stand for indexes that moved.
    releaseItemModels();
    // The old index may now mean the node that moved up, so no selection is kept. This also covers
    // the case that the selected row itself was removed.
    mSelected = -1;
    notifyListeners();
    if (mGoToParent != nullptr)
        mGoToParent->notifyListeners();
    if (mHasEntries != nullptr)
        mHasEntries->notifyListeners();
    return true;
}

void CUIStorageDeviceCatalog::rootReceived(const PCC::CCatalogNodePtr& folder)
{
    mRootFolder = folder;
    // Taken out and cleared in one step, so a reload path serves a single root answer even if a
    // pending selection wins over it below.
    const std::optional<std::vector<std::string>> reload = std::exchange(mReloadPath, std::nullopt);
    if (!mPendingSelection && reload && folder && !folder->isEntry()) {
        showReloadedFolder(*reload);
    } else if (!mPendingSelection) {
        setCurrentFolder(mRootFolder);
    } else {
        const PARI::CParameterPtr pending = mPendingSelection;
        // A pending index counts from 1 within the root folder while the list counts from 0: index
        // 3 becomes setValue(2), and index 0 becomes -1, which clears the selection. setValue also
        // informs the client, whatever mPendingNotify says.
        if (holdsValue(pending) && pending->getId() == PARI::ZEL_CATALOG_NODE_INDEX) {
            setCurrentFolder(mRootFolder);
            std::int32_t index = 0;
            pending->getValue(PARI::LAYER_TEMP)->readInt(index);
            setValue(static_cast<float>(index) - 1.0F);
        } else if (!selectNodeByProperty(pending, mPendingNotify)) {
            setCurrentFolder(mRootFolder);
        }
        // Used up whether or not a node was found, so the next root answer shows the root instead
        // of repeating the search.
        mPendingSelection.reset();
        mPendingNotify = false;
    }
    // A device that delivers no root is treated as passivated. The event is queued and moves the
    // chart out of activated, where it stays until the device is activated again or another one is
    // requested.
    if (!folder)
        post(new evUICUtilDevicePassivated());
}

void CUIStorageDeviceCatalog::showReloadedFolder(const std::vector<std::string>& path)
{
    PCC::CCatalogNodePtr target = mRootFolder;
    // Follows the old names as far as they still exist. For A, B the walk ends in B; if B is gone
    // it stops at A, and if A is gone too the root is shown. Breaking off, instead of skipping a
    // name, keeps the result on the old path. The caller has checked that the root is a folder,
    // which the cast relies on.
    for (const std::string& name : path) {
        const PCC::CCatalogNodePtr child = static_cast<PCC::CCatalogFolder&>(*target).findChild(name);
        if (!child || child->isEntry())
            break;
        target = child;
    }
    if (!sameNode(target, mCurrentFolder)) {
        setCurrentFolder(target);
        return;
    }
    // The same folder: what it holds is read again.
    if (PCC::IChildNodeFactory* factory = target->getChildNodeFactory())
        factory->releaseChildren();
    // The same steps that setCurrentFolder would do; it cannot be used because it returns at once
    // for the folder already shown.
    mSelected = -1;
    refresh();
}

void CUIStorageDeviceCatalog::emptyNext(const PCC::CCatalogNodePtr& folder)
{
    // The list must be read afresh on each round, because the search below relies on the thumbnail
    // as the mark of an entry not yet emptied. An entry whose thumbnail has been cleared is
    // skipped, and that is how the chain moves on and ends.
    takeFolder(folder);
    refresh();
    invalidateFreeSpace();
    SDDI::ILogicDevice* device = getCurrentDevice();
    for (const PCC::CCatalogNodePtr& node : getListedNodes()) {
        if (!node || !node->isEntry() || !holdsValue(node->getProperty(PARI::ZEL_THUMBNAIL)))
            continue;
        if (device == nullptr)
            break;
        SDDI::CPropertySet* properties = new SDDI::CPropertySet();
        // Holds the new set for the length of the call, so it is released when this method
        // returns, unless something else has taken its own reference.
        const TPropertySetPtr held(properties);
        PARI::CParameterPtr noThumbnail(new PARI::CParameter(PARI::ZEL_THUMBNAIL, new PARI::CVariant()));
        properties->insert(noThumbnail.get());
        // One change per round: the device's changed-folder answer brings the chart back here for
        // the next entry. The property written is a thumbnail with an empty variant, and true
        // discards the entry's content.
        device->changeCatalogEntry(node, properties, true, mClientCB.get());
        return;
    }
    post(new evUICUtilFinished());
}

void CUIStorageDeviceCatalog::takeFolder(const PCC::CCatalogNodePtr& folder)
{
    // Changes the folder without touching mListFolder, the list or the listeners; the caller
    // decides whether a refresh follows. The root is replaced only if the folder given has no
    // parent, so a change in a subfolder leaves mRootFolder as it was.
    mCurrentFolder = folder;
    if (folder && folder->getParentFolder() == nullptr)
        mRootFolder = folder;
}

void CUIStorageDeviceCatalog::catalogChanged(const PCC::CCatalogNodePtr& folder)
{
    takeFolder(folder);
    refresh();
    invalidateFreeSpace();
    if (mPendingSelection) {
        // Copied and cleared before the search, so a pending selection is tried once. After a
        // creation it is the new entry's name, kept by waitForEntry until the folder that contains
        // the entry is reported. The client is not visited for it.
        const PARI::CParameterPtr pending = mPendingSelection;
        mPendingSelection.reset();
        selectNodeInFolder(pending, false);
    }
}

void CUIStorageDeviceCatalog::setCurrentFolder(const PCC::CCatalogNodePtr& folder)
{
    if (sameNode(folder, mCurrentFolder))
        return;
    // Keeps the folder just left alive past the assignment, because its name is needed for the
    // search at the end.
    const PCC::CCatalogNodePtr old = mCurrentFolder;
    if (old) {
        if (PCC::IChildNodeFactory* factory = old->getChildNodeFactory())
            factory->releaseChildren();
    }
    mCurrentFolder = folder;
    // Has to come before refresh, which tells the listeners: they would otherwise read an index
    // that belonged to the former folder.
    mSelected = -1;
    refresh();
    if (!old)
        return;
    // Back in the parent, the folder just left stays selected.
    const std::vector<PCC::CCatalogNodePtr>& nodes = getListedNodes();
    // Matched by name among folders. Going from root/A back to a root that lists A, B selects
    // index 0; with kBlankFirst the blank row comes first and A is index 1. If nothing matches,
    // the selection stays at -1.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i] && !nodes[i]->isEntry() && nodes[i]->getName() == old->getName()) {
            mSelected = static_cast<std::int32_t>(i);
            notifyListeners();
            break;
        }
    }
}

void CUIStorageDeviceCatalog::refresh()
{
    mParentFolder.reset();
    if (mCurrentFolder && mCurrentFolder->getParentFolder() != nullptr)
        mParentFolder = mCurrentFolder->getParent();
    // Item models are cached by index and hold the node they were made for, so they must not
    // survive a change of the list.
    releaseItemModels();
    mListFolder = mCurrentFolder;
    mNodes.clear();
    mDirty = true;
    // Listeners are told before the client's onFolderChanged and again after it, so that what the
    // client alters in that call reaches them as well. The list is not built here but on the first
    // read that follows.
    notifyListeners();
    if (mCatalogCB != nullptr)
        mCatalogCB->onFolderChanged(mCurrentFolder);
    notifyListeners();
    if (mGoToParent != nullptr)
        mGoToParent->notifyListeners();
    if (mHasEntries != nullptr)
        mHasEntries->notifyListeners();
    for (CModelFilterResult* model : mFilterResults)
        model->reset();
    if (mSelectedFolder != nullptr)
        mSelectedFolder->build(mFolderDisplayProperty);
    invalidateFreeSpace();
}

void CUIStorageDeviceCatalog::rebuildList()
{
    if (!mDirty)
        return;
    // Cleared before the list is filled, so that a client reading the list from acceptEntry or
    // acceptFolder does not start the build a second time. It would see the rows collected so far.
    mDirty = false;
    mNodes.clear();
    if (!mListFolder || mListFolder->isEntry())
        return;
    if ((mOptions & kBlankFirst) != 0)
        mNodes.push_back(placeholder("", mListFolder));
    std::vector<PCC::CCatalogNodePtr> children;
    static_cast<PCC::CCatalogFolder&>(*mListFolder).getChildren(mSortProperty, mSortAscending, children);
    for (const PCC::CCatalogNodePtr& child : children) {
        // The single filter property and the client's accept calls decide what is listed.
        // mFilterSet does not shorten the list; it is applied by the item models and when a node
        // is selected by property.
        if (!child || !matchesFilterProperty(child, mFilterProperty))
            continue;
        if (mCatalogCB != nullptr
            && !(child->isEntry() ? mCatalogCB->acceptEntry(child) : mCatalogCB->acceptFolder(child)))
            continue;
        mNodes.push_back(child);
    }
    // Placeholders count as rows. Three accepted children with both options give five nodes, with
    // the placeholders at 0 and 4, so getMax is 4. Even a folder without children then has rows,
    // and the model counts as enabled.
    if ((mOptions & kEmptyLast) != 0)
        mNodes.push_back(placeholder("Empty", mListFolder));
}

const std::vector<PCC::CCatalogNodePtr>& CUIStorageDeviceCatalog::getListedNodes()
{
    rebuildList();
    return mNodes;
}

// An index outside the list gives a null pointer instead of an error; setValue relies on this to
// clear the selection.
PCC::CCatalogNodePtr CUIStorageDeviceCatalog::getNodeAt(std::int32_t index)
{
    const std::vector<PCC::CCatalogNodePtr>& nodes = getListedNodes();
    if (index < 0 || static_cast<std::size_t>(index) >= nodes.size())
        return {};
    return nodes[static_cast<std::size_t>(index)];
}

void CUIStorageDeviceCatalog::select(std::int32_t index) { change(mSelected, index); }

void CUIStorageDeviceCatalog::clearSelection()
{
    if (mSelected != -1)
        select(-1);
}

void CUIStorageDeviceCatalog::visitByCallback(const PCC::CCatalogNodePtr& node)
{
    if (mCatalogCB != nullptr && node)
        node->accept(static_cast<PCC::IConstCatalogVisitor&>(*mCatalogCB));
}

bool CUIStorageDeviceCatalog::matchesSelection(const PCC::CCatalogNodePtr& node, const PARI::CParameterPtr& parameter)
{
    // A node without the property does not match, even if the parameter has no value either.
    const PARI::CParameterPtr own = node->getProperty(parameter->getId());
    return own && own->hasSameValue(parameter.get());
}

PCC::CCatalogNodePtr CUIStorageDeviceCatalog::selectNodeByProperty(const PARI::CParameterPtr& parameter, bool notify)
{
    PCC::CCatalogNodePtr found;
    if (mRootFolder && parameter) {
        PCC::CCatalogWalker walker;
        found = walker.findByProperty(*mRootFolder, parameter);
        // The walker returns one node. If the filters reject it, the search is over and no other
        // node with the same property is tried.
        if (found && !(matchesFilterProperty(found, mFilterProperty) && passesFilter(found, mFilterSet)))
            found.reset();
    }
    if (found && found->getParentFolder() != nullptr) {
        setCurrentFolder(found->getParent());
        // Asked after the folder switch, since isEnabled depends on the rows of the folder now
        // shown. When disabled, the folder has changed but nothing is selected, and the node is
        // still returned.
        if (isEnabled()) {
            const std::vector<PCC::CCatalogNodePtr>& nodes = getListedNodes();
            // Searched by name in the new list. The node may be missing there, because the client
            // can refuse it, and then -1 deselects.
            std::int32_t index = -1;
            for (std::size_t i = 0; i < nodes.size(); ++i)
                if (nodes[i] && nodes[i]->getName() == found->getName()) {
                    index = static_cast<std::int32_t>(i);
                    break;
                }
            select(index);
            if (notify)
                visitByCallback(found);
        }
        return found;
    }
    // A node that was found but has no parent is the root itself. It is returned as it is, and
    // neither folder nor selection changes.
    if (!found)
        clearSelection();
    return found;
}

PCC::CCatalogNodePtr CUIStorageDeviceCatalog::selectNodeInFolder(const PARI::CParameterPtr& parameter, bool notify)
{
    if (mCurrentFolder && parameter && isEnabled()) {
        const std::vector<PCC::CCatalogNodePtr>& nodes = getListedNodes();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            // A copy, not a reference: select and the client's visit may cause the list to be
            // rebuilt, which would leave a reference into it dangling.
            const PCC::CCatalogNodePtr node = nodes[i];
            if (!node || !node->isEntry() || !matchesSelection(node, parameter) || !passesFilter(node, mFilterSet))
                continue;
            select(static_cast<std::int32_t>(i));
            if (notify)
                visitByCallback(node);
            return node;
        }
    }
    // Reached when no entry fits, and also when there is no folder, no parameter or the model is
    // disabled. Folders are never chosen here, unlike in selectNodeByProperty.
    clearSelection();
    return {};
}

PARI::CParameterPtr CUIStorageDeviceCatalog::getPreviewThumbnail(const PCC::CCatalogNodePtr& entry)
{
    // Placeholders too: the client may know what a new entry would hold.
    if (mCatalogCB == nullptr)
        return PARI::CParameterPtr();
    return mCatalogCB->getPreviewThumbnail(mDeviceName != nullptr ? mDeviceName : "", entry);
}

bool CUIStorageDeviceCatalog::passesFilter(const PCC::CCatalogNodePtr& entry, PARI::IParameterSet& filter)
{
    // All members have to match; an empty set lets each node pass.
    for (const auto& [id, member] : filter.getMembers()) {
        const PARI::CParameterPtr wanted(member);
        // Without the property a node has no sideways motion.
        if (id == PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION && entry && !entry->hasProperty(id)) {
            // For a node without the property, a wanted value that is missing, unreadable or false
            // counts as met, and the next member is checked. A wanted value of true rejects the
            // node.
            PARI::CVariant* value = member->getValue(PARI::LAYER_TEMP);
            if (bool on = false; value == nullptr || !value->readBool(on) || !on)
                continue;
            return false;
        }
        if (!matchesFilterProperty(entry, wanted))
            return false;
    }
    return true;
}

// Settings.

void CUIStorageDeviceCatalog::setCatalogCB(ICatalogCB* callback)
{
    if (mCatalogCB != nullptr)
        mCatalogCB->setCatalog(nullptr);
    mCatalogCB = callback;
    if (mCatalogCB != nullptr) {
        // The client is given the catalogue before it hears of the folder, so it can already ask
        // the catalogue back in onFolderChanged. The folder may be null at that time.
        mCatalogCB->setCatalog(this);
        mCatalogCB->onFolderChanged(mCurrentFolder);
    }
}

void CUIStorageDeviceCatalog::setOptions(std::uint32_t bits, bool on)
{
    // Sets or clears just the bits given: 1 with bit 2 switched on becomes 3, and switching bit 1
    // off then leaves 2. The placeholder rows follow from these bits, hence the refresh.
    mOptions = on ? (mOptions | bits) : (mOptions & ~bits);
    refresh();
}

void CUIStorageDeviceCatalog::setFilterProperty(const PARI::CParameterPtr& parameter)
{
    if (!parameter && !mFilterProperty)
        return;
    // Setting a parameter always rebuilds the list, even if it is the one already in use. The
    // selection is cleared first, because the same index may mean another node once the filter has
    // changed.
    mFilterProperty = parameter;
    clearSelection();
    refresh();
}

void CUIStorageDeviceCatalog::setFilterParameter(const PARI::CParameterPtr& parameter)
{
    // Null empties the whole set, a parameter with a value adds its condition, and one without a
    // value removes the condition with the same id. The refresh is needed although the list keeps
    // its rows, since item models are made anew by it.
    if (!parameter)
        mFilterSet.removeAll();
    else if (holdsValue(parameter))
        mFilterSet.insert(parameter.get());
    else
        mFilterSet.remove(parameter->getId());
    refresh();
}

void CUIStorageDeviceCatalog::setSortOrder(std::int32_t propertyId, bool ascending)
{
    if (propertyId == mSortProperty && ascending == mSortAscending)
        return;
    mSortProperty = propertyId;
    mSortAscending = ascending;
    // A new order gives the indexes to other nodes, so the selection cannot be carried over.
    clearSelection();
    refresh();
}

// The list value model.

float CUIStorageDeviceCatalog::getValue() { return static_cast<float>(mSelected); }

float CUIStorageDeviceCatalog::getMax()
{
    // The highest index, not the number of rows: five nodes give 4, an empty folder gives -1.
    // isEnabled builds on this, so a list without rows counts as disabled.
    if (!mCurrentFolder)
        return -1;
    return static_cast<float>(getListedNodes().size()) - 1;
}

void CUIStorageDeviceCatalog::setValue(float value)
{
    // NaN is refused because converting it to an integer is undefined.
    if (!isEnabled() || std::isnan(value))
        return;
    // The fraction is cut off, so 2.7 selects row 2. An index without a node, such as -1, clears
    // the selection.
    const auto index = static_cast<std::int32_t>(value);
    const PCC::CCatalogNodePtr node = getNodeAt(index);
    if (!node) {
        clearSelection();
        return;
    }
    select(index);
    // With a client the catalogue leaves the reaction to it, folders included. Without one, a
    // chosen folder is opened by an event and a chosen entry is only selected.
    if (mCatalogCB != nullptr)
        visitByCallback(node);
    else if (!node->isEntry())
        post(new evUICUtilPCCOpenFolder(node));
}

void CUIStorageDeviceCatalog::setEnabled(bool enabled) { change(mEnabled, enabled); }

bool CUIStorageDeviceCatalog::isEnabled() { return mEnabled && getMax() >= 0; }

void CUIStorageDeviceCatalog::notifyListeners()
{
    UIF::CUIFValueModel::notifyListeners();
    // The selected-node model follows the list, so it is told of each change here. It does not
    // exist until create has run.
    if (mSelectedNode != nullptr)
        mSelectedNode->notifyListeners();
}

UIF::CUIFPresentationModel* CUIStorageDeviceCatalog::getItemModel(float value)
{
    // NaN is treated as -1, the index for no selection. Such an index also gets a model, with a
    // null node, so callers need not expect a null result.
    const auto index = std::isnan(value) ? -1 : static_cast<std::int32_t>(value);
    auto found = mItemModels.find(index);
    if (found != mItemModels.end())
        return found->second;
    const PCC::CCatalogNodePtr node = getNodeAt(index);
    auto* item = new CNodePresentationModel(this, node, index);
    PCC::IChildNodeFactory* factory = node ? node->getChildNodeFactory() : nullptr;
    // The device kinds that make entry thumbnails answer so.
    item->setAsyncThumbnails(factory != nullptr && factory->getReserved6() != 0);
    item->setFilter(&mFilterSet);
    item->setItemTextFlag(mItemTextFlag);
    const bool folder = node && !node->isEntry();
    item->setLabelPropertyId(folder ? mFolderDisplayProperty : mEntryDisplayProperty);
    item->setLabelCut(folder ? 0 : mEntryLabelCut);
    // This reference belongs to the map and ends in releaseItemModels. The caller gets none, so a
    // pointer kept beyond the next change of the list needs its own addRef.
    item->addRef();
    mItemModels.emplace(index, item);
    ensureThumbnailWorkers(OMReactive::getThread());
    // Comes last, when filter, label and thumbnail settings are in place and the workers have been
    // ensured. A model found in the map skips all this.
    item->requestEarly();
    return item;
}

PARI::CParameterPtr CUIStorageDeviceCatalog::readEntryThumbnail(const PCC::CCatalogNodePtr& entry)
{
    if (!entry || !entry->isEntry())
        return {};
    PCC::IChildNodeFactory* factory = entry->getChildNodeFactory();
    if (factory == nullptr)
        return {};
    PARI::CReadParamSet properties;
    // Asks the factory for the thumbnail alone, not for all properties of the entry.
    factory->loadProperties(*entry, properties, PARI::ZEL_THUMBNAIL);
    PARI::CParameter* thumbnail = properties.find(PARI::ZEL_THUMBNAIL);
    // The counted pointer is made while the parameter set still exists. The returned thumbnail so
    // has its own hold when the set is destroyed at the end.
    return thumbnail != nullptr ? PARI::CParameterPtr(thumbnail) : PARI::CParameterPtr();
}

UIF::CUIFPresentationModel* CUIStorageDeviceCatalog::getSelectedItemModel() { return getItemModel(getValue()); }

void CUIStorageDeviceCatalog::releaseItemModels()
{
    std::map<std::int32_t, CNodePresentationModel*> items;
    // The map is emptied before the first release. Should a release lead back into the catalogue,
    // it finds an empty map and not one with models already given up.
    items.swap(mItemModels);
    for (auto& [index, item] : items)
        item->release();
}

void CUIStorageDeviceCatalog::destroyUnreferenced()
{
    if (mDestroying)
        return;
    if (getRefCount() != 0)
        return UIF::CUIFValueModel::destroyUnreferenced();
    // A running chart is not deleted from here: it gets the terminate event, which the
    // StorageDevice state handles, so deletion does not cut into a step in progress. If the chart
    // never started or has ended, the object is deleted directly, provided getDeleteOnTerminate
    // allows it.
    if (isBehaviorStarted() && !isTerminated()) {
        post(new evUICUtilTerminate());
        return;
    }
    if (getDeleteOnTerminate())
        delete this;
}

// Results.

void CUIStorageDeviceCatalog::error(const char* text)
{
    // The client is told that something failed but not what; the text goes to the trace. It must
    // not be null, as it is appended to a string.
    if (mCatalogCB != nullptr)
        mCatalogCB->onCatalogError();
    traceText(TCSI::eTraceError, std::string("CUIStorageDeviceCatalog error: ") + text);
}

void CUIStorageDeviceCatalog::done()
{
    if (mCatalogCB != nullptr)
        mCatalogCB->onCatalogSuccess();
}

void CUIStorageDeviceCatalog::invalidateFreeSpace()
{
    // Reaches the catalogue's own model. Models made by createFreeSpaceModel for a named device
    // are not kept here and are not invalidated by this call.
    if (mFreeSpace != nullptr)
        mFreeSpace->invalidate();
}

void CUIStorageDeviceCatalog::notifyDeviceStates()
{
    for (CModelDeviceState* model : mDeviceStates)
        model->notifyListeners();
}

void CUIStorageDeviceCatalog::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    // The way thumbnails are viewed affects the items shown, so item models are dropped and made
    // again. Other parameters and messages without a value are ignored.
    if (parameter && parameter->getId() == PARI::ZEL_THUMBNAIL_VIEW && holdsValue(parameter))
        refresh();
}

// Factories.

CUIStorageDeviceCatalog::CActionOpenDevice* CUIStorageDeviceCatalog::createOpenDeviceAction(
    const char* deviceName, const PARI::CParameterPtr& selection, bool notify)
{
    if (deviceName == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return nullptr;
    }
    auto* action = new CActionOpenDevice(this, deviceName, selection, notify);
    // The reference is for the caller, who has to release the action. The other factories that
    // create actions do the same.
    action->addRef();
    return action;
}

CUIStorageDeviceCatalog::CActionSetFilterProperty* CUIStorageDeviceCatalog::createSetFilterPropertyAction(
    const PARI::CParameterPtr& parameter)
{
    auto* action = new CActionSetFilterProperty(this, parameter);
    action->addRef();
    return action;
}

CUIStorageDeviceCatalog::CActionDeleteAllEntries* CUIStorageDeviceCatalog::createDeleteAllEntriesAction()
{
    auto* action = new CActionDeleteAllEntries(this);
    action->addRef();
    return action;
}

CModelDeviceFreeSpacePercentage* CUIStorageDeviceCatalog::createFreeSpaceModel(const std::string& deviceName)
{
    // An empty name shares the catalogue's own model, which is null before create has run. Any
    // other name gets a new model bound to that device; in both cases the caller receives a
    // reference to give back.
    CModelDeviceFreeSpacePercentage* model = mFreeSpace;
    if (!deviceName.empty()) {
        SDDI::CSynchronousStorageDeviceCatalog named(deviceName);
        model = new CModelDeviceFreeSpacePercentage(this, named.getDevice(), true);
    }
    if (model != nullptr)
        model->addRef();
    return model;
}

void CUIStorageDeviceCatalog::setFreeSpaceDevice(const std::string& deviceName)
{
    if (mFreeSpace == nullptr)
        return;
    // An empty name undoes the fixed binding. Holders of the shared model see the change too, as
    // the model object stays the same and is only pointed elsewhere.
    if (deviceName.empty()) {
        mFreeSpace->setDevice(nullptr, false);
    } else {
        SDDI::CSynchronousStorageDeviceCatalog named(deviceName);
        mFreeSpace->setDevice(named.getDevice(), true);
    }
    mFreeSpace->invalidate();
}

CModelDeviceState* CUIStorageDeviceCatalog::createDeviceStateModel(const char* deviceName)
{
    if (deviceName == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return nullptr;
    }
    CModelDeviceState* model = nullptr;
    for (CModelDeviceState* held : mDeviceStates)
        if (held->getDeviceName() == deviceName)
            model = held;
    if (model == nullptr) {
        model = new CModelDeviceState(this, deviceName);
        // A new model gets two references, this one for the list and one below for the caller. A
        // second request for the same name returns the same model and adds only the caller's. The
        // list's reference is dropped in the destructor.
        model->addRef();
        mDeviceStates.push_back(model);
    }
    model->addRef();
    return model;
}

CModelFilterResult* CUIStorageDeviceCatalog::createFilterResultModel(const PARI::CParameterPtr& parameter)
{
    if (!parameter)
        return nullptr;
    CModelFilterResult* model = nullptr;
    for (CModelFilterResult* held : mFilterResults)
        if (held->hasParameter(parameter))
            model = held;
    // Shared and counted like the device state models. refresh resets the models in this list, so
    // each result is worked out again when the folder or a filter changes.
    if (model == nullptr) {
        model = new CModelFilterResult(this, parameter);
        model->addRef();
        mFilterResults.push_back(model);
    }
    model->addRef();
    return model;
}

CModelFolderNameLookup* CUIStorageDeviceCatalog::createFolderNameLookup(const std::string& names, bool topLevel)
{
    // Not remembered by the catalogue: each call makes a new model, which lives on the caller's
    // reference.
    auto* model = new CModelFolderNameLookup(this, names, topLevel);
    model->addRef();
    return model;
}

CSelectedFolderPresentationModel* CUIStorageDeviceCatalog::getSelectedFolderModel()
{
    if (mSelectedFolder == nullptr) {
        // Made at the first request and built at once; from then on refresh rebuilds it. Until
        // someone asks, refresh skips this work. The pointer is returned without an extra
        // reference.
        UIF::assignReference(mSelectedFolder, new CSelectedFolderPresentationModel(this));
        mSelectedFolder->build(mFolderDisplayProperty);
    }
    return mSelectedFolder;
}

// Actions.

CUIStorageDeviceCatalog::CActionOpenDevice::CActionOpenDevice(
    CUIStorageDeviceCatalog* catalog, const char* deviceName, const PARI::CParameterPtr& selection, bool notify)
    : mCatalog(catalog)
    , mDeviceName(deviceName)
    , mSelection(selection)
    , mNotify(notify)
{
    if (mCatalog == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
}

void CUIStorageDeviceCatalog::CActionOpenDevice::doAction(UICI::CUIConfirmationTokenPtr)
{
    // Passes kNoProperty, so opening a device by action keeps the entry display property in use.
    if (mCatalog != nullptr)
        mCatalog->acquireFolder(mDeviceName, mSelection, mNotify, kNoProperty);
}

CUIStorageDeviceCatalog::CActionSetFilterProperty::CActionSetFilterProperty(
    CUIStorageDeviceCatalog* catalog, const PARI::CParameterPtr& parameter)
    : mCatalog(catalog)
    , mParameter(parameter)
{
}

void CUIStorageDeviceCatalog::CActionSetFilterProperty::doAction(UICI::CUIConfirmationTokenPtr)
{
    // Follows the same rule as setFilterProperty: with no filter set and none given, the list and
    // the selection are left alone.
    if (mCatalog == nullptr || (!mCatalog->mFilterProperty && !mParameter))
        return;
    mCatalog->mFilterProperty = mParameter;
    mCatalog->clearSelection();
    mCatalog->refresh();
}

CUIStorageDeviceCatalog::CActionDeleteAllEntries::CActionDeleteAllEntries(CUIStorageDeviceCatalog* catalog)
    : mCatalog(catalog)
{
}

void CUIStorageDeviceCatalog::CActionDeleteAllEntries::doAction(UICI::CUIConfirmationTokenPtr)
{
    // Only queues the request. The action is over before the first entry is deleted, and the
    // outcome reaches the client through onCatalogSuccess or onCatalogError.
    if (mCatalog != nullptr)
        mCatalog->deleteAllCatalogEntries();
}

} // namespace UICUtil
