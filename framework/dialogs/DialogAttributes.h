#pragma once

#include <string>

#include <SDL.h>

#include "framework/Export.h"
#include "framework/geometry/Color.h"
#include "framework/runtime/Debug.h"

class Font;
class Image;

// The shared look of dialogs: two fonts, six images, five colours, a border width and a text
// shadow depth. Dialogs copy what they need when they are built, so the look must outlive them.
class FRAMEWORK_API DialogAttributes : public Debug {
public:
    enum ImageSlot { Background, OkButton, CancelButton, RadioButton, CheckBox, Icon, ImageCount };

    // The fonts are not owned; the format is only kept.
    DialogAttributes(Font* bodyFont, Font* titleFont, SDL_PixelFormat* format);
    ~DialogAttributes() override;

    DialogAttributes(const DialogAttributes&) = delete;
    DialogAttributes& operator=(const DialogAttributes&) = delete;

    // Takes the pointers without owning them.
    virtual void InitImages(Image* background, Image* ok, Image* cancel, Image* radio, Image* check, Image* icon);
    // Loads and owns the six images; an empty name leaves that image empty.
    virtual void InitImages(const std::string& background, const std::string& ok, const std::string& cancel,
                            const std::string& radio, const std::string& check, const std::string& icon);
    virtual void InitBackImage(Image* background);
    virtual void InitBackImage(const std::string& background);
    virtual void InitColors(const Color& text, const Color& textShadow, const Color& border1, const Color& border2,
                            const Color& fifth);
    virtual void InitOtherAttributes(int borderWidth, int shadowDepth);
    // Deletes the images the look owns and forgets the ones it was lent.
    virtual void DestroyImages();
    // Null for an empty name.
    virtual Image* NewImage(const std::string& file);

    Image* GetImage(ImageSlot slot) const { return _images[slot]; }

    Font* _bodyFont;
    Font* _titleFont;
    SDL_PixelFormat* _format;
    Image* _images[ImageCount] = {};
    Color _textColor{255, 255, 255, 255};
    Color _textShadowColor{0, 0, 0, 255};
    Color _borderColor1{255, 255, 255, 255};
    Color _borderColor2{0, 0, 0, 255};
    Color _fifthColor{0, 0, 0, 255};
    int _borderWidth = 1;
    int _shadowDepth = 0;
    bool _ownsImages = false;
    bool _ownsBackground = false;
};
