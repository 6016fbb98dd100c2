#pragma once

#include <string>

#include "framework/Export.h"
#include "framework/dialogs/CastMemberDialogImage.h"

class ConfigFileMenuDialog;
class Image;

// The menu opened over a running round: a column of image buttons on a background put together
// from the layout's top, middle and bottom pieces, with an optional open animation. With all
// false the button whose id is skipId is left out, so one layout serves two menus.
class FRAMEWORK_API MenuDialog : public CastMemberDialogImage {
public:
    // The layout is not owned and must outlive the dialog.
    MenuDialog(ConfigFileMenuDialog* reader, Cast* cast, int id, DialogListener* listener, bool all, int skipId);
    ~MenuDialog() override;

    void Animate(unsigned int now) override;
    // A click outside the menu answers as the Esc key does.
    void MouseDownOutsideOfDialog() override;
    // A menu whose layout gave it no button still closes on Esc and on a click outside.
    bool EscKeyPressed() override;
    // The height of the assembled background.
    virtual int GetHeight();
    virtual void SetInactive(int id, bool inactive);

    DialogItem* GetAnimationItem() { return _animItem; }
    bool AnimationRunning() const { return _running; }

    // What shows where a background piece is missing.
    static const Color PlainFill;

private:
    void Build();
    void AssembleBackground(int w, int h);

    ConfigFileMenuDialog* _reader;
    DialogItem* _animItem = nullptr;
    bool _running = false;
    int _loops = 0;
    int _loopCount = 0;
    int _frames = 0;
    int _frame = 0;
    int _speed = 0;
    unsigned int _lastStep = 0;
    bool _all;
    int _skipId;
    std::string _sound = "none";
    Image* _assembled = nullptr;
    int _height = 0;
};
