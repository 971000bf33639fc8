/*
 * Holds what is known of a foot as six texts and two resolutions, and doubles as the sender of
 * their parameter messages. Values come in through the setters, which store and publish in one
 * call; the getters read the stored value and publish nothing.
 */
#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"

#include <string>

namespace ASL {

// The identity of the attached foot; every value is published as its
// parameter when it is set.
class CVsrVersions : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
public:
    void setSerialNumber(const std::string& text);
    void setChassisNumber(const std::string& text);
    void setProductionDate(const std::string& text);
    void setBootloaderVersion(const std::string& text);
    void setApplicationVersion(const std::string& text);
    void setHardwareRevision(const std::string& text);
    void setResolutionX(float value);
    void setResolutionY(float value);

    // The text getters return copies, so a caller's string does not change when a setter or clear
    // runs later.
    std::string getSerialNumber() const { return mSerialNumber; }
    std::string getChassisNumber() const { return mChassisNumber; }
    std::string getProductionDate() const { return mProductionDate; }
    std::string getApplicationVersion() const { return mApplicationVersion; }
    std::string getBootloaderVersion() const { return mBootloaderVersion; }
    std::string getHardwareRevision() const { return mHardwareRevision; }
    float getResolutionX() const { return mResolutionX; }
    float getResolutionY() const { return mResolutionY; }

    // Every value empty or 0, all eight published in id order.
    void clear();

private:
    void publish(std::int32_t id, const std::string& text);
    void publish(std::int32_t id, float value);

    std::string mSerialNumber;
    std::string mChassisNumber;
    std::string mProductionDate;
    std::string mBootloaderVersion;
    std::string mApplicationVersion;
    // These initial zeros, like the empty texts, are not published; the first message goes out
    // with the first setter call or clear.
    float mResolutionX = 0.0F;
    float mResolutionY = 0.0F;
    std::string mHardwareRevision;
};

} // namespace ASL
