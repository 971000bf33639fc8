/*
 * Runs pattern selection, loading, storing and deletion for the sewing screens as a state chart.
 * Screen calls, catalogue answers and bus messages are mostly turned into queued events; the
 * active state picks the step, which calls back into the control. Reading and storing go in two
 * halves: a step asks a catalogue for a reader, a name or a writer, and the answer returns as a
 * later event. Answers reach the control from the catalogues it is attached to, so states swap
 * that attachment on entry and exit. The life cycle runs through create, initialise, start,
 * deinitialise and terminate, and a second small chart delays one notification when the drive
 * starts.
 */
#include "ui/uicsew/cuicsewcontrol.h"

#include "frame/bti/numerichelpers.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sddi/cpropertyset.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uicsew/iuicsewmodelhistory.h"
#include "ui/uicsew/iuicsewstitchsnapshotcombination.h"
#include "ui/uicsew/uicsewevents.h"
#include "ui/uicsew/uicsewtrace.h"
#include "ui/uicutil/catalogmodels.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uif/cuifdefaultvaluemodel.h"

#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace UICSew {

namespace {
    constexpr const char* kSource = "cuicsewcontrol";

    // Shared by the process and read in create(), so it has to be set before a control is created.
    // While it is null, a control works without a combination snapshot and without a history.
    CUICSewControl::IPartsFactory* gPartsFactory = nullptr;

    // Entering and leaving the sewing states, the chart's own events.
    class evSewEnter : public MMU::CTypedEvent<evSewEnter, 1, 0, CUICSewControl> {
    public:
        ZEL_EVENT(evSewEnter)
    };
    class evSewLeave : public MMU::CTypedEvent<evSewLeave, 2, 0, CUICSewControl> {
    public:
        ZEL_EVENT(evSewLeave)
    };

    // Compares the event ids, so it needs no run-time type information.
    template <class E> bool is(const OMEvent& ev) { return ev.getId() == E::kId; }
    // An unchecked cast: use it only after the id has been matched with is() or a case label.
    template <class E> E& as(OMEvent& ev) { return static_cast<E&>(ev); }

    // A flag of a message or a stored entry, which may hold a value of any
    // type: one that is no flag counts as off.
    bool flagOf(const PARI::CParameterPtr& parameter)
    {
        bool on = false;
        const PARI::CVariant* value = PARI::definedValue(parameter);
        // The value has to be defined, readable as a flag and set. A parameter without a value and
        // one holding some other type both give false.
        return value != nullptr && value->readBool(on) && on;
    }
} // namespace

// Returns the process-wide settings to their start values, since they outlive any single control.
void CUICSewSettings::reset()
{
    screensBuilt = false;
    combinationThumbnailWidth = 50;
    combinationThumbnailHeight = 50;
    // A pattern thumbnail size of 0 makes patternPicture() return nothing, so entries are stored
    // without a new picture until a screen sets a size.
    patternThumbnailWidth = 0;
    patternThumbnailHeight = 0;
    // An empty name means that no family folder has been used yet; the next choice then keeps the
    // current family index instead of going back to 0.
    singleModeFamilyFolder.clear();
    combiModeFamilyFolder.clear();
    rememberedCategory = 1;
}

void CUICSewControl::setPartsFactory(IPartsFactory* factory) { gPartsFactory = factory; }
CUICSewControl::IPartsFactory* CUICSewControl::getPartsFactory() { return gPartsFactory; }

// The sewing states' reactive, on the control's thread.
class CUICSewControl::CSewChart : public OMReactive {
public:
    // The chart is built in the control's constructor, before the catalogues and models exist.
    // States therefore have to look the parts up when they run and must not keep pointers to them.
    CSewChart(CUICSewControl& control, OMThread* thread);
    ~CSewChart() override;
    CUICSewControl& control() const { return mControl; }
    const char* activeName() const;

    CUICSewControl& mControl;
    OMChartPtr<Chart> mChart;
};

// ROOT { idle (initial),
//   started { singleMode { selectPattern (initial), selectFamilyPattern, saveSingle, savePattern, deleteSingle },
//             combiMode { selectOrRemovePattern (initial), waitCombinationChanged (800 ms), selectUtilityPattern,
//                         combiMode_selectFamilyPattern, insertFamilyPattern, saveCombi, deleteCombi,
//                         loadOrOverwriteDelete { loadNewCombination (initial) { loadSave (initial),
//                                                 deleteCombination }, overwriteCombination, emptyCombination } } } }
// started enters combiMode when SEW_MODE_IS_COMBINATION is defined and true, else singleMode.
struct CUICSewControl::Chart : OMChart<CSewChart, Chart> {
    using OMChart::OMChart;

    // Adds access to the control to a leaf or a composite state, so that the states below can call
    // its private steps through c().
    template <class Base> class SewState : public Base {
    public:
        using Base::Base;

    protected:
        CUICSewControl& c() const { return this->o().control(); }
    };
    using SewLeaf = SewState<NamedLeaf>;
    using SewComposite = SewState<NamedComposite>;

    class CUICSewControl_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CUICSewControl_idle : public SewLeaf {
    public:
        using SewLeaf::SewLeaf;
        // Nothing but the enter event is taken here, so a load or save asked for while idle starts
        // no step.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is<evSewEnter>(ev))
                return go(chart().started);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICSewControl_started : public SewComposite {
    public:
        using SewComposite::SewComposite;
        // Picks the child by the current mode, which is why neither mode is marked as the initial
        // state. With the mode parameter undefined, the control counts as in single mode and ends
        // up in selectPattern.
        void enterDefault() override
        {
            enterState();
            if (c().isCombinationMode())
                chart().combiMode.enterDefault();
            else
                chart().singleMode.enterDefault();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Handled at this level so that it works from any nested state. The exit actions on
            // the way out give the catalogue callbacks back.
            if (is<evSewLeave>(ev))
                return go(chart().idle);
            return OMTakeResult::NotConsumed;
        }
    };

    // Storing into and deleting from the personal folder (single mode) or
    // the combinations (combination mode): one class each, the mode's
    // folder and steps in a row.
    struct CFolderRow {
        // A pointer to member and not to the catalogue: the states are built before create() makes
        // the catalogues, so the member is looked up at the time of use.
        TCatalog CUICSewControl::*folder;
        bool combination;
    };
    class CUICSewControl_folderState : public SewLeaf {
    public:
        CUICSewControl_folderState(Chart& chart, OMState& parent, const char* name, CFolderRow row, OMState& back)
            : SewLeaf(chart, parent, name)
            , mRow(row)
            , mBack(back)
        {
        }
        // From here until the exit action the folder's answers come to the control and those of
        // the main catalogue do not. A category chosen in between is ignored by
        // selectStitchCategory(), which compares the attached catalogue with the main one.
        void entryAction() override { c().enterStoringFolder(folder()); }
        void exitAction() override { c().swapCallback(folder(), c().mMainCatalog.get()); }

    protected:
        // The member row is read first and then applied to the control, because .* binds more
        // loosely than the plain dot.
        UICUtil::CUIStorageDeviceCatalog* folder() const { return (c().*mRow.folder).get(); }
        // The fallback shared by the storing and deleting states: escape returns to the selection
        // state of their mode, and any other event is passed on.
        OMTakeResult escape(OMEvent& ev)
        {
            if (is<evUICSewEscape>(ev))
                return go(mBack);
            return OMTakeResult::NotConsumed;
        }
        const CFolderRow mRow;
        OMState& mBack;
    };

    class CUICSewControl_deleting : public CUICSewControl_folderState {
    public:
        using CUICSewControl_folderState::CUICSewControl_folderState;
        // The entry taken is the one highlighted in the catalogue, not the node carried by the
        // event. The state is kept afterwards, so several entries can be deleted in a row.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (!is<evUICSewSelectCatalogEntry>(ev))
                return escape(ev);
            c().deleteHighlightedEntry(folder());
            return OMTakeResult::Consumed;
        }
    };

    // Storing runs through several events: save, then a unique name for a new entry, then the
    // writer. Overwriting skips the name. The progress model shows 0 on entry, 1 once storing has
    // begun and 2 when the writer has been sent.
    class CUICSewControl_saving : public CUICSewControl_folderState {
    public:
        using CUICSewControl_folderState::CUICSewControl_folderState;
        void entryAction() override
        {
            // The base entry attaches the folder and clears its highlight; without that, the name
            // and the writer would not reach this state.
            CUICSewControl_folderState::entryAction();
            c().mSaveProgressModel->setValue(0);
            if (mRow.combination)
                c().mSaveCombiValueModel->setValue(0);
        }
        void exitAction() override
        {
            // The new-entry placeholder is the combinations' only.
            if (mRow.combination && folder() != nullptr)
                folder()->setOptions(UICUtil::CUIStorageDeviceCatalog::kBlankFirst, false);
            CUICSewControl_folderState::exitAction();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            CUICSewControl& s = c();
            switch (ev.getId()) {
            case evUICSewSelectCatalogEntry::kId:
                // Posted instead of called, so that choosing an entry and pressing save run
                // through the same case below.
                s.post(new evUICSewSave());
                return OMTakeResult::Consumed;
            case evUICSewSave::kId:
                if (mRow.combination)
                    s.storeCombination();
                else
                    s.storeSinglePattern();
                return OMTakeResult::Consumed;
            // A name arrives only when a new entry is to be made. The personal folder stores the
            // selected pattern's properties, the combination folder just a picture.
            case evUICSewUniqueEntryName::kId:
                if (mRow.combination)
                    s.createCombinationEntry(as<evUICSewUniqueEntryName>(ev).mName);
                else
                    s.createPersonalEntry(as<evUICSewUniqueEntryName>(ev).mName, true);
                return OMTakeResult::Consumed;
            case evUICSewSaveCombination::kId:
                // Storing a single pattern says nothing about unsaved changes in the combination,
                // so the flag is cleared in combination mode alone.
                if (mRow.combination)
                    s.setCombinationModified(false);
                s.sendSaveCombination(as<evUICSewSaveCombination>(ev).mWriter);
                // With no highlight left, a further save makes a new entry and does not overwrite
                // the one just written.
                highlightNone(folder());
                s.mSaveProgressModel->setValue(2);
                return OMTakeResult::Consumed;
            default:
                return escape(ev);
            }
        }
    };

    // Single mode.

