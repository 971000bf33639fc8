/*
 * Checks how the thread manager combines a configuration file with the defaults of its thread
 * owners. A factory that keeps files in strings takes the place of the file system, so a test
 * stores the text first, then starts a manager, whose constructor reads it, and then registers
 * owners and looks at the entries and threads they got. The cases go from a missing file and good
 * entries to malformed, oversized and truncated ones, and end with writing a file and reading it
 * back.
 */
#include "frame/thm/cconfigurationloader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "frame/testing/cthmtestenvironment.h"
#include "frame/thmi/ithreadowner.h"
#include "oxf/OMThread.h"
#include "persistence/fsai/iabstractfactory.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/ctextfileoutput.h"

namespace THM {
namespace {

    // Files in memory, found by their last path component.
    class CMemoryFiles : public FSAI::IAbstractFactory {
    public:
        // Registering here makes this the factory that file access goes through for as long as the
        // object lives.
        CMemoryFiles() { registerInstance(this); }
        ~CMemoryFiles() override { unregisterInstance(this); }

        // Readers and writers point straight at these strings. A std::map keeps its elements in
        // place when others are added, so opening a second file leaves them valid; deleting the
        // file in use does not.
        std::map<std::string, std::string> files;

        bool createDirectory(const std::string&) override { return false; }
        bool removeDirectory(const std::string&) override { return false; }
        bool exists(const std::string& path) override { return files.count(leaf(path)) != 0; }
        bool deleteFile(const std::string& path) override { return files.erase(leaf(path)) != 0; }
        bool moveFile(const std::string&, const std::string&) override { return false; }
        std::uint64_t getFreeSpace(const std::string&) override { return 0; }
        std::uint64_t getTotalSpace(const std::string&) override { return 0; }
        std::int32_t getReservedQuery11() override { return 0; }
        FSAI::CFileEnumeratorPtr createEnumerator(const std::string&) override { return {}; }

        std::unique_ptr<FSAI::IReader> createReader(void*, const std::string& path) override
        {
            // A missing file still gives a reader, not a null pointer: it holds no data, so
            // isGood() is false, tell() is -1, read() returns 0 and seek() fails.
            auto it = files.find(leaf(path));
            return std::make_unique<CReader>(it != files.end() ? &it->second : nullptr);
        }
        std::unique_ptr<FSAI::IWriter> createWriter(void*, const std::string& path, bool truncate) override
        {
            // Opening for writing creates the entry even if nothing is written later. Without
            // truncate the old content stays and new bytes go after it.
            std::string& file = files[leaf(path)];
            if (truncate)
                file.clear();
            return std::make_unique<CWriter>(file);
        }

    private:
        static std::string leaf(const std::string& path)
        {
            // Both kinds of slash and the drive colon end a directory part. For
            // C:\cfg\ThreadOwnerData.xml the last separator is at 6, so the key is the text from 7
            // on. Files of one name in different directories are therefore one file here.
            const std::size_t at = path.find_last_of("\\/:");
            return at == std::string::npos ? path : path.substr(at + 1);
        }

        class CReader : public FSAI::IReader {
        public:
            explicit CReader(const std::string* data)
                : mData(data)
            {
            }
            std::int32_t tell() override { return mData != nullptr ? mPos : -1; }
            bool isGood() const override { return mData != nullptr; }
            std::int32_t read(void* buffer, std::int32_t count) override
            {
                if (mData == nullptr)
                    return 0;
                // A read is cut to what is left: with 10 bytes stored and the position at 8, a
                // request for 4 copies and returns 2, and the next one returns 0.
                const std::int32_t left = static_cast<std::int32_t>(mData->size()) - mPos;
                const std::int32_t n = count < left ? count : left;
                std::memcpy(buffer, mData->data() + mPos, static_cast<std::size_t>(n));
                mPos += n;
                return n;
            }
            bool seek(std::int32_t offset, int origin) override
            {
                if (mData == nullptr)
                    return false;
                const std::int32_t size = static_cast<std::int32_t>(mData->size());
                // seek(0, SEEK_END) followed by tell() gives the file size. An origin other than
                // SEEK_SET and SEEK_END counts from the current position.
                mPos = origin == SEEK_SET ? offset : origin == SEEK_END ? size + offset : mPos + offset;
                return true;
            }

