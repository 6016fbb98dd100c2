#pragma once

// The answers of GetClassMemberType for the game's own cast members.
enum GameMemberType {
    GameMemberTypeItem = 100,
    GameMemberTypeSpace = 101,
    GameMemberTypeMarker = 102,
    GameMemberTypeScorePopup = 103,
    GameMemberTypeReadySetGo = 104,
    GameMemberTypeTimerGauge = 105,
    GameMemberTypeBonusImage = 108,
    GameMemberTypeStatue = 109,
    GameMemberTypeStatueEyes = 110,
};

// The game's cue codes, above the engine's own.
enum GameCueCode {
    // extra: the number of the banner's picture.
    CueBannerDone = 100,
    // extra: the gauge's value.
    CueGaugeOpened = 101,
    CueGaugeClosed = 102,
    // extra: the value reached.
    CueGaugeReached = 103,
};

// Drawing order of the board's members; a lower number is in front.
namespace BoardPriority {
constexpr int ScorePopup = 3;
constexpr int Marker = 50;
constexpr int Item = 70;
// A gem coming in with a covered cell's fade stands just behind the others.
constexpr int ItemFadingIn = 71;
// A cell member before the board gives it its image.
constexpr int NewSpace = 70;
constexpr int SilverOrGoldSpace = 85;
constexpr int PlainSpace = 90;
} // namespace BoardPriority

// The board's geometry: cells stand this far apart both ways, row 0 at the bottom.
constexpr int BoardCellSize = 40;
