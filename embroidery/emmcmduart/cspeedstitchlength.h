#pragma once

#include "embroidery/emmcmd/ispeedstitchlength.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>
#include <vector>

namespace HGD {
class CPoint;
}

namespace EMMCmdUART {

// The stored table of the module's move times by move length: entry i
// stands for a length of StartAt + i, X for moves along X, Y along Y.
// Lengths up to StartAt + 1 take entry 1 and lengths past the end the last
// entry. Read once per configuration step, asked afterwards only.
class CSpeedStitchLength : public SERI::IComplexType,
                           public SERI::IComplexTypeFactory,
                           public EMMCmd::ISpeedStitchLength {
public:
    static constexpr const char* kClassName = "CSpeedStitchLength";
    using TEntries = std::vector<HGD::CPoint*>;

    CSpeedStitchLength() = default;
    ~CSpeedStitchLength() override;
    CSpeedStitchLength(const CSpeedStitchLength&) = delete;
    CSpeedStitchLength& operator=(const CSpeedStitchLength&) = delete;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    // A read without entries fails: such a table cannot answer.
    void readFrom(SERI::IInputStreamer& streamer) override;
    // Only points; any other class is wrong stored data.
    SERI::IComplexType* create(const char* className) override;

    // 0 for a table without entries (which a read never leaves).
    std::int16_t getValueX(std::uint16_t length) override;
    std::int16_t getValueY(std::uint16_t length) override;

    const TEntries& getEntries() const { return mEntries; }
    // Replaces the entries (the table takes them over).
    void setEntries(TEntries entries);

    std::int16_t mHoopId = 0;
    std::int16_t mSectorId = 0;
    std::int16_t mTableId = 0;
    std::int16_t mStartAt = 0;

private:
    const HGD::CPoint* entryFor(std::uint16_t length) const;
    void clear();

    std::uint16_t mObjectId = 1;
    TEntries mEntries;
};

} // namespace EMMCmdUART
