#pragma once

#include <memory>
#include <string>

#include "framework/Export.h"
#include "framework/geometry/Point.h"

class Cast;
class CastMemberMessageBox;
class DialogAttributes;
class DialogListener;

// Shows one message box at a time with a fixed look: every dialog on stage is taken off at once,
// then a new box is built, given its drop shadow and fades, and shown centred.
//
// Ownership: the factory owns the box it showed last while no cast holds it. A box it lets go of
// while a cast still holds it, or while the box is unwinding its own report, is deleted by that
// cast: at the end of the frame when it is replaced, when it leaves the stage when the factory
// goes first. The looks and the cast stay their giver's and must outlive the factory.
class FRAMEWORK_API MessageBoxFactory {
public:
    MessageBoxFactory(Cast* cast, DialogAttributes* attributes, DialogAttributes* attributesForSetOne, Point shadow,
                      int fadeTime);
    virtual ~MessageBoxFactory();

    MessageBoxFactory(const MessageBoxFactory&) = delete;
    MessageBoxFactory& operator=(const MessageBoxFactory&) = delete;

    // Answers 1 when the box went on stage, else 0.
    virtual int Show(int id, DialogListener* listener, int buttons, int icon, const std::string& title,
                     const std::string& line1, const std::string& line2 = "", const std::string& line3 = "",
                     const std::string& line4 = "", const std::string& line5 = "", const std::string& line6 = "",
                     const std::string& line7 = "", const std::string& line8 = "", const std::string& line9 = "",
                     const std::string& line10 = "", const std::string& line11 = "",
                     const std::string& line12 = "", const std::string& line13 = "",
                     const std::string& line14 = "", const std::string& line15 = "");

    // The box shown last, or null when there is none or it no longer exists.
    CastMemberMessageBox* GetLastBox() const;

private:
    // Lets go of the last box: deleted now when nothing holds it, else by the cast.
    void ReleaseLastBox(bool takeOffStage);

    CastMemberMessageBox* _lastBox = nullptr;
    DialogAttributes* _attributes;
    DialogAttributes* _attributesForSetOne;
    Cast* _cast;
    Point _shadow;
    int _fadeTime;
    std::shared_ptr<bool> _lastBoxAlive;
};
