/*
 * Runs the real stitch manager and mode changer inside a real sewing controller manager, with
 * recorders around them. SetUp() builds the manager and creates its subsystem; boot() then brings
 * it to the started state with empty call logs. After that a test drives mode changes through
 * enterRunMode() and prepare() and reads the logs of controller, drive and processor. The manager
 * is called through onSwc(), which runs the work on the manager's thread and waits until things
 * have settled.
 */
#pragma once

// For tests only: the sewing controller manager with the real stitch
// manager and mode changer over a recording controller, main drive and
// processor, booted on its own SWC thread on the virtual clock.

#include "frame/symi/imanagercb.h"
#include "frame/testing/cthmtestenvironment.h"
#include "frame/testing/exmitestsupport.h"
#include "frame/thm/cthreadmgr.h"
#include "oxf/TestRunner.h"
#include "swc/swc/csewingcontrollermgr.h"
#include "swc/swc/cstitchmanager.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/cswcmodechanger.h"
#include "swc/swc/cswcstandardparts.h"
#include "swc/swc/swctrace.h"
#include "swc/testing/crecordingmaindrive.h"
#include "swc/testing/crecordingprocessor.h"
#include "swc/testing/crecordingsewingcontroller.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"
#include "trace/tcsi/ctracearea.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace SWC::test {

// The configuration with one key's stored text replaced; whether the record
// read back whole.
inline bool setConfigurationKey(CSwcConfiguration& configuration, const std::string& key, const std::string& text)
{
    std::string xml;
    {
        // The block ends the writer and its streamer before the text they filled is edited.
        SERI::CStringBufferWriter writer(xml);
        SERI::CObj2XMLStreamer streamer(&writer);
        streamer.streamObject(configuration);
    }
    // The size plus 2 skips the key and its two brackets. In "<ab>5</ab>" begin is 4, the next '<'
    // is at 5, and the one character between is replaced. The key must be present as a tag without
    // attributes, and the new text goes in as it is, without escaping.
    const std::size_t begin = xml.find("<" + key + ">") + key.size() + 2;
    xml.replace(begin, xml.find('<', begin) - begin, text);
    SERI::CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
    SERI::CXML2ObjStreamer streamer(&reader);
    streamer.streamObject(configuration);
    return streamer.getState() == SERI::IStreamer::eGood;
}

// Counts the outcomes of the tokens made by token(). Nothing resets the counts, not even boot(),
// which uses a token too, so a test should compare with the value before its own call.
struct CTokenOwner : SYMI::IManagerCB {
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    int done = 0;
    int failed = 0;
};

class CSwcModeChangerTest : public THM::CThmTestEnvironment {
protected:
    void SetUp() override
    {
        // A fixture of the message tests leaves its OS services behind.
        if (OSSI::hasInstance())
            OSSI::deleteInstance();
        CThmTestEnvironment::SetUp();
        // Registered before the manager is made and removed after it is gone.
        EXMI::IExmMGR::registerInstance(&exm);
        getTraceArea().setLevel(TCSI::eTraceInfo);
        mgr = std::make_unique<CSewingControllerMGR>([this](CSewingControllerMGR& manager, OMThread* thread) {
            CSwcParts parts
                = makeSwcParts(manager, thread, [this](const std::string&, CStitchManager* sm, CSewingControllerMGR*) {
                      auto made = std::make_unique<CRecordingSewingController>();
                      // The recorders are lent as plain pointers to fixture members, which outlive
                      // the manager.
                      made->mainDrive = &drive;
                      made->processor = &processor;
                      made->configuration = &configuration;
                      made->stitchManager = sm;
                      // Kept before the ownership moves on. This pointer, like stitch and
                      // modeChanger, is valid until mgr is reset.
                      controller = made.get();
                      return made;
                  });
            stitch = static_cast<CStitchManager*>(parts.mStitchManager.get());
            modeChanger = static_cast<CSwcModeChanger*>(parts.mModeChanger.get());
            return parts;
        });
        THM::registerThreadOwner(mgr.get());
        // The runner works on the manager's thread, so it is made after the manager and released
        // before it.
        runner = std::make_unique<oxf::test::Runner>(mgr->getThread());
        onSwc([this] { mgr->doCreateSubSystem(); });
    }
    void TearDown() override
    {
        // Pending work has to finish while the manager and the recorders still exist.
        oxf::test::settle();
        runner.reset();
        mgr.reset();
        EXMI::IExmMGR::clearInstance(&exm);
        CThmTestEnvironment::TearDown();
    }
    void onSwc(std::function<void()> f)
    {
        // On return the effects of f can be checked. A failed assertion leaves only this helper;
        // the test itself goes on unless it looks for the failure.
        runner->run(std::move(f));
        ASSERT_TRUE(oxf::test::settle());
    }
    SYMI::CConfirmationTokenPtr token() { return SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&owner)); }

    // Read, initialise and start, then forget what that recorded.
    void boot()
    {
        onSwc([this] {
            mgr->doReadConfiguration();
            mgr->doInitialize(token());
            mgr->doStart();
        });
        controller->take();
        drive.take();
        processor.take();
    }
    void enterRunMode(std::int32_t runMode, std::int32_t subMode)
    {
        // The lambda refers to the arguments of this call, so it must have run by the time onSwc()
        // returns.
        onSwc([&] {
            mgr->doEnterRunMode(
                static_cast<SYMI::ERunModes>(runMode), static_cast<SYMI::ESYMISubModes>(subMode), token());
        });
    }
    void prepare(std::int32_t runMode, std::int32_t subMode)
    {
        onSwc([&] {
            mgr->doPrepareModeChange(
                static_cast<SYMI::ERunModes>(runMode), static_cast<SYMI::ESYMISubModes>(subMode), token());
        });
    }
    // Whether the controller recorded the call since the last take.
    static bool has(const std::vector<std::string>& calls, const std::string& call)
    {
        // The whole text must match, arguments included: "name 1" is not found by "name".
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }

    EXMI::test::CRecordingExmMGR exm;
    CTokenOwner owner;
    CRecordingMainDrive drive;
    CRecordingProcessor processor;
    CSwcConfiguration configuration;
    CRecordingSewingController* controller = nullptr;
    CStitchManager* stitch = nullptr;
    CSwcModeChanger* modeChanger = nullptr;
    // Declared after the recorders its parts point to, so that it is destroyed before them even
    // without TearDown().
    std::unique_ptr<CSewingControllerMGR> mgr;
    std::unique_ptr<oxf::test::Runner> runner;
};

} // namespace SWC::test
