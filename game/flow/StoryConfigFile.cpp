/*
 * Reads the texts, positions, colours and fonts of the story screens from a configuration file.
 * The constructor reads everything but the two rank pictures, which LoadRankPictures fetches when
 * asked. The getters work on the lists filled by then and answer an index outside them with an
 * empty text or the nearest entry. Missing texts, fonts and pictures are logged or passed over and
 * do not stop the load.
 */
#include "game/flow/StoryConfigFile.h"

#include <algorithm>
#include <cstdio>

#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

const char* const kStory = "story";

// A pattern with a single %d ignores the second number: "lose%d" with 4 gives "lose4", while
// "s%d-%d" with 2 and 3 gives "s2-3".
std::string Key(const char* pattern, int first, int second = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, first, second);
    return text;
}

// A text of one character is a placeholder, not a story.
bool IsText(const std::string& text) { return text.size() > 1; }

} // namespace

StoryConfigFile::StoryConfigFile(const std::string& fileName, bool slowLoad)
    : ConfigFile(fileName, slowLoad, false, false)
{
    SetName("Story Config File");
    _configName = "Story Config File";

    ReadStoryLists();
    _betweenFont = LoadFont("betweenfont", "betweenfontstyle");
    // The second font may have a face of its own, a real italic rather than a slant the font
    // library puts on the upright face; without one it is the first font's file in a second style.
    const bool ownFace = !Value(kStory, "betweenfont2", "").Text().empty();
    _betweenFont2 = LoadFont(ownFace ? "betweenfont2" : "betweenfont", "betweenfontstyle2");
    _betweenFontColor = ValueAsColor(kStory, "betweenfontcol", Color(0, 0, 0, 255));
    _betweenTextShadow = ToInt(Value(kStory, "betweentextshadow", 0.0));
    _betweenShadowColor = ValueAsColor(kStory, "betweenfontshadowcol", Color(0, 0, 0, 255));
    // Keys count from 1 and the arrays from 0, so between0-1pos fills _openingPos[0].
    for (int n = 0; n < OpeningTextCount; ++n) {
        _openingPos[n] = ValueAsPoint(kStory, Key("between0-%dpos", n + 1), Point(0, 0));
    }
    for (int n = 0; n < OpeningTextCount; ++n) {
        _openingDim[n] = ValueAsDimension(kStory, Key("between0-%ddim", n + 1), Dimension(0, 0));
    }
    for (int n = 0; n < OpeningTextCount; ++n) {
        _openingTexts[n] = Value(kStory, Key("between0-%d", n + 1), "0").Text();
    }
    for (int rank = 1; rank <= RankCount; ++rank) {
        // Added even when the key is missing, then as "0", so that there is an entry for each
        // rank; RankText indexes the list without a size check.
        _rankTexts.push_back(Value(kStory, Key("between5-%d", rank), "0").Text());
    }
    _rankTextPos = ValueAsPoint(kStory, "between5pos", Point(0, 0));
    _rankTextDim = ValueAsDimension(kStory, "between5dim", Dimension(0, 0));
    _finalText2 = Value(kStory, "between5-5-2", "0").Text();
    _finalText2Pos = ValueAsPoint(kStory, "between5-2pos", Point(0, 0));
    _finalText2Dim = ValueAsDimension(kStory, "between5-2dim", Dimension(0, 0));
    _rankOverlayPos = ValueAsPoint(kStory, "between5overlaypos", Point(0, 0));
    _rankImagePos = ValueAsPoint(kStory, "between5rankpos", Point(0, 0));
    ReadLoseTexts();
}

StoryConfigFile::~StoryConfigFile()
{
    delete _betweenFont;
    delete _betweenFont2;
    delete _rankOverlay;
    delete _rankImage;
}

void StoryConfigFile::LoadRankPictures()
{
    // A second load would overwrite both pointers and leak the first pictures.
    if (!FirstLateLoad(_rankPicturesLoaded)) {
        return;
    }
    _rankOverlay = LoadImage("between5overlayimg");
    _rankImage = LoadImage("between5rankimg");
}

