#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "DataSetSupport.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/Skin.h"
#include "framework/dialogs/SkinTiled.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/shell/ConfigFileHighScores.h"
#include "framework/shell/OptionsDialog.h"
#include "framework/shell/PlayAsDialog.h"
#include "framework/shell/ShellDialogId.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "game/board/OrvanConfigFile.h"
#include "game/flow/LevelDialog.h"
#include "game/flow/OrvanScript.h"
#include "tests/driver/GameDriver.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

namespace {

using game_driver::GameDriver;

// One lookup of a key that a shipped file does not give, as the store logs it.
struct Miss {
    std::string file;
    std::string section;
    std::string key;
};

// Keys a reader may look for in vain because their absence is the intended look. A number in
// a pattern is written #.
struct Optional {
    const char* file;
    const char* section;
    const char* key;
    const char* reason;
};

const Optional kOptional[] = {
    {"cfg/splashanim.cfg", "animations",
     "anim#(loops|speed|begindelay|loopdelay|alpha|smooth|scale|rotation|rotmillis|mirror|shadow|sequence)",
     "a splash sprite stands still, whole, opaque and unshadowed until the scene's key frames move it"},
    {"cfg/d.*\\.cfg", "layout", "button#img", "the reader tries all ten button slots; a dialog fills the ones it has"},
    {"cfg/dhighdetail.cfg", "openanim", ".*", "the detail dialog opens without an animation"},
    {"cfg/dhighscores.cfg", "openanim", ".*", "the score screens open without an animation, as the game's own do"},
    {"cfg/dhighscores.cfg", "layout", "button1id",
     "the score screens place their own buttons, so the layout's button list is empty"},
    {"cfg/orvan.cfg", "level#", "(hi)?r#row#", "a board's rows end at the first row not given"},
    {"cfg/orvan.cfg", "level[1-4]", "statueeyessequence[2-5]", "only the last level's statue has a look per cycle"},
    {"cfg/orvan.cfg", "level#", "r#(bonusfreq|bonustimes)", "read into the round but used by nothing: no board drops bonuses"},
};

// Layouts of engine classes this game does not build: the tiled skin (the engine's dialogs use
// the plain one) and the stock high-score and replay screens (the game shows its own). Their own
// data tests load them through those classes.
const std::set<std::string> kNotOpenedByTheGame = {"cfg/popup.cfg", "cfg/dhighscores.cfg"};

// The reader tries ten round slots on every level; a level has fewer boards.
const std::regex kRoundSlot("level(\\d+)/r(\\d+)img|story2?/s(\\d+)-(\\d+)");

std::string Pattern(const char* text)
{
    return std::regex_replace(std::string(text), std::regex("#"), "\\d+");
}

bool IsOptional(const Miss& miss)
{
    for (const Optional& entry : kOptional) {
        if (std::regex_match(miss.file, std::regex(entry.file)) &&
            std::regex_match(miss.section, std::regex(Pattern(entry.section))) &&
            std::regex_match(miss.key, std::regex(Pattern(entry.key)))) {
            return true;
        }
    }
    return false;
}

// Rounds of every level of the shipped table.
int RoundsOf(int level)
{
    const data_testing::ConfigText orvan = data_testing::ReadConfig("cfg/orvan.cfg");
    int rounds = 0;
    while (!orvan.Get("level" + std::to_string(level), "r" + std::to_string(rounds + 1) + "img").empty()) {
        ++rounds;
    }
    return rounds;
}

bool IsRoundPastTheLevel(const Miss& miss)
{
    std::smatch m;
    const std::string path = miss.section + "/" + miss.key;
    if (!std::regex_match(path, m, kRoundSlot)) {
        return false;
    }
    const int level = std::stoi(m[1].matched ? m[1].str() : m[3].str());
    const int round = std::stoi(m[2].matched ? m[2].str() : m[4].str());
    return round > RoundsOf(level);
}

std::mutex g_missesLock;
std::vector<Miss> g_misses;

void RecordMiss(const std::string& fileName, const std::string& section, const std::string& key)
{
    std::lock_guard<std::mutex> hold(g_missesLock);
    g_misses.push_back({fileName, section, key});
}

// Misses in the shipped configuration files; the player's own files (settings, player list,
// progress, scores) start empty and are left out.
std::vector<Miss> ShippedMisses()
{
    std::set<std::string> shipped;
    for (const std::string& file : data_testing::DataFiles()) {
        if (file.rfind("cfg/", 0) == 0) {
            shipped.insert(file);
        }
    }
    std::lock_guard<std::mutex> hold(g_missesLock);
    std::vector<Miss> out;
    for (const Miss& miss : g_misses) {
        if (shipped.count(miss.file)) {
            out.push_back(miss);
        }
    }
    return out;
}

// One line per miss that is neither optional nor a slot past the last board of a level.
std::string UnexpectedMisses()
{
    std::string out;
    for (const Miss& miss : ShippedMisses()) {
        if (!IsOptional(miss) && !IsRoundPastTheLevel(miss)) {
            out += miss.file + " " + miss.section + "/" + miss.key + "\n";
        }
    }
    return out;
}

// Pixels of the key colour outside the top-left corner, where a keyed background would show holes.
// A JPEG's noise can hit the key colour anywhere; an unkeyed background has none.
int KeyHolesIn(Image* background)
{
    Canvas* canvas = background ? background->GetCanvas() : nullptr;
    SDL_Surface* surface = canvas ? canvas->GetSurface() : nullptr;
    if (!surface || !(surface->flags & SDL_SRCCOLORKEY)) {
        return 0;
    }
    Color key;
    SDL_GetRGB(surface->format->colorkey, surface->format, &key.r, &key.g, &key.b);
    int holes = 0;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            const Color c = testing_support::PixelAt(surface, x, y);
            holes += (x >= 8 || y >= 8) && c.r == key.r && c.g == key.g && c.b == key.b ? 1 : 0;
        }
    }
    return holes;
}

