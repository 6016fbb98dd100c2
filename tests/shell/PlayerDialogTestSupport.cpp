/*
 * Prepares a working directory and a running stage for the player dialog tests, then plays the
 * user on it. SetUp copies layouts, art and fonts under relative paths before it opens the stage
 * and runs it once, so a dialog built later finds its files by the names in its layout.
 */
#include "tests/shell/PlayerDialogTestSupport.h"

#include <filesystem>

#include <SDL_ttf.h>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/stage/Cast.h"
#include "tests/support/DialogItems.h"

namespace fs = std::filesystem;

namespace player_support {

void PlayerDialogTest::SetUp()
{
    // Each test on a time of its own: the dialogs remember the tick of the key that closed one.
    static unsigned int start = 10000;
    // The static lives across the tests of one process: the first starts at 1010000, the second at
    // 2010000.
    start += 1000000;
    const fs::path data(ORVANDEL_DATA_DIR);
    fs::create_directories("cfg");
    for (const char* layout : {"dplayas.cfg", "dentername.cfg", "ddelname.cfg"}) {
        fs::copy_file(data / "cfg" / layout, fs::path("cfg") / layout, fs::copy_options::overwrite_existing);
    }
    // Copies, not links: loading an image writes its scrambled twin beside it.
    fs::create_directories("images");
    for (const char* image : {"dplayas.gif", "dentername.gif", "ddelname.gif", "dglint.gif", "dok.gif", "dcancel.jpg",
                              "ddelete.gif", "dup.gif", "ddown.gif", "dyes.gif", "dno.gif"}) {
        fs::copy_file(data / "images" / image, fs::path("images") / image, fs::copy_options::overwrite_existing);
    }
    fs::create_directories("fonts");
    for (const char* font : {"arial.ttf", "bnkgothm.ttf"}) {
        fs::copy_file(data / "fonts" / font, fs::path("fonts") / font, fs::copy_options::overwrite_existing);
    }
    OpenStage(start);
    // A fatal assertion in OpenStage leaves only that function, so SetUp has to stop by itself
    // before it uses _stage.
    if (HasFatalFailure()) {
        return;
    }
    _stage->DoIt();
}

void PlayerDialogTest::Click(CastMemberDialog* dialog, DialogItem* item, int dx, int dy)
{
    // On a null item this leaves only Click; the calling test runs on with the failure recorded.
    ASSERT_NE(item, nullptr);
    testing_support::PressAndRelease(*_stage, dialog, item, dx, dy);
    Frame();
}

void PlayerDialogTest::Type(const std::string& text)
{
    for (char c : text) {
        Key(static_cast<SDLKey>(static_cast<unsigned char>(c)), static_cast<unsigned short>(c));
    }
}

} // namespace player_support
