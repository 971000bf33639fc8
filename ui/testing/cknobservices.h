#pragma once

// For tests only: the machine's two knobs (codes 1 and 2) on one knob map,
// as encoders that only count their bindings or as running services that the
// test turns through the encoder message on the framework's virtual clock.

#include "machine/miei/cmsgmieencodervaluechanged.h"
#include "oxf/OXFTest.h"
#include "ui/uici/cuiconfirmationtoken.h"
#include "ui/uici/iuimainapp.h"
#include "ui/uicutil/cuimanualincrementencoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace UIMRX::test {

// Starts a knob service once its initialisation is done, as the main
// application's start does: turns are served from then on.
class CStartWhenReady : public UICI::IUIConfirmationCB {
public:
    explicit CStartWhenReady(UICUtil::CUIManualIncrementEncoder& encoder)
        : mEncoder(encoder)
    {
    }
    void onUIConfirmDone() override { mEncoder.start(); }
    void onUIConfirmFailed() override {}

private:
    UICUtil::CUIManualIncrementEncoder& mEncoder;
};

class CKnobServices {
public:
    using TMap = UICUtil::CUIManualIncrementEncoder::CMIEMapAction;

    // UI thread: the map and its two knobs.
    void make(OMThread* thread)
    {
        map = new TMap();
        for (std::uint16_t code : { 1, 2 }) {
            encoders.push_back(std::make_unique<UICUtil::CUIManualIncrementEncoder>(code, thread));
            map->addEncoder(encoders.back().get());
        }
    }
    // UI thread: the knobs' services run, so that turns reach their bindings.
    void start(OMThread* thread)
    {
        for (auto& encoder : encoders) {
            ASSERT_TRUE(encoder->create());
            ASSERT_TRUE(encoder->startBehavior(thread));
            mStarters.push_back(std::make_unique<CStartWhenReady>(*encoder));
            encoder->initialize(
                new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), mStarters.back().get()));
        }
        mRunning = true;
    }
    // UI thread: running services end; their ends run on the UI queue, so
    // drop() comes in a step of its own.
    void stop()
    {
        if (!mRunning)
            return;
        for (auto& encoder : encoders)
            encoder->deinitialize(new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), &mDone));
    }
    // UI thread.
    void drop()
    {
        for (auto& encoder : encoders) {
            map->removeEncoder(encoder.get());
            if (mRunning)
                encoder->terminate();
        }
        if (map != nullptr)
            map->terminate();
        map = nullptr;
        encoders.clear();
        mStarters.clear();
        mRunning = false;
        MIEI::CMsgMIEEncoderValueChanged::channel().clearKeptMessage();
    }
    // Test thread: the knob turned by so many of its 96 ticks a rotation,
    // then left to rest.
    void turn(std::int32_t code, std::int32_t ticks)
    {
        mTurns.send(code, ticks, 96);
        oxf::test::settle();
        oxf::test::advance(std::chrono::milliseconds(60));
        oxf::test::settle();
    }
    // The bindings stacked on knob 1 and knob 2.
    std::vector<std::size_t> bindings() const
    {
        return { encoders[0]->getBindingCount(), encoders[1]->getBindingCount() };
    }

    TMap* map = nullptr;
    std::vector<std::unique_ptr<UICUtil::CUIManualIncrementEncoder>> encoders;

private:
    class CDone : public UICI::IUIConfirmationCB {
    public:
        void onUIConfirmDone() override {}
        void onUIConfirmFailed() override {}
    };
    CDone mDone;
    std::vector<std::unique_ptr<CStartWhenReady>> mStarters;
    bool mRunning = false;
    MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender mTurns;
};

// A main application whose knob map is the knobs' own; made and dropped with
// them, on the UI thread.
class CKnobMainApp : public UICI::IUIMainApp {
public:
    CKnobMainApp(OMThread* thread, CKnobServices& knobs)
        : IUIMainApp(thread)
        , mKnobs(knobs)
    {
    }
    void doInitialize(UICI::CUIConfirmationTokenPtr) override {}
    UICI::IUISubApp* getSubApp(std::int32_t, std::int32_t) override { return nullptr; }
    UICI::IMIEMapAction* getEncoderMapping() override { return mKnobs.map; }

private:
    CKnobServices& mKnobs;
};

} // namespace UIMRX::test
