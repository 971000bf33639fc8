#pragma once

#include "embroidery/uepi/ithreaddata.h"

#include <cstdint>
#include <string>

namespace UICEby {

// A thread colour as a plain record: colour, brand, number and name. No
// listeners.
class CThreadData : public UEPI::IThreadData {
public:
    CThreadData() = default;

    std::uint8_t getBlue() const override { return mBlue; }
    std::uint8_t getGreen() const override { return mGreen; }
    std::uint8_t getRed() const override { return mRed; }
    const char* getBrand() const override { return mBrand.c_str(); }
    const char* getCode() const override { return mNumber.c_str(); }
    const char* getColorName() const override { return mName.c_str(); }
    void setBlue(std::uint8_t value) override { mBlue = value; }
    void setGreen(std::uint8_t value) override { mGreen = value; }
    void setRed(std::uint8_t value) override { mRed = value; }
    // None reads as empty.
    void setBrand(const char* text) override { mBrand = text != nullptr ? text : ""; }
    void setCode(const char* text) override { mNumber = text != nullptr ? text : ""; }
    void setColorName(const char* text) override { mName = text != nullptr ? text : ""; }

private:
    std::uint8_t mBlue = 0;
    std::uint8_t mGreen = 0;
    std::uint8_t mRed = 0;
    std::string mBrand;
    std::string mNumber;
    std::string mName;
};

} // namespace UICEby
