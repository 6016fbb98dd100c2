#pragma once

#include <string>

#include <SDL.h>

#include "framework/app/Framework.h"

class OrvanScript;

// The game's application: the engine's Framework with the game's name, fonts and dialog colours,
// the game script made once the engine has started, and a hidden developer mode whose keys move
// the player through levels, rounds and cycles and change lives and time during play.
class OrvanApp : public Framework {
public:
    static constexpr const char* ProductName = "Orvandel";
    static constexpr const char* ProductNameShort = "OV";
    static constexpr const char* ProductVersion = "1.215";
    static constexpr const char* IconFile = "images/orvan.gif";
    static constexpr const char* DefaultFontName = "fonts/bnkgothm.ttf";
    static constexpr int DefaultFontSize = 24;
    static constexpr int DefaultSmallFontSize = 16;
    static constexpr int DefaultDialogSize = 16;
    // Ctrl, Alt and Shift held together with this letter turn the developer mode on.
    static constexpr SDLKey DeveloperChordKey = SDLK_d;
    static constexpr const char* DeveloperSound = "AU_MATCH2";

    enum DeveloperAction {
        DeveloperNone,
        DeveloperJumpToLevel,
        DeveloperJumpToRound,
        DeveloperJumpToCycle,
        DeveloperSetWinOnFirstMove,
        DeveloperClearWinOnFirstMove,
        DeveloperAddLife,
        DeveloperRemoveLife,
        DeveloperAddTime,
        DeveloperSubtractTime,
    };
    struct DeveloperCommand {
        DeveloperAction action = DeveloperNone;
        // The level, round or cycle of a jump.
        int value = 0;
    };

    OrvanApp();
    ~OrvanApp() override;

    OrvanApp(const OrvanApp&) = delete;
    OrvanApp& operator=(const OrvanApp&) = delete;

    bool OnInit(int argc, char** argv) override;
    void OnIdle(unsigned elapsed) override;
    void OnExit() override;
    void DoIt() override;
    void OnKeyDown(SDLKey sym, SDLMod mod, Uint16 unicode) override;
    std::string GetGameName() override;
    void SetDialogAttributes() override;
    const char* GetDefaultFontName() override;
    int GetDefaultFontSize() override;
    int GetDefaultSmallFontSize() override;
    int GetDefaultDialogSize() override;
    void SetHighDetail(bool on) override;
    int LoadGameResources(bool threaded) override;

    static bool IsDeveloperChord(SDLKey sym, SDLMod mod);
    // The row of the developer key table a key press matches; DeveloperNone when none does.
    static DeveloperCommand DeveloperKey(SDLKey sym, SDLMod mod);

    OrvanScript* GetOrvanScript() { return _orvanScript; }
    bool InDeveloperMode() const { return _developerMode; }

protected:
    // Hands a developer command to the script.
    virtual void RunDeveloperCommand(const DeveloperCommand& command);

private:
    OrvanScript* _orvanScript = nullptr;
    bool _developerMode = false;
};