// The engine reads the skin's settings once per process, for every label of every dialog. A test
// before the walk may have read them in its own folder, and then no twin of them comes in the
// walk's: the store itself tells whether a reader of the game opened them.
const char* const kSkinSettings = "cfg/skin.cfg";

// The program on the shipped data set, run as a new player's first start with the misses of its
// readers observed.
class ProgramWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            std::lock_guard<std::mutex> hold(g_missesLock);
            g_misses.clear();
        }
        ConfigFile::SetMissObserver(RecordMiss);
    }
    void TearDown() override
    {
        game.reset();
        ConfigFile::SetMissObserver(nullptr);
    }
    void Start()
    {
        game = std::make_unique<GameDriver>(testing_support::TestDir() + "/game");
        // A player who has not played yet, so that the opening story and the tutorial hints come.
        game_driver::WriteNewPlayer(*game, "Comet");
        game->SetConfigValue("game.cfg", "game", "allowloadingthread", "0");
        ASSERT_TRUE(game->Start());
        script = game->Script();
        ASSERT_NE(script, nullptr);
    }
    bool RunUntilState(int state)
    {
        return game->RunUntil([&] { return script->GetState() == state; }, 50000);
    }
    // The first board's tutorial balloons come whenever play resumes; each is read and closed.
    void CloseHint()
    {
        if (game->DialogId() == OrvanScript::DialogIdHint) {
            script->CloseDialogs();
            game->Step();
        }
    }
    bool DialogComes(int id)
    {
        return game->RunUntil(
            [&] {
                if (id != OrvanScript::DialogIdHint) {
                    CloseHint();
                }
                return game->DialogId() == id;
            },
            5000);
    }
    void CloseMenuDialogs()
    {
        game->DisposeDialogs();
        game->Run(100);
    }
    // Every screen of the menu and of a first game opens; every key their readers ask for is in
    // the shipped files but those that are optional by design.
    void Walk();
    // The skin's settings, read as another test of this process would have read them first.
    static void ReadSkinSettingsElsewhere();

    std::unique_ptr<GameDriver> game;
    OrvanScript* script = nullptr;
};

void ProgramWalk::ReadSkinSettingsElsewhere()
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directories("elsewhere");
    std::filesystem::current_path("elsewhere");
    testing_support::CopyFromData(kSkinSettings);
    {
        Skin skin;
        std::lock_guard<std::mutex> hold(Skin::ConfigLock());
        skin.GetConfigFile();
    }
    std::filesystem::current_path(before);
}

