#pragma once

#include "asl/asl/caslstitchlengthrange.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ASL {

class CGetResolution;

// The foot's stored configuration ("ASL_CAslConfigurations"): retry limits,
// the stitch-length range of every foot mode, the message-box texts and the
// configuration parts of the sensor-data, sewing and sensor-test commands.
// Read once at boot and shared, not owned, by the component's machines.
class CAslConfigurations : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "ASL_CAslConfigurations";
    // Taken when the stored object has no "VSR_RESOLUTION_RETRY_MAX": a
    // resolution is then accepted after four equal readings in a row.
    static constexpr std::uint16_t kDefaultResolutionRetryMax = 3;
    static constexpr std::uint16_t kDefaultStreamErrorRetryMax = 2;

    CAslConfigurations() = default;
    ~CAslConfigurations() override;
    CAslConfigurations(const CAslConfigurations&) = delete;
    CAslConfigurations& operator=(const CAslConfigurations&) = delete;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // Through the persistence manager into this instance; false when there
    // is none or it cannot be read.
    bool load();

    std::string getCheckFootText() const { return mCheckFootText; }
    std::string getUpdateFailedText() const { return mUpdateFailedText; }
    std::string getRemoveFootText() const { return mRemoveFootText; }
    std::uint16_t getResolutionRetryMax() const { return mResolutionRetryMax; }
    std::uint16_t getStreamErrorRetryMax() const { return mStreamErrorRetryMax; }

    void setSelectedMode(std::int32_t mode) { mSelectedMode = mode; }
    std::int32_t getSelectedMode() const { return mSelectedMode; }
    // Of the first range in list order whose Mode is the selected mode.
    bool hasRange() const { return findRange() != nullptr; }
    std::uint32_t getMinLength() const;
    std::uint32_t getMaxLength() const;

    // The collection owns what is added.
    void addRange(CASLStitchLengthRange* range) { mRanges.push_back(range); }
    void clearRanges();
    const std::vector<CASLStitchLengthRange*>& getRanges() const { return mRanges; }

    // Each takes the retry maximum at once and again whenever it is read.
    void attachResolutionX(CGetResolution* command);
    void attachResolutionY(CGetResolution* command);
    // The configuration parts of the commands that keep one; null writes
    // the attribute as null.
    void attachSensorDataConfiguration(SERI::IComplexType* part) { mSensorData = part; }
    void attachSewConfiguration(SERI::IComplexType* part) { mSew = part; }
    void attachSensorTestConfiguration(SERI::IComplexType* part) { mSensorTest = part; }

    std::uint16_t mResolutionRetryMax = kDefaultResolutionRetryMax;
    std::uint16_t mStreamErrorRetryMax = kDefaultStreamErrorRetryMax;
    float mFootStitchWith = 0.0F;
    std::string mCheckFootText;
    std::string mUpdateFailedText;
    std::string mRemoveFootText;

private:
    const CASLStitchLengthRange* findRange() const;
    void describePart(SERI::ISerContext& sink, const char* name, SERI::IComplexType* part);
    void handRetryMax();

    std::uint16_t mObjectId = 1;
    std::int32_t mSelectedMode = 0;
    std::vector<CASLStitchLengthRange*> mRanges;
    CGetResolution* mResolutionX = nullptr;
    CGetResolution* mResolutionY = nullptr;
    SERI::IComplexType* mSensorData = nullptr;
    SERI::IComplexType* mSew = nullptr;
    SERI::IComplexType* mSensorTest = nullptr;
};

} // namespace ASL
