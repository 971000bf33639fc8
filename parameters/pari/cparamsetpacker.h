#pragma once

#include "parameters/pari/cparameter.h"
#include "parameters/pari/crwparamset.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/ireference.h"

#include <cstdint>
#include <memory>
#include <string>

namespace PARI {

// One layer of a set as the collection "Temp" or "User": elements "Id" and
// "Value" (a "VARIANT"). Only members with flag 0x01 or 0x40 are written;
// fillers with Id -1 keep the announced count. User values of members
// mirrored in the EEPROM (0x40) go to the parameter image too, and the
// image's value wins when the layer is read.
class CParameterSetValueStreamer : public SERI::ICollectionAttribute {
public:
    CParameterSetValueStreamer(const char* name, CRwParamSet& set, std::int32_t layer);

    void readItems(SERI::IInputStreamer& streamer) override;
    void writeItems(SERI::IOutputStreamer& streamer) override;

private:
    std::int32_t mLayer;
    CRwParamSet& mSet;
};

// A parameter set under a storable name (the packer's class name, so the
// storage key): the definitions once, then the User and Temp values. The
// packer watches its set: every change marks it changed until it is read
// or written again.
class CParamSetPacker : public SERI::IComplexType, public CParameter::CParameterCB {
public:
    // The reference to the set ("ParameterRef", alias "ParameterSet"); the
    // set follows it in the stream.
    class CParameterRef : public SERI::IReference {
    public:
        static constexpr const char* kClassName = "ParameterRef";
        static constexpr const char* kAlias = "ParameterSet";

        explicit CParameterRef(CRwParamSet& set);
        // The set is streamed in place right after the reference, not
        // deferred.
        void readFrom(SERI::IInputStreamer& streamer) override;
        void writeTo(SERI::IOutputStreamer& streamer) override;
        SERI::IComplexType* createTarget() override { return &mSet; }
        // Any other target than the packer's set is a program error.
        void setTarget(SERI::IComplexType* target) override;
        void deleteTarget() override {}

    private:
        CRwParamSet& mSet;
    };

    explicit CParamSetPacker(const std::string& name);
    ~CParamSetPacker() override;
    CParamSetPacker(const CParamSetPacker&) = delete;
    CParamSetPacker& operator=(const CParamSetPacker&) = delete;

    void readFrom(SERI::IInputStreamer& streamer) override;
    const char* getClassName() const override { return m_name.c_str(); }
    void writeTo(SERI::IOutputStreamer& streamer) override;
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    std::int32_t getVersion() const override { return 0; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    void setVersion(std::int32_t) override {}

    void onParameterChanged(CParameter* parameter) override;

    CRwParamSet& getParamSet() const { return *mSet; }
    CParameterPtr getParameter(PARAM_ID id) const { return mSet->getParameter(id); }
    CParameterPtr setTempFromParameter(CParameter* parameter) { return mSet->updateFromParameter(parameter); }
    void clearLayer(std::int32_t layer, IParameterSet& target) { mSet->clearLayerOf(layer, target, -1); }
    // The member (or null) and whether a value was removed.
    CParameterPtr clearLayerOfId(PARAM_ID id, std::int32_t layer, bool& removed);
    // Temp, then User of every member whose flags share a bit with the mask.
    void resetScope(IParameterSet& target, std::uint32_t mask);
    void commitTempToUser(IParameterSet& target) { mSet->commitTempToUser(target); }

    bool isChanged() const { return mChanged; }
    void setChanged(bool changed) { mChanged = changed; }
    const std::string& getName() const { return m_name; }

private:
    bool mChanged = false;
    std::string m_name;
    std::uint16_t mObjectId = 1;
    std::unique_ptr<CRwParamSet> mSet;
    std::unique_ptr<CParameterRef> mReference;
};

} // namespace PARI
