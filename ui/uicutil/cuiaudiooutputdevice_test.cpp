/*
 * Drives the sound service from outside and checks the requests it sends to the audio output.
 * SetUp() stores a beep set before any device exists, makeDevice() takes a device through its
 * start-up on the UI thread, and the tests then trigger sounds by function, message, widget click
 * or parameter change. CAudioOutput collects each request as a short text, and requests() hands
 * over what has gathered since the last take. Timed behaviour is checked by moving the test time
 * on with wait().
 */
#include "ui/uicutil/cuiaudiooutputdevice.h"

#include "machine/aodi/cmsgaodstartplayingwavefile.h"
#include "machine/vfm/ckeycodehandler.h"
#include "parameters/pari/cparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "parameters/testing/cparametermessagestest.h"
#include "persistence/plai/ireceivedatacb.h"
#include "persistence/testing/plaitestsupport.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    using CRequests = std::vector<std::string>;

    // "sound/repeat" of each request, "file?" when its file name is not empty.
    class CAudioOutput : public MSGI::CTypedMsgReceiver<AODI::CMsgAODStartPlayingWaveFile> {
    public:
        void onMessage(const AODI::CMsgAODStartPlayingWaveFile& m) override
        {
            // take() is called from the test's own thread, so both sides lock the list.
            std::lock_guard lock(mMutex);
            mTaken.push_back(
                std::to_string(m.mSoundEnum) + "/" + std::to_string(m.mRepeat) + (m.mFileName.empty() ? "" : " file?"));
        }
        CRequests take()
        {
            std::lock_guard lock(mMutex);
            // The exchange leaves an empty list behind, so the next take holds only newer
            // requests.
            return std::exchange(mTaken, {});
        }

    private:
        std::mutex mMutex;
        CRequests mTaken;
    };

    // The changed beep set is stored at once, and the store waits for its
    // answer.
    class CAnsweringPersistence : public PLAI::test::CFakePersistence {
    public:
        void storeObject(SERI::IComplexType&, PLAI::IReceiveDataCB* callback) override
        {
            // Only the call is counted. The object is not written, so the text that SetUp() stored
            // stays as it was.
            ++stores;
            callback->signalStatus(PLAI::kStatusSuccess);
        }
        std::atomic<int> stores { 0 };
    };

    // SetUp() makes no device, so that a test can also look at the state without the service; the
    // others call makeDevice() first.
    class UICUtilSounds : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            MSBI::IMsgBusMGR::registerInstance(&busManager);
            PARI::CParamSetPacker stored(CUIAudioOutputDevice::kParamSetName);
            PARI::CRwParamSet& set = stored.getParamSet();
            set.addParameter(PARI::CParameterPtr(new PARI::CParameter(PARI::PARAM_ID(84), new PARI::CVariant(true))));
            // The sounds differ so that a request tells which parameter was read: sound 3 can only
            // come from 94. Parameter 101 acts as a switch instead: with 1 the fabric beep plays
            // sound 12, with 0 it is silent.
            for (auto [id, sound] : { std::pair { 86, 1 }, { 85, 2 }, { 94, 3 }, { 93, 5 }, { 101, 1 } })
                set.addParameter(intParameter(PARI::PARAM_ID(id), sound));
            // A float where a sound number is expected: beep type 3 has to stay silent.
            set.addParameter(PARI::CParameterPtr(new PARI::CParameter(PARI::PARAM_ID(110), new PARI::CVariant(3.0F))));
            SERI::CStringBufferWriter writer(persistence.stored[CUIAudioOutputDevice::kParamSetName]);
            SERI::CObj2XMLStreamer streamer(&writer);
            streamer.streamObject(stored);
            onUi([this] { output = std::make_unique<CAudioOutput>(); });
        }
        void TearDown() override
        {
            // Deinitializing is a UI job of its own, finished before the job that terminates and
            // destroys the device. The null checks serve tests that never made one.
            onUi([this] {
                if (device != nullptr) {
                    device->deinitialize(UICI::CUIConfirmationTokenPtr());
                }
            });
            onUi([this] {
                if (device != nullptr)
                    device->terminate();
                device.reset();
                output.reset();
            });
            MSBI::IMsgBusMGR::clearInstance(&busManager);
            CParameterMessagesTest::TearDown();
        }
        void onUi(std::function<void()> work) { runOn(worker, std::move(work)); }
        void makeDevice()
        {
            onUi([this] {
                device = std::make_unique<CUIAudioOutputDevice>();
                // The order matters: the stored set is read before the behaviour starts, and
                // initialize() comes last. An ASSERT leaves only the lambda, so a failed step
                // skips the later ones while the test body continues.
                ASSERT_TRUE(device->create());
                ASSERT_TRUE(device->readConfiguration());
                ASSERT_TRUE(device->startBehavior(worker.thread.get()));
                device->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        // Runs the work on the UI thread and takes the requests it made.
        CRequests requests(std::function<void()> work = {})
        {
            // Without work this only collects what an earlier step caused, such as a message sent
            // by the test.
            if (work)
                onUi(std::move(work));
            oxf::test::settle();
            return output->take();
        }
        void change(PARI::CParameter* parameter)
        {
            // The parameter pointer takes over the raw parameter, so callers pass a new one and do
            // not delete it.
            mRequester.send(PARI::CParameterPtr(parameter));
            oxf::test::settle();
        }
        static void wait(unsigned ms)
        {
            oxf::test::advance(std::chrono::milliseconds(ms));
            oxf::test::settle();
        }

        ASLI::CMsgASLFabricMovedTooFast::CMsgASLFabricMovedTooFastSender fabric;
        CAnsweringPersistence persistence;
        UICI::test::CBusMGR busManager;
        std::unique_ptr<CAudioOutput> output;
        std::unique_ptr<CUIAudioOutputDevice> device;
    };

    TEST_F(UICUtilSounds, BeepTypesPlayTheSoundTheirParameterNames)
    {
        makeDevice();
        EXPECT_EQ(requests([] { playBeepType(0); }), CRequests { "1/1" }) << "the function beep";
        EXPECT_EQ(requests([] { playBeepType(9); }), CRequests { "12/1" }) << "the fabric beep is on";
        fabric.send();
        EXPECT_EQ(requests(), CRequests { "12/1" }) << "the foot's report";
        for (std::int32_t type : { 3, 4, 10, -1 })
            EXPECT_TRUE(requests([type] { playBeepType(type); }).empty())
                << "type " << type << ": a float, no parameter, no type";
        // Sounds 1 and 12 play in this test, so 0 and 13 are the first numbers outside on either
        // side.
        for (std::int32_t sound : { 0, 13 })
            EXPECT_TRUE(requests([sound] { playSound(sound); }).empty()) << sound;

        // The clicks: a widget's tag, the machine's keys.
        EXPECT_EQ(requests([] {
            UIF::test::CTestWidget widget(0, 0, 10, 10);
            // The tag is cut, not rounded: 2.7 gives beep type 2 and sound 3. Rounded to type 3 it
            // would meet the float parameter and give no request.
            widget.setTag(2.7F);
            UIF::CUIFWidget::runGlobalClickListeners(&widget);
            widget.setTag(0.0F);
            UIF::CUIFWidget::runGlobalClickListeners(&widget);
        }),
            (CRequests { "3/1", "1/1" }));
        EXPECT_EQ(requests([] { VFM::CKeyCodeHandler::requestAudioFeedback(1); }).size(), 1U);

        // A selection is heard at once; the fabric beep switched off is not.
        change(new PARI::CParameter(PARI::PARAM_ID(85), new PARI::CVariant(5)));
        // No beep was asked for here: the request comes from the preview of the new value. The
        // changed set is also stored exactly once.
        EXPECT_EQ(output->take(), CRequests { "5/1" });
        EXPECT_EQ(persistence.stores.load(), 1);
        change(new PARI::CParameter(PARI::PARAM_ID(101), new PARI::CVariant(0)));
        fabric.send();
        // This list also covers the two steps before it, so neither selecting 0 nor the fabric
        // message may have made a request.
        EXPECT_TRUE(requests([] { playBeepType(9); }).empty());
    }

    TEST_F(UICUtilSounds, WithTheMasterSwitchOffOnlySoundNineAndTheTestPlay)
    {
        makeDevice();
        change(new PARI::CParameter(PARI::PARAM_ID(84), new PARI::CVariant(false)));
        EXPECT_FALSE(isSoundOn());
        fabric.send();
        // Type 0 and sound 5 are both valid, so the master switch alone keeps them silent. The
        // fabric message sent before is covered by the same check.
        EXPECT_TRUE(requests([] {
            playBeepType(0);
            playSound(5);
        }).empty());
        EXPECT_EQ(requests([] { playSound(9); }), CRequests { "9/1" });

        requests([] { playSound(CUIAudioOutputDevice::kStartTestSound); });
        // The first test sound comes one full period after the start: nothing at 199 ms, one at
        // 200 ms and the second at 400 ms.
        wait(199);
        EXPECT_TRUE(output->take().empty());
        wait(1);
        wait(200);
        EXPECT_EQ(output->take(), (CRequests { "4/1", "4/1" }));
        requests([] { playSound(CUIAudioOutputDevice::kStopTestSound); });
        // Five periods long, so a timer still running would show.
        wait(1000);
        EXPECT_TRUE(output->take().empty());

        // Start and stop share one UI job, so no timeout can be handled between them.
        requests([] {
            playSound(CUIAudioOutputDevice::kStartTestSound);
            playSound(CUIAudioOutputDevice::kStopTestSound);
        });
        wait(1000);
        EXPECT_TRUE(output->take().empty()) << "stopped before its first sound";
    }

    TEST_F(UICUtilSounds, WithoutTheServiceNothingPlaysAndASecondServiceAsserts)
    {
        EXPECT_TRUE(requests([] {
            EXPECT_TRUE(isSoundOn());
            playBeepType(0);
            playSound(9);
            EXPECT_EQ(createPlaySoundAction(9), nullptr);
        }).empty());

        makeDevice();
        onUi([] {
            UICI::IUIAction* action = createPlaySoundAction(9);
            ASSERT_NE(action, nullptr);
            // The reference taken here keeps the action alive through doAction(), and release()
            // gives it up again.
            action->addRef();
            action->doAction({});
            action->release();
        });
        EXPECT_EQ(requests(), CRequests { "9/1" });

        onUi([] {
            auto second = std::make_unique<CUIAudioOutputDevice>();
            // The second device lives only inside this job. The first stays the registered
            // instance, and the destructor of the second adds the other assertion counted below.
            EXPECT_EQ(CUIAudioOutputDevice::getInstance() != second.get(), true);
        });
        EXPECT_EQ(traces->assertions.size(), 2U) << "made while one exists, destroyed while not the one";
        traces->assertions.clear();
    }

} // namespace
} // namespace UICUtil
