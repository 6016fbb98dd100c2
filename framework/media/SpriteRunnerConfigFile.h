#pragma once

#include <string>
#include <vector>

#include "framework/Export.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Point.h"
#include "framework/runtime/ConfigFile.h"

class Font;

// One sprite of a splash scene: its picture and how it starts out.
struct FRAMEWORK_API AnimData {
    std::string img = "0";
    int frames = 1;
    Point pos;
    Point shadow;
    int pri = 5;
    int loops = 0;
    int speed = 0;
    int beginDelay = 0;
    int loopDelay = 0;
    int transparency = 1;
    int alpha = 255;
    bool visible = true;
    bool smooth = true;
    float scale = 1.0f;
    float rotation = 0.0f;
    int rotMillis = 0;
    std::string sequence;
    std::string mirror;
};

// The splash scene ("cfg/splashanim.cfg"): the scene's background and timing, the subtitle's
// look and the sprite entries, read once. The key frames ("frame%05d-%05d" sections, one key
// per command: the argument text as key, the command code as value) are left in the store for
// the animation to read through its lookups.
class FRAMEWORK_API SpriteRunnerConfigFile : public ConfigFile {
public:
    explicit SpriteRunnerConfigFile(const std::string& fileName);
    ~SpriteRunnerConfigFile() override;

    // "main"
    std::string _background = "0";
    int _seconds = 60;
    static constexpr int DefaultFrameMillis = 500;
    // Always above 0: a scene asking for 0 or less gets the default.
    int _frameMillis = DefaultFrameMillis;
    int _bgOffset = 0;
    Color _bgColor{0, 0, 0, 255};

    // "subtitle"
    Point _subtitlePos;
    Point _subtitleShadow;
    Color _subtitleColor{0, 0, 0, 255};
    Color _subtitleShadowColor{0, 0, 0, 255};
    int _subtitleJustify = 0;
    int _subtitleWidth = 0;
    std::string _subtitleFontFile = "0";
    int _subtitleFontStyle = 0;
    int _subtitleFontSize = 0;
    // Made only when a size is given; owned.
    Font* _subtitleFont = nullptr;

    // "animations": the count as written, and the entries kept (those with an image value).
    int _num = 0;
    std::vector<AnimData*> _anims;

private:
    void ReadAnimation(int index);
    int ReadInt(const std::string& section, const std::string& key, double defaultValue);
    double ReadNumber(const std::string& section, const std::string& key, double defaultValue);
    std::string ReadText(const std::string& section, const std::string& key, const std::string& defaultValue);
};
