/*
 * Checks the static registration from two sides: the row table by itself, for its counts, order
 * and values, and the live objects, each matched back to its row through the row index it carries.
 * Small helpers filter the table by kind and name, and a writer that keeps nothing but text turns
 * the trace-area registry into a list of names whose positions can be compared. Blocks taken by
 * one test can stay out for the rest of the process. The check that all pools are full and the
 * check of the teardown therefore run in child processes that end with std::exit.
 */
#include "frame/sreg/cstaticregistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frame/bti/itypedwriter.h"
#include "frame/exm/exmevents.h"
#include "frame/osswin32/cosservicemgr.h"
#include "trace/tcsi/itracecontroller.h"
#include "trace/testing/ctesttracecontroller.h"

namespace SREG {
namespace {

    using Rows = std::span<const CStaticRow>;

    // Keeps table order, so front() and back() of the result are the first and last row of that
    // kind. The pointers refer to the table's own elements, since getRows() hands out a span and
    // not a copy.
    std::vector<const CStaticRow*> rowsOf(EKind kind)
    {
        std::vector<const CStaticRow*> result;
        for (const CStaticRow& row : CStaticRegistration::getRows())
            if (row.kind == kind)
                result.push_back(&row);
        return result;
    }

    // The kind is part of the key because a message's pool and its channel carry the same name.
    // The first match in table order wins, which matters for a pool name that occurs twice, such
    // as evPACSerialProtokollReceived.
    const CStaticRow* findRow(EKind kind, const char* name)
    {
        for (const CStaticRow& row : CStaticRegistration::getRows())
            if (row.kind == kind && std::strcmp(row.name, name) == 0)
                return &row;
        return nullptr;
    }

    // Collects the names writeTraceAreas lists, in registry order.
    class CAreaNames : public BTI::ITypedWriter {
    public:
        std::vector<std::string> names;
        void flush() override {}
        std::uint32_t getPosition() override { return 0; }
        bool isGood() override { return true; }
        ITypedWriter& writeUChar(std::uint8_t) override { return *this; }
        // Both text overloads record, so a name is caught whichever one the listing calls. The
        // other writes drop their value and return the writer, which keeps chained calls going.
        ITypedWriter& writeText(const char* text) override
        {
            names.emplace_back(text);
            return *this;
        }
        ITypedWriter& writeByteArray(const BTI::CByteArray&) override { return *this; }
        ITypedWriter& writeUShort(std::uint16_t) override { return *this; }
        ITypedWriter& writeULong(std::uint32_t) override { return *this; }
        ITypedWriter& writeString(const std::string& text) override
        {
            names.push_back(text);
            return *this;
        }
        ITypedWriter& writeShort(std::int16_t) override { return *this; }
        ITypedWriter& writeLong(std::int32_t) override { return *this; }
        ITypedWriter& writeFloat(float) override { return *this; }
        ITypedWriter& writeDouble(double) override { return *this; }
        ITypedWriter& writeChar(char) override { return *this; }
        void setPosition(std::uint32_t) override {}
        // Reports the whole block as written, so a caller that compares the result with its count
        // sees no short write.
        std::uint32_t writeBlock(const void*, std::uint32_t count) override { return count; }
        std::uint32_t writeBytes(const void*, std::uint32_t count) override { return count; }
    };

    TEST(StaticRegistrationTable, HoldsEveryModuleAreaWithItsLevel)
    {
        const auto areas = rowsOf(EKind::Area);
        // Has to stop the test on a mismatch, because front() and back() are undefined on an empty
        // vector.
        ASSERT_EQ(areas.size(), 76u);
        EXPECT_STREQ(areas.front()->name, "ADX");
        EXPECT_STREQ(areas.back()->name, "UICUtil");
        std::map<std::string, std::uint32_t> levels;
        // A repeated name overwrites its own entry and leaves the map smaller than the list of
        // rows, which is how the size check finds duplicates.
        for (const CStaticRow* row : areas)
            levels[row->name] = row->value;
        EXPECT_EQ(levels.size(), 76u) << "every area name once";
        for (const auto& [name, level] : levels) {
            const std::uint32_t expected = name == "CMDI" ? 2 : name == "MGC" ? 4 : name == "PDOOM2" ? 1 : 3;
            EXPECT_EQ(level, expected) << name;
        }
        EXPECT_EQ(levels.count(" StepperPos"), 1u) << "the leading blank is part of the name";
        EXPECT_EQ(levels.count("StepperPos"), 0u);
    }

