#pragma once

#include <cstdint>

namespace UEPI {

// The text side of a lettering design.
class ILetteringData {
public:
    virtual ~ILetteringData() = default;
    virtual const char* getText() const = 0;
    virtual void setLayout(std::int32_t mode, double value) = 0;
    virtual void setLetterSpacing(std::int32_t spacing) = 0;
    virtual void setText(const char* text) = 0;
};

} // namespace UEPI
