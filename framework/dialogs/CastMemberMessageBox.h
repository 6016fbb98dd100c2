#pragma once

#include <memory>
#include <string>

#include "framework/Export.h"
#include "framework/dialogs/CastMemberDialog.h"

// A plain dialog with an icon, a title and either up to fifteen lines of text or one marked-up
// text that ends in a clickable link (id 5), above the default buttons of its button set. It
// keeps the base dialog's closing, input and painting; filling it clears whatever it held.
class FRAMEWORK_API CastMemberMessageBox : public CastMemberDialog {
public:
    CastMemberMessageBox(Cast* cast, int id, DialogAttributes* attributes, DialogListener* listener);

    int GetClassMemberType() override;

    // Lines after the last non-empty one are left out; empty lines before it stay as blank lines.
    virtual void SetText(int icon, const std::string& title, const std::string& line1,
                         const std::string& line2 = "", const std::string& line3 = "",
                         const std::string& line4 = "", const std::string& line5 = "",
                         const std::string& line6 = "", const std::string& line7 = "",
                         const std::string& line8 = "", const std::string& line9 = "",
                         const std::string& line10 = "", const std::string& line11 = "",
                         const std::string& line12 = "", const std::string& line13 = "",
                         const std::string& line14 = "", const std::string& line15 = "");
    // "<BR>" ends a line; a line's "<B>"..."</B>", "<U>"..."</U>" or "<I>"..."</I>" shows only
    // the text between the tags, in bold, underlined or italic (the last pair found wins).
    // Anything else, unclosed or unknown tags included, is shown as it stands.
    virtual void SetHTMLText(int icon, const std::string& title, const std::string& text, const std::string& link);

    // True while the box exists; its owner checks it before touching a box the cast may have
    // deleted.
    std::shared_ptr<bool> GetAliveFlag() const { return AliveFlag(); }

private:
    // Clears the box, adds the icon and the title; answers the y of the first line below the
    // title (0 without one). The y argument is not used.
    virtual int ShowBasics(int icon, const std::string& title, int x, int y);
    // The icon to show: the asked one, or 0 when the look's icon strip did not load.
    int UsableIcon(int icon);
    // Where the text starts: 10, right of the icon when there is one.
    int TextX(int icon);
    int LineStep();
};
