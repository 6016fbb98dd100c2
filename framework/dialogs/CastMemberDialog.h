#pragma once

#include <string>
#include <vector>

#include <SDL.h>

#include "framework/Export.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Dimension.h"
#include "framework/geometry/Point.h"
#include "framework/stage/StageDialog.h"
#include "framework/stage/StageListeners.h"

class Canvas;
class DialogAttributes;
class DialogItem;
class Font;
class Image;

// The default buttons of Show.
enum DialogButtonSet {
    ButtonSetNone = 0,
    ButtonSetOkCancel = 1,
    ButtonSetOk = 2,
};

// The base's states of the dialog's own script; 3 to 10 and above 13 belong to subclasses.
enum DialogState {
    DialogStateStart = 0,
    DialogStateWaiting = 1,
    DialogStateTimesUp = 2,
    DialogStateNudgeDim = 11,
    DialogStateNudgeRestore = 12,
    DialogStateNudgeDone = 13,
};

struct QueuedButton {
    Image* image;
    Point position;
    int id;
    int exit;
};

// The base of every dialog: an off-screen canvas with a background and border, a flat list of
// items, a few default buttons; it attaches itself to a cast as the main or pop-up dialog, opens
// and closes with optional fades and reports to itself first, then to one external listener.
//
// Ownership: the items, the queued buttons and the canvas are the dialog's. Fonts and images
// copied from the DialogAttributes stay the look's, and images passed to the setters
// (SetBackImage, SetButtonImages, SetOverlayImage, InitBackground, ...) stay their giver's; the
// dialog never deletes either kind.
class FRAMEWORK_API CastMemberDialog : public StageDialog, public CueListener, public DialogListener {
public:
    CastMemberDialog(Cast* cast, int id, DialogAttributes* attributes, DialogListener* listener);
    ~CastMemberDialog() override;

    int GetClassMemberType() override;

    // Set-up.
    virtual void SetTransparency(Image* image);
    virtual void PinAdjust();
    virtual void SetListener(DialogListener* listener);
    DialogListener* GetListener() { return _listener; }
    virtual void Clear();
    virtual void SetAttributes(DialogAttributes* attributes);
    virtual DialogAttributes* GetAttributes();
    virtual void SetButtonImages(Image* ok, Image* cancel);
    virtual void SetBackImage(Image* image);
    virtual void SetOverlayImage(Image* image, int x, int y);
    virtual Color GetForeColor();
    virtual int GetFontSize();
    void InitBackground(Image* image, bool transparent);
    void InitOverlay(Image* image, Point position);
    void InitButton(Image* image, Point position, int id, int exit);
    void InitTextFont(Font* font, Color color, int shadowDepth, Color color2);
    void InitTitleFont(Font* font, Color color, int value, Color color2);
    void InitBorders(Color first, Color second, int width);
    void InitMoveToOnShow(Point offset, int ms);
    void InitFade(int fadeInMs, int fadeOutMs, int fadeInAlpha);
    void InitCheckBox(Image* image);
    void InitRadio(Image* image);
    void InitIcon(Image* image);
    void DisposeOnMouseDownOutside() { _disposeOnOutsideClick = true; }
    static void SetCenterOffset(int dx, int dy);

    // Showing and closing.
    virtual bool PreShow();
    virtual void Show(int buttonSet, int timeoutMs, int x, int y, bool popup);
    virtual bool ValidateText(DialogItem* item);

