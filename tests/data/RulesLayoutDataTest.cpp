/*
 * Checks the rules dialog's layout in two ways. One test compares what the layout reader returns
 * with the raw text of the same config file, then looks at the loaded pictures and fonts; the
 * other hands the reader to a real dialog on the fixture's stage and measures each page as it is
 * shown. Both call LoadPictures on the reader before they touch an image or font.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <SDL_ttf.h>

#include "DataSetSupport.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/shell/ConfigFileRulesDialog.h"
#include "framework/shell/RulesDialog.h"
#include "framework/shell/ShellDialogId.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "tests/support/TestSupport.h"

namespace {

// An entry of 0 counts as absent, just like an empty one.
bool Given(const std::string& text) { return !text.empty() && text != "0"; }

using ShippedRules = data_testing::ShippedStage;

// The rules layout through its own reader: every page the file announces is there with its own
// title, rule and picture frame, and every image and font loads.
TEST_F(ShippedRules, EveryPageHasItsTitleRuleAndPicture)
{
    const data_testing::ConfigText text = data_testing::ReadConfig("cfg/drules.cfg");
    ConfigFileRulesDialog rules("cfg/drules.cfg", nullptr, false);
    rules.LoadPictures();
    const int pages = rules.GetPages();
    // Compared as text, so a count written as 07 would not match 7.
    EXPECT_EQ(std::to_string(pages), text.Get("background", "pages"));
    // Stops here on a bad count, because the frame check further down divides by it.
    ASSERT_GT(pages, 1);
    EXPECT_TRUE(text.Get("page" + std::to_string(pages + 1), "title").empty()) << "no page past the count";
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_TRUE(Given(rules.GetTitle(page)));
        EXPECT_TRUE(Given(rules.GetRule(page)));
        // Looks back at earlier pages only, so each pair is compared once: page 3 against 1 and 2.
        for (int other = 1; other < page; ++other) {
            EXPECT_NE(rules.GetTitle(page), rules.GetTitle(other));
        }
    }
    ASSERT_NE(rules._picturesImage, nullptr);
    // With 5 pages a strip 1000 wide passes as frames of 200; 1001 leaves a remainder of 1.
    EXPECT_EQ(rules._picturesImage->GetW() % pages, 0) << "one whole frame per page";
    for (Image* button : {rules._doneImage, rules._nextImage, rules._prevImage}) {
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetW() % 4, 0) << "a button strip holds four frames";
    }
    ASSERT_NE(rules.GetBackground().GetImage(), nullptr);
    for (Font* font : {rules._titleFont, rules._textFont}) {
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->IsOpen());
    }
    EXPECT_GT(rules._textShadowDepth, 0);
    EXPECT_GT(rules._titleWidth, 0);
    EXPECT_GT(rules._textDim.w, 0);
    EXPECT_GT(rules._textDim.h, 0);
    EXPECT_FALSE(testing_support::DebugLogContains("WARNING"));
}

// Shown in the dialog, every title fits its width and every rule its box, and each page shows
// its own picture frame.
TEST_F(ShippedRules, EveryPageFitsTheBook)
{
    ConfigFileRulesDialog rules("cfg/drules.cfg", nullptr, false);
    rules.LoadPictures();
    DialogAttributes look(nullptr, nullptr, nullptr);
    look.InitImages(rules.GetBackground().GetImage(), nullptr, nullptr, nullptr, nullptr, nullptr);
    look.InitOtherAttributes(0, rules._textShadowDepth);
    auto* book = new RulesDialog(&rules, _stage->GetCast(), DialogIdRules, &look, nullptr);
    book->Show(0, 0, -1, -1, false, 0);
    _stage->DoIt();
    ASSERT_NE(book->GetTitleItem(), nullptr);
    ASSERT_NE(book->GetRuleItem(), nullptr);
    ASSERT_NE(book->GetPictureItem(), nullptr);
    // Multiplied by the line count below: 12 lines of 20 need a box at least 240 high.
    const int lineHeight = rules._textFont->TextDim("Wg").h;
    for (int page = 1; page <= rules.GetPages(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        ASSERT_EQ(book->GetPage(), page);
        // Pages count from 1 and frames from 0, so page 1 shows frame 0.
        EXPECT_EQ(book->GetPictureItem()->GetFrame(), page - 1);
        EXPECT_LE(rules._titleFont->TextDim(book->GetTitleItem()->GetText()).w, rules._titleWidth);
        DialogItem* rule = book->GetRuleItem();
        const int lines = rule->GetTextBoxLineCount();
        EXPECT_GT(lines, 1);
        EXPECT_LE(lines * lineHeight, rules._textDim.h) << lines << " lines";
        for (int line = 0; line < lines; ++line) {
            EXPECT_LE(rule->GetTextBoxLineWidth(line), rules._textDim.w) << "line " << line;
        }
        book->DialogButtonClicked(DialogIdRules, RulesNext, 1);
        _stage->DoIt();
    }
    // The loop presses next on the last page too, so the dialog must stay there and neither run
    // past the count nor wrap to page 1.
    EXPECT_EQ(book->GetPage(), rules.GetPages());
    // Deleted while rules and look, whose addresses it was given, still exist.
    delete book;
}

} // namespace
