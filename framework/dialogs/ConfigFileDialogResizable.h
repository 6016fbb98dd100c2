#pragma once

#include <string>
#include <vector>

#include "framework/Export.h"
#include "framework/dialogs/ConfigButtonRecord.h"
#include "framework/dialogs/ControlAnimation.h"
#include "framework/dialogs/ControlBackground.h"
#include "framework/runtime/ConfigFile.h"

class Font;

// The layout file of a resizable dialog: its background settings, its open animation, the text
// options that govern word wrap and button placement, the text font and up to ten buttons. Every
// stock dialog's reader builds on it. The reader owns the font, the controls and the button
// records with their images, and must outlive every dialog built from it.
//
// It may be built on a loading thread: it only opens files and makes images and fonts (which
// take the stage's locks), and touches nothing shared until its owner hands it over.
class FRAMEWORK_API ConfigFileDialogResizable : public ConfigFile {
public:
    static constexpr int MaxButtons = 10;

    ConfigFileDialogResizable(const std::string& file, ConfigFile* parent, bool slowLoad);
    ~ConfigFileDialogResizable() override;

    // The options, font and buttons of one text section, each falling back to the value now held.
    virtual void LoadTextOptions(const std::string& section);
    virtual void LoadDefaultTextOptions();
    virtual void UnloadButtons();
    // The section's buttons, or those of "layout" when the section names no button1id.
    virtual void LoadButtons(const std::string& section);

    Font* GetFont() { return _font; }
    ControlBackground& GetBackground() { return _background; }
    ControlAnimation& GetOpenAnim() { return _openAnim; }
    // The buttons of the last LoadButtons; the layout's are decoded on the first ask.
    const std::vector<ConfigButtonRecord*>& GetButtons();

    int GetButtonSpaceBetween() const { return _buttonSpaceBetween; }
    int GetJustify() const { return _justify; }
    int GetMargin() const { return _margin; }
    int GetMaxLines() const { return _maxLines; }
    int GetShortestFullLine() const { return _shortestFullLine; }
    int GetXOffset() const { return _xOffset; }
    int GetOrientation() const { return _orientation; }

private:
    void ReadNumbers(const std::string& section);
    void OpenFont(const std::string& section);

    Font* _font = nullptr;
    ControlBackground _background;
    ControlAnimation _openAnim;
    int _buttonSpaceBetween = 10;
    int _justify = 2;
    int _margin = 30;
    int _maxLines = 12;
    int _shortestFullLine = 400;
    int _xOffset = 0;
    int _orientation = 2;
    std::vector<ConfigButtonRecord*> _buttons;
    bool _buttonsLoaded = false;
};