        private:
            const std::string* mData;
            std::int32_t mPos = 0;
        };

        class CWriter : public FSAI::IWriter {
        public:
            explicit CWriter(std::string& data)
                : mData(data)
            {
            }
            std::int32_t tell() override { return static_cast<std::int32_t>(mData.size()); }
            bool isGood() const override { return true; }
            // Writing only appends: seek() reports success but moves nothing, and tell() is the
            // length of the whole string, older content included.
            bool seek(std::int32_t, int) override { return true; }
            std::int32_t write(const void* data, std::int32_t count) override
            {
                mData.append(static_cast<const char*>(data), static_cast<std::size_t>(count));
                return count;
            }

        private:
            std::string& mData;
        };
    };

    class COwner : public THMI::IThreadOwner {
    public:
        COwner(std::string name, int priority)
            : mName(std::move(name))
            , mPriority(priority)
        {
        }
        ~COwner() override
        {
            // getInstance() fails an assertion when there is no manager, so hasInstance() is asked
            // first.
            if (CThreadMGR::hasInstance())
                CThreadMGR::getInstance()->unregisterThreadOwner(this);
        }
        std::string getName() const override { return mName; }
        int getDefaultPriority() const override { return mPriority; }
        bool getDefaultShareable() const override { return true; }

    private:
        std::string mName;
        int mPriority;
    };

    // Builds one element: the key, the class name the loader creates the value from, then the four
    // fields. Stack and queue are 64-bit so that a test can write negative values and ones past a
    // limit.
    std::string entry(const char* name, int priority, bool shareable = false, long long stack = 0, long long queue = 0)
    {
        return std::string("<e><Key>") + name + "</Key><Value v=\"THM::ConfigurationItem\">" + "<Priority>"
            + std::to_string(priority) + " </Priority><Shareable>" + (shareable ? "1" : "0")
            + " </Shareable><StackSize>" + std::to_string(stack) + " </StackSize><EventQueueSize>"
            + std::to_string(queue) + " </EventQueueSize></Value></e>";
    }

    // The file as the writer lays it out (the element count is that of the elements).
    std::string file(const std::string& entries, int)
    {
        return "<root><ThreadOwnerConfiguration ID=\"0\" VERSION=\"0\"><SubsystemConfiguration>" + entries
            + "</SubsystemConfiguration></ThreadOwnerConfiguration></root>";
    }

    class ThreadConfiguration : public CThmTestEnvironment {
    protected:
        void SetUp() override
        {
            CThmTestEnvironment::SetUp();
            // The manager reads its configuration only in its constructor, and createInstance()
            // refuses while one exists. The present one goes here, so that start() can build
            // another after the test has stored its file.
            CThreadMGR::destroyInstance();
        }
        void TearDown() override
        {
            // The owners go first because their destructors unregister with the manager. The
            // reader is global and would otherwise carry over into later tests.
            mOwners.clear();
            CThreadMGR::setConfigurationReader(nullptr);
            CThmTestEnvironment::TearDown();
        }

        // A thread manager that reads the configuration file, as at start-up.
        CThreadMGR& start()
        {
            // The reader must be set before createInstance(), the moment it is called, and the
            // file must be in mFiles by then too.
            CThreadMGR::setConfigurationReader(&CConfigurationLoader::readConfigurationFile);
            CThreadMGR::createInstance();
            return *CThreadMGR::getInstance();
        }

        COwner* owner(const char* name, int priority)
        {
            // Needs start() first. The vector holds pointers, so the returned address stays good
            // when it grows.
            mOwners.push_back(std::make_unique<COwner>(name, priority));
            CThreadMGR::getInstance()->registerThreadOwner(mOwners.back().get());
            return mOwners.back().get();
        }

