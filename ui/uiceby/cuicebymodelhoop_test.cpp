#include "ui/uiceby/cuicebymodelhoop.h"

#include "embroidery/ebyi/cmsgebymodulesensorsstate.h"
#include "embroidery/hgd/choop.h"
#include "embroidery/hgd/choopmgr.h"
#include "embroidery/testing/choopstore.h"
#include "frame/testing/cassertprobe.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/paritestsupport.h"
#include "peg/L32Screen.h"
#include "peg/PegPresentationManager.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uiceby/cdesignviewmapping.h"
#include "ui/uiceby/cmodelhoopdisplayitem.h"
#include "ui/uiceby/cmodelsensordetected.h"
#include "ui/uiceby/cuicebymodeldetectedebyhoop.h"
#include "ui/uiceby/iuiebyhoopcb.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace UICEby {
namespace {

    using PARI::test::param;

    // What the model sends and tells, in the order it happens.
    class CLog {
    public:
        void add(std::string line)
        {
            std::lock_guard<std::mutex> guard(mLock);
            mLines.push_back(std::move(line));
        }
        std::vector<std::string> take()
        {
            std::lock_guard<std::mutex> guard(mLock);
            return std::exchange(mLines, {});
        }

    private:
        std::mutex mLock;
        std::vector<std::string> mLines;
    };

    template <class M> class CDirect : public M::Receiver {
    public:
        CDirect(CLog& log, std::function<std::string(const M&)> text)
            : mLog(log)
            , mText(std::move(text))
        {
            this->setDirectCall(true);
        }
        void onMessage(const M& message) override { mLog.add(mText(message)); }

    private:
        CLog& mLog;
        std::function<std::string(const M&)> mText;
    };

    template <class M> class CParameterLog : public PARI::CParameterMsgReceiver<M> {
    public:
        CParameterLog(CLog& log, const char* prefix, std::vector<std::int32_t> ids)
            : mLog(log)
            , mPrefix(prefix)
        {
            this->setDirectCall(true);
            for (std::int32_t id : ids)
                this->listenToParameter(id, true);
        }
        void onMessage(const M& message) override
        {
            std::string value = PARI::test::valueText(message.getParameter().get());
            while (!value.empty() && value.back() == ' ')
                value.pop_back();
            mLog.add(mPrefix + std::to_string(message.getParameter()->getId()) + "=" + value);
        }

    private:
        CLog& mLog;
        std::string mPrefix;
    };

    class CHoopListener : public IUIEbyHoopCB {
    public:
        explicit CHoopListener(CLog& log)
            : mLog(log)
        {
        }
        void onHoopAttached() override { mLog.add("onHoopAttached"); }
        void onAttachedHoopChanged() override { mLog.add("onAttachedHoopChanged"); }
        void onHoopDataChanged() override { mLog.add("onHoopDataChanged"); }
        void onHoopMoving() override { mLog.add("onHoopMoving"); }
        void onHoopMovingNotAllowed() override { mLog.add("onHoopMovingNotAllowed"); }
        void onNoHoopAttached() override { mLog.add("onNoHoopAttached"); }
        void onHoopPositionChanged() override { mLog.add("onHoopPositionChanged"); }
        void onHoopStatusReceived() override { mLog.add("onHoopStatusReceived"); }
        void onSelectedHoopChanged() override { mLog.add("onSelectedHoopChanged"); }

    private:
        CLog& mLog;
    };

    // Every message the hoop model sends, as a line of the log.
    struct CSent {
        explicit CSent(CLog& log)
            : virtualHoop(log,
                [](const EBYI::CMsgEBYSelectedVirtualHoop& m) {
                    return "virtual " + std::to_string(m.getHardwareId()) + ":" + std::to_string(m.getObjectId());
                })
            , defined(log,
                  [](const EBYI::CMsgEBYMoveHoopToDefinedPosition& m) {
                      return "defined " + std::to_string(m.getPositionId());
                  })
            , move(log,
                  [](const EBYI::CMsgEBYMoveHoopToPosition& m) {
                      return "move " + std::to_string(m.getPositionX()) + "," + std::to_string(m.getPositionY());
                  })
            , detect(log, [](const EBYI::CMsgEBYDetectHoop&) { return std::string("detect"); })
            , violated(log,
                  [](const CCVI::CMsgCCVConditionItemViolated& m) {
                      return "violated " + std::to_string(m.mItemId) + " '" + m.mConditionItemName + "'";
                  })
            , requests(log, "request ", { PARI::EBY_HOOP_TYPE, PARI::ZEL_PRESSER_FOOT_RECOGNIZED })
            , announced(log, "announce ", { PARI::EBY_HOOP_PRESSER_FOOT_ALTERNATIVES })
        {
        }
        CDirect<EBYI::CMsgEBYSelectedVirtualHoop> virtualHoop;
        CDirect<EBYI::CMsgEBYMoveHoopToDefinedPosition> defined;
        CDirect<EBYI::CMsgEBYMoveHoopToPosition> move;
        CDirect<EBYI::CMsgEBYDetectHoop> detect;
        CDirect<CCVI::CMsgCCVConditionItemViolated> violated;
        CParameterLog<PARI::CMsgPARChangeParameter> requests;
        CParameterLog<PARI::CMsgPARParameterChanged> announced;
    };