    // Builders: each returns the new item, or null when nothing was added.
    virtual DialogItem* AddText(const std::string& text, int y, int justify, int width);
    virtual DialogItem* AddText(const std::string& text, int y);
    virtual DialogItem* AddText(const std::string& text, int x, int y, int justify, int width);
    virtual DialogItem* AddText(const std::string& text, int x, int y);
    virtual DialogItem* AddText(const std::string& text, int x, int y, const Color& color, Font* font);
    virtual DialogItem* AddText(const std::string& text, int x, int y, const Color& color, Font* font, int justify,
                                int width);
    virtual DialogItem* AddClickableText(const std::string& text, int x, int y, const Color& color, Font* font,
                                         int id);
    virtual DialogItem* AddClickableText(const std::string& text, int x, int y, const Color& color, Font* font,
                                         int justify, int width, int id);
    virtual DialogItem* AddCheckBox(const std::string& text, int x, int y, int id, bool checked, bool immediate,
                                    Image* image);
    virtual DialogItem* AddCheckBox(const std::string& text, int x, int y, int id, bool checked, const Color& color,
                                    Font* font, bool immediate, Image* image);
    virtual DialogItem* AddRadioButton(const std::string& text, int x, int y, int id, int value, bool selected,
                                       bool immediate);
    virtual DialogItem* AddRadioButton(const std::string& text, int x, int y, int id, int value, bool selected,
                                       const Color& color, Font* font, bool immediate, Image* image);
    virtual void UpdateRadioButton(int id, int value, bool on);
    virtual void UpdateCheckbox(int id, bool on);
    virtual DialogItem* AddLine(int x, int y, int x2, int y2);
    virtual DialogItem* AddLine(int x, int y, int x2, int y2, const Color& color, int thickness);
    virtual DialogItem* AddImage(Image* image, int x, int y, int frameCount, int frame, bool transparent);
    virtual DialogItem* AddImage(const std::string& file, int x, int y, int frameCount, int frame, bool transparent);
    virtual DialogItem* AddIcon(int icon);
    virtual DialogItem* AddButton(const std::string& file, int x, int y, int id, int exit);
    virtual DialogItem* AddButton(Image* image, int x, int y, int id, int exit);
    virtual DialogItem* AddCustomButton(const std::string& file, int x, int y, int id, int frameCount, int exit);
    virtual DialogItem* AddCustomButton(Image* image, int x, int y, int id, int frameCount, int exit);
    virtual DialogItem* AddTextInput(const std::string& text, int x, int y, int width, int height, int id, Font* font,
                                     const Color& textColor, const Color& background, int maxChars,
                                     bool alphaNumericOnly);
    virtual DialogItem* AddListBox(const std::vector<std::string>& entries, int selected, int x, int y, int width,
                                   int height, int id, Font* font, const Color& textColor, const Color& background,
                                   const Color& highlight);
    virtual DialogItem* AddSlider(Image* left, Image* right, Image* knob, int value, bool horizontal, int x, int y,
                                  int id);
    virtual DialogItem* AddSlider(const std::string& left, const std::string& right, const std::string& knob,
                                  int value, bool horizontal, int x, int y, int id);
    virtual DialogItem* AddTextBox(const std::string& text, int x, int y, const Color& color, Font* font, int justify,
                                   Dimension box, int verticalAlign);
    virtual DialogItem* GetListboxItem();
    virtual DialogItem* DoAddButton(DialogItem* item, Image* image, int exit);

    virtual void SetModeless(bool on);
    bool IsModeless() override;
    void MouseDownOutsideOfDialog() override;
    virtual bool RefuseMouse();
    virtual bool ValidateCloseDialog();
    virtual void SliderSet(int itemId, int value);
    virtual bool ProcessDialogClosing(DialogItem* item, int button);
    virtual bool EnterKeyPressed();
    virtual bool EscKeyPressed();
    virtual void Center();
    virtual bool AttachDialog(bool popup);
    // Starts the close of this dialog: with a fade-out it fades first.
    virtual void DetachDialog();
    void Detach() override;
    virtual void ChangeToOKButton();
    virtual void RemoveElementFromItems(DialogItem* item);
    virtual void RemoveElementFromButtons(DialogItem* item);
    virtual void ImmediateAction(DialogItem* item);
    // ImmediateAction for an item's own report: false when a listener deleted the dialog, and
    // the item with it, so that the caller must not touch either any more.
    bool ReportAtOnce(DialogItem* item);
    virtual Canvas* CreateCanvas(int w, int h);
    virtual void InitCanvas();
    virtual Canvas* GetCanvas();
    virtual void CheckDropShadow();
    void SetMembersDirty() override;
    virtual void SetFadeInTime(int ms);
    virtual void SetFadeOutTime(int ms);
    virtual void UpdateBackground();
    virtual void SetEnterKeyItem(DialogItem* item);
    virtual void SetEscKeyItem(DialogItem* item);
    virtual void SetUpArrowItem(DialogItem* item);
    virtual void SetDownArrowItem(DialogItem* item);
    virtual void CheckArrows();
    virtual void RepaintAll(Rectangle* r);
    virtual void SliderStart();
    virtual void SliderStop();
    virtual bool ForceOnScreen();

    // The CastMember slots.
    bool MouseDown(int x, int y, int button) override;
    bool MouseUp(int x, int y, int button) override;
    bool MouseDrag(int x, int y) override;
    bool MouseMove(int x, int y, bool over) override;
    bool KeyDown(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric) override;
    bool KeyUp(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric) override;
    bool Dragged(Receiver* receiver) override;
    void Paint(Canvas* target) override;
    Rectangle& GetScaledRect() override;
    void SetPriority(int priority) override;
    void MoveEnded() override;
    void Animate(unsigned int time) override;
    void DoState(int state) override;
    void SetAlpha(int alpha) override;
    void FadeIn(int alpha, unsigned int ms, CueListener* listener) override;
    void FadeOut(int alpha, unsigned int ms, CueListener* listener) override;
    bool OnPixel(int x, int y) override;
    int GetScaledX() override;
    int GetScaledY() override;
    int GetScaledWidth() override;
    int GetScaledHeight() override;
    SDL_Surface* CreateScaledSurface(float angle, float zoom, bool smooth) override;
    void RefactorDropShadow() override;
    bool IsADialog() override;

    void Cue(CastMember* member, int code, int extra) override;
    void DialogTimesUp(int dialog) override;
    void DialogButtonClicked(int dialog, int item, int button) override;
    void DialogItemSet(int dialog, int item, int value, bool state) override;
    void DialogDetached(int dialog) override;

