/*
 * Loads the options and high detail layouts through their own readers and checks what came out of
 * them. Members the readers fill are inspected directly; the sliders and labels are loaded a
 * second time into fresh controls, with the options dialog as their source, because only that
 * call's answer tells whether a section loaded. The log is read at the end, when both layouts have
 * left their messages in it.
 */
#include <gtest/gtest.h>

#include <string>

#include "DataSetSupport.h"
#include "framework/dialogs/ControlLabel.h"
#include "framework/dialogs/ControlSlider.h"
#include "framework/shell/ConfigFileHighDetailDialog.h"
#include "framework/shell/ConfigFileOptionsDialog.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "game/board/OrvanConfigFile.h"
#include "tests/support/TestSupport.h"

namespace {

using OptionsLayouts = data_testing::ShippedConfig;

// A text of "0" counts as missing, just like an empty one.
bool Given(const std::string& text) { return !text.empty() && text != "0"; }

// The order matters: a null image or one without a canvas ends the test before its size is asked
// for.
bool Shows(Image* image) { return image && image->GetCanvas() && image->GetW() > 0 && image->GetH() > 0; }

// The options and high detail layouts through their own readers: every control the options
// dialog adds loads with its image, and the explanation has its text, font and done button.
TEST_F(OptionsLayouts, LoadEveryControlImageFontAndText)
{
    ConfigFileOptionsDialog options("cfg/doptions.cfg", nullptr, false);
    EXPECT_TRUE(options._detailOffered);
    EXPECT_TRUE(Shows(options.GetBackground().GetImage()));
    for (ControlButton* button : {&options._okButton, &options._moreInfoButton}) {
        EXPECT_TRUE(Shows(button->GetImage()));
        EXPECT_EQ(button->GetImage()->GetW() % 4, 0) << "a button is a strip of four frames";
    }
    for (ControlCheckBox* box : {&options._detailBox, &options._fullScreenBox}) {
        EXPECT_TRUE(Shows(box->GetImage()));
        EXPECT_TRUE(Given(box->GetText()));
        EXPECT_NE(box->GetFont(), nullptr);
    }
    // The readers ignore what their controls' loads answer; loading the sections again says it.
    for (const char* section : {"soundsslider", "musicslider"}) {
        // A new slider for each section, so nothing loaded for the first can make the second pass.
        ControlSlider slider;
        EXPECT_TRUE(slider.Load(&options, section)) << section;
        EXPECT_TRUE(slider.GetOrientation()) << section;
    }
    for (const char* section : {"optionslabel", "musiclabel", "soundslabel"}) {
        ControlLabel label;
        EXPECT_TRUE(label.Load(&options, section)) << section;
        EXPECT_NE(label.GetFont(), nullptr) << section;
    }

    ConfigFileHighDetailDialog detail("cfg/dhighdetail.cfg", nullptr, false);
    EXPECT_TRUE(Shows(detail.GetBackground().GetImage()));
    EXPECT_TRUE(Shows(detail._doneImage));
    EXPECT_TRUE(Given(detail._bodyText));
    // Fatal, unlike the checks around it, because the next line calls through the pointer.
    ASSERT_NE(detail._bodyFont, nullptr);
    EXPECT_TRUE(detail._bodyFont->IsOpen());
    EXPECT_GT(detail._bodyDim.w, 0);
    EXPECT_GT(detail._bodyDim.h, 0);
    for (const std::string& line : testing_support::DebugLogLines()) {
        EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
        EXPECT_EQ(line.find("not loaded"), std::string::npos) << line;
    }
}

} // namespace