    // Answers box 17 with the first value it is told, or cancels.
    class CBoxFactory : public UICUtil::IUIWinMsgBox::IFactory {
    public:
        CBoxFactory(CLog& log, std::int32_t answer, std::function<void()> meanwhile = {})
            : mLog(log)
            , mAnswer(answer)
            , mMeanwhile(std::move(meanwhile))
        {
        }
        std::int32_t createAndShow(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
            UICUtil::IUIWinMsgBox**, const std::string&) override
        {
            mLog.add("box " + std::to_string(type) + " " + text);
            if (mMeanwhile)
                mMeanwhile();
            if (mAnswer >= 0)
                value->setTempValue(new PARI::CVariant(std::vector<std::int32_t> { mAnswer }));
            return mAnswer >= 0 ? 0 : 1;
        }

    private:
        CLog& mLog;
        std::int32_t mAnswer;
        std::function<void()> mMeanwhile;
    };

    struct SHoop {
        std::uint16_t key;
        const char* name;
        std::uint32_t hardwareId;
        std::int16_t width;
        std::int16_t height;
        std::vector<std::string> feet = { "" };
        std::int32_t basic = 1;
    };

    class HoopModel : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            if (OSSI::hasInstance())
                OSSI::deleteInstance();
            CUIKitWorkerFixture::SetUp();
            MSBI::IMsgBusMGR::registerInstance(&busManager);
            HGD::CHoopMgr::resetInstance();
            CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
            store = std::make_unique<HGD::test::CHoopStore>();
            ui([this] {
                sent = std::make_unique<CSent>(log);
                listener = std::make_unique<CHoopListener>(log);
            });
            atKitEnd([this] {
                ui([this] {
                    delete widget;
                    widget = nullptr;
                });
            });
            atEnd([this] {
                ui([this] {
                    if (model != nullptr) {
                        model->removeListener(&counter);
                        model->unregisterHoopCB(listener.get());
                        if (initialised)
                            model->deinitialize(UICI::CUIConfirmationTokenPtr());
                    }
                });
                ui([this] {
                    if (model != nullptr)
                        model->terminate();
                    sent.reset();
                    listener.reset();
                });
                UICUtil::IUIWinMsgBox::uninstallFactory();
            });
        }
        void TearDown() override
        {
            CUIKitWorkerFixture::TearDown();
            EXPECT_EQ(CUICEbyModelHoop::getInstance(), nullptr);
            HGD::CHoopMgr::resetInstance();
            store.reset();
            MSBI::IMsgBusMGR::clearInstance(&busManager);
        }
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }

        // The widget (100, 100)-(299, 299) on grey, the hoop area fitted into
        // it, and the drawing; on the UI thread.
        void drawInto(const std::function<void(const CDesignViewMapping&)>& draw, std::int32_t width = 1000,
            std::int32_t height = 1000)
        {
            if (widget == nullptr) {
                widget = new UIF::test::CTestWidget(100, 100, 200, 200);
                root->addChild(widget, false);
                widget->resize(PegRect(100, 100, 299, 299));
            }
            CDesignViewMapping mapping;
            mapping.fitBox(0, height, width, 0, 100, 100, 299, 299, true);
            screen->invalidate(root->clipRect());
            screen->beginDraw(root);
            screen->rectangle(root->clipRect(), PegColor(kGrey, kGrey, PegColor::fill), 0);
            screen->endDraw();
            screen->invalidate(widget->clipRect());
            screen->beginDraw(widget);
            draw(mapping);
            screen->endDraw();
        }
        // How many pixels of the colour row y holds between x0 and x1.
        int countInRow(int y, int x0, int x1, std::uint32_t colour)
        {
            int n = 0;
            for (int x = x0; x <= x1; ++x)
                n += pixel(x, y) == colour ? 1 : 0;
            return n;
        }
        static constexpr std::uint32_t kGrey = 0x808080;
        UIF::CUIFWidget* widget = nullptr;

        // A rectangular hoop of its size, its outline from (0, 0).
        void putHoop(const SHoop& h, std::uint32_t outlineColour = 0x102030)
        {
            HGD::CHoop hoop(h.key);
            hoop.setHoopName(h.name);
            hoop.setHardwareId(h.hardwareId);
            hoop.setPresserFootNames(h.feet);
            hoop.setBasic(h.basic);
            hoop.setSize(HGD::CPoint(h.width, h.height));
            hoop.setHoopCentre(HGD::CPoint(static_cast<std::int16_t>(h.width / 2), static_cast<std::int16_t>(h.height / 2)));
            hoop.setHelpText(std::string("help_") + h.name);
            HGD::test::setRectangle(hoop, 0, 0, h.width, h.height);
            hoop.getOutline().setColor(outlineColour);
            store->put(hoop);
        }
        // Three hoops of the default group: "Small" (hardware 1), "Medium"
        // (2) and "Large" (3).
        void putThree()
        {
            putHoop({ 101, "Small", 1, 500, 500 });
            putHoop({ 102, "Medium", 2, 1000, 1000 });
            putHoop({ 103, "Large", 3, 1500, 2000 });
        }
        void makeModel(bool initialise = true)
        {
            ui([this, initialise] {
                model = new CUICEbyModelHoop();
                ASSERT_TRUE(model->create());
                model->addListener(&counter);
                model->registerHoopCB(listener.get());
                if (initialise) {
                    ASSERT_TRUE(model->startBehavior(worker.thread.get()));
                    model->initialize(UICI::CUIConfirmationTokenPtr());
                    initialised = true;
                }
            });
            oxf::test::settle();
            log.take();
        }
        void status(std::uint16_t hoopType, std::int32_t moving, std::int32_t x = 0, std::int32_t y = 0)
        {
            runOn(peer, [=] {
                EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender sender;
                sender.send(hoopType, moving, x, y);
            });
            oxf::test::settle();
        }
        bool select(std::int32_t index)
        {
            bool answer = false;
            ui([&] { answer = model->selectHoop(index); });
            oxf::test::settle();
            return answer;
        }
        std::vector<std::string> names()
        {
            std::vector<std::string> list;
            ui([&] {
                for (std::size_t i = 0; i < model->getHoopCount(); ++i)
                    list.push_back(model->getItem(static_cast<std::int32_t>(i))->getHoopName());
            });
            return list;
        }
        std::string text()
        {
            std::string shown;
            ui([&] { shown = model->getTextProvider()->getText(); });
            return shown;
        }

        UICI::test::CBusMGR busManager;
        std::unique_ptr<HGD::test::CHoopStore> store;
        CLog log;
        std::unique_ptr<CSent> sent;
        std::unique_ptr<CHoopListener> listener;
        UICI::test::CCountingListener counter;
        CUICEbyModelHoop* model = nullptr;
        bool initialised = false;
    };

    TEST_F(HoopModel, TheListHoldsTheBasicHoopsOfTheDefaultGroupInKeyOrder)
    {
        putHoop({ 103, "Large", 3, 1500, 2000 });
        putHoop({ 101, "Small", 1, 500, 500 });
        putHoop({ 102, "Medium", 1, 1000, 1000 });
        putHoop({ 104, "Spare", 4, 100, 100, { "" }, 0 });
        publish(param(PARI::EBY_SELECTABLE_HOOPS, std::vector<std::int32_t> { 1, 2, 3 }));
        makeModel();
        EXPECT_EQ(names(), (std::vector<std::string> { "Small", "Medium", "Large" }));
        ui([this] {
            EXPECT_EQ(model->getItem(2)->getIndex(), 2);
            EXPECT_EQ(model->getMax(), 2.0F);
            EXPECT_EQ(model->getDetectedHoopModel()->getMax(), 3.0F) << "two hardware ids, plus one";
            EXPECT_EQ(model->getDetectedHoopTypeModel()->getMax(), 3.0F);
            EXPECT_EQ(model->getItemModel(1.0F), model->getItem(1));
            EXPECT_EQ(model->getItemModel(3.0F), nullptr);
            EXPECT_TRUE(model->isActive()) << "no hoop attached";
            EXPECT_FALSE(model->isSelected());
        });
        EXPECT_EQ(text(), "No Hoop");
        EXPECT_EQ(CUICEbyModelHoop::getInstance(), model);
    }

    TEST_F(HoopModel, AStoreWithoutHoopsGivesAnEmptyListAndASecondModelIsAnAssertion)
    {
        makeModel();
        ui([this] {
            EXPECT_EQ(model->getHoopCount(), 0U);
            EXPECT_EQ(model->getDetectedHoopModel()->getMax(), 1.0F);
            EXPECT_EQ(model->getDetectedHoopTypeModel()->getMax(), 0.0F) << "EBY_SELECTABLE_HOOPS has no value";
            EXPECT_FALSE(model->selectHoop(0));
            OSSWin32::CAssertProbe probe;
            auto* second = new CUICEbyModelHoop();
            EXPECT_EQ(probe.count(), 1);
            EXPECT_EQ(CUICEbyModelHoop::getInstance(), model);
            delete second;
            EXPECT_EQ(CUICEbyModelHoop::getInstance(), model);
        });
    }

    TEST_F(HoopModel, SelectingSendsTheHoopAndTellsTheListeners)
    {
        putThree();
        makeModel();
        // Unknown indexes, also one beyond the list, change nothing.
        for (std::int32_t index : { -1, 3, 5 }) {
            EXPECT_FALSE(select(index)) << index;
            EXPECT_TRUE(log.take().empty()) << index;
        }
        ui([this] { EXPECT_FALSE(model->isSelectionFixed()); });
        EXPECT_EQ(text(), "No Hoop");

        EXPECT_TRUE(select(1));
        EXPECT_EQ(log.take(),
            (std::vector<std::string> { "announce 1092=\"\"", "virtual 2:102", "request 522=0", "onSelectedHoopChanged",
                "onHoopDataChanged" }));
        EXPECT_EQ(counter.take(), 1);
        EXPECT_EQ(text(), "Medium");
        ui([this] {
            EXPECT_TRUE(model->isSelectionFixed());
            EXPECT_TRUE(model->getItem(1)->isSelected());
            EXPECT_FALSE(model->getItem(0)->isSelected());
            EXPECT_EQ(model->getValue(), 1.0F);
        });

        // The same hoop data again: sent, but nobody is told.
        EXPECT_TRUE(select(1));
        EXPECT_EQ(log.take(), (std::vector<std::string> { "announce 1092=\"\"", "virtual 2:102", "request 522=0" }));
        EXPECT_EQ(counter.take(), 0);

        // With another hoop attached the module is asked to move it.
        status(101, 1, 10, 10);
        log.take();
        EXPECT_TRUE(select(2));
        EXPECT_EQ(log.take(),
            (std::vector<std::string> { "announce 1092=\"\"", "virtual 3:103", "request 522=1", "onSelectedHoopChanged",
                "defined 3", "onHoopDataChanged" }));
        ui([this] { model->setValue(0.0F); });
        EXPECT_EQ(text(), "Small");
    }

    TEST_F(HoopModel, AFootNeitherAnAlternativeNorTheRecommendationIsDropped)
    {
        putHoop({ 101, "Small", 1, 500, 500, { "", "A" } });
        // The foot Z has hoops of two names of its own, Small is none of them.
        putHoop({ 201, "Z1", 7, 100, 100, { "Z" }, 0 });
        putHoop({ 202, "Z2", 8, 100, 100, { "Z" }, 0 });
        publish(param(PARI::ZEL_PRESSER_FOOT_NAME, "Z"));
        publish(param(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, "Y"));
        makeModel();
        EXPECT_TRUE(select(0));
        EXPECT_EQ(log.take(),
            (std::vector<std::string> { "announce 1092=\"\"\"A\"", "request 369=0", "virtual 1:101",
                "request 522=0", "onSelectedHoopChanged", "onHoopDataChanged" }));
        // The recommended foot is kept, and Small has no hoop data for it.
        publish(param(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, "Z"));
        ui([this] { model->getItem(0)->setSelected(false); });
        log.take();
        EXPECT_FALSE(select(0));
        EXPECT_EQ(log.take(), (std::vector<std::string> { "announce 1092=\"\"\"A\"" }));
        ui([this] {
            EXPECT_EQ(model->getSelectedHoopIndex(), 0) << "the index stays taken";
            EXPECT_FALSE(model->getItem(0)->isSelected());
        });
    }

    TEST_F(HoopModel, HoopStatusesAttachMoveAndRefuse)
    {
        putThree();
        putHoop({ 105, "Medium Plus", 2, 1000, 1100, { "" }, 0 });
        makeModel();
        struct Case {
            const char* what;
            std::uint16_t hoopType;
            std::int32_t moving;
            std::int32_t x, y;
            std::vector<std::string> told;
            std::int32_t attached;
        } cases[] = {
            { "unknown while none attached", 999, 1, 5, 5,
                { "onHoopStatusReceived", "onNoHoopAttached", "request 522=0" }, -1 },
            { "Medium attached, made selected", 102, 1, 30, 40,
                { "onHoopStatusReceived", "onHoopAttached", "onAttachedHoopChanged", "request 522=0",
                    "announce 1092=\"\"", "virtual 2:102", "request 522=2", "onSelectedHoopChanged", "onHoopDataChanged",
                    "onHoopPositionChanged" },
                1 },
            { "moving: only the position", 103, 0, 50, 60, { "onHoopMoving", "onHoopPositionChanged" }, 1 },
            { "status 3 is ignored", 103, 3, 70, 70, {}, 1 },
            { "status 7 is ignored", 103, 7, 70, 70, {}, 1 },
            { "not allowed comes first", 102, 2, 50, 60,
                { "onHoopMovingNotAllowed", "onHoopStatusReceived", "onHoopAttached" }, 1 },
            { "far outside: no position", 102, 1, 1 << 30, -(1 << 30), { "onHoopStatusReceived", "onHoopAttached" },
                1 },
        };
        for (const Case& c : cases) {
            status(c.hoopType, c.moving, c.x, c.y);
            EXPECT_EQ(log.take(), c.told) << c.what;
            ui([&] { EXPECT_EQ(model->getAttachedHoopIndex(), c.attached) << c.what; });
        }
        std::int32_t x = 0;
        std::int32_t y = 0;
        ui([&] { model->getHoopPosition(x, y); });
        EXPECT_EQ(x, 50);
        EXPECT_EQ(y, 60);

        // A name that is not listed attaches the listed one it contains;
        // the same hardware id keeps the selection.
        status(105, 1, 50, 60);
        ui([this] {
            EXPECT_EQ(model->getAttachedHoopIndex(), 1);
            EXPECT_EQ(model->getDetectedHoopTypeModel()->getValue(), 0.0F);
            EXPECT_EQ(model->getDetectedHoopModel()->getValue(), 2.0F);
            EXPECT_EQ(model->getSelectedHoopIndex(), 1);
            EXPECT_TRUE(model->getItem(1)->isActive());
            EXPECT_TRUE(model->isSelected());
        });
        log.take();

        // Another hardware id makes the attached hoop the selected one; the
        // published hoop type is asked to follow the attached item first.
        publish(param(PARI::EBY_HOOP_TYPE, 2));
        status(101, 1, 10, 10);
        const std::vector<std::string> told = log.take();
        const std::vector<std::string> expected = { "onHoopStatusReceived", "onHoopAttached", "request 522=1",
            "onAttachedHoopChanged", "request 522=0", "announce 1092=\"\"", "virtual 1:101", "request 522=1",
            "onSelectedHoopChanged", "onHoopDataChanged", "onHoopPositionChanged" };
        EXPECT_EQ(told, expected);
        ui([this] { EXPECT_EQ(model->getSelectedHoopIndex(), 0); });

        // An unknown hoop: none attached.
        status(999, 1);
        ui([this] {
            EXPECT_EQ(model->getAttachedHoopIndex(), -1);
            EXPECT_FALSE(model->getAttachedHoopIsValidModel()->getValue() > 0.0F);
        });
        EXPECT_EQ(log.take().at(1), "onNoHoopAttached");
    }

    TEST_F(HoopModel, TheOperatorsSelectionStaysWhileTheHardwareIdDoesNotChange)
    {
        putThree();
        putHoop({ 104, "Medium B", 2, 900, 900 });
        makeModel();
        EXPECT_TRUE(select(3));
        status(102, 1, 100, 100);
        ui([this] {
            EXPECT_EQ(model->getAttachedHoopIndex(), 1);
            EXPECT_EQ(model->getSelectedHoopIndex(), 3) << "the same hardware id as the selected hoop";
        });
        ui([this] { model->detectHoop(); });
        oxf::test::settle();
        EXPECT_EQ(log.take().back(), "detect");
        ui([this] { EXPECT_FALSE(model->isSelectionFixed()); });
    }

    TEST_F(HoopModel, HardwareIdFourteenLetsTheOperatorChooseFromTheSelectableHoops)
    {
        putHoop({ 101, "Small", 14, 500, 500 });
        putHoop({ 102, "Medium", 5, 1000, 1000 });
        putHoop({ 202, "Medium2", 6, 1000, 1000 });
        publish(param(PARI::EBY_SELECTABLE_HOOPS, std::vector<std::int32_t> { 2, 1 }));
        makeModel();
        // A second status while the box is up waits until it is closed.
        UICUtil::IUIWinMsgBox::installFactory(new CBoxFactory(log, 2, [this] {
            EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender sender;
            sender.send(std::uint16_t(102), 0, 1, 1);
            log.add("second sent");
        }));
        status(101, 1, 10, 10);
        std::vector<std::string> told = log.take();
        ASSERT_GE(told.size(), 4U);
        EXPECT_EQ(told[2], "box 17  50x50/ 100x100/ 100x100/");
        EXPECT_EQ(told[3], "second sent");
        const auto moving = std::find(told.begin(), told.end(), "onHoopMoving");
        const auto selected = std::find(told.begin(), told.end(), "virtual 6:202");
        EXPECT_NE(selected, told.end()) << "the last hoop of type 2 is selected";
        EXPECT_GT(moving, selected) << "the second status after the box";
        ui([this] { EXPECT_EQ(model->getSelectedHoopIndex(), 2); });
    }

    TEST_F(HoopModel, TheHoopOrderPutsTheNamedFirstAndTheRestByArea)
    {
        putHoop({ 101, "A", 1, 900, 900 });
        putHoop({ 102, "B", 2, 100, 100 });
        putHoop({ 103, "C", 3, 300, 300 });
        putHoop({ 104, "D", 4, 200, 200 });
        makeModel();
        EXPECT_TRUE(select(3));
        status(103, 1, 5, 5);
        EXPECT_TRUE(select(3));
        publish(param(PARI::EBY_HOOP_ORDER, std::vector<std::string> { "B", "X", "A", "B" }));
        EXPECT_EQ(names(), (std::vector<std::string> { "B", "A", "D", "C" }));
        ui([this] {
            EXPECT_EQ(model->getAttachedHoopIndex(), 3) << "C";
            EXPECT_EQ(model->getSelectedHoopIndex(), 2) << "D";
            EXPECT_EQ(model->getItem(3)->getValue(), 3.0F);
        });
        EXPECT_EQ(text(), "D");
    }

    TEST_F(HoopModel, AFootChangeTakesTheHoopDataOfTheNewFoot)
    {
        putHoop({ 101, "Small", 1, 500, 500, { "" } });
        putHoop({ 102, "Medium", 2, 1000, 1000, { "" } });
        putHoop({ 112, "Medium", 2, 1000, 800, { "F" } });
        makeModel();
        EXPECT_TRUE(select(1));
        log.take();
        publish(param(PARI::ZEL_PRESSER_FOOT_NAME, "F"));
        EXPECT_EQ(log.take(),
            (std::vector<std::string> { "request 522=0", "onSelectedHoopChanged", "onHoopDataChanged",
                "virtual 2:112" }));
        std::int32_t w = 0;
        std::int32_t h = 0;
        ui([&] { model->getHoopSize(w, h); });
        EXPECT_EQ(h, 800);
        // The same hoop data: nobody is told.
        publish(param(PARI::ZEL_PRESSER_FOOT_NAME, "F"));
        EXPECT_EQ(log.take(), (std::vector<std::string> { "request 522=0" }));
        // Not initialised any more: no effect.
        ui([this] {
            model->deinitialize(UICI::CUIConfirmationTokenPtr());
            initialised = false;
        });
        oxf::test::settle();
        publish(param(PARI::ZEL_PRESSER_FOOT_NAME, ""));
        EXPECT_TRUE(log.take().empty());
    }

    TEST_F(HoopModel, PositionsAreCheckedAndMovesSentOnlyForTheAttachedSelectedHoop)
    {
        putThree();
        makeModel();
        ui([this] {
            EXPECT_FALSE(model->setHoopPosition(0, 0)) << "the current position";
            EXPECT_FALSE(model->setHoopPosition(10, 10)) << "no hoop selected: a size of 0";
        });
        EXPECT_TRUE(select(1));
        log.take();
        ui([this] {
            EXPECT_FALSE(model->setHoopPosition(1200, 10)) << "outside the outline";
            EXPECT_FALSE(model->moveHoopTo(100, 100)) << "the attached hoop is not the selected one";
        });
        oxf::test::settle();
        EXPECT_EQ(log.take(), (std::vector<std::string> { "onHoopPositionChanged" })) << "not attached: no move";
        status(102, 1, 100, 100);
        log.take();
        ui([this] {
            EXPECT_TRUE(model->moveHoopTo(200, 300));
            model->saveHoopPosition();
            EXPECT_TRUE(model->moveHoopTo(400, 300));
        });
        oxf::test::settle();
        EXPECT_EQ(log.take(),
            (std::vector<std::string> { "onHoopPositionChanged", "move 200,300", "onHoopPositionChanged",
                "move 400,300" }));
        ui([this] { model->restoreHoopPosition(true); });
        oxf::test::settle();
        EXPECT_EQ(log.take(), (std::vector<std::string> { "onHoopPositionChanged", "move 200,300" }))
            << "item 4 never reported counts as fulfilled";
        runOn(peer, [] {
            CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender sender;
            sender.send(4, false, false);
        });
        oxf::test::settle();
        ui([this] {
            model->moveHoopTo(400, 300);
            model->restoreHoopPosition(true);
        });
        oxf::test::settle();
        EXPECT_EQ(log.take(),
            (std::vector<std::string> { "onHoopPositionChanged", "move 400,300", "violated 4 ''" }));
        ui([this] { model->restoreHoopPosition(false); });
        EXPECT_EQ(log.take(), (std::vector<std::string> { "onHoopPositionChanged" }));
    }

    TEST_F(HoopModel, AListenerThatOverridesNothingTakesEveryNotification)
    {
        makeModel(false);
        IUIEbyHoopCB quiet;
        ui([&] {
            model->registerHoopCB(&quiet);
            model->registerHoopCB(&quiet);
            for (std::int32_t kind = 0; kind <= 8; ++kind)
                model->notifyHoopListeners(kind);
            OSSWin32::CAssertProbe probe;
            model->notifyHoopListeners(9);
            EXPECT_EQ(probe.count(), 2) << "one per listener";
            model->unregisterHoopCB(&quiet);
        });
        EXPECT_EQ(log.take().size(), 9U);
    }

    // Basting lines over a few outlines.
    TEST_F(HoopModel, TheBastingLineRunsInsideTheOutline)
    {
        putHoop({ 101, "Square", 1, 1000, 1000 });
        makeModel();
        ui([this] {
            EXPECT_EQ(model->createBastingStitches(60)->getCount(), 0) << "none selected";
        });
        ASSERT_TRUE(select(0));
        ui([this] {
            MMU::CRcPtr<UEPI::IStitchIterator> line = model->createBastingStitches(60);
            std::vector<std::pair<float, float>> points;
            while (UEPI::IStitchCoord* p = line->getNext()) {
                std::uint32_t x = 0;
                std::uint32_t y = 0;
                p->getPosition(x, y);
                float fx = 0;
                float fy = 0;
                std::memcpy(&fx, &x, sizeof fx);
                std::memcpy(&fy, &y, sizeof fy);
                points.emplace_back(fx, fy);
            }
            ASSERT_GE(points.size(), 3U);
            EXPECT_EQ(points[0], std::make_pair(20.0F, 20.0F));
            EXPECT_EQ(points[1], std::make_pair(90.0F, 20.0F));
            EXPECT_EQ(points.back(), std::make_pair(20.0F, 20.0F));
            for (std::size_t i = 1; i + 1 < points.size(); ++i) {
                const float dx = points[i].first - points[i - 1].first;
                const float dy = points[i].second - points[i - 1].second;
                EXPECT_GE(std::sqrt(dx * dx + dy * dy), 60.0F) << i;
            }
        });
    }


    TEST_F(HoopModel, TheOutlineStylesFillFrameOrDrawNothing)
    {
        putHoop({ 101, "Medium", 1, 1000, 1000 }, 0x0000FF);
        makeModel();
        // Nothing while no hoop is selected.
        ui([this] { drawInto([this](const CDesignViewMapping& m) { model->drawOutline(widget, m, 3); }); });
        ui([this] { EXPECT_EQ(pixel(200, 200), kGrey); });
        ASSERT_TRUE(select(0));
        // The outline falls on x = 100 and x = 298 in row 200.
        struct Case {
            std::int32_t style;
            std::uint32_t edge;
            int edgeWidth;
            std::uint32_t inside;
        } cases[] = {
            { 0, 0xFFFFFF, 0, 0xFFFFFF },
            { 1, 0x0000FF, 1, kGrey },
            { 2, 0xFF0000, 3, kGrey },
            { 3, 0x0000FF, 1, 0xFFFFFF },
            { 4, 0xFF0000, 3, 0xFFFFFF },
            { 5, kGrey, 0, kGrey },
        };
        for (const Case& c : cases) {
            ui([&] {
                drawInto([&](const CDesignViewMapping& m) { model->drawOutline(widget, m, c.style); });
                EXPECT_EQ(pixel(200, 200), c.inside) << c.style;
                EXPECT_EQ(pixel(100, 200), c.edgeWidth > 0 || c.style == 0 ? c.edge : kGrey) << c.style;
                if (c.edgeWidth > 0) {
                    EXPECT_EQ(countInRow(200, 290, 299, c.edge), c.edgeWidth) << c.style;
                }
            });
        }
        ui([this] {
            OSSWin32::CAssertProbe probe;
            CDesignViewMapping m;
            model->drawOutline(nullptr, m, 3);
            model->drawGrid(nullptr, m);
            EXPECT_EQ(probe.count(), 2);
        });
    }

    TEST_F(HoopModel, ASelectedHoopWithoutHoopDataIsItsSizeInBlackOnWhite)
    {
        putHoop({ 101, "Small", 1, 500, 500, { "" } });
        putHoop({ 201, "Z1", 7, 100, 100, { "Z" }, 0 });
        putHoop({ 202, "Z2", 8, 100, 100, { "Z" }, 0 });
        publish(param(PARI::ZEL_PRESSER_FOOT_NAME, "Z"));
        publish(param(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, "Z"));
        makeModel();
        EXPECT_FALSE(select(0));
        ui([this] {
            EXPECT_EQ(model->getSelectedHoop(), nullptr);
            drawInto([this](const CDesignViewMapping& m) { model->drawOutline(widget, m, 3); }, 500, 500);
            EXPECT_EQ(pixel(100, 200), 0x000000u);
            EXPECT_EQ(pixel(200, 200), 0xFFFFFFu);
            EXPECT_EQ(model->createBastingStitches(60)->getCount(), 0) << "no hoop data, no basting line";
        });
    }

    TEST_F(HoopModel, GridAndCrossHairTakeTheirCollectionsColours)
    {
        HGD::CHoop hoop(101);
        hoop.setHoopName("Medium");
        hoop.setHardwareId(1);
        hoop.setPresserFootNames({ "" });
        hoop.setBasic(1);
        hoop.setSize(HGD::CPoint(1000, 1000));
        HGD::test::setRectangle(hoop, 0, 0, 1000, 1000);
        hoop.getGridVertical().setColor(0xC8C8C8);
        hoop.getGridVertical().addLine(new HGD::CLine(HGD::CPoint(500, 0), HGD::CPoint(500, 1000)));
        hoop.getGridHorizontal().setColor(0x6496FA);
        hoop.getGridHorizontal().addLine(new HGD::CLine(HGD::CPoint(0, 500), HGD::CPoint(1000, 500)));
        hoop.getCrossHair().setColor(0x00FF00);
        hoop.getCrossHair().addLine(new HGD::CLine(HGD::CPoint(250, 0), HGD::CPoint(250, 1000)));
        store->put(hoop);
        makeModel();
        ui([this] {
            drawInto([this](const CDesignViewMapping& m) { model->drawGrid(widget, m); });
            EXPECT_EQ(pixel(199, 200), kGrey) << "nothing without a selected hoop";
        });
        ASSERT_TRUE(select(0));
        ui([this] {
            drawInto([this](const CDesignViewMapping& m) {
                model->drawGrid(widget, m);
                model->drawCrossHair(widget, m);
            });
            EXPECT_EQ(pixel(199, 150), 0xC0C0C0u) << "a light grid colour is drawn in grey";
            EXPECT_EQ(pixel(170, 199), 0x6496FAu);
            EXPECT_EQ(pixel(199, 199), 0x6496FAu) << "the horizontal lines come second";
            EXPECT_EQ(pixel(150, 150), 0x00FF00u);
        });
    }

    TEST_F(HoopModel, ThePositionMarkerIsShorterForTheMegaHoop)
    {
        putHoop({ 101, "Medium", 1, 1000, 1000 });
        putHoop({ 102, "Mega", 2, 1000, 1000 });
        makeModel();
        for (const auto& [index, half] : { std::pair { 0, 10 }, std::pair { 1, 8 } }) {
            ASSERT_TRUE(select(index));
            ui([&, index = index, half = half] {
                model->setHoopPosition(500, 500);
                drawInto([this](const CDesignViewMapping& m) { model->drawHoopPositionMarker(widget, m); });
                // (500, 500) falls on (199, 199).
                EXPECT_EQ(pixel(199, 199 + half), 0x000000u) << index;
                EXPECT_NE(pixel(199, 199 + half + 1), 0x000000u) << index;
                EXPECT_EQ(pixel(198, 199 + half - 2), 0xFFFFFFu) << index;
            });
        }
    }

    // Forwards to the real screen and keeps every line and polygon point.
    class CWatchedScreen : public L32Screen {
    public:
        using L32Screen::L32Screen;
        void line(int x1, int y1, int x2, int y2, const PegColor& color, int width) override
        {
            points.push_back({ x1, y1 });
            points.push_back({ x2, y2 });
            L32Screen::line(x1, y1, x2, y2, color, width);
        }
        void polygon(const PegPoint* p, int count, const PegColor& color, int frameWidth) override
        {
            points.insert(points.end(), p, p + count);
            L32Screen::polygon(p, count, color, frameWidth);
        }
        std::vector<PegPoint> points;
    };

    TEST_F(HoopModel, AFarZoomHandsTheKitOnlyPointsNearTheWidget)
    {
        HGD::CHoop hoop(101);
        hoop.setHoopName("Medium");
        hoop.setHardwareId(1);
        hoop.setPresserFootNames({ "" });
        hoop.setBasic(1);
        hoop.setSize(HGD::CPoint(30000, 30000));
        HGD::test::setRectangle(hoop, 0, 0, 30000, 30000);
        hoop.getGridVertical().addLine(new HGD::CLine(HGD::CPoint(1, 0), HGD::CPoint(2, 30000)));
        store->put(hoop);
        makeModel();
        ASSERT_TRUE(select(0));
        ui([this] {
            CWatchedScreen watched(PegRect(0, 0, 799, 479));
            PegThing::setScreen(&watched);
            auto* view = new UIF::test::CTestWidget(100, 100, 200, 200);
            root->addChild(view, false);
            view->resize(PegRect(100, 100, 299, 299));
            CDesignViewMapping m;
            m.screenExtentX = m.screenExtentY = 2000000;
            m.designExtentX = m.designExtentY = 1;
            m.screenCentreX = m.screenCentreY = 200;
            std::int32_t x = 30000;
            std::int32_t y = -30000;
            m.designToScreen(x, y);
            EXPECT_EQ(x, std::numeric_limits<std::int32_t>::max());
            EXPECT_EQ(y, std::numeric_limits<std::int32_t>::max());
            watched.invalidate(view->clipRect());
            watched.beginDraw(view);
            model->setHoopPosition(1, 1);
            for (std::int32_t style = 0; style <= 4; ++style)
                model->drawOutline(view, m, style);
            model->drawGrid(view, m);
            model->drawHoopPositionMarker(view, m);
            watched.endDraw();
            EXPECT_FALSE(watched.points.empty());
            for (const PegPoint& p : watched.points) {
                EXPECT_GE(p.x, 100 - 10);
                EXPECT_LE(p.x, 299 + 10);
                EXPECT_GE(p.y, 100 - 10);
                EXPECT_LE(p.y, 299 + 10);
            }
            delete view;
            PegThing::setScreen(screen.get());
        });
    }

    // The points of a stitch line, in order.
    std::vector<std::pair<float, float>> pointsOf(const MMU::CRcPtr<UEPI::IStitchIterator>& line)
    {
        std::vector<std::pair<float, float>> points;
        while (UEPI::IStitchCoord* p = line->getNext()) {
            std::uint32_t x = 0;
            std::uint32_t y = 0;
            p->getPosition(x, y);
            float fx = 0;
            float fy = 0;
            std::memcpy(&fx, &x, sizeof fx);
            std::memcpy(&fy, &y, sizeof fy);
            points.emplace_back(fx, fy);
        }
        return points;
    }

    TEST_F(HoopModel, CloseVerticesStayUnsubdividedAndAnEmptyOutlineMakesNoLine)
    {
        HGD::CHoop small(101);
        small.setHoopName("Tiny");
        small.setHardwareId(1);
        small.setPresserFootNames({ "" });
        small.setBasic(1);
        small.setSize(HGD::CPoint(45, 45));
        HGD::test::setRectangle(small, 0, 0, 5, 5);
        store->put(small);
        HGD::CHoop empty(102);
        empty.setHoopName("Empty");
        empty.setHardwareId(2);
        empty.setPresserFootNames({ "" });
        empty.setBasic(1);
        empty.setSize(HGD::CPoint(1000, 1000));
        store->put(empty);
        makeModel();
        ASSERT_TRUE(select(0));
        ui([this] {
            using P = std::pair<float, float>;
            EXPECT_EQ(pointsOf(model->createBastingStitches(1)),
                (std::vector<P> { P(20, 20), P(25, 25), P(20, 25), P(20, 20) }));
        });
        ASSERT_TRUE(select(1));
        ui([this] {
            EXPECT_EQ(model->createBastingStitches(60)->getCount(), 0);
            drawInto([this](const CDesignViewMapping& m) {
                for (std::int32_t style = 0; style <= 4; ++style)
                    model->drawOutline(widget, m, style);
            });
            EXPECT_EQ(pixel(200, 200), kGrey);
            EXPECT_FALSE(model->isInsideHoop(500, 500)) << "no outline holds no point";
        });
    }

} // namespace
} // namespace UICEby