    TEST(StaticRegistrationTable, CountsPoolsAndChannels)
    {
        EXPECT_EQ(rowsOf(EKind::Pool).size(), 504u);
        EXPECT_EQ(rowsOf(EKind::Channel).size(), 199u);
        EXPECT_EQ(rowsOf(EKind::Paged).size(), 23u);

        const CStaticRow* receive = findRow(EKind::Pool, "evMSGIReceive");
        ASSERT_NE(receive, nullptr);
        EXPECT_EQ(receive->value, 50000u);
        EXPECT_EQ(findRow(EKind::Pool, "CMsgPFEItemValueChanged")->value, 50000u);
        EXPECT_EQ(findRow(EKind::Pool, "CVariant")->value, 40000u);
        EXPECT_EQ(findRow(EKind::Pool, "CSpdDatagramm")->value, 1024u);
        EXPECT_EQ(findRow(EKind::Pool, "evEXMDrainTrace")->value, 64u);
        EXPECT_EQ(findRow(EKind::Pool, "evEXMLowMemory")->value, 8u);

        // The timer message has a pool and no channel; three messages have a
        // channel and live on the heap.
        EXPECT_NE(findRow(EKind::Pool, "CMsgTimer"), nullptr);
        EXPECT_EQ(findRow(EKind::Channel, "CMsgTimer"), nullptr);
        // For these the channel row's value is 1, the mark for messages on the heap, and there
        // must be no pool row of that name.
        for (const char* heap : { "CMsgKICActivateLED", "CMsgUICMessageBoxShow", "CMsgUICMessageBoxClose" }) {
            const CStaticRow* channel = findRow(EKind::Channel, heap);
            ASSERT_NE(channel, nullptr) << heap;
            EXPECT_EQ(channel->value, 1u) << heap;
            EXPECT_EQ(findRow(EKind::Pool, heap), nullptr) << heap;
        }

        // Every other message class has a channel right after its pool.
        const Rows rows = CStaticRegistration::getRows();
        // For example, a pool row CMsgUICInput at index i must be followed by a channel row
        // CMsgUICInput at i + 1. CMsgTimer is skipped because it has no channel, and event pools
        // are skipped by their prefix.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].kind != EKind::Pool || std::strncmp(rows[i].name, "CMsg", 4) != 0
                || std::strcmp(rows[i].name, "CMsgTimer") == 0)
                continue;
            // A message pool in the last row would have no successor, and rows[i + 1] would then
            // read past the span.
            ASSERT_LT(i + 1, rows.size());
            EXPECT_EQ(rows[i + 1].kind, EKind::Channel) << rows[i].name;
            EXPECT_STREQ(rows[i + 1].name, rows[i].name);
        }
    }

    TEST(StaticRegistrationTable, ListsTheRegistryInOrder)
    {
        // The registry order: module areas and channel areas as they are built.
        std::vector<std::string> registry;
        // Channel rows count here because a channel brings a trace area under its own name. Pool
        // rows add nothing to the registry and are left out.
        for (const CStaticRow& row : CStaticRegistration::getRows())
            if (row.kind == EKind::Area || row.kind == EKind::Channel)
                registry.push_back(row.name);
        ASSERT_GE(registry.size(), 5u);
        EXPECT_EQ(registry[0], "ADX");
        EXPECT_EQ(registry[1], "CMsgAODStartPlayingWaveFile");
        EXPECT_EQ(registry[2], "CMsgAODPlayingWaveFileStateChanged");
        EXPECT_EQ(registry[3], "CMsgAODStopPlayingWaveFile");
        EXPECT_EQ(registry[4], "ASL");
        EXPECT_EQ(registry.size(), 76u + 199u);

        // The pools of the two classes that exist in two modules are separate.
        int serialReceived = 0;
        // Counts by hand because findRow stops at the first match and could not tell one row from
        // two.
        for (const CStaticRow* row : rowsOf(EKind::Pool))
            if (std::strcmp(row->name, "evPACSerialProtokollReceived") == 0)
                ++serialReceived;
        EXPECT_EQ(serialReceived, 2);

        // The second run starts with the exception package's events.
        const CStaticRow* exmiEvent = findRow(EKind::Pool, "evEXMIException");
        ASSERT_NE(exmiEvent, nullptr);
        EXPECT_EQ(exmiEvent->run, 2);
        EXPECT_EQ(findRow(EKind::Pool, "CMsgEXMThrowException")->run, 1);
    }

    // Every row of every built module stands for a live object of that name
    // and size, made in table order.
    TEST(StaticRegistration, BuildsEveryRowOfTheBuiltModules)
    {
        const CStaticRegistration& registration = CStaticRegistration::getInstance();
        const Rows rows = CStaticRegistration::getRows();
        std::set<std::size_t> registered;
        std::size_t previous = 0;
        for (const CRegisteredObject& object : registration.getObjects()) {
            // Must end the test on a bad index, since the span's operator[] used below does not
            // promise a bounds check.
            ASSERT_LT(object.row, rows.size());
            // Strictly rising rows also rule out a row registered twice. The first object is
            // exempt: it may stand for row 0, which is not greater than the initial previous of 0.
            EXPECT_TRUE(registered.empty() || object.row > previous) << "table order";
            previous = object.row;
            registered.insert(object.row);
            const CStaticRow& row = rows[object.row];
            EXPECT_TRUE(row.built) << row.name;
            switch (row.kind) {
            case EKind::Area:
                ASSERT_NE(object.area, nullptr) << row.name;
                EXPECT_STREQ(object.area->getName(), row.name);
                EXPECT_EQ(object.area->getDefaultLevel(), static_cast<std::int32_t>(row.value));
                // Compares addresses, so the registry has to lead to this very object and not to
                // another area of the same name.
                EXPECT_EQ(TCSI::findTraceArea(row.name), object.area) << row.name;
                break;
            case EKind::Pool:
                ASSERT_NE(object.pool, nullptr) << row.name;
                EXPECT_STREQ(object.pool->getName(), row.name);
                EXPECT_EQ(object.pool->getCount(), row.value) << row.name;
                break;
            case EKind::Channel:
                ASSERT_NE(object.channel, nullptr) << row.name;
                EXPECT_STREQ(object.channel->getName(), row.name);
                EXPECT_STREQ(object.channel->getTraceArea().getName(), row.name);
                // A channel row's value is the heap mark and not a level, so the level of the
                // channel's area is compared with a fixed 3.
                EXPECT_EQ(object.channel->getTraceArea().getDefaultLevel(), 3);
                if (row.value == 1) {
                    EXPECT_EQ(object.pool, nullptr) << row.name << " lives on the heap";
                } else {
                    // A pooled message's channel comes directly after its pool and so can never be
                    // row 0. Testing that first keeps object.row - 1 from wrapping round to a huge
                    // unsigned index.
                    ASSERT_GT(object.row, 0u);
                    EXPECT_EQ(rows[object.row - 1].kind, EKind::Pool);
                    // find() returns the first pool of that name, so this comparison relies on
                    // message pools not sharing a name.
                    const CRegisteredObject* pool = registration.find(EKind::Pool, row.name);
                    ASSERT_NE(pool, nullptr);
                    EXPECT_EQ(object.pool, pool->pool) << row.name << ": the channel's pool";
                }
                break;
            case EKind::Paged:
                ASSERT_NE(object.pagedPool, nullptr) << row.name;
                break;
            }
        }
        // The opposite direction: the loop above shows that each registered object has a built
        // row, and this one that each built row has an object.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].built) {
                EXPECT_EQ(registered.count(i), 1u) << rows[i].module << " " << rows[i].name << " is not registered";
            }
        }
        // A module listed as built must own at least one row. Otherwise a misspelt module name
        // would go unnoticed, as no row would refer to it.
        for (const char* module : CStaticRegistration::getBuiltModules()) {
            bool hasRow = false;
            for (const CStaticRow& row : rows)
                hasRow = hasRow || std::strcmp(row.module, module) == 0;
            EXPECT_TRUE(hasRow) << module;
        }
    }

    // Every row of the table is made, save the pools of the event classes no
    // chart of the tree has; every module area among them, at its level.
    TEST(StaticRegistration, MakesEveryRowOfTheTable)
    {
        // The keys join module and name with a blank, because an event name alone need not be
        // unique across modules.
        const std::set<std::string> absent = { "VCP evVCPSendNextPackage", "VCP evScriptTerminated",
            "LMSFum evLMSSensitivityChange", "LTONG1 toLTOReceiveTimer", "PFGWin32 evPFGWin32Startup",
            "SWC evSWCEnterLengthControlMode", "SWC evSWCEnterSewingLMS", "SWC evSWCEnterSewingManual",
            "SWC evSWCEnterSewingStCnt", "SWC evSWCLeaveLengthControlMode",
            "SWC evSWCPrimeFunctionChainFootControllerBackKick", "SWC evSwcFunctionChainFootControllerBackKick",
            "SWC evSwcStartCurrentCombination", "USC evUSCTemp", "USC evUSCbeforeStart", "USC evUSCmachineStarted",
            "USC evUSCmachineStopped", "USC toUpperLooperStateChanged" };
        std::set<std::string> notMade;
        for (const CStaticRow& row : CStaticRegistration::getRows()) {
            if (!row.built) {
                notMade.insert(std::string(row.module) + " " + row.name);
                // Only pools may be left unbuilt, so an area, channel or paged row that is not
                // built fails here even if its name were added to the set.
                EXPECT_EQ(row.kind, EKind::Pool) << row.module << " " << row.name;
            }
        }
        // Comparing whole sets fails in both directions: when a further row is no longer built,
        // and when a row listed as absent has since been built.
        EXPECT_EQ(notMade, absent);

        for (const CStaticRow* row : rowsOf(EKind::Area)) {
            const TCSI::CTraceArea* area = TCSI::findTraceArea(row->name);
            ASSERT_NE(area, nullptr) << row->name;
            EXPECT_EQ(area->getDefaultLevel(), static_cast<std::int32_t>(row->value)) << row->name;
        }
    }

    // The block counts the table gives where they are not 8, among them the
    // ones pinned by their bursts.
    TEST(StaticRegistration, MakesThePoolsWithTheTablesCounts)
    {
        const CStaticRegistration& registration = CStaticRegistration::getInstance();
        // The temporary map lives for the whole loop, because the range-for binds it to a
        // reference, so name.c_str() stays valid in the body.
        for (const auto& [name, count] : std::map<std::string, std::int32_t> { { "evASLDoPrepareTerminate", 24 },
                 { "evSDDPassivate", 64 }, { "CMsgUMSDisableStart", 16 }, { "CMsgUICInput", 8 },
                 { "CMsgUICMessageBoxResult", 8 }, { "evLMSOnMoveDone", 8 } }) {
            const CRegisteredObject* pool = registration.find(EKind::Pool, name.c_str());
            ASSERT_NE(pool, nullptr) << name;
            EXPECT_EQ(pool->pool->getCount(), count) << name;
        }
        for (const char* name : { "CTraceWriter", "CNullWriter", "CUIFPanel", "CUIFHTMLPanel" }) {
            const CRegisteredObject* paged = registration.find(EKind::Paged, name);
            ASSERT_NE(paged, nullptr) << name;
            EXPECT_NE(paged->pagedPool, nullptr) << name;
        }
        // pagedPoolOf takes the pool through CPagedAllocation<T> when the class derives from that
        // instance. Equal pointers here would mean that the derived panel was registered with its
        // base's pool.
        EXPECT_NE(registration.find(EKind::Paged, "CUIFPanel")->pagedPool,
            registration.find(EKind::Paged, "CUIFHTMLPanel")->pagedPool)
            << "the derived panel has a pool of its own";
    }

    TEST(StaticRegistration, MakesTheMessageLayersPoolsBeforeStart)
    {
        const CStaticRegistration& registration = CStaticRegistration::getInstance();
        const CRegisteredObject* receive = registration.find(EKind::Pool, "evMSGIReceive");
        ASSERT_NE(receive, nullptr);
        // Holds in this shared process only while no earlier test keeps a block of this pool. The
        // check across all pools has a process to itself.
        EXPECT_EQ(receive->pool->getFreeCount(), 50000);
        const CRegisteredObject* timer = registration.find(EKind::Pool, "CMsgTimer");
        ASSERT_NE(timer, nullptr);
        EXPECT_NE(timer->pool, nullptr);
        EXPECT_EQ(registration.find(EKind::Channel, "CMsgTimer"), nullptr);
        // The area of a message comes with its channel, so a message without a channel must not
        // show up in the registry either.
        EXPECT_EQ(TCSI::findTraceArea("CMsgTimer"), nullptr);
        const CRegisteredObject* exception = registration.find(EKind::Channel, "CMsgEXMThrowException");
        ASSERT_NE(exception, nullptr);
        EXPECT_EQ(TCSI::findTraceArea("CMsgEXMThrowException"), &exception->channel->getTraceArea());
    }

    // The areas and channels the registration makes itself enter the registry
    // in table order.
    TEST(StaticRegistration, EntersItsAreasInTableOrder)
    {
        CAreaNames writer;
        TCSI::writeTraceAreas(writer);
        std::map<std::string, std::size_t> position;
        // emplace keeps the first position if a name is listed twice, whereas assignment would
        // keep the last.
        for (std::size_t i = 0; i < writer.names.size(); ++i)
            position.emplace(writer.names[i], i);
        std::size_t last = 0;
        std::string lastName;
        for (const CRegisteredObject& object : CStaticRegistration::getInstance().getObjects()) {
            const CStaticRow& row = CStaticRegistration::getRows()[object.row];
            // Only channel rows are compared here. Selected area rows are placed between their
            // neighbouring channels by the next test.
            if (row.kind != EKind::Channel)
                continue;
            auto it = position.find(row.name);
            ASSERT_NE(it, position.end()) << row.name;
            // last holds the position plus one, so that 0 can mean that no channel has been seen.
            // A first channel at position 0 gives 1 > 0, and the next one then needs position 1 or
            // higher.
            EXPECT_GT(it->second + 1, last) << row.name << " after " << lastName;
            last = it->second + 1;
            lastName = row.name;
        }
    }

    // The areas that were once made on first use stand at their places: in
    // the registry between the channels around their rows.
    TEST(StaticRegistration, EntersTheAreasOnceMadeOnFirstUseAtTheirPlaces)
    {
        CAreaNames writer;
        TCSI::writeTraceAreas(writer);
        // Yields -1 for a name the registry does not list. The check that at is not negative turns
        // this into a failure for the area under test.
        auto position = [&](const char* name) {
            const auto it = std::find(writer.names.begin(), writer.names.end(), name);
            return it == writer.names.end() ? std::ptrdiff_t { -1 } : it - writer.names.begin();
        };
        const Rows rows = CStaticRegistration::getRows();
        for (const char* name : { "LMS", "SWC_Time", "USP_Time", "UUIWin32", "UICI" }) {
            std::size_t row = 0;
            // The bound is tested before the row is read, so a name without an area row ends the
            // loop at rows.size(), which the assertion after it catches.
            while (row < rows.size() && !(rows[row].kind == EKind::Area && std::strcmp(rows[row].name, name) == 0))
                ++row;
            ASSERT_LT(row, rows.size()) << name;
            const std::ptrdiff_t at = position(name);
            ASSERT_GE(at, 0) << name;
            // Compares before it decrements, so the unsigned index does not wrap inside the body:
            // with row 3 the body sees 2, 1 and 0, and with row 0 it does not run.
            for (std::size_t before = row; before-- > 0;) {
                // Only the nearest channel row on each side is compared, and rows of other kinds
                // in between are passed over. An area with no channel on one side is simply not
                // bounded there.
                if (rows[before].kind == EKind::Channel) {
                    EXPECT_LT(position(rows[before].name), at) << name << " after " << rows[before].name;
                    break;
                }
            }
            for (std::size_t after = row + 1; after < rows.size(); ++after) {
                if (rows[after].kind == EKind::Channel) {
                    EXPECT_GT(position(rows[after].name), at) << name << " before " << rows[after].name;
                    break;
                }
            }
        }
    }

    // Tells on standard error, at each assertion, which of two areas still
    // exist: the one built before the pool and the one built after it.
    class CExitReporter : public TCSI::CTestTraceController {
    public:
        // Called while static objects are being destroyed, when a null result from findTraceArea
        // shows that the area has already gone. std::cerr can still be used then, since the
        // standard streams are not destroyed at exit.
        void assertionFailed(std::uint32_t, const char* file, std::int32_t) override
        {
            std::cerr << "assertion in " << file << ": EXM " << (TCSI::findTraceArea("EXM") ? "present" : "gone")
                      << ", CMsgEXMThrowException "
                      << (TCSI::findTraceArea("CMsgEXMThrowException") ? "present" : "gone") << std::endl;
        }
    };

    // Before anything runs every pool is full. Checked in a process of its
    // own: the earlier tests of this one leave blocks with what lives to the
    // end (the timer table's tick, the messages the channels keep).
    TEST(StaticRegistrationDeathTest, EveryPoolIsFullBeforeAnythingRuns)
    {
        // The threadsafe style starts the test binary afresh for the child and runs only this test
        // in it. The pools are then as static initialisation left them, where a plain fork would
        // inherit the blocks taken by earlier tests.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                int taken = 0;
                for (const CRegisteredObject& object : CStaticRegistration::getInstance().getObjects()) {
                    const CStaticRow& row = CStaticRegistration::getRows()[object.row];
                    // The kind is tested first because other rows can have a null pool, as the
                    // channels of heap messages do.
                    if (row.kind != EKind::Pool || object.pool->getFreeCount() == static_cast<std::int32_t>(row.value))
                        continue;
                    std::cerr << row.name << ": " << object.pool->getFreeCount() << " of " << row.value << " free\n";
                    // The count becomes the exit code, so a single pool with a block out makes the
                    // expected code 0 fail, and the error output names that pool.
                    ++taken;
                }
                std::exit(taken);
            },
            ::testing::ExitedWithCode(0), "");
    }

    // The child takes one block and exits without giving it back, so the pool asserts when it is
    // destroyed. Destruction runs in reverse order of construction: at that moment the channel
    // built after the pool is gone and the area built before it still exists, which is the text
    // the pattern expects. The "taken 1" part proves that a block really was out.
    TEST(StaticRegistrationDeathTest, TeardownRunsInReverseAndAssertsOnABlockStillOut)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                // Stays installed while the statics go (a leak the process ends with).
                new CExitReporter();
                OSSI::setInstance(new OSSWin32::COSServiceMGR());
                void* block = EXM::evEXMLowMemory::getPool().allocate();
                std::cerr << "taken " << (block != nullptr) << std::endl;
                std::exit(0);
            },
            ::testing::ExitedWithCode(0),
            "taken 1\n.*assertion in cuntypedmempool: EXM present, CMsgEXMThrowException gone");
    }

} // namespace
} // namespace SREG
