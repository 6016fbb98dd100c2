/*
 * Holds the fonts, images, colours and sizes that dialogs share, and keeps track of which images
 * it must delete. Two flags carry the ownership, one for the background and one for the other five
 * images, because InitBackImage can swap the background alone. The Init methods that take names
 * load images and own them, those that take pointers only borrow. Whatever was owned before is
 * deleted first.
 */
#include "framework/dialogs/DialogAttributes.h"

#include "framework/media/Image.h"

DialogAttributes::DialogAttributes(Font* bodyFont, Font* titleFont, SDL_PixelFormat* format)
    : Debug("Dialog Attributes"), _bodyFont(bodyFont), _titleFont(titleFont), _format(format)
{
}

DialogAttributes::~DialogAttributes() { DestroyImages(); }

// Borrowed images belong to whoever lent them: they are only forgotten.
void DialogAttributes::DestroyImages()
{
    for (int i = 0; i < ImageCount; ++i) {
        bool owned = i == Background ? _ownsBackground : _ownsImages;
        if (owned) {
            delete _images[i];
        }
        // Clearing the slot and, below, both flags makes a second call harmless, such as the
        // destructor's after an explicit one.
        _images[i] = nullptr;
    }
    _ownsImages = false;
    _ownsBackground = false;
}

void DialogAttributes::InitImages(Image* background, Image* ok, Image* cancel, Image* radio, Image* check, Image* icon)
{
    // This also resets both flags, so the borrowed pointers stored below are not deleted later.
    DestroyImages();
    Image* images[ImageCount] = {background, ok, cancel, radio, check, icon};
    for (int i = 0; i < ImageCount; ++i) {
        _images[i] = images[i];
    }
}

void DialogAttributes::InitImages(const std::string& background, const std::string& ok, const std::string& cancel,
                                  const std::string& radio, const std::string& check, const std::string& icon)
{
    DestroyImages();
    const std::string* names[ImageCount] = {&background, &ok, &cancel, &radio, &check, &icon};
    for (int i = 0; i < ImageCount; ++i) {
        _images[i] = NewImage(*names[i]);
    }
    _ownsImages = true;
    _ownsBackground = true;
}

void DialogAttributes::InitBackImage(Image* background)
{
    // Only the background changes hands here; _ownsImages still speaks for the other five.
    if (_ownsBackground) {
        delete _images[Background];
    }
    _images[Background] = background;
    _ownsBackground = false;
}

void DialogAttributes::InitBackImage(const std::string& background)
{
    if (_ownsBackground) {
        delete _images[Background];
    }
    _images[Background] = NewImage(background);
    _ownsBackground = true;
}

void DialogAttributes::InitColors(const Color& text, const Color& textShadow, const Color& border1,
                                  const Color& border2, const Color& fifth)
{
    _textColor = text;
    _textShadowColor = textShadow;
    _borderColor1 = border1;
    _borderColor2 = border2;
    _fifthColor = fifth;
}

void DialogAttributes::InitOtherAttributes(int borderWidth, int shadowDepth)
{
    _borderWidth = borderWidth;
    _shadowDepth = shadowDepth;
}

Image* DialogAttributes::NewImage(const std::string& file)
{
    // The slot stays null, which delete accepts, so the ownership flags need no exception for it.
    if (file.empty()) {
        return nullptr;
    }
    return new Image(file, nullptr);
}
