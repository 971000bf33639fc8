#pragma once

// For the stitch processor's tests: a running message bus and a listener
// that keeps the progress and result messages the processor posts.

#include "frame/symi/imanagercb.h"
#include "messaging/msb/cmsgbusmgr.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdata.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdataabort.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdataprogress.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdataresult.h"
#include "messaging/msbi/crecalcstitchlist.h"
#include "messaging/msbi/cmsghandler.h"
#include "messaging/msbi/imsgbus.h"
#include "messaging/testing/msbitestsupport.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace ESP::test {

struct CRecord {
    std::int32_t dx, dy, kind;
    bool operator==(const CRecord&) const = default;
};

// Progress and results as they arrive on the bus thread.
class CRecalculationListener : public MSBI::CMsgHandler {
public:
    struct CResult {
        std::int32_t key;
        std::optional<std::vector<CRecord>> stitches;
    };

    ~CRecalculationListener() override
    {
        if (isSubscribedToBus())
            unsubscribe();
    }
    std::string getName() const override { return "RecalculationListener"; }
    void onMsgEbyRecalculateStitchDataProgress(MSBI::CMsgEbyRecalculateStitchDataProgress& m) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mProgress.push_back({ static_cast<std::int32_t>(m.getRequestIdentity()), m.getProgress() });
    }
    void onMsgEbyRecalculateStitchDataResult(MSBI::CMsgEbyRecalculateStitchDataResult& m) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        CResult result { static_cast<std::int32_t>(m.getRequestIdentity()), std::nullopt };
        if (m.getStitches() != nullptr) {
            result.stitches.emplace();
            for (const MSBI::CRecalcStitch& s : m.getStitches()->getStitches())
                result.stitches->push_back({ static_cast<std::int8_t>(s.x), static_cast<std::int8_t>(s.y),
                    static_cast<std::int32_t>(s.kind) });
        }
        mResults.push_back(std::move(result));
    }

    std::vector<CResult> results() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mResults;
    }
    // The percentages posted for a key, in order.
    std::vector<std::int32_t> progressOf(std::int32_t key) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<std::int32_t> out;
        for (const auto& [k, percent] : mProgress)
            if (k == key)
                out.push_back(percent);
        return out;
    }

private:
    mutable std::mutex mMutex;
    std::vector<CResult> mResults;
    std::vector<std::pair<std::int32_t, std::int32_t>> mProgress;
};

class CDoneToken : public SYMI::IManagerCB {
public:
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done { 0 };
    std::atomic<int> failed { 0 };
};

// A framework with the bus manager booted on its own thread and the listener
// subscribed to progress and results.
class CBusFixture : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        mBusMgr = std::make_unique<MSB::CMsgBusMGR>();
        THM::registerThreadOwner(mBusMgr.get());
        MSBI::IMsgBusMGR::registerInstance(mBusMgr.get());
        mBusRunner = std::make_unique<oxf::test::Runner>(mBusMgr->getThread());
        mBusRunner->post([this] {
            mBusMgr->doCreateSubSystem();
            mBusMgr->doInitialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mBusToken)));
        });
        oxf::test::settle();
        listener.setSubscribed(MSBI::CMsgEbyRecalculateStitchDataProgress::kMsgId, true);
        listener.setSubscribed(MSBI::CMsgEbyRecalculateStitchDataResult::kMsgId, true);
        listener.subscribe(1);
    }
    void TearDown() override
    {
        listener.unsubscribe();
        oxf::test::settle();
        mBusRunner.reset();
        mBusMgr.reset();
        WorkerFixture::TearDown();
    }

    void send(MSBI::IMsg* message) { mBusMgr->getBus()->send(message); }

    // Stitch data of the records, with the caller's reference.
    static MSBI::CRecalcStitchList* dataOf(const std::vector<CRecord>& records)
    {
        auto* list = new MSBI::CRecalcStitchList(0);
        for (const CRecord& r : records)
            list->getStitches().push_back({ static_cast<std::uint8_t>(r.dx & 0xFF),
                static_cast<std::uint8_t>(r.dy & 0xFF), static_cast<std::uint8_t>(r.kind) });
        return list;
    }

    // Waits on the virtual clock, at most a virtual minute.
    static bool waitFor(const std::function<bool()>& done)
    {
        return oxf::test::runUntil(done, std::chrono::milliseconds(60000));
    }

    CRecalculationListener listener;

private:
    CDoneToken mBusToken;
    std::unique_ptr<MSB::CMsgBusMGR> mBusMgr;
    std::unique_ptr<oxf::test::Runner> mBusRunner;
};

} // namespace ESP::test
