#include "ui/uicutil/iuiwinmodelpopup.h"

#include "drive/ussi/cmsgussset.h"
#include "peg/PegMessage.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/uicutil/cuimodelbobbinwinderspeed.h"
#include "ui/uicutil/cuimodelexceptions.h"
#include "ui/uicutil/cuimodelmaintenance.h"
#include "ui/uicutil/cuimodelviolatedconditions.h"
#include "ui/uicutil/cuitracelog.h"
#include "ui/uicutil/iuiwinbobbinwinderspeed.h"
#include "ui/uicutil/iuiwinexceptions.h"
#include "ui/uicutil/iuiwinmaintenance.h"
#include "ui/uicutil/iuiwinviolatedconditions.h"
#include "ui/uif/cuifpanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace UICUtil {
namespace {

    // A model whose value and count the test sets.
    template <class M> class CDriven : public M {
    public:
        float getValue() override { return value; }
        float getMax() override { return count; }
        void set(float newValue, float newCount)
        {
            value = newValue;
            count = newCount;
            this->notifyListeners();
        }
        float value = 0;
        float count = 0;
    };

    // A panel that runs a step when the kit's loop reaches the message the
    // layout left for it.
    class CStepPanel : public UIF::test::CTestWidget {
    public:
        static constexpr std::uint16_t kStep = 0x3001;
        explicit CStepPanel(std::function<void()> step)
            : UIF::test::CTestWidget(0, 0, 50, 50)
            , mStep(std::move(step))
        {
        }
        int message(const PegMessage& msg) override
        {
            if (msg.type != kStep)
                return UIF::test::CTestWidget::message(msg);
            mStep();
            return 0;
        }

    private:
        std::function<void()> mStep;
    };

    template <class Popup, class Model> class CTestWindow : public Popup {
    public:
        explicit CTestWindow(Model* model)
            : Popup(model)
        {
        }
        UIF::CUIFWidget* buildLayout() override
        {
            ++builds;
            if (!onBuild)
                return new UIF::CUIFPanel(0, 0, 50, 50);
            auto* panel = new CStepPanel(onBuild);
            PegThing::messageQueue()->push(PegMessage(CStepPanel::kStep, panel));
            return panel;
        }
        int builds = 0;
        std::function<void()> onBuild;
    };

    using CBobbinWinder = CDriven<CUIModelBobbinWinderSpeed>;
    using CExceptions = CDriven<CUIModelExceptions>;
    using CConditions = CDriven<CUIModelViolatedConditions>;
    using CMaintenance = CDriven<CUIModelMaintenance>;

