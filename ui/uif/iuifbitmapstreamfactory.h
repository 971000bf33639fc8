#pragma once

#include <cstdint>

namespace UIF {

class CUIFPresentationModel;
class CUIFValueModel;
class IUIFStreamReader;
class IUIFTextProvider;

// The UI's single source of named images and help pages, and of the models
// that follow the UI language and skin. One instance is installed for the
// process.
class IUIFBitmapStreamFactory {
public:
    virtual ~IUIFBitmapStreamFactory();

    // The installed factory, or none.
    static IUIFBitmapStreamFactory* getInstance();
    static void setInstance(IUIFBitmapStreamFactory* factory);

    virtual CUIFValueModel* createLanguagesModel() = 0;
    virtual CUIFValueModel* createThemesModel() = 0;
    virtual CUIFValueModel* createTexturesModel() = 0;
    // The one shared background-image model; none here.
    virtual CUIFPresentationModel* getBackgroundImageModel();
    // The help page of that name; none here.
    virtual IUIFTextProvider* openPage(const char* pageName);
    // The presentation model of the named parameter; none here.
    virtual CUIFPresentationModel* getParameterModel(const char* parameterName);
    // A built-in tagged image buffer to show for a picture that is missing.
    virtual const std::uint8_t* getPlaceholderBitmap(const char* name, std::uint32_t& length) = 0;
    // A reader of the named image, or none; the caller owns it.
    virtual IUIFStreamReader* openBitmap(const char* name) = 0;
    virtual bool hasBitmap(const char* name) = 0;
    // Runs the named command script; nothing here.
    virtual void runScript(const char* scriptName);
    virtual void setLanguage(const char* language) = 0;
};

} // namespace UIF
