/*
 * Drives the embroidery control as a hierarchical state chart: nested state objects turn incoming
 * events into transitions and into calls on the owning CUICEbyControl. A leaf sees an event first,
 * and what it answers with NotConsumed goes on to the states around it, so composites hold the
 * shared reactions and leaves the exceptions. Entry and exit actions show screens, start work and
 * undo it again. The states share the control's members, chiefly mCheckOrigin, mStartIndex and
 * mPendingMode, whose values decide later steps. The control builds the chart at the end of its
 * constructor and answers state queries by asking it.
 */
#include "oxf/OMChart.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uiceby/iuicebyendlesseby.h"
#include "ui/uiceby/iuicebyshaper.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uiceby/uicebytrace.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"

#include <initializer_list>

namespace UICEby {

namespace {
    // Compares the event's id with the list in turn and stops at the first match. An empty list
    // gives false.
    bool isOneOf(const OMEvent& ev, std::initializer_list<OMEventId> ids)
    {
        for (OMEventId id : ids)
            if (ev.getId() == id)
                return true;
        return false;
    }
    // Connectors react to this id alone, so they move on without an event from outside.
    constexpr OMEventId kNull = OMNullEventId;
} // namespace

// ROOT { EbyControl { uninitialized (initial), initialized { waitingForStart
// (initial), EBYActivated { createDesign (initial; a choice) { editDesign,
// selectDesign (history) { newDesign (history) { newDesign_select,
// newDesign_findByNumber }, addDesign (history) { select, findByNumber } },
// createDesign_deleteDesign, saveDeleteDesign { recalculateStitches, saveDesign,
// saving (80 s), deleteDesign }, checkDesignOutlineOrBoundingBox { detectHoop,
// checkDesignFitsIntoHoop, checkDesignPositions, BoundingBox }, stitchSettings
// { change, apply }, shaper { init, shaper_recalculateStitches, doShaping },
// endlessEbyFillHoop { endlessPrepare, endlessEbyFillHoop_recalculateStitches },
// changeThreadBrand, eight connectors }, stitchOut { detectingHoop,
// stitchOut_recalculateStitches, stitchOut_checkDesignFitsIntoHoop,
// readyToStitch { stitchIdle (history) { stitchStopped, readyToStart (4 s),
// skippingStitches, nextStitchOutOfHoop, MoveHoop, InitializeStitchData,
// ModePending, layerFinished, beginSecured }, stitchRunning { running,
// threadTension }, readyToStitch_threadTension, threadingPosition,
// endlessEmbroidery { borderEbyMoveFabric, borderEbyRefStart },
// designFinished }, eight connectors } } } } }
struct CUICEbyControl::Chart : OMChart<CUICEbyControl, Chart> {
    using OMChart::OMChart;

    // Every state but the root answers its name and is counted.
    struct NameTag {
        virtual ~NameTag() = default;
        // Holds the pointer without copying the text, so a name must outlive the chart. The state
        // members below pass string literals, which do.
        const char* mName = "";
    };
    // Adds the name and the count to whichever state kind it wraps. NameTag has to stay a public
    // base: getActiveStateName reaches it by a dynamic_cast from OMState, and that cast gives null
    // for a private base.
    template <class Kind> class S : public Kind, public NameTag {
    public:
        S(Chart& chart, OMState& parent, const char* name, OMInitialMark mark = {})
            : Kind(chart, parent, mark)
        {
            mName = name;
            ++chart.stateCount;
        }
    };
    // Starts at 1 for the root, which is not built on S and so does not count itself. It must be
    // declared above the state members: members are initialized in declaration order, and further
    // down this initializer would run after states had already added to it. With the 76 named
    // states below it ends at 77.
    std::int32_t stateCount = 1;
    using L = S<Leaf>;
    using C = S<Composite>;

    // A state that shows one screen on entry.
    class ModeLeaf : public L {
    public:
        ModeLeaf(Chart& chart, OMState& parent, const char* name, std::int32_t mode, OMInitialMark mark = {})
            : L(chart, parent, name, mark)
            , mModeShown(mode)
        {
        }
        // A derived class that overrides entryAction loses this call and has to set its screen
        // itself. The classes derived from ModeLeaf here override only event and timeout handling,
        // so their screen comes from the constructor argument.
        void entryAction() override { this->o().setMode(mModeShown); }

    private:
        std::int32_t mModeShown;
    };

    // A connector: leaves at once for the next one.
    class Connector : public L {
    public:
        // The target comes as a Later, resolved against the chart when the event arrives, not as a
        // reference. That lets a connector name a state that is declared after it, as most of the
        // chains below do.
        Connector(Chart& chart, OMState& parent, const char* name, Later next)
            : L(chart, parent, name)
            , mNext(next)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Other events are left to the enclosing composite, so a connector adds no reaction of
            // its own while it is active.
            if (ev.getId() == kNull)
                return this->go(mNext(this->chart()));
            return OMTakeResult::NotConsumed;
        }

    private:
        Later mNext;
    };

    // The recalculation states: run one when needed, OK when not.
    class Recalculation : public L {
    public:
        // The two flags are kept for the control's enter and leave calls. Saving and stitch-out
        // pass true for both, the shaper and the stitch settings pass true and false, and the
        // endless fill passes false for both.
        Recalculation(Chart& chart, OMState& parent, const char* name, bool withUndo, bool limitPass)
            : L(chart, parent, name)
            , mWithUndo(withUndo)
            , mLimitPass(limitPass)
        {
        }
        // Starts the work on entry; the outcome comes back as an event. This class handles no
        // event itself, so a derived class or the enclosing composite must react to evUICEbyOK, or
        // the chart stays here.
        void entryAction() override { this->o().enterRecalculation(mWithUndo); }
        void exitAction() override { this->o().leaveRecalculation(mLimitPass); }

    private:
        bool mWithUndo;
        bool mLimitPass;
    };

