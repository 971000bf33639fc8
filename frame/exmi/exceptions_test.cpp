/*
 * Checks that exceptions keep their fields, that accept reaches the handler operation of their
 * kind, and that the reference count governs deletion. One table of factories and expected values
 * drives both the dispatch test and the fallback test, so a new row is covered by both. Heap
 * exceptions start without a reference and are held by a CExceptionRef, whose release at the end
 * of the scope deletes them. The assertion tests set up a CAssertProbe before the failing step and
 * then read its count.
 */
#include "frame/exmi/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/exmi/iexceptionhandler.h"
#include "frame/testing/cassertprobe.h"

namespace EXMI {
namespace {

    // Records which operation an exception's accept calls.
    class COperationRecorder : public IExceptionHandler {
    public:
        void handle(IException*) override {}
        // Overridden as well, so that an accept that goes to the generic operation shows up as a
        // wrong name. The other overrides do not call their base versions, so one accept leaves
        // one entry.
        void onException(const IException&) override { calls.push_back("onException"); }
        void onZELAbort(const CZEL_Abort&) override { calls.push_back("onZELAbort"); }
        void onZELHwError(const CZEL_HwError&) override { calls.push_back("onZELHwError"); }
        void onZELDataError(const CZEL_DataError&) override { calls.push_back("onZELDataError"); }
        void onZELOutOfMemory(const CZEL_OutOfMemory&) override { calls.push_back("onZELOutOfMemory"); }
        void onZELMemoryPoolEmpty(const CZEL_MemoryPoolEmpty&) override { calls.push_back("onZELMemoryPoolEmpty"); }
        void onZELMemoryPoolLow(const CZEL_MemoryPoolLow&) override { calls.push_back("onZELMemoryPoolLow"); }
        void onSWCUnsuportedFunction(const CSWC_UnsuportedFunction&) override
        {
            calls.push_back("onSWCUnsuportedFunction");
        }
        void onZELDataNotFound(const CZEL_DataNotFound&) override { calls.push_back("onZELDataNotFound"); }
        void onZELThreadWatchdogDeadlineMissed(const CZEL_ThreadWatchdogDeadlineMissed&) override
        {
            calls.push_back("onZELThreadWatchdogDeadlineMissed");
        }
        void onZELMainDriveBlocked(const CZEL_MainDriveBlocked&) override { calls.push_back("onZELMainDriveBlocked"); }
        void onZELSerialBufferOverflow(const CZEL_SerialBufferOverflow&) override
        {
            calls.push_back("onZELSerialBufferOverflow");
        }
        void onZELLowMemory(const CZEL_LowMemory&) override { calls.push_back("onZELLowMemory"); }
        void onZELInfo(const CZEL_Info&) override { calls.push_back("onZELInfo"); }
        void onZELSewError(const IException&) override { calls.push_back("onZELSewError"); }
        std::vector<std::string> calls;
    };

    // Overrides no specific operation, so each kind must arrive here through the fallback in
    // IExceptionHandler.
    class CGenericOnly : public IExceptionHandler {
    public:
        void handle(IException*) override {}
        void onException(const IException& e) override { codes.push_back(e.getCode()); }
        std::vector<std::int32_t> codes;
    };

    // Leaves onException alone, so other kinds end in the empty generic operation and calls stays
    // unchanged.
    class CMainDriveOnly : public IExceptionHandler {
    public:
        void handle(IException*) override {}
        void onZELMainDriveBlocked(const CZEL_MainDriveBlocked&) override { ++calls; }
        int calls = 0;
    };

    // One row per kind: make returns a new exception without a reference, which the caller must
    // take hold of; the other fields are what the getters and the recorder must report.
    struct CKind {
        std::function<IException*()> make;
        std::int32_t code;
        std::int32_t severity;
        const char* text;
        const char* operation;
    };

    const std::vector<CKind>& kinds()
    {
        // The text column is what getText returns, not always what the constructor was given: the
        // empty pool's name is appended to a fixed text, while the low pool's text leaves the name
        // out.
        static const std::vector<CKind> all = {
            { [] { return new CZEL_Abort(0, "bus", "EventQueue is Full!"); }, 1, 2, "EventQueue is Full!",
                "onZELAbort" },
            { [] { return new CZEL_HwError("hw", 1); }, 2, 1, "hw", "onZELHwError" },
            { [] { return new CZEL_DataError("data", 0); }, 3, 0, "data", "onZELDataError" },
            { [] { return new CZEL_OutOfMemory(); }, 9, 2, "Out Of Memory!", "onZELOutOfMemory" },
            { [] { return new CZEL_MemoryPoolEmpty("evSYMNextStep"); }, 10, 2, "Memory Pool empty: evSYMNextStep",
                "onZELMemoryPoolEmpty" },
            { [] { return new CZEL_MemoryPoolLow("evSYMNextStep", 2); }, 11, 0, "Memory Pool low",
                "onZELMemoryPoolLow" },
            { [] { return new CSWC_UnsuportedFunction("fn", 1); }, 15, 1, "fn", "onSWCUnsuportedFunction" },
            { [] {
                 return new CZEL_DataNotFound(
                     "Securing Stitch Data not found - basic securing will be used instead", 0, 0);
             },
                23, 0, "Securing Stitch Data not found - basic securing will be used instead", "onZELDataNotFound" },
            { [] { return new CZEL_ThreadWatchdogDeadlineMissed("A Process has missed its deadline!", 1); }, 26, 1,
                "A Process has missed its deadline!", "onZELThreadWatchdogDeadlineMissed" },
            { [] { return new CZEL_MainDriveBlocked("blocked"); }, 28, 1, "blocked", "onZELMainDriveBlocked" },
            { [] { return new CZEL_SerialBufferOverflow("RS232 BufferOverflow", 1); }, 29, 1, "RS232 BufferOverflow",
                "onZELSerialBufferOverflow" },
            { [] { return new CZEL_LowMemory(); }, 31, 0, "Low Memory. Please Save your Data and restart Machine",
                "onZELLowMemory" },
            { [] { return new CZEL_Info(4, 1, "sew"); }, 4, 1, "sew", "onZELInfo" },
        };
        return all;
    }

