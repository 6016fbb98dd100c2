#pragma once

#include <string>

#include "framework/Export.h"
#include "framework/geometry/Point.h"
#include "framework/runtime/ConfigSection.h"

class CastMemberDialog;
class ConfigFile;
class DialogItem;
class Font;
class Image;

// One dialog element described by one section of a layout file. The layout reader loads it
// (Load, which may run on the loading thread), and the dialog later adds it to itself (AddTo),
// which makes the matching item through the dialog's builders and remembers it.
//
// A key that is missing or does not parse leaves the field as it was: the store logs what it
// skipped, and so does the control for values the store cannot check (numbers, images).
// A control owns its images and font; the items it makes are the dialog's and use them, so a
// control outlives the dialogs it was added to.
class FRAMEWORK_API Control : public ConfigSection {
public:
    Control();
    ~Control() override;

    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // "pos", "id" and "pin"; true.
    bool Load(ConfigFile* file, const std::string& section) override;
    virtual void AddTo(CastMemberDialog* dialog);
    // The image the section names, replacing old (which is deleted); old when the section names
    // none or it does not load.
    virtual Image* NewImage(ConfigFile* file, Image* old, const std::string& section, const std::string& key,
                            bool keepFileFormat, int columns, int rows);
    // The same for a font.
    virtual Font* NewFont(ConfigFile* file, Font* old, const std::string& section, const std::string& fontKey,
                          const std::string& sizeKey, const std::string& styleKey);

    // True when the section names an "img". The image is decoded by the first LateImage, when a
    // dialog first shows it: a screen's dialogs may never open. The file must outlive the control
    // (it is the reader the control belongs to).
    bool DeferImage(ConfigFile* file, const std::string& section);
    // The deferred image decoded over current (see NewImage) the first time, current after.
    Image* LateImage(Image* current);

    // Remembers the item (null too) and gives it the control's pin.
    void SetItem(DialogItem* item);
    // The item of the last AddTo, null before; valid while that dialog lives.
    DialogItem* GetItem() { return _item; }

    Point GetPosition() const { return _position; }
    void SetPosition(Point position) { _position = position; }
    int GetId() const { return _id; }
    int GetPin() const { return _pin; }

protected:
    // A whole decimal number truncated to int; current when the key is missing or is no number.
    static int ReadInt(ConfigFile* file, const std::string& section, const std::string& key, int current);
    // Logged whatever the debug switches say: a layout file that is wrong should be found.
    static void Warn(const std::string& text);

    Point _position{-1, -1};
    int _id = 0;
    int _pin = 0;
    DialogItem* _item = nullptr;

private:
    // Where the image still to be decoded is named; null once it was.
    ConfigFile* _lateFile = nullptr;
    std::string _lateSection;
};