// Texts are appended level by level, round by round, and empty keys are passed over, so a text's
// place in the list is its board index. With s1-1, s1-2 and s2-1 given, s2-1 is at 2; without s1-2
// it moves to 1.
void StoryConfigFile::ReadStoryLists()
{
    for (int level = 1; level <= MaxLevels; ++level) {
        for (int round = 1; round <= MaxRounds; ++round) {
            const std::string key = Key("s%d-%d", level, round);
            const std::string first = Value(kStory, key, "").Text();
            if (IsText(first)) {
                _storyTexts.push_back(first);
            }
            const std::string second = Value("story2", key, "").Text();
            if (IsText(second)) {
                _story2Texts.push_back(second);
            }
        }
    }
    const int first = static_cast<int>(_storyTexts.size());
    const int second = static_cast<int>(_story2Texts.size());
    if (first != BoardCount || second != BoardCount) {
        DebugVar(-1,
                 "WARNING: %s has %d story texts in [story] and %d in [story2] for the game's %d boards; a board "
                 "past its list shows no story, and a missing text moves every later board's story one board on",
                 GetFileName().c_str(), first, second, BoardCount);
    }
}

// num is the highest number tried, not the count of texts kept: with num at 3 and no lose2 the
// list holds two. Without num there are none.
void StoryConfigFile::ReadLoseTexts()
{
    const int count = ToInt(Value("lose", "num", 0.0));
    for (int n = 1; n <= count; ++n) {
        const std::string text = Value("lose", Key("lose%d", n), "").Text();
        if (IsText(text)) {
            _loseTexts.push_back(text);
        }
    }
}

Font* StoryConfigFile::LoadFont(const std::string& fileKey, const std::string& styleKey)
{
    Font* font = NewFont(kStory, fileKey, "betweenfontsize", styleKey);
    if (font && !font->IsOpen()) {
        DebugVar(-1, "WARNING: %s [story] %s=%s did not open; the story screens show no text in it",
                 GetFileName().c_str(), fileKey.c_str(), Value(kStory, fileKey, "").Text().c_str());
        delete font;
        font = nullptr;
    }
    return font;
}

// An image object alone does not prove a picture: it needs a canvas, a surface and at least one
// pixel each way, otherwise it is deleted and null returned.
Image* StoryConfigFile::LoadImage(const std::string& key)
{
    Image* image = NewImage(kStory, key, false, 1, 1);
    if (image && (!image->GetCanvas() || !image->GetCanvas()->GetSurface() || image->GetW() < 1 || image->GetH() < 1)) {
        DebugVar(-1, "WARNING: %s [story] %s=%s did not load; the rank screen goes without it", GetFileName().c_str(),
                 key.c_str(), Value(kStory, key, "").Text().c_str());
        delete image;
        image = nullptr;
    }
    return image;
}

// Ranks up to 1 read [story], higher ones [story2]. The index counts from 0.
std::string StoryConfigFile::StoryText(int boardIndex, int rank) const
{
    const std::vector<std::string>& texts = rank <= 1 ? _storyTexts : _story2Texts;
    if (boardIndex < 0 || boardIndex >= static_cast<int>(texts.size())) {
        return "";
    }
    return texts[boardIndex];
}

std::string StoryConfigFile::LoseText(int n) const
{
    // Needed before the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound.
    if (_loseTexts.empty()) {
        return "";
    }
    // With five texts, 9 gives the last and -1 the first.
    return _loseTexts[std::clamp(n, 0, static_cast<int>(_loseTexts.size()) - 1)];
}

std::string StoryConfigFile::RankText(int rank) const
{
    // Ranks count from 1: 0 is taken as 1, and a rank above RankCount as the last.
    return _rankTexts[std::clamp(rank, 1, RankCount) - 1];
}
