/*
 * Sends requests to the storage handler and checks the answers, the files left behind, the traces
 * and the data errors. Each test begins with start(kRows), which gives the handler its four
 * catalogued classes, and only then sends requests. Requests with a callback go through run, which
 * collects the answers in a CRecorder and lets the handler's thread settle before they are read,
 * while waiting requests return their outcome directly. The last two tests instead place callbacks
 * that act on the handler's own thread, to check shut-down and the ban on waiting there.
 */
#include "persistence/pla/cstoragehandler.h"

#include "frame/testing/exmitestsupport.h"
#include "oxf/OMThread.h"
#include "oxf/OXFTest.h"
#include "persistence/fsawin32/ceepromarchivesimulation.h"
#include "persistence/pla/cclassclass.h"
#include "persistence/pla/czipfilehandler.h"
#include "persistence/testing/cinternaldevicetest.h"
#include "persistence/pla/plaevents.h"
#include "persistence/plai/caccesssynch.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/seri/icomplextypefactory.h"
#include "trace/seri/isercontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

namespace PLA {
namespace {

    // The number starts at 0 and the tests store other values, so a loaded object showing 42 or 9
    // must have got it from storage.
    class CFoo : public SERI::IComplexType {
    public:
        const char* getClassName() const override { return "CFoo"; }
        void describe(SERI::ISerContext& sink) override
        {
            // The attribute takes the address of the member, so this one description serves both
            // storing the number and filling it on a load.
            SERI::CSimpleAttribute<std::int32_t> n("N", &number);
            sink.addSimpleAttribute(n);
        }
        std::uint16_t getObjectId() const override { return id; }
        void setObjectId(std::uint16_t value) override { id = value; }
        // The default of 1 lets a fresh CFoo load what another fresh CFoo stored without either
        // setting an id.
        std::uint16_t id = 1;
        std::int32_t number = 0;
    };

    // Records every answer, in order.
    class CRecorder : public PLAI::IReceiveDataCB {
    public:
        void signalResult(void* result) override
        {
            results.push_back(result);
            // Turns a result into a status, so that statuses has one entry per answer whichever
            // way it came: 1 for an object, 2 for null.
            statuses.push_back(result != nullptr ? 1 : 2);
        }
        void signalStatus(std::int32_t status) override { statuses.push_back(status); }
        // Filled by signalResult alone, so an index here need not match the same index in
        // statuses.
        std::vector<void*> results;
        std::vector<std::int32_t> statuses;
    };

    class CStorageHandlerTest : public test::CInternalDeviceTest {
    protected:
        // A folder in place of the catalogue archive: storing the catalogue fails.
        void breakCatalogue() const
        {
            // The file has to go first, because a directory cannot be created under the name of an
            // existing file.
            std::filesystem::remove(data / "ClassCatalog.oba");
            std::filesystem::create_directory(data / "ClassCatalog.oba");
        }
        // Runs the requests and waits until they are answered.
        CRecorder run(const std::function<void(CRecorder&)>& requests)
        {
            CRecorder recorder;
            requests(recorder);
            // The requests hold the address of the local recorder, so they must all be answered
            // before it is returned.
            oxf::test::settle();
            return recorder;
        }
        // Without a className the object's own name, CFoo, has to lead to the row CFOO. The synch
        // lives on the stack, so the wait must end before this returns.
        bool store(CFoo& object, const char* className = nullptr)
        {
            PLAI::CAccessSynch synch;
            handler->storeObject(object, &synch, className);
            synch.waitForCompletion();
            return synch.isSuccess();
        }
    };

