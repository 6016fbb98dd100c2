/*
 * Reads a dialog's background settings and passes shadow and fade to the dialog. AddTo does not
 * touch the image: whoever needs it asks GetImage, which decodes it on the first call.
 */
#include "framework/dialogs/ControlBackground.h"

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/LayoutBounds.h"
#include "framework/geometry/Color.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/media/Image.h"

ControlBackground::ControlBackground() = default;

ControlBackground::~ControlBackground()
{
    delete _image;
}

bool ControlBackground::Load(ConfigFile* file, const std::string& section)
{
    if (!Control::Load(file, section)) {
        return false;
    }
    const bool named = DeferImage(file, section);
    using namespace layout_bounds;
    _minSize = file->PointInRange(section, "minsize", _minSize, ScreenLow, ScreenHigh);
    _shadow = file->PointInRange(section, "shadow", _shadow, ShadowLow, ShadowHigh);
    _fadeTime = file->IntInRange(section, "fadetime", _fadeTime, FadeLowMs, FadeHighMs);
    // An image decoded after an earlier Load still counts when this section names none.
    return named || _image != nullptr;
}

Image* ControlBackground::GetImage()
{
    // The result replaces the member, since LateImage may have freed the old image.
    _image = LateImage(_image);
    return _image;
}

void ControlBackground::AddTo(CastMemberDialog* dialog)
{
    if (!dialog) {
        return;
    }
    // The shadow is always black; the layout sets only its offset.
    dialog->SetDropShadow(_shadow.x, _shadow.y, Color(0, 0, 0, 255), 64);
    dialog->SetFadeInTime(_fadeTime);
    dialog->SetFadeOutTime(_fadeTime);
}
