#pragma once

#include <string>
#include <vector>

#include "framework/Export.h"
#include "framework/dialogs/ConfigFileDialogResizable.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Dimension.h"
#include "framework/geometry/Point.h"

class Font;
class Image;

// The layout of the rules dialog: a book of pages, each with a title, a rule text and a frame of
// the pictures strip, and the done, next and previous buttons. It owns its images and fonts.
class FRAMEWORK_API ConfigFileRulesDialog : public ConfigFileDialogResizable {
public:
    // More pages than anyone would read; it bounds the work a mistyped count can cause.
    static constexpr int MaxPages = 100;

    ConfigFileRulesDialog(const std::string& file, ConfigFile* parent, bool slowLoad);
    ~ConfigFileRulesDialog() override;

    // The page's texts, page 1 first; "0" outside 1 to GetPages().
    const std::string& GetTitle(int page) const;
    const std::string& GetRule(int page) const;
    // The pages that can be shown: "pages", but none past the last page section of the file.
    int GetPages() const { return static_cast<int>(_titles.size()); }

    // The page pictures, decoded when a rules dialog first opens (null until then): most players
    // never open the book. Later calls do nothing.
    void LoadPictures();
    bool PicturesLoaded() const { return _picturesLoaded; }

    Image* _picturesImage = nullptr;
    Point _picturesPos;
    int _textShadowDepth = 0;
    Image* _doneImage = nullptr;
    Point _donePos;
    Image* _nextImage = nullptr;
    Point _nextPos;
    Image* _prevImage = nullptr;
    Point _prevPos;
    Font* _titleFont = nullptr;
    Color _titleColor{0, 0, 0, 255};
    Point _titlePos;
    int _titleWidth = 0;
    int _titleJustify = 0;
    Font* _textFont = nullptr;
    Color _textColor{0, 0, 0, 255};
    Point _textPos;
    Dimension _textDim;
    int _textJustify = 0;

private:
    int ReadInt(const std::string& section, const std::string& key);
    int CountPages();
    // The image or font the key names, or null when none is named or it did not load.
    Image* LoadImage(const std::string& section);
    Image* LoadImage(const std::string& section, const std::string& key);
    Font* LoadFont(const std::string& section);

    bool _picturesLoaded = false;
    std::vector<std::string> _titles;
    std::vector<std::string> _rules;
};
