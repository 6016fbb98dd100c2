/*
 * Checks the colour, point, dimension and rectangle value types, mostly with tables whose rows
 * hold a label or inputs and the numbers expected back. A loop walks each table, so a new case is
 * normally one more row. Many rows build their result while the table is being initialised, and
 * the loop then only compares. The tests share no fixture or global state, only two helpers that
 * compare a colour or a rectangle field by field. Rectangles also carry a DirtyRectLife counter
 * that is not part of their value, so its rules are checked separately from the coordinates.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/geometry/Color.h"
#include "framework/geometry/Dimension.h"
#include "framework/geometry/Point.h"
#include "framework/geometry/Rectangle.h"
#include "tests/support/CasePrinting.h"

namespace {

// Uses EXPECT rather than ASSERT so that one wrong channel does not hide the others. A failure is
// reported at a line in this helper, so the text in what is the only hint to the table row that
// caused it.
void ExpectColor(const Color& c, int r, int g, int b, int a, const std::string& what)
{
    EXPECT_EQ(c.r, r) << what;
    EXPECT_EQ(c.g, g) << what;
    EXPECT_EQ(c.b, b) << what;
    EXPECT_EQ(c.a, a) << what;
}

// Compares position and size only. DirtyRectLife is left out on purpose of the comparison, so a
// test that cares about it must check it itself. The expected values are plain ints, while the
// rectangle may have narrowed what it was given.
void ExpectRect(const Rectangle& r, int x, int y, int w, int h, const std::string& what)
{
    EXPECT_EQ(r.x, x) << what;
    EXPECT_EQ(r.y, y) << what;
    EXPECT_EQ(r.w, w) << what;
    EXPECT_EQ(r.h, h) << what;
}

} // namespace

// Alpha follows a different rule per operator: += and -= treat it as a fourth channel, while
// scaling by a colour or a positive int and the bitwise operators keep the left side's alpha.
// Multiplying by 0 or dividing by 0 or -1 clears alpha as well.
TEST(Color, CompoundOperatorsSaturateWrapAndKeepAlphaAsDocumented)
{
    struct Case {
        const char* what;
        Color start;
        // The operator is stored as a callable because the rows differ in both operator and
        // operand type, colour or int.
        std::function<void(Color&)> apply;
        int r, g, b, a;
    };
    // Two rows worked out: 250 + 10 = 260 is held at 255, and 100 * 128 / 255 = 50.2 is cut to 50.
    // In the INT_MAX row a channel of 0 must stay 0 while 1 and 2 reach 255, so the product has to
    // be limited without overflowing an int.
    const std::vector<Case> cases = {
        {"+= saturates every channel", Color(250, 10, 10, 250), [](Color& c) { c += Color(10, 10, 10, 10); }, 255, 20, 20, 255},
        {"-= floors every channel at 0", Color(10, 30, 10, 200), [](Color& c) { c -= Color(20, 20, 20, 255); }, 0, 10, 0, 0},
        {"*= colour scales by /255", Color(100, 100, 100, 100), [](Color& c) { c *= Color(128, 255, 0, 9); }, 50, 100, 0, 100},
        {"*= int multiplies, alpha kept", Color(20, 1, 2, 77), [](Color& c) { c *= 3; }, 60, 3, 6, 77},
        {"*= int saturates at 255", Color(200, 1, 2, 77), [](Color& c) { c *= 2; }, 255, 2, 4, 77},
        {"*= huge int saturates", Color(1, 0, 2, 9), [](Color& c) { c *= INT_MAX; }, 255, 0, 255, 9},
        {"*= 0 clears all four", Color(200, 1, 2, 77), [](Color& c) { c *= 0; }, 0, 0, 0, 0},
        {"/= int drops the remainder", Color(200, 7, 3, 77), [](Color& c) { c /= 2; }, 100, 3, 1, 77},
        {"/= -1 clears all four", Color(200, 1, 2, 77), [](Color& c) { c /= -1; }, 0, 0, 0, 0},
        {"/= 0 clears all four", Color(200, 1, 2, 77), [](Color& c) { c /= 0; }, 0, 0, 0, 0},
        {"|= on colour only", Color(0x0F, 0x10, 0x00, 1), [](Color& c) { c |= Color(0xF0, 0x01, 0x00, 2); }, 0xFF, 0x11, 0x00, 1},
        {"&= on colour only", Color(0x3C, 0xFF, 0x00, 1), [](Color& c) { c &= Color(0x0F, 0x81, 0xFF, 2); }, 0x0C, 0x81, 0x00, 1},
        {"^= on colour only", Color(0x3C, 0xFF, 0x00, 1), [](Color& c) { c ^= Color(0x0F, 0x81, 0xFF, 2); }, 0x33, 0x7E, 0xFF, 1},
    };
    for (const Case& test : cases) {
        // The row is const, so the operator works on a copy of its start colour.
        Color c(test.start);
        test.apply(c);
        ExpectColor(c, test.r, test.g, test.b, test.a, test.what);
    }
}

// Uses the compound operators as the reference for the free ones, so this test proves agreement
// only; the actual numbers are pinned by the compound operator table.
TEST(Color, FreeOperatorsMatchCompoundOnesAndLeaveOperandsAlone)
{
    const Color left(120, 60, 30, 200);
    const Color right(200, 10, 0x0F, 100);
    struct Case {
        const char* what;
        Color result;
        std::function<void(Color&)> compound;
    };
    // The free operators run here, while the table is built, and the compound ones later in the
    // loop. The lambdas capture right by reference, which is fine because it outlives the table.
    const std::vector<Case> cases = {
        {"+", left + right, [&](Color& c) { c += right; }},
        {"-", left - right, [&](Color& c) { c -= right; }},
        {"* colour", left * right, [&](Color& c) { c *= right; }},
        {"* int", left * 3, [](Color& c) { c *= 3; }},
        {"/ int", left / 7, [](Color& c) { c /= 7; }},
        {"|", left | right, [&](Color& c) { c |= right; }},
        {"&", left & right, [&](Color& c) { c &= right; }},
        {"^", left ^ right, [&](Color& c) { c ^= right; }},
    };
    for (const Case& test : cases) {
        Color expected(left);
        test.compound(expected);
        EXPECT_EQ(test.result, expected) << test.what;
    }
    // Both operands are compared with their starting values after the whole table has run, so an
    // operator that changed an operand through a cast or an alias would show up here.
    ExpectColor(left, 120, 60, 30, 200, "left operand");
    ExpectColor(right, 200, 10, 0x0F, 100, "right operand");
    // Complement is 255 minus the channel: 255 - 120 = 135, 255 - 60 = 195, 255 - 30 = 225. Alpha
    // stays at 200 instead of becoming 55.
    ExpectColor(~left, 135, 195, 225, 200, "~ complements the colour, keeps alpha");
}

// There are two notions of sameness: Equals looks at red, green and blue, while == and != also
// look at alpha. Swapping one for the other changes the answer for colours that differ only in
// transparency.
TEST(Color, EqualsIgnoresAlphaButEqualityOperatorDoesNot)
{
    Color opaque(1, 2, 3, 255);
    Color clear(1, 2, 3, 0);
    EXPECT_TRUE(opaque.Equals(clear));
    EXPECT_FALSE(opaque == clear);
    EXPECT_TRUE(opaque != clear);
    EXPECT_FALSE(opaque.Equals(Color(1, 2, 4, 255)));
    // Leaving out the fourth argument gives alpha 255, which is why this matches the opaque
    // colour.
    EXPECT_TRUE(opaque == Color(1, 2, 3));
}

TEST(Color, NamedColoursAreOpaqueMixesOfTheirIntensities)
{
    struct Case {
        const char* what;
        Color color;
        int r, g, b;
    };
    // The Light mixes take two numbers: the first goes into all three channels and the second is
    // added to the lit ones, so LightRed(0x40, 0x80) has red 0x40 + 0x80 = 0xC0 and 0x40
    // elsewhere. The Dark names do not darken anything: DarkRed(100) is simply red 100.
    const std::vector<Case> cases = {
        {"Red", Color::Red(7), 7, 0, 0},
        {"Green", Color::Green(7), 0, 7, 0},
        {"Blue", Color::Blue(7), 0, 0, 7},
        {"Yellow", Color::Yellow(200), 200, 200, 0},
        {"Cyan", Color::Cyan(9), 0, 9, 9},
        {"Magenta", Color::Magenta(9), 9, 0, 9},
        {"White", Color::White(9), 9, 9, 9},
        {"DarkRed", Color::DarkRed(100), 100, 0, 0},
        {"DarkGreen", Color::DarkGreen(100), 0, 100, 0},
        {"DarkBlue", Color::DarkBlue(100), 0, 0, 100},
        {"DarkYellow", Color::DarkYellow(100), 100, 100, 0},
        {"DarkCyan", Color::DarkCyan(100), 0, 100, 100},
        {"DarkMagenta", Color::DarkMagenta(100), 100, 0, 100},
        {"LightGray", Color::LightGray(50), 50, 50, 50},
        {"DarkGray", Color::DarkGray(50), 50, 50, 50},
        {"Black(0)", Color::Black(0), 0, 0, 0},
        {"Black(255) is white", Color::Black(255), 255, 255, 255},
        {"LightRed", Color::LightRed(0x40, 0x80), 0xC0, 0x40, 0x40},
        {"LightGreen", Color::LightGreen(0x40, 0x80), 0x40, 0xC0, 0x40},
        {"LightBlue", Color::LightBlue(0x40, 0x80), 0x40, 0x40, 0xC0},
        {"LightYellow", Color::LightYellow(0x40, 0x80), 0xC0, 0xC0, 0x40},
        {"LightCyan", Color::LightCyan(0x40, 0x80), 0x40, 0xC0, 0xC0},
        {"LightMagenta", Color::LightMagenta(0x40, 0x80), 0xC0, 0x40, 0xC0},
        {"Red()", Color::Red(), 255, 0, 0},
        {"Black()", Color::Black(), 0, 0, 0},
    };
    for (const Case& test : cases)
        ExpectColor(test.color, test.r, test.g, test.b, 255, test.what);
}

TEST(Color, SdlViewsCarryAlphaInTheFourthByteAndWriteThrough)
{
    Color c(10, 20, 30, 40);
    // Converting to SDL_Color by value makes a copy, with alpha carried in the field SDL calls
    // unused.
    SDL_Color value = c;
    EXPECT_EQ(value.r, 10);
    EXPECT_EQ(value.g, 20);
    EXPECT_EQ(value.b, 30);
    EXPECT_EQ(value.unused, 40);

    // Converting to a pointer gives a view of the same storage instead, so the writes below must
    // appear in c itself.
    SDL_Color* view = c;
    view->g = 99;
    view->unused = 7;
    ExpectColor(c, 10, 99, 30, 7, "written through the view");

    // R() hands back a reference and can be assigned to, which the test confirms through the
    // matching getter.
    c.R() = 1;
    c.SetB(2);
    EXPECT_EQ(c.GetR(), 1);
    EXPECT_EQ(c.GetB(), 2);
}

TEST(Point, ArithmeticTable)
{
    struct Case {
        const char* what;
        Point result;
        int x, y;
    };
    Point p(7, 9);
    // Division has three special rules. It truncates towards zero, so -7 / 2 is -3 and not -4.
    // Dividing by 0 returns the point unchanged. INT_MIN / -1 has no int result and would be
    // undefined in C++, so x is expected to stay INT_MIN while y still becomes -4.
    const std::vector<Case> cases = {
        {"Move", Point(7, 9).Move(-2, 3), 5, 12},
        {"Add", Point(7, 9).Add(Point(1, 2)), 8, 11},
        {"Subtract", Point(7, 9).Subtract(Point(1, 2)), 6, 7},
        {"Scale", Point(7, 9).Scale(-2), -14, -18},
        {"+=", Point(7, 9) += Point(3, 3), 10, 12},
        {"-=", Point(7, 9) -= Point(3, 3), 4, 6},
        {"*=", Point(7, 9) *= 3, 21, 27},
        {"/= divides both, truncating", Point(7, 9) /= 2, 3, 4},
        {"/ truncates towards zero", Point(-7, 9) / 2, -3, 4},
        {"/ 0 leaves the point", Point(-7, 9) / 0, -7, 9},
        {"/ -1 of INT_MIN stays defined", Point(INT_MIN, 4) / -1, INT_MIN, -4},
        {"unary -", -p, -7, -9},
        {"unary +", +p, 7, 9},
        {"+", p + Point(1, -1), 8, 8},
        {"-", p - Point(1, -1), 6, 10},
        {"* n", p * 2, 14, 18},
        {"n *", 2 * p, 14, 18},
        {"Set", Point().Set(4, 5), 4, 5},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.result.x, test.x) << test.what;
        EXPECT_EQ(test.result.y, test.y) << test.what;
    }
    // The unary and binary rows used p as an operand, so it must still hold its first value. The
    // two inequalities differ in one coordinate each, which shows that == looks at both.
    EXPECT_EQ(p, Point(7, 9));
    EXPECT_NE(p, Point(7, 8));
    EXPECT_NE(p, Point(6, 9));
}

TEST(Dimension, ShapeAndEmptiness)
{
    struct Case {
        int w, h, shape;
        bool empty;
    };
    // Emptiness is decided before the sides are compared: -3 by -3 has equal sides but counts as
    // Empty, not Square. One side of zero is enough to make the whole dimension empty.
    const std::vector<Case> cases = {
        {0, 5, Dimension::Empty, true},
        {5, 0, Dimension::Empty, true},
        {-3, -3, Dimension::Empty, true},
        {6, 5, Dimension::Wide, false},
        {5, 6, Dimension::Tall, false},
        {5, 5, Dimension::Square, false},
    };
    for (const Case& test : cases) {
        Dimension d(test.w, test.h);
        EXPECT_EQ(d.Shape(), test.shape) << test.w << "x" << test.h;
        EXPECT_EQ(d.IsEmpty(), test.empty) << test.w << "x" << test.h;
    }
    Dimension d(1, 2);
    d = Dimension(3, 4);
    EXPECT_EQ(d, Dimension(3, 4));
    EXPECT_NE(d, Dimension(3, 5));
    // Set can be chained, and the Copy that follows overwrites both of its values.
    EXPECT_EQ(d.Set(5, 6).Copy(Dimension(7, 8)), Dimension(7, 8));
}

// Follows DirtyRectLife through each way of making or filling a rectangle. A new one starts at 2,
// the copy constructor takes over the source's life, and assignment copies the coordinates but
// leaves the target's life alone.
TEST(Rectangle, ConstructionAndLifeRules)
{
    Rectangle r(1, 2, 3, 4);
    EXPECT_EQ(r.DirtyRectLife, 2);
    // Moves the life away from its starting value of 2, so that a copied life can be told from a
    // fresh one in the checks below.
    r.DirtyRectLife = 1;

    Rectangle copy(r);
    EXPECT_EQ(copy.DirtyRectLife, 1) << "copy constructor copies the life";

    Rectangle assigned(9, 9, 9, 9);
    assigned = r;
    ExpectRect(assigned, 1, 2, 3, 4, "assigned");
    EXPECT_EQ(assigned.DirtyRectLife, 2) << "assignment keeps its own life";
    EXPECT_EQ(assigned, r) << "life is not part of the value";

    // Building from a pointer is not the same as copying: it takes the coordinates but starts a
    // fresh life of 2, although r is at 1.
    Rectangle fromPointer(&r);
    ExpectRect(fromPointer, 1, 2, 3, 4, "from pointer");
    EXPECT_EQ(fromPointer.DirtyRectLife, 2);
    // The cast selects the Rectangle pointer constructor, since an SDL_Rect pointer is accepted
    // too. Null gives an all-zero rectangle.
    ExpectRect(Rectangle(static_cast<const Rectangle*>(nullptr)), 0, 0, 0, 0, "null pointer");

    SDL_Rect sdl{-5, 6, 70, 80};
    ExpectRect(Rectangle(sdl), -5, 6, 70, 80, "from SDL_Rect");
    ExpectRect(Rectangle(&sdl), -5, 6, 70, 80, "from SDL_Rect*");

    r.SetEmpty();
    ExpectRect(r, 0, 0, 0, 0, "SetEmpty");
    // SetEmpty also resets the life, which was 1 until now.
    EXPECT_EQ(r.DirtyRectLife, 2);

    Point corner = Rectangle(11, 12, 1, 1);
    EXPECT_EQ(corner, Point(11, 12));

    // Values outside the signed 16-bit range wrap around: 40000 becomes -25536 and 70000 becomes
    // 4464.
    ExpectRect(Rectangle(40000, 0, 70000, 1), 40000 - 65536, 0, 70000 - 65536, 1, "stored as 16 bits");
}

// The SDL_Rect is a member refreshed from the fields when SdlRect() is called. The pointer refers
// to that member, so whatever is written through it stays there and the rectangle's own fields
// keep their values.
TEST(Rectangle, SdlRectIsFilledOnDemandAndNeverFlowsBack)
{
    Rectangle r(3, 4, 5, 6);
    SDL_Rect* sdl = r.SdlRect();
    EXPECT_EQ(sdl, &r.rect);
    EXPECT_EQ(sdl->x, 3);
    EXPECT_EQ(sdl->w, 5);
    sdl->x = 100;
    sdl->w = 1;
    ExpectRect(r, 3, 4, 5, 6, "fields untouched by SDL writes");

    Rectangle negative(0, 0, -4, -1);
    // SDL's width and height are unsigned 16-bit, where -4 would read as 65532, so negative sizes
    // are passed on as 0.
    EXPECT_EQ(negative.SdlRect()->w, 0) << "no 65532-pixel wide rectangle for SDL";
    EXPECT_EQ(negative.SdlRect()->h, 0);
}

TEST(Rectangle, MovesAndResizes)
{
    struct Case {
        const char* what;
        Rectangle result;
        int x, y, w, h;
    };
    const Rectangle base(10, 20, 30, 40);
    // Calls that change a rectangle in place run on Rectangle(base), a temporary copy, as base is
    // const. Offset is relative and Move absolute. Point minus rectangle gives the same result as
    // rectangle minus point, (9, 19), not a mirrored position. Adding a dimension changes only the
    // size.
    const std::vector<Case> cases = {
        {"Offset", Rectangle(base).Offset(1, -2), 11, 18, 30, 40},
        {"Offset point", Rectangle(base).Offset(Point(1, -2)), 11, 18, 30, 40},
        {"+= point", Rectangle(base) += Point(5, 5), 15, 25, 30, 40},
        {"-= point", Rectangle(base) -= Point(5, 5), 5, 15, 30, 40},
        {"Move", Rectangle(base).Move(0, 1), 0, 1, 30, 40},
        {"Move point", Rectangle(base).Move(Point(2, 3)), 2, 3, 30, 40},
        {"+ point", base + Point(1, 1), 11, 21, 30, 40},
        {"- point", base - Point(1, 1), 9, 19, 30, 40},
        {"point +", Point(1, 1) + base, 11, 21, 30, 40},
        {"point -", Point(1, 1) - base, 9, 19, 30, 40},
        {"+ dimension", base + Dimension(2, 3), 10, 20, 32, 43},
        {"- dimension", base - Dimension(2, 3), 10, 20, 28, 37},
        {"SetPoint", Rectangle(base).SetPoint(7, 8), 7, 8, 30, 40},
        {"SetDim", Rectangle(base).SetDim(7, 8), 10, 20, 7, 8},
        {"Set", Rectangle(base).Set(1, 2, 3, 4), 1, 2, 3, 4},
    };
    for (const Case& test : cases)
        ExpectRect(test.result, test.x, test.y, test.w, test.h, test.what);

    Rectangle aged(base);
    aged.DirtyRectLife = 1;
    EXPECT_EQ((aged + Point(1, 1)).DirtyRectLife, 1) << "a moved copy keeps the life";
}

TEST(Rectangle, UnionAndIntersectionTable)
{
    struct Case {
        Rectangle a, b;
        int ux, uy, uw, uh;
        int ix, iy, iw, ih;
    };
    // Intersections that merely touch, like the fourth row where one ends at x 10 and the other
    // starts there, come back as all zeros, not as a zero-width strip at the shared edge. In the
    // third row the union spans the gap: right edge 20 + 5 = 25, bottom 30 + 5 = 35.
    const std::vector<Case> cases = {
        // An empty operand is not skipped: it stretches the union to its corner.
        {{10, 10, 5, 5}, {0, 0, 0, 0}, 0, 0, 15, 15, 0, 0, 0, 0},
        {{0, 0, 10, 10}, {5, 5, 10, 10}, 0, 0, 15, 15, 5, 5, 5, 5},
        {{0, 0, 5, 5}, {20, 30, 5, 5}, 0, 0, 25, 35, 0, 0, 0, 0},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, 0, 0, 15, 10, 0, 0, 0, 0},
        {{-5, -5, 10, 10}, {2, 3, 1, 1}, -5, -5, 10, 10, 2, 3, 1, 1},
        {{0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    // Each row goes through the operator, the named method and the compound form, which must
    // agree. The last two change their left side, hence the copies of test.a.
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& test = cases[i];
        std::string what = "case " + std::to_string(i);
        ExpectRect(test.a + test.b, test.ux, test.uy, test.uw, test.uh, what + " +");
        ExpectRect(Rectangle(test.a).Union(test.b), test.ux, test.uy, test.uw, test.uh, what + " Union");
        ExpectRect(Rectangle(test.a) += test.b, test.ux, test.uy, test.uw, test.uh, what + " +=");
        ExpectRect(test.a - test.b, test.ix, test.iy, test.iw, test.ih, what + " -");
        ExpectRect(Rectangle(test.a).Intersect(test.b), test.ix, test.iy, test.iw, test.ih, what + " Intersect");
        ExpectRect(Rectangle(test.a) -= test.b, test.ix, test.iy, test.iw, test.ih, what + " -=");
    }
}

// The free operators build a new rectangle and so must choose a life, while the compound ones keep
// the life of the rectangle they change.
TEST(Rectangle, UnionAndIntersectionLives)
{
    Rectangle one(0, 0, 10, 10);
    one.DirtyRectLife = 1;
    Rectangle two(5, 5, 10, 10);
    EXPECT_EQ((one + two).DirtyRectLife, 2) << "union takes the larger life";
    EXPECT_EQ((two + one).DirtyRectLife, 2);

    Rectangle zero(0, 0, 10, 10);
    zero.DirtyRectLife = 0;
    Rectangle alsoOne(5, 5, 10, 10);
    alsoOne.DirtyRectLife = 1;
    // Lives 0 and 1 show that the union really takes the larger of the two, since a fresh
    // rectangle would have 2.
    EXPECT_EQ((zero + alsoOne).DirtyRectLife, 1);
    EXPECT_EQ((zero - alsoOne).DirtyRectLife, 2) << "intersection is a new rectangle";

    one += two;
    EXPECT_EQ(one.DirtyRectLife, 1) << "in-place union keeps its own life";
    zero -= alsoOne;
    EXPECT_EQ(zero.DirtyRectLife, 0) << "in-place intersection keeps its own life";
}

TEST(Rectangle, ContainsIsHalfOpen)
{
    Rectangle r(10, 10, 5, 5);
    struct Case {
        int x, y;
        bool inside;
    };
    // The rectangle covers 10 up to but not including 15 on both axes, so 14 is inside and 15 is
    // not.
    const std::vector<Case> cases = {
        {14, 14, true}, {10, 10, true}, {15, 12, false}, {12, 15, false}, {9, 12, false}, {12, 9, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(r.Contains(test.x, test.y), test.inside) << test.x << "," << test.y;
        EXPECT_EQ(r.Contains(Point(test.x, test.y)), test.inside) << test.x << "," << test.y;
    }
    EXPECT_FALSE(Rectangle(0, 0, 0, 0).Contains(0, 0));
    // Differences are 16-bit: a point 65536 pixels away lands on the corner.
    EXPECT_TRUE(r.Contains(10 + 65536, 10));
}

TEST(Rectangle, IntersectsTable)
{
    struct Case {
        Rectangle a, b;
        bool overlap;
    };
    // Touching edges do not count as overlap: {-5, -5, 6, 6} reaches x 1 and overlaps, {-5, -5, 5,
    // 5} stops at 0 and does not. The {4, -10, 2, 30} row forms a cross where neither rectangle
    // holds a corner of the other, so testing corners alone would miss it.
    const std::vector<Case> cases = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, false},
        {{0, 0, 10, 10}, {9, 9, 5, 5}, true},
        {{0, 0, 10, 10}, {0, 10, 5, 5}, false},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true},
        {{2, 2, 3, 3}, {0, 0, 10, 10}, true},
        {{0, 0, 10, 10}, {-5, -5, 6, 6}, true},
        {{0, 0, 10, 10}, {-5, -5, 5, 5}, false},
        {{0, 0, 10, 2}, {4, -10, 2, 30}, true},
        {{0, 0, 10, 10}, {20, 20, 10, 10}, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& test = cases[i];
        EXPECT_EQ(Rectangle::Intersects(test.a, test.b), test.overlap) << "case " << i;
        EXPECT_EQ(test.a.Intersects(test.b), test.overlap) << "case " << i;
        EXPECT_EQ(test.b.Intersects(test.a), test.overlap) << "case " << i << " reversed";
    }
}

TEST(Rectangle, IntersectsInsetsShrinkEachRectangle)
{
    // a ends at x 10 and b starts at 9, so they share one column and an inset of 1 on either
    // facing edge separates them. The third inset belongs to a's right edge and the fifth to b's
    // left edge.
    Rectangle a(0, 0, 10, 10);
    Rectangle b(9, 0, 5, 5);
    EXPECT_TRUE(a.Intersects(b));
    EXPECT_FALSE(a.Intersects(b, 0, 0, 1, 0)) << "a's right edge pulled in";
    EXPECT_FALSE(a.Intersects(b, 0, 0, 0, 0, 1, 0, 0, 0)) << "b's left edge pulled in";
    // An inset of -2 moves a's right edge from 10 to 12, past the other rectangle's start at 11.
    EXPECT_TRUE(Rectangle::Intersects(a, Rectangle(11, 0, 5, 5), 0, 0, -2, 0)) << "negative inset grows";
}

TEST(Rectangle, ClipWrapAndOnScreen)
{
    Rectangle box(0, 0, 10, 10);
    // Wrap carries a point round as if the rectangle repeated: -3 + 10 = 7 and 25 - 20 = 5. The
    // far edge counts as outside, so x 10 wraps to 0.
    EXPECT_EQ(box.Wrap(Point(-3, 25)), Point(7, 5));
    EXPECT_EQ(box.Wrap(Point(10, 9)), Point(0, 9));
    // Far points must land correctly too: -1000000004 lies -1000000009 from the corner, which is 2
    // modulo 3, giving 5 + 2 = 7. With INT_MIN the distance itself no longer fits in an int.
    EXPECT_EQ(Rectangle(5, 5, 3, 3).Wrap(Point(-1000000004, 2000000000)), Point(7, 5));
    EXPECT_EQ(Rectangle(5, 5, 1, 1).Wrap(Point(INT_MIN, INT_MAX)), Point(5, 5));
    // A width of 0 leaves nothing to wrap into, and y becomes 0 as well although 3 would fit the
    // height of 10.
    EXPECT_EQ(Rectangle(0, 0, 0, 10).Wrap(Point(3, 3)), Point(0, 0));
    // Clip stops at the last pixel inside, so y 20 becomes 9 and not 10.
    EXPECT_EQ(box.Clip(Point(-5, 20)), Point(0, 9));
    EXPECT_EQ(box.Clip(Point(4, 5)), Point(4, 5));
    EXPECT_EQ(Rectangle(10, 10, 5, 5).Clip(Point(100, 0)), Point(14, 10));

    struct Case {
        Rectangle r;
        bool on;
    };
    // The screen is 800 by 600, and one visible pixel is enough: a rectangle at x -10 is on screen
    // with width 11 but not with 10. Empty or negative sizes are never on screen, even at a
    // visible position.
    const std::vector<Case> cases = {
        {{799, 599, 1, 1}, true},   {{800, 0, 10, 10}, false}, {{0, 600, 10, 10}, false},
        {{-10, 0, 10, 10}, false},  {{-10, 0, 11, 1}, true},   {{0, -10, 5, 10}, false},
        {{0, 0, 800, 600}, true},   {{5, 5, 0, 5}, false},     {{5, 5, 5, -1}, false},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].r.OnScreen(), cases[i].on) << "case " << i;
}
