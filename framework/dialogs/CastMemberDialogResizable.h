#pragma once

#include <string>
#include <vector>

#include "framework/Export.h"
#include "framework/dialogs/CastMemberDialogImage.h"

class ConfigFile;
class ConfigFileDialogResizable;
class Image;
class Skin;

// An image dialog whose look and contents come from a layout file reader. Either the owner
// applies the file's background settings (InitBackground), adds its open animation
// (InitOpenAnim) and then its own controls over the background of its look; or Init(section)
// builds a whole dialog from one text section: a word-wrapped block of text and a row or column
// of buttons on a body painted by a skin, sized in whole skin trims.
class FRAMEWORK_API CastMemberDialogResizable : public CastMemberDialogImage {
public:
    // The reader must be a ConfigFileDialogResizable; it stays the caller's and must outlive
    // the dialog.
    CastMemberDialogResizable(ConfigFile* reader, Cast* cast, int id, DialogAttributes* attributes,
                              DialogListener* listener);
    ~CastMemberDialogResizable() override;

    int GetH() override;
    void Animate(unsigned int time) override;
    void MouseDownOutsideOfDialog() override;
    void Clear() override;

    virtual void HandleButtonClicked(int, int);
    virtual void Init(const std::string& section);
    virtual void SetInactive(int id, bool inactive);
    virtual int AddButtons(int y, int width);
    virtual int AddTextBlock(int y, int width);
    virtual void CalculateButtonDims(int& width, int& height);
    virtual void CalculateDialogDims(int& width, int& height, int& textY, int& buttonY, int header);
    virtual void CalculateTextDims(int& width, int& height, int unused);
    using CastMemberDialog::InitBackground;
    virtual void InitBackground();
    virtual void InitOpenAnim();
    virtual void LoadConfigSection(const std::string& section);

    // Whether the file builds its body from tiles ("tileimage" other than "0").
    static bool UsesTiles(ConfigFile* file);

    const std::string& GetText() const { return _text; }
    const std::string& GetSection() const { return _section; }
    const std::vector<DialogItem*>& GetTextLines() const { return _textLines; }
    Image* GetBodyImage() { return _bodyImage; }
    ConfigFileDialogResizable* GetReader() { return _reader; }

private:
    // The trims of the skin in use, or of a plain skin outside Init.
    int TrimWidth();
    int TrimHeight();
    void RemoveTextLines();
    // Keeps the whole lines of the text that fit in room pixels; answers their height.
    int CutTextToHeight(int room);
    void PlaceInsideBody(DialogItem* button, int x, int y, int width);
    bool OwnsOpenAnim();

    std::vector<DialogItem*> _textLines;
    std::string _section;
    std::string _text;
    Image* _bodyImage = nullptr;
    ConfigFileDialogResizable* _reader = nullptr;
    Skin* _skin = nullptr;
};
