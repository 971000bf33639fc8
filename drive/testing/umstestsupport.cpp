/*
 * Overwrites the drive's speed calibration members directly with fixed numbers, replacing whatever
 * values they held before.
 */
#include "drive/testing/umstestsupport.h"

#include "drive/ums/cdrive.h"

namespace UMS::test {

void useRpmCalibration(CDrive& drive)
{
    drive.mSpeedFactor = 1;
    drive.mSpeedDivisor = 1;
    drive.mSpeedOffset = 100;
    drive.mSpeedDac55rpm = 55;
    drive.mRpmPerBit = 100;
    drive.mMaxSpeed = 1200;
}

} // namespace UMS::test