    // The rows are chosen for their differences: CFOO and CBAR share A.oba, SERVICE names Eeprom
    // instead of an archive file, and PROPERTYSTREAM is the class whose failed load stays silent.
    // CBAZ is left out on purpose, as the unknown class of the tests.
    constexpr const char* kRows = "CFOO\tCClassClass\t20\tA.oba\tCFoo\t.xml\t-\ttrue\n"
                                  "CBAR\tCClassClass\t21\tA.oba\tCBar\t.xml\t-\tfalse\n"
                                  "SERVICE\tCClassClass\t22\tEeprom\tService\t.bin\t-\tfalse\n"
                                  "PROPERTYSTREAM\tCClassClass\t23\tB.oba\tProps\t.xml\t-\ttrue\n";

    TEST_F(CStorageHandlerTest, ArchivesAreOpenedOncePerNameWithTheEepromOfType2)
    {
        start(kRows);
        ASSERT_EQ(handler->getClassList().size(), 4u);
        auto* foo = dynamic_cast<CClassClass*>(IClassClass::findClass("CFoo"));
        auto* bar = dynamic_cast<CClassClass*>(IClassClass::findClass("CBAR"));
        auto* service = dynamic_cast<CClassClass*>(IClassClass::findClass("SERVICE"));
        ASSERT_TRUE(foo && bar && service);
        // Compares addresses, not contents: both classes and the handler's own lookup must yield
        // the same object for A.oba.
        EXPECT_EQ(foo->getArchive(), bar->getArchive()) << "one archive per name";
        EXPECT_EQ(foo->getArchive(), handler->getArchive("A.oba"));
        EXPECT_NE(dynamic_cast<CFlashFileArchive*>(foo->getArchive()), nullptr);
        EXPECT_NE(dynamic_cast<FSAWin32::CEepRomArchiveSimulation*>(service->getArchive()), nullptr);
        EXPECT_TRUE(handler->hasClass("cfoo"));
        EXPECT_FALSE(handler->hasClass("CBAZ"));
        EXPECT_FALSE(exists("Zel_V39.09.14_1.xml")) << "the import moved into the catalogue archive";
    }

    TEST_F(CStorageHandlerTest, StoresLoadsAndListsObjects)
    {
        start(kRows);
        CFoo stored;
        stored.number = 42;
        ASSERT_TRUE(store(stored));
        CFoo loaded;
        EXPECT_TRUE(handler->loadObject(loaded));
        EXPECT_EQ(loaded.number, 42);
        std::vector<std::uint16_t> ids;
        EXPECT_TRUE(handler->getObjIdsOfClass("CFOO", ids));
        EXPECT_EQ(ids, std::vector<std::uint16_t> { 1 });
        ids.clear();
        EXPECT_FALSE(handler->getObjIdsOfClass("CBAZ", ids)) << "status 2 for an unknown class";
        // Object 1 is already stored, yet 1 is the first id handed out, because that object
        // brought its own id and never had one assigned.
        EXPECT_EQ(handler->assignNewObjectId("CFOO"), 1);
        EXPECT_TRUE(handler->storeCatalog());
    }

    TEST_F(CStorageHandlerTest, AnUncataloguedLoadWarnsOnceAndRaisesNothing)
    {
        start(kRows);
        CFoo object;
        EXPECT_FALSE(handler->loadObject(object, "CBAZ"));
        // The text contains the full C++ type name, so renaming CFoo or moving it to another
        // namespace changes what is expected here.
        EXPECT_EQ(traced("doLoadObject: class PLA::(anonymous namespace)::CFoo(CBAZ) not in class catalog"), 1u);
        EXPECT_TRUE(exceptions.take().empty());

        // A failed load of a property stream is no error; of another class it is.
        const std::size_t before = trace.records.size();
        // No property stream was stored, so the load fails, and the unchanged record count shows
        // that nothing was traced.
        EXPECT_FALSE(handler->loadObject(object, "PropertyStream"));
        EXPECT_EQ(trace.records.size(), before);
        // CBAR is catalogued and shares A.oba with CFOO, but has no object of its own, so the load
        // gets past the catalogue check and fails at the archive.
        EXPECT_FALSE(handler->loadObject(object, "CBAR"));
        EXPECT_EQ(traced("doLoadObject: PLA class CBAR could not be selected"), 1u);
    }