    class CUICEbyControl_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CUICEbyControl_EbyControl : public C {
    public:
        using C::C;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Sits on the outermost named state, and no inner state handles this event, so it ends
            // the chart from wherever it is, before or after initialization.
            if (ev.getId() == evUICEbyTerminate::kId)
                return terminate();
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_uninitialized : public L {
    public:
        using L::L;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyInitialize::kId) {
                // The token is copied out of the event and captured by value, so the transition's
                // action does not hold a reference into the event object.
                UICI::CUIConfirmationTokenPtr token = static_cast<evUICEbyInitialize&>(ev).mToken;
                return go(chart().initialized, [this, token] { o().startUp(token); });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_initialized : public C {
    public:
        using C::C;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Handled on the composite, so shutting down works from the waiting state as well as
            // from deep inside an activity. The states being left still run their exit actions;
            // saving, for instance, gives the system mode lock back.
            if (ev.getId() == evUICEbyDeInitialize::kId) {
                UICI::CUIConfirmationTokenPtr token = static_cast<evUICEbyDeInitialize&>(ev).mToken;
                return go(chart().uninitialized, [this, token] { o().shutDown(token); });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_waitingForStart : public L {
    public:
        using L::L;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The target is a composite, so entering it leads on through its initial child
            // createDesign, where the choice between editing and selecting is made.
            if (ev.getId() == evUICEbyStart::kId)
                return go(chart().EBYActivated, [this] { o().getContainer().start(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_EBYActivated : public C {
    public:
        using C::C;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Changes the screen without a transition: the active state stays as it is and no
            // entry or exit action runs. None of the nested states handles this event, so it works
            // in both the design and the stitch-out part.
            if (ev.getId() == evUICEbyMode::kId) {
                o().setMode(static_cast<evUICEbyMode&>(ev).mMode);
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_createDesign : public C {
    public:
        using C::C;
        // Replaces a fixed initial child by a choice made at run time. When
        // chooseResumeOrSelection gives true the chart resumes in editDesign, otherwise it opens
        // the selection for a new design.
        void enterDefault() override
        {
            // The composite itself is entered first, so that it is already active when one of its
            // children is entered below it.
            enterState();
            if (o().chooseResumeOrSelection())
                chart().editDesign.enterDefault();
            else {
                // The way down is spelt out because neither newDesign nor addDesign is marked as
                // the initial child of selectDesign. Entering selectDesign alone and then
                // newDesign by its default ends in newDesign_select.
                chart().selectDesign.enterState();
                chart().newDesign.enterDefault();
            }
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The same event has three meanings, depending on the active state.
            // checkDesignPositions takes it as its fifth position, stitchOut centres during
            // stitching, and the remaining design states come here and toggle the hoop position
            // mode.
            if (ev.getId() == evUICEbyCheckDesignCenter::kId) {
                o().toggleHoopPosMode();
                return OMTakeResult::Consumed;
            }
            if (ev.getId() == evUICEbySelectTestDesign::kId)
                return go(chart().newDesign, [this] { o().acquireTestDesigns(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_editDesign : public L {
    public:
        using L::L;
        // Runs on each entry, so coming back from a sub-activity moves the hoop to the current
        // stitch again and restores view 0 and screen 6. The many transitions into editDesign rely
        // on this and set neither themselves.
        void entryAction() override
        {
            o().moveHoopToCurrentStitch();
            o().viewKind(0);
            o().setMode(6);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            // Loads in place: the state is not left, so its entry action does not run again.
            // Selection handles the same event by a transition into this state.
            case evUICEbyLoadDesign::kId: {
                auto& load = static_cast<evUICEbyLoadDesign&>(ev);
                o().loadNewDesign(load.mReader, load.mEntry);
                return OMTakeResult::Consumed;
            }
            case evUICEbyStartShaper::kId:
                return go(chart().shaper);
            case evUICEbyChangeThreadBrand::kId:
                return go(chart().changeThreadBrand);
            // Both events lead to the same composite. Which check follows is decided later by
            // mCheckOrigin, which must hold something other than -1 before this transition, since
            // the composite asserts it on entry.
            case evUICEbyCheckDesignOutline::kId:
            case evUICEbyPositionDesign::kId:
                return go(chart().checkDesignOutlineOrBoundingBox);
            case evUICEbyEndlessEbyFillHoop::kId:
                return go(chart().endlessEbyFillHoop);
            case evUICEbyStitchOut::kId:
                // Without a design the event is answered as not consumed, and as none of the
                // enclosing states handles it either, the chart stays in editDesign. With designs
                // it starts the connector chain into stitchOut.
                if (o().hasDesigns())
                    return go(chart().STITCHOUTHelperState);
                return OMTakeResult::NotConsumed;
            case evUICEbyAddDesign::kId:
                return go(chart().addDesign, [this] { o().selectUserDesignsFolder(); });
            case evUICEbyNewDesign::kId:
                return go(chart().newDesign, [this] { o().selectUserDesignsFolder(); });
            // Enters the composite by its default child, so the stitches are recalculated before
            // the save screen appears.
            case evUICEbySaveDesign::kId:
                return go(chart().saveDeleteDesign);
            // Goes directly to the inner leaf and so skips recalculateStitches. The entry action
            // of the enclosing saveDeleteDesign still runs, because that composite is entered on
            // the way.
            case evUICEbyDeleteDesign::kId:
                return go(chart().deleteDesign);
            case evUICEbyDesignChanged::kId:
                o().moveHoopToCurrentStitch();
                return OMTakeResult::Consumed;
            case evUICEbyChangeStitchSettings::kId:
                return go(chart().stitchSettings);
            // Puts back the view and the screen, which an evUICEbyMode event may have changed
            // meanwhile. Unlike a fresh entry it does not move the hoop.
            case evUICEbyEditDesign::kId:
                o().viewKind(0);
                o().setMode(6);
                return OMTakeResult::Consumed;
            // Consumed on purpose without an action, which keeps the event from reaching the
            // enclosing states.
            case evUICEbyHoopPosChanged::kId:
                return OMTakeResult::Consumed;
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CUICEbyControl_selectDesign : public C {
    public:
        CUICEbyControl_selectDesign(Chart& chart, OMState& parent, const char* name)
            : C(chart, parent, name)
        {
            // Lets createDesign_deleteDesign return by goHistory to whichever of newDesign and
            // addDesign was active before the delete screen was opened.
            setKeepsHistory(true);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyDeleteDesign::kId)
                return go(chart().createDesign_deleteDesign);
            if (ev.getId() == evUICEbyEditDesign::kId)
                return go(chart().editDesign);
            return OMTakeResult::NotConsumed;
        }
    };

    // newDesign and addDesign: the catalogue selection and the load.
    class Selection : public C {
    public:
        // One class serves both branches; the flag only changes what a load does. False replaces
        // the design by way of loadNewDesign, true calls loadAddedDesign.
        Selection(Chart& chart, OMState& parent, const char* name, bool adding)
            : C(chart, parent, name)
            , mAdding(adding)
        {
            setKeepsHistory(true);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyLoadDesign::kId) {
                auto& load = static_cast<evUICEbyLoadDesign&>(ev);
                // Reader and entry are copied into locals so that the actions below capture their
                // own pointers instead of a reference to the event.
                TReaderPtr reader = load.mReader;
                PCC::CCatalogNodePtr entry = load.mEntry;
                if (mAdding)
                    return go(chart().editDesign, [this, reader, entry] { o().loadAddedDesign(reader, entry); });
                return go(chart().editDesign, [this, reader, entry] {
                    // Shows screen 28 ahead of the load, which the adding branch does not do. The
                    // screen is temporary, since entering editDesign sets screen 6.
                    o().setMode(28);
                    o().loadNewDesign(reader, entry);
                });
            }
            // Stays in the current leaf, so browsing the catalogue does not change the state. It
            // works alike in the list and in the search by number, because neither leaf handles
            // this event.
            if (ev.getId() == evUICEbySelectCatalogEntry::kId) {
                o().selectCatalogNode(static_cast<evUICEbySelectCatalogEntry&>(ev).mEntry);
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }

    private:
        bool mAdding;
    };

    // newDesign_select and select.
    class SelectLeaf : public ModeLeaf {
    public:
        // Marked as the initial child of its Selection and shows screen 0. The partner leaf is
        // passed as a Later because it is declared after this one in both pairs.
        SelectLeaf(Chart& chart, OMState& parent, const char* name, Later findByNumber)
            : ModeLeaf(chart, parent, name, 0, OMInitial)
            , mFindByNumber(findByNumber)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbySelectDesignByNumber::kId)
                return go(mFindByNumber(chart()));
            // Leaves the whole selection for editDesign, whereas Escape in the search by number
            // goes back one step to this leaf.
            if (ev.getId() == evUICEbyEscape::kId)
                return go(chart().editDesign);
            return OMTakeResult::NotConsumed;
        }

    private:
        Later mFindByNumber;
    };

    // newDesign_findByNumber and findByNumber.
    class FindByNumberLeaf : public ModeLeaf {
    public:
        FindByNumberLeaf(Chart& chart, OMState& parent, const char* name, Later select)
            : ModeLeaf(chart, parent, name, 1)
            , mSelect(select)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyEscape::kId)
                return go(mSelect(chart()));
            return OMTakeResult::NotConsumed;
        }

    private:
        Later mSelect;
    };

    // The delete screen reached from the selection. It passes true to prepareDeleteCatalog, while
    // deleteDesign inside the save branch passes false, and it clears the catalogue filter on its
    // own exit because no enclosing state does that for it.
    class CUICEbyControl_createDesign_deleteDesign : public L {
    public:
        using L::L;
        void entryAction() override
        {
            o().setMode(4);
            o().prepareDeleteCatalog(true);
        }
        void exitAction() override { o().clearCatalogFilter(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbySelectCatalogEntry::kId) {
                // Deleting does not leave the state, so several designs can be removed one after
                // the other. evUICEbyEditDesign or Escape ends it.
                o().confirmAndDeleteDesign(static_cast<evUICEbySelectCatalogEntry&>(ev).mEntry);
                return OMTakeResult::Consumed;
            }
            if (ev.getId() == evUICEbyEditDesign::kId)
                return go(chart().editDesign);
            if (ev.getId() == evUICEbyEscape::kId)
                return goHistory(chart().selectDesign);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_saveDeleteDesign : public C {
    public:
        using C::C;
        void entryAction() override { o().prepareSaveDelete(); }
        // The filter is cleared when the whole branch is left. Moving between saveDesign and
        // deleteDesign stays inside the composite and keeps the filter, which is why deleteDesign
        // has no exit action of its own.
        void exitAction() override { o().clearCatalogFilter(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The common way out, as far as an inner state does not take the event first. Saving
            // turns an error into a return to saveDesign and swallows Escape, and deleteDesign
            // uses Escape to go back to saveDesign.
            if (isOneOf(ev, { evUICEbyError::kId, evUICEbyEditDesign::kId, evUICEbyEscape::kId }))
                return go(chart().editDesign);
            // Finishes a save: the writer is copied from the event and used by the control's
            // saveDesign method, which shares its name with a state of this chart. The transition
            // also leaves saving, so its lock is released.
            if (ev.getId() == evUICEbyWriteDesign::kId) {
                TWriterPtr writer = static_cast<evUICEbyWriteDesign&>(ev).mWriter;
                return go(chart().editDesign, [this, writer] { o().saveDesign(writer); });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_recalculateStitches : public Recalculation {
    public:
        CUICEbyControl_recalculateStitches(Chart& chart, OMState& parent, const char* name)
            : Recalculation(chart, parent, name, true, true)
        {
            // Recalculation takes no initial mark, so the state registers itself with its parent
            // as the default child. Without this, entering saveDeleteDesign by default would have
            // no child to go to.
            parent.asOrState()->setDefaultChild(this);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyOK::kId)
                return go(chart().saveDesign);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_saveDesign : public ModeLeaf {
    public:
        CUICEbyControl_saveDesign(Chart& chart, OMState& parent, const char* name)
            : ModeLeaf(chart, parent, name, 2)
        {
        }
        // Both ways of saving lead to the same state and differ in the action alone:
        // evUICEbySaveDesign asks for space and a unique name, while picking a catalogue entry
        // overwrites or creates that entry.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbySaveDesign::kId)
                return go(chart().saving, [this] { o().checkSpaceAndMakeUniqueName(); });
            if (ev.getId() == evUICEbySelectCatalogEntry::kId) {
                PCC::CCatalogNodePtr entry = static_cast<evUICEbySelectCatalogEntry&>(ev).mEntry;
                return go(chart().saving, [this, entry] { o().overwriteOrCreateDesignEntry(entry); });
            }
            if (ev.getId() == evUICEbyDeleteDesign::kId)
                return go(chart().deleteDesign);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_saving : public L {
    public:
        using L::L;
        // The system mode stays locked for as long as this state is active. Releasing it in
        // exitAction covers the ways out alike: finished, failed, timed out or shut down.
        void entryAction() override
        {
            o().setMode(3);
            o().lockSystemMode(true);
        }
        void exitAction() override { o().lockSystemMode(false); }
        unsigned timeoutMs() const override { return kSavingTimeoutMs; }
        // Gives up waiting when the time is over, writes an error trace and returns to the save
        // screen, so a reply that does not come cannot hold the lock for good.
        OMTakeResult onTimeout() override
        {
            return go(chart().saveDesign, [] { traceText(TCSI::eTraceError, kSavingTimedOutText); });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyError::kId)
                return go(chart().saveDesign);
            // Second step of a save under a new name: the name found for the entry arrives as an
            // event and the entry is written. The state stays active and waits for
            // evUICEbyWriteDesign, which saveDeleteDesign handles.
            if (ev.getId() == evUICEbyUniqueEntryName::kId) {
                o().writeDesignEntry(static_cast<evUICEbyUniqueEntryName&>(ev).mName);
                return OMTakeResult::Consumed;
            }
            // Swallowed so that it does not reach saveDeleteDesign, which would leave for
            // editDesign in the middle of a save.
            if (ev.getId() == evUICEbyEscape::kId)
                return OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_deleteDesign : public L {
    public:
        using L::L;
        void entryAction() override
        {
            o().prepareDeleteCatalog(false);
            o().setMode(5);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbySelectCatalogEntry::kId) {
                o().confirmAndDeleteDesign(static_cast<evUICEbySelectCatalogEntry&>(ev).mEntry);
                return OMTakeResult::Consumed;
            }
            if (ev.getId() == evUICEbyEscape::kId)
                return go(chart().saveDesign);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_checkDesignOutlineOrBoundingBox : public C {
    public:
        using C::C;
        // mCheckOrigin tells which check was asked for, and -1 means none. It has to be set before
        // this composite is entered; resetting it on exit makes a later entry without a new value
        // trip this assertion.
        void entryAction() override { ZEL_ASSERT(o().mCheckOrigin != -1); }
        void exitAction() override { o().mCheckOrigin = -1; }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The hoop detection leaf handles only success, so a missing hoop or one that may not
            // move ends the check here, as does the user's wish to edit.
            if (isOneOf(
                    ev, { evUICEbyHoopMovingNotAllowed::kId, evUICEbyNoHoopAttached::kId, evUICEbyEditDesign::kId }))
                return go(chart().editDesign);
            if (ev.getId() == evUICEbyDesignChanged::kId) {
                o().moveHoopToNearestDesignCorner();
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_detectHoop : public L {
    public:
        using L::L;
        // Screen and request go out together, and the answer arrives as an event.
        // evUICEbyHoopAttached goes on to the fit check; the two negative answers are handled by
        // the composite.
        void entryAction() override
        {
            o().setMode(10);
            o().mDetectSender.send();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyHoopAttached::kId)
                return go(chart().checkDesignFitsIntoHoop);
            return OMTakeResult::NotConsumed;
        }
    };

    // checkDesignFitsIntoHoop and stitchOut_checkDesignFitsIntoHoop.
    class FitCheck : public L {
    public:
        // Shared by both branches. The flag says which composite the leaf belongs to, and so which
        // states it may go on to.
        FitCheck(Chart& chart, OMState& parent, const char* name, bool stitchOut)
            : L(chart, parent, name)
            , mStitchOut(stitchOut)
        {
        }
        void entryAction() override { o().checkDesignFits(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The check is started on entry and only evUICEbyOK moves on. Other events go to the
            // enclosing composite, which offers the way back to editing.
            if (ev.getId() != evUICEbyOK::kId)
                return OMTakeResult::NotConsumed;
            // Tested first because stitch-out does not depend on mCheckOrigin. For the design
            // check, 12 leads to checkDesignPositions and another value, such as 33, to
            // BoundingBox; these are also the screens the two states show.
            if (mStitchOut)
                return go(chart().readyToStitch);
            if (o().mCheckOrigin == 12)
                return go(chart().checkDesignPositions);
            return go(chart().BoundingBox);
        }

    private:
        bool mStitchOut;
    };

    class CUICEbyControl_checkDesignPositions : public L {
    public:
        using L::L;
        void entryAction() override
        {
            o().setMode(12);
            o().enterCheckDesignPositions();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The order is the contract: the index in this table is the number passed to
            // checkDesignPosition. evUICEbyCheckDesignBottomLeft is at index 2, for example, so it
            // calls checkDesignPosition(2). A new entry also needs the loop bound of 5 changed.
            static constexpr OMEventId kCorners[] = { evUICEbyCheckDesignTopLeft::kId, evUICEbyCheckDesignTopRight::kId,
                evUICEbyCheckDesignBottomLeft::kId, evUICEbyCheckDesignBottomRight::kId,
                evUICEbyCheckDesignCenter::kId };
            for (std::int32_t corner = 0; corner < 5; ++corner) {
                if (ev.getId() == kCorners[corner]) {
                    o().checkDesignPosition(corner);
                    // Consuming the centre event here keeps createDesign from toggling the hoop
                    // position mode for it.
                    return OMTakeResult::Consumed;
                }
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_BoundingBox : public L {
    public:
        using L::L;
        void entryAction() override
        {
            o().viewKind(0);
            o().setMode(33);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The hoop follows the design's chosen points here, not the
            // nearest corner.
            if (ev.getId() == evUICEbyDesignChanged::kId) {
                o().moveHoopToDesignPoints();
                // Consumed here, so the enclosing composite does not move the hoop a second time.
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    // A composite that ends in editDesign on the given events.
    class ReturnsToEdit : public C {
    public:
        // Escape ends the composite in either case, OK only with onOK set. Inner states see OK
        // first, so it ends the composite only from a leaf that does not use it for its own next
        // step.
        ReturnsToEdit(Chart& chart, OMState& parent, const char* name, bool onOK)
            : C(chart, parent, name)
            , mOnOK(onOK)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyEscape::kId || (mOnOK && ev.getId() == evUICEbyOK::kId))
                return go(chart().editDesign);
            return OMTakeResult::NotConsumed;
        }

    private:
        bool mOnOK;
    };

    // A leaf that goes on to the next state on OK.
    class OnOK : public L {
    public:
        // A mode of -1 means that the state shows no screen of its own and the previous one stays,
        // as for init. The other two uses pass 24 and 27.
        OnOK(Chart& chart, OMState& parent, const char* name, Later next, std::int32_t mode = -1,
            OMInitialMark mark = {})
            : L(chart, parent, name, mark)
            , mNext(next)
            , mModeShown(mode)
        {
        }
        void entryAction() override
        {
            if (mModeShown >= 0)
                o().setMode(mModeShown);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyOK::kId)
                return go(mNext(chart()));
            return OMTakeResult::NotConsumed;
        }

    private:
        Later mNext;
        std::int32_t mModeShown;
    };

    class CUICEbyControl_shaper : public ReturnsToEdit {
    public:
        using ReturnsToEdit::ReturnsToEdit;
        // Runs on each way out of the shaper, also when doShaping was not reached. The instance
        // may be absent, hence the test before the call.
        void exitAction() override
        {
            if (IUICEbyShaper* shaper = IUICEbyShaper::getInstance())
                shaper->endShaping(3);
        }
    };

    class CUICEbyControl_shaper_recalculateStitches : public Recalculation {
    public:
        CUICEbyControl_shaper_recalculateStitches(Chart& chart, OMState& parent, const char* name)
            : Recalculation(chart, parent, name, true, false)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyOK::kId)
                return go(chart().doShaping);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_doShaping : public L {
    public:
        using L::L;
        // Shaping is started here, after the recalculation has reported OK, and ended by the
        // enclosing shaper's exit action. This leaf handles no event, so both OK and Escape go to
        // that composite and return to editDesign.
        void entryAction() override
        {
            if (IUICEbyShaper* shaper = IUICEbyShaper::getInstance())
                shaper->startShaping();
            o().setMode(32);
        }
    };

    class CUICEbyControl_endlessEbyFillHoop : public C {
    public:
        using C::C;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Cancelling puts the design back from the snapshot and then drops it. The restore has
            // to come first, while the snapshot is still there. OK is not handled here, as the two
            // leaves use it to advance.
            if (ev.getId() == evUICEbyEscape::kId)
                return go(chart().editDesign, [this] {
                    o().mEndless->restoreSnapshot();
                    o().mEndless->discardSnapshot();
                });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_endlessEbyFillHoop_recalculateStitches : public Recalculation {
    public:
        CUICEbyControl_endlessEbyFillHoop_recalculateStitches(Chart& chart, OMState& parent, const char* name)
            : Recalculation(chart, parent, name, false, false)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The accepting counterpart to Escape: repeats and then markers are added, and the
            // snapshot is dropped without being restored, so the changes stay.
            if (ev.getId() == evUICEbyOK::kId)
                return go(chart().editDesign, [this] {
                    o().mEndless->createRepeats();
                    o().mEndless->addMarkers();
                    o().mEndless->discardSnapshot();
                });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_changeThreadBrand : public ModeLeaf {
    public:
        CUICEbyControl_changeThreadBrand(Chart& chart, OMState& parent, const char* name)
            : ModeLeaf(chart, parent, name, 22)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyEscape::kId)
                return go(chart().editDesign);
            return OMTakeResult::NotConsumed;
        }
    };

    // The stitch-out sub-chart.

    class CUICEbyControl_stitchOut : public C {
    public:
        using C::C;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyCheckDesignCenter::kId) {
                o().centreDuringStitchOut();
                return OMTakeResult::Consumed;
            }
            // Available in the whole stitch-out branch. It goes through a chain of connectors back
            // to editDesign, leaving readyToStitch on the way if it was active, so endStitchOut is
            // called.
            if (ev.getId() == evUICEbyEditDesign::kId)
                return go(chart().stitchOut_EDITDESIGNHelperState);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_detectingHoop : public L {
    public:
        using L::L;
        // Asks the hoop model directly, while detectHoop in the design branch sends a request;
        // both show screen 10. Here the negative answers are handled by the leaf itself, since
        // stitchOut has no reaction to them.
        void entryAction() override
        {
            o().setMode(10);
            o().mHoopModel->detectHoop();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyHoopAttached::kId)
                return go(chart().stitchOut_recalculateStitches);
            // Both failures end in editDesign through their own connector chains. A missing hoop
            // additionally runs postEditDesign as the action of the transition.
            if (ev.getId() == evUICEbyNoHoopAttached::kId)
                return go(chart().stitchOut_NO_HOOP_ATTACHEDHelperState, [this] { o().postEditDesign(); });
            if (ev.getId() == evUICEbyHoopMovingNotAllowed::kId)
                return go(chart().stitchOut_HOOP_MOVING_NOT_ALLOWEDHelperState);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_stitchOut_recalculateStitches : public Recalculation {
    public:
        CUICEbyControl_stitchOut_recalculateStitches(Chart& chart, OMState& parent, const char* name)
            : Recalculation(chart, parent, name, true, true)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Escape counts as going on here: the fit check follows whether the recalculation
            // finished or was broken off. In the other recalculation states Escape leads back to
            // editDesign.
            if (isOneOf(ev, { evUICEbyOK::kId, evUICEbyEscape::kId }))
                return go(chart().stitchOut_checkDesignFitsIntoHoop);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_readyToStitch : public C {
    public:
        using C::C;
        // startStitchOut and endStitchOut bracket the whole composite. Moving between idle,
        // running, thread tension, threading and the finished state stays inside it and calls
        // neither.
        void entryAction() override { o().startStitchOut(); }
        void exitAction() override { o().endStitchOut(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // No state inside handles progress reports, so they are taken here whatever the inner
            // state is, also when one arrives after stitching has stopped.
            if (ev.getId() == evUICEbyStitchingStatus::kId) {
                auto& status = static_cast<evUICEbyStitchingStatus&>(ev);
                o().onStitchingStatus(status.mStitchIndex, status.mLayerTime, status.mTotalTime);
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_stitchIdle : public C {
    public:
        CUICEbyControl_stitchIdle(Chart& chart, OMState& parent, const char* name, OMInitialMark mark)
            : C(chart, parent, name, mark)
        {
            // The thread tension and threading screens return here by goHistory. Opened from
            // skippingStitches, for example, they lead back to skippingStitches and not to
            // stitchStopped.
            setKeepsHistory(true);
        }
        // Coming in from outside starts stitch data at 0 again. Changes between the children do
        // not run this, so the index that MoveHoop stores on its exit survives until
        // InitializeStitchData uses it.
        void entryAction() override { o().mStartIndex = 0; }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evUICEbyAdjustThreadTension::kId:
                return go(chart().readyToStitch_threadTension);
            case evUICEbyMoveHoopToThreadingPosition::kId:
                return go(chart().threadingPosition);
            case evUICEbyEndlessEbyFillHoop::kId:
                return go(chart().endlessEmbroidery);
            case evUICEbyStopLayerSelected::kId:
                o().selectStopLayer(static_cast<evUICEbyStopLayerSelected&>(ev).mPreviousLayer);
                return OMTakeResult::Consumed;
            // Only opens the skip screen; the count in this event is not used. Once
            // skippingStitches is active it handles the event itself and applies the count.
            case evUICEbySkipStitches::kId:
                return go(chart().skippingStitches);
            // The machine may start from whichever idle child is active, so the transition sits on
            // the composite. This is also how readyToStart is left when stitching begins.
            case evUICEbyStitchingStarted::kId:
                return go(chart().stitchRunning);
            case evUICEbyHoopDataChanged::kId:
                o().bastingAfterHoopDataChange();
                return OMTakeResult::Consumed;
            // The common way back to the stopped screen for children without an Escape of their
            // own. layerFinished relies on it when it skips its screen.
            case evUICEbyEscape::kId:
                return go(chart().stitchStopped);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CUICEbyControl_stitchStopped : public L {
    public:
        using L::L;
        void entryAction() override
        {
            o().setMode(7);
            o().viewKind(5);
        }
        // Stores the position each time this state is left, whichever event caused it: a start,
        // skipping, moving the hoop or going back to editing.
        void exitAction() override { o().mDocument->writeSnapshotPosition(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evUICEbyRemoveBastingStitches::kId:
                o().removeBastingStitches();
                return OMTakeResult::Consumed;
            case evUICEbyAddBastingStitches::kId:
                o().prepareStitchData(static_cast<evUICEbyAddBastingStitches&>(ev).mAlongHoop != 0);
                return OMTakeResult::Consumed;
            case evUICEbyOK::kId:
                return go(chart().readyToStart);
            // Already in stitch-out, so there is no transition; screen and view are set again and
            // stop layer mode is switched on. In editDesign the same event starts the stitch-out.
            case evUICEbyStitchOut::kId:
                o().setMode(7);
                o().mDocument->setStopLayerMode(true);
                o().viewKind(5);
                return OMTakeResult::Consumed;
            case evUICEbyDesignChanged::kId:
                o().hoopFollowsDesign();
                return OMTakeResult::Consumed;
            case evUICEbyMoveHoop::kId:
                return go(chart().MoveHoop);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CUICEbyControl_readyToStart : public ModeLeaf {
    public:
        CUICEbyControl_readyToStart(Chart& chart, OMState& parent, const char* name)
            : ModeLeaf(chart, parent, name, 11)
        {
        }
        // Readiness to start is limited in time. If stitching has not begun by then the chart
        // falls back to stitchStopped, as it does on Escape.
        unsigned timeoutMs() const override { return kReadyToStartTimeoutMs; }
        OMTakeResult onTimeout() override { return go(chart().stitchStopped); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyEscape::kId)
                return go(chart().stitchStopped);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_skippingStitches : public L {
    public:
        using L::L;
        void entryAction() override
        {
            o().setMode(23);
            o().viewKind(2);
        }
        // The counter belongs to one visit of this state, so it is reset on leaving. Undo
        // therefore has to come before OK or Escape.
        void exitAction() override { o().resetSkipCounter(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evUICEbyOK::kId:
                return go(chart().readyToStart);
            case evUICEbyUndoSkipStitches::kId:
                o().undoSkipStitches();
                return OMTakeResult::Consumed;
            case evUICEbyNearestStitchSelected::kId:
                // Turns the chosen absolute stitch into a relative count. Widening to 64 bits
                // before the subtraction keeps the sign for a stitch further back: with 480
                // selected and the current stitch at 500 the count is -20. evUICEbySkipStitches
                // already brings a relative count.
                o().skipStitches(
                    static_cast<std::int64_t>(static_cast<evUICEbyNearestStitchSelected&>(ev).mSelectedStitch)
                    - o().mCurrentStitch);
                return OMTakeResult::Consumed;
            case evUICEbySkipStitches::kId:
                o().skipStitches(static_cast<evUICEbySkipStitches&>(ev).mCount);
                return OMTakeResult::Consumed;
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CUICEbyControl_nextStitchOutOfHoop : public L {
    public:
        using L::L;
        void entryAction() override
        {
            // Reports not running before the message is shown. The transition on OK calls the
            // control's nextStitchOutOfHoop method, which has the same name as this state.
            o().mRunningSender.send(false);
            o().setMode(16);
            o().viewKind(2);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyOK::kId)
                return go(chart().stitchStopped, [this] { o().nextStitchOutOfHoop(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_MoveHoop : public L {
    public:
        using L::L;
        void entryAction() override
        {
            o().mRunningSender.send(false);
            o().setMode(34);
        }
        // Remembers where stitching has to go on after the hoop was moved. At stitch 1200,
        // evUICEbyInitStitchData leaves this state, mStartIndex becomes 1200, and
        // InitializeStitchData sends the data from there.
        void exitAction() override { o().mStartIndex = o().mDocument->getCurrentStitch(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyDesignChanged::kId) {
                o().hoopFollowsDesign();
                return OMTakeResult::Consumed;
            }
            if (ev.getId() == evUICEbyInitStitchData::kId)
                return go(chart().InitializeStitchData);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_InitializeStitchData : public L {
    public:
        using L::L;
        // Sends the stitch data from mStartIndex: the stored stitch when coming from MoveHoop, or
        // 0 when coming from endlessEmbroidery, because stitchIdle is then entered anew.
        // evUICEbyWait tells that the chart may go on.
        void entryAction() override
        {
            o().setMode(28);
            o().mDocument->sendStitchData(o().mStartIndex);
        }
        void exitAction() override
        {
            o().mViolatedSender.send(4);
            // Sent on exit, after MoveHoop or endlessEmbroidery reported false on entry, so the
            // pair is closed once the data has been handed over.
            o().mRunningSender.send(true);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evUICEbyWait::kId)
                return OMTakeResult::NotConsumed;
            // A screen asked for in the meantime is kept in mPendingMode, with -1 for none.
            // Without one the chart returns to the stopped screen, otherwise ModePending shows it.
            if (o().mPendingMode == -1)
                return go(chart().stitchStopped);
            return go(chart().ModePending);
        }
    };

    class CUICEbyControl_ModePending : public L {
    public:
        using L::L;
        void entryAction() override
        {
            // The value is used before it is cleared. With 16 pending, screen 16 is shown and
            // mPendingMode is -1 afterwards, so the next InitializeStitchData goes to
            // stitchStopped. The state handles no event itself and is left through stitchIdle.
            o().setMode(o().mPendingMode);
            o().mPendingMode = -1;
        }
    };

    class CUICEbyControl_layerFinished : public L {
    public:
        CUICEbyControl_layerFinished(Chart& chart, OMState& parent, const char* name)
            : L(chart, parent, name)
        {
        }
        void entryAction() override
        {
            // With the detailed display this screen is skipped. The state is left by a posted
            // Escape, which stitchIdle turns into stitchStopped, instead of by a transition from
            // within an entry action; the return keeps screen 13 from appearing.
            if (CUICEbySettings::get().detailedStopLayerDisplay) {
                o().postEscape();
                return;
            }
            o().setMode(13);
            o().viewKind(2);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyOK::kId)
                return go(chart().readyToStart);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_beginSecured : public L {
    public:
        using L::L;
        // Entered when stitching stopped with the beginning secured. OK goes on to readyToStart;
        // Escape is left to stitchIdle and leads to stitchStopped.
        void entryAction() override
        {
            o().setMode(14);
            o().viewKind(2);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyOK::kId)
                return go(chart().readyToStart);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_stitchRunning : public C {
    public:
        using C::C;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Each stop reason picks its own follow-up state. Apart from designFinished these are
            // children of stitchIdle, entered directly, so its history does not matter here. A
            // thread breakage goes to skippingStitches, where the position can be corrected before
            // the next start.
            switch (ev.getId()) {
            case evUICEbyThreadBreakage::kId:
                return go(chart().skippingStitches);
            case evUICEbyStitchingStoppedByUser::kId:
                return go(chart().stitchStopped);
            case evUICEbyStitchingStoppedBeginSecured::kId:
                return go(chart().beginSecured);
            case evUICEbyStitchingStoppedLayerFinished::kId:
                return go(chart().layerFinished, [this] {
                    // Advances to the next stop layer as part of the transition: after layer index
                    // 2 is finished, 3 becomes current. No upper limit is tested here; the end of
                    // the design arrives as an event of its own.
                    CUICEbyCombinedDesign* document = o().mDocument;
                    document->setCurrentStopLayer(document->getCurrentStopLayerIndex() + 1);
                });
            case evUICEbyStitchingStoppedDesignFinished::kId:
                return go(chart().designFinished);
            case evUICEbyStitchingStoppedNextStitchOutOfHoop::kId:
                return go(chart().nextStitchOutOfHoop);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CUICEbyControl_running : public L {
    public:
        using L::L;
        // Also runs when thread tension is closed again by Escape, which brings back screen 8 and
        // view 2 and resets the skip counter once more.
        void entryAction() override
        {
            o().resetSkipCounter();
            o().setMode(8);
            o().viewKind(2);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyAdjustThreadTension::kId)
                return go(chart().threadTension);
            return OMTakeResult::NotConsumed;
        }
    };

    // The tension screen during stitching. Being a child of stitchRunning, it leaves the stop
    // events to that composite, so stitching that ends while the screen is open is still handled.
    class CUICEbyControl_threadTension : public ModeLeaf {
    public:
        CUICEbyControl_threadTension(Chart& chart, OMState& parent, const char* name)
            : ModeLeaf(chart, parent, name, 18)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyEscape::kId)
                return go(chart().running);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_readyToStitch_threadTension : public ModeLeaf {
    public:
        CUICEbyControl_readyToStitch_threadTension(Chart& chart, OMState& parent, const char* name)
            : ModeLeaf(chart, parent, name, 18)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Stitching may begin while the tension screen is open. The chart then moves to the
            // twin state inside stitchRunning, which shows the same screen 18, so the user's
            // screen stays and the stop events are handled from then on.
            if (ev.getId() == evUICEbyStitchingStarted::kId)
                return go(chart().threadTension);
            if (ev.getId() == evUICEbyEscape::kId)
                return goHistory(chart().stitchIdle);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_threadingPosition : public L {
    public:
        using L::L;
        void entryAction() override { o().enterThreadingPosition(); }
        // Placed on exit and not on Escape, so the hoop is put back and running is reported again
        // however this state is left, including a shutdown or a change to editing.
        void exitAction() override
        {
            o().mHoopModel->restoreHoopPosition(true);
            o().mRunningSender.send(true);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyEscape::kId)
                return goHistory(chart().stitchIdle);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_endlessEmbroidery : public C {
    public:
        using C::C;
        void entryAction() override { o().mRunningSender.send(false); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The event that opened this composite also completes it: the first one comes from
            // stitchIdle or designFinished, the second goes on to send stitch data. As stitchIdle
            // is entered anew, mStartIndex is 0 and the data starts from the beginning.
            if (ev.getId() == evUICEbyEndlessEbyFillHoop::kId)
                return go(chart().InitializeStitchData);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_borderEbyMoveFabric : public L {
    public:
        using L::L;
        // Runs again when borderEbyRefStart is left by Escape, so that step back also moves the
        // hoop to the defined position again. Stop layer mode is switched off here and on again by
        // the Escape transition of designFinished.
        void entryAction() override
        {
            o().mHoopModel->moveHoopToDefinedPosition3();
            o().setMode(25);
            o().viewKind(0);
            o().mDocument->selectDesign(-1);
            o().mDocument->setStopLayerMode(false);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICEbyOK::kId)
                return go(chart().borderEbyRefStart);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_borderEbyRefStart : public L {
    public:
        using L::L;
        void entryAction() override { o().borderReferenceStart(); }
        void exitAction() override { o().leaveBorderReferenceStart(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // A changed design moves the hoop to the end of the border reference, in contrast to
            // stitchStopped and MoveHoop, which call hoopFollowsDesign. The state stays active, so
            // the exit call is not made.
            if (ev.getId() == evUICEbyDesignChanged::kId) {
                o().moveHoopToBorderReferenceEnd();
                return OMTakeResult::Consumed;
            }
            if (ev.getId() == evUICEbyEscape::kId)
                return go(chart().borderEbyMoveFabric);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUICEbyControl_designFinished : public L {
    public:
        using L::L;
        void entryAction() override { o().enterDesignFinished(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Continues with the next border section straight from the finished design, without
            // going through stitchIdle first.
            if (ev.getId() == evUICEbyEndlessEbyFillHoop::kId)
                return go(chart().endlessEmbroidery);
            if (ev.getId() == evUICEbyEscape::kId)
                return go(chart().stitchIdle, [this] {
                    // The event is posted, not handled on the spot, because only stitchIdle reacts
                    // to evUICEbyStopLayerSelected and it becomes active by this very transition.
                    // There it ends in selectStopLayer, which goes back to the first layers.
                    o().post(new evUICEbyStopLayerSelected(0, 0));
                    o().mDocument->setStopLayerMode(true);
                    o().mRunningSender.send(true);
                });
            return OMTakeResult::NotConsumed;
        }
    };

    // The states, each parent before its children.
    CUICEbyControl_ROOT root { *this };
    CUICEbyControl_EbyControl EbyControl { *this, root, "EbyControl", OMInitial };
    CUICEbyControl_uninitialized uninitialized { *this, EbyControl, "uninitialized", OMInitial };
    CUICEbyControl_initialized initialized { *this, EbyControl, "initialized" };
    CUICEbyControl_waitingForStart waitingForStart { *this, initialized, "waitingForStart", OMInitial };
    CUICEbyControl_EBYActivated EBYActivated { *this, initialized, "EBYActivated" };
    CUICEbyControl_createDesign createDesign { *this, EBYActivated, "createDesign", OMInitial };
    CUICEbyControl_editDesign editDesign { *this, createDesign, "editDesign" };
    CUICEbyControl_selectDesign selectDesign { *this, createDesign, "selectDesign" };
    Selection newDesign { *this, selectDesign, "newDesign", false };
    // later is needed because newDesign_findByNumber is declared below. The two leaves refer to
    // each other, so no declaration order could avoid it.
    SelectLeaf newDesign_select { *this, newDesign, "newDesign_select", later<&Chart::newDesign_findByNumber> };
    FindByNumberLeaf newDesign_findByNumber { *this, newDesign, "newDesign_findByNumber",
        later<&Chart::newDesign_select> };
    Selection addDesign { *this, selectDesign, "addDesign", true };
    SelectLeaf select { *this, addDesign, "select", later<&Chart::findByNumber> };
    FindByNumberLeaf findByNumber { *this, addDesign, "findByNumber", later<&Chart::select> };
    CUICEbyControl_createDesign_deleteDesign createDesign_deleteDesign { *this, createDesign,
        "createDesign_deleteDesign" };
    CUICEbyControl_saveDeleteDesign saveDeleteDesign { *this, createDesign, "saveDeleteDesign" };
    CUICEbyControl_recalculateStitches recalculateStitches { *this, saveDeleteDesign, "recalculateStitches" };
    CUICEbyControl_saveDesign saveDesign { *this, saveDeleteDesign, "saveDesign" };
    CUICEbyControl_saving saving { *this, saveDeleteDesign, "saving" };
    CUICEbyControl_deleteDesign deleteDesign { *this, saveDeleteDesign, "deleteDesign" };
    CUICEbyControl_checkDesignOutlineOrBoundingBox checkDesignOutlineOrBoundingBox { *this, createDesign,
        "checkDesignOutlineOrBoundingBox" };
    CUICEbyControl_detectHoop detectHoop { *this, checkDesignOutlineOrBoundingBox, "detectHoop", OMInitial };
    FitCheck checkDesignFitsIntoHoop { *this, checkDesignOutlineOrBoundingBox, "checkDesignFitsIntoHoop", false };
    CUICEbyControl_checkDesignPositions checkDesignPositions { *this, checkDesignOutlineOrBoundingBox,
        "checkDesignPositions" };
    CUICEbyControl_BoundingBox BoundingBox { *this, checkDesignOutlineOrBoundingBox, "BoundingBox" };
    ReturnsToEdit stitchSettings { *this, createDesign, "stitchSettings", true };
    OnOK change { *this, stitchSettings, "change", later<&Chart::apply>, 24, OMInitial };
    // Used without a class of its own, so its OK goes to stitchSettings. The first OK moves from
    // change to apply, the second ends the composite in editDesign.
    Recalculation apply { *this, stitchSettings, "apply", true, false };
    // Three OKs lead through the shaper: init to shaper_recalculateStitches, on to doShaping, and
    // from there to editDesign, because doShaping leaves the last one to this composite.
    CUICEbyControl_shaper shaper { *this, createDesign, "shaper", true };
    OnOK init { *this, shaper, "init", later<&Chart::shaper_recalculateStitches>, -1, OMInitial };
    CUICEbyControl_shaper_recalculateStitches shaper_recalculateStitches { *this, shaper,
        "shaper_recalculateStitches" };
    CUICEbyControl_doShaping doShaping { *this, shaper, "doShaping" };
    CUICEbyControl_endlessEbyFillHoop endlessEbyFillHoop { *this, createDesign, "endlessEbyFillHoop" };
    OnOK endlessPrepare { *this, endlessEbyFillHoop, "endlessPrepare",
        later<&Chart::endlessEbyFillHoop_recalculateStitches>, 27, OMInitial };
    CUICEbyControl_endlessEbyFillHoop_recalculateStitches endlessEbyFillHoop_recalculateStitches { *this,
        endlessEbyFillHoop, "endlessEbyFillHoop_recalculateStitches" };
    CUICEbyControl_changeThreadBrand changeThreadBrand { *this, createDesign, "changeThreadBrand" };
    // First link of the way into stitch-out. It runs over createDesign_STITCHOUTHelperState,
    // stitchOut_stitchOut_STITCHOUTHelperState and stitchOut_STITCHOUTHelperState to stitchOut,
    // whose initial child detectingHoop then starts the detection.
    Connector STITCHOUTHelperState { *this, createDesign, "STITCHOUTHelperState",
        later<&Chart::createDesign_STITCHOUTHelperState> };
    Connector createDesign_STITCHOUTHelperState { *this, createDesign, "createDesign_STITCHOUTHelperState",
        later<&Chart::stitchOut_stitchOut_STITCHOUTHelperState> };
    Connector EDITDESIGNHelperState { *this, createDesign, "EDITDESIGNHelperState", later<&Chart::editDesign> };
    // Where the way back from stitch-out crosses into createDesign. The connector is targeted
    // directly, so the choice in createDesign's enterDefault is not meant to take part, and the
    // chain ends in editDesign.
    Connector createDesign_EDITDESIGNHelperState { *this, createDesign, "createDesign_EDITDESIGNHelperState",
        later<&Chart::EDITDESIGNHelperState> };
    Connector HOOP_MOVING_NOT_ALLOWEDHelperState { *this, createDesign, "HOOP_MOVING_NOT_ALLOWEDHelperState",
        later<&Chart::editDesign> };
    Connector createDesign_HOOP_MOVING_NOT_ALLOWEDHelperState { *this, createDesign,
        "createDesign_HOOP_MOVING_NOT_ALLOWEDHelperState", later<&Chart::HOOP_MOVING_NOT_ALLOWEDHelperState> };
    Connector NO_HOOP_ATTACHEDHelperState { *this, createDesign, "NO_HOOP_ATTACHEDHelperState",
        later<&Chart::editDesign> };
    Connector createDesign_NO_HOOP_ATTACHEDHelperState { *this, createDesign,
        "createDesign_NO_HOOP_ATTACHEDHelperState", later<&Chart::NO_HOOP_ATTACHEDHelperState> };

    CUICEbyControl_stitchOut stitchOut { *this, EBYActivated, "stitchOut" };
    CUICEbyControl_detectingHoop detectingHoop { *this, stitchOut, "detectingHoop", OMInitial };
    CUICEbyControl_stitchOut_recalculateStitches stitchOut_recalculateStitches { *this, stitchOut,
        "stitchOut_recalculateStitches" };
    FitCheck stitchOut_checkDesignFitsIntoHoop { *this, stitchOut, "stitchOut_checkDesignFitsIntoHoop", true };
    CUICEbyControl_readyToStitch readyToStitch { *this, stitchOut, "readyToStitch" };
    CUICEbyControl_stitchIdle stitchIdle { *this, readyToStitch, "stitchIdle", OMInitial };
    CUICEbyControl_stitchStopped stitchStopped { *this, stitchIdle, "stitchStopped", OMInitial };
    CUICEbyControl_readyToStart readyToStart { *this, stitchIdle, "readyToStart" };
    CUICEbyControl_skippingStitches skippingStitches { *this, stitchIdle, "skippingStitches" };
    CUICEbyControl_nextStitchOutOfHoop nextStitchOutOfHoop { *this, stitchIdle, "nextStitchOutOfHoop" };
    CUICEbyControl_MoveHoop MoveHoop { *this, stitchIdle, "MoveHoop" };
    CUICEbyControl_InitializeStitchData InitializeStitchData { *this, stitchIdle, "InitializeStitchData" };
    CUICEbyControl_ModePending ModePending { *this, stitchIdle, "ModePending" };
    CUICEbyControl_layerFinished layerFinished { *this, stitchIdle, "layerFinished" };
    CUICEbyControl_beginSecured beginSecured { *this, stitchIdle, "beginSecured" };
    CUICEbyControl_stitchRunning stitchRunning { *this, readyToStitch, "stitchRunning" };
    CUICEbyControl_running running { *this, stitchRunning, "running", OMInitial };
    CUICEbyControl_threadTension threadTension { *this, stitchRunning, "threadTension" };
    CUICEbyControl_readyToStitch_threadTension readyToStitch_threadTension { *this, readyToStitch,
        "readyToStitch_threadTension" };
    CUICEbyControl_threadingPosition threadingPosition { *this, readyToStitch, "threadingPosition" };
    CUICEbyControl_endlessEmbroidery endlessEmbroidery { *this, readyToStitch, "endlessEmbroidery" };
    CUICEbyControl_borderEbyMoveFabric borderEbyMoveFabric { *this, endlessEmbroidery, "borderEbyMoveFabric",
        OMInitial };
    CUICEbyControl_borderEbyRefStart borderEbyRefStart { *this, endlessEmbroidery, "borderEbyRefStart" };
    CUICEbyControl_designFinished designFinished { *this, readyToStitch, "designFinished" };
    Connector stitchOut_STITCHOUTHelperState { *this, stitchOut, "stitchOut_STITCHOUTHelperState",
        later<&Chart::stitchOut> };
    Connector stitchOut_stitchOut_STITCHOUTHelperState { *this, stitchOut, "stitchOut_stitchOut_STITCHOUTHelperState",
        later<&Chart::stitchOut_STITCHOUTHelperState> };
    // First of four links back to editing: this one, its stitchOut_stitchOut twin, then
    // createDesign_EDITDESIGNHelperState and EDITDESIGNHelperState. The chains for the two hoop
    // failures are built the same way and end in editDesign too.
    Connector stitchOut_EDITDESIGNHelperState { *this, stitchOut, "stitchOut_EDITDESIGNHelperState",
        later<&Chart::stitchOut_stitchOut_EDITDESIGNHelperState> };
    Connector stitchOut_stitchOut_EDITDESIGNHelperState { *this, stitchOut, "stitchOut_stitchOut_EDITDESIGNHelperState",
        later<&Chart::createDesign_EDITDESIGNHelperState> };
    Connector stitchOut_HOOP_MOVING_NOT_ALLOWEDHelperState { *this, stitchOut,
        "stitchOut_HOOP_MOVING_NOT_ALLOWEDHelperState",
        later<&Chart::stitchOut_stitchOut_HOOP_MOVING_NOT_ALLOWEDHelperState> };
    Connector stitchOut_stitchOut_HOOP_MOVING_NOT_ALLOWEDHelperState { *this, stitchOut,
        "stitchOut_stitchOut_HOOP_MOVING_NOT_ALLOWEDHelperState",
        later<&Chart::createDesign_HOOP_MOVING_NOT_ALLOWEDHelperState> };
    Connector stitchOut_NO_HOOP_ATTACHEDHelperState { *this, stitchOut, "stitchOut_NO_HOOP_ATTACHEDHelperState",
        later<&Chart::stitchOut_stitchOut_NO_HOOP_ATTACHEDHelperState> };
    Connector stitchOut_stitchOut_NO_HOOP_ATTACHEDHelperState { *this, stitchOut,
        "stitchOut_stitchOut_NO_HOOP_ATTACHEDHelperState", later<&Chart::createDesign_NO_HOOP_ATTACHEDHelperState> };
};

// Needs all three pointers, since the states use them without testing. References are added for
// the document and the hoop model but not for the endless object, which must therefore be kept
// alive elsewhere for as long as the control uses it.
CUICEbyControl::CUICEbyControl(CUICEbyCombinedDesign* document, CUICEbyModelHoop* hoopModel, IUICEbyEndlessEby* endless)
    : mDocument(document)
    , mEndless(endless)
    , mHoopModel(hoopModel)
{
    ZEL_ASSERT(mDocument != nullptr);
    ZEL_ASSERT(mHoopModel != nullptr);
    ZEL_ASSERT(mEndless != nullptr);
    // Tested again after the assertion, so a null pointer is not dereferenced here if execution
    // goes on past it.
    if (mDocument != nullptr)
        mDocument->addRef();
    if (mHoopModel != nullptr)
        mHoopModel->addRef();
    // Made last, because the chart is given this control and its states work through the pointers
    // set above.
    mChart.make(*this);
}

// The queries read the chart without testing it, so they depend on the constructor having made it.
// Several can be true at once: in skippingStitches the composites readyToStitch and stitchOut are
// active as well.
bool CUICEbyControl::isInSkippingStitches() const { return mChart->skippingStitches.isActive(); }
bool CUICEbyControl::isInStitchRunning() const { return mChart->stitchRunning.isActive(); }
bool CUICEbyControl::isInEditDesign() const { return mChart->editDesign.isActive(); }
bool CUICEbyControl::isInStitchOut() const { return mChart->stitchOut.isActive(); }
bool CUICEbyControl::isInReadyToStitch() const { return mChart->readyToStitch.isActive(); }
bool CUICEbyControl::isInCheckDesignPositions() const { return mChart->checkDesignPositions.isActive(); }

// Follows the active children down from the root and answers the innermost one's name, for example
// from EbyControl by way of initialized, EBYActivated and createDesign to "editDesign". With no
// active state it gives an empty string, not null. The caller must not free the result.
const char* CUICEbyControl::getActiveStateName() const
{
    const OMState* state = mChart->root.getActiveChild();
    const OMState* leaf = nullptr;
    while (state != nullptr) {
        leaf = state;
        const OMOrState* composite = state->asOrState();
        // A leaf has no composite side, so asOrState gives null and the walk ends there.
        state = composite != nullptr ? composite->getActiveChild() : nullptr;
    }
    // OMState and NameTag are separate bases of S, so this is a cast across the object and needs
    // dynamic_cast. It gives null for a null leaf, which covers a chart without an active state.
    const auto* named = dynamic_cast<const Chart::NameTag*>(leaf);
    return named != nullptr ? named->mName : "";
}

std::int32_t CUICEbyControl::getStateCount() const { return mChart->stateCount; }

} // namespace UICEby
