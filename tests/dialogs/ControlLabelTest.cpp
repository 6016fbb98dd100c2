/*
 * Tests how labels, check boxes, radio buttons, text inputs, text boxes and sliders turn a
 * configuration section into an item on a dialog. A typical test writes a section with Layout, has
 * the control Load it, makes a dialog with NewDialog and calls AddTo, then inspects the item or
 * drives it with simulated mouse and keys. In the label fixture a registered skin factory supplies
 * a house style, so a value can come from the section, from that style or from the control's own
 * default. Clicks and drags are checked through _listener.log, rejected values through the debug
 * log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/dialogs/ControlLabel.h"
#include "framework/dialogs/ControlSlider.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/Skin.h"
#include "framework/dialogs/SkinFactory.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "tests/dialogs/ControlTestSupport.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using namespace dialog_support;
using testing_support::DebugLogContains;
using testing_support::WriteFile;

namespace {

using Log = std::vector<std::string>;

// Skins whose house style is the test's own "cfg/skin.cfg".
class HouseSkin : public Skin {
public:
    explicit HouseSkin(ConfigFile* config) : _config(config) {}
    ConfigFile* GetConfigFile() override { return _config; }

private:
    ConfigFile* _config;
};

// Hands out skins that borrow the factory's ConfigFile by raw pointer, so config has to outlive
// the skins made from it.
class HouseStyle : public SkinFactory {
public:
    Skin* CreateSkin(int, ConfigFile*) override { return new HouseSkin(config.get()); }
    std::unique_ptr<ConfigFile> config;
};

class ControlLabelTest : public ControlTest {
protected:
    void SetUp() override
    {
        // The base fixture comes up first, then the file is written, then it is opened, and the
        // factory is registered last. Registered earlier, it could hand out a skin whose
        // configuration pointer is still null.
        ControlTest::SetUp();
        std::filesystem::create_directories("cfg");
        WriteFile("cfg/skin.cfg", "[controllabel]\njustify=1\nfont=" + FontPath() +
                                      "\nfontsize=20\nfontstyle=1\ncol=255,0,0\nshadowdepth=3\nshadowcol=1,2,3\n");
        _house.config = std::make_unique<ConfigFile>("cfg/skin.cfg", false, true, false);
        SkinFactory::Register(&_house);
    }
    void TearDown() override
    {
        // The registry was given the address of a member of this fixture, so the factory is taken
        // out before the fixture goes away. A test may already have unregistered it itself; this
        // call then runs a second time for the same factory.
        SkinFactory::Unregister(&_house);
        ControlTest::TearDown();
    }

    // Pixels of the item's paint that are near the colour.
    int PixelsNear(DialogItem* item, const Color& color)
    {
        _dialog->SetCanvasForTest(300, 100);
        Canvas* canvas = _dialog->GetCanvas();
        // Refilling with grey wipes what an earlier call painted, so each count belongs to one
        // item. Grey differs from the pure red and blue the tests look for by 127 or 128 in every
        // channel, well beyond the tolerance of 40, so bare background is not counted.
        canvas->FillRect(Rectangle(0, 0, 300, 100), Color(128, 128, 128, 255));
        item->SetDirty();
        item->Paint(canvas, 0, 0, true);
        int count = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 300; ++x) {
                if (testing_support::ColorsNear(testing_support::PixelAt(canvas->GetSurface(), x, y), color, 40)) {
                    ++count;
                }
            }
        }
        return count;
    }

    HouseStyle _house;
};

TEST_F(ControlLabelTest, LabelsTakeTheHouseStyleAndTheirSectionOverridesOnlyWhatItNames)
{
    // The first section names just its text and place, so its colour, justification, shadow and
    // font have to come from the skin. The second replaces colour, shadow depth and size but not
    // justify, which therefore stays 1.
    ConfigFile* file = Layout("[plain]\nstr=Hello\npos=10,5\n"
                              "[own]\nstr=Blue\npos=10,40\ncol=0,0,255\nshadowdepth=0\ndim=120,40\n");
    ControlLabel plain;
    ASSERT_TRUE(plain.Load(file, "plain"));
    EXPECT_EQ(plain.GetColor(), Color(255, 0, 0, 255));
    EXPECT_EQ(plain.GetJustify(), 1);
    EXPECT_EQ(plain.GetShadowDepth(), 3);
    EXPECT_EQ(plain.GetShadowColor(), Color(1, 2, 3, 255));
    // Neither the section nor the house style names dim, so 40 by 15 is what the control itself
    // starts with.
    EXPECT_EQ(plain.GetDim(), Dimension(40, 15));
    ASSERT_NE(plain.GetFont(), nullptr);
    // Comparing heights with a font opened at 20 shows that the house fontsize was applied, not
    // just the font's path.
    EXPECT_EQ(plain.GetFont()->GetH(), Font(FontPath(), 20).GetH());

    ControlLabel own;
    ASSERT_TRUE(own.Load(file, "own"));
    EXPECT_EQ(own.GetColor(), Color(0, 0, 255, 255));
    EXPECT_EQ(own.GetShadowDepth(), 0);
    EXPECT_EQ(own.GetJustify(), 1);
    EXPECT_EQ(own.GetDim(), Dimension(120, 40));

    NewDialog();
    plain.AddTo(_dialog.get());
    DialogItem* item = plain.GetItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetKind(), ItemText);
    EXPECT_EQ(item->GetText(), "Hello");
    EXPECT_EQ(item->GetX(), 10);
    EXPECT_EQ(item->GetY(), 5);
    EXPECT_EQ(item->GetFont(), plain.GetFont());
    // The exact number of coloured pixels depends on the font, so the test asks for more than 20
    // instead of a fixed count.
    EXPECT_GT(PixelsNear(item, Color(255, 0, 0, 255)), 20);
    own.AddTo(_dialog.get());
    // A single red pixel here would mean that the house colour was still used although the section
    // names its own.
    EXPECT_EQ(PixelsNear(own.GetItem(), Color(255, 0, 0, 255)), 0);
    EXPECT_GT(PixelsNear(own.GetItem(), Color(0, 0, 255, 255)), 20);
}

TEST_F(ControlLabelTest, CheckBoxesAndRadioButtonsAreDrawnInTheHouseColour)
{
    // The box pictures are green, so the red pixels counted below can come from the text alone.
    // Neither section names a colour.
    std::string strip = WriteStrip("box", 16, 16, {Green, Green, Green, Green});
    ConfigFile* file = Layout("[c]\nstr=Sound\nimg=" + strip + "\n[r]\nstr=Fast\nsubid=4\n");
    ControlCheckBox check;
    ASSERT_TRUE(check.Load(file, "c"));
    ControlRadio radio;
    ASSERT_TRUE(radio.Load(file, "r"));
    NewDialog();
    check.AddTo(_dialog.get());
    radio.AddTo(_dialog.get());
    ASSERT_NE(check.GetItem(), nullptr);
    ASSERT_NE(radio.GetItem(), nullptr);
    EXPECT_GT(PixelsNear(check.GetItem(), Color(255, 0, 0, 255)), 20);
    EXPECT_GT(PixelsNear(radio.GetItem(), Color(255, 0, 0, 255)), 20);
    // Added without a group, the button takes its value from subid.
    EXPECT_EQ(radio.GetItem()->GetValue(), 4);
}

// Without "str" the label says so and shows the word "empty"; without any font it makes no
// item; bad values keep what the house style gave.
TEST_F(ControlLabelTest, MissingAndBadKeysKeepTheDefaults)
{
    ConfigFile* file = Layout("[bare]\npos=3,4\n[bad]\nstr=x\ncol=1,2\njustify=left\ndim=wide\n"
                              "font=fonts/none.ttf\n");
    ControlLabel bare;
    // A false result reports the missing text but does not stop the control: AddTo below still
    // makes an item from it.
    EXPECT_FALSE(bare.Load(file, "bare"));
    NewDialog();
    bare.AddTo(_dialog.get());
    ASSERT_NE(bare.GetItem(), nullptr);
    EXPECT_EQ(bare.GetItem()->GetText(), "empty");

    ControlLabel bad;
    EXPECT_TRUE(bad.Load(file, "bad"));
    // Each bad value falls back on its own: two numbers are no colour and "left" is no number, so
    // red and 1 remain from the house style, while dim returns to the control's 40 by 15 because
    // the style does not name it.
    EXPECT_EQ(bad.GetColor(), Color(255, 0, 0, 255));
    EXPECT_EQ(bad.GetJustify(), 1);
    EXPECT_EQ(bad.GetDim(), Dimension(40, 15));
    EXPECT_NE(bad.GetFont(), nullptr);
    EXPECT_TRUE(DebugLogContains("bad/col does not represent a Color"));
    EXPECT_TRUE(DebugLogContains("bad/justify \"left\" is no number"));
    EXPECT_TRUE(DebugLogContains("bad/dim does not represent a Point"));
    EXPECT_TRUE(DebugLogContains("bad/font names a font that does not open"));

    // The house style has to go first, or its font would reach the label that is meant to have
    // none. The factory registered in its place gives skins with a null configuration.
    SkinFactory::Unregister(&_house);
    ControlLabel fontless;
    WriteFile("nofont.cfg", "[l]\nstr=Hi\n");
    ConfigFile nofont("nofont.cfg", false, true, false);
    // The shared configuration of this process may name a font; this one must not have any.
    class NoStyle : public SkinFactory {
    public:
        Skin* CreateSkin(int, ConfigFile*) override { return new HouseSkin(nullptr); }
    } noStyle;
    SkinFactory::Register(&noStyle);
    EXPECT_TRUE(fontless.Load(&nofont, "l"));
    // noStyle is a local object, so it is unregistered as soon as Load is done and well before it
    // goes out of scope.
    SkinFactory::Unregister(&noStyle);
    EXPECT_EQ(fontless.GetFont(), nullptr);
    fontless.AddTo(_dialog.get());
    // Load succeeded because the text is there; the lack of a font shows up only now, as a null
    // item.
    EXPECT_EQ(fontless.GetItem(), nullptr);
}

TEST_F(ControlLabelTest, ACheckBoxStartsAsToldAndReportsItsClicks)
{
    std::string strip = WriteStrip("box", 16, 16, {Red, Green, Blue, Yellow});
    ControlCheckBox check;
    ASSERT_TRUE(check.Load(Layout("[c]\nstr=Music\nid=4\npos=20,20\nimg=" + strip + "\n"), "c"));
    NewDialog();
    check.AddTo(_dialog.get());
    DialogItem* plain = check.GetItem();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetKind(), ItemCheckBox);
    EXPECT_EQ(plain->GetID(), 4);
    EXPECT_FALSE(plain->IsChecked());
    EXPECT_FALSE(plain->ImmediateAction());

    // Adding the same control again makes a second item and GetItem moves on to it. The id passed
    // here, 21, wins over the section's 4.
    check.AddTo(_dialog.get(), 21, true, true);
    DialogItem* item = check.GetItem();
    ASSERT_NE(item, plain);
    EXPECT_EQ(item->GetID(), 21);
    EXPECT_TRUE(item->IsChecked());
    // Both items stand at 20,20. Hiding the first keeps it from competing for the click that is
    // meant for the second.
    plain->SetVisible(false);
    ShowAndSettle(_dialog.get());
    // Four pixels in from the corner is inside the 16 by 16 box picture.
    Click(ScreenX(_dialog.get(), item) + 4, ScreenY(_dialog.get(), item) + 4);
    EXPECT_FALSE(item->IsChecked());
    // One entry is expected: item 21 with the value 0, since the click unchecked a box that
    // started checked.
    EXPECT_EQ(_listener.log, (Log{"set 21 0 0"}));
}

TEST_F(ControlLabelTest, ARadioButtonKeepsTheGroupItWasAddedWith)
{
    std::string strip = WriteStrip("dot", 16, 16, {Red, Green, Blue, Yellow});
    // The sections give different ids and the same subid, the reverse of what the dialog passes
    // below. The buttons can exclude each other only if the passed id replaces the section's.
    ConfigFile* file = Layout("[a]\nstr=One\nid=1\nsubid=7\npos=10,10\nimg=" + strip + "\n"
                              "[b]\nstr=Two\nid=2\nsubid=7\npos=10,40\nimg=" + strip + "\n");
    ControlRadio one;
    ControlRadio two;
    ASSERT_TRUE(one.Load(file, "a"));
    ASSERT_TRUE(two.Load(file, "b"));
    EXPECT_EQ(one.GetGroup(), 7);
    NewDialog();
    // Radio buttons of one id are one group; the group the dialog gives is each one's value.
    one.AddTo(_dialog.get(), 30, 1, true, false);
    two.AddTo(_dialog.get(), 30, 2, false, false);
    EXPECT_EQ(one.GetGroup(), 1);
    EXPECT_EQ(two.GetItem()->GetValue(), 2);
    EXPECT_EQ(one.GetId(), 30);
    ASSERT_NE(one.GetItem(), nullptr);
    EXPECT_EQ(one.GetItem()->GetKind(), ItemRadioButton);
    EXPECT_TRUE(one.GetItem()->IsChecked());
    ShowAndSettle(_dialog.get());
    // The boxes are 16 high and start 30 apart, so the click meets the second button alone.
    // Checking it has to uncheck the first, as both now have id 30.
    Click(ScreenX(_dialog.get(), two.GetItem()) + 4, ScreenY(_dialog.get(), two.GetItem()) + 4);
    EXPECT_TRUE(two.GetItem()->IsChecked());
    EXPECT_FALSE(one.GetItem()->IsChecked());
}

// Without an id the input is item 6; its text is col on backcol, and typing fills it up to
// its limit.
TEST_F(ControlLabelTest, ATextInputTakesTypedTextUpToItsLimit)
{
    ControlInput input;
    ASSERT_TRUE(input.Load(Layout("[i]\nstr=ab\npos=10,10\ndim=200,30\ncol=0,255,0\nbackcol=0,0,99\nlimit=4\n"),
                           "i"));
    EXPECT_EQ(input.GetId(), 6);
    EXPECT_EQ(input.GetColor(), Color(0, 255, 0, 255));
    EXPECT_EQ(input.GetBackColor(), Color(0, 0, 99, 255));
    NewDialog();
    input.AddTo(_dialog.get());
    DialogItem* item = input.GetItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetKind(), ItemTextInput);
    EXPECT_EQ(item->GetID(), 6);
    EXPECT_EQ(item->GetMaxChars(), 4);
    EXPECT_EQ(item->GetBoxSize(), Dimension(200, 30));
    EXPECT_EQ(_dialog->GetTextInputItem(), item);
    ShowAndSettle(_dialog.get());
    // The text starts as "ab" with room for two more: c makes it "abc", d makes it "abcd", and e
    // is dropped because the limit of 4 is reached.
    for (char c : std::string("cde")) {
        Key(static_cast<SDLKey>(c), static_cast<unsigned short>(c));
        Frame();
    }
    EXPECT_EQ(item->GetText(), "abcd");

    ControlInput bad;
    // A negative limit and a colour of one number are both refused, which leaves 12 characters and
    // black.
    bad.Load(Layout("[i]\nlimit=-3\nbackcol=9\n"), "i");
    EXPECT_EQ(bad.GetLimit(), 12);
    EXPECT_EQ(bad.GetBackColor(), Color(0, 0, 0, 255));
    EXPECT_TRUE(DebugLogContains("i/limit -3 is below 0, keeps 12"));
}

TEST_F(ControlLabelTest, ATextBoxWrapsItsTextIntoItsBox)
{
    ControlTextBox box;
    ASSERT_TRUE(box.Load(Layout("[t]\nstr=one two three four five six seven\ndim=90,200\npos=5,5\n"), "t"));
    NewDialog();
    box.AddTo(_dialog.get());
    DialogItem* item = box.GetItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetKind(), ItemTextBox);
    EXPECT_EQ(item->GetText(), "one two three four five six seven");
    // The width of 90 forces the sentence onto several lines, yet GetText above returns it without
    // added breaks. The exact line count depends on the font, so only more than one is asked for.
    EXPECT_GT(item->GetTextBoxLineCount(), 1);
    item->SetText("short");
    EXPECT_EQ(item->GetText(), "short");
    // SetText has to wrap afresh; a count kept from the long text would still be above 1.
    EXPECT_EQ(item->GetTextBoxLineCount(), 1);
}

class SliderTest : public ControlTest {
protected:
    // A track of 100 x 10 and a knob of the given width.
    bool Load(int knobWidth, const std::string& extra = "orientation=1\n")
    {
        std::string left = WriteStrip("left", 100, 10, {Red});
        std::string right = WriteStrip("right", 100, 10, {Blue});
        std::string knob = WriteStrip("knob", knobWidth, 10, {Yellow});
        return _slider.Load(Layout("[s]\npos=20,30\nid=3\nleftimage=" + left + "\nrightimage=" + right +
                                   "\nknobimage=" + knob + "\n" + extra),
                            "s");
    }
    // Presses 5 pixels in from the item's left edge at half the height of a 10 pixel track, then
    // moves and releases. dx counts from the left edge, not from the point of the press.
    void Drag(DialogItem* item, int dx)
    {
        int x = ScreenX(_dialog.get(), item);
        int y = ScreenY(_dialog.get(), item) + 5;
        _stage->MouseDown(x + 5, y, 1);
        _stage->MouseDrag(x + dx, y);
        _stage->MouseUp(x + dx, y, 1);
        Frame();
    }

    ControlSlider _slider;
};

TEST_F(SliderTest, ASliderStartsAtFiftyOrAtItsValueAndReportsWhereItIsDragged)
{
    ASSERT_TRUE(Load(10));
    EXPECT_TRUE(_slider.GetOrientation());
    NewDialog();
    _slider.AddTo(_dialog.get());
    ASSERT_NE(_slider.GetItem(), nullptr);
    EXPECT_EQ(_slider.GetItem()->GetKind(), ItemSlider);
    EXPECT_EQ(_slider.GetItem()->GetSliderValue(), 50);
    // The next AddTo puts a second slider on the same spot, so the first is hidden to leave the
    // drag to the new one.
    _slider.GetItem()->SetVisible(false);

    _slider.AddTo(_dialog.get(), 8, 70);
    DialogItem* item = _slider.GetItem();
    EXPECT_EQ(item->GetSliderValue(), 70);
    EXPECT_EQ(item->GetID(), 8);
    ShowAndSettle(_dialog.get());
    Drag(item, 50);
    // A 10 wide knob on a 100 wide track has 90 pixels to travel. Centred on the pointer at 50 its
    // left edge is at 45, and 45 of 90 is 50 percent.
    EXPECT_EQ(item->GetSliderValue(), 50);
    ASSERT_FALSE(_listener.log.empty());
    // The drag may report values on its way, so just the last entry is compared.
    EXPECT_EQ(_listener.log.back(), "set 8 50 0");
}

// A knob that fills its track cannot move: the slider says so, and dragging it neither divides
// by the empty range nor leaves 0 to 100.
TEST_F(SliderTest, AKnobAsWideAsItsTrackWarnsAndStaysInRange)
{
    // 100 leaves a travel of 0 and 140 a travel of -40, so both the zero and the negative range
    // are covered.
    for (int knob : {100, 140}) {
        SCOPED_TRACE(knob);
        ControlSlider slider;
        std::string left = WriteStrip("left", 100, 10, {Red});
        std::string wide = WriteStrip("wide" + std::to_string(knob), knob, 10, {Yellow});
        ASSERT_TRUE(slider.Load(Layout("[s]\norientation=1\nleftimage=" + left + "\nknobimage=" + wide + "\n"), "s"));
        // The width is part of the message, so the warning from the first pass cannot satisfy the
        // second.
        EXPECT_TRUE(DebugLogContains("a knob of " + std::to_string(knob) + " on a track of 100 cannot move"));
        NewDialog();
        slider.AddTo(_dialog.get(), 3, 70);
        DialogItem* item = slider.GetItem();
        ASSERT_NE(item, nullptr);
        ShowAndSettle(_dialog.get());
        Drag(item, 60);
        EXPECT_GE(item->GetSliderValue(), 0);
        EXPECT_LE(item->GetSliderValue(), 100);
        // The dialog is detached and one frame run before the slider of this pass is destroyed and
        // the next pass makes its own dialog.
        _dialog->DetachDialog();
        Frame();
    }
}

TEST_F(SliderTest, WithoutALeftImageThereIsNoSlider)
{
    ControlSlider slider;
    // The section does not name orientation either, so the same failed Load also shows that its
    // default is false.
    EXPECT_FALSE(slider.Load(Layout("[s]\nleftimage=gone.gif\n"), "s"));
    EXPECT_FALSE(slider.GetOrientation());
    slider.AddTo(NewDialog());
    EXPECT_EQ(slider.GetItem(), nullptr);
}

// The loading thread reads labels while the main thread does: both go through the one shared
// skin configuration.
TEST(ControlLabelThreadTest, LabelsLoadOnTwoThreadsAtOnce)
{
    // Written once before the second thread starts; from then on the file is only read. The
    // section names its own colour, so the expected value does not depend on any skin.
    WriteFile("labels.cfg", "[l]\nstr=Hi\ncol=1,2,3\n");
    auto load = [] {
        // Each thread opens its own ConfigFile, so the section being read is not shared between
        // them.
        ConfigFile file("labels.cfg", false, true, false);
        // Fifty rounds on both threads make it likely that their loads overlap.
        for (int i = 0; i < 50; ++i) {
            ControlLabel label;
            EXPECT_TRUE(label.Load(&file, "l"));
            EXPECT_EQ(label.GetColor(), Color(1, 2, 3, 255));
        }
    };
    std::thread other(load);
    load();
    other.join();
}

} // namespace
