#pragma once

// The one form of a state chart. Included by the chart's .cpp only: the
// owner's header shows its interface and two lines of the chart,
//
//   class CMsgBus : public OMReactive, ... {
//       ...
//   private:
//       struct Chart;               // the states, in cmsgbus.cpp
//       OMChartPtr<Chart> mChart;
//   };
//
// and the .cpp holds the states, one class per state, named CLASS_ROOT and
// CLASS_stateName, nested in the chart (so that they reach the owner's
// private members without a friend):
//
//   struct CMsgBus::Chart : OMChart<CMsgBus, CMsgBus::Chart> {
//       using OMChart::OMChart;
//
//       class CMsgBus_ROOT : public Root {
//       public:
//           using Root::Root;
//       };
//       class CMsgBus_MSB : public Composite {
//       public:
//           using Composite::Composite;
//           OMTakeResult handleEvent(OMEvent& ev) override;   // unconsumed: to ROOT
//       };
//       class CMsgBus_Idle : public Leaf {
//       public:
//           using Leaf::Leaf;
//           unsigned timeoutMs() const override { return 500; }   // armed in entry
//           OMTakeResult onTimeout() override { return go(chart().uninitialized); }
//           OMTakeResult handleEvent(OMEvent& ev) override
//           {
//               if (ev.getId() == evSendMsg::kId) {
//                   o().dispatch(...);                        // the owner, privates included
//                   return OMTakeResult::Consumed;
//               }
//               if (ev.getId() == evInitializeMSB::kId)
//                   return cannotHappen(ev);                  // a program fault
//               return OMTakeResult::NotConsumed;             // to MSB
//           }
//       };
//
//       // One line per state: its parent, OMInitial for the default child.
//       CMsgBus_ROOT root{*this};
//       CMsgBus_MSB msb{*this, root, OMInitial};
//       CMsgBus_Uninitialized uninitialized{*this, msb, OMInitial};
//       CMsgBus_Idle idle{*this, msb};
//   };
//
//   CMsgBus::CMsgBus(OMThread* thread) : OMReactive(thread) { mChart.make(*this); }
//
// The rules of the form:
// - Entry, exit, default entry and handle are the state's own functions
//   (entryAction, exitAction, enterDefault, handleEvent). A composite whose
//   default entry does more than enter its OMInitial child overrides
//   enterDefault: enterState(), its action, then the chosen child's
//   enterDefault().
// - A timed state declares its timeout (timeoutMs); the framework arms it
//   after the entry action and disarms it before the exit action, and hands
//   its expiry to onTimeout. No state keeps a timeout handle of its own.
// - handleEvent answers NotConsumed for every event it does not take, so
//   that the parent state gets it; the root drops what reaches it. An event
//   a state can never receive is cannotHappen(ev).
// - A transition is `return go(chart().target, action)` (history entry:
//   goHistory); the action runs between the exits and the entries.
// - The root registers itself with the owner; mChart.make(*this) in the
//   owner's constructor builds the chart before it is started.
// - States whose steps differ only by data are one class made from a table:
//   one row per state (its name, its next state, its texts ...) and one
//   handler reading the row, e.g. CSystemMGR's boot phases.
// - The owner asks for a state with mChart->idle.isActive().

#include <functional>

#include "oxf/OMReactive.h"
#include "oxf/OMState.h"

// Marks a state as its parent's default child.
struct OMInitialTag {
  explicit OMInitialTag() = default;
};
inline constexpr OMInitialTag OMInitial{};

// Base of a chart's state set: Owner is the reactive, Chart the struct
// derived from this one (nested in Owner).
template <class Owner, class Chart>
class OMChart {
public:
  explicit OMChart(Owner& owner) : owner_(owner) {}
  OMChart(const OMChart&) = delete;
  OMChart& operator=(const OMChart&) = delete;

  Owner& owner() const { return owner_; }

  // A state of this chart: Kind is OMLeafState or OMOrState.
  template <class Kind>
  class State : public Kind {
  public:
    State(Chart& chart, OMState& parent) : Kind(chart.owner(), &parent), chart_(chart) {}
    State(Chart& chart, OMState& parent, OMInitialTag) : State(chart, parent) {
      if (OMOrState* p = parent.asOrState()) p->setDefaultChild(this);
    }

  protected:
    Owner& o() const { return chart_.owner(); }
    Chart& chart() const { return chart_; }

    // External transition from this state (see OMReactive::changeState).
    OMTakeResult go(OMState& target, const std::function<void()>& action = {}) {
      o().changeState(*this, target, action);
      return OMTakeResult::Consumed;
    }
    // Into target's deepest stored sub-state.
    OMTakeResult goHistory(OMState& target, const std::function<void()>& action = {}) {
      o().changeState(*this, target, action, OMEntryKind::History);
      return OMTakeResult::Consumed;
    }

  private:
    Chart& chart_;
  };

  using Leaf = State<OMLeafState>;
  using Composite = State<OMOrState>;

  // The chart's root state (CLASS_ROOT derives from it): sets itself as the
  // owner's root.
  class Root : public OMComponentState {
  public:
    explicit Root(Chart& chart) : OMComponentState(chart.owner()), chart_(chart) { chart.owner().setRootState(this); }

  protected:
    Owner& o() const { return chart_.owner(); }
    Chart& chart() const { return chart_; }

  private:
    Chart& chart_;
  };

private:
  Owner& owner_;
};