    class UICUtilModelPopups : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            CUIKitWorkerFixture::SetUp();
            onUi([this] {
                bobbinModel = new CBobbinWinder();
                exceptionsModel = new CExceptions();
                conditionsModel = new CConditions();
                maintenanceModel = new CMaintenance();
                bobbin = std::make_unique<CTestWindow<IUIWinBobbinWinderSpeed, CUIModelBobbinWinderSpeed>>(bobbinModel);
                exceptions = std::make_unique<CTestWindow<IUIWinExceptions, CUIModelExceptions>>(exceptionsModel);
                conditions = std::make_unique<CTestWindow<IUIWinViolatedConditions, CUIModelViolatedConditions>>(
                    conditionsModel);
                maintenance = std::make_unique<CTestWindow<IUIWinMaintenance, CUIModelMaintenance>>(maintenanceModel);
            });
            atKitEnd([this] {
                onUi([this] {
                    bobbin.reset();
                    exceptions.reset();
                    conditions.reset();
                    maintenance.reset();
                    drain();
                });
            });
        }
        template <class M> void set(M* model, float value, float count)
        {
            onUi([&] { model->set(value, count); });
            drainOnUi();
        }

        CBobbinWinder* bobbinModel = nullptr;
        CExceptions* exceptionsModel = nullptr;
        CConditions* conditionsModel = nullptr;
        CMaintenance* maintenanceModel = nullptr;
        std::unique_ptr<CTestWindow<IUIWinBobbinWinderSpeed, CUIModelBobbinWinderSpeed>> bobbin;
        std::unique_ptr<CTestWindow<IUIWinExceptions, CUIModelExceptions>> exceptions;
        std::unique_ptr<CTestWindow<IUIWinViolatedConditions, CUIModelViolatedConditions>> conditions;
        std::unique_ptr<CTestWindow<IUIWinMaintenance, CUIModelMaintenance>> maintenance;
    };

    TEST_F(UICUtilModelPopups, TheBobbinWinderPopupFollowsTheWinderAndIsBuiltAnewOnEachChange)
    {
        set(bobbinModel, 0, 0);
        EXPECT_FALSE(bobbin->isShown()) << "closed and off: nothing";
        EXPECT_EQ(bobbin->builds, 0);
        set(bobbinModel, 1, 1);
        EXPECT_TRUE(bobbin->isShown());
        EXPECT_EQ(windowCount(), 1);
        set(bobbinModel, 1, 1);
        EXPECT_TRUE(bobbin->isShown());
        EXPECT_EQ(bobbin->builds, 2) << "closed and opened again";
        EXPECT_EQ(windowCount(), 1) << "the old tree went";
        set(bobbinModel, 0, 1);
        EXPECT_FALSE(bobbin->isShown());
        EXPECT_EQ(windowCount(), 0);
        EXPECT_EQ(bobbin->builds, 2);
    }

    TEST_F(UICUtilModelPopups, ExceptionsAndConditionsOpenWhilePending)
    {
        for (auto [popup, model] : { std::pair<IUIWinModelPopup*, std::function<void(float)>> {
                                         exceptions.get(), [this](float n) { set(exceptionsModel, 0, n); } },
                 { conditions.get(), [this](float n) { set(conditionsModel, 0, n); } } }) {
            model(0);
            EXPECT_FALSE(popup->isShown()) << "none pending while closed: nothing";
            model(2);
            EXPECT_TRUE(popup->isShown());
            model(1);
            EXPECT_TRUE(popup->isShown()) << "still pending";
            model(0);
            EXPECT_FALSE(popup->isShown());
            EXPECT_EQ(windowCount(), 0);
        }
        EXPECT_EQ(exceptions->builds, 1);
        EXPECT_EQ(conditions->builds, 1);
        ASSERT_NE(exceptions->getTraceLog(), nullptr);
        EXPECT_NE(exceptions->getTraceLog()->getWriteToUSBStickAction(), nullptr);
    }

    TEST_F(UICUtilModelPopups, TheMaintenanceNoticeReturnsOnlyWhenItsDialogClosed)
    {
        bool returned = false;
        bool shownInside = false;
        maintenance->onBuild = [&] {
            shownInside = maintenance->isShown() && !returned;
            maintenance->close();
        };
        onUi([&] {
            maintenanceModel->set(2, 0);
            returned = true;
        });
        drainOnUi();
        EXPECT_TRUE(shownInside) << "the dialog ran inside the notification";
        EXPECT_FALSE(maintenance->isShown());
        EXPECT_EQ(windowCount(), 0);

        // Shown, and nothing due any more: closed.
        maintenance->onBuild = [&] { maintenanceModel->set(0, 0); };
        set(maintenanceModel, 1, 0);
        EXPECT_FALSE(maintenance->isShown());
        EXPECT_EQ(maintenance->builds, 2);
        EXPECT_EQ(windowCount(), 0);
    }

    TEST_F(UICUtilModelPopups, TheSecurityLeavesTheModelPopupsOpen)
    {
        set(exceptionsModel, 0, 1);
        set(bobbinModel, 1, 1);
        runOn(peer, [] {
            USSI::CMsgUSSSet::CMsgUSSSetSender sender;
            sender.send(true);
        });
        drainOnUi();
        EXPECT_TRUE(exceptions->isShown());
        EXPECT_TRUE(bobbin->isShown());
        set(conditionsModel, 0, 1);
        EXPECT_TRUE(conditions->isShown()) << "and they still open";
        USSI::CMsgUSSSet::channel().clearKeptMessage();
    }

    TEST_F(UICUtilModelPopups, ANullModelIsReported)
    {
        onUi([] {
            CTestWindow<IUIWinMaintenance, CUIModelMaintenance> none(nullptr);
            none.modelChanged();
            EXPECT_FALSE(none.isShown());
        });
        const std::vector<std::string> reported = takeAssertions();
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].rfind("iuiwinmaintenance:", 0), 0u) << reported[0];
    }

} // namespace
} // namespace UICUtil
