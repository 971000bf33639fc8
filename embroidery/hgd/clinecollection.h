#pragma once

#include "embroidery/hgd/cline.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>
#include <vector>

namespace HGD {

// Lines of one colour; the owning hoop creates them as they are read.
class CLineCollection : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CLineCollection";
    using TLines = std::vector<CLine*>;

    // The factory is the owning hoop; none is a program error.
    explicit CLineCollection(SERI::IComplexTypeFactory* factory);
    ~CLineCollection() override;
    CLineCollection(const CLineCollection&) = delete;
    CLineCollection& operator=(const CLineCollection&) = delete;

    // Takes the line.
    void addLine(CLine* line) { mLines.push_back(line); }
    const TLines& getLines() const { return mLines; }
    std::uint32_t getColor() const { return mColor; }
    // For building definitions in code (the tests and the data tools).
    void setColor(std::uint32_t color) { mColor = color; }

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

private:
    std::uint32_t mColor = 0;
    std::uint16_t mObjectId = 0;
    TLines mLines;
    SERI::IComplexTypeFactory* mFactory;
};

} // namespace HGD
