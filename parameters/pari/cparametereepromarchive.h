#pragma once

#include "oxf/OMProtected.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/crwparamset.h"
#include "trace/seri/icollectionattribute.h"

#include <memory>
#include <string>

namespace PARI {

// The values of the parameters mirrored in the EEPROM (definition flag
// 0x40): kept as the Temp values of a set of its own, written as one
// "Values" list into the EEPROM's parameter area and into the backup file,
// and handed back when a public parameter set reads its User values. The
// display contrast and brightness live in EEPROM header words 2 and 3
// instead. Lock order: the archive's mutex, then the EEPROM lock.
class CParameterEEPromArchive : public CParameter::CParameterCB {
public:
    static constexpr const char* kBackupFileName = "ParamEEPromBackup.bin";

    // The "Values" list of a set in the byte-stream form: per element "Id",
    // "VARIANT_TYPE" and "VARIANT_VALUE". Writing takes each member's
    // effective value; reading gives each element a new parameter with the
    // value as Temp value and stops, as a format error, at the first id
    // that is no parameter's.
    class CValueStreamer : public SERI::ICollectionAttribute {
    public:
        static constexpr const char* kName = "Values";

        explicit CValueStreamer(CRwParamSet& values);

        void readItems(SERI::IInputStreamer& streamer) override;
        void writeItems(SERI::IOutputStreamer& streamer) override;

    private:
        CRwParamSet& mValues;
    };

    // The archive of the process, made at the first call.
    static CParameterEEPromArchive& getInstance();

    // Reads the values from the EEPROM, else from the backup file, drops
    // those no longer mirrored and writes again what had to be mended.
    // getInstance makes the one of the process; tests make their own.
    CParameterEEPromArchive();
    ~CParameterEEPromArchive() override;
    CParameterEEPromArchive(const CParameterEEPromArchive&) = delete;
    CParameterEEPromArchive& operator=(const CParameterEEPromArchive&) = delete;

    // Any change of an archived value: the EEPROM is behind.
    void onParameterChanged(CParameter* parameter) override;
    virtual OMProtected& getMutex() { return mMutex; }

    // The archived value, with one reference for the caller, or null.
    CVariant* readValue(PARAM_ID id);
    // Archives a copy of the value (null: removes the Temp value).
    void writeValue(PARAM_ID id, const CVariant* value);
    void clearValue(PARAM_ID id);
    // Writes the values to the EEPROM and the backup file when they
    // changed since the last successful EEPROM write, unless writes are
    // held.
    void synchronize();

    // A save of the settings reaches every parameter set, and each stores
    // its part on its own thread in turn. While a save is under way the
    // values it passes wait; when the last hold goes, the process's archive
    // writes them at once, so that the EEPROM takes a save whole or not at
    // all.
    static void holdWrites();
    static void releaseWrites();

    bool isDirty();
    const CRwParamSet& getValues() const { return *mValues; }

    // The "Values" list of the set as bytes, and back into it.
    static std::string writeValueList(CRwParamSet& values);
    // Whether the whole list was read; what came before an error stays.
    static bool readValueList(const std::string& bytes, CRwParamSet& values);

private:
    bool readFromBackupFile();
    void dropUnmirrored(bool& rewrite);
    void writeBackupFile(const std::string& bytes);

    OMProtected mMutex;
    bool mDirty = false;
    std::string mBackupFileName = kBackupFileName;
    std::unique_ptr<CRwParamSet> mValues;
};

} // namespace PARI
