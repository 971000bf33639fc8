#pragma once

#include "links/adx/cstoragecmd.h"

#include <cstdint>
#include <string>

namespace ADX {

class CADXParamHandler;

// "ParameterRequest" with "ParameterId" (4 bytes) and "Action" ("notify" or
// "remove"): switches the reports of one parameter's changes to the PC.
class CCmdParameterRequest : public CCmdBase {
public:
    static constexpr std::uint32_t kNoAction = 1;
    static constexpr std::uint32_t kBadId = 5;

    CCmdParameterRequest(const CADXInputStreamPtr& stream, std::uint32_t blockLength, CADXParamHandler* handler);
    bool execute() override;
    const char* getName() const override { return "ParameterRequest"; }
    std::string getStatus() override { return makeStatus(mExecuted, getMessageCode()); }

protected:
    bool readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength) override;

private:
    int mAction = 0;
    bool mValid = false;
    std::uint32_t mParameterId = 0;
    bool mExecuted = false;
    CADXParamHandler* mParamHandler;
    bool mBadId = false;
};

// "LoadIcon" with "Path": the thumbnail of a stored file.
class CCmdLoadIcon : public CStorageCmd {
public:
    static constexpr std::uint32_t kNoThumbnail = 18;

    CCmdLoadIcon(const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence);
    bool execute() override;
    const char* getName() const override { return "LoadIcon"; }
    std::string getStatus() override;

protected:
    bool readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength) override;
    void onTargetFolder(const PCC::CCatalogNodePtr& folder) override;

private:
    std::string mPath;
    bool mFound = false;
};

} // namespace ADX
