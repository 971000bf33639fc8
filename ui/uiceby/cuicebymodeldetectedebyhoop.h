#pragma once

#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>

namespace UICEby {

// A detected number the hoop model sets: the widgets cannot change it, nor
// its range (given at construction, 0 to 0 by default). Default 0. UI
// thread.
class CUICEbyDetectedValueModel : public UIF::CUIFValueModel {
public:
    explicit CUICEbyDetectedValueModel(float minimum = 0.0F, float maximum = 0.0F)
        : mMin(minimum)
        , mMax(maximum)
    {
    }
    float getValue() override { return mValue; }
    float getMin() override { return mMin; }
    float getMax() override { return mMax; }
    float getDefault() override { return 0.0F; }
    void setValue(float) override {}
    void setMin(float) override {}
    void setMax(float) override {}
    void setDefault(float) override {}
    // Tells the listeners when it changed.
    void setDetectedValue(std::uint32_t value) { change(mValue, static_cast<float>(value)); }

private:
    float mValue = 0.0F;
    float mMin;
    float mMax;
};

// The hardware id of the detected hoop.
class CUICEbyModelDetectedEbyHoop : public CUICEbyDetectedValueModel {
public:
    using CUICEbyDetectedValueModel::CUICEbyDetectedValueModel;
};

// The hoop type number of the attached list item.
class CUICEbyModelDetectedEbyHoopType : public CUICEbyDetectedValueModel {
public:
    using CUICEbyDetectedValueModel::CUICEbyDetectedValueModel;
};

} // namespace UICEby
