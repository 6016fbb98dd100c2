/*
 * Runs a stage of moving, fading, scaling and disappearing members through long seeded random
 * sequences and checks after each frame that the incremental painting left the right pixels.
 * Operations change the members, a fake clock advances, the stage runs one frame, and the screen
 * is compared with a fresh render of the same members. In window mode the rectangles the stage
 * reported as sent are also copied to a second surface, which must match too. Boxes and pictures
 * built from generated frame grids supply the content. Grids, views and settings are created
 * before the stage, so they outlive it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/support/StageTestSupport.h"
#include "framework/runtime/Application.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberImage.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"
#include "tests/support/CasePrinting.h"

using namespace stage_support;
using testing_support::SurfacePtr;
using testing_support::SurfacesMatch;

namespace {

// Both 32-bit surfaces of one size and format: a row compare, so the slow pixel-by-pixel report
// only runs on a difference.
bool SamePixels(SDL_Surface* a, SDL_Surface* b)
{
    // The loops take width and height from the first surface, so the second must be at least as
    // large. Each surface uses its own pitch, because the padding at the end of a row may differ.
    for (int y = 0; y < a->h; ++y) {
        const Uint32* ra = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(a->pixels) + y * a->pitch);
        const Uint32* rb = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            // XOR leaves bits set where the pixels differ, and the mask drops the top byte, which
            // carries no colour here: 0xFF102030 and 0x00102030 count as equal.
            if ((ra[x] ^ rb[x]) & 0x00FFFFFF) {
                return false;
            }
        }
    }
    return true;
}

// A box whose alpha shows: it is blended over what lies under it.
class FadingBox : public BoxMember {
public:
    using BoxMember::BoxMember;

    // Alpha changes the pixels this box produces, so every change also asks for a repaint.
    void SetAlpha(int alpha) override
    {
        BoxMember::SetAlpha(alpha);
        Repaint();
    }

    // At full alpha the base class paints. Below that, a solid patch of the box's size is blended
    // onto the canvas, so the result depends on what was painted beneath it first.
    void Paint(Canvas* canvas) override
    {
        if (GetAlpha() >= 255) {
            BoxMember::Paint(canvas);
            return;
        }
        // Counted by hand because this branch does not go through BoxMember::Paint.
        ++paints;
        SDL_Surface* target = canvas->GetSurface();
        // The patch takes the target's colour masks but an alpha mask of 0: with no alpha channel
        // of its own, the blit uses the one alpha value set for the whole surface.
        SDL_Surface* patch = SDL_CreateRGBSurface(0, GetW(), GetH(), 32, target->format->Rmask,
                                                  target->format->Gmask, target->format->Bmask, 0);
        SDL_FillRect(patch, nullptr, SDL_MapRGB(patch->format, color.r, color.g, color.b));
        SDL_SetAlpha(patch, SDL_SRCALPHA, static_cast<Uint8>(GetAlpha()));
        // A blit reads only the position from the destination rectangle, so width and height stay
        // 0. Negative positions are fine, as SDL clips to the target.
        SDL_Rect to{static_cast<Sint16>(GetX()), static_cast<Sint16>(GetY()), 0, 0};
        SDL_BlitSurface(patch, nullptr, target, &to);
        SDL_FreeSurface(patch);
    }
};

// A grid of frames w x h with a keyed border around a figure of several colours that differs
// from frame to frame, so a wrong frame, mirror or offset shows.
ImageResource* FigureGrid(int w, int h, int columns, int rows, unsigned int seed)
{
    // The caller takes ownership of the returned grid.
    ImageResource* grid = new ImageResource(w, h, columns, rows);
    SDL_Surface* s = grid->GetSurface();
    SDL_LockSurface(s);
    for (int y = 0; y < h * rows; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w * columns; ++x) {
            int fx = x % w;
            int fy = y % h;
            // Frames are numbered row by row. With 16 x 16 frames in 3 columns, the pixel at x 20,
            // y 18 lies in column 1 of row 1, so in frame 1 * 3 + 1 = 4.
            int frame = (y / h) * columns + x / w;
            // The figure leans, so neither mirror image matches it. In a 24 x 18 frame, row 1 is
            // filled from 1 to 17, row 9 from 5 to 19 and row 16 from 9 to 22; the first and last
            // rows stay empty.
            bool inside = fx > fy / 2 && fx < w - 1 - (h - fy) / 3 && fy > 0 && fy < h - 1;
            if (!inside) {
                row[x] = SDL_MapRGB(s->format, 255, 0, 255);
            } else {
                // Red tells columns and grids apart, green and blue also shift with the frame
                // number. The casts wrap at 256, which is harmless because only differences
                // matter.
                row[x] = SDL_MapRGB(s->format, static_cast<Uint8>(fx * 23 + seed * 50),
                                    static_cast<Uint8>(fy * 31 + frame * 60),
                                    static_cast<Uint8>((fx * fy + frame * 90) & 0xFF));
            }
        }
    }
    SDL_UnlockSurface(s);
    return grid;
}

// Image members draw their shadows only while shadows are allowed; the grids are made in the
// screen's format.
struct PictureSettings {
    // Must be constructed before the first grid, since the grids rely on the default format set
    // here. The destructor puts both global settings back for the tests that follow.
    explicit PictureSettings(SDL_PixelFormat* fmt)
    {
        Canvas::SetDefaultPixelFormat(fmt);
        Application::AllowDropShadows(true);
    }
    ~PictureSettings()
    {
        Application::AllowDropShadows(false);
        Canvas::SetDefaultPixelFormat(nullptr);
    }
};

// One parameter set of the test; the seed alone determines the random choices made in it.
struct Scenario {
    unsigned int seed;
    bool fullScreen;
    // The whole-screen share of the stage; a small one makes frames fall back to a whole-screen
    // paint often, between frames that paint rectangles.
    double wholeScreenShare = AnimationManager::DefaultWholeScreenShare;
};

// GoogleTest finds this overload through the namespace of Scenario, so the two must stay together.
void PrintTo(const Scenario& c, std::ostream* out)
{
    testing_support::PrintFields(out, "seed", c.seed, "fullScreen", c.fullScreen);
}

class StageRenderTest : public StageTest, public ::testing::WithParamInterface<Scenario> {};

// After any sequence of stage operations, every frame leaves the screen exactly as a render from
// scratch of the same members would, and what was sent to the display covers every change.
TEST_P(StageRenderTest, ScreenEqualsRenderFromScratchAfterEveryFrame)
{
    const Scenario scenario = GetParam();
    // All random choices draw from this one generator through pick, whose bounds are both
    // inclusive. Adding, removing or reordering a pick therefore changes everything a seed does
    // afterwards. Several picks in one argument list are evaluated in an order the compiler
    // chooses, so a seed may play out differently under another compiler.
    std::mt19937 rng(scenario.seed);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    testing_support::FakeTicks ticks(1000);
    SDL_Surface* screen = OpenScreen(scenario.fullScreen);
    // Stops the test here, because the next line already reads the screen's format.
    ASSERT_NE(screen, nullptr);
    PictureSettings settings(screen->format);
    // Grids and the views on them outlive the stage and its members.
    std::vector<std::unique_ptr<ImageResource>> grids;
    // A strip of four frames, a single frame, and a grid of three columns by two rows.
    grids.emplace_back(FigureGrid(24, 18, 4, 1, 0));
    grids.emplace_back(FigureGrid(30, 22, 1, 1, 1));
    grids.emplace_back(FigureGrid(16, 16, 3, 2, 2));
    std::vector<std::unique_ptr<Image>> views;
    for (auto& grid : grids) {
        // Views are stored at the same index as their grid, so addPicture can use one index for
        // either.
        views.push_back(std::make_unique<Image>(grid.get(), 0, 0));
    }
    TestHost host;
    RecordingManager stage(&host, screen, scenario.fullScreen);
    stage.SetWholeScreenShare(scenario.wholeScreenShare);
    Cast* cast = stage.GetCast();
    SurfacePtr background(PatternBackground(screen->format));
    // The stage paints from a converted copy, while the original surface is kept for rendering the
    // expected picture.
    Image* backgroundImage = new Image(new Canvas(SDL_ConvertSurface(background.get(), screen->format, 0)),
                                       Rectangle(0, 0, 800, 600));
    cast->SetBackground(backgroundImage);
    // Stands for what a viewer would see in window mode. It receives only the areas the stage
    // reported as sent and is never cleared, so a change that was not sent stays visible as old
    // pixels in later frames.
    SurfacePtr display(SDL_CreateRGBSurface(0, 800, 600, 32, screen->format->Rmask, screen->format->Gmask,
                                            screen->format->Bmask, 0));

    // Plain pointers to the members that operations may still pick. An operation that removes a
    // member must take it out of this list as well, or a later pick would reach a deleted object.
    std::vector<CastMember*> alive;
    auto randomColor = [&] {
        return Color(static_cast<Uint8>(pick(0, 255)), static_cast<Uint8>(pick(0, 255)),
                     static_cast<Uint8>(pick(0, 255)), 255);
    };
    auto addMember = [&] {
        // The ranges let boxes hang over any edge of the 800 x 600 stage or lie wholly outside it,
        // such as a box 20 wide at x -40.
        BoxMember* m = new FadingBox(cast, pick(-40, 790), pick(-40, 590), pick(1, 140), pick(1, 140), pick(1, 9),
                                     randomColor(), pick(0, 3) == 0);
        if (pick(0, 3) == 0) {
            m->SetDropShadow(pick(-5, 5), pick(-5, 5), Color(0, 0, 0, 255), 128);
        }
        alive.push_back(m);
    };
    // The stage marks a member's old area for repainting only while the member's own rectangle
    // is on screen, and a scaled copy or a shadow reaches past it: pictures keep their
    // rectangle on screen (every picture fits at 770, 578).
    auto isPicture = [](CastMember* m) { return dynamic_cast<CastMemberImage*>(m) != nullptr; };
    // Only pictures are clamped: asked for x 785, a picture goes to 770 and a box to 785. The
    // largest frame is 30 x 22, which at 770, 578 ends exactly at 800, 600.
    auto placeX = [&](CastMember* m, int x) { return isPicture(m) ? std::clamp(x, 0, 770) : x; };
    auto placeY = [&](CastMember* m, int y) { return isPicture(m) ? std::clamp(y, 0, 578) : y; };
    // Frame canvases of a strip or a grid of two rows, or the member's copy of a view on a
    // shared one-frame grid.
    auto addPicture = [&] {
        size_t g = static_cast<size_t>(pick(0, static_cast<int>(grids.size()) - 1));
        int x = pick(0, 770);
        int y = pick(0, 578);
        // Half of the pictures are built from a grid with a column from 0 to 3, the others from
        // the shared view of that grid.
        CastMemberImage* m = pick(0, 1) == 0
                                 ? new CastMemberImage(cast, x, y, pick(1, 9), grids[g].get(), pick(0, 3), 0)
                                 : new CastMemberImage(cast, views[g].get(), x, y, pick(1, 9));
        if (pick(0, 2) != 0) {
            m->UseTransparency(true);
        }
        if (pick(0, 2) == 0) {
            m->SetDropShadow(pick(-5, 5), pick(-5, 5), Color(0, 0, static_cast<Uint8>(pick(0, 120)), 255),
                             pick(60, 200));
        }
        m->UseSmoothing(pick(0, 1) == 0);
        alive.push_back(m);
    };
    // Returns null when no member is left, so callers test the result. With erase set, only the
    // list entry goes; the caller must then remove the member itself from the stage.
    auto takeRandom = [&](bool erase) -> CastMember* {
        if (alive.empty()) {
            return nullptr;
        }
        size_t i = static_cast<size_t>(pick(0, static_cast<int>(alive.size()) - 1));
        CastMember* m = alive[i];
        if (erase) {
            alive.erase(alive.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return m;
    };
    // The pick is made among all members and the cast gives null for the other kind, so box and
    // picture operations sometimes do nothing.
    auto takeBox = [&]() { return dynamic_cast<BoxMember*>(takeRandom(false)); };
    auto takePicture = [&]() { return dynamic_cast<CastMemberImage*>(takeRandom(false)); };
    for (int i = 0; i < 12; ++i) {
        addMember();
    }
    for (int i = 0; i < 6; ++i) {
        addPicture();
    }

    // Records the operation numbers, with a bar after each frame, for the failure message: "4 19 |
    // | 11 | " means two operations, a frame with none, then one.
    std::string history;
    for (int frame = 0; frame < 160; ++frame) {
        // With no operations, a frame shows only what running moves, fades and loops change.
        int operations = pick(0, 5);
        for (int op = 0; op < operations; ++op) {
            int kind = pick(0, 27);
            history += std::to_string(kind) + " ";
            CastMember* m = nullptr;
            BoxMember* box = nullptr;
            CastMemberImage* picture = nullptr;
            switch (kind) {
            case 0:
                addMember();
                break;
            case 1:
                // Operations 1 to 3 take a member off the stage in three ways: leaving the cast,
                // direct deletion, and deletion through the cast. Each takes it out of the list
                // first.
                if ((m = takeRandom(true))) {
                    // The flag has to be set before the member leaves the cast, and m is not used
                    // after that call.
                    m->DeleteOnRemovedFromCast(true);
                    m->SetCast(nullptr);
                }
                break;
            case 2:
                if ((m = takeRandom(true))) {
                    delete m;
                }
                break;
            case 3:
                if ((m = takeRandom(true))) {
                    cast->SafeDelete(m);
                }
                break;
            case 4:
            case 5:
                if ((m = takeRandom(false))) {
                    // Move gets absolute coordinates, so the offset is added to the current
                    // position before clamping.
                    m->Move(placeX(m, m->GetX() + pick(-12, 12)), placeY(m, m->GetY() + pick(-12, 12)), false);
                }
                break;
            case 6:
                if ((m = takeRandom(false))) {
                    m->Hide();
                }
                break;
            case 7:
                if ((m = takeRandom(false))) {
                    m->Show();
                }
                break;
            case 8:
                if ((m = takeRandom(false))) {
                    m->SetPriority(pick(1, 9));
                }
                break;
            case 9:
                if ((box = takeBox())) {
                    box->SetColor(randomColor());
                }
                break;
            case 10:
                if ((box = takeBox())) {
                    box->SetDimensions(pick(1, 140), pick(1, 140));
                }
                break;
            case 11: {
                // 255 is listed twice, so full alpha comes up in two draws out of five.
                static const int alphas[] = {255, 255, 200, 128, 40};
                stage.SetMasterAlpha(alphas[pick(0, 4)]);
                break;
            }
            case 12:
                // Member priorities run from 1 to 9, so this range also includes values below all
                // of them.
                stage.SetFadePriority(pick(-2, 9));
                break;
            case 13:
                if ((m = takeRandom(false))) {
                    int x = placeX(m, pick(-40, 790));
                    int y = placeY(m, pick(-40, 590));
                    // The target is clamped for pictures, which keeps the end of the move on
                    // screen. Operation 18 makes the same call with a time of 0, the flag set and
                    // a varying last argument.
                    m->MoveTo(x, y, static_cast<unsigned int>(pick(0, 400)), false, 10.0f);
                }
                break;
            case 14:
                // A velocity has no target that could be clamped, so a picture could drift off
                // screen; pictures are left out.
                if ((m = takeRandom(false)) && !isPicture(m)) {
                    m->SetVelocity(static_cast<float>(pick(-30, 30)) / 10.0f, static_cast<float>(pick(-30, 30)) / 10.0f);
                }
                break;
            case 15:
                if ((m = takeRandom(false))) {
                    if (pick(0, 1)) {
                        m->FadeIn(pick(0, 255), static_cast<unsigned int>(pick(0, 300)), nullptr);
                    } else {
                        m->FadeOut(pick(0, 255), static_cast<unsigned int>(pick(0, 300)), nullptr);
                    }
                }
                break;
            case 16:
                if ((m = takeRandom(false))) {
                    m->Blink(pick(1, 3), pick(20, 80));
                }
                break;
            case 17:
                stage.FadeTo(pick(0, 255), static_cast<unsigned int>(pick(0, 300)), nullptr);
                break;
            case 18:
                if ((m = takeRandom(false))) {
                    int x = placeX(m, pick(-40, 790));
                    int y = placeY(m, pick(-40, 590));
                    m->MoveTo(x, y, 0, true, static_cast<float>(pick(1, 30)));
                }
                break;
            case 19:
                addPicture();
                break;
            case 20:
                // Columns and rows past the grid included: the image falls back to column 0.
                if ((picture = takePicture())) {
                    picture->SetFrame(pick(0, 4), pick(0, 2));
                }
                break;
            case 21:
                if ((picture = takePicture())) {
                    if (pick(0, 2) == 0) {
                        std::vector<int> sequence(static_cast<size_t>(pick(1, 4)));
                        // This frame is an entry of the sequence and hides the outer frame counter
                        // inside this loop only. Entries up to 3 can lie past the columns of the
                        // smaller grids.
                        for (int& frame : sequence) {
                            frame = pick(0, 3);
                        }
                        picture->NewFrameSequence(sequence.data(), static_cast<int>(sequence.size()));
                    } else {
                        picture->NewFrameSequence(nullptr, 0);
                    }
                    picture->Loop(pick(5, 60), pick(-1, 3), pick(0, 50), pick(0, 80));
                }
                break;
            case 22:
                if ((picture = takePicture())) {
                    if (pick(0, 3) == 0) {
                        picture->StopLooping();
                    } else {
                        // Scales run from 0.4 to 2.5 in steps of 0.1, so pictures both shrink and
                        // grow past their own rectangle.
                        picture->SetScale(static_cast<float>(pick(4, 25)) / 10.0f);
                    }
                }
                break;
            case 23:
                if ((picture = takePicture())) {
                    picture->ScaleTo(static_cast<float>(pick(4, 25)) / 10.0f, pick(0, 200), nullptr);
                }
                break;
            case 24:
                if ((picture = takePicture())) {
                    switch (pick(0, 2)) {
                    case 0:
                        picture->RotateTo(static_cast<float>(pick(-180, 180)), pick(0, 200), nullptr);
                        break;
                    case 1:
                        picture->Rotate(static_cast<float>(pick(-20, 20)), pick(0, 30));
                        break;
                    default:
                        picture->StopRotating(pick(0, 1) == 0);
                        break;
                    }
                }
                break;
            case 25:
                if ((picture = takePicture())) {
                    CastMemberImage* p = picture;
                    if (pick(0, 1)) {
                        // Toggles the current state. Operation 26 can leave a picture without an
                        // image, hence the null test; such a member counts as not mirrored.
                        p->MirrorHorizontal(!(p->GetImage() && p->GetImage()->IsMirroredHorizontal()));
                    } else {
                        p->MirrorVertical(!(p->GetImage() && p->GetImage()->IsMirroredVertical()));
                    }
                }
                break;
            case 26:
                // A hidden member without a picture comes back with the show operation.
                if ((picture = takePicture())) {
                    // -1 stands for no image; the other values index the shared views, so several
                    // pictures can be given the same one.
                    int v = pick(-1, static_cast<int>(views.size()) - 1);
                    picture->SetImage(v < 0 ? nullptr : views[static_cast<size_t>(v)].get());
                }
                break;
            case 27:
                if ((picture = takePicture())) {
                    picture->UseTransparency(pick(0, 2) != 0);
                }
                break;
            }
        }
        // Cleared right before the frame, so the list holds only the rectangles recorded while
        // DoIt runs.
        stage.sent.clear();
        // A step of 0 is included, so some frames run without any time having passed.
        ticks.Advance(static_cast<unsigned int>(pick(0, 40)));
        stage.DoIt();
        history += "| ";

        // Rendered after DoIt, so it reflects the members' state at the end of the frame,
        // including what the animations changed.
        SurfacePtr expected(RenderFromScratch(stage, background.get()));
        // The quick compare decides; the detailed one runs on a mismatch to produce the report,
        // and its assertion ends the test at the first bad frame.
        if (!SamePixels(expected.get(), screen)) {
            ASSERT_TRUE(SurfacesMatch(expected.get(), screen, 0, "stage-frame", false))
                << "seed " << scenario.seed << ", frame " << frame << ", operations " << history;
        }
        // The sent rectangles are checked in window mode only; full-screen scenarios end with the
        // screen compare above.
        if (!scenario.fullScreen) {
            for (Rectangle& r : stage.sent) {
                SDL_Rect area = *r.SdlRect();
                // SDL writes the clipped rectangle back into the destination argument, so the blit
                // gets its own copy.
                SDL_Rect to = area;
                SDL_BlitSurface(screen, &area, display.get(), &to);
            }
            if (!SamePixels(expected.get(), display.get())) {
                ASSERT_TRUE(SurfacesMatch(expected.get(), display.get(), 0, "stage-display", false))
                    << "seed " << scenario.seed << ", frame " << frame << ", operations " << history;
            }
        }
    }
    // The stage is destroyed only when the function returns, so it must let go of the background
    // before the image is deleted.
    cast->SetBackground(nullptr);
    delete backgroundImage;
}

// Seeds 1 to 4 run in a window and 5 and 6 full screen with the default share; 7 to 9 lower the
// share to 0.03 or 0.08.
INSTANTIATE_TEST_SUITE_P(Seeds, StageRenderTest,
                         ::testing::Values(Scenario{1, false}, Scenario{2, false}, Scenario{3, false},
                                           Scenario{4, false}, Scenario{5, true}, Scenario{6, true},
                                           Scenario{7, false, 0.03}, Scenario{8, false, 0.08},
                                           Scenario{9, true, 0.03}),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             // Builds names such as Window1, FullScreen5 and
                             // Window7WholeScreenOften. GoogleTest requires them to be unique,
                             // which the differing seeds ensure, and to consist of letters, digits
                             // and underscores.
                             return std::string(info.param.fullScreen ? "FullScreen" : "Window") +
                                    std::to_string(info.param.seed) +
                                    (info.param.wholeScreenShare < 1 &&
                                             info.param.wholeScreenShare != AnimationManager::DefaultWholeScreenShare
                                         ? "WholeScreenOften"
                                         : "");
                         });

} // namespace
