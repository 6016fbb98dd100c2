/*
 * Loads a splash scene's settings from the config store into public fields during construction.
 * The constructor goes through the main, subtitle and animations sections in turn and calls
 * ReadAnimation for each index below the written count. Values read by ReadInt pass through
 * ReadNumber and are narrowed with ToInt. The object owns the subtitle font and the sprite entries
 * it allocates, and the destructor frees both.
 */
#include "framework/media/SpriteRunnerConfigFile.h"

#include "framework/media/Font.h"

SpriteRunnerConfigFile::SpriteRunnerConfigFile(const std::string& fileName)
    : ConfigFile(fileName, nullptr, false, false, false)
{
    SetName("SpriteRunnerConfigFile");
    _configName = "SpriteRunnerConfigFile";

    _background = ReadText("main", "background", "0");
    _seconds = ReadInt("main", "seconds", 60);
    _frameMillis = ReadInt("main", "framemillis", DefaultFrameMillis);
    if (_frameMillis <= 0) {
        // The frame limit is the frames of a second times the seconds: a tiny frame time would
        // stretch the scene far past its seconds, and none at all divides by zero.
        DebugVar(-1, "WARNING: %s main/framemillis is %d, not a frame time; the default %d ms is used",
                 fileName.c_str(), _frameMillis, DefaultFrameMillis);
        _frameMillis = DefaultFrameMillis;
    }
    _bgOffset = ReadInt("main", "bgoffset", 0);
    _bgColor = ValueAsColor("main", "bgcolor", Color(0, 0, 0, 255));

    _subtitlePos = ValueAsPoint("subtitle", "pos", Point(0, 0));
    _subtitleShadow = ValueAsPoint("subtitle", "shadow", Point(0, 0));
    _subtitleColor = ValueAsColor("subtitle", "col", Color(0, 0, 0, 255));
    _subtitleShadowColor = ValueAsColor("subtitle", "shadowcol", Color(0, 0, 0, 255));
    // The default here is the text "0", so the value becomes a double first and then an int;
    // falling back to the default gives 0.
    _subtitleJustify = ToInt(static_cast<double>(Value("subtitle", "justify", std::string("0"))));
    _subtitleWidth = ToInt(static_cast<double>(Value("subtitle", "width", std::string("0"))));
    _subtitleFontFile = ReadText("subtitle", "font", "0");
    _subtitleFontStyle = ToInt(static_cast<double>(Value("subtitle", "fontstyle", std::string("0"))));
    _subtitleFontSize = ToInt(static_cast<double>(Value("subtitle", "fontsize", std::string("0"))));
    // Size 0 leaves the font pointer null. With another size the Font is kept even when it did not
    // open, so a non-null pointer does not prove a usable font.
    if (_subtitleFontSize != 0) {
        _subtitleFont = new Font(_subtitleFontFile, _subtitleFontSize, _subtitleFontStyle);
        if (!_subtitleFont->IsOpen()) {
            DebugVar(-1, "WARNING: %s: the subtitle font %s did not open; the subtitle shows nothing",
                     fileName.c_str(), _subtitleFontFile.c_str());
        }
    }

    _num = ReadInt("animations", "num", 0);
    // A count of 0 or below reads no entries.
    for (int i = 0; i < _num; ++i) {
        ReadAnimation(i);
    }
}

SpriteRunnerConfigFile::~SpriteRunnerConfigFile()
{
    // The vector holds plain pointers, so clearing it alone would leak the entries.
    for (AnimData* entry : _anims) {
        delete entry;
    }
    _anims.clear();
    if (_subtitleFont) {
        _subtitleFont->Close();
        delete _subtitleFont;
        _subtitleFont = nullptr;
    }
}

// Keys are built from the index: index 2 reads anim2img, anim2frames and so on. An entry with an
// empty image is skipped without leaving a gap. With a count of 3 and an empty anim1img, _anims
// holds sprites 0 and 2 at positions 0 and 1, so its size can be below _num.
void SpriteRunnerConfigFile::ReadAnimation(int index)
{
    const std::string key = "anim" + std::to_string(index);
    const std::string img = ReadText("animations", key + "img", "0");
    // The default "0" is not empty text, so falling back to it still makes an entry.
    if (img.empty()) {
        return;
    }
    AnimData* entry = new AnimData;
    entry->img = img;
    entry->frames = ReadInt("animations", key + "frames", 1);
    entry->pos = ValueAsPoint("animations", key + "pos", Point(0, 0));
    entry->shadow = ValueAsPoint("animations", key + "shadow", Point(0, 0));
    entry->pri = ReadInt("animations", key + "pri", 5);
    entry->loops = ReadInt("animations", key + "loops", 0);
    entry->speed = ToInt(static_cast<double>(Value("animations", key + "speed", std::string("0"))));
    entry->beginDelay = ToInt(static_cast<double>(Value("animations", key + "begindelay", std::string("0"))));
    entry->loopDelay = ToInt(static_cast<double>(Value("animations", key + "loopdelay", std::string("0"))));
    entry->transparency = ReadInt("animations", key + "transparency", 1);
    entry->alpha = ReadInt("animations", key + "alpha", 255);
    // A number other than 0 counts as true, 0.5 and -1 included.
    entry->visible = ReadNumber("animations", key + "visible", 1) != 0.0;
    entry->smooth = ReadNumber("animations", key + "smooth", 1) != 0.0;
    entry->scale = static_cast<float>(ReadNumber("animations", key + "scale", 1.0));
    entry->rotation = static_cast<float>(ReadNumber("animations", key + "rotation", 0.0));
    entry->rotMillis = ReadInt("animations", key + "rotmillis", 0);
    entry->sequence = ReadText("animations", key + "sequence", "");
    entry->mirror = ReadText("animations", key + "mirror", "");
    _anims.push_back(entry);
}

// The default is a double because it travels through ReadNumber; it is narrowed by ToInt just as a
// configured value is.
int SpriteRunnerConfigFile::ReadInt(const std::string& section, const std::string& key, double defaultValue)
{
    return ToInt(ReadNumber(section, key, defaultValue));
}

double SpriteRunnerConfigFile::ReadNumber(const std::string& section, const std::string& key, double defaultValue)
{
    return static_cast<double>(Value(section, key, defaultValue, true));
}

std::string SpriteRunnerConfigFile::ReadText(const std::string& section, const std::string& key,
                                             const std::string& defaultValue)
{
    return Value(section, key, defaultValue, true);
}