    TEST(ExceptionKinds, CarryTheirCodeTextSeverityAndCallTheirOperation)
    {
        for (const CKind& kind : kinds()) {
            IException* e = kind.make();
            // Takes the count from 0 to 1; the release at the end of each pass brings it back to 0
            // and deletes the exception.
            CExceptionRef ref(e);
            EXPECT_EQ(e->getCode(), kind.code) << kind.text;
            EXPECT_EQ(e->getSeverity(), kind.severity) << kind.text;
            EXPECT_EQ(e->getText(), kind.text);
            COperationRecorder recorder;
            e->accept(&recorder);
            // Comparing the whole list catches a missing call, a wrong operation and a second call
            // alike.
            EXPECT_EQ(recorder.calls, (std::vector<std::string> { kind.operation })) << kind.text;
        }
    }

    TEST(ExceptionKinds, KeepTheirFurtherFields)
    {
        // These exceptions live on the stack and get no reference, so their destructors find a
        // count of 0 and do not assert.
        CZEL_Abort abort(7, "bus client", "EventQueue is Full!");
        EXPECT_EQ(abort.getValue(), 7);
        EXPECT_EQ(abort.getOrigin(), "bus client");
        CZEL_MemoryPoolLow low("evTST", 3);
        EXPECT_EQ(low.getPoolName(), "evTST");
        EXPECT_EQ(low.getFreeCount(), 3);
        CZEL_MemoryPoolEmpty empty("evTST");
        EXPECT_EQ(empty.getPoolName(), "evTST");
        // The last argument is the one getValue returns; 12 differs from the 0 before it, so
        // mixing up the two would show.
        CZEL_DataNotFound notFound("x", 0, 12);
        EXPECT_EQ(notFound.getValue(), 12);
    }

    TEST(ExceptionHandlers, FallBackToTheGenericOperation)
    {
        CGenericOnly generic;
        CMainDriveOnly mainDrive;
        // Filled in the same loop that calls accept, so the comparison checks the order of the
        // calls as well as the codes.
        std::vector<std::int32_t> expected;
        for (const CKind& kind : kinds()) {
            IException* e = kind.make();
            CExceptionRef ref(e);
            e->accept(&generic);
            e->accept(&mainDrive);
            expected.push_back(kind.code);
        }
        EXPECT_EQ(generic.codes, expected);
        // The table has a single CZEL_MainDriveBlocked row, hence exactly one call.
        EXPECT_EQ(mainDrive.calls, 1);

        // A handler of its own starts at 0, so this shows in isolation that a hardware error does
        // not reach the main drive operation.
        CMainDriveOnly hwOnly;
        CZEL_HwError hw("hw", 1);
        hw.accept(&hwOnly);
        EXPECT_EQ(hwOnly.calls, 0);
    }

    TEST(ExceptionKinds, AcceptWithoutHandlerIsAFault)
    {
        OSSWin32::CAssertProbe probe;
        CZEL_HwError hw("hw", 1);
        // A null handler must lead to one failed assertion and a normal return, not to a call
        // through the null pointer.
        hw.accept(nullptr);
        EXPECT_EQ(probe.count(), 1);
    }

    TEST(Exceptions, TheLastReleaseDeletesAndTheCountDoesNotWrap)
    {
        // Reports its destruction through a flag outside the object, because the object itself
        // cannot be read once it is deleted.
        struct CCounted : CZEL_Info {
            explicit CCounted(bool& gone)
                : CZEL_Info(0, 0, "counted")
                , deleted(gone)
            {
            }
            ~CCounted() override { deleted = true; }
            bool& deleted;
        };
        bool deleted = false;
        auto* e = new CCounted(deleted);
        // 65,536 references are where a 16-bit count would be back at 0; with the next one it
        // would read 1 instead of 65,537, and the first release would already delete the object.
        for (int i = 0; i < 65536; ++i)
            e->addRef();
        e->addRef();
        EXPECT_EQ(e->getRefCount(), 65537);
        // Gives back all but one of the 65,537 references, so the exception must still exist
        // afterwards.
        for (int i = 0; i < 65536; ++i)
            e->release();
        EXPECT_FALSE(deleted) << "no wrap at 65,536";
        e->release();
        EXPECT_TRUE(deleted);
    }

    TEST(Exceptions, DestroyingAReferencedExceptionIsAFault)
    {
        OSSWin32::CAssertProbe probe;
        {
            // The inner scope ends the object's life while its count is still 1, which the
            // destructor must report. Calling release here instead would run delete on a stack
            // object.
            CZEL_HwError hw("hw", 1);
            hw.addRef();
        }
        EXPECT_EQ(probe.count(), 1);
        EXPECT_TRUE(probe.allFrom("iexception"));
    }

} // namespace
} // namespace EXMI
