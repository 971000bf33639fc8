/*
 * Drives an upper-shaft control on the "UMS" thread and records, as short text entries, what it
 * sends and which callbacks it makes. The fixture plays the control's partners: it publishes
 * parameters, machine states, move results and condition results. Those helpers settle before they
 * return, so the control's reactions are already logged when the test looks. The recorders share
 * the log of the base fixture, which keeps the order across message classes; LED messages go to a
 * log of their own.
 */
#pragma once

#include "drive/testing/umsitestsupport.h"
#include "drive/usc/cuppershaftcontrolmgr.h"
#include "drive/usc/cuppershaftcontrolswc.h"
#include "drive/usci/iuppershaftcontrolcb.h"
#include "machine/ccvi/cmsgccvcheckandassertconditionset.h"
#include "machine/ccvi/cmsgccvcheckconditionset.h"
#include "machine/ccvi/cmsgccvconditionsetresult.h"
#include "machine/ccvi/cmsgccvignoreconditionset.h"
#include "machine/kici/cmsgkicactivateled.h"
#include "machine/mssi/cmsgmssresult.h"
#include "machine/mssi/cmsgmssset.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include <functional>
#include <vector>
#include <string>

// The upper-shaft control manager on a test thread, with the messages its
// controls send logged in order.
namespace USC::test {

using UMS::test::CLog;

// Logs, in order, what the control sends.
template <class M, class Base = typename M::Receiver> class CRecorder : public Base {
public:
    CRecorder(CLog& log, std::function<std::string(const M&)> text)
        : mLog(log)
        , mText(std::move(text))
    {
        this->setDirectCall(true);
    }
    void onMessage(const M& message) override { mLog.add(mText(message)); }

private:
    // Held by reference, so the log has to outlive the recorder.
    CLog& mLog;
    std::function<std::string(const M&)> mText;
};

inline std::string b(bool v) { return v ? "1" : "0"; }

class CCallbackLog : public USCI::IUpperShaftControlCB {
public:
    explicit CCallbackLog(CLog& log)
        : mLog(log)
    {
    }
    void onStarted() override { mLog.add("onStarted"); }
    // The flag is logged as a digit: onStopped(true) becomes "onStopped 1".
    void onStopped(bool softStop) override { mLog.add("onStopped " + b(softStop)); }

private:
    CLog& mLog;
};

class CUpperShaftControlTest : public UMS::test::CUmsTest {
protected:
    void SetUp() override
    {
        // Has to come first: it starts the messaging and creates the thread that the steps below
        // rely on.
        CUmsTest::SetUp();
        // Reset before the speed limit is published, as a later reset would take the limit away
        // again.
        PARI::resetLatestValues();
        publishInt(PARI::SEW_SPEED_LIMIT, 1000);
    }
    void TearDown() override
    {
        // Runs on the control's own thread, and before the base TearDown, which destroys the
        // runner and that thread.
        onThread([this] { mManager.releaseControl(thread()); });
        CUpperShaftControl::releasePublicParameters();
        oxf::test::settle();
        PARI::resetLatestValues();
        CUmsTest::TearDown();
    }

    void publish(PARI::PARAM_ID id, PARI::CVariant* value)
    {
        mChanged.send(PARI::CParameterPtr(new PARI::CParameter(id, value)));
        oxf::test::settle();
    }
    void publishInt(PARI::PARAM_ID id, std::int32_t value) { publish(id, new PARI::CVariant(value)); }
    void publishBool(PARI::PARAM_ID id, bool value) { publish(id, new PARI::CVariant(value)); }

    CUpperShaftControlSWC* create() { return createAs<CUpperShaftControlSWC>(USCI::eControlSewing); }
    // The manager's control of this type, null when it is not a T.
    template <class T> T* createAs(std::int32_t type)
    {
        USCI::IUpperShaftControl* control = nullptr;
        // Writing to the local by reference works because onThread returns only after the posted
        // work has settled.
        onThread([&] { control = mManager.createControl(type, thread()); });
        // Gives null both when the manager created nothing and when the control is of another
        // type.
        return dynamic_cast<T*>(control);
    }
    // Runs a call of the control on its thread.
    void call(std::function<void()> work) { onThread(std::move(work)); }

