#pragma once

#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/cmdi/cmsgcmdoutput.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UIF {
class CUIFSimpleTextProvider;
class CUIFStreamedBitmapProvider;
} // namespace UIF

namespace UICUtil {

// The entries of one file container ("container|entry") whose names match
// a pattern, as a list value model: each entry shows its name or the state
// of the command script it runs, and a preview beside it. With run on
// select, touching an entry starts or stops its script. Two companions
// show the selected entry and a start/stop switch for its script.
// UI thread.
class CUIModelFileContainer : public UIF::CUIFValueModel {
public:
    static constexpr std::size_t kTextLength = 100;
    static constexpr const char* kRunning = "Running. Press to stop";
    static constexpr const char* kFailedToLoad = "Failed to Load: ";

    // One entry; while its script runs it holds a reference on itself.
    class CFile : public UIF::CUIFDefaultPresentationModel,
                  public CMDI::CCmdExecuter::ICmdExecuterCB,
                  public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver {
    public:
        CFile(std::string name, std::string path);
        ~CFile() override;

        // The status once a preview has been found, else "name: status",
        // else the name (".tch" and ".pch" files without their extension).
        UIF::IUIFTextProvider* getTextProvider() override;
        // The ".png" of the same name; looked for again until found.
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        bool isActive() override { return isRunning(); }

        // Stops a running script, else loads and starts it.
        void startOrStopScript();
        void onCmdExecuterFailed() override { finish(); }
        void onCmdExecuterSuccessful() override { finish(); }
        void onMessage(const CMDI::CMsgCMDOutput& output) override;

        bool isRunning() const { return mExecuter != nullptr; }
        const std::string& getName() const { return mName; }
        const std::string& getPath() const { return mPath; }
        const std::string& getStatus() const { return mStatus; }
        std::int32_t getSessionId() const { return mSessionId; }

    private:
        void finish();

        std::string mName;
        std::string mPath;
        std::string mStatus;
        std::int32_t mSessionId = 0;
        CMDI::CCmdExecuter* mExecuter = nullptr;
        char mText[kTextLength] = {};
        UIF::CUIFSimpleTextProvider* mTextProvider = nullptr;
        UIF::CUIFStreamedBitmapProvider* mImage = nullptr;
    };

    // The entry of the container's valid selection, or nothing.
    class CModelSelectedFile : public UIF::CUIFDefaultPresentationModel {
    public:
        explicit CModelSelectedFile(CUIModelFileContainer* container)
            : mContainer(container)
        {
        }
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        UIF::IUIFTextProvider* getTextProvider() override;
        bool isActive() override;
        bool isVisible() override;
        void detach() { mContainer = nullptr; }

    private:
        CUIModelFileContainer* mContainer;
    };

    // 1 while the selected entry's script runs; setting the other value
    // starts or stops it.
    class CModelStartStopScript : public UIF::CUIFValueModel {
    public:
        explicit CModelStartStopScript(CUIModelFileContainer* container)
            : mContainer(container)
        {
        }
        float getValue() override;
        float getMin() override { return 0.0F; }
        float getMax() override { return 1.0F; }
        float getDefault() override { return 0.0F; }
        bool isEnabled() override;
        bool isSelected() override { return getValue() == 1.0F; }
        void setValue(float value) override;
        void detach() { mContainer = nullptr; }

    private:
        CUIModelFileContainer* mContainer;
    };

    // Loads the entries at once.
    CUIModelFileContainer(std::string containerPath, std::string pattern);
    ~CUIModelFileContainer() override;

    float getMin() override { return 0.0F; }
    float getDefault() override { return 0.0F; }
    float getMax() override { return static_cast<float>(mEntries.size()) - 1.0F; }
    UIF::CUIFPresentationModel* getItemModel(float index) override;
    float getValue() override { return static_cast<float>(mSelection); }
    void setValue(float value) override;

    void enableRunOnSelect() { mRunOnSelect = true; }
    // The first entry of that name, letter case aside; false when none.
    bool selectByName(const std::string& name);
    // Another pattern reloads the entries.
    void setPattern(const std::string& pattern);
    // true: the selected-entry model (made once); false: the entry of the
    // valid selection, or none.
    UIF::CUIFPresentationModel* getFileModel(bool selectedEntryModel);
    CModelStartStopScript* getStartStopModel();
    // Empty without a valid selection.
    std::string getSelectedPath() const;

    // The entry of the valid selection, or none.
    CFile* getSelectedFile() const;
    std::size_t getEntryCount() const { return mEntries.size(); }
    const std::string& getPattern() const { return mPattern; }

private:
    // Told by every entry.
    class CEntryListener : public UIF::CUIFModelCB {
    public:
        explicit CEntryListener(CUIModelFileContainer& owner)
            : mOwner(owner)
        {
        }
        void modelChanged() override;

    private:
        CUIModelFileContainer& mOwner;
    };

    void load();
    void releaseEntries();
    void notifyCompanions(bool selectedOnly);
    bool isValid(std::int32_t index) const { return index >= 0 && index < static_cast<std::int32_t>(mEntries.size()); }

    std::string mContainerPath;
    std::string mPattern;
    bool mRunOnSelect = false;
    std::int32_t mSelection = -1;
    std::vector<CFile*> mEntries;
    CModelSelectedFile* mSelected = nullptr;
    CModelStartStopScript* mStartStop = nullptr;
    CEntryListener mListener { *this };
};

} // namespace UICUtil
