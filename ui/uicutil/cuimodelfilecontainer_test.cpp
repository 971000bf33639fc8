#include "ui/uicutil/cuimodelfilecontainer.h"

#include "messaging/cmdi/cmdiregistration.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "parameters/pari/pariregistration.h"
#include "parameters/testing/cparametermessagestest.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "persistence/pla/czipfilehandler.h"
#include "platform/testing/Isolation.h"
#include "trace/seri/ifilecontainer.h"
#include "ui/testing/archivefixtures.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    using namespace std::chrono_literals;
    using Texts = std::vector<std::string>;
    using CFile = CUIModelFileContainer::CFile;

    std::string script(const std::string& commands, int count)
    {
        return "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"" + std::to_string(count) + "\">"
            + commands + "</Commands></CCmdComposite></OBJECT>";
    }
    const std::string kTrace
        = "<Element TYPE=\"CCmdTrace\"><Level>\"Info\"</Level><Text>\"Threading\"</Text></Element>";
    const std::string kWait = "<Element TYPE=\"CCmdWait\"><TimeoutMs>100</TimeoutMs></Element>";
    const std::string kSave
        = "<Element TYPE=\"CCmdMsg\"><Message TYPE = \"CMsgPARSaveParameterSettings\"></Message></Element>";

    // A listing of names as written and in the given order, the way a
    // folder of a thread brand lists its charts.
    class CBrandFolder : public SERI::IFileContainer {
    public:
        class CNames : public FSAI::IFileEnumerator {
        public:
            explicit CNames(Texts names)
                : mNames(std::move(names))
            {
            }
            FSAI::CFileInfo getNext() override
            {
                FSAI::CFileInfo info;
                if (mNext < mNames.size())
                    info.name = mNames[mNext++];
                return info;
            }
            bool hasMore() const override { return mNext < mNames.size(); }

        private:
            Texts mNames;
            std::size_t mNext = 0;
        };

        static inline Texts names;

        void close() override {}
        bool hasEntry(const std::string&) override { return false; }
        bool createEnumerator(FSAI::CFileEnumeratorPtr& enumerator, const std::string& pattern) override
        {
            const std::string ending = pattern.substr(1);
            Texts matching;
            for (const std::string& name : names)
                if (name.size() >= ending.size()
                    && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                    matching.push_back(name);
            enumerator = FSAI::CFileEnumeratorPtr(new CNames(matching));
            return !matching.empty();
        }
        bool openEntry(TReaderPtr& reader, const std::string&) override
        {
            reader = TReaderPtr();
            return false;
        }
        bool isValid() override { return true; }
    };

    class CSaveLog : public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
    public:
        void onMessage(const PARI::CMsgPARSaveParameterSettings&) override { ++seen; }
        std::atomic<int> seen { 0 };
    };

    class UICUtilFileContainer : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            PARI::registerMessages();
            CMDI::registerMessages();
            CMDI::registerCommands();
            CMDI::registerScriptCommands();
            CMDI::registerTraceCommands();
            FSAI::IAbstractFactory::registerInstance(&files);
            zip = std::make_unique<PLA::CZIPFileHandler>();
            SERI::IFileContainer::CFactory::getInstance().registerKind(
                "brand", [](const std::string&) { return SERI::IFileContainer::TContainerPtr(new CBrandFolder()); },
                [](const std::string&) {});
            UICI::test::writeArchive(data.path(), "servicescripts.zip",
                { UICI::test::textMember("a.xml", script(kTrace + kWait, 2)),
                    UICI::test::pictureMember("a.png", 0x00FF00u),
                    UICI::test::textMember("b.xml", script(kWait + kSave, 2)),
                    UICI::test::textMember("c.xml", "<OBJECT><Nothing") });
            runOn(peer, [this] { saves = std::make_unique<CSaveLog>(); });
            atEnd([this] {
                onUi([this] {
                    for (CUIModelFileContainer* model : made)
                        model->release();
                });
                // Scripts still running end and let their entries go.
                oxf::test::advance(300ms);
                runOn(peer, [this] { saves.reset(); });
            });
        }
        void TearDown() override
        {
            CParameterMessagesTest::TearDown();
            SERI::IFileContainer::CFactory::getInstance().unregisterKind("brand");
            zip.reset();
            FSAI::IAbstractFactory::unregisterInstance(&files);
        }
        void onUi(std::function<void()> work) { runOn(worker, std::move(work)); }
        CUIModelFileContainer* make(const std::string& container, const std::string& pattern)
        {
            CUIModelFileContainer* model = nullptr;
            onUi([&] {
                model = new CUIModelFileContainer(container, pattern);
                model->addRef();
            });
            made.push_back(model);
            return model;
        }
        static std::string text(UIF::CUIFPresentationModel* model)
        {
            UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
            return provider != nullptr && provider->getText() != nullptr ? provider->getText() : "<none>";
        }
        Texts texts(CUIModelFileContainer* model)
        {
            Texts out;
            onUi([&] {
                for (float i = 0; i <= model->getMax(); ++i)
                    out.push_back(text(model->getItemModel(i)));
            });
            return out;
        }
        CFile* entry(CUIModelFileContainer* model, float index)
        {
            return dynamic_cast<CFile*>(model->getItemModel(index));
        }
        void touch(CUIModelFileContainer* model, float index)
        {
            onUi([&] { model->setValue(index); });
        }

        platform::testing::TempDataFolder data;
        FSAWin32::CFileAccessFactory files { data.path() };
        std::unique_ptr<PLA::CZIPFileHandler> zip;
        std::unique_ptr<CSaveLog> saves;
        std::vector<CUIModelFileContainer*> made;
    };

    TEST_F(UICUtilFileContainer, ChartNamesShowWithoutTheirExtensionExceptStoneCharts)
    {
        const std::string longName = std::string(150, 'x') + ".tch";
        CBrandFolder::names = { "Thread_A.tch", "Thread_B.sch", "Paint_C.pch", longName, "Notes.txt" };
        CUIModelFileContainer* brand = make("Madeira.brand", "*.tch");
        EXPECT_EQ(texts(brand), (Texts { "Thread_A", std::string(99, 'x') }));
        onUi([&] {
            EXPECT_TRUE(brand->selectByName("THREAD_A.TCH"));
            EXPECT_EQ(brand->getValue(), 0.0F);
            EXPECT_EQ(brand->getSelectedPath(), "Madeira.brand|Thread_A.tch");
            EXPECT_FALSE(brand->selectByName("Thread_A"));
            EXPECT_EQ(brand->getValue(), 0.0F);

            UICI::test::CCountingListener listener;
            brand->addListener(&listener);
            brand->setPattern("*.tch");
            EXPECT_EQ(brand->getValue(), 0.0F) << "the same pattern keeps the selection";
            EXPECT_EQ(listener.take(), 0);
            brand->setPattern("*.sch");
            EXPECT_EQ(brand->getValue(), -1.0F);
            EXPECT_EQ(listener.take(), 1);
            brand->removeListener(&listener);
            EXPECT_EQ(brand->getSelectedPath(), "");
        });
        EXPECT_EQ(texts(brand), (Texts { "Thread_B.sch" }));
        onUi([&] { brand->setPattern("*.pch"); });
        EXPECT_EQ(texts(brand), (Texts { "Paint_C" }));
        EXPECT_EQ(make("Nowhere.brand", "*.dat")->getMax(), -1.0F) << "no match: an empty list";
        EXPECT_EQ(make("missing.zip", "*.xml")->getMax(), -1.0F) << "no container: an empty list";
    }

    TEST_F(UICUtilFileContainer, TouchingAnEntryRunsItsScriptAndTouchingItAgainStopsIt)
    {
        CUIModelFileContainer* list = make("servicescripts.zip", "*.xml");
        onUi([&] {
            list->enableRunOnSelect();
            ASSERT_EQ(list->getMax(), 2.0F);
            EXPECT_NE(entry(list, 0)->getBitmapProvider(), nullptr) << "a.png is a.xml's preview";
            EXPECT_EQ(entry(list, 1)->getBitmapProvider(), nullptr);
            list->setValue(7.0F);
            EXPECT_EQ(list->getValue(), -1.0F) << "outside the list: ignored";
            list->setValue(0.0F);
            EXPECT_TRUE(entry(list, 0)->isActive());
            EXPECT_EQ(text(entry(list, 0)), "Running. Press to stop") << "with a preview: the status only";
        });
        // The script's output line becomes the status; another session's
        // does not.
        EXPECT_EQ(texts(list)[0], "Threading");
        runOn(peer, [] {
            CMDI::CMsgCMDOutput::CMsgCMDOutputSender sender;
            sender.send(987654, std::string("someone else"));
        });
        EXPECT_EQ(texts(list)[0], "Threading");

        touch(list, 1.0F);
        onUi([&] {
            EXPECT_EQ(list->getValue(), 0.0F) << "another entry while one runs: ignored";
            EXPECT_FALSE(entry(list, 1)->isRunning());
        });
        touch(list, 0.0F);
        onUi([&] {
            EXPECT_FALSE(entry(list, 0)->isRunning()) << "$abort ended it before its wait";
            EXPECT_EQ(entry(list, 0)->getStatus(), "");
        });

        touch(list, 1.0F);
        EXPECT_EQ(texts(list)[1], "b.xml: Running. Press to stop");
        oxf::test::advance(200ms);
        EXPECT_EQ(saves->seen.load(), 1);
        EXPECT_EQ(texts(list)[1], "b.xml") << "the finish clears the status";

        touch(list, 2.0F);
        onUi([&] {
            EXPECT_FALSE(entry(list, 2)->isRunning());
            EXPECT_EQ(text(entry(list, 2)), "c.xml: Failed to Load: servicescripts.zip|c.xml");
        });
        EXPECT_TRUE(traced("Failed to load: servicescripts.zip|c.xml"));
    }

    TEST_F(UICUtilFileContainer, TheCompanionsFollowTheSelectionAndARunningEntryOutlivesAReload)
    {
        CUIModelFileContainer* detail = make("servicescripts.zip", "*.xml");
        onUi([&] {
            auto* selected = detail->getFileModel(true);
            CUIModelFileContainer::CModelStartStopScript* switcher = detail->getStartStopModel();
            EXPECT_EQ(detail->getFileModel(true), selected);
            EXPECT_EQ(detail->getFileModel(false), nullptr);
            EXPECT_FALSE(selected->isVisible());
            EXPECT_EQ(switcher->getValue(), 0.0F);
            EXPECT_FALSE(switcher->isEnabled());
            switcher->setValue(1.0F);
            EXPECT_EQ(switcher->getValue(), 0.0F) << "nothing selected: nothing starts";

            UICI::test::CCountingListener told;
            switcher->addListener(&told);
            detail->setValue(1.0F);
            EXPECT_TRUE(selected->isVisible());
            EXPECT_EQ(text(selected), "b.xml");
            switcher->setValue(1.0F);
            EXPECT_EQ(switcher->getValue(), 1.0F);
            EXPECT_TRUE(switcher->isSelected());
            EXPECT_TRUE(selected->isActive());
            EXPECT_GE(told.take(), 1) << "an entry's change reaches the switch";
            switcher->removeListener(&told);

            // The list is read anew while b.xml runs.
            detail->setPattern("*.png");
            EXPECT_EQ(detail->getMax(), 0.0F);
            EXPECT_EQ(switcher->getValue(), 0.0F);
        });
        oxf::test::advance(200ms);
        EXPECT_EQ(saves->seen.load(), 1) << "the script ran to its end";
    }

} // namespace
} // namespace UICUtil
