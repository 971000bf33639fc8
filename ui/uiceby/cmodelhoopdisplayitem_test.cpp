#include "ui/uiceby/cmodelhoopdisplayitem.h"

#include "embroidery/ebyi/cmsgebymodulesensorsstate.h"
#include "embroidery/hgd/choop.h"
#include "embroidery/hgd/choopmgr.h"
#include "embroidery/testing/choopstore.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "parameters/testing/paritestsupport.h"
#include "peg/PngFile.h"
#include "platform/testing/TempFolder.h"
#include "trace/seri/ifilecontainer.h"
#include "trace/testing/ctestfileaccess.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/uiceby/cmodelsensordetected.h"
#include "ui/uiceby/cuicebymodeldetectedebyhoop.h"
#include "ui/uif/iuifbitmapprovider.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace UICEby {
namespace {

    using PARI::test::param;

    // A container kind "tst" whose members are the test's byte strings.
    class CMembers : public SERI::IFileContainer {
    public:
        static inline std::map<std::string, std::string> members;
        void close() override {}
        bool hasEntry(const std::string& name) override { return members.count(name) != 0; }
        bool createEnumerator(FSAI::CFileEnumeratorPtr&, const std::string&) override { return false; }
        bool openEntry(TReaderPtr& reader, const std::string& name) override
        {
            const auto found = members.find(name);
            if (found == members.end())
                return false;
            reader = TReaderPtr(new SERI::CTestFileAccess::COwnedReader(found->second));
            return true;
        }
        bool isValid() override { return true; }
    };