        CMemoryFiles mFiles;
        std::vector<std::unique_ptr<COwner>> mOwners;
    };

    TEST_F(ThreadConfiguration, WithoutAFileOwnersRunOnTheirDefaults)
    {
        CThreadMGR& manager = start();
        // With no file the entry is made from the owner: priority 13 lies in the band from 11 to
        // 20 and becomes OS priority 1, and the queue gets the default length of 100.
        COwner* mgc = owner("MGC", 13);
        CConfigurationItem* item = manager.getConfiguration(mgc);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getOsPriority(), 1);
        EXPECT_EQ(item->getEventQueueSize(), 100u);
        EXPECT_EQ(item->getStackSize(), 0u);
        EXPECT_FALSE(item->isFromFile());
        EXPECT_FALSE(item->isShareable()) << "the owner's sharing wish is not kept";
        EXPECT_EQ(mgc->getThread()->getPriority(), 1);
        EXPECT_EQ(mgc->getThread()->capacity(), 100u);
        std::string text;
        EXPECT_TRUE(manager.describeMissingConfiguration(text));
        EXPECT_EQ(text, "Configuration file 'ThreadOwnerData.xml' not found");
    }

    TEST_F(ThreadConfiguration, FileEntriesGiveThePriorityStackAndQueue)
    {
        mFiles.files["ThreadOwnerData.xml"] = file(entry("PLA", 29, true, 65536, 250), 1);
        CThreadMGR& manager = start();
        // The owner's 20 would give OS priority 1 and the file's 29 gives -2, so the result shows
        // which of the two was used.
        COwner* pla = owner("PLA", 20);
        CConfigurationItem* item = manager.getConfiguration(pla);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isFromFile());
        EXPECT_EQ(item->getOsPriority(), -2);
        EXPECT_EQ(item->getStackSize(), 65536u);
        EXPECT_EQ(item->getEventQueueSize(), 250u);
        EXPECT_FALSE(item->isShareable()) << "the file's sharing wish is not kept";
        EXPECT_EQ(pla->getThread()->getPriority(), -2);
        EXPECT_EQ(pla->getThread()->capacity(), 250u);

        // An owner and a named thread the file does not name.
        COwner* mgc = owner("MGC", 13);
        EXPECT_EQ(manager.getConfiguration(mgc)->getOsPriority(), 1);
        // A named thread has no owner to ask, so its default entry has priority 0, which maps to
        // 2.
        OMThread sym("SYM");
        manager.registerNamedThread(&sym, "SYM");
        ASSERT_NE(manager.getConfigurationByName("SYM"), nullptr);
        EXPECT_EQ(manager.getConfigurationByName("SYM")->getOsPriority(), 2);
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(ThreadConfiguration, ConfiguredPrioritiesMapOntoOsPriorities)
    {
        // The cases sit at the edges of the bands: 0 to 10 give 2, 11 to 20 give 1, 21 to 26 give
        // 0, 27 and 28 give -1, 30 gives -2 and 31 gives -15.
        const struct {
            const char* name;
            int priority;
            std::int32_t os;
        } cases[] = { { "P0", 0, 2 }, { "P10", 10, 2 }, { "P11", 11, 1 }, { "P20", 20, 1 }, { "P21", 21, 0 },
            { "P26", 26, 0 }, { "P27", 27, -1 }, { "P28", 28, -1 }, { "P30", 30, -2 }, { "P31", 31, -15 } };
        std::string entries;
        for (const auto& c : cases)
            entries += entry(c.name, c.priority);
        mFiles.files["ThreadOwnerData.xml"] = file(entries, static_cast<int>(std::size(cases)));
        CThreadMGR& manager = start();
        for (const auto& c : cases) {
            CConfigurationItem* item = manager.getConfigurationByName(c.name);
            ASSERT_NE(item, nullptr) << c.name;
            EXPECT_EQ(item->getOsPriority(), c.os) << c.name;
        }
    }

