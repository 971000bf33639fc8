#pragma once

// The EEPROM script commands. Each holds the EEPROM lock for its whole
// step, so a backup, restore or format is never interleaved with another
// user of the EEPROM.

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>

namespace FSACmd {

// Header words the fixed-data commands reach: 0 to 62.
inline constexpr std::int32_t kLastHeaderWord = 62;

class CCmdFSAFormatEeprom : public CMDI::CTypedCmd<CCmdFSAFormatEeprom> {
public:
    ZEL_COMMAND(CCmdFSAFormatEeprom)

    static auto attributes() { return std::make_tuple(); }

    void doExecute() override;
};

// Sets Variable to the header word at Address.
class CCmdFSAEepromReadFixedData : public CMDI::CTypedCmd<CCmdFSAEepromReadFixedData> {
public:
    ZEL_COMMAND(CCmdFSAEepromReadFixedData)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Address", &CCmdFSAEepromReadFixedData::mAddress),
            CMDI::attribute("Variable", &CCmdFSAEepromReadFixedData::mVariable));
    }

    void doExecute() override;

    std::int32_t mAddress = 255;
    std::string mVariable;
};

// Writes Data into the header word at Address (any of them: this is the
// service's way to patch the image).
class CCmdFSAEepromWriteFixedData : public CMDI::CTypedCmd<CCmdFSAEepromWriteFixedData> {
public:
    ZEL_COMMAND(CCmdFSAEepromWriteFixedData)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Address", &CCmdFSAEepromWriteFixedData::mAddress),
            CMDI::attribute("Data", &CCmdFSAEepromWriteFixedData::mData));
    }

    void doExecute() override;

    std::int32_t mAddress = 255;
    std::int32_t mData = 0;
};

// Writes the whole image into the file Path. Flash means nothing on the PC.
class CCmdFSAEEpromBackupSave : public CMDI::CTypedCmd<CCmdFSAEEpromBackupSave> {
public:
    ZEL_COMMAND(CCmdFSAEEpromBackupSave)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Path", &CCmdFSAEEpromBackupSave::mPath),
            CMDI::attribute("Flash", &CCmdFSAEEpromBackupSave::mFlash));
    }

    void doExecute() override;

    std::string mPath;
    bool mFlash = true;
};

// Writes the file Path (also "archive|member") over the whole image, when it
// holds exactly the image's size.
class CCmdFSAEEpromBackupRestore : public CMDI::CTypedCmd<CCmdFSAEEpromBackupRestore> {
public:
    ZEL_COMMAND(CCmdFSAEEpromBackupRestore)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Path", &CCmdFSAEEpromBackupRestore::mPath),
            CMDI::attribute("Flash", &CCmdFSAEEpromBackupRestore::mFlash));
    }

    void doExecute() override;

    std::string mPath;
    bool mFlash = true;
};

} // namespace FSACmd