    class CUICSewControl_singleMode : public SewComposite {
    public:
        using SewComposite::SewComposite;
        // The filter is lifted before the category is chosen again, so the folder is opened under
        // single-mode rules.
        void entryAction() override
        {
            c().setCombinationModeFilter(false);
            if (c().mSelectedEntry)
                c().reselectCategoryOfSelectedEntry();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Taken at this level, so a mode change also ends a storing, deleting or family state
            // of single mode.
            if (is<evUICSewCombiMode>(ev))
                return go(chart().combiMode);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICSewControl_selectPattern : public SewLeaf {
    public:
        using SewLeaf::SewLeaf;
        // The resting state of single mode. Choosing an entry only requests its reader; the
        // pattern is loaded when that reader comes back as the load event.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            CUICSewControl& s = c();
            switch (ev.getId()) {
            case evUICSewLoadCombination::kId:
                s.loadSinglePattern(as<evUICSewLoadCombination>(ev).mReader, as<evUICSewLoadCombination>(ev).mNode);
                return OMTakeResult::Consumed;
            case evUICSewSelectCatalogEntry::kId:
                s.chooseInSingleMode(as<evUICSewSelectCatalogEntry>(ev).mNode);
                return OMTakeResult::Consumed;
            case evUICSewSelectFamilyEntry::kId: {
                // The node is copied out of the event, so the transition step holds a reference of
                // its own.
                const PCC::CCatalogNodePtr member = as<evUICSewSelectFamilyEntry>(ev).mNode;
                return go(chart().selectFamilyPattern, [&s, member] { s.openFamilyMember(member); });
            }
            case evUICSewAddPatternToHistory::kId:
                s.addToHistory();
                return OMTakeResult::Consumed;
            case evUICSewRemovePatternFromPersonalProgram::kId:
                // Stays in this state, because the step attaches and gives back the personal
                // folder by itself.
                s.removeFromPersonalFolder();
                return OMTakeResult::Consumed;
            case evUICSewBeginDelete::kId:
                return go(chart().deleteSingle);
            case evUICSewBeginSave::kId:
                return go(chart().saveSingle);
            case evUICSewAddPatternToPersonalProgram::kId:
                return go(chart().savePattern);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // Waits for the reader of a family member. openFamilyMember() has moved the callback to the
    // family catalogue on the way in, and the exit action returns it whichever way the state is
    // left.
    class CUICSewControl_selectFamilyPattern : public SewLeaf {
    public:
        using SewLeaf::SewLeaf;
        void exitAction() override { c().swapCallback(c().mFamilyCatalog.get(), c().mMainCatalog.get()); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            CUICSewControl& s = c();
            if (is<evUICSewLoadCombination>(ev)) {
                const auto reader = as<evUICSewLoadCombination>(ev).mReader;
                const auto entry = as<evUICSewLoadCombination>(ev).mNode;
                return go(chart().selectPattern, [&s, reader, entry] { s.loadFamilyPattern(reader, entry); });
            }
            // Also arrives when the reader comes while the machine runs, since onReaderReceived()
            // then posts an error in place of the load.
            if (is<evUICSewError>(ev))
                return go(chart().selectPattern);
            return OMTakeResult::NotConsumed;
        }
    };

    // A passing state that stores the selected pattern as a new personal entry without a further
    // choice by the user. It ends with the writer or with an error.
    class CUICSewControl_savePattern : public SewLeaf {
    public:
        using SewLeaf::SewLeaf;
        void entryAction() override
        {
            // Attached before the name is asked for, because both the name and the writer are
            // delivered through this callback.
            c().attach(c().mPersonalCatalog.get());
            c().addPatternToPersonalFolder();
        }
        void exitAction() override { c().swapCallback(c().mPersonalCatalog.get(), c().mMainCatalog.get()); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            CUICSewControl& s = c();
            if (is<evUICSewUniqueEntryName>(ev)) {
                // The false tells createPersonalEntry() to keep the pattern's number, even after
                // editing in the stitch editor.
                s.createPersonalEntry(as<evUICSewUniqueEntryName>(ev).mName, false);
                return OMTakeResult::Consumed;
            }
            if (is<evUICSewSaveCombination>(ev)) {
                const auto writer = as<evUICSewSaveCombination>(ev).mWriter;
                return go(chart().selectPattern, [&s, writer] { s.sendSaveCombination(writer); });
            }
            // The step in the entry action posts this when nothing is selected or the folder is
            // full, so the state does not keep waiting for a name.
            if (is<evUICSewError>(ev))
                return go(chart().selectPattern);
            return OMTakeResult::NotConsumed;
        }
    };

    // Combination mode.

    class CUICSewControl_combiMode : public SewComposite {
    public:
        using SewComposite::SewComposite;
        void entryAction() override
        {
            // Limits the main catalogue, the personal catalogue and the history to patterns
            // allowed in combinations. The highlight is cleared because in this mode a choice is
            // inserted and no entry stays the selected one.
            c().setCombinationModeFilter(true);
            highlightNone(c().mMainCatalog.get());
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The mode change is handled for the whole composite. The first category is chosen in
            // the transition, and just once until the control is deinitialised.
            if (is<evUICSewSingleMode>(ev)) {
                CUICSewControl& s = c();
                return go(chart().singleMode, [&s] { s.chooseFirstSingleModeCategory(); });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    // The resting state of combination mode. Steps that alter the combination go on to
    // waitCombinationChanged, so that the next one works with the indexes of a new snapshot.
    class CUICSewControl_selectOrRemovePattern : public SewLeaf {
    public:
        using SewLeaf::SewLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            CUICSewControl& s = c();
            switch (ev.getId()) {
            case evUICSewLoadCombination::kId: {
                const auto reader = as<evUICSewLoadCombination>(ev).mReader;
                const auto entry = as<evUICSewLoadCombination>(ev).mNode;
                return go(chart().waitCombinationChanged,
                    [&s, reader, entry] { s.insertIntoCombination(reader, entry, EInsert::History); });
            }
            case evUICSewSelectCatalogEntry::kId:
                s.chooseInCombiMode(as<evUICSewSelectCatalogEntry>(ev).mNode);
                return OMTakeResult::Consumed;
            case evUICSewSelectUtilityEntry::kId: {
                const PARI::CParameterPtr type = as<evUICSewSelectUtilityEntry>(ev).mPatternType;
                return go(chart().selectUtilityPattern, [&s, type] { s.selectUtilityEntry(type); });
            }
            // Comes from a changed family index and replaces the selected pattern; the insert
            // event below comes from choosing an entry and adds a pattern. Both open the same
            // family member, and the target state decides what happens with the reader.
            case evUICSewSelectFamilyEntry::kId: {
                const PCC::CCatalogNodePtr member = as<evUICSewSelectFamilyEntry>(ev).mNode;
                return go(chart().combiMode_selectFamilyPattern, [&s, member] { s.openFamilyMember(member); });
            }
            case evUICSewInsertFamilyEntry::kId: {
                const PCC::CCatalogNodePtr member = as<evUICSewInsertFamilyEntry>(ev).mNode;
                return go(chart().insertFamilyPattern, [&s, member] { s.openFamilyMember(member); });
            }
            case evUICSewRemovePattern::kId:
                return go(chart().waitCombinationChanged, [&s] { s.removeSelectedPattern(); });
            // Stays here, because the step shows its own confirmation box and may end without
            // changing anything.
            case evUICSewRemoveAllPatterns::kId:
                s.removeAllPatternsConfirmed();
                return OMTakeResult::Consumed;
            case evUICSewBeginDelete::kId:
                return go(chart().deleteCombi);
            case evUICSewBeginSave::kId:
                return go(chart().saveCombi);
            case evUICSewModeLoadNewCombination::kId:
                // Enters through loadOrOverwriteDelete, whose entry action attaches the
                // combination catalogue.
                return go(chart().loadSave);
            case evUICSewModeOverwriteCombination::kId:
                return go(chart().overwriteCombination);
            case evUICSewModeDeleteCombination::kId:
                return go(chart().emptyCombination);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CUICSewControl_waitCombinationChanged : public SewLeaf {
    public:
        using SewLeaf::SewLeaf;
        // Limits the wait, so a snapshot that does not come cannot hold the screen in this state.
        unsigned timeoutMs() const override { return kSnapshotTimeoutMs; }
        OMTakeResult onTimeout() override
        {
            return go(chart().selectOrRemovePattern,
                [] { traceText(TCSI::eTraceError, "snapshot generation took longer than 800ms"); });
        }
        // Just the snapshot event is taken. An entry chosen during the wait is handled neither
        // here nor by the enclosing states, so a second insert cannot start from outdated pattern
        // indexes.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is<evUICSewCombinationChanged>(ev))
                return go(chart().selectOrRemovePattern);
            return OMTakeResult::NotConsumed;
        }
    };

    // The three states that wait for a reader of a catalogue other than the
    // main one, then insert or replace.
    class CUICSewControl_readerWait : public SewLeaf {
    public:
        // The variant and the replace flag say what to do with the reader, and the catalogue says
        // whose callback to give back on exit. The three instances insert a utility pattern,
        // replace with a family member and insert a family member.
        CUICSewControl_readerWait(Chart& chart, OMState& parent, const char* name, EInsert variant, bool replace,
            TCatalog CUICSewControl::*catalog)
            : SewLeaf(chart, parent, name)
            , mVariant(variant)
            , mReplace(replace)
            , mCatalog(catalog)
        {
        }
        void exitAction() override { c().swapCallback((c().*mCatalog).get(), c().mMainCatalog.get()); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            CUICSewControl& s = c();
            if (is<evUICSewLoadCombination>(ev)) {
                const auto reader = as<evUICSewLoadCombination>(ev).mReader;
                const auto entry = as<evUICSewLoadCombination>(ev).mNode;
                // Copied into locals so that the lambda carries the values themselves and does not
                // depend on this state object.
                const EInsert variant = mVariant;
                const bool replace = mReplace;
                return go(chart().waitCombinationChanged, [&s, reader, entry, variant, replace] {
                    if (replace)
                        s.replaceWithFamilyPattern(reader, entry);
                    else
                        s.insertIntoCombination(reader, entry, variant);
                });
            }
            // Posted when no utility pattern matches or when the reader arrives while the machine
            // runs; the combination is left as it was.
            if (is<evUICSewError>(ev))
                return go(chart().selectOrRemovePattern);
            return OMTakeResult::NotConsumed;
        }

    private:
        EInsert mVariant;
        bool mReplace;
        TCatalog CUICSewControl::*mCatalog;
    };

    class CUICSewControl_loadOrOverwriteDelete : public SewComposite {
    public:
        using SewComposite::SewComposite;
        // The combination catalogue stays attached for the whole group, so the nested states can
        // change among themselves without swapping callbacks.
        void entryAction() override
        {
            c().swapCallback(c().mMainCatalog.get(), c().mCombinationCatalog.get());
            // With unsaved changes the screen starts with file action 1, otherwise with 0.
            c().setFileAction(c().mCombinationModified ? 1 : 0);
        }
        void exitAction() override { c().swapCallback(c().mCombinationCatalog.get(), c().mMainCatalog.get()); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The nested states finish by posting an escape to themselves, which arrives here and
            // leaves the group. An error takes the same way out.
            if (is<evUICSewEscape>(ev) || is<evUICSewError>(ev))
                return go(chart().selectOrRemovePattern);
            return OMTakeResult::NotConsumed;
        }
    };

    // Holds the cases shared by loadSave and deleteCombination. An inner state sees an event
    // first, so in deleteCombination a chosen entry is deleted and does not reach the case that
    // loads it.
    class CUICSewControl_loadNewCombination : public SewComposite {
    public:
        using SewComposite::SewComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            CUICSewControl& s = c();
            switch (ev.getId()) {
            case evUICSewSelectCatalogEntry::kId:
                s.openEntryReader(as<evUICSewSelectCatalogEntry>(ev).mNode);
                return OMTakeResult::Consumed;
            case evUICSewLoadCombination::kId:
                // The combination about to be loaded equals its stored entry, so the flag is
                // cleared first. The posted escape then closes the group after this event has been
                // handled.
                s.setCombinationModified(false);
                s.sendLoadNewCombination(as<evUICSewLoadCombination>(ev).mReader);
                s.post(new evUICSewEscape());
                return OMTakeResult::Consumed;
            case evUICSewUniqueEntryName::kId:
                s.createCombinationEntry(as<evUICSewUniqueEntryName>(ev).mName);
                return OMTakeResult::Consumed;
            // Storing from here leaves the group open, unlike loading: no escape is posted.
            case evUICSewSaveCombination::kId:
                s.setCombinationModified(false);
                s.sendSaveCombination(as<evUICSewSaveCombination>(ev).mWriter);
                return OMTakeResult::Consumed;
            case evUICSewAddPatternToPersonalProgram::kId:
                s.askUniqueNameUnlessFull();
                return OMTakeResult::Consumed;
            case evUICSewModeOverwriteCombination::kId:
                return go(chart().overwriteCombination);
            case evUICSewModeDeleteCombination::kId:
                return go(chart().emptyCombination);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CUICSewControl_loadSave : public SewLeaf {
    public:
        using SewLeaf::SewLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Here the event means a switch to deleting, not the removal of a personal entry as in
            // single mode.
            if (is<evUICSewRemovePatternFromPersonalProgram>(ev))
                return go(chart().deleteCombination);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICSewControl_deleteCombination : public SewLeaf {
    public:
        using SewLeaf::SewLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is<evUICSewSelectCatalogEntry>(ev)) {
                c().deleteChosenCombination(as<evUICSewSelectCatalogEntry>(ev).mNode);
                return OMTakeResult::Consumed;
            }
            // Returns to loading inside the group, so the combination catalogue stays attached.
            if (is<evUICSewModeLoadNewCombination>(ev))
                return go(chart().loadSave);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICSewControl_overwriteCombination : public SewLeaf {
    public:
        using SewLeaf::SewLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            CUICSewControl& s = c();
            switch (ev.getId()) {
            case evUICSewSelectCatalogEntry::kId:
                // Only asks and starts the overwrite; the data goes out when the writer arrives as
                // the save event below.
                s.overwriteChosenCombination(as<evUICSewSelectCatalogEntry>(ev).mNode);
                return OMTakeResult::Consumed;
            case evUICSewAddPatternToPersonalProgram::kId:
                s.storeFurtherCombination();
                return OMTakeResult::Consumed;
            case evUICSewUniqueEntryName::kId:
                s.createCombinationEntry(as<evUICSewUniqueEntryName>(ev).mName);
                return OMTakeResult::Consumed;
            case evUICSewSaveCombination::kId:
                s.setCombinationModified(false);
                s.sendSaveCombination(as<evUICSewSaveCombination>(ev).mWriter);
                // One overwrite is one visit: after the writer has been sent, the group is left.
                s.post(new evUICSewEscape());
                return OMTakeResult::Consumed;
            case evUICSewModeLoadNewCombination::kId:
                return go(chart().loadNewCombination);
            case evUICSewModeDeleteCombination::kId:
                return go(chart().emptyCombination);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CUICSewControl_emptyCombination : public SewLeaf {
    public:
        using SewLeaf::SewLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evUICSewSelectCatalogEntry::kId:
                // The entry stays in the catalogue and merely loses its content, so a further slot
                // can be chosen without leaving the state.
                c().emptyChosenCombination(as<evUICSewSelectCatalogEntry>(ev).mNode);
                return OMTakeResult::Consumed;
            case evUICSewModeOverwriteCombination::kId:
                return go(chart().overwriteCombination);
            case evUICSewModeLoadNewCombination::kId:
                return go(chart().loadNewCombination);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // The active leaf's name.
    const char* activeName() const
    {
        // Just leaves are listed, as one of them is active whenever the chart rests. A new leaf
        // has to be added here, or the name comes back empty while it is active.
        const NamedLeaf* const leaves[] = { &idle, &selectPattern, &selectFamilyPattern, &saveSingle, &savePattern,
            &deleteSingle, &selectOrRemovePattern, &waitCombinationChanged, &selectUtilityPattern,
            &combiMode_selectFamilyPattern, &insertFamilyPattern, &saveCombi, &deleteCombi, &loadSave,
            &deleteCombination, &overwriteCombination, &emptyCombination };
        for (const NamedLeaf* leaf : leaves)
            if (leaf->isActive())
                return leaf->mName;
        return "";
    }

    // Declared parents before children, since a state takes its parent as a constructor argument
    // and members are built in this order.
    CUICSewControl_ROOT root { *this };
    CUICSewControl_idle idle { *this, root, "idle", OMInitial };
    CUICSewControl_started started { *this, root, "started" };
    CUICSewControl_singleMode singleMode { *this, started, "singleMode" };
    CUICSewControl_selectPattern selectPattern { *this, singleMode, "selectPattern", OMInitial };
    CUICSewControl_selectFamilyPattern selectFamilyPattern { *this, singleMode, "selectFamilyPattern" };
    static CFolderRow personalRow() { return { &CUICSewControl::mPersonalCatalog, false }; }
    static CFolderRow combinationRow() { return { &CUICSewControl::mCombinationCatalog, true }; }

    // The last argument is the state that escape returns to.
    CUICSewControl_saving saveSingle { *this, singleMode, "saveSingle", personalRow(), selectPattern };
    CUICSewControl_savePattern savePattern { *this, singleMode, "savePattern" };
    CUICSewControl_deleting deleteSingle { *this, singleMode, "deleteSingle", personalRow(), selectPattern };
    CUICSewControl_combiMode combiMode { *this, started, "combiMode" };
    CUICSewControl_selectOrRemovePattern selectOrRemovePattern { *this, combiMode, "selectOrRemovePattern", OMInitial };
    CUICSewControl_waitCombinationChanged waitCombinationChanged { *this, combiMode, "waitCombinationChanged" };
    CUICSewControl_readerWait selectUtilityPattern { *this, combiMode, "selectUtilityPattern", EInsert::Utility, false,
        &CUICSewControl::mUtilityCatalog };
    // The true makes this instance replace the selected pattern; insertFamilyPattern uses the same
    // catalogue but adds one.
    CUICSewControl_readerWait combiMode_selectFamilyPattern { *this, combiMode, "combiMode_selectFamilyPattern",
        EInsert::Family, true, &CUICSewControl::mFamilyCatalog };
    CUICSewControl_readerWait insertFamilyPattern { *this, combiMode, "insertFamilyPattern", EInsert::Family, false,
        &CUICSewControl::mFamilyCatalog };
    CUICSewControl_saving saveCombi { *this, combiMode, "saveCombi", combinationRow(), selectOrRemovePattern };
    CUICSewControl_deleting deleteCombi { *this, combiMode, "deleteCombi", combinationRow(), selectOrRemovePattern };
    CUICSewControl_loadOrOverwriteDelete loadOrOverwriteDelete { *this, combiMode, "loadOrOverwriteDelete" };
    CUICSewControl_loadNewCombination loadNewCombination { *this, loadOrOverwriteDelete, "loadNewCombination",
        OMInitial };
    CUICSewControl_loadSave loadSave { *this, loadNewCombination, "loadSave", OMInitial };
    CUICSewControl_deleteCombination deleteCombination { *this, loadNewCombination, "deleteCombination" };
    CUICSewControl_overwriteCombination overwriteCombination { *this, loadOrOverwriteDelete, "overwriteCombination" };
    CUICSewControl_emptyCombination emptyCombination { *this, loadOrOverwriteDelete, "emptyCombination" };
};

CUICSewControl::CSewChart::CSewChart(CUICSewControl& control, OMThread* thread)
    : OMReactive(thread)
    , mControl(control)
{
    mChart.make(*this);
}

CUICSewControl::CSewChart::~CSewChart()
{
    // The reactive lets go of the root state before the chart that owns the states is destroyed.
    setRootState(nullptr);
    mChart.reset();
}

const char* CUICSewControl::CSewChart::activeName() const { return mChart->activeName(); }

// The drive-start delayer: ROOT { stopped (initial), started (600 ms) }.
struct CUICSewControl::CDriveStartDelayer::Chart : OMChart<CDriveStartDelayer, Chart> {
    using OMChart::OMChart;

    class CDriveStartDelayer_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CDriveStartDelayer_stopped : public Leaf {
    public:
        using Leaf::Leaf;
        // The escape event serves as the start signal of this chart; it has nothing to do with
        // leaving a screen here.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is<evUICSewEscape>(ev))
                return go(chart().started);
            return OMTakeResult::NotConsumed;
        }
    };

    class CDriveStartDelayer_started : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return kDriveStartDelayMs; }
        // Tells the listeners only if selection is still disabled after the delay. If the drive
        // starts at 0 ms and stops at 300 ms, the stop message has told them already, and at 600
        // ms nothing more is sent.
        OMTakeResult onTimeout() override
        {
            CUICSewControl& control = o().mControl;
            return go(chart().stopped, [&control] {
                if (!control.mSelectionEnabled)
                    control.notifySelectionType();
            });
        }
    };

    CDriveStartDelayer_ROOT root { *this };
    CDriveStartDelayer_stopped stopped { *this, root, OMInitial };
    CDriveStartDelayer_started started { *this, root };
};

CUICSewControl::CDriveStartDelayer::CDriveStartDelayer(CUICSewControl& control, OMThread* thread)
    : OMReactive(thread)
    , mControl(control)
{
    mChart.make(*this);
}

CUICSewControl::CDriveStartDelayer::~CDriveStartDelayer()
{
    setRootState(nullptr);
    mChart.reset();
}

// True from the start signal until the delay has run out, whether or not the drive still runs.
bool CUICSewControl::CDriveStartDelayer::isStarted() const { return mChart->started.isActive(); }

// Construction and life cycle.

CUICSewControl::CUICSewControl(OMThread* thread)
    : IUIReactiveAndMsgHandler(thread)
    , mSewChart(std::make_unique<CSewChart>(*this, thread))
{
    // The drive state counts only while initialised.
    UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver::detachFromChannel();
}

CUICSewControl::~CUICSewControl()
{
    // The sewing states go first: their exits use the parts.
    mSewChart.reset();
    // The delayer holds a reference to this control and its timeout reads the control's members,
    // so it goes before them.
    mDriveStartDelayer.reset();
    // The children are members: they leave the container before they go.
    getContainer().terminate();
    USSI::CMsgUSSSet::CMsgUSSSetReceiver::detachFromChannel();
    SWCI::CMsgSWCSelectPattern::CMsgSWCSelectPatternReceiver::detachFromChannel();
    SWCI::CMsgSWCStitchSnapShot::CMsgSWCStitchSnapShotReceiver::detachFromChannel();
    UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver::detachFromChannel();
    // The catalogues are members and still exist after this body. A callback left in place could
    // reach a control that is already half destroyed.
    for (TCatalog* catalog : { &mMainCatalog, &mUsbStickCatalog, &mPersonalCatalog, &mCombinationCatalog,
             &mFamilyCatalog, &mUtilityCatalog })
        if (*catalog && (*catalog)->getCatalogCB() == this)
            (*catalog)->setCatalogCB(nullptr);
    // Runs again here after a regular termination, so it has to bear a second call; it also covers
    // a control that was never terminated.
    releaseModels();
    UIF::dropReference(mStitchCategoryModel);
    UIF::dropReference(mPatternNumberText);
    UIF::dropReference(mRepeatCountText);
    mCombinationSnapshot.reset();
}

bool CUICSewControl::create()
{
    auto* thread = OMReactive::getThread();
    // The members own the catalogues and the container just gets their addresses. This loop, the
    // one in the destructor and the list of members have to name the same six.
    for (TCatalog* catalog : { &mMainCatalog, &mUsbStickCatalog, &mPersonalCatalog, &mCombinationCatalog,
             &mFamilyCatalog, &mUtilityCatalog }) {
        *catalog = std::make_unique<UICUtil::CUIStorageDeviceCatalog>(thread);
        getContainer().addThing(catalog->get());
    }
    mMainCatalog->setEntryDisplayProperty(static_cast<std::uint8_t>(PARI::SEW_COMBINATION_NUMBER));
    // Optional parts: code using the snapshot or the history has to test them for null.
    if (gPartsFactory != nullptr) {
        mCombinationSnapshot.reset(gPartsFactory->createCombinationSnapshot(*this));
        if (mCombinationSnapshot)
            getContainer().addThing(mCombinationSnapshot.get());
    }
    UIF::assignReference(mSelectionTypeModel, new CModelPatternSelectionType(this));
    UIF::assignReference(mStitchCategoryModel, new CModelStitchCategory(this));
    UIF::assignReference(mCombiModifiedModel, new CModelIsCombiModified(this));
    UIF::assignReference(mPersonalStitchSelectedModel, new CModelIsPersonalStitchSelected(this));
    UIF::assignReference(mFileActionModel, new CModelFileAction(this));
    UIF::assignReference(mPatternNumberText, new UICUtil::CUIModelText(UICUtil::CUIModelText::kModeNumeric));
    UIF::assignReference(mRepeatCountText, new UICUtil::CUIModelText(UICUtil::CUIModelText::kModeNumeric));
    getContainer().addThing(mPatternNumberText);
    getContainer().addThing(mRepeatCountText);
    // The callbacks are made here but hooked to the texts in onInitialize(), so typed numbers have
    // an effect only while the control is initialised.
    mPatternNumberCB = std::make_unique<CSelectPatternByNumberCB>(this);
    mRepeatCountCB = std::make_unique<CSelectPatternRepeatByNumberCB>(this);
    if (gPartsFactory != nullptr)
        mHistory.reset(gPartsFactory->createHistory(*this));
    UIF::assignReference(mSelectedStitchModel, new CModelSelectedStitch());
    UIF::assignReference(mTutorialActiveModel, new CModelTutorialIsActive(this));
    // Shows how far a save has come: 0 at rest, 1 when a name or an overwrite has been requested,
    // 2 when the writer has been sent. The range is set before the value.
    auto* saveProgress = new UIF::CUIFDefaultValueModel();
    saveProgress->setMin(0);
    saveProgress->setMax(2);
    saveProgress->setValue(0);
    UIF::assignReference(mSaveProgressModel, saveProgress);
    auto* saveCombi = new UIF::CUIFDefaultValueModel();
    saveCombi->setMin(0);
    saveCombi->setMax(1);
    saveCombi->setValue(0);
    UIF::assignReference(mSaveCombiValueModel, saveCombi);
    // Called after the children have been added, and its result decides whether the whole control
    // counts as created.
    return getContainer().create();
}

bool CUICSewControl::startBehavior(OMThread* thread)
{
    if (!IUIReactiveAndMsgHandler::startBehavior(thread))
        return false;
    // The chart runs on the thread given here or else on the control's own, so its steps need no
    // locking against the control's handlers on that thread.
    mSewChart->setThread(thread != nullptr ? thread : OMReactive::getThread());
    return mSewChart->startBehavior();
}

void CUICSewControl::doInitialize(UICI::CUIConfirmationTokenPtr token) { onInitialize(std::move(token)); }

void CUICSewControl::doDeinitialize(UICI::CUIConfirmationTokenPtr token)
{
    // Dispatched at once and not queued, so the exit actions have finished before the callbacks
    // and the selection are taken down below. An event on the stack is fine for this, because
    // nothing keeps it after the call.
    evSewLeave leave;
    mSewChart->dispatchNow(leave);
    onDeinitialize(std::move(token));
}

void CUICSewControl::startChildren()
{
    // The folders are requested before the chart enters a mode, because the entry into single mode
    // may choose a category again.
    onStart();
    evSewEnter enter;
    mSewChart->dispatchNow(enter);
    // What a run of the whole process shows of the start.
    traceText(TCSI::eTraceInfo, "CUICSewControl: started");
}

void CUICSewControl::terminateChildren() { onTerminate(); }

void CUICSewControl::onInitialize(UICI::CUIConfirmationTokenPtr token)
{
    UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver::attachToChannel();
    using TChanged = PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver;
    using TChange = PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver;
    // These ids belong to the switch in the handler for changed parameters; an id handled there
    // without being listed here would not be heard.
    for (const std::int32_t id : { PARI::SEW_COMBINATION_ID, PARI::SEW_MODE_IS_COMBINATION, PARI::SEW_PATTERN_FAMILY,
             PARI::SEW_PATTERN_FAMILY_INDEX, PARI::SEW_PATTERN_SIBLING_INDEX, PARI::ZEL_UPPER_FEED_IS_ACTIVATED })
        TChanged::listenToParameter(id, true);
    // The message tells just later changes, so the value in force at this moment is applied by
    // hand.
    const PARI::CParameterPtr upperFeed = PARI::getParameter(PARI::ZEL_UPPER_FEED_IS_ACTIVATED);
    if (upperFeed)
        applyUpperFeedFilter(upperFeed);
    // These are requests to change a parameter, heard before the new value is in force. The list
    // matches the switch in the second handler.
    for (const std::int32_t id : { PARI::SEW_PATTERN_FAMILY_INDEX, PARI::SEW_PATTERN_MIRROR_HORIZONTAL,
             PARI::SEW_PATTERN_MIRROR_VERTICAL, PARI::SEW_COMBINATION_MIRROR_HORIZONTAL,
             PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y })
        TChange::listenToParameter(id, true);
    // Kept as a copy, since the message handler compares each changed id with it to see whether
    // the history is out of date.
    mHistoryIds = mHistory ? mHistory->getHistoryRelevantIds() : std::vector<std::int32_t>();
    for (const std::int32_t id : mHistoryIds)
        TChanged::listenToParameter(id, true);
    // From now on the main catalogue's choices and readers come to this control.
    attach(mMainCatalog.get());
    mPatternNumberText->addTextCB(mPatternNumberCB.get());
    mRepeatCountText->addTextCB(mRepeatCountCB.get());
    getContainer().initialize(std::move(token));
}

void CUICSewControl::onStart()
{
    getContainer().start();
    // Once the screens are built, the personal folder is ordered by node index, before that by
    // combination number. The order has to be set before the folder is acquired, and the last
    // argument of the call has to name the same property.
    const bool built = CUICSewSettings::screensBuilt;
    if (built)
        mPersonalCatalog->setSortOrder(PARI::ZEL_CATALOG_NODE_INDEX, false);
    else
        mPersonalCatalog->setSortOrder(PARI::SEW_COMBINATION_NUMBER, true);
    mPersonalCatalog->setFolderDisplayProperty(static_cast<std::uint8_t>(PARI::SEW_PATTERN_ID));
    mPersonalCatalog->acquireFolder(
        "Personal", PARI::CParameterPtr(), true, built ? PARI::ZEL_CATALOG_NODE_INDEX : PARI::SEW_COMBINATION_NUMBER);
    mCombinationCatalog->setSortOrder(PARI::ZEL_CATALOG_NODE_INDEX, !built);
    mCombinationCatalog->acquireFolder("MyCombination", PARI::CParameterPtr(), true, PARI::ZEL_CATALOG_NODE_INDEX);
    // These two are not browsed but searched: for a family member by index and for a utility
    // pattern by type.
    mFamilyCatalog->acquireFolder("PatternFamilies", PARI::CParameterPtr(), true);
    mUtilityCatalog->acquireFolder("Utility", PARI::CParameterPtr(), true);
}

void CUICSewControl::onDeinitialize(UICI::CUIConfirmationTokenPtr token)
{
    UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver::detachFromChannel();
    // Ends the listening for the fixed ids and for those of the history in one call each.
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToAllParameters(false);
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::listenToAllParameters(false);
    // With the entry, the flag and the category forgotten, the next start chooses a first category
    // again and does not take the old one as current.
    mSelectedEntry.reset();
    mCategoryInitialised = false;
    mStitchCategory = 0;
    detach(mMainCatalog.get());
    if (mPatternNumberText != nullptr)
        mPatternNumberText->removeTextCB(mPatternNumberCB.get());
    if (mRepeatCountText != nullptr)
        mRepeatCountText->removeTextCB(mRepeatCountCB.get());
    getContainer().deinitialize(std::move(token));
}

void CUICSewControl::onTerminate()
{
    // The sewing controller may still publish during shutdown: the receivers
    // that listen from construction on go before the models they notify.
    USSI::CMsgUSSSet::CMsgUSSSetReceiver::detachFromChannel();
    SWCI::CMsgSWCSelectPattern::CMsgSWCSelectPatternReceiver::detachFromChannel();
    SWCI::CMsgSWCStitchSnapShot::CMsgSWCStitchSnapShotReceiver::detachFromChannel();
    // Set before the models go. The message handlers for the selection lock, for selecting a
    // pattern and for the snapshot return at once when they see it, which covers a message already
    // on its way.
    mTerminated = true;
    releaseModels();
    getContainer().terminate();
}

// Gives up what listeners may hold or call. The two number texts and the category model are kept
// until the destructor, which drops them itself.
void CUICSewControl::releaseModels()
{
    UIF::dropReference(mSelectionTypeModel);
    UIF::dropReference(mCombiModifiedModel);
    UIF::dropReference(mPersonalStitchSelectedModel);
    UIF::dropReference(mFileActionModel);
    mHistory.reset();
    UIF::dropReference(mSelectedStitchModel);
    UIF::dropReference(mTutorialActiveModel);
    // The texts outlive the callbacks, so they have to forget them before the callbacks are
    // deleted.
    if (mPatternNumberText != nullptr && mPatternNumberCB)
        mPatternNumberText->removeTextCB(mPatternNumberCB.get());
    if (mRepeatCountText != nullptr && mRepeatCountCB)
        mRepeatCountText->removeTextCB(mRepeatCountCB.get());
    mPatternNumberCB.reset();
    mRepeatCountCB.reset();
    UIF::dropReference(mSaveProgressModel);
    UIF::dropReference(mSaveCombiValueModel);
}

// Gives an empty string when the chart is gone, as it is for part of the destructor.
const char* CUICSewControl::getStateName() const { return mSewChart ? mSewChart->activeName() : ""; }

// Hands the event to the chart's queue, so the state acts on it after the current step and not
// inside this call. A refused event raises an assertion.
void CUICSewControl::post(OMEvent* event)
{
    if (!mSewChart || !mSewChart->gen(event))
        TCSI::assertFailed(kSource, __LINE__);
}

// The screens' operations.

void CUICSewControl::escape() { post(new evUICSewEscape()); }
// Like its neighbours, this just posts. Whether anything happens depends on the active state, and
// a state that does not know the event ignores it.
void CUICSewControl::modeLoadNewCombination() { post(new evUICSewModeLoadNewCombination()); }
void CUICSewControl::modeOverwriteCombination() { post(new evUICSewModeOverwriteCombination()); }
void CUICSewControl::modeDeleteCombination() { post(new evUICSewModeDeleteCombination()); }
void CUICSewControl::removePattern() { post(new evUICSewRemovePattern()); }
void CUICSewControl::removeAllPatterns() { post(new evUICSewRemoveAllPatterns()); }
void CUICSewControl::removePatternFromPersonalProgram() { post(new evUICSewRemovePatternFromPersonalProgram()); }

void CUICSewControl::addPatternToPersonalProgram()
{
    // Tested before the event is posted, so with a full device no state is entered and no name is
    // asked for.
    if (isDeviceFull(getCatalog())) {
        sendStorageFull();
        return;
    }
    post(new evUICSewAddPatternToPersonalProgram());
}

// Translates the screens' file buttons into events. The kinds 4 and 6 both mean escape, and an
// unlisted kind does nothing. Kind 3 posts the event that removes the selected pattern of a
// combination, so it has an effect in combination mode.
void CUICSewControl::fileAction(std::int32_t kind)
{
    switch (kind) {
    case 1:
        post(new evUICSewBeginSave());
        break;
    case 2:
        post(new evUICSewSave());
        break;
    case 3:
        post(new evUICSewRemovePattern());
        break;
    case 5:
        post(new evUICSewBeginDelete());
        break;
    case 4:
    case 6:
        post(new evUICSewEscape());
        break;
    default:
        break;
    }
}

void CUICSewControl::setCombinationModified(bool modified)
{
    // An unchanged flag tells nobody, so a second change to the same combination causes no redraw.
    if (modified == mCombinationModified)
        return;
    // Stored before the listeners are told, because the model reads its value from here.
    mCombinationModified = modified;
    if (mCombiModifiedModel != nullptr)
        mCombiModifiedModel->notifyListeners();
    // A first change moves the file action to 1. Clearing the flag leaves the file action as it
    // stands; the states set it again on entry.
    if (modified)
        setFileAction(1);
}

void CUICSewControl::setFileAction(std::int32_t value)
{
    // Compared as integers, since the model keeps whole numbers, so an equal value does not go out
    // again. The model itself drops anything outside 0 to 2.
    if (mFileActionModel != nullptr && static_cast<std::int32_t>(mFileActionModel->getValue()) != value)
        mFileActionModel->setValue(static_cast<float>(value));
}

// A listener added twice is kept once and so told once. Removing one that is not in the list
// changes nothing, and the control does not own what it is given.
void CUICSewControl::registerListener(ISewControlCB* listener, bool add)
{
    if (listener == nullptr)
        return;
    if (add) {
        if (std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
            mListeners.push_back(listener);
        return;
    }
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

void CUICSewControl::setHistoryCapacity(std::int32_t count)
{
    if (mHistory)
        mHistory->setCapacity(count);
}

// The catalogue callback.

void CUICSewControl::visitEntry(const PCC::CCatalogNodePtr& entry) { post(new evUICSewSelectCatalogEntry(entry)); }

void CUICSewControl::visitFolder(const PCC::CCatalogNodePtr& folder)
{
    if (UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog())
        catalog->openFolder(folder);
    // In category 6 the main catalogue and the personal catalogue show the same content, so the
    // second follows into the folder. The comparison avoids opening it twice when the personal
    // catalogue is the attached one.
    if (mStitchCategory == 6 && mPersonalCatalog && mPersonalCatalog.get() != getCatalog())
        mPersonalCatalog->openFolder(folder);
}

// Brings the states that wait for a reader or a writer back to their selection state.
void CUICSewControl::onCatalogError() { post(new evUICSewError()); }

void CUICSewControl::onCatalogSuccess() { post(new evUICSewSuccess()); }

void CUICSewControl::onReaderReceived(SDDI::CDeviceCatalogReader* reader, const PCC::CCatalogNodePtr& node)
{
    // Nothing is loaded while the machine runs.
    if (mSelectionEnabled)
        post(new evUICSewLoadCombination(MMU::CRcPtr<SDDI::CDeviceCatalogReader>(reader), node));
    else
        post(new evUICSewError());
}

// Unlike a reader, a writer is passed on while the machine runs as well, so a save that has begun
// can finish.
void CUICSewControl::onWriterReceived(SDDI::CDeviceCatalogWriter* writer, const PCC::CCatalogNodePtr& node)
{
    post(new evUICSewSaveCombination(MMU::CRcPtr<SDDI::CDeviceCatalogWriter>(writer), node));
}

void CUICSewControl::onUniqueEntryName(const std::string& name) { post(new evUICSewUniqueEntryName(name)); }

// Attaching.

void CUICSewControl::attach(UICUtil::CUIStorageDeviceCatalog* catalog)
{
    if (catalog != nullptr)
        catalog->setCatalogCB(this);
}

void CUICSewControl::detach(UICUtil::CUIStorageDeviceCatalog* catalog)
{
    if (catalog == nullptr)
        return;
    // Clears the callback only if it is still this control's own, so a later owner is not cut off.
    if (catalog->getCatalogCB() == this)
        catalog->setCatalogCB(nullptr);
}

// Detaches first, so a call with the same catalogue on both sides leaves it attached. A null on
// either side is skipped.
void CUICSewControl::swapCallback(UICUtil::CUIStorageDeviceCatalog* from, UICUtil::CUIStorageDeviceCatalog* to)
{
    detach(from);
    attach(to);
}

void CUICSewControl::enterStoringFolder(UICUtil::CUIStorageDeviceCatalog* catalog)
{
    swapCallback(mMainCatalog.get(), catalog);
    // Without a highlight, saving makes a new entry until the user chooses one to overwrite.
    highlightNone(catalog);
}

void CUICSewControl::highlightNone(UICUtil::CUIStorageDeviceCatalog* catalog)
{
    // The catalogue's value is the index of its highlighted entry, and highlightedEntry() reads a
    // negative one as none.
    if (catalog != nullptr)
        catalog->setValue(-1);
}

// Messages.

void CUICSewControl::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter)
        return;
    const std::int32_t id = parameter->getId();
    // A message may carry a parameter that has no value; most cases below need one.
    const bool defined = parameter.hasValue();
    switch (id) {
    // The model looks the stitch up again whenever it is read, so telling its listeners is enough
    // to refresh it.
    case PARI::SEW_COMBINATION_ID:
        if (defined && !isCombinationMode() && mPersonalStitchSelectedModel != nullptr)
            mPersonalStitchSelectedModel->notifyListeners();
        break;
    // Becomes an event, so the mode changes between two steps and not within one. A message that
    // repeats the current mode changes nothing, since no state takes the event of its own mode.
    case PARI::SEW_MODE_IS_COMBINATION:
        if (defined) {
            if (flagOf(parameter))
                post(new evUICSewCombiMode());
            else
                post(new evUICSewSingleMode());
        }
        break;
    // Taken over without a value too: an undefined family then fails the holdsValue() tests and no
    // member is looked for.
    case PARI::SEW_PATTERN_FAMILY:
        mPatternFamily = parameter;
        break;
    case PARI::SEW_PATTERN_FAMILY_INDEX:
        mPatternFamilyIndex = parameter;
        break;
    case PARI::ZEL_UPPER_FEED_IS_ACTIVATED:
        if (defined)
            applyUpperFeedFilter(parameter);
        break;
    case PARI::SEW_PATTERN_SIBLING_INDEX:
        if (defined)
            applySiblingIndex(parameter);
        break;
    default:
        break;
    }
    // Marks the pattern's settings as changed. The entry is written later, when the drive stops,
    // so a run of changes leads to one history entry.
    if (!mHistoryPending && std::find(mHistoryIds.begin(), mHistoryIds.end(), id) != mHistoryIds.end())
        mHistoryPending = true;
}

void CUICSewControl::onMessage(const PARI::CMsgPARChangeParameter& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter)
        return;
    switch (parameter->getId()) {
    // In combination mode such a request counts as an unsaved change. In single mode there is no
    // combination to mark.
    case PARI::SEW_COMBINATION_MIRROR_HORIZONTAL:
    case PARI::SEW_PATTERN_MIRROR_HORIZONTAL:
    case PARI::SEW_PATTERN_MIRROR_VERTICAL:
    case PARI::SEW_CHANGE_PATTERN_OFFSET_X:
    case PARI::SEW_CHANGE_PATTERN_OFFSET_Y:
        if (isCombinationMode())
            setCombinationModified(true);
        break;
    // Looks for the member at once; the control's own index is replaced only when a member is
    // found.
    case PARI::SEW_PATTERN_FAMILY_INDEX:
        if (parameter.hasValue())
            selectFamilyIndex(parameter);
        break;
    default:
        break;
    }
}

void CUICSewControl::onMessage(const USSI::CMsgUSSSet& message)
{
    if (mTerminated)
        return;
    // While the machine runs, choosing is locked: the three browsed catalogues are disabled and
    // arriving readers are turned into errors. The family and utility catalogues stay enabled, as
    // the user does not choose in them.
    const bool active = message.mActivate;
    mSelectionEnabled = !active;
    for (UICUtil::CUIStorageDeviceCatalog* catalog :
        { mMainCatalog.get(), mCombinationCatalog.get(), mPersonalCatalog.get() })
        if (catalog != nullptr)
            catalog->setEnabled(!active);
    if (active) {
        // Made at the first drive start and then reused for later ones.
        if (!mDriveStartDelayer) {
            mDriveStartDelayer = std::make_unique<CDriveStartDelayer>(*this, OMReactive::getThread());
            mDriveStartDelayer->startBehavior();
        }
        if (!mDriveStartDelayer->gen(new evUICSewEscape()))
            TCSI::assertFailed(kSource, __LINE__);
    } else {
        // The end of the lock is told at once; only its start is delayed by the delayer.
        notifySelectionType();
    }
    notifyStitchCategory();
}

void CUICSewControl::onMessage(const UMSI::CMsgUMSDriveState& message)
{
    // Just the stopped state counts, when no further settings are expected to change during
    // sewing.
    if (message.mState != 0)
        return;
    if (mCombinationSnapshot)
        mCombinationSnapshot->onDriveStopped();
    // Of the states, selectPattern alone takes this event. In other states the pending mark stays
    // set and the next stop posts it again.
    if (mHistoryPending)
        post(new evUICSewAddPatternToHistory());
}

void CUICSewControl::onMessage(const SWCI::CMsgSWCSelectPattern& message)
{
    if (mTerminated)
        return;
    // Selection is unlocked first. Otherwise the reader of the chosen pattern would be answered
    // with an error in onReaderReceived().
    mSelectionEnabled = true;
    if (mMainCatalog)
        mMainCatalog->setEnabled(true);
    selectPatternByNumber(message.mNr);
}

// Ends the wait after an insert, a replacement or a removal; other states ignore the event.
void CUICSewControl::onMessage(const SWCI::CMsgSWCStitchSnapShot&)
{
    if (!mTerminated)
        post(new evUICSewCombinationChanged());
}

void CUICSewControl::notifySelectionType()
{
    // The models are dropped on termination and do not exist before create(), so the test for null
    // is needed here and in the next method.
    if (mSelectionTypeModel != nullptr)
        mSelectionTypeModel->notifyListeners();
}

void CUICSewControl::notifyStitchCategory()
{
    if (mStitchCategoryModel != nullptr)
        mStitchCategoryModel->notifyListeners();
}

void CUICSewControl::sendLoadNewCombination(const MMU::CRcPtr<SDDI::CDeviceCatalogReader>& reader)
{
    mLoadNewCombinationSender.send(reader.get());
}

void CUICSewControl::sendSaveCombination(const MMU::CRcPtr<SDDI::CDeviceCatalogWriter>& writer)
{
    mSaveCombinationSender.send(writer.get());
}

// Selection.

namespace {
    // Without a value it still names the property. The filters use this to lift a condition, and
    // the property sets use it to blank a stored picture or number.
    PARI::CParameterPtr makeParameter(std::int32_t id, PARI::CVariant* value = nullptr)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value));
    }
    PARI::CParameterPtr makeInt(std::int32_t id, std::int32_t value)
    {
        return makeParameter(id, new PARI::CVariant(value));
    }
    PARI::CParameterPtr makeBool(std::int32_t id, bool value) { return makeParameter(id, new PARI::CVariant(value)); }
    // A null node gives a null parameter, so callers need just holdsValue() and no test of the
    // node.
    PARI::CParameterPtr propertyOf(const PCC::CCatalogNodePtr& node, std::int32_t id)
    {
        return node ? node->getProperty(static_cast<PARI::PARAM_ID>(id)) : PARI::CParameterPtr();
    }
    bool holdsValue(const PARI::CParameterPtr& parameter) { return parameter && parameter.hasValue(); }
    std::string parentNameOf(const PCC::CCatalogNodePtr& entry)
    {
        const PCC::CCatalogNodePtr parent = entry ? entry->getParent() : PCC::CCatalogNodePtr();
        return parent ? parent->getName() : std::string();
    }
    // Climbs from the entry's parent to the topmost folder. For an entry in a folder below "Quilt"
    // it gives "Quilt"; for a null entry or one without a parent, an empty string.
    std::string rootNameOf(const PCC::CCatalogNodePtr& entry)
    {
        PCC::CCatalogNodePtr node = entry ? entry->getParent() : PCC::CCatalogNodePtr();
        while (node) {
            PCC::CCatalogNodePtr parent = node->getParent();
            if (!parent)
                return node->getName();
            node = parent;
        }
        return std::string();
    }
    bool equalsIgnoringCase(const std::string& a, const char* b)
    {
        const std::string other(b);
        // The sizes are compared first, so the second text is not read past its end. The casts are
        // needed because tolower() is undefined for negative char values.
        return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    }

    // The storage device of a stitch category in the main catalogue.
    const char* deviceOfCategory(std::int32_t category)
    {
        // Categories 8 and 15 are overlays and have no folder, so they give null like an unknown
        // number, and the caller then opens nothing.
        switch (category) {
        case 1:
            return "Practical";
        case 2:
            return "Decorative";
        case 3:
            return "SewAlphabets";
        case 4:
            return "Buttonhole";
        case 5:
            return "Quilt";
        case 6:
            return "Personal";
        case 7:
            return "MyCombination";
        case 9:
            return "VSR";
        case 10:
            return "VSR 3";
        case 11:
            return "SrcFeedDogBalanceStitches";
        case 12:
            return "SrcDurationRunStitches";
        case 13:
            return "PTFeedDogBalanceStitches";
        case 14:
            return "PTButtonhole";
        default:
            return nullptr;
        }
    }

    struct CCategoryDevice {
        std::int32_t category;
        const char* device;
    };
    // The folders a pattern number is looked for in, in this order.
    constexpr CCategoryDevice kNumberedFolders[]
        = { { 1, "Practical" }, { 4, "Buttonhole" }, { 5, "Quilt" }, { 2, "Decorative" } };

    // Searches through a catalogue of its own, so the one on the screen keeps its folder and
    // highlight. A device without a root holds nothing.
    bool holdsNode(const char* device, const PARI::CParameterPtr& property)
    {
        SDDI::CSynchronousStorageDeviceCatalog catalog(device);
        const PCC::CCatalogNodePtr root = catalog.getRoot();
        return root && catalog.findNodeByProperty(root, property);
    }

    constexpr std::int32_t kPersonalCategory = 6;
    constexpr std::int32_t kAlphabetCategory = 3;
    // This one and the next are selection types shown over another one, which waits in
    // mSavedSelectionType meanwhile. The 8 is used as a category number too, while 15 is the
    // category that opens selection type 5.
    constexpr std::int32_t kOverlaySelection = 5;
    constexpr std::int32_t kCategoryOverlay = 8;
    constexpr std::int32_t kOverlayCategory = 15;
    constexpr std::int32_t kPersonalFolderLimit = 99;
} // namespace

bool CUICSewControl::isCombinationMode() const
{
    // Read from the parameter each time, so it can already differ from the chart's mode while the
    // event for the change is still queued.
    const PARI::CParameterPtr mode = PARI::getParameter(PARI::SEW_MODE_IS_COMBINATION);
    return flagOf(mode);
}

// Opens the folder of a category in the main catalogue and returns the category before, which the
// overlay uses to find its way back. When the choice is ignored, the returned value is simply the
// unchanged category.
std::int32_t CUICSewControl::selectStitchCategory(
    std::int32_t category, const PARI::CParameterPtr& selection, bool report)
{
    const std::int32_t previous = mStitchCategory;
    // In a storing, deleting or family state the choice waits.
    if (!mMainCatalog || getCatalog() != mMainCatalog.get())
        return previous;
    // Set before the folder is acquired, because onFolderChanged() reads it to choose the
    // selection type.
    mStitchCategory = category;
    UICUtil::CUIStorageDeviceCatalog& main = *mMainCatalog;
    // Clears what an earlier category has set; the personal and combination folders then put their
    // own order and display back.
    main.setSortOrder(UICUtil::CUIStorageDeviceCatalog::kNoProperty, true);
    main.setFolderDisplayProperty(static_cast<std::uint8_t>(PARI::ZEL_CATALOG_NODE_NAME));
    if (const char* device = deviceOfCategory(category)) {
        const bool built = CUICSewSettings::screensBuilt;
        if (category == kPersonalCategory) {
            main.setFolderDisplayProperty(static_cast<std::uint8_t>(PARI::SEW_PATTERN_ID));
            if (built)
                main.setSortOrder(PARI::ZEL_CATALOG_NODE_INDEX, false);
            else
                main.setSortOrder(PARI::SEW_COMBINATION_NUMBER, true);
        } else if (category == 7) {
            main.setSortOrder(PARI::ZEL_CATALOG_NODE_INDEX, !built);
        }
        main.acquireFolder(device, selection, report);
    } else if (category == kOverlayCategory) {
        // No folder is opened for this category; it just brings up the overlay. Category 8 does
        // not even do that here and is merely stored and told.
        setSelectionType(kOverlaySelection);
    }
    notifyStitchCategory();
    return previous;
}

// Changes the type while respecting the overlays; 0 means back to the saved type. From type 1,
// asking for 5 saves 1 and shows 5, asking for 3 then replaces the saved 1 with 3, and asking for
// 0 shows 3.
void CUICSewControl::setSelectionType(std::int32_t type)
{
    // Before the screens are built, asking for the open overlay again closes it. Afterwards the
    // same request changes nothing.
    if (type == kOverlaySelection && mSelectionType == kOverlaySelection && !CUICSewSettings::screensBuilt)
        type = 0;
    if (type == mSelectionType)
        return;
    if (type != 0) {
        if (mSelectionType == kOverlaySelection) {
            // While the overlay is up, a new type is remembered and appears when it closes, so a
            // folder change underneath does not close it.
            mSavedSelectionType = type;
            return;
        }
        if (type == kOverlaySelection) {
            mSavedSelectionType = mSelectionType;
        } else if (mSelectionType == kCategoryOverlay) {
            mSavedSelectionType = type;
            return;
        }
    } else {
        type = mSavedSelectionType;
    }
    mSelectionType = type;
    notifySelectionType();
}

// Has no special meaning for 0 or 5 and takes the type as it is. With an overlay up, it too only
// replaces the saved type.
void CUICSewControl::setSelectionTypeDirect(std::int32_t type)
{
    if (type == mSelectionType)
        return;
    if (mSelectionType == kOverlaySelection || mSelectionType == kCategoryOverlay) {
        mSavedSelectionType = type;
        return;
    }
    mSelectionType = type;
    notifySelectionType();
}

void CUICSewControl::selectInitialCategory(std::int32_t category, bool force)
{
    // A screen that opens again with its own category leaves the folder and the chosen pattern
    // alone.
    if (mCategoryInitialised && category == mStitchCategory)
        return;
    mCategoryInitialised = true;
    // In combination mode a category is opened if none is open yet, and no entry is preselected,
    // since selecting one would insert it.
    if (isCombinationMode()) {
        if (mStitchCategory == 0)
            selectStitchCategory(category, PARI::CParameterPtr(), false);
        return;
    }
    // A pattern that is already selected wins over the first entry of the category, unless the
    // caller insists.
    if (mSelectedEntry && !force)
        return;
    // With nothing selected, the entry with node index 1 is asked for.
    selectStitchCategory(category, makeInt(PARI::ZEL_CATALOG_NODE_INDEX, 1), true);
}

void CUICSewControl::chooseFirstSingleModeCategory()
{
    // Works once until the control is deinitialised, so switching modes back and forth does not
    // replace the user's pattern.
    if (mCategoryInitialised)
        return;
    mCategoryInitialised = true;
    // Asked again although the chart is on its way to single mode, because the parameter may have
    // changed since the event was queued.
    if (isCombinationMode()) {
        if (mStitchCategory == 0)
            selectStitchCategory(1, PARI::CParameterPtr(), false);
    } else if (!mSelectedEntry) {
        selectStitchCategory(1, makeInt(PARI::ZEL_CATALOG_NODE_INDEX, 1), true);
    }
}

// The folders are tried in a fixed order, so a number present in two of them is taken from the
// earlier one: Practical, Buttonhole, Quilt, Decorative.
bool CUICSewControl::selectPatternByNumber(std::int32_t number)
{
    const PARI::CParameterPtr selection = makeInt(PARI::SEW_COMBINATION_NUMBER, number);
    for (const CCategoryDevice& folder : kNumberedFolders) {
        if (!holdsNode(folder.device, selection))
            continue;
        selectStitchCategory(folder.category, selection, true);
        // The typed digits disappear once a folder has the number; otherwise the text shows
        // question marks and the current category stays.
        if (mPatternNumberText != nullptr)
            mPatternNumberText->clear();
        return true;
    }
    if (mPatternNumberText != nullptr)
        mPatternNumberText->setText("???");
    return false;
}

bool CUICSewControl::selectPatternByProperty(const PARI::CParameterPtr& property, bool report)
{
    if (!property)
        return false;
    std::int32_t category = 0;
    for (const CCategoryDevice& folder : kNumberedFolders)
        if (holdsNode(folder.device, property)) {
            category = folder.category;
            break;
        }
    // The personal folder is asked through the control's own catalogue and after the numbered
    // folders, so a built-in pattern wins over a stored copy with the same property.
    if (category == 0 && mPersonalCatalog && mPersonalCatalog->selectNodeByProperty(property, false))
        category = kPersonalCategory;
    if (category == 0 && holdsNode("SewAlphabets", property))
        category = kAlphabetCategory;
    if (category == 0)
        return false;
    selectStitchCategory(category, property, report);
    return true;
}

void CUICSewControl::onFolderChanged(const PCC::CCatalogNodePtr& folder)
{
    // An entry or a null node gives no folder here, which makes the cast valid and leads to the
    // later branches.
    auto* asFolder = folder && !folder->isEntry() ? static_cast<PCC::CCatalogFolder*>(folder.get()) : nullptr;
    // The first match decides: subfolders give type 3, the alphabet category 4, the two banner
    // folders 7 and anything else 1. An alphabet folder that still has subfolders therefore shows
    // 3.
    if (asFolder != nullptr && asFolder->hasFolderChild())
        setSelectionTypeDirect(3);
    else if (mStitchCategory == kAlphabetCategory)
        setSelectionTypeDirect(4);
    else if (folder
        && (equalsIgnoringCase(folder->getName(), "23_BannerStitches")
            || equalsIgnoringCase(folder->getName(), "23_BannerStitches large")))
        setSelectionType(7);
    else
        setSelectionType(1);
    // What follows only puts the highlight back on the selected pattern, which combination mode
    // does not have.
    if (isCombinationMode() || !mSelectedEntry || !mMainCatalog)
        return;
    // The object id finds the very entry. Failing that, the family finds a relative, for a folder
    // that lists the pattern under another node.
    const PARI::CParameterPtr objectId = propertyOf(mSelectedEntry, PARI::ZEL_PERSISTENT_OBJECT_ID);
    if (holdsValue(objectId) && mMainCatalog->selectNodeInFolder(objectId, false))
        return;
    if (holdsValue(mPatternFamily))
        mMainCatalog->selectNodeInFolder(mPatternFamily, false);
}

void CUICSewControl::reselectCategoryOfSelectedEntry()
{
    struct CRoot {
        const char* name;
        std::int32_t category;
    };
    static constexpr CRoot kRoots[] = { { "Practical", 1 }, { "Buttonhole", 4 }, { "Quilt", 5 }, { "Decorative", 2 },
        { "Personal", 6 }, { "SewAlphabets", 3 } };
    // The category follows from the topmost folder of the entry. A root outside the table, such as
    // the combinations, leaves the category as it is. The object id puts the highlight back on the
    // same entry.
    const std::string root = rootNameOf(mSelectedEntry);
    for (const CRoot& candidate : kRoots)
        if (root == candidate.name) {
            selectStitchCategory(candidate.category, propertyOf(mSelectedEntry, PARI::ZEL_PERSISTENT_OBJECT_ID), false);
            return;
        }
}

void CUICSewControl::setCombinationModeFilter(bool on)
{
    // Switching off passes the parameter without a value, not with false: false would ask for the
    // patterns that are not allowed in combinations.
    const PARI::CParameterPtr filter = on ? makeBool(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, true)
                                          : makeParameter(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE);
    if (mMainCatalog)
        mMainCatalog->setFilterParameter(filter);
    if (mPersonalCatalog)
        mPersonalCatalog->setFilterParameter(filter);
    if (mHistory)
        mHistory->setPropertyFilter(filter);
}

void CUICSewControl::applyUpperFeedFilter(const PARI::CParameterPtr& parameter)
{
    // Here the filter value is false on purpose, since it keeps the patterns without sideway
    // motion. It names another property than the combination filter, so each has its own
    // condition.
    const bool on = flagOf(parameter);
    // With the upper feed, patterns that move sideways are hidden.
    const PARI::CParameterPtr filter = on ? makeBool(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, false)
                                          : makeParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION);
    if (mMainCatalog)
        mMainCatalog->setFilterParameter(filter);
    if (mPersonalCatalog)
        mPersonalCatalog->setFilterParameter(filter);
    if (mHistory)
        mHistory->setPropertyFilter(filter);
}

// Keeps the chosen size when another pattern of the same folder is loaded. Suppose 2 is stored:
// loading brings a change to 0, which is answered by sending 2, and the change to 2 that follows
// is stored as usual.
void CUICSewControl::applySiblingIndex(const PARI::CParameterPtr& parameter)
{
    if (mPatternSizeHelper.restoreSibling) {
        mPatternSizeHelper.sendInt(PARI::SEW_PATTERN_SIBLING_INDEX, mPatternSizeHelper.storedSiblingIndex);
        // Cleared after one answer, or the message caused by the value just sent would be answered
        // again without end.
        mPatternSizeHelper.restoreSibling = false;
        return;
    }
    PARI::readIntValue(PARI::definedValue(parameter), PARI::SEW_PATTERN_SIBLING_INDEX,
        mPatternSizeHelper.storedSiblingIndex, &getTraceArea());
}

// First narrows the family catalogue to one family and then looks for the index in it. The filter
// stays set afterwards and is replaced by the next call. A family or an index without a value
// finds nothing.
PCC::CCatalogNodePtr CUICSewControl::findFamilyMember(
    const PARI::CParameterPtr& family, const PARI::CParameterPtr& index)
{
    if (!mFamilyCatalog || !holdsValue(family) || !holdsValue(index))
        return PCC::CCatalogNodePtr();
    mFamilyCatalog->setFilterProperty(family);
    return mFamilyCatalog->selectNodeInFolder(index, false);
}

void CUICSewControl::selectFamilyIndex(const PARI::CParameterPtr& index)
{
    const PCC::CCatalogNodePtr member = findFamilyMember(mPatternFamily, index);
    if (!member) {
        traceText(
            TCSI::eTraceError, "CUICSewControl: Pattern for SEW_PATTERN_FAMILY and SEW_PATTERN_FAMILY_INDEX not found");
        return;
    }
    // Taken over only after a member was found, so a wrong request leaves the last good index in
    // place.
    mPatternFamilyIndex = index;
    // The state decides what this means: in single mode the member is loaded, in combination mode
    // it replaces the selected pattern.
    post(new evUICSewSelectFamilyEntry(member));
}

void CUICSewControl::chooseInSingleMode(const PCC::CCatalogNodePtr& entry)
{
    if (!entry)
        return;
    // Personal entries carry their own stored settings, so they skip the family lookup and are
    // loaded as they are.
    if (mStitchCategory != kPersonalCategory) {
        const std::string parentName = parentNameOf(entry);
        mPatternSizeHelper.noteName(parentName);
        mPatternFamily = propertyOf(entry, PARI::SEW_PATTERN_FAMILY);
        if (holdsValue(mPatternFamily) && holdsValue(mPatternFamilyIndex)) {
            std::string& remembered = CUICSewSettings::singleModeFamilyFolder;
            // The index is kept within a folder and starts at 0 in another. With folder A
            // remembered and index 3, an entry of A is looked up with 3 and an entry of B with 0.
            const PARI::CParameterPtr index = !remembered.empty() && remembered != parentName
                ? makeInt(PARI::SEW_PATTERN_FAMILY_INDEX, 0)
                : mPatternFamilyIndex;
            remembered = parentName;
            if (const PCC::CCatalogNodePtr member = findFamilyMember(mPatternFamily, index)) {
                // Noted here because loadFamilyPattern() does not do it: the selected entry stays
                // the one chosen in the folder and not the family member that is loaded for it.
                mSelectedEntry = entry;
                mHistoryPending = true;
                if (mHistory)
                    mHistory->locateEntry(entry);
                if (mSelectedStitchModel != nullptr)
                    mSelectedStitchModel->setEntry(entry);
                post(new evUICSewSelectFamilyEntry(member));
                return;
            }
        }
    }
    // Reached for entries without a family, without a known index or without a matching member;
    // their reader leads to loadSinglePattern().
    openEntryReader(entry);
}

void CUICSewControl::chooseInCombiMode(const PCC::CCatalogNodePtr& entry)
{
    if (!entry)
        return;
    const std::string parentName = parentNameOf(entry);
    mPatternSizeHelper.noteName(parentName);
    // Kept in a local variable: in combination mode the control's own family changes when the
    // pattern is really inserted, which the limit may still prevent.
    const PARI::CParameterPtr family = propertyOf(entry, PARI::SEW_PATTERN_FAMILY);
    if (holdsValue(family)) {
        std::string& remembered = CUICSewSettings::combiModeFamilyFolder;
        if (holdsValue(mPatternFamilyIndex)) {
            // The same rule as in single mode, but with a folder name of its own, so the two modes
            // do not reset each other's index.
            const PARI::CParameterPtr index = !remembered.empty() && remembered != parentName
                ? makeInt(PARI::SEW_PATTERN_FAMILY_INDEX, 0)
                : mPatternFamilyIndex;
            remembered = parentName;
            if (const PCC::CCatalogNodePtr member = findFamilyMember(family, index)) {
                post(new evUICSewInsertFamilyEntry(member));
                return;
            }
        }
        // Remembered even when no index is known, so the next choice can tell whether the folder
        // has changed.
        remembered = parentName;
    }
    openEntryReader(entry);
}

void CUICSewControl::loadSinglePattern(
    const MMU::CRcPtr<SDDI::CDeviceCatalogReader>& reader, const PCC::CCatalogNodePtr& entry)
{
    mPatternFamily = propertyOf(entry, PARI::SEW_PATTERN_FAMILY);
    // From here on this entry is the source for storing, for the history and for the highlight
    // after a folder change.
    mSelectedEntry = entry;
    if (mSelectedStitchModel != nullptr)
        mSelectedStitchModel->setEntry(entry);
    mHistoryPending = true;
    if (mHistory)
        mHistory->locateEntry(entry);
    sendLoadNewCombination(reader);
    // Comes after the load has been sent, so the stored settings are applied to the new pattern
    // and not overwritten by its loading.
    if (mHistory)
        mHistory->applyStoredSettingsOnce();
    // A freshly loaded pattern is the numbered one again, which matters to createPersonalEntry().
    mEditedInStitchEditor = false;
    notifyListeners(mSelectedEntry);
}

void CUICSewControl::notifyListeners(const PCC::CCatalogNodePtr& entry)
{
    // A listener may unregister itself while it is told.
    const std::vector<ISewControlCB*> listeners = mListeners;
    // Runs over the copy but looks each listener up in the live list, so one removed by an earlier
    // listener is skipped. One added during the round is first told at the next selection.
    for (ISewControlCB* listener : listeners)
        if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end())
            listener->onPatternSelected(entry);
}

// Shorter than loadSinglePattern(), since the entry, the history mark and the stitch model were
// set when the pattern was chosen.
void CUICSewControl::loadFamilyPattern(
    const MMU::CRcPtr<SDDI::CDeviceCatalogReader>& reader, const PCC::CCatalogNodePtr& entry)
{
    mPatternFamily = propertyOf(entry, PARI::SEW_PATTERN_FAMILY);
    sendLoadNewCombination(reader);
}

void CUICSewControl::replaceWithFamilyPattern(
    const MMU::CRcPtr<SDDI::CDeviceCatalogReader>& reader, const PCC::CCatalogNodePtr& entry)
{
    setCombinationModified(true);
    mPatternFamily = propertyOf(entry, PARI::SEW_PATTERN_FAMILY);
    // An index of -1 says that no pattern is known to be selected, for instance without a
    // snapshot.
    const std::int32_t selected = mCombinationSnapshot ? mCombinationSnapshot->getSelectedPatternIndex() : -1;
    mReplaceSender.send(reader.get(), selected);
}

void CUICSewControl::insertIntoCombination(
    const MMU::CRcPtr<SDDI::CDeviceCatalogReader>& reader, const PCC::CCatalogNodePtr& entry, EInsert variant)
{
    // The control's own limit is the default, which the parameter replaces where it has a value.
    std::int32_t limit = mMaxCombinationSize;
    PARI::getIntParameterValue(PARI::ZEL_MAX_COMBINATION_SIZE, limit);
    // The highest index is one less than the number of patterns. With a limit of 70, a highest
    // index of 68 still allows an insert and 69 does not; an empty combination has -1.
    const std::int32_t highest = mCombinationSnapshot ? mCombinationSnapshot->getHighestPatternIndex() : -1;
    // The limit may come from outside, down to the 32-bit end.
    if (static_cast<std::int64_t>(highest) + 1 >= limit)
        return;
    // Starts from the selected pattern. Inserting before it steps back by one, so 2 becomes 1 and
    // 0 becomes -1. With nothing selected the step would give -2, which the lower bound turns into
    // -1.
    std::int32_t position = mCombinationSnapshot ? mCombinationSnapshot->getSelectedPatternIndex() : -1;
    if (mCombinationSnapshot && mCombinationSnapshot->isInsertBefore())
        --position;
    position = std::max(position, -1);
    setCombinationModified(true);
    // A utility pattern belongs to no family, so the family of the last real pattern is kept.
    if (variant != EInsert::Utility)
        mPatternFamily = propertyOf(entry, PARI::SEW_PATTERN_FAMILY);
    mLoadAndInsertSender.send(reader.get(), position);
    // Only a pattern taken directly from its entry gets stored settings; a family or utility
    // pattern goes in as read.
    if (variant == EInsert::History && mHistory)
        mHistory->applyStoredSettingsOnce();
}

void CUICSewControl::selectUtilityEntry(const PARI::CParameterPtr& patternType)
{
    // The callback moves before the reader is requested, so the answer comes to the control. The
    // exit action of the waiting state moves it back.
    swapCallback(mMainCatalog.get(), mUtilityCatalog.get());
    const PCC::CCatalogNodePtr found = mUtilityCatalog && patternType
        ? mUtilityCatalog->selectNodeInFolder(patternType, false)
        : PCC::CCatalogNodePtr();
    if (found)
        openEntryReader(found);
    else
        post(new evUICSewError());
}

// Used as the transition step of the three family states. Each of them returns the callback from
// the family catalogue in its exit action.
void CUICSewControl::openFamilyMember(const PCC::CCatalogNodePtr& member)
{
    swapCallback(mMainCatalog.get(), mFamilyCatalog.get());
    openEntryReader(member);
}

void CUICSewControl::removeSelectedPattern()
{
    if (!mCombinationSnapshot)
        return;
    const std::int32_t selected = mCombinationSnapshot->getSelectedPatternIndex();
    // Without a selected pattern nothing is sent, which also keeps the index -1 away from
    // removePattern(), where it stands for the whole combination.
    if (selected < 0)
        return;
    // Removing the only pattern leaves nothing to differ from.
    setCombinationModified(mCombinationSnapshot->getHighestPatternIndex() != 0);
    mCombinationSnapshot->removePattern(selected);
}

void CUICSewControl::addToHistory()
{
    if (mHistory)
        mHistory->addEntry(mSelectedEntry);
    // Cleared even without a history, or each drive stop would post the event again.
    mHistoryPending = false;
}

// Storing.

bool CUICSewControl::isDeviceFull(UICUtil::CUIStorageDeviceCatalog* catalog) const
{
    // Without a catalogue or its free-space model the device does not count as full, so an unknown
    // state does not block saving.
    UICUtil::CModelDeviceFreeSpacePercentage* space = catalog != nullptr ? catalog->getFreeSpaceModel() : nullptr;
    return space != nullptr && space->getValue() <= 0;
}

void CUICSewControl::sendStorageFull()
{
    mMessageBoxSender.send(1, std::string("Not enough free Storage-Space! Design cannot be saved!"));
}

// Shows the entry's picture in a message box and returns whether the user agreed. The box is
// answered before the call returns, so callers can go straight on.
bool CUICSewControl::confirmWithPicture(std::int32_t boxType, const PCC::CCatalogNodePtr& entry)
{
    const PARI::CParameterPtr picture = propertyOf(entry, PARI::ZEL_THUMBNAIL);
    // An entry without a picture (mostly an empty slot) goes on at once.
    if (!holdsValue(picture))
        return true;
    // The box gets a copy of its own, apart from the picture stored with the entry.
    const PARI::CParameterPtr copy(picture->clone());
    return UICUtil::IUIWinMsgBox::showMsgBox(boxType, entry->getName(), copy, nullptr, std::string())
        == UICUtil::IUIWinMsgBox::kResultConfirmed;
}

// Does not return null: an empty combination, or one that cannot be drawn, gives a picture
// parameter without a value. Callers can put it into a property set unchecked, and it blanks an
// old picture there.
PARI::CParameterPtr CUICSewControl::combinationPicture()
{
    PARI::CParameterPtr picture;
    if (mCombinationSnapshot && mCombinationSnapshot->getHighestPatternIndex() >= 0)
        picture = mCombinationSnapshot->renderThumbnail(
            CUICSewSettings::combinationThumbnailWidth, CUICSewSettings::combinationThumbnailHeight, true, false, true);
    if (!picture)
        picture = makeParameter(PARI::ZEL_THUMBNAIL);
    return picture;
}

PARI::CParameterPtr CUICSewControl::patternPicture()
{
    const std::int32_t width = CUICSewSettings::patternThumbnailWidth;
    const std::int32_t height = CUICSewSettings::patternThumbnailHeight;
    // Returns null, unlike combinationPicture(), so callers have to test the result and can leave
    // a stored picture in place.
    if (width <= 0 || height <= 0 || !mCombinationSnapshot)
        return PARI::CParameterPtr();
    IUICSewStitchSnapshot* preview
        = mCombinationSnapshot->getPatternSnapshot(mCombinationSnapshot->getSelectedPatternIndex());
    // Falls back to the picture of the whole combination when the selected pattern has no snapshot
    // of its own.
    if (preview == nullptr)
        preview = mCombinationSnapshot.get();
    return preview->renderHistoryThumbnail(width, height);
}

CUICSewControl::TPropertySet CUICSewControl::combinationProperties()
{
    TPropertySet properties(new SDDI::CPropertySet());
    properties->insert(combinationPicture().get());
    return properties;
}

// The picture depends on the state: the combination while one is being stored, the pattern while a
// single one is, and none otherwise.
PARI::CParameterPtr CUICSewControl::getEntryThumbnail()
{
    if (!mSewChart)
        return PARI::CParameterPtr();
    if (mSewChart->mChart->saveCombi.isActive())
        return combinationPicture();
    if (mSewChart->mChart->saveSingle.isActive())
        return patternPicture();
    return PARI::CParameterPtr();
}

PARI::CParameterPtr CUICSewControl::getPreviewThumbnail(const std::string&, const PCC::CCatalogNodePtr&)
{
    // An entry without a picture of its own shows what the save would store.
    return getEntryThumbnail();
}

namespace {
    PCC::CCatalogNodePtr highlightedEntry(UICUtil::CUIStorageDeviceCatalog* catalog)
    {
        if (catalog == nullptr)
            return PCC::CCatalogNodePtr();
        // A negative value means that nothing is highlighted; the index is not passed on then.
        const auto index = static_cast<std::int32_t>(catalog->getValue());
        return index >= 0 ? catalog->getNodeAt(index) : PCC::CCatalogNodePtr();
    }
    bool isPlaceholder(const PCC::CCatalogNodePtr& node)
    {
        // A placeholder is the blank slot offered for a new entry. It can be highlighted but holds
        // nothing to overwrite.
        return node && node->hasFlag(UICUtil::CUIStorageDeviceCatalog::kPlaceholderFlag);
    }
} // namespace

// Decides between a new entry and an overwrite by what is highlighted. Nothing highlighted or the
// blank slot leads to a new name; a real entry needs the user's consent. Either way the data
// follows later, when the writer arrives.
void CUICSewControl::storeCombination()
{
    UICUtil::CUIStorageDeviceCatalog* catalog = mCombinationCatalog.get();
    if (isDeviceFull(catalog)) {
        sendStorageFull();
        return;
    }
    const PCC::CCatalogNodePtr entry = highlightedEntry(catalog);
    if (!entry) {
        mSaveProgressModel->setValue(1);
        makeUniqueEntryName();
        return;
    }
    if (isPlaceholder(entry)) {
        mSaveProgressModel->setValue(1);
        makeUniqueEntryName();
    } else {
        // A refusal leaves the progress at 0 and just clears the highlight, so the state stays
        // ready for another choice.
        if (confirmWithPicture(12, entry)) {
            const TPropertySet properties = combinationProperties();
            mSaveProgressModel->setValue(1);
            overwriteEntry(entry, properties.get());
        }
        highlightNone(catalog);
    }
    // The blank slot has served its purpose once a choice has been made and is taken out of the
    // list.
    catalog->setOptions(UICUtil::CUIStorageDeviceCatalog::kBlankFirst, false);
}

void CUICSewControl::createCombinationEntry(const std::string& name)
{
    // The temporary property set lives until the call has returned, so passing its plain pointer
    // is valid for that long.
    createEntry(name, combinationProperties().get());
}

void CUICSewControl::storeSinglePattern()
{
    UICUtil::CUIStorageDeviceCatalog* catalog = mPersonalCatalog.get();
    if (isDeviceFull(catalog)) {
        sendStorageFull();
        return;
    }
    const PCC::CCatalogNodePtr entry = highlightedEntry(catalog);
    // The two cases for a new entry fall together here, since the personal folder needs no
    // clearing up of the blank slot.
    if (!entry || isPlaceholder(entry)) {
        mSaveProgressModel->setValue(1);
        makeUniqueEntryName();
        return;
    }
    if (confirmWithPicture(12, entry)) {
        const TPropertySet properties(new SDDI::CPropertySet(entry->getProperties()));
        const PARI::CParameterPtr picture = patternPicture();
        // Without a picture the one copied with the entry's properties is kept.
        if (picture)
            properties->insert(picture.get());
        mSaveProgressModel->setValue(1);
        overwriteEntry(entry, properties.get());
    }
    highlightNone(catalog);
}

void CUICSewControl::createPersonalEntry(const std::string& name, bool singleVariant)
{
    // The error brings savePattern back to the selection; there is no pattern whose properties
    // could be stored.
    if (!mSelectedEntry) {
        post(new evUICSewError());
        return;
    }
    // Works on a copy, so the changes below do not touch the selected entry itself.
    const TPropertySet properties(new SDDI::CPropertySet(mSelectedEntry->getProperties()));
    // A pattern edited in the stitch editor is no longer the numbered one.
    if (singleVariant && mEditedInStitchEditor)
        properties->insert(makeParameter(PARI::SEW_COMBINATION_NUMBER).get());
    const PARI::CParameterPtr picture = patternPicture();
    if (picture)
        properties->insert(picture.get());
    // The stored pattern may be used in combinations only while no length control mode is set.
    // This overrides the flag copied from the source entry.
    const bool noLengthControl = !holdsValue(PARI::getParameter(PARI::SEW_LENGTH_CONTROL_MODE));
    properties->insert(makeBool(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, noLengthControl).get());
    createEntry(name, properties.get());
}

// Runs as the entry step of savePattern and has to end in a name request or an error; otherwise
// that state would wait without reason.
void CUICSewControl::addPatternToPersonalFolder()
{
    if (!mSelectedEntry) {
        post(new evUICSewError());
        return;
    }
    // Compared with the catalogue's highest index. With indexes from 0, a value of 99 stands for
    // 100 entries.
    if (mPersonalCatalog && mPersonalCatalog->getMax() >= kPersonalFolderLimit) {
        mMessageBoxSender.send(1, std::string("More than 100 Designs in Folder! Design cannot be saved!"));
        post(new evUICSewError());
        return;
    }
    makeUniqueEntryName();
}

void CUICSewControl::removeFromPersonalFolder()
{
    // The entry highlighted in the personal folder goes first; without one, the selected pattern
    // is meant.
    PCC::CCatalogNodePtr entry = highlightedEntry(mPersonalCatalog.get());
    if (!entry)
        entry = mSelectedEntry;
    if (!entry || !mPersonalCatalog)
        return;
    // The personal folder is attached just for the deletion, because selectPattern works with the
    // main catalogue. The swap afterwards restores that.
    attach(mPersonalCatalog.get());
    deleteEntry(entry->getName());
    swapCallback(mPersonalCatalog.get(), mMainCatalog.get());
}

void CUICSewControl::deleteHighlightedEntry(UICUtil::CUIStorageDeviceCatalog* catalog)
{
    const PCC::CCatalogNodePtr entry = highlightedEntry(catalog);
    // Nothing highlighted or a refusal ends here and keeps the highlight, so the user can still
    // see what was meant.
    if (!entry || !confirmWithPicture(7, entry))
        return;
    deleteEntry(entry->getName());
    highlightNone(catalog);
}

void CUICSewControl::deleteChosenCombination(const PCC::CCatalogNodePtr& entry)
{
    if (entry && confirmWithPicture(7, entry))
        deleteEntry(entry->getName());
    // The highlight goes after a refusal too, so choosing the same entry once more counts as a new
    // choice.
    highlightNone(getCatalog());
}

// Keeps the slot and writes a picture parameter without a value into it, whereas
// deleteChosenCombination() removes the entry from the catalogue.
void CUICSewControl::emptyChosenCombination(const PCC::CCatalogNodePtr& entry)
{
    if (entry && confirmWithPicture(7, entry)) {
        const TPropertySet properties(new SDDI::CPropertySet());
        properties->insert(makeParameter(PARI::ZEL_THUMBNAIL).get());
        changeEntry(entry, properties.get(), true);
    }
    highlightNone(getCatalog());
}

// Checks the chosen slot and then asks for consent. If the slot is refused or the user declines,
// an escape closes the whole group; after consent the group stays open until the writer has come.
void CUICSewControl::overwriteChosenCombination(const PCC::CCatalogNodePtr& entry)
{
    if (!entry)
        return;
    const PARI::CParameterPtr readOnly = propertyOf(entry, PARI::ZEL_CATALOG_IS_READ_ONLY);
    if (holdsValue(readOnly)) {
        // Collected in a flag instead of returning at once, so that a full device and a read-only
        // slot are both reported.
        bool refused = false;
        if (isDeviceFull(getCatalog())) {
            sendStorageFull();
            refused = true;
        }
        if (flagOf(readOnly)) {
            traceText(TCSI::eTraceError, "Combination cant be overwritten - it is read only!");
            UICUtil::IUIWinMsgBox::showMsgBox(
                0, "Cant Overwrite Combination - it is read only!", PARI::CParameterPtr(), nullptr, std::string());
            refused = true;
        }
        if (refused) {
            post(new evUICSewEscape());
            return;
        }
    }
    if (confirmWithPicture(7, entry))
        overwriteEntry(entry, combinationProperties().get());
    else
        post(new evUICSewEscape());
}

void CUICSewControl::storeFurtherCombination()
{
    UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
    if (isDeviceFull(catalog)) {
        sendStorageFull();
        return;
    }
    const PCC::CCatalogNodePtr entry = highlightedEntry(catalog);
    // Only an agreed overwrite of a real entry ends here. No highlight, the blank slot or a
    // refusal goes on to a new entry with a unique name.
    if (entry && !isPlaceholder(entry) && confirmWithPicture(7, entry)) {
        overwriteEntry(entry, combinationProperties().get());
        return;
    }
    makeUniqueEntryName();
}

void CUICSewControl::askUniqueNameUnlessFull()
{
    if (isDeviceFull(getCatalog()))
        sendStorageFull();
    else
        makeUniqueEntryName();
}

void CUICSewControl::removeAllPatternsConfirmed()
{
    const PARI::CParameterPtr picture = mCombinationSnapshot
        ? mCombinationSnapshot->renderThumbnail(
            CUICSewSettings::combinationThumbnailWidth, CUICSewSettings::combinationThumbnailHeight, true, true, true)
        : PARI::CParameterPtr();
    // The box works without a picture, so removal is possible without a snapshot as well.
    if (UICUtil::IUIWinMsgBox::showMsgBox(7, std::string(), picture, nullptr, std::string())
        != UICUtil::IUIWinMsgBox::kResultConfirmed)
        return;
    // An empty combination has nothing left to save, so the flag is cleared before the patterns
    // go. The index -1 below stands for the whole combination.
    setCombinationModified(false);
    if (mCombinationSnapshot)
        mCombinationSnapshot->removePattern(-1);
}

// Models and actions.

void CUICSewControl::CModelFileAction::setValue(float value)
{
    // The integer part counts: 2.5 is 2.
    const auto next = static_cast<std::int32_t>(value);
    // A value out of range or equal to the current one is dropped without telling anyone. As the
    // cast cuts towards zero, -0.5 counts as 0 and is accepted.
    if (next < 0 || next > 2 || next == mValue)
        return;
    mValue = next;
    notifyListeners();
}

float CUICSewControl::CModelIsCombiModified::getValue() { return mControl->mCombinationModified ? 1.0F : 0.0F; }

// Looks the selected entry up in the personal folder by its object id at each read and keeps no
// result, so a stored or deleted entry shows up without further care. No entry or no id gives 0.
float CUICSewControl::CModelIsPersonalStitchSelected::getValue()
{
    if (!mControl->mSelectedEntry || !mControl->mPersonalCatalog)
        return 0;
    const PARI::CParameterPtr objectId = propertyOf(mControl->mSelectedEntry, PARI::ZEL_PERSISTENT_OBJECT_ID);
    if (!holdsValue(objectId))
        return 0;
    return mControl->mPersonalCatalog->selectNodeInFolder(objectId, false) ? 1.0F : 0.0F;
}

float CUICSewControl::CModelPatternSelectionType::getValue() { return static_cast<float>(mControl->mSelectionType); }

bool CUICSewControl::CModelPatternSelectionType::isEnabled()
{
    // Selection type 6 blocks the choice even while the machine stands still.
    return mControl->mSelectionEnabled && mControl->mSelectionType != 6;
}

void CUICSewControl::CModelPatternSelectionType::setValue(float value)
{
    // Goes through the overlay rules, so a screen can write 5 to open the overlay and 0 to return.
    mControl->setSelectionType(static_cast<std::int32_t>(value));
}

float CUICSewControl::CModelStitchCategory::getValue()
{
    // While the category overlay is up, the model reports 8, but the category underneath is kept
    // and reappears when the overlay closes.
    if (mControl->mSelectionEnabled && mControl->mSelectionType == kCategoryOverlay)
        return static_cast<float>(kCategoryOverlay);
    return static_cast<float>(mControl->mStitchCategory);
}

bool CUICSewControl::CModelStitchCategory::isEnabled()
{
    return mControl->mSelectionEnabled && mControl->mSelectionType != 6;
}

// The category overlay: 8 shown, or remembered behind the 5 overlay.
void CUICSewControl::showCategoryOverlay()
{
    // With the 5 overlay up, the 8 is first put behind it and then brought forward below if
    // selection is enabled. While the machine runs, it stays behind until the 5 overlay closes.
    if (mSelectionType != kCategoryOverlay) {
        if (mSelectionType == kOverlaySelection) {
            mSavedSelectionType = kCategoryOverlay;
        } else {
            mSelectionType = kCategoryOverlay;
            notifySelectionType();
        }
    }
    if (mSelectionEnabled && mSelectionType == kOverlaySelection) {
        mSelectionType = mSavedSelectionType;
        notifySelectionType();
    }
}

void CUICSewControl::CModelStitchCategory::setValue(float value)
{
    CUICSewControl& c = *mControl;
    const auto category = static_cast<std::int32_t>(value);
    if (category == kCategoryOverlay) {
        // Stores 8 as the category, as a written value has to be readable again; the action for
        // the same overlay shows it without changing the category.
        c.selectStitchCategory(kCategoryOverlay, PARI::CParameterPtr(), true);
        c.showCategoryOverlay();
        return;
    }
    if (category == kOverlayCategory) {
        // A second 15 closes the overlay. From category 2, the first 15 remembers 2 and shows the
        // overlay; the next one returns to the saved type and selects 2 again.
        if (c.mSelectionEnabled && c.mSelectionType == kOverlaySelection) {
            if (c.mStitchCategory != kOverlayCategory)
                CUICSewSettings::rememberedCategory = c.mStitchCategory;
            c.setSelectionType(0);
            if (CUICSewSettings::rememberedCategory != c.mStitchCategory)
                c.selectStitchCategory(CUICSewSettings::rememberedCategory, PARI::CParameterPtr(), true);
        } else {
            // The returned value is the category before the overlay, kept in the process-wide
            // settings.
            CUICSewSettings::rememberedCategory = c.selectStitchCategory(kOverlayCategory, PARI::CParameterPtr(), true);
        }
        return;
    }
    if (!c.mSelectionEnabled || (c.mSelectionType != kOverlaySelection && c.mSelectionType != kCategoryOverlay)) {
        c.selectStitchCategory(category, PARI::CParameterPtr(), true);
        return;
    }
    // The overlay is closed before the category is opened, so a type set by the new folder is
    // shown at once and not just saved.
    c.mSelectionType = c.mSavedSelectionType;
    c.notifySelectionType();
    // Choosing the category that lies under the overlay just closes it and does not open the
    // folder again.
    if (category != c.mStitchCategory)
        c.selectStitchCategory(category, PARI::CParameterPtr(), true);
}

void CUICSewControl::CModelTutorialIsActive::setValue(float value)
{
    // A positive value toggles, so the same key switches the tutorial on and off; 0 or less
    // switches it off whatever the state.
    mActive = value > 0 && !mActive;
    notifyListeners();
}

CUICSewControl::CModelSelectedStitch::~CModelSelectedStitch() { dropProviders(); }

void CUICSewControl::CModelSelectedStitch::dropProviders()
{
    UIF::dropReference(mText);
    UIF::dropReference(mBitmap);
    // With the flags cleared, the next request builds the provider for the new entry.
    mTextBuilt = false;
    mBitmapBuilt = false;
}

void CUICSewControl::CModelSelectedStitch::setEntry(const PCC::CCatalogNodePtr& entry)
{
    mEntry = entry;
    // The old providers go before the listeners are told, since those may ask for the text or the
    // picture right away.
    dropProviders();
    notifyListeners();
}

UIF::IUIFTextProvider* CUICSewControl::CModelSelectedStitch::getTextProvider()
{
    if (!mEntry)
        return nullptr;
    if (!mTextBuilt) {
        // Set before the work, so an entry without a usable number is tried once and not at each
        // request.
        mTextBuilt = true;
        mTextBuffer.clear();
        const PARI::CParameterPtr number = propertyOf(mEntry, PARI::SEW_COMBINATION_NUMBER);
        if (holdsValue(number)) {
            PARI::CVariant* value = number->getValue(PARI::LAYER_TEMP);
            char text[32] = {};
            // A float is shown with two decimals, so 12.5 becomes "12.50"; whole numbers and flags
            // are written as integers. A value of another type leaves the text empty, but a
            // provider is still made.
            if (value->isFloat()) {
                std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(value->getFloat()));
                mTextBuffer = text;
            } else if (value->isString()) {
                // Cut to the longest text allowed, since a stored string may have any length.
                mTextBuffer = value->getString().substr(0, kMaxText);
            } else if (value->isInt() || value->isBool()) {
                std::snprintf(text, sizeof(text), "%d", static_cast<int>(value->getInt()));
                mTextBuffer = text;
            }
        }
        UIF::assignReference(
            mText, static_cast<UIF::IUIFTextProvider*>(new UIF::CUIFSimpleTextProvider(mTextBuffer.c_str(), true)));
    }
    return mText;
}

UIF::IUIFBitmapProvider* CUICSewControl::CModelSelectedStitch::getBitmapProvider()
{
    if (!mEntry)
        return nullptr;
    if (!mBitmapBuilt) {
        mBitmapBuilt = true;
        const PARI::CParameterPtr picture = propertyOf(mEntry, PARI::ZEL_THUMBNAIL);
        PARI::CVariant* value = holdsValue(picture) ? picture->getValue(PARI::LAYER_TEMP) : nullptr;
        // An entry without a picture, or with one that is not a byte array, has no bitmap, and the
        // method then returns null on later calls too.
        if (value != nullptr && value->isByteArray()) {
            const BTI::CByteArray& bytes = value->getByteArray();
            // The bytes are copied into the model, so the stream below points at memory that lives
            // as long as the model keeps this entry.
            mBitmapBytes.assign(bytes.getData(), bytes.getData() + bytes.getLength());
            UIF::assignReference(mBitmap, new UIF::CUIFStreamedBitmapProvider());
            mBitmap->setTransparentPaletteIndex(255);
            mBitmap->setStream(mBitmapBytes.data(), static_cast<std::uint32_t>(mBitmapBytes.size()));
        }
    }
    return mBitmap;
}

void CUICSewControl::CAction::execute(UIF::CUIFWidget*)
{
    if (mControl != nullptr)
        mControl->fileAction(mKind);
}

CUICSewControl::CActionSelectStitchCategory* CUICSewControl::CActionSelectStitchCategory::create(
    CUICSewControl* control, std::int32_t category)
{
    // A null control is refused here, so doAction() can use its pointer without a test.
    if (control == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return nullptr;
    }
    return new CActionSelectStitchCategory(control, category);
}

void CUICSewControl::CActionSelectStitchCategory::doAction(UICI::CUIConfirmationTokenPtr)
{
    CUICSewControl& c = *mControl;
    // Shows the overlay and leaves the stored category as it is.
    if (mCategory == kCategoryOverlay) {
        c.showCategoryOverlay();
        return;
    }
    c.selectStitchCategory(mCategory, PARI::CParameterPtr(), true);
    // The category is chosen first and the overlay closed afterwards. A type set by the new folder
    // has meanwhile been saved and is the one that appears.
    if (c.mSelectionEnabled && (c.mSelectionType == kOverlaySelection || c.mSelectionType == kCategoryOverlay)) {
        c.mSelectionType = c.mSavedSelectionType;
        c.notifySelectionType();
    }
}

CUICSewControl::CActionSelectUtilityPattern* CUICSewControl::CActionSelectUtilityPattern::create(
    CUICSewControl* control, std::int32_t patternType)
{
    if (control == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return nullptr;
    }
    return new CActionSelectUtilityPattern(control, patternType);
}

void CUICSewControl::CActionSelectUtilityPattern::doAction(UICI::CUIConfirmationTokenPtr)
{
    // Goes through the chart, and only selectOrRemovePattern takes the event, so the action works
    // in combination mode while no other step is under way.
    mControl->post(new evUICSewSelectUtilityEntry(makeInt(PARI::SEW_PATTERN_TYPE, mPatternType)));
}

void CUICSewControl::CSelectPatternByNumberCB::onTextFinished(float value)
{
    // Typed digits past any integer are a number no folder holds.
    std::int32_t number = -1;
    BTI::toInt32(value, number);
    mControl->selectPatternByNumber(number);
}

void CUICSewControl::CSelectPatternRepeatByNumberCB::onTextFinished(float value)
{
    // Held to the range while still a float: typed digits may exceed any
    // integer.
    if (std::isnan(value))
        return;
    // A typed value below the smallest or above the largest count is replaced by that bound, and a
    // fraction is cut off after that.
    const auto count
        = static_cast<std::int32_t>(std::clamp(value, static_cast<float>(kMinRepeat), static_cast<float>(kMaxRepeat)));
    mSender.sendInt(PARI::SEW_PATTERN_REPEAT_COUNT, count);
}

// Compares the folder of this choice with the one before. The same name twice arms
// applySiblingIndex() to restore the size; a new name disarms it, so the size of the new pattern
// is taken over.
void CUICSewControl::CPatternSizeHelper::noteName(const std::string& name)
{
    if (name == lastName) {
        restoreSibling = true;
        return;
    }
    restoreSibling = false;
    lastName = name;
}

} // namespace UICSew
