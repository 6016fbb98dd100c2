/*
 * Checks the shipped dialog layout files from three sides, with one table of files driving the
 * first three tests. One test opens each file through the resizable dialog reader and builds two
 * real dialogs from it on a stage; the others read the same files as plain sections and keys. From
 * that raw text they load the named pictures and fonts and work out whether each placed element
 * fits its background and each background fits an 800 x 600 screen. The last test looks at the
 * rules file alone, where one picture strip has to match a page count. Small helpers recognise
 * picture keys, split "x,y" values and collect complaints from the debug log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "DataSetSupport.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ConfigFileDialogResizable.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "tests/support/TestSupport.h"

using data_testing::ConfigText;
using data_testing::LoadedImage;

namespace {

// The stock dialogs' layout files, with whether the dialog shows an open animation.
struct Layout {
    // Serves both as the path to open and as the label in failure messages.
    const char* file;
    // Compared in both directions: a missing animation fails where this is true, and an unexpected
    // one fails where it is false.
    bool animated;
};
const Layout kLayouts[] = {
    {"cfg/dplayas.cfg", true},  {"cfg/dentername.cfg", true}, {"cfg/ddelname.cfg", true},
    {"cfg/doptions.cfg", true}, {"cfg/dhighdetail.cfg", false}, {"cfg/drules.cfg", true},
};

// Matches on the end of the key, so "img", "leftimage" and "rulesimgs" all count. The plural needs
// its own entry because "rulesimgs" does not end in "img".
bool IsImageKey(const std::string& key)
{
    for (const char* end : {"img", "image", "imgs"}) {
        const std::string e(end);
        // The length test comes first because the subtraction is unsigned and would wrap for a key
        // shorter than the ending.
        if (key.size() >= e.size() && key.compare(key.size() - e.size(), e.size(), e) == 0) {
            return true;
        }
    }
    return false;
}

// Reads "120,45" as {120, 45}. Text without a comma directly after the first number gives 0 for
// the second, and empty text gives {0, 0}, so a caller that must tell a missing value from zero
// tests the string first.
std::pair<int, int> Pair(const std::string& text)
{
    const char* p = text.c_str();
    char* end = nullptr;
    int a = static_cast<int>(std::strtol(p, &end, 10));
    int b = *end == ',' ? static_cast<int>(std::strtol(end + 1, nullptr, 10)) : 0;
    return {a, b};
}

std::vector<std::string> Complaints()
{
    return testing_support::DebugLogLinesWith({"ERROR", "WARNING", "NOT FOUND"});
}

using ShippedLayouts = data_testing::ShippedStage;

TEST_F(ShippedLayouts, EveryLayoutFileOpensThroughTheResizableReaderWithItsMedia)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.file);
        // The dialogs below are given pointers to this reader and to the local look, so they are
        // destroyed before the loop body ends and both go out of scope.
        ConfigFileDialogResizable reader(layout.file, nullptr, false);
        ASSERT_NE(reader.GetFont(), nullptr);
        EXPECT_TRUE(reader.GetFont()->IsOpen());
        ASSERT_FALSE(reader.GetButtons().empty());
        bool esc = false;
        for (const ConfigButtonRecord* record : reader.GetButtons()) {
            ASSERT_NE(record->image, nullptr);
            EXPECT_GT(record->image->GetW(), 0);
            EXPECT_EQ(record->image->GetW() % 4, 0) << "a button strip holds four frames";
            EXPECT_GT(record->id, 0);
            // Collects over all the buttons, so the check after the loop asks for at least one Esc
            // button and would accept several.
            esc = esc || record->esc;
        }
        EXPECT_TRUE(esc) << "one default button answers Esc";
        ASSERT_NE(reader.GetBackground().GetImage(), nullptr);
        EXPECT_GT(reader.GetBackground().GetImage()->GetW(), 0);
        EXPECT_FALSE(CastMemberDialogResizable::UsesTiles(&reader));
        Image* anim = reader.GetOpenAnim().GetImage();
        EXPECT_EQ(anim != nullptr, layout.animated);
        if (anim) {
            // The strip must divide evenly: 600 pixels in 5 frames gives 120 each, while 602 would
            // leave two pixels over.
            EXPECT_EQ(anim->GetW() % reader.GetOpenAnim().GetFrames(), 0);
        }

        // A whole dialog from the file's own text options, and one on its background.
        DialogAttributes look(reader.GetFont(), reader.GetFont(), nullptr);
        auto* text = new CastMemberDialogResizable(&reader, _stage->GetCast(), 1, &look, nullptr);
        text->Init("layout");
        text->Show(0, 0, -1, -1, false, 0);
        auto* stock = new CastMemberDialogResizable(&reader, _stage->GetCast(), 2, &look, nullptr);
        stock->InitBackground(reader.GetBackground().GetImage(), true);
        stock->InitOpenAnim();
        stock->InitBackground();
        // Runs the stage once with both dialogs in the cast, so the checks below see the state
        // after a pass and not just after construction.
        _stage->DoIt();
        EXPECT_TRUE(text->IsShown());
        EXPECT_EQ(text->GetButtons().size(), reader.GetButtons().size());
        // Clears both dialogs while their reader is still alive, then runs the stage once more so
        // that the next layout starts without them.
        _stage->GetCast()->DestroyCastMembers();
        _stage->DoIt();
    }
    // Read once after the loop, so a complaint logged for any of the layouts fails the test; the
    // message shows only the first one.
    const std::vector<std::string> complaints = Complaints();
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

TEST_F(ShippedLayouts, EveryImageAndFontTheLayoutsNameLoads)
{
    for (const Layout& layout : kLayouts) {
        const ConfigText text = data_testing::ReadConfig(layout.file);
        EXPECT_TRUE(text.problems.empty()) << layout.file << ": " << text.problems.front();
        for (const auto& [section, entries] : text.sections) {
            for (const auto& [key, value] : entries) {
                SCOPED_TRACE(std::string(layout.file) + " [" + section + "] " + key + "=" + value);
                // "tileimage" would pass the suffix test, so it has to be excluded by name.
                if (IsImageKey(key) && key != "tileimage") {
                    LoadedImage image(value);
                    EXPECT_TRUE(image);
                } else if (key == "font") {
                    // The size is fixed at 16, so this proves that the font file opens, not that
                    // the layout's own font size suits it.
                    Font font(value, 16);
                    EXPECT_TRUE(font.IsOpen());
                }
            }
        }
    }
}

// Every element stands on its dialog's background, and every pop-up on the screen.
TEST_F(ShippedLayouts, ElementsFitTheirDialogBackground)
{
    for (const Layout& layout : kLayouts) {
        const ConfigText text = data_testing::ReadConfig(layout.file);
        LoadedImage back(text.Get("background", "img"));
        ASSERT_TRUE(back) << layout.file;
        const int backW = back.surface()->w;
        const int backH = back.surface()->h;
        auto [bx, by] = Pair(text.Get("background", "pos"));
        // Touching the far edge is allowed, since x + width is the first column past the picture:
        // 300 pixels at x 500 ends exactly at 800 and passes, at x 501 it fails.
        EXPECT_TRUE(bx >= 0 && by >= 0 && bx + backW <= 800 && by + backH <= 600) << layout.file;
        for (const auto& [section, entries] : text.sections) {
            const std::string pos = text.Get(section, "pos");
            if (pos.empty() || section == "background") {
                continue;
            }
            SCOPED_TRACE(std::string(layout.file) + " [" + section + "]");
            auto [x, y] = Pair(pos);
            // The size starts from "dim", or else from "width" with the font size as height, and
            // is then widened to cover the element's pictures. A positioned section with none of
            // these keeps width 0 and fails below.
            int w = 0;
            int h = 0;
            if (!text.Get(section, "dim").empty()) {
                std::tie(w, h) = Pair(text.Get(section, "dim"));
            } else if (!text.Get(section, "width").empty()) {
                w = std::atoi(text.Get(section, "width").c_str());
                h = std::atoi(text.Get(section, "fontsize").c_str());
            }
            for (const char* key : {"img", "leftimage"}) {
                const std::string file = text.Get(section, key);
                if (file.empty()) {
                    continue;
                }
                LoadedImage image(file);
                ASSERT_TRUE(image) << file;
                // An opening animation states its own frame count, "img" elsewhere is a strip of
                // four button states, and "leftimage" is a single picture. A 480 pixel "img"
                // therefore counts as 120 wide.
                int frames = section == "openanim" ? std::atoi(text.Get(section, "frames").c_str())
                                                   : (std::string(key) == "img" ? 4 : 1);
                // A missing or unreadable frame count becomes 0 through atoi, so this also guards
                // the division below.
                ASSERT_GT(frames, 0);
                w = std::max(w, image.surface()->w / frames);
                h = std::max(h, image.surface()->h);
            }
            EXPECT_GT(w, 0);
            EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= backW && y + h <= backH)
                << x << "," << y << " " << w << "x" << h << " on " << backW << "x" << backH;
        }
    }
}

TEST_F(ShippedLayouts, TheRulesPagesMatchTheirPictures)
{
    const ConfigText text = data_testing::ReadConfig("cfg/drules.cfg");
    const int pages = std::atoi(text.Get("background", "pages").c_str());
    // Also protects the modulo and the division below, because a missing page count reads as 0.
    ASSERT_GT(pages, 1);
    LoadedImage pictures(text.Get("background", "rulesimgs"));
    ASSERT_TRUE(pictures);
    EXPECT_EQ(pictures.surface()->w % pages, 0);
    LoadedImage back(text.Get("background", "img"));
    auto [px, py] = Pair(text.Get("background", "rulesimgspos"));
    // The strip holds the pages side by side and one is compared at a time: 1200 pixels for 4
    // pages is 300 each, so at x 50 the background must be at least 350 wide.
    EXPECT_LE(px + pictures.surface()->w / pages, back.surface()->w);
    EXPECT_LE(py + pictures.surface()->h, back.surface()->h);
    // Page sections are numbered from 1, so a count of 4 requires page1 to page4, each with a
    // title and a rule.
    for (int page = 1; page <= pages; ++page) {
        const std::string section = "page" + std::to_string(page);
        EXPECT_FALSE(text.Get(section, "title").empty()) << section;
        EXPECT_FALSE(text.Get(section, "rule").empty()) << section;
    }
}

} // namespace
