#pragma once

#include <string>
#include <vector>

#include "framework/geometry/Color.h"
#include "framework/geometry/Dimension.h"
#include "framework/geometry/Point.h"
#include "framework/runtime/ConfigFile.h"

class Font;
class Image;

// The story file "cfg/story.cfg": the story text of every board, the consolation texts after a
// lost round and the texts, fonts and pictures of the opening, rank and closing screens. Every
// value is read once, in the constructor; the screens read the members. Fonts and images may be
// null (missing key or a file that does not load).
class StoryConfigFile : public ConfigFile {
public:
    // The boards the game plays: 5, 6, 7, 8 and 10 rounds in levels 1 to 5.
    static constexpr int BoardCount = 36;
    static constexpr int MaxLevels = 5;
    static constexpr int MaxRounds = 10;
    static constexpr int OpeningTextCount = 3;
    static constexpr int RankCount = 5;

    StoryConfigFile(const std::string& fileName, bool slowLoad);
    ~StoryConfigFile() override;

    // The story of a board for a rank: rank 1 reads the first list, higher ranks the second.
    // A board the list has no text for gives "": an empty box, never another board's story.
    std::string StoryText(int boardIndex, int rank) const;
    // Held to the list; "" when the file gives no consolation text at all.
    std::string LoseText(int n) const;
    // Ranks below 1 read rank 1, above 5 rank 5.
    std::string RankText(int rank) const;

    // Board order, level by level, round by round; texts of fewer than two characters are left out.
    std::vector<std::string> _storyTexts;
    std::vector<std::string> _story2Texts;
    std::vector<std::string> _loseTexts;

    Font* _betweenFont = nullptr;
    Font* _betweenFont2 = nullptr;
    Color _betweenFontColor{0, 0, 0, 255};
    int _betweenTextShadow = 0;
    Color _betweenShadowColor{0, 0, 0, 255};

    std::string _openingTexts[OpeningTextCount];
    Point _openingPos[OpeningTextCount];
    Dimension _openingDim[OpeningTextCount];

    // Always RankCount entries; entry 0 is rank 1.
    std::vector<std::string> _rankTexts;
    Point _rankTextPos;
    Dimension _rankTextDim;

    std::string _finalText2;
    Point _finalText2Pos;
    Dimension _finalText2Dim;

    // The rank screen's pictures, decoded on its first showing (null until then): most games
    // never reach it.
    void LoadRankPictures();
    bool RankPicturesLoaded() const { return _rankPicturesLoaded; }
    Image* _rankOverlay = nullptr;
    Point _rankOverlayPos;
    Image* _rankImage = nullptr;
    Point _rankImagePos;

private:
    void ReadStoryLists();
    void ReadLoseTexts();
    void CheckStoryCount(const char* section, const std::vector<std::string>& texts) const;
    // The story font of the file key in the style of the style key, at the story size; none when
    // its file does not open.
    Font* LoadFont(const std::string& fileKey, const std::string& styleKey);
    Image* LoadImage(const std::string& key);

    bool _rankPicturesLoaded = false;
};