void ProgramWalk::Walk()
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(RunUntilState(AppStateMenuReady)) << "the splash ends in the menu";
    ASSERT_NE(game->Background(), nullptr) << "the menu has its picture";
    EXPECT_EQ(KeyHolesIn(game->Background()), 0) << "the menu background";

    script->ShowOptions();
    EXPECT_TRUE(DialogComes(DialogIdOptions));
    script->_optionsDialog->DialogButtonClicked(DialogIdOptions, OptionsMoreInfo, 1);
    EXPECT_TRUE(DialogComes(DialogIdHighDetail));
    CloseMenuDialogs();
    script->ShowRules();
    EXPECT_TRUE(DialogComes(DialogIdRules));
    CloseMenuDialogs();
    script->ButtonClicked(MenuButtonPlayer, 1);
    EXPECT_TRUE(DialogComes(DialogIdPlayAs));
    PlayAsDialog* players = script->_playerDialog;
    ASSERT_NE(players->GetListboxItem(), nullptr);
    players->GetListboxItem()->SetListBoxIndex(0);
    players->DialogItemSet(DialogIdPlayAs, PlayAsList, 0, false);
    EXPECT_TRUE(DialogComes(DialogIdEnterName));
    CloseMenuDialogs();
    script->ButtonClicked(MenuButtonPlayer, 1);
    EXPECT_TRUE(DialogComes(DialogIdPlayAs));
    players = script->_playerDialog;
    players->GetListboxItem()->SetListBoxIndex(1);
    players->DialogButtonClicked(DialogIdPlayAs, PlayAsDelete, 1);
    EXPECT_TRUE(DialogComes(DialogIdDeleteName));
    CloseMenuDialogs();
    script->ShowUpdaterDialog("A notice");
    EXPECT_TRUE(DialogComes(DialogIdUpdateNotice));

    script->ChangeState(AppStateMenuReady);
    game->Run(100);
    script->ButtonClicked(MenuButtonStartFirst, 1);
    ASSERT_TRUE(RunUntilState(OrvanScript::GameStateIntroDialog)) << "the opening story";
    script->DialogButtonClicked(OrvanScript::DialogIdLevel, LevelDialog::ContinueButtonId, 0);
    ASSERT_TRUE(game->RunUntil(
        [&] {
            CloseHint();
            return script->GetState() == OrvanScript::GameStatePlay;
        },
        50000))
        << "the first board";
    EXPECT_EQ(KeyHolesIn(game->Background()), 0) << "the first level's background";
    for (const auto& [entry, dialog] :
         std::vector<std::pair<int, int>>{{4, OrvanScript::DialogIdGameHighScores},
                                          {5, OrvanScript::DialogIdGameReplay},
                                          {6, OrvanScript::DialogIdRestart},
                                          {1, OrvanScript::DialogIdReturnToMenu}}) {
        CloseHint();
        script->ButtonClicked(OrvanScript::MenuButtonId, 1);
        EXPECT_TRUE(DialogComes(OrvanScript::DialogIdGameMenu)) << "before menu entry " << entry;
        script->DialogButtonClicked(OrvanScript::DialogIdGameMenu, entry, 0);
        EXPECT_TRUE(DialogComes(dialog)) << "menu entry " << entry;
        if (dialog != OrvanScript::DialogIdReturnToMenu) {
            script->CloseDialogs();
            game->Run(500);
        }
    }

    const std::string unexpected = UnexpectedMisses();
    EXPECT_TRUE(unexpected.empty()) << "keys read but not shipped:\n" << unexpected;

    // The game reads through scrambled twins, so a twin beside a file shows that a reader opened it.
    for (const std::string& file : data_testing::DataFiles()) {
        if (file.rfind("cfg/", 0) == 0 && !kNotOpenedByTheGame.count(file) && file != kSkinSettings) {
            EXPECT_TRUE(game->Exists(file + "e")) << file << " is shipped but no reader of the game opened it";
        }
    }
    {
        // Without a twin here the skin's store was either read before the walk or never: only a
        // store never read makes its twin now.
        const bool readInTheWalk = game->Exists(std::string(kSkinSettings) + "e");
        Skin skin;
        std::lock_guard<std::mutex> hold(Skin::ConfigLock());
        ConfigFile* store = skin.GetConfigFile();
        EXPECT_TRUE(readInTheWalk || !game->Exists(std::string(kSkinSettings) + "e"))
            << kSkinSettings << " is shipped but no reader of the game opened it";
        // The labels' misses above were looked up in the shipped settings, wherever they were read.
        for (const auto& [section, entries] : data_testing::ReadConfig(kSkinSettings).sections) {
            for (const auto& [key, value] : entries) {
                EXPECT_EQ(store->Value(section, key, "").Text(), value) << section << "/" << key;
            }
        }
    }
    // The clock runs far ahead of the sound device here, so a busy mixer may drop a sound; a
    // sound whose file did not load is what counts.
    std::string complaints;
    for (const std::string& line : game->LogLinesWithAny({"ERROR", "WARNING", "did not load"})) {
        complaints += line + "\n";
    }
    EXPECT_TRUE(complaints.empty()) << complaints;
}

TEST_F(ProgramWalk, EveryKeyAReaderAsksForIsShipped)
{
    Walk();
}

// As when the whole program of data tests runs in one process.
TEST_F(ProgramWalk, EveryKeyAReaderAsksForIsShippedWhenTheSkinSettingsWereReadBefore)
{
    ReadSkinSettingsElsewhere();
    Walk();
}

class EngineLayouts : public data_testing::ShippedConfig {
protected:
    void SetUp() override
    {
        data_testing::ShippedConfig::SetUp();
        g_misses.clear();
        ConfigFile::SetMissObserver(RecordMiss);
    }
    void TearDown() override
    {
        ConfigFile::SetMissObserver(nullptr);
        data_testing::ShippedConfig::TearDown();
    }
};

// The layouts the game never opens are read through their own engine classes instead.
TEST_F(EngineLayouts, EveryKeyTheirReadersAskForIsShipped)
{
    {
        ConfigFileHighScores scores("cfg/dhighscores.cfg", nullptr, false);
        SkinTiled skin;
        EXPECT_TRUE(skin.HasTiles());
    }
    const std::string unexpected = UnexpectedMisses();
    EXPECT_TRUE(unexpected.empty()) << "keys read but not shipped:\n" << unexpected;
}

} // namespace