    TEST_F(CStorageHandlerTest, DeletingStoresTheCatalogueAndReportsItsFailure)
    {
        start(kRows);
        CFoo first;
        ASSERT_TRUE(store(first));
        CFoo second;
        second.id = 2;
        ASSERT_TRUE(store(second));

        CRecorder deleted = run([&](CRecorder& r) { handler->deleteObject("CFOO", 1, &r); });
        EXPECT_EQ(deleted.statuses, std::vector<std::int32_t> { 1 });
        // The freed id is kept in the stored catalogue.
        EXPECT_EQ(handler->assignNewObjectId("CFOO"), 1);

        // Broken only after the first deletion, which needs a working catalogue to answer 1.
        breakCatalogue();
        CRecorder failed = run([&](CRecorder& r) { handler->deleteObject("CFOO", 2, &r); });
        EXPECT_EQ(failed.statuses, std::vector<std::int32_t> { 2 }) << "the object is gone, the catalogue not stored";
        EXPECT_EQ(traced("doDeleteObject: class CFOO storing catalog failed"), 1u);
        CFoo gone;
        gone.id = 2;
        // Shows that status 2 does not mean nothing happened: object 2 is gone from the archive
        // although its deletion was answered as failed.
        EXPECT_FALSE(handler->loadObject(gone));
    }

    TEST_F(CStorageHandlerTest, StatusCodesOfTheRequests)
    {
        start(kRows);
        CFoo object;
        ASSERT_TRUE(store(object));
        // Six requests give five answers, since the one with a null callback is silent. They are
        // answered in the order sent, which makes the list 1, 2, 2, 1, 1. The exchange comes after
        // all CFOO objects were deleted and still answers 1, so it needs no earlier object to
        // replace.
        CRecorder answers = run([&](CRecorder& r) {
            handler->deleteAllOfClass("CFOO", &r); // 1
            handler->deleteAllOfClass("CBAZ", &r); // 2
            handler->deleteAllOfClass("CFOO", nullptr); // nothing
            handler->storeObject(object, &r, "CBAZ"); // 2
            handler->xchangeObject(object, &r, nullptr); // 1
            handler->patchObjectIds("CFOO", { { 1, 5 } }, &r); // 1
        });
        EXPECT_EQ(answers.statuses, (std::vector<std::int32_t> { 1, 2, 2, 1, 1 }));
        // Stored while there is still space, so that the deletion below has an object to remove.
        ASSERT_TRUE(store(object));
        files.freeSpace = 0;
        CRecorder full = run([&](CRecorder& r) {
            handler->deleteAllOfClass("CFOO", &r); // 4: the archive cannot collect
        });
        EXPECT_EQ(full.statuses, std::vector<std::int32_t> { 4 });
        breakCatalogue();
        PLAI::CAccessSynch synch;
        // Sent as a raw event because storeCatalog returns only a bool, which would hide the
        // status 3. If gen refused the event nothing would answer the synch, hence the assertion
        // before the wait.
        auto* request = new evPALStoreCatalog(&synch);
        ASSERT_TRUE(handler->gen(request));
        synch.waitForCompletion();
        EXPECT_EQ(synch.getStatus(), 3);
    }