    // Read access for items and subclasses.
    std::vector<DialogItem*>& GetItems() { return _items; }
    std::vector<DialogItem*>& GetButtons() { return _buttons; }
    std::vector<std::string>& GetListEntries() { return _listEntries; }
    DialogItem* GetEnterItem() { return _enterItem; }
    DialogItem* GetEscItem() { return _escItem; }
    DialogItem* GetUpArrowItem() { return _upArrowItem; }
    DialogItem* GetDownArrowItem() { return _downArrowItem; }
    DialogItem* GetTextInputItem() { return _textInputItem; }
    DialogItem* GetPressedItem() { return _pressedItem; }
    DialogItem* GetOkItem() { return _okItem; }
    DialogItem* GetCancelItem() { return _cancelItem; }
    bool UpArrowEnabled() const { return _upArrowEnabled; }
    bool DownArrowEnabled() const { return _downArrowEnabled; }
    bool IsShown() const { return _shown; }
    bool IsClosing() const { return _closing; }
    int GetBorderWidth() const { return _borderWidth; }
    int GetFadeInTime() const { return _fadeInTime; }
    int GetFadeOutTime() const { return _configuredFadeOutTime; }
    int GetShadowDepth() const { return _shadowDepth; }
    Color GetSecondColor() const { return _secondColor; }
    Font* GetBodyFont() { return _bodyFont; }
    Image* GetBackImage() { return _backImage; }
    // A fresh canvas of that size, as Show would make it.
    void SetCanvasForTest(int w, int h) { _canvas = CreateCanvas(w, h); }
    // True when this dialog is the top dialog of the cast it was attached to.
    bool IsCurrentDialog();

protected:
    // A report to this dialog and then to the external listener; false when the dialog was
    // deleted by one of them, and the caller must not touch it any more.
    bool ReportButtonClicked(int itemId, int button, DialogListener* external);
    bool ReportItemSet(int itemId, int value, bool state);
    void DeleteItemPointers(DialogItem* item);
    // Enter or Esc through their item: closes only when ProcessDialogClosing agrees.
    bool CloseThrough(DialogItem* item);
    void SelectRadio(DialogItem* item);
    // Widens the dialog to hold every Button item on the bottom row of an automatic row, and
    // places them; height is the dialog's height before its bottom margin.
    void PlaceButtonRow(int& width, int height);
    void AttachAndShow(int x, int y, bool popup);
    bool EndMouseUp(int x, int y, int button);
    void Init();

    Canvas* _canvas = nullptr;
    std::vector<DialogItem*> _items;
    std::vector<DialogItem*> _buttons;
    std::vector<QueuedButton*> _queuedButtons;
    DialogListener* _listener = nullptr;
    DialogAttributes* _attributes = nullptr;
    Color _foreColor{255, 255, 255, 255};
    Color _secondColor{0, 0, 0, 255};
    Color _borderColor1{255, 255, 255, 255};
    Color _borderColor2{0, 0, 0, 255};
    Font* _bodyFont = nullptr;
    Color _bodyColor{255, 255, 255, 255};
    int _shadowDepth = 0;
    Color _bodyColor2{0, 0, 0, 255};
    Font* _titleFont = nullptr;
    Color _titleColor{255, 255, 255, 255};
    int _titleValue = 0;
    Color _titleColor2{0, 0, 0, 255};
    Image* _backImage = nullptr;
    Image* _okImage = nullptr;
    Image* _cancelImage = nullptr;
    Image* _iconImage = nullptr;
    int _iconFrame = 0;
    Image* _checkImage = nullptr;
    Image* _radioImage = nullptr;
    int _timeout = 0;
    bool _modeless = false;
    bool _savedModeless = false;
    DialogItem* _pressedItem = nullptr;
    DialogItem* _okItem = nullptr;
    DialogItem* _cancelItem = nullptr;
    DialogItem* _textInputItem = nullptr;
    unsigned int _caretTime = 0;
    DialogItem* _enterItem = nullptr;
    DialogItem* _escItem = nullptr;
    DialogItem* _upArrowItem = nullptr;
    DialogItem* _downArrowItem = nullptr;
    DialogItem* _listBoxItem = nullptr;
    std::vector<std::string> _listEntries;
    bool _upArrowEnabled = false;
    bool _downArrowEnabled = false;
    int _borderWidth = 1;
    bool _shown = false;
    int _buttonSet = 0;
    bool _autoButtonRow = false;
    int _fadeInAlpha = 255;
    int _fadeInTime = 0;
    int _fadeOutTime = 0;
    int _configuredFadeOutTime = 0;
    bool _closing = false;
    bool _rebuildBackground = true;
    int _nudgeSavedAlpha = 255;
    int _nudgeDimAlpha = 255;
    Image* _overlayImage = nullptr;
    Point _overlayPosition;
    bool _overlaySet = false;
    bool _firstFrame = false;
    Point _moveOnShowOffset;
    int _moveOnShowTime = 0;
    bool _disposeOnOutsideClick = false;
    // The cast whose dialog slot this dialog was given; its slot is the only one it clears.
    Cast* _slotCast = nullptr;

    static int _centerDx;
    static int _centerDy;
};