    TEST_F(ThreadConfiguration, AnEntryOfAnotherClassGivesNoEntryAndNoAssertion)
    {
        std::string other = entry("MSB", 7);
        other.replace(other.find("THM::ConfigurationItem"), std::strlen("THM::ConfigurationItem"), "THM::Other");
        mFiles.files["ThreadOwnerData.xml"] = file(entry("PLA", 29) + other + entry("CSI", 11), 3);
        CThreadMGR& manager = start();
        ASSERT_NE(manager.getConfigurationByName("PLA"), nullptr);
        EXPECT_EQ(manager.getConfigurationByName("MSB"), nullptr);
        COwner* msb = owner("MSB", 12);
        EXPECT_FALSE(manager.getConfiguration(msb)->isFromFile());
        EXPECT_EQ(assertionCount(), 0u);
        // Tells the two sources apart: the owner's 12 gives 1, whereas the 7 in the file would
        // give 2.
        EXPECT_EQ(manager.getConfiguration(msb)->getOsPriority(), 1);
    }

    TEST_F(ThreadConfiguration, AMalformedFileKeepsWhatWasReadAndOthersGetDefaults)
    {
        // The second element has no entry: reading stops there.
        mFiles.files["ThreadOwnerData.xml"] = file(entry("PLA", 29) + "<e><Key>CSI</Key></e>" + entry("MSB", 11), 3);
        CThreadMGR& manager = start();
        ASSERT_NE(manager.getConfigurationByName("PLA"), nullptr);
        EXPECT_EQ(manager.getConfigurationByName("PLA")->getOsPriority(), -2);
        EXPECT_EQ(manager.getConfigurationByName("MSB"), nullptr);
        COwner* tcs = owner("TCS", 11);
        EXPECT_FALSE(manager.getConfiguration(tcs)->isFromFile());
        std::string missing;
        EXPECT_TRUE(manager.describeMissingConfiguration(missing));
        // The message for a file that was not loaded holds no owner names, so finding TCS shows
        // that the reader still reported success after stopping early.
        EXPECT_NE(missing.find("TCS"), std::string::npos) << missing;
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(ThreadConfiguration, AValueBeyondItsLimitEndsTheReadingAndItsOwnerRunsOnDefaults)
    {
        // "-132" reads as 4294967164: a queue that size would take 32 GiB.
        const struct {
            // The limits are raised by a long long one, so the sum is formed in 64 bits and cannot
            // wrap. In the last case the queue of 100 is acceptable, which leaves the stack size
            // as the reason to stop.
            long long stack;
            long long queue;
            const char* name;
        } cases[] = { { 0, -132, "EventQueueSize" },
            { 0, CFileConfigurationItem::kMaxEventQueueSize + 1ll, "EventQueueSize" },
            { CFileConfigurationItem::kMaxStackSize + 1ll, 100, "StackSize" } };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "stack " << c.stack << ", queue " << c.queue);
            mFiles.files["ThreadOwnerData.xml"]
                = file(entry("PLA", 29) + entry("MSB", 11, false, c.stack, c.queue) + entry("CSI", 11), 3);
            clearLines();
            CThreadMGR& manager = start();
            EXPECT_NE(manager.getConfigurationByName("PLA"), nullptr);
            EXPECT_EQ(manager.getConfigurationByName("MSB"), nullptr);
            EXPECT_EQ(manager.getConfigurationByName("CSI"), nullptr);
            COwner* msb = owner("MSB", 12);
            EXPECT_FALSE(manager.getConfiguration(msb)->isFromFile());
            EXPECT_EQ(msb->getThread()->capacity(), 100u);
            bool reported = false;
            for (const std::string& text : texts("SERI"))
                reported = reported || text.find(std::string(c.name) + " : BadFormat") != std::string::npos;
            EXPECT_TRUE(reported);
            // Owners unregister while their manager still exists, and the manager must be gone
            // before start() creates the next one.
            mOwners.clear();
            CThreadMGR::destroyInstance();
        }
        // At the limits the entry is taken.
        mFiles.files["ThreadOwnerData.xml"] = file(
            entry("MSB", 11, false, CFileConfigurationItem::kMaxStackSize, CFileConfigurationItem::kMaxEventQueueSize),
            1);
        // No owner is registered in this part, so the entry is checked without making a thread of
        // that size.
        CThreadMGR& manager = start();
        ASSERT_NE(manager.getConfigurationByName("MSB"), nullptr);
        EXPECT_EQ(
            manager.getConfigurationByName("MSB")->getEventQueueSize(), CFileConfigurationItem::kMaxEventQueueSize);
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(ThreadConfiguration, ATruncatedFileGivesDefaultsOnly)
    {
        std::string text = file(entry("PLA", 29) + entry("CSI", 11), 2);
        // The searched text is 11 characters long, so 12 keeps one more and the file ends inside
        // the closing key tag. PLA was complete before the cut and its 29 would give -2, yet the
        // owner's 20 decides and gives 1: unlike the malformed file above, a file cut off like
        // this contributes nothing.
        text.resize(text.find("<e><Key>CSI") + 12);
        mFiles.files["ThreadOwnerData.xml"] = text;
        CThreadMGR& manager = start();
        COwner* pla = owner("PLA", 20);
        EXPECT_EQ(manager.getConfiguration(pla)->getOsPriority(), 1);
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(ThreadConfiguration, TheWrittenFormEnclosesEachEntryAndReadsBack)
    {
        // The block below ends the loader and the output before the text is examined. MGC goes in
        // as a plain CConfigurationItem and comes back as an entry that says it is from the file.
        CConfigurationMap map;
        {
            auto item = std::make_unique<CFileConfigurationItem>();
            map.emplace("PLA", std::move(item));
            map.emplace("MGC", std::make_unique<CConfigurationItem>(13, false, false, 0, 100));
            CConfigurationLoader loader(&map);
            SERI::CTextFileOutput output("ThreadOwnerData.xml");
            output.streamObject(loader);
        }
        const std::string& text = mFiles.files["ThreadOwnerData.xml"];
        EXPECT_NE(text.find("<ThreadOwnerConfiguration"), std::string::npos) << text;
        EXPECT_NE(text.find("<SubsystemConfiguration"), std::string::npos) << text;
        EXPECT_NE(text.find("<e>"), std::string::npos) << text;
        EXPECT_NE(text.find("THM::ConfigurationItem"), std::string::npos) << text;
        const std::size_t priority = text.find("Priority");
        const std::size_t shareable = text.find("Shareable");
        const std::size_t stack = text.find("StackSize");
        const std::size_t queue = text.find("EventQueueSize");
        EXPECT_LT(priority, shareable);
        EXPECT_LT(shareable, stack);
        EXPECT_LT(stack, queue);

        CConfigurationMap read;
        EXPECT_TRUE(CConfigurationLoader::readConfigurationFile(read));
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read.at("MGC")->getPriority(), 13u);
        EXPECT_EQ(read.at("MGC")->getEventQueueSize(), 100u);
        EXPECT_TRUE(read.at("MGC")->isFromFile());
    }

    TEST(ThreadConfigurationFactory, CreatesEntriesOnly)
    {
        CConfigurationMap map;
        CConfigurationLoader loader(&map);
        // The caller owns what create() returns, hence the unique_ptr.
        std::unique_ptr<SERI::IComplexType> item(loader.create("THM::ConfigurationItem"));
        ASSERT_NE(item, nullptr);
        auto* entry = dynamic_cast<CFileConfigurationItem*>(item.get());
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isFromFile());
        EXPECT_EQ(entry->getPriority(), 0u);
        EXPECT_EQ(entry->getEventQueueSize(), 0u);
        // Another class name or a null one gives null, which is how an element of a foreign class
        // ends up without an entry.
        EXPECT_EQ(loader.create("ThreadOwnerConfiguration"), nullptr);
        EXPECT_EQ(loader.create(nullptr), nullptr);
    }

} // namespace
} // namespace THM
