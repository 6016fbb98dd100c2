#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/stage/StageTestSupport.h"
#include "framework/stage/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/stage/Image.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using namespace stage_support;
using testing_support::SurfacePtr;
using testing_support::SurfacesMatch;

namespace {

// A background with detail everywhere, so a rectangle painted from the wrong place shows.
SDL_Surface* PatternBackground(SDL_PixelFormat* fmt)
{
    SDL_Surface* s = SDL_CreateRGBSurface(0, 800, 600, 32, fmt->Rmask, fmt->Gmask, fmt->Bmask, 0);
    SDL_LockSurface(s);
    for (int y = 0; y < 600; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < 800; ++x) {
            row[x] = SDL_MapRGB(s->format, static_cast<Uint8>(x * 7 + y), static_cast<Uint8>(y * 3),
                                static_cast<Uint8>((x ^ y) & 0xFF));
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

// Both 32-bit surfaces of one size and format: a row compare, so the slow pixel-by-pixel report
// only runs on a difference.
bool SamePixels(SDL_Surface* a, SDL_Surface* b)
{
    for (int y = 0; y < a->h; ++y) {
        const Uint32* ra = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(a->pixels) + y * a->pitch);
        const Uint32* rb = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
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

    void SetAlpha(int alpha) override
    {
        BoxMember::SetAlpha(alpha);
        Repaint();
    }

    void Paint(Canvas* canvas) override
    {
        if (GetAlpha() >= 255) {
            BoxMember::Paint(canvas);
            return;
        }
        ++paints;
        SDL_Surface* target = canvas->GetSurface();
        SDL_Surface* patch = SDL_CreateRGBSurface(0, GetW(), GetH(), 32, target->format->Rmask,
                                                  target->format->Gmask, target->format->Bmask, 0);
        SDL_FillRect(patch, nullptr, SDL_MapRGB(patch->format, color.r, color.g, color.b));
        SDL_SetAlpha(patch, SDL_SRCALPHA, static_cast<Uint8>(GetAlpha()));
        SDL_Rect to{static_cast<Sint16>(GetX()), static_cast<Sint16>(GetY()), 0, 0};
        SDL_BlitSurface(patch, nullptr, target, &to);
        SDL_FreeSurface(patch);
    }
};

struct Scenario {
    unsigned int seed;
    bool fullScreen;
};

class StageRenderTest : public StageTest, public ::testing::WithParamInterface<Scenario> {};

// After any sequence of stage operations, every frame leaves the screen exactly as a render from
// scratch of the same members would, and what was sent to the display covers every change.
TEST_P(StageRenderTest, ScreenEqualsRenderFromScratchAfterEveryFrame)
{
    const Scenario scenario = GetParam();
    std::mt19937 rng(scenario.seed);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    testing_support::FakeTicks ticks(1000);
    SDL_Surface* screen = OpenScreen(scenario.fullScreen);
    ASSERT_NE(screen, nullptr);
    TestHost host;
    RecordingManager stage(&host, screen, scenario.fullScreen);
    Cast* cast = stage.GetCast();
    SurfacePtr background(PatternBackground(screen->format));
    Image* backgroundImage = new Image(new Canvas(SDL_ConvertSurface(background.get(), screen->format, 0)),
                                       Rectangle(0, 0, 800, 600));
    cast->SetBackground(backgroundImage);
    SurfacePtr display(SDL_CreateRGBSurface(0, 800, 600, 32, screen->format->Rmask, screen->format->Gmask,
                                            screen->format->Bmask, 0));

    std::vector<BoxMember*> alive;
    auto randomColor = [&] {
        return Color(static_cast<Uint8>(pick(0, 255)), static_cast<Uint8>(pick(0, 255)),
                     static_cast<Uint8>(pick(0, 255)), 255);
    };
    auto addMember = [&] {
        BoxMember* m = new FadingBox(cast, pick(-40, 790), pick(-40, 590), pick(1, 140), pick(1, 140), pick(1, 9),
                                     randomColor(), pick(0, 3) == 0);
        if (pick(0, 3) == 0) {
            m->SetDropShadow(pick(-5, 5), pick(-5, 5), Color(0, 0, 0, 255), 128);
        }
        alive.push_back(m);
    };
    auto takeRandom = [&](bool erase) -> BoxMember* {
        if (alive.empty()) {
            return nullptr;
        }
        size_t i = static_cast<size_t>(pick(0, static_cast<int>(alive.size()) - 1));
        BoxMember* m = alive[i];
        if (erase) {
            alive.erase(alive.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return m;
    };
    for (int i = 0; i < 12; ++i) {
        addMember();
    }

    std::string history;
    for (int frame = 0; frame < 160; ++frame) {
        int operations = pick(0, 5);
        for (int op = 0; op < operations; ++op) {
            int kind = pick(0, 18);
            history += std::to_string(kind) + " ";
            BoxMember* m = nullptr;
            switch (kind) {
            case 0:
                addMember();
                break;
            case 1:
                if ((m = takeRandom(true))) {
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
                    m->Move(m->GetX() + pick(-12, 12), m->GetY() + pick(-12, 12), false);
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
                if ((m = takeRandom(false))) {
                    m->SetColor(randomColor());
                }
                break;
            case 10:
                if ((m = takeRandom(false))) {
                    m->SetDimensions(pick(1, 140), pick(1, 140));
                }
                break;
            case 11: {
                static const int alphas[] = {255, 255, 200, 128, 40};
                stage.SetMasterAlpha(alphas[pick(0, 4)]);
                break;
            }
            case 12:
                stage.SetFadePriority(pick(-2, 9));
                break;
            case 13:
                if ((m = takeRandom(false))) {
                    m->MoveTo(pick(-40, 790), pick(-40, 590), static_cast<unsigned int>(pick(0, 400)), false, 10.0f);
                }
                break;
            case 14:
                if ((m = takeRandom(false))) {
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
                    m->MoveTo(pick(-40, 790), pick(-40, 590), 0, true, static_cast<float>(pick(1, 30)));
                }
                break;
            }
        }
        stage.sent.clear();
        ticks.Advance(static_cast<unsigned int>(pick(0, 40)));
        stage.DoIt();
        history += "| ";

        SurfacePtr expected(RenderFromScratch(stage, background.get()));
        ASSERT_TRUE(SamePixels(expected.get(), screen) || SurfacesMatch(expected.get(), screen, 0, "stage-frame", false))
            << "seed " << scenario.seed << ", frame " << frame << ", operations " << history;
        if (!scenario.fullScreen) {
            for (Rectangle& r : stage.sent) {
                SDL_Rect area = *r.SdlRect();
                SDL_Rect to = area;
                SDL_BlitSurface(screen, &area, display.get(), &to);
            }
            ASSERT_TRUE(SamePixels(expected.get(), display.get()) ||
                        SurfacesMatch(expected.get(), display.get(), 0, "stage-display", false))
                << "seed " << scenario.seed << ", frame " << frame << ", operations " << history;
        }
    }
    cast->SetBackground(nullptr);
    delete backgroundImage;
}

INSTANTIATE_TEST_SUITE_P(Seeds, StageRenderTest,
                         ::testing::Values(Scenario{1, false}, Scenario{2, false}, Scenario{3, false},
                                           Scenario{4, false}, Scenario{5, true}, Scenario{6, true}),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             return std::string(info.param.fullScreen ? "FullScreen" : "Window") +
                                    std::to_string(info.param.seed);
                         });

} // namespace
