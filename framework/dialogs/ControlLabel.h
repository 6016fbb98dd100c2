#pragma once

#include <string>

#include "framework/Export.h"
#include "framework/dialogs/Control.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Dimension.h"

// A line of text. Its style starts from the section "controllabel" of the skin configuration,
// the house style of every label, check box, radio button, text input and text box; its own
// section overrides only what it names.
class FRAMEWORK_API ControlLabel : public Control {
public:
    ControlLabel();
    ~ControlLabel() override;

    // True when the section gives a text.
    bool Load(ConfigFile* file, const std::string& section) override;
    void AddTo(CastMemberDialog* dialog) override;

    const std::string& GetText() const { return _text; }
    Dimension GetDim() const { return _dim; }
    int GetJustify() const { return _justify; }
    Font* GetFont() { return _font; }
    Color GetColor() const { return _col; }
    int GetShadowDepth() const { return _shadowDepth; }
    Color GetShadowColor() const { return _shadowCol; }

protected:
    // The house style, then the section.
    bool LoadLabel(ConfigFile* file, const std::string& section);
    // justify, font, col, shadowdepth and shadowcol.
    void LoadStyle(ConfigFile* file, const std::string& section);
    // The text and shadow depth on a new item; the builder starts it as "empty".
    void FinishText(DialogItem* item);

    std::string _text = "empty";
    Dimension _dim{40, 15};
    int _justify = 2;
    Font* _font = nullptr;
    Color _col{0, 0, 0, 255};
    int _shadowDepth = 2;
    // Read and kept; items draw their shadows in their dialog's colour.
    Color _shadowCol{0, 0, 0, 255};
};

// Text wrapped into a box of dim, its lines centred down the box.
class FRAMEWORK_API ControlTextBox : public ControlLabel {
public:
    void AddTo(CastMemberDialog* dialog) override;
};

// A check box with its label: a strip of four frames and the text beside it.
class FRAMEWORK_API ControlCheckBox : public ControlLabel {
public:
    ControlCheckBox();
    ~ControlCheckBox() override;

    // "img", then as the label.
    bool Load(ConfigFile* file, const std::string& section) override;
    // Unchecked, reporting on close, with its own id.
    void AddTo(CastMemberDialog* dialog) override;
    virtual void AddTo(CastMemberDialog* dialog, int id, bool checked, bool immediate);

    Image* GetImage() { return _image; }

protected:
    Image* _image = nullptr;
};

// One radio button of the group subid.
class FRAMEWORK_API ControlRadio : public ControlCheckBox {
public:
    // "subid", then as the check box.
    bool Load(ConfigFile* file, const std::string& section) override;
    // Its own id and group, not selected.
    void AddTo(CastMemberDialog* dialog) override;
    using ControlCheckBox::AddTo;
    virtual void AddTo(CastMemberDialog* dialog, int id, int group, bool checked, bool immediate);

    int GetGroup() const { return _subId; }

private:
    int _subId = 0;
};

// A text input box of dim, in col on backcol, of at most limit characters; id 6 unless the
// section says otherwise.
class FRAMEWORK_API ControlInput : public ControlLabel {
public:
    ControlInput();

    // "backcol" and "limit", then as the label.
    bool Load(ConfigFile* file, const std::string& section) override;
    void AddTo(CastMemberDialog* dialog) override;
    virtual void AddTo(CastMemberDialog* dialog, int id);

    Color GetBackColor() const { return _backColor; }
    int GetLimit() const { return _limit; }

private:
    Color _backColor{0, 0, 0, 255};
    int _limit = 12;
};
