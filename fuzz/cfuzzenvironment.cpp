/*
 * Brings up the framework, the messaging and the file access once per process and lets fuzz
 * targets run work on a framework thread. useScriptThread() builds on useFramework(); both keep
 * their result in a function static, so repeated calls cost nothing. Work travels as an event to a
 * short-lived reactive object, and settle() waits until it is done. Assertions, refused work and
 * hangs all end in fail(), whose abort the fuzzer sees as a crash.
 */
#include "fuzz/cfuzzenvironment.h"

#include "frame/ossi/iosservicemgr.h"
#include "frame/osswin32/cosservicemgr.h"
#include "frame/root/startup.h"
#include "frame/thm/cthreadmgr.h"
#include "messaging/msgi/imsgchannel.h"
#include "oxf/OMEvent.h"
#include "oxf/OMReactive.h"
#include "oxf/OMThread.h"
#include "oxf/OXF.h"
#include "platform/os/Activity.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/testing/ctestfileaccess.h"
#include "trace/testing/seritestsupport.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/tcsi/itracecontroller.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace FUZZ {

namespace {

    [[noreturn]] void fail(const std::string& what)
    {
        // Goes to stderr and is flushed, because abort() need not write out open streams.
        std::fprintf(stderr, "fuzz: %s\n", what.c_str());
        std::fflush(stderr);
        std::abort();
    }

    // The bytes of one trace record, dropped when the record ends.
    struct CRecordBytes {
        std::string bytes;
    };

    // The string sits in a base class listed first, so it is constructed before the writer that
    // receives a reference to it and destroyed after that writer. As a plain member it would come
    // to life too late.
    class CDroppedRecord : private CRecordBytes, public SERI::CBinaryBufferWriter {
    public:
        CDroppedRecord()
            : SERI::CBinaryBufferWriter(bytes)
        {
        }
    };

    // Connected, so that every trace line is written out in full.
    class CFuzzTraceController : public TCSI::ITraceController {
    public:
        void drain() override {}
        void logSnapshot(TCSI::TLogSnapshot&) override {}
        TCSI::TTraceLine openLogFileLine(const char*) override { return TCSI::TTraceLine(new CDroppedRecord()); }
        TCSI::TTraceLine openLogLine() override { return TCSI::TTraceLine(new CDroppedRecord()); }
        TCSI::TTraceLine openRecordSink() override { return TCSI::TTraceLine(new CDroppedRecord()); }
        void getTime(std::int32_t& seconds, std::int32_t& milliseconds) override
        {
            // A fixed time keeps the records of one input the same from run to run.
            seconds = 0;
            milliseconds = 0;
        }
        bool isLogToFileActive() override { return false; }
        bool isConnected() override { return true; }
        void assertionFailed(std::uint32_t, const char* file, std::int32_t line) override
        {
            fail(std::string("assertion failed at ") + (file != nullptr ? file : "?") + ":" + std::to_string(line));
        }
        void waitForLinkReport() override {}
    };

    void frameworkAssertion(const char* file, int line, const char* text)
    {
        fail(std::string("framework assertion at ") + file + ":" + std::to_string(line) + ": " + text);
    }

    // Every name reads as the served text.
    class CInputFiles : public SERI::CTestFileAccess {
    public:
        // Not owned: the text must stay alive until serveFiles() sets another one or null.
        const std::string* content = nullptr;

        bool exists(const std::string&) override { return content != nullptr; }
        std::unique_ptr<FSAI::IReader> createReader(void*, const std::string&) override
        {
            return std::make_unique<CReader>(content);
        }
    };

    struct CEvRun : OMEvent {
        static constexpr OMEventId kId = 1;
        explicit CEvRun(std::function<void()> w)
            : OMEvent(kId)
            , work(std::move(w))
        {
        }
        std::function<void()> work;
    };

    class CRunner : public OMReactive {
    public:
        explicit CRunner(OMThread* thread)
            : OMReactive(thread)
        {
        }
        OMTakeResult consumeEvent(OMEvent& event) override
        {
            // The id check is what makes the cast below valid; other events get the base class's
            // handling.
            if (event.getId() != CEvRun::kId)
                return OMReactive::consumeEvent(event);
            static_cast<CEvRun&>(event).work();
            return OMTakeResult::Consumed;
        }
    };

    CInputFiles& files()
    {
        // Never deleted, so it can still be used while other statics are destroyed at exit.
        static CInputFiles* instance = new CInputFiles();
        return *instance;
    }

} // namespace

void useFramework()
{
    static const bool ready = [] {
        // The hook and the controller are set before the framework starts, so that an assertion
        // during the start is reported too.
        oxf::setAssertionHook(&frameworkAssertion);
        static CFuzzTraceController controller;
        TCSI::setTraceController(&controller);
        if (!OXF::initialize(10, 100, false))
            fail("the framework does not start");
        OXF::start(true);
        OSSI::setInstance(new OSSWin32::COSServiceMGR());
        return true;
    }();
    (void)ready;
}

void serveFiles(const std::string* content)
{
    CInputFiles& access = files();
    access.content = content;
    // Traces of the previous input are cleared, so each input begins with the same state.
    access.files.clear();
    access.blocks.clear();
    access.opened.clear();
}

void readEveryFormClass(const std::function<void(SERI::IComplexType&)>& read)
{
    SERI::test::registerFormClasses();
    {
        // Each object lives in a block of its own and is gone before the next is made; read must
        // not keep the reference.
        SERI::test::CFormAll object;
        read(object);
    }
    {
        SERI::test::CMsgKICActivateLED object;
        read(object);
    }
    {
        SERI::test::CFormValues object;
        read(object);
    }
    {
        SERI::test::CFormOptional object;
        read(object);
    }
}

void readEveryFormClassFromFile(const std::string& text, int form)
{
    readEveryFormClass([&](SERI::IComplexType& object) {
        // A new reader for each object, so every class starts at the beginning of the same text.
        SERI::CTextFileInput::TReaderPtr reader(
            new SERI::CStringBufferReader(text.data(), static_cast<std::int32_t>(text.size())));
        SERI::CTextFileInput input(reader, form);
        // Text that is already refused when the input is opened is not streamed; for a fuzzer that
        // is a normal outcome.
        if (input.getState() == SERI::IStreamer::eGood)
            input.streamObject(object);
    });
}

OMThread& useScriptThread()
{
    static OMThread* thread = [] {
        // The framework has to run before a thread manager or an OMThread can be made.
        useFramework();
        THM::CThreadMGR::createInstance();
        auto* csi = new OMThread("CSI", 0, OXF::defaultStackSize, 100, true);
        csi->start();
        // Lets the new thread come to rest before it is registered under its name.
        settle();
        THM::CThreadMGR::getInstance()->registerNamedThread(csi, "CSI");
        MSGI::startMessaging();
        ROOT::registerClasses();
        return csi;
    }();
    return *thread;
}

void runOn(OMThread& thread, std::function<void()> work)
{
    // The runner is on this stack frame, so the function may return only after the event is
    // consumed. The same wait lets callers capture locals by reference.
    CRunner runner(&thread);
    if (!runner.gen(new CEvRun(std::move(work))))
        fail("the work was not taken by its thread");
    settle();
}

void settle()
{
    // A limit of 20 seconds turns a deadlock or endless loop into a reported failure.
    if (!platform::os::Activity::settle(std::chrono::seconds(20)))
        fail("threads still busy: " + platform::os::Activity::lastSettleFailure());
}

} // namespace FUZZ