    class HoopDisplayItem : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            if (OSSI::hasInstance())
                OSSI::deleteInstance();
            CParameterMessagesTest::SetUp();
            HGD::CHoopMgr::resetInstance();
            store = std::make_unique<HGD::test::CHoopStore>();
            SERI::IFileContainer::CFactory::getInstance().registerKind(
                "tst", [](const std::string&) { return SERI::IFileContainer::TContainerPtr(new CMembers()); },
                [](const std::string&) {});
            atEnd([this] {
                ui([this] {
                    for (UIF::CUIFModel* model : made)
                        model->release();
                });
            });
        }
        void TearDown() override
        {
            CParameterMessagesTest::TearDown();
            SERI::IFileContainer::CFactory::getInstance().unregisterKind("tst");
            CMembers::members.clear();
            HGD::CHoopMgr::resetInstance();
            store.reset();
        }
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }
        template <class T> T* keep(T* model)
        {
            model->addRef();
            made.push_back(model);
            return model;
        }
        HGD::CHoop* putHoop(std::uint16_t key, const char* name, std::vector<std::string> feet, std::int16_t w,
            std::int16_t h, const std::string& button = "")
        {
            HGD::CHoop hoop(key);
            hoop.setHoopName(name);
            hoop.setPresserFootNames(std::move(feet));
            hoop.setSize(HGD::CPoint(w, h));
            hoop.setHelpText(std::string("help_") + name);
            hoop.setPathButton(button);
            store->put(hoop);
            return HGD::CHoopMgr::getInstance().getHoop(key);
        }
        CModelHoopDisplayItem* item(HGD::CHoop* hoop, std::int32_t index = 0)
        {
            CModelHoopDisplayItem* made = nullptr;
            ui([&] { made = keep(new CModelHoopDisplayItem(index, hoop)); });
            return made;
        }
        std::string text(CModelHoopDisplayItem* model)
        {
            std::string shown;
            ui([&] { shown = model->getTextProvider()->getText(); });
            return shown;
        }

        std::unique_ptr<HGD::test::CHoopStore> store;
        std::vector<UIF::CUIFModel*> made;
    };

    TEST_F(HoopDisplayItem, ItShowsNameAndSizeInTheScaleUnitAtTheNextRequest)
    {
        CModelHoopDisplayItem* medium = item(putHoop(1234, "Medium", { "" }, 1000, 1000), 4);
        UICI::test::CCountingListener counter;
        ui([&] {
            medium->addListener(&counter);
            EXPECT_EQ(medium->getHoopTypeNumber(), 34);
            EXPECT_STREQ(medium->getHelpId(), "help_Medium");
            EXPECT_EQ(medium->getValue(), 4.0F);
            EXPECT_EQ(medium->getMax(), 4.0F);
            EXPECT_EQ(medium->getDefault(), 0.0F);
            EXPECT_EQ(medium->getBitmapProvider(), nullptr) << "no button";
            EXPECT_TRUE(medium->isEnabled());
            EXPECT_FALSE(medium->isActive());
            medium->setActive(true);
            EXPECT_TRUE(medium->isActive());
        });
        EXPECT_EQ(text(medium), "Medium\n100x100");
        publish(param(PARI::EBY_SCALE_UNIT, true));
        EXPECT_EQ(text(medium), "Medium\n3.9x3.9");
        publish(param(PARI::EBY_SCALE_UNIT, false));
        EXPECT_EQ(text(medium), "Medium\n100x100");
        ui([&] {
            EXPECT_EQ(counter.take(), 0);
            medium->removeListener(&counter);
        });
    }

    TEST_F(HoopDisplayItem, HoopDataAreKeptPerFootAndTheFirstOneStays)
    {
        HGD::CHoop* plain = putHoop(102, "Medium", { "", "A" }, 1000, 1000);
        HGD::CHoop* second = putHoop(112, "Medium", { "A", "B" }, 900, 900);
        HGD::CHoop* other = putHoop(103, "Large", { "C" }, 1500, 1500);
        putHoop(122, "Medium", { "F" }, 800, 800);
        CModelHoopDisplayItem* medium = item(plain);
        ui([&] {
            EXPECT_FALSE(medium->addHoopData(other));
            EXPECT_NE(medium->getHoopDataForFoot("C"), other) << "refused: nothing entered";
            EXPECT_TRUE(medium->addHoopData(second));
            EXPECT_EQ(medium->getHoopDataForFoot("A"), plain) << "the first one stays";
            EXPECT_EQ(medium->getHoopDataForFoot("B"), second);
            // A foot it does not know yet comes from the hoop manager.
            HGD::CHoop* fromManager = medium->getHoopDataForFoot("F");
            ASSERT_NE(fromManager, nullptr);
            EXPECT_EQ(fromManager->getObjectId(), 122);
            EXPECT_EQ(medium->getHoopDataForFoot("F"), fromManager);
        });
    }

    TEST_F(HoopDisplayItem, TheButtonIsAPictureOnlyWhenItsPngReads)
    {
        platform::testing::TempFolder folder;
        const std::vector<std::uint32_t> pixels(12, 0x00FF0000u);
        ASSERT_TRUE(platform::gui::writePng((folder / "b.png").string(), pixels.data(), 4, 3, 4));
        std::ifstream in(folder / "b.png", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        CMembers::members = { { "good.png", bytes.str() }, { "broken.png", "not a picture" } };
        const struct {
            const char* path;
            bool picture;
        } cases[] = { { "b.tst|good.png", true }, { "b.tst|broken.png", false }, { "b.tst|none.png", false },
            { "nowhere.zip|good.png", false } };
        std::uint16_t key = 101;
        for (const auto& c : cases) {
            CModelHoopDisplayItem* hoop = item(putHoop(key++, "Hoop", { "" }, 100, 100, c.path));
            ui([&] {
                UIF::IUIFBitmapProvider* provider = hoop->getBitmapProvider();
                EXPECT_EQ(provider != nullptr && provider->getBitmap() != nullptr, c.picture) << c.path;
            });
        }
    }

    TEST_F(HoopDisplayItem, SensorModelsFollowTheirSensorAndTellOnlyChanges)
    {
        CModelXSensorDetected* x = nullptr;
        CModelYSensorDetected* y = nullptr;
        CValueModelXSensorDetected* xValue = nullptr;
        CValueModelYSensorDetected* yValue = nullptr;
        UICI::test::CCountingListener counters[4];
        ui([&] {
            x = keep(new CModelXSensorDetected());
            y = keep(new CModelYSensorDetected());
            xValue = keep(new CValueModelXSensorDetected());
            yValue = keep(new CValueModelYSensorDetected());
            x->addListener(&counters[0]);
            y->addListener(&counters[1]);
            xValue->addListener(&counters[2]);
            yValue->addListener(&counters[3]);
            EXPECT_FALSE(x->isVisible());
            EXPECT_FALSE(x->isEnabled());
            EXPECT_TRUE(y->isVisible());
            EXPECT_TRUE(y->isEnabled());
        });
        const auto sensors = [this](bool xOk, bool yOk) {
            runOn(peer, [=] {
                EBYI::CMsgEBYModuleSensorsState::CMsgEBYModuleSensorsStateSender sender;
                sender.send(xOk, yOk);
            });
            oxf::test::settle();
        };
        sensors(true, false);
        ui([&] {
            EXPECT_TRUE(x->isVisible() && x->isEnabled() && x->isSelected());
            EXPECT_FALSE(y->isSelected());
            EXPECT_EQ(xValue->getValue(), 1.0F);
            EXPECT_EQ(yValue->getValue(), 0.0F);
            EXPECT_EQ(xValue->getMax(), 0.0F);
            EXPECT_EQ(counters[0].take() + counters[2].take(), 2);
            EXPECT_EQ(counters[1].take() + counters[3].take(), 0);
        });
        sensors(true, true);
        sensors(false, true);
        ui([&] {
            EXPECT_FALSE(x->isVisible() || x->isEnabled() || x->isSelected());
            EXPECT_TRUE(y->isSelected() && y->isVisible() && y->isEnabled());
            EXPECT_EQ(counters[0].take(), 1);
            EXPECT_EQ(counters[1].take(), 1);
            EXPECT_EQ(counters[3].take(), 1);
            x->removeListener(&counters[0]);
            y->removeListener(&counters[1]);
            xValue->removeListener(&counters[2]);
            yValue->removeListener(&counters[3]);
        });
    }

    TEST_F(HoopDisplayItem, DetectionModelsTakeOnlyDetectedValues)
    {
        UICI::test::CCountingListener counter;
        ui([&] {
            CUICEbyModelDetectedEbyHoop* hoop = keep(new CUICEbyModelDetectedEbyHoop(0.0F, 4.0F));
            CUICEbyModelDetectedEbyHoopType* type = keep(new CUICEbyModelDetectedEbyHoopType());
            hoop->addListener(&counter);
            hoop->setValue(3.0F);
            hoop->setMin(2.0F);
            hoop->setMax(9.0F);
            hoop->setDefault(1.0F);
            EXPECT_EQ(hoop->getValue(), 0.0F);
            EXPECT_EQ(hoop->getMax(), 4.0F);
            EXPECT_EQ(hoop->getMin(), 0.0F);
            EXPECT_EQ(hoop->getDefault(), 0.0F);
            EXPECT_EQ(counter.take(), 0);
            hoop->setDetectedValue(3);
            hoop->setDetectedValue(3);
            EXPECT_EQ(hoop->getValue(), 3.0F);
            EXPECT_EQ(counter.take(), 1);
            type->setDetectedValue(21);
            EXPECT_EQ(type->getValue(), 21.0F);
            EXPECT_EQ(type->getMax(), 0.0F);
            hoop->removeListener(&counter);
        });
    }

} // namespace
} // namespace UICEby
