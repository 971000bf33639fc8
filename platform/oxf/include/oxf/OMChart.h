#pragma once

// The one form of a state chart. Only the chart's .cpp includes this header.
//
// The owner's header shows its interface and two lines of the chart; no
// state class, no friend:
//
//   class CLink : public OMReactive {
//   public:
//       explicit CLink(OMThread* thread);
//       bool isSending() const;
//       ...
//   private:
//       struct Chart;               // the states, in clink.cpp
//       void transmit();
//       ...
//       OMChartPtr<Chart> mChart;   // last: it leaves the thread, the states go first
//   };
//
// The .cpp defines the chart: one class per state, named CLASS_ROOT and
// CLASS_stateName, nested in the chart struct (a nested class reaches the
// owner's private members), and one member line per state naming its
// parent. The comment above the struct draws the hierarchy.
//
//   // ROOT { Idle (initial), Sending (10 s) }
//   struct CLink::Chart : OMChart<CLink, Chart> {
//       using OMChart::OMChart;
//
//       class CLink_ROOT : public Root {
//       public:
//           using Root::Root;
//       };
//
//       class CLink_Idle : public Leaf {
//       public:
//           using Leaf::Leaf;
//           OMTakeResult handleEvent(OMEvent& ev) override
//           {
//               if (ev.getId() == evSend::kId)
//                   return go(chart().sending, [this] { o().transmit(); });
//               if (ev.getId() == evSent::kId)
//                   return cannotHappen(ev);
//               return OMTakeResult::NotConsumed;       // to ROOT, which drops it
//           }
//       };
//
//       class CLink_Sending : public Leaf {
//       public:
//           using Leaf::Leaf;
//           void entryAction() override { ... }
//           void exitAction() override { ... }
//           unsigned timeoutMs() const override { return 10000; }
//           OMTakeResult onTimeout() override { return go(chart().idle); }
//           OMTakeResult handleEvent(OMEvent& ev) override { ... }
//       };
//
//       CLink_ROOT root{*this};
//       CLink_Idle idle{*this, root, OMInitial};
//       CLink_Sending sending{*this, root};
//   };
//
//   CLink::CLink(OMThread* thread) : OMReactive(thread) { mChart.make(*this); }
//   bool CLink::isSending() const { return mChart->sending.isActive(); }
//
// The rules:
// - Leaf is a simple state, Composite a state with sub-states, Root the
//   chart's root (it makes itself the owner's root state). o() is the owner,
//   chart() the chart with its states as members (lower-case state names).
// - Entry, exit, default entry and handle are the state's own functions:
//   entryAction, exitAction, enterDefault, handleEvent. The child marked
//   OMInitial is the default entry; a composite whose default entry does
//   more overrides enterDefault: enterState(), its action, then the chosen
//   child's enterDefault().
// - A timed state declares its timeout (timeoutMs, read at each entry); the
//   framework arms it after the entry action, disarms it before the exit
//   action (a queued expiry is removed too) and hands the expiry to
//   onTimeout. No chart keeps timeout handles of its own.
// - handleEvent answers NotConsumed for every event it does not take, so the
//   parent gets it; what reaches the root unconsumed is dropped. An event the
//   state can never receive is `return cannotHappen(ev)`: a framework
//   assertion naming the event and the state.
// - A transition is `return go(target, action)`: exits up to the common
//   ancestor, runs the action, enters the target (goHistory: its stored
//   sub-state). go(*this) is a self-transition. `return terminate()` is the
//   terminate connector: the state and what is active in it are left, and
//   the owner ends after the step.
// - Adding a state is one class and one member line.
// - States whose steps differ only by data are one class read from a table:
//   a row struct in the chart (what the step calls, its texts, what it tells
//   others), one static constexpr row per state or a row argument in the
//   member line, and a constructor taking the row and the next state. A
//   next state declared further down is named through later<>, which
//   reaches it only when the step runs (it is not built yet when the row
//   is):
//
//       CSystemMGR_BootPhase initializing{*this, booting, kInitializing, later<&Chart::calibrating>};

#include <functional>

#include "oxf/OMReactive.h"
#include "oxf/OMState.h"

// Whether a state is its parent's default child: pass OMInitial.
struct OMInitialMark {
    bool initial = false;
};
inline constexpr OMInitialMark OMInitial { true };

// Base of a chart: Owner is the reactive, Chart the struct derived from this
// one (nested in Owner).
template <class Owner, class Chart> class OMChart {
public:
    explicit OMChart(Owner& owner)
        : mOwner(owner)
    {
    }
    OMChart(const OMChart&) = delete;
    OMChart& operator=(const OMChart&) = delete;

    Owner& owner() const { return mOwner; }

    // A state of the chart reached when it is needed, for a member line that
    // names a state declared after it.
    using Later = OMState& (*)(Chart&);
    template <auto State> static OMState& later(Chart& chart) { return chart.*State; }

    // A state of this chart; Kind is OMLeafState or OMOrState.
    template <class Kind> class State : public Kind {
    public:
        State(Chart& chart, OMState& parent, OMInitialMark mark = {})
            : Kind(chart.owner(), &parent)
            , chart_(chart)
        {
            if (OMOrState* p = parent.asOrState(); p && mark.initial)
                p->setDefaultChild(this);
        }

    protected:
        Owner& o() const { return chart_.owner(); }
        Chart& chart() const { return chart_; }

        // External transition from this state (OMReactive::changeState).
        OMTakeResult go(OMState& target, const std::function<void()>& action = {})
        {
            o().changeState(*this, target, action);
            return OMTakeResult::Consumed;
        }
        // Into target's deepest stored sub-state (the target keeps history).
        OMTakeResult goHistory(OMState& target, const std::function<void()>& action = {})
        {
            o().changeState(*this, target, action, OMEntryKind::History);
            return OMTakeResult::Consumed;
        }
        // The terminate connector: leaves this state (its active sub-states
        // first); after this step the owner takes no more events and is
        // destroyed (OMReactive::markTerminated).
        OMTakeResult terminate()
        {
            this->exitState();
            o().markTerminated();
            return OMTakeResult::Consumed;
        }

    private:
        Chart& chart_;
    };

    using Leaf = State<OMLeafState>;
    using Composite = State<OMOrState>;

    // A state that answers its name, for owners that report the active one.
    template <class Kind> class Named : public Kind {
    public:
        Named(Chart& chart, OMState& parent, const char* name, OMInitialMark mark = {})
            : Kind(chart, parent, mark)
            , mName(name)
        {
        }
        const char* mName;
    };
    using NamedLeaf = Named<Leaf>;
    using NamedComposite = Named<Composite>;

    // The chart's root state.
    class Root : public OMComponentState {
    public:
        explicit Root(Chart& chart)
            : OMComponentState(chart.owner())
            , chart_(chart)
        {
            chart.owner().setRootState(this);
        }

    protected:
        Owner& o() const { return chart_.owner(); }
        Chart& chart() const { return chart_; }

    private:
        Chart& chart_;
    };

private:
    Owner& mOwner;
};