    TEST_F(CStorageHandlerTest, UnknownClassesRaiseADataErrorOfSeverity1)
    {
        start(kRows);
        // The text serves twice: it must be traced once, and raised once with "3 " in front, as in
        // "3 doDeleteObject: class CBAZ not in class catalog".
        struct CCase {
            const char* text;
            std::function<void(CRecorder&)> request;
        };
        const CCase cases[] = {
            { "doSelectObject: class CBAZ not in class catalog",
                [&](CRecorder& r) { handler->selectObject("CBAZ", 1, nullptr, &r); } },
            { "doDeleteObject: class CBAZ not in class catalog",
                [&](CRecorder& r) { handler->deleteObject("CBAZ", 1, &r); } },
            { "doPatchObjectIds: class CBAZ not in class catalog",
                [&](CRecorder& r) { handler->patchObjectIds("CBAZ", {}, &r); } },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(run(c.request).statuses, std::vector<std::int32_t> { 2 });
            EXPECT_EQ(exceptions.take(), std::vector<std::string> { "3 " + std::string(c.text) });
            EXPECT_EQ(traced(c.text), 1u);
        }
        EXPECT_EQ(handler->assignNewObjectId("CBAZ"), 0);
        EXPECT_EQ(
            exceptions.take(), std::vector<std::string> { "3 doAssignNewObjectId: class CBAZ not in class catalog" });
        EXPECT_EQ(trace.assertionCount(), 1u) << "an id of 0 is a program error";
        // The assertion was provoked on purpose, so it is taken off the record once counted.
        trace.assertions.clear();
    }

    TEST_F(CStorageHandlerTest, ASelectMakesTheObjectByItsCreator)
    {
        start(kRows);
        CFoo stored;
        stored.number = 9;
        ASSERT_TRUE(store(stored));
        // Makes a CFoo whatever name it is given. The request holds its address, so it must
        // outlive the answer, which run ensures by settling.
        struct CFactory : SERI::IComplexTypeFactory {
            SERI::IComplexType* create(const char*) override { return new CFoo; }
        } factory;
        CRecorder selected = run([&](CRecorder& r) { handler->selectObject("CFOO", 1, &factory, &r); });
        ASSERT_EQ(selected.results.size(), 1u);
        // The receiver owns the selected object and has to delete it. The cast from void* adjusts
        // nothing and relies on IComplexType, the only base of CFoo, starting at the same address.
        std::unique_ptr<CFoo> object(static_cast<CFoo*>(selected.results[0]));
        EXPECT_EQ(object->number, 9);
        // Id 7 was never stored. The recorder shows 2 whether the handler answers with a null
        // result or with status 2.
        CRecorder missing = run([&](CRecorder& r) { handler->selectObject("CFOO", 7, &factory, &r); });
        EXPECT_EQ(missing.statuses, std::vector<std::int32_t> { 2 });
        EXPECT_EQ(traced("doSelectObject: class CFOO could not be selected"), 1u);
    }

    TEST_F(CStorageHandlerTest, ASerializableOfAnUncataloguedClassComesFromItsFolderElseItsContainer)
    {
        start(kRows);
        // A name without a row in kRows, so the load cannot go through an object archive and must
        // look for a file.
        struct CLoose : CFoo {
            const char* getClassName() const override { return "CLoose"; }
        };
        CLoose written;
        written.number = 5;
        std::filesystem::create_directories(data / "M");
        {
            // The output goes out of scope before the load, so the file is finished when it is
            // read. The drive v: stands for the data folder, where the test finds the same file
            // below.
            SERI::CTextFileOutput out("v:\\M\\F.bin", SERI::CTextFileOutput::eByteStream);
            out.streamObject(written);
        }
        CLoose loaded;
        EXPECT_TRUE(handler->loadSerializable(loaded, "M", "F.bin"));
        EXPECT_EQ(loaded.number, 5);

        // Gone from the folder: the member of the container named after it.
        std::filesystem::rename(data / "M" / "F.bin", data / "F.bin");
        // The container takes the folder's name, M.zip, and its member must be plain F.bin. That
        // is why the file was moved up and the command changes into the data folder first.
        ASSERT_EQ(std::system(("cd '" + data.path().string()
                      + "' && python3 -c \"import zipfile; z=zipfile.ZipFile('M.zip','w'); z.write('F.bin'); "
                        "z.close()\"")
                                  .c_str()),
            0);
        // With the loose file gone as well, only the container can still supply the 5.
        std::filesystem::remove(data / "F.bin");
        // Created only here, as the load from the folder did without it, and alive throughout the
        // loads that follow.
        CZIPFileHandler zip;
        CLoose fromZip;
        EXPECT_TRUE(handler->loadSerializable(fromZip, "M", "F.bin"));
        EXPECT_EQ(fromZip.number, 5);

        CLoose missing;
        // G.bin is neither in the folder nor in the container, so both places are tried in vain.
        EXPECT_FALSE(handler->loadSerializable(missing, "M", "G.bin"));
        EXPECT_EQ(traced("doLoadSerializable: from v:\\M failed"), 1u);
        EXPECT_TRUE(handler->storeSerializable(written, "v:\\out.bin"));
        EXPECT_TRUE(exists("out.bin"));
    }