    std::uint32_t mss(std::int32_t state, std::uint32_t value = 0)
    {
        // The id is returned so that a test can compare it with the one in the "answer <id>
        // <state>" entries.
        const std::uint32_t id = mMss.send(state, value);
        oxf::test::settle();
        return id;
    }
    // Reports the outcome of a move; lastMoveId() supplies the id of the move recorded last.
    void result(std::int32_t id, std::int32_t state, std::int32_t reason = 0)
    {
        mResults.send(id, state, 0u, reason);
        oxf::test::settle();
    }
    void condition(const std::string& name, bool ok)
    {
        mConditions.send(name, ok);
        oxf::test::settle();
    }
    // The condition set the control checks before a start and asserts while
    // running.
    void useConditionSet(CUpperShaftControl* control, const std::string& set)
    {
        // The set name is captured by copy, so the posted work does not depend on the caller's
        // string.
        call([control, set] {
            control->setStartCondition(set);
            control->setRunCondition(set);
        });
    }
    // The control from its stop state into the speed state.
    void startRunning(CUpperShaftControlSWC* control)
    {
        // The order matters: the stop state comes first, the condition sets are named before the
        // start request that makes the control check them, and the positive result comes last, to
        // answer that check. Each step settles before the next one.
        mss(MSSI::eMSSStop);
        useConditionSet(control, "SWC_SewingMode");
        mss(MSSI::eMSSStartFC, 50);
        condition("SWC_SewingMode", true);
    }
    // Stays 0 until the first move has been recorded.
    std::int32_t lastMoveId() const { return mLastMoveId; }

    CUpperShaftControlMGR mManager;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender mChanged;
    MSSI::CMsgMSSSet::Sender mMss;
    UMSI::CMsgUMSResult::Sender mResults;
    CCVI::CMsgCCVConditionSetResult::Sender mConditions;
    std::int32_t mLastMoveId = 0;

    CRecorder<UMSI::CMsgUMSMoveToWindow> mMoves { mLog,
        [this](const UMSI::CMsgUMSMoveToWindow& m) {
            // Kept as a side effect of logging, since the text below leaves the sequence number
            // out and result() needs it.
            mLastMoveId = static_cast<std::int32_t>(m.getSequenceNumber());
            return "move '" + m.mWindowName + "' " + b(m.mSoftStop) + " " + std::to_string(m.mDirection) + " "
                + std::to_string(m.mRotations) + " " + std::to_string(m.mSpeed);
        } };
    CRecorder<MSSI::CMsgMSSResult> mAnswers { mLog, [](const MSSI::CMsgMSSResult& m) {
                                                 return "answer " + std::to_string(m.mId) + " "
                                                     + std::to_string(m.mState);
                                             } };
    CRecorder<CCVI::CMsgCCVCheckConditionSet> mChecks { mLog,
        [](const CCVI::CMsgCCVCheckConditionSet& m) { return "check " + m.mConditionName; } };
    // The prefix differs from "check", so a test can tell the request before a start from the one
    // made for the run.
    CRecorder<CCVI::CMsgCCVCheckAndAssertConditionSet> mAsserts { mLog,
        [](const CCVI::CMsgCCVCheckAndAssertConditionSet& m) { return "assert " + m.mConditionName; } };
    CRecorder<CCVI::CMsgCCVIgnoreConditionSet> mIgnores { mLog,
        [](const CCVI::CMsgCCVIgnoreConditionSet& m) { return "ignore " + m.mConditionName; } };
    CRecorder<USCI::CMsgUSCState> mStates { mLog,
        [](const USCI::CMsgUSCState& m) { return "state " + b(m.mStarted) + " " + b(m.mSoftStop); } };
    // Id and flag are joined without a separator: LED 12 switched on gives "121", switched off
    // "120".
    CRecorder<KICI::CMsgKICActivateLED> mLeds { mLedLog,
        [](const KICI::CMsgKICActivateLED& m) { return std::to_string(m.mLEDID) + b(m.mActivate); } };
    // Separate from mLog, so that LED changes do not appear among the entries a test compares in
    // order.
    CLog mLedLog;
};

// Only the moves, answers and condition requests.
inline std::vector<std::string> without(std::vector<std::string> entries, const std::string& prefix)
{
    // rfind with start position 0 can match only at the beginning, so this is a starts-with test.
    // With the prefix "state", "state 1 0" is dropped and "check state" stays; an empty prefix
    // drops every entry. The list is taken by value, so the caller's own copy is unchanged.
    std::erase_if(entries, [&prefix](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    return entries;
}

} // namespace USC::test
