#pragma once

// For tests only: the embroidery application's one hoop model, made on the
// UI worker over a hoop store of the test's hoops (key k reports hardware
// id k, so a status of hoop 5 shows what is tagged 5), and ended again. A
// fixture member: the store is there before the fixture's system runs.

#include "embroidery/hgd/choop.h"
#include "embroidery/hgd/choopmgr.h"
#include "embroidery/testing/choopstore.h"
#include "oxf/OMThread.h"
#include "ui/uiceby/cuicebymodelhoop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace UICI::test {

class CServiceHoopModel {
public:
    // Runs work on the UI worker and waits for it.
    using CRunner = std::function<void(std::function<void()>)>;

    CServiceHoopModel() { HGD::CHoopMgr::resetInstance(); }
    ~CServiceHoopModel() { HGD::CHoopMgr::resetInstance(); }
    CServiceHoopModel(const CServiceHoopModel&) = delete;
    CServiceHoopModel& operator=(const CServiceHoopModel&) = delete;

    // Square basic hoops of 100 mm, named "Hoop" and the key.
    void make(CRunner onUi, OMThread* thread, std::initializer_list<std::uint16_t> keys)
    {
        for (std::uint16_t key : keys)
            put(key, "Hoop" + std::to_string(key));
        mOnUi = std::move(onUi);
        mOnUi([this, thread] {
            model = new UICEby::CUICEbyModelHoop();
            ASSERT_TRUE(model->create());
            ASSERT_TRUE(model->startBehavior(thread));
            model->initialize(UICI::CUIConfirmationTokenPtr());
        });
    }
    void put(std::uint16_t key, const std::string& name)
    {
        HGD::CHoop hoop(key);
        hoop.setHoopName(name);
        hoop.setHardwareId(key);
        // A basic hoop of every foot: the hoop list shows it.
        hoop.setPresserFootNames({ "" });
        hoop.setBasic(1);
        hoop.setSize(HGD::CPoint(1000, 1000));
        hoop.setHoopCentre(HGD::CPoint(500, 500));
        HGD::test::setRectangle(hoop, 0, 0, 1000, 1000);
        mStore.put(hoop);
    }
    // Before the fixture's own end, once the service frame has gone.
    void end()
    {
        if (!mOnUi || model == nullptr)
            return;
        mOnUi([this] { model->deinitialize(UICI::CUIConfirmationTokenPtr()); });
        mOnUi([this] { std::exchange(model, nullptr)->terminate(); });
    }

    UICEby::CUICEbyModelHoop* model = nullptr;

private:
    CRunner mOnUi;
    HGD::test::CHoopStore mStore;
};

} // namespace UICI::test