    TEST_F(CStorageHandlerTest, APlainSerializableIsStoredAsItsBytesAlone)
    {
        start(kRows);
        struct CPlain : SERI::ISerializable {
            void readFrom(SERI::IInputStreamer&) override {}
            const char* getClassName() const override { return "CPlain"; }
            void writeTo(SERI::IOutputStreamer& out) override
            {
                out.writeUChar(0x80);
                out.writeUChar(0x04);
            }
        } plain;
        EXPECT_TRUE(handler->storeSerializable(plain, "v:\\plain.exp"));
        std::ifstream in(data / "plain.exp", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Compares the whole file with two bytes, so a class name, length or end mark added by the
        // storing would show.
        EXPECT_EQ(bytes, std::string("\x80\x04", 2));
    }

    TEST_F(CStorageHandlerTest, AfterShutDownEveryRequestIsAnsweredWithStatus2)
    {
        start(kRows);
        CFoo object;
        CRecorder queued;
        // Blocked behind a request of the test on the handler's thread: the
        // shut-down and two requests queue up.
        std::atomic<bool> release { false };
        // Keeps the handler's thread busy inside an answer until release is set, so that what is
        // sent meanwhile has to line up.
        struct CHold : PLAI::IReceiveDataCB {
            std::atomic<bool>* release;
            void signalResult(void*) override {}
            void signalStatus(std::int32_t) override
            {
                while (!release->load())
                    std::this_thread::yield();
            }
        } hold;
        hold.release = &release;
        handler->deleteAllOfClass("CFOO", &hold);
        handler->shutDown();
        handler->deleteAllOfClass("CFOO", &queued);
        // Must come before settle: the held thread cannot finish its work until the flag is set.
        release.store(true);
        oxf::test::settle();
        handler->storeObject(object, &queued);
        oxf::test::settle();
        // The first 2 belongs to the request sent while the thread was held, the second to the
        // store sent after the shut-down had settled.
        EXPECT_EQ(queued.statuses, (std::vector<std::int32_t> { 2, 2 }));
        EXPECT_FALSE(handler->loadObject(object)) << "a waiting call is released at once";
        EXPECT_FALSE(handler->isWaiting());
    }

    TEST_F(CStorageHandlerTest, AWaitingCallOnTheHandlersThreadFailsInsteadOfWaiting)
    {
        start(kRows);
        // Starts at -1 so that a probe that was never called differs from a refused load, 0, and a
        // successful one, 1.
        std::atomic<int> answer { -1 };
        struct CProbe : PLAI::IReceiveDataCB {
            CStorageHandler* handler;
            std::atomic<int>* answer;
            void signalResult(void*) override {}
            void signalStatus(std::int32_t) override
            {
                CFoo object;
                // Runs on the handler's thread, in the middle of answering the deletion. A queued
                // load could start only after this callback returned, so waiting for it here would
                // never end.
                answer->store(handler->loadObject(object) ? 1 : 0);
            }
        } probe;
        probe.handler = handler.get();
        probe.answer = &answer;
        handler->deleteAllOfClass("CFOO", &probe);
        oxf::test::settle();
        EXPECT_EQ(answer.load(), 0);
        EXPECT_EQ(trace.assertionCount(), 1u) << "the request would never run";
        trace.assertions.clear();
    }

} // namespace
} // namespace PLA
