#pragma once

// For tests only: a framework with working threads for the parameter
// messages, receivers that record what reaches them, and a check that each
// test gives back the parameters, values and nodes it took.

#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/clinknode.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/testing/paritestsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace PARI::test {

// The effective value's text of a parameter ("NULL" without one), for
// comparing what a receiver saw.
inline std::string valueText(CParameter* parameter)
{
    if (parameter == nullptr)
        return "no parameter";
    const CVariant* value = parameter->getValue(LAYER_TEMP, true);
    if (value == nullptr || value->isEmpty())
        return "NULL";
    std::string text;
    value->toText(text);
    return text;
}

// What one message carried: its id and value text.
struct CSeen {
    std::int32_t id;
    std::string value;
    bool operator==(const CSeen&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const CSeen& seen) { return out << seen.id << "=" << seen.value; }

// Records the messages of one per-id class; build it on the thread that is
// to run its handler.
template <class M> class CRecorder : public CParameterMsgReceiver<M> {
public:
    void onMessage(const M& message) override
    {
        const CParameterPtr parameter = message.getParameter();
        std::lock_guard<std::mutex> lock(mMutex);
        mSeen.push_back({ parameter.isNull() ? -1 : parameter->getId(), valueText(parameter.get()) });
        if (onSeen)
            onSeen(message);
    }

    std::vector<CSeen> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mSeen, {});
    }

    std::function<void(const M&)> onSeen;

private:
    std::mutex mMutex;
    std::vector<CSeen> mSeen;
};

using COwner = CRecorder<CMsgPARChangeParameter>;
using CListener = CRecorder<CMsgPARParameterChanged>;

class CParameterMessagesTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        traces->connected = true;
        resetLatestValues();
        mPools = CPoolCheck();
        mNodes = CLinkNode::getPool().getUsedCount();
    }

    void TearDown() override
    {
        oxf::test::settle();
        if (mCleanUp)
            mCleanUp();
        oxf::test::settle();
        resetLatestValues();
        for (TCSI::CTraceArea* area :
            { &CMsgPARChangeParameter::channel().getTraceArea(), &CMsgPARParameterChanged::channel().getTraceArea() })
            area->resetLevel();
        mPools.expectReturned();
        EXPECT_EQ(CLinkNode::getPool().getUsedCount(), mNodes) << "observer nodes left behind";
        WorkerFixture::TearDown();
    }

    // Runs at the end of the test, before the pools are checked: objects
    // bound to the test's threads go there.
    void atEnd(std::function<void()> cleanUp) { mCleanUp = std::move(cleanUp); }

    // A new parameter whose Default is the value, with optional limits.
    static CParameterPtr intParameter(PARAM_ID id, std::int32_t value)
    {
        return CParameterPtr(new CParameter(id, new CVariant(value)));
    }
    static CParameterPtr intParameter(PARAM_ID id, std::int32_t value, std::int32_t min, std::int32_t max)
    {
        return CParameterPtr(new CParameter(id, new CVariant(value), new CVariant(min), new CVariant(max)));
    }

    bool traced(const std::string& text) const { return SERI::test::traced(*traces, text); }
    // The first trace record holding the text, empty when none does.
    std::string recordWith(const std::string& text) const
    {
        for (const std::string& record : traces->records)
            if (record.find(text) != std::string::npos)
                return record;
        return std::string();
    }
    // The type of the first line holding the text (a record's fifth byte),
    // 0 when none does.
    std::int32_t typeOf(const std::string& text) const
    {
        const std::string record = recordWith(text);
        return record.size() > 4 ? static_cast<unsigned char>(record[4]) : 0;
    }

    // Publishes the parameter from the test's thread and lets the receivers
    // run.
    std::uint32_t publish(const CParameterPtr& parameter)
    {
        const std::uint32_t sequence = mNotifier.send(parameter);
        oxf::test::settle();
        return sequence;
    }

    CMsgPARChangeParameter::CMsgPARChangeParameterSender mRequester;
    CMsgPARParameterChanged::CMsgPARParameterChangedSender mNotifier;

private:
    CPoolCheck mPools;
    std::int32_t mNodes = 0;
    std::function<void()> mCleanUp;
};

} // namespace PARI::test
