#include "framework/dialogs/MessageBoxFactory.h"

#include "framework/dialogs/CastMemberMessageBox.h"
#include "framework/geometry/Color.h"
#include "framework/stage/Cast.h"

MessageBoxFactory::MessageBoxFactory(Cast* cast, DialogAttributes* attributes, DialogAttributes* attributesForSetOne,
                                     Point shadow, int fadeTime)
    : _attributes(attributes), _attributesForSetOne(attributesForSetOne), _cast(cast), _shadow(shadow),
      _fadeTime(fadeTime)
{
}

MessageBoxFactory::~MessageBoxFactory()
{
    ReleaseLastBox(false);
}

CastMemberMessageBox* MessageBoxFactory::GetLastBox() const
{
    return _lastBoxAlive && *_lastBoxAlive ? _lastBox : nullptr;
}

void MessageBoxFactory::ReleaseLastBox(bool takeOffStage)
{
    CastMemberMessageBox* box = GetLastBox();
    _lastBox = nullptr;
    _lastBoxAlive.reset();
    if (!box) {
        return;
    }
    if (Cast* holder = box->GetCast()) {
        // On stage (in a cast other than ours, or still open when we go): the cast deletes it
        // when it leaves, so it is neither pulled from under the player nor lost.
        if (takeOffStage) {
            holder->SafeDelete(box);
        } else {
            box->DeleteOnRemovedFromCast(true);
        }
        return;
    }
    // Off stage; when it left during this frame it may still be unwinding its own report, and
    // the cast deletes it at the end of the frame.
    if (_cast) {
        _cast->SafeDelete(box);
    } else {
        delete box;
    }
}

int MessageBoxFactory::Show(int id, DialogListener* listener, int buttons, int icon, const std::string& title,
                            const std::string& line1, const std::string& line2, const std::string& line3,
                            const std::string& line4, const std::string& line5, const std::string& line6,
                            const std::string& line7, const std::string& line8, const std::string& line9,
                            const std::string& line10, const std::string& line11, const std::string& line12,
                            const std::string& line13, const std::string& line14, const std::string& line15)
{
    if (!_cast) {
        return 0;
    }
    _cast->ForceDialogsDispose();
    ReleaseLastBox(true);

    auto* box = new CastMemberMessageBox(_cast, id, buttons == ButtonSetOkCancel ? _attributesForSetOne : _attributes,
                                         listener);
    _lastBox = box;
    _lastBoxAlive = box->GetAliveFlag();
    box->SetText(icon, title, line1, line2, line3, line4, line5, line6, line7, line8, line9, line10, line11, line12,
                 line13, line14, line15);
    box->SetDropShadow(_shadow.x, _shadow.y, Color(0, 0, 0, 255), 64);
    box->SetFadeInTime(_fadeTime);
    box->SetFadeOutTime(_fadeTime);
    box->Show(buttons, 0, -1, -1, false);
    return box->IsShown() ? 1 : 0;
}
