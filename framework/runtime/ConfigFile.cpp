/*
 * Loads a sectioned key=value file into a map keyed "section/key", answers typed lookups from it,
 * then from a parent, then from a default, and saves changes back. With encryption on, unless the
 * file is plain-only, the data lives in a scrambled twin whose name has an added "e". Construct
 * picks and reads the file and leaves marks that Flush obeys: _keepTwin and _keepPlain forbid
 * overwriting what could not be read, _damaged demands a copy first. Writes and deletions change
 * memory and set _modified; Flush, which the destructor also runs, does the saving.
 */
#include "framework/runtime/ConfigFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "framework/runtime/ConfigTwin.h"
#include "framework/runtime/DebugLifetime.h"
#include "framework/runtime/File.h"
#include "framework/platform/DurableFile.h"

std::atomic<bool> ConfigFile::s_encryption{true};
std::atomic<int> ConfigFile::s_level{0};
std::atomic<ConfigFile::MissObserver> ConfigFile::s_missObserver{nullptr};

namespace {

constexpr char CtrlZ = 0x1A;

// Configuration files keep the text mode of the platform they came from: a line ends at a line
// feed, one carriage return before it is not part of the line, and Ctrl-Z ends the file.
// cutShort tells whether the bytes stop anywhere but after a line end, as no flush leaves them.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, bool* cutShort = nullptr)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        return false;
    }
    std::string bytes;
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        bytes.append(buffer, n);
    }
    // fread gives 0 both at the end of the file and on an error, so ferror has to tell them apart;
    // otherwise half a file would pass for a whole one.
    bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) {
        return false;
    }
    std::string::size_type end = bytes.find(CtrlZ);
    if (end != std::string::npos) {
        bytes.resize(end);
    }
    if (cutShort) {
        *cutShort = end != std::string::npos || (!bytes.empty() && bytes.back() != '\n');
    }
    // "a=1\r\nb=2" gives the lines "a=1" and "b=2" and counts as cut short, because its last byte
    // is not a line feed. A final line feed adds no empty line after it.
    std::string::size_type start = 0;
    while (start < bytes.size()) {
        std::string::size_type feed = bytes.find('\n', start);
        if (feed == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        std::string::size_type stop = feed;
        if (stop > start && bytes[stop - 1] == '\r') {
            --stop;
        }
        lines.push_back(bytes.substr(start, stop - start));
        start = feed + 1;
    }
    return true;
}

// A file that is there but did not read (no descriptor left, no permission, a folder in its
// place) still holds its data.
bool PathExists(const std::string& path)
{
    // The overload with an error code does not throw on a failed query; it answers false.
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

bool CanRead(const std::string& path)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        return false;
    }
    std::fclose(in);
    return true;
}

// Lines with CR LF ends, replacing the target durably: a write that cannot complete leaves the
// old file as it was.
bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return DurableFile::Replace(path, bytes);
}

// A second name for a damaged file, beside it and taken by nothing else yet; the file itself
// stays where it is until a save replaces it.
bool KeepAside(const std::string& path, std::string& aside)
{
    // The names tried are path.damaged, path.damaged2 and so on up to path.damaged100. A name that
    // exists, or whose state cannot be found out, is passed over, so earlier copies survive.
    for (int n = 1; n <= 100; ++n) {
        aside = path + ".damaged" + (n == 1 ? std::string() : std::to_string(n));
        std::error_code error;
        if (std::filesystem::exists(aside, error) || error) {
            continue;
        }
        // A hard link shares its data with path. It preserves the old contents only as long as the
        // save puts a new file under the name; writing in place would change both.
        std::filesystem::create_hard_link(path, aside, error);
        if (!error) {
            return true;
        }
        // A file system without hard links gets a copy.
        if (std::filesystem::copy_file(path, aside, error) && !error) {
            return true;
        }
        // A copy that broke off is removed, so that a partial file does not pass for the kept one.
        std::filesystem::remove(aside, error);
        return false;
    }
    return false;
}

// The cut is at the first slash: "a/b/c" gives section "a" and key "b/c". A section name that
// holds a slash itself therefore needs the length kept in _sectionEnds.
bool SplitMapKey(const std::string& mapKey, std::string& section, std::string& key)
{
    std::string::size_type slash = mapKey.find('/');
    if (slash == std::string::npos) {
        return false;
    }
    section = mapKey.substr(0, slash);
    key = mapKey.substr(slash + 1);
    return true;
}

std::string SectionOf(const std::string& mapKey)
{
    std::string::size_type slash = mapKey.find('/');
    return slash == std::string::npos ? mapKey : mapKey.substr(0, slash);
}

// Ctrl-Z belongs to the set because ReadTextLines would end the whole file at that byte.
bool HasLineBreakByte(const std::string& text)
{
    return text.find_first_of(std::string("\r\n\x1a", 3)) != std::string::npos;
}

// atoi, but a number beyond the range of int gives its end instead of undefined behaviour.
int SaturatingAtoi(const char* text)
{
    // strtol stops at the ends of long by itself, and the tests below narrow the result where long
    // is wider than int: "3000000000" gives INT_MAX. Text without a leading number gives 0.
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

std::string Printf(const char* format, double value)
{
    // Large enough for "%f" of the greatest double, which takes 309 digits, a point and six
    // decimals.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

ConfigFile::ConfigFile(const std::string& fileName, ConfigFile* parent, bool slowLoad, bool plainOnly,
                       bool encryptedRequired)
    : Debug("ConfigFile")
{
    Construct(fileName, parent, slowLoad, plainOnly, encryptedRequired, Absence::Error);
}

ConfigFile::ConfigFile(const std::string& fileName, ConfigFile* parent, bool slowLoad, bool plainOnly,
                       bool encryptedRequired, Absence absence)
    : Debug("ConfigFile")
{
    Construct(fileName, parent, slowLoad, plainOnly, encryptedRequired, absence);
}

ConfigFile::ConfigFile(const std::string& fileName, bool slowLoad, bool plainOnly, bool encryptedRequired)
    : Debug("ConfigFile")
{
    Construct(fileName, nullptr, slowLoad, plainOnly, encryptedRequired, Absence::Error);
}

// Switches damage judging on. The names in alwaysWritten have the form "section/key", and a loaded
// file that lacks one of them counts as damaged. A file that does not exist is taken for a first
// run and logged at level 0 instead of -1.
ConfigFile::ConfigFile(const std::string& fileName, std::vector<std::string> alwaysWritten)
    : Debug("ConfigFile"), _alwaysWritten(std::move(alwaysWritten)), _judged(true)
{
    Construct(fileName, nullptr, false, false, false, Absence::FirstRun);
}

// The result of Flush is dropped here, so a caller that must know whether the save succeeded has
// to call Flush before destruction.
ConfigFile::~ConfigFile()
{
    ReleaseSounds();
    Flush();
}

// Tries the twin first, makes it from the plain file if it is absent, and reads the plain file
// itself if that fails. When nothing can be read the object stays usable with no entries, and
// lookups go to the parent or the default.
void ConfigFile::Construct(const std::string& fileName, ConfigFile* parent, bool slowLoad, bool plainOnly,
                           bool encryptedRequired, Absence absence)
{
    s_level = DebugLifetime::SetDebugLevel("ConfigFile", this, s_level);
    _configName = "Config File";
    _numErrors = 0;
    _slowLoad = slowLoad;
    _modified = false;
    _fileName = fileName;
    _parent = parent;
    _plainOnly = plainOnly;

    std::vector<std::string> lines;
    std::string path = _fileName;
    // twin says whether the lines need unscrambling, read whether they are loaded already, and
    // madeTwin whether the twin was produced during this call.
    bool twin = false;
    bool read = false;
    bool cutShort = false;
    bool madeTwin = false;
    if (s_encryption && !_plainOnly) {
        std::string twinPath = _fileName + "e";
        twin = true;
        read = ReadTextLines(twinPath, lines, &cutShort);
        if (!read) {
            // An unreadable twin and an absent one are different cases: the first must be
            // protected from a later Flush, the second may be created.
            _keepTwin = PathExists(twinPath);
            if (encryptedRequired) {
                DebugVar(-1, "FILE NOT FOUND!(required encrypt)! - %s", _fileName.c_str());
                return;
            }
            if (_keepTwin) {
                // Making the twin again from the plain file would replace the data it holds.
                DebugVar(-1, "WARNING: cannot read the scrambled twin %s, reading %s", twinPath.c_str(),
                         _fileName.c_str());
                twin = false;
            } else {
                DebugVar(1, "ENCRYPTED FILE NOT FOUND! ENCRYPTING...%s", twinPath.c_str());
                // If there is no plain file either, twin stays true and the read further down
                // fails on the twin's path, which ends in the ordinary not-found report.
                madeTwin = Encrypt(_fileName, twinPath);
                if (!madeTwin) {
                    if (CanRead(_fileName)) {
                        // Losing the whole file because its twin cannot be made would be worse
                        // than reading it plain this once.
                        DebugVar(-1, "WARNING: cannot write the scrambled twin %s, reading %s", twinPath.c_str(),
                                 _fileName.c_str());
                        twin = false;
                    } else if (PathExists(_fileName)) {
                        // A twin made later by a flush would hold only the new keys and shadow
                        // the plain file's for ever.
                        _keepPlain = true;
                        DebugVar(-1, "WARNING: cannot read %s, no scrambled twin is made of it", _fileName.c_str());
                    }
                }
            }
        }
        if (twin) {
            DebugVar(1, "READING FROM ENCRYPTED FILE %s", twinPath.c_str());
            path = twinPath;
        }
    }
    // A twin that was read at the first attempt skips this read. Otherwise the path is now the
    // freshly made twin or the plain file, and twin matches that choice.
    if (!read && !ReadTextLines(path, lines, &cutShort)) {
        // A file that exists but did not read gets its mark, which makes Flush refuse to write
        // over it. An absent file gets none, so a later Flush may create it.
        const bool there = PathExists(path);
        if (there) {
            (twin ? _keepTwin : _keepPlain) = true;
        }
        if (absence == Absence::FirstRun && !there) {
            DebugVar(0, "FILE NOT FOUND! - %s", _fileName.c_str());
        } else {
            DebugVar(-1, "FILE NOT FOUND! - %s", _fileName.c_str());
        }
        return;
    }
    const bool damagedLine = ReadLines(lines, twin);
    if (_judged) {
        // A twin just made from the plain file carries the plain file's damage.
        JudgeDamage(madeTwin ? _fileName : path, twin && !madeTwin, cutShort, damagedLine);
    }
    HandleSounds(_slowLoad);
}

// The first reason found is the one logged, and an empty string means that no damage was found. A
// file of nothing but comments and section lines is "empty" too, since those add no entries.
std::string ConfigFile::DamageOf(bool cutShort, bool damagedLine) const
{
    if (_entries.empty()) {
        return "empty";
    }
    if (cutShort) {
        return "cut short";
    }
    if (damagedLine) {
        return "damaged lines";
    }
    for (const std::string& mapKey : _alwaysWritten) {
        if (_entries.find(mapKey) == _entries.end()) {
            return "without " + mapKey;
        }
    }
    return std::string();
}

// Marks the file as damaged and, if it was an existing twin, tries the plain file as a
// replacement. The plain data is taken only if it passes DamageOf itself; otherwise the entries
// recovered from the twin come back.
void ConfigFile::JudgeDamage(const std::string& readPath, bool twin, bool cutShort, bool damagedLine)
{
    const std::string why = DamageOf(cutShort, damagedLine);
    if (why.empty()) {
        return;
    }
    // Stays set even if the plain file is used below, because the damaged twin is still on disk
    // and Flush has to set it aside before replacing it.
    _damaged = true;
    DebugVar(-1, "WARNING: %s is damaged (%s); it is kept aside before it is saved over", readPath.c_str(),
             why.c_str());
    std::vector<std::string> plainLines;
    bool plainCutShort = false;
    if (!twin || !ReadTextLines(_fileName, plainLines, &plainCutShort)) {
        return;
    }
    // The plain file of a damaged twin may still hold the whole save.
    auto twinEntries = std::move(_entries);
    auto twinSectionEnds = std::move(_sectionEnds);
    // ReadLines adds to these maps, and a moved-from map has no guaranteed contents, so both are
    // emptied to keep leftovers of the twin out of the plain data.
    _entries.clear();
    _sectionEnds.clear();
    ReadLines(plainLines, false);
    // Plain lines are not unscrambled, so they cannot report a damaged line; the other tests still
    // apply.
    if (DamageOf(plainCutShort, false).empty()) {
        DebugVar(-1, "WARNING: %s is read in place of its damaged twin", _fileName.c_str());
        return;
    }
    _entries = std::move(twinEntries);
    _sectionEnds = std::move(twinSectionEnds);
}

// After "[video]" the line "mode=a=b" is stored as "video/mode" with the value "a=b", since the
// first equals sign divides it. A line without one becomes both key and value, a repeated key
// keeps the last value, and lines before the first section header belong to the section "". Blanks
// are not trimmed.
bool ConfigFile::ReadLines(const std::vector<std::string>& lines, bool twin)
{
    bool anyDamaged = false;
    std::string section;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string line = lines[n];
        bool damaged = false;
        if (twin) {
            // The index counts blank lines, comments and headers too, and must equal the one given
            // to Scramble when the line was written. Skipping lines before this step would shift
            // it.
            line = ConfigTwin::Unscramble(lines[n], static_cast<int>(n), damaged);
        }
        if (damaged) {
            anyDamaged = true;
            std::string twinPath = _fileName + "e";
            DebugVar(-1, "WARNING: %s line %d is damaged, read with blanks in place", twinPath.c_str(),
                     static_cast<int>(n) + 1);
        }
        if (line.empty() || line[0] == '#' || line[0] == ';') {
            continue;
        }
        if (line[0] == '[') {
            std::string::size_type close = line.find(']', 1);
            // A header without its closing bracket takes the rest of the line as the name.
            section = close == std::string::npos ? line.substr(1) : line.substr(1, close - 1);
            continue;
        }
        std::string::size_type equals = line.find('=');
        std::string key = equals == std::string::npos ? line : line.substr(0, equals);
        std::string mapKey = section + "/" + key;
        _entries[mapKey] = MultiType(equals == std::string::npos ? line : line.substr(equals + 1));
        // Under "[a/b]" the key "c" becomes "a/b/c" with a section length of 3. Without that
        // number Flush would write it back as key "b/c" in section "a".
        if (section.find('/') != std::string::npos) {
            _sectionEnds[mapKey] = section.size();
        } else {
            // Section "a" with key "b/c" gives the same map key as section "a/b" with key "c". The
            // later line wins, so a length left by the earlier one has to go.
            _sectionEnds.erase(mapKey);
        }
    }
    return anyDamaged;
}

// Asked anew at each Flush, so a change through TurnEncryption also moves the save target of
// objects loaded before it.
bool ConfigFile::UsesTwin() const
{
    return s_encryption && !_plainOnly;
}

// Besides absent keys, texts that do not parse as a point or a color are counted and reported
// here.
void ConfigFile::LogMiss(const std::string& section, const std::string& key, const char* what)
{
    std::string text = "INFO: " + _configName + " " + section + "/" + key + what;
    // Passing the text through "%s" keeps a percent sign in a section or key from being read as a
    // format.
    DebugVar(1, "%s", text.c_str());
    ++_numErrors;
    // Loaded once into a local, so another thread clearing the observer between the test and the
    // call cannot cause a call through null.
    if (MissObserver observer = s_missObserver.load()) {
        observer(_fileName, section, key);
    }
}

void ConfigFile::SetMissObserver(MissObserver observer)
{
    s_missObserver = observer;
}

// Looks in this file alone and reports a miss by throwing; the lookups with a fallback catch that
// and go on to the parent.
MultiType ConfigFile::GetValue(const std::string& section, const std::string& key)
{
    auto it = _entries.find(section + "/" + key);
    if (it != _entries.end()) {
        return it->second;
    }
    LogMiss(section, key, " does not exist");
    throw ConfigFileError("does not exist");
}

// Without fallback the exception reaches the caller and neither the parent nor the default is
// used. With it, the parent gets the same default, so a chain of parents is searched before the
// default is returned. A miss is logged at each level passed.
MultiType ConfigFile::Value(const std::string& section, const std::string& key, const std::string& defaultValue,
                            bool fallback)
{
    if (!fallback) {
        return GetValue(section, key);
    }
    try {
        return GetValue(section, key);
    } catch (...) {
    }
    if (_parent) {
        try {
            return _parent->Value(section, key, defaultValue, true);
        } catch (...) {
        }
    }
    return MultiType(defaultValue);
}

// The default passes through text with six decimals: 0.5 becomes "0.500000", and finer digits are
// lost.
MultiType ConfigFile::Value(const std::string& section, const std::string& key, double defaultValue, bool fallback)
{
    return Value(section, key, Printf("%f", defaultValue), fallback);
}

// With a range of 0 to 10, "12.9" is cut to 12 and gives 10, "7abc" gives 7 because strtod stops
// at the letter, and "abc" gives current. An absent key is read as the text of current, so that
// value is held to the range as well.
int ConfigFile::IntInRange(const std::string& section, const std::string& key, int current, int low, int high)
{
    const std::string text = Value(section, key, std::to_string(current), true).Text();
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin || std::isnan(value)) {
        DebugVar(0, "WARNING: %s [%s] %s=%s is not a number; %d kept", _fileName.c_str(), section.c_str(),
                 key.c_str(), text.c_str(), current);
        return current;
    }
    const int number = ToInt(value);
    if (number < low || number > high) {
        const int used = number < low ? low : high;
        DebugVar(0, "WARNING: %s [%s] %s=%s is out of %d..%d; %d used", _fileName.c_str(), section.c_str(),
                 key.c_str(), text.c_str(), low, high, used);
        return used;
    }
    return number;
}

// Limits x and y separately: -5,700 within 0,0 and 640,480 becomes 0,480. low must not exceed high
// in either coordinate, as std::clamp is undefined otherwise.
Point ConfigFile::PointInRange(const std::string& section, const std::string& key, Point current, Point low,
                               Point high)
{
    const Point read = ValueAsPoint(section, key, current);
    const Point used(std::clamp(read.x, low.x, high.x), std::clamp(read.y, low.y, high.y));
    if (used.x != read.x || used.y != read.y) {
        DebugVar(0, "WARNING: %s [%s] %s=%d,%d is out of %d..%d, %d..%d; %d,%d used", _fileName.c_str(),
                 section.c_str(), key.c_str(), read.x, read.y, low.x, high.x, low.y, high.y, used.x, used.y);
    }
    return used;
}

// Exactly one comma is required, so "3" and "3,4,5" are refused. The halves are not checked for
// digits: "x,5" gives 0,5.
Point ConfigFile::ParsePoint(const std::string& section, const std::string& key)
{
    std::string text = GetValue(section, key).Text();
    std::string::size_type comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) {
        LogMiss(section, key, " does not represent a Point");
        throw ConfigFileError("string does not represent a Point");
    }
    return Point(SaturatingAtoi(text.c_str()), SaturatingAtoi(text.c_str() + comma + 1));
}

// At least two commas are required, and text after a third is ignored. A component outside 0 to
// 255 sets alpha to 0 while the cast keeps its low eight bits: "300,0,0" gives red 44 with alpha
// 0.
Color ConfigFile::ParseColor(const std::string& section, const std::string& key)
{
    std::string text = GetValue(section, key).Text();
    std::string::size_type first = text.find(',');
    std::string::size_type second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second == std::string::npos) {
        LogMiss(section, key, " does not represent a Color");
        throw ConfigFileError("string does not represent a Color");
    }
    int red = SaturatingAtoi(text.c_str());
    int green = SaturatingAtoi(text.c_str() + first + 1);
    int blue = SaturatingAtoi(text.c_str() + second + 1);
    auto inRange = [](int n) { return n >= 0 && n <= 255; };
    Uint8 alpha = inRange(red) && inRange(green) && inRange(blue) ? 255 : 0;
    return Color(static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue), alpha);
}

// A value that is present but malformed is treated like an absent one, so the parent's value can
// take its place.
Point ConfigFile::ValueAsPoint(const std::string& section, const std::string& key, Point defaultValue)
{
    try {
        return ParsePoint(section, key);
    } catch (...) {
    }
    if (_parent) {
        try {
            return _parent->ValueAsPoint(section, key, defaultValue);
        } catch (...) {
        }
    }
    return defaultValue;
}

Color ConfigFile::ValueAsColor(const std::string& section, const std::string& key, Color defaultValue)
{
    try {
        return ParseColor(section, key);
    } catch (...) {
    }
    if (_parent) {
        try {
            return _parent->ValueAsColor(section, key, defaultValue);
        } catch (...) {
        }
    }
    return defaultValue;
}

Dimension ConfigFile::ValueAsDimension(const std::string& section, const std::string& key, Dimension defaultValue)
{
    Point point = ValueAsPoint(section, key, Point(defaultValue.w, defaultValue.h));
    return Dimension(point.x, point.y);
}

bool ConfigFile::Write(std::string section, std::string key, std::string value)
{
    // What a flush writes is read back line by line: a name that would read as a comment, a
    // section line or another key, or that breaks the line, is refused rather than corrupting
    // the file.
    bool badSection = HasLineBreakByte(section) || section.find_first_of("]/") != std::string::npos;
    // An equals sign is refused in the key alone; in a value it does no harm, because reading
    // divides the line at the first one.
    bool badKey = HasLineBreakByte(key) || key.find('=') != std::string::npos ||
                  (!key.empty() && (key[0] == '#' || key[0] == ';' || key[0] == '['));
    if (badSection || badKey) {
        std::string text = "WARNING: " + _configName + " refuses to write " + (badSection ? "section" : "key") +
                           " " + section + "/" + key;
        DebugVar(-1, "%s", text.c_str());
        return false;
    }
    // Values are adjusted, not refused: a line break or Ctrl-Z turns into a blank, so "a\r\nb" is
    // stored with two blanks between the letters.
    for (char& c : value) {
        if (c == '\r' || c == '\n' || c == CtrlZ) {
            c = ' ';
        }
    }
    std::string mapKey = section + "/" + key;
    _entries[mapKey] = MultiType(value);
    // The section has no slash at this point, so the first slash of the map key divides it
    // correctly. A length left from a slashed section with the same map key would misplace the
    // entry.
    _sectionEnds.erase(mapKey);
    _modified = true;
    return true;
}

bool ConfigFile::Write(std::string section, std::string key, int value)
{
    return Write(std::move(section), std::move(key), std::to_string(value));
}

bool ConfigFile::Write(std::string section, std::string key, float value)
{
    return Write(std::move(section), std::move(key), Printf("%f", static_cast<double>(value)));
}

bool ConfigFile::Write(std::string section, std::string key, double value)
{
    return Write(std::move(section), std::move(key), Printf("%f", value));
}

bool ConfigFile::Write(std::string section, std::string key, Point value)
{
    return Write(std::move(section), std::move(key), std::to_string(value.x) + "," + std::to_string(value.y));
}

bool ConfigFile::Write(std::string section, std::string key, Dimension value)
{
    return Write(std::move(section), std::move(key), std::to_string(value.w) + "," + std::to_string(value.h));
}

// Alpha is not stored; ParseColor sets it to 255 when it reads the three components back.
bool ConfigFile::Write(std::string section, std::string key, Color value)
{
    return Write(std::move(section), std::move(key),
                 std::to_string(value.r) + "," + std::to_string(value.g) + "," + std::to_string(value.b));
}

// Marks the object as modified even if the key was absent, so the next Flush writes the file.
void ConfigFile::DeleteKey(std::string section, std::string key)
{
    _entries.erase(section + "/" + key);
    _sectionEnds.erase(section + "/" + key);
    _modified = true;
}

// Sections are compared up to the first slash of the map key, so deleting "a" also removes the
// entries read under "[a/b]".
void ConfigFile::DeleteSection(std::string section)
{
    if (_entries.empty()) {
        return;
    }
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (SectionOf(it->first) == section) {
            _sectionEnds.erase(it->first);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
    _modified = true;
}

// Rebuilds the file from the entries, so comment lines of the old file are not carried over. True
// means saved or nothing to save. On false _modified stays set, and a later call tries again.
bool ConfigFile::Flush()
{
    if (!_modified) {
        return true;
    }
    bool twin = UsesTwin();
    std::string target = twin ? _fileName + "e" : _fileName;
    // A plain file that did not read is not shadowed by a new twin either.
    if (twin ? _keepTwin || _keepPlain : _keepPlain) {
        const std::string& kept = twin && _keepTwin ? target : _fileName;
        DebugVar(-1, "ERROR: %s was there but could not be read, it is not overwritten; the changes are kept",
                 kept.c_str());
        return false;
    }
    if (_damaged && PathExists(target)) {
        std::string aside;
        if (!KeepAside(target, aside)) {
            DebugVar(-1, "ERROR: the damaged %s cannot be kept aside, it is not overwritten; the changes are kept",
                     target.c_str());
            return false;
        }
        DebugVar(-1, "WARNING: the damaged %s is kept as %s", target.c_str(), aside.c_str());
    }
    // Cleared before the write, so a retry after a failed write does not set aside another copy of
    // the same file.
    _damaged = false;
    std::vector<std::string> lines;
    std::string lastSection;
    for (const auto& [mapKey, value] : _entries) {
        std::string section, key;
        if (!SplitForFlush(mapKey, section, key)) {
            continue;
        }
        // lastSection starts empty, so entries of the section "" at the front get no header, which
        // is how ReadLines expects to find them.
        if (section != lastSection) {
            lines.emplace_back();
            lines.push_back("[" + section + "]");
            lastSection = section;
        }
        lines.push_back(key + "=" + value.Text());
    }
    if (twin) {
        // Scrambling waits until the list is complete, because the number of a line includes the
        // blank lines and headers before it.
        for (size_t n = 0; n < lines.size(); ++n) {
            lines[n] = ConfigTwin::Scramble(lines[n], static_cast<int>(n));
        }
    }
    if (!WriteTextLines(target, lines)) {
        DebugVar(-1, "ERROR: cannot write %s, the changes are kept", target.c_str());
        return false;
    }
    _modified = false;
    return true;
}

// With a stored length of 3, "a/b/c" is divided into "a/b" and "c"; without one the first slash
// decides. False is left for a map key with no slash.
bool ConfigFile::SplitForFlush(const std::string& mapKey, std::string& section, std::string& key) const
{
    auto end = _sectionEnds.find(mapKey);
    if (end == _sectionEnds.end()) {
        return SplitMapKey(mapKey, section, key);
    }
    section = mapKey.substr(0, end->second);
    key = mapKey.substr(end->second + 1);
    return true;
}

// Divides at the first slash without looking at _sectionEnds, so an entry "c" read under "[a/b]"
// is listed as key "b/c" of section "a".
std::vector<std::string> ConfigFile::GetKeysInSection(const std::string& section) const
{
    std::vector<std::string> keys;
    for (const auto& entry : _entries) {
        std::string s, k;
        if (SplitMapKey(entry.first, s, k) && s == section) {
            keys.push_back(k);
        }
    }
    return keys;
}

// Adds one element per matching entry, so a section with three keys appears three times. The
// prefix is compared with the whole map key and can therefore reach past the slash into the key.
std::vector<std::string> ConfigFile::GetSectionsThatStartWith(const std::string& prefix) const
{
    std::vector<std::string> sections;
    for (const auto& entry : _entries) {
        if (entry.first.compare(0, prefix.size(), prefix) == 0) {
            sections.push_back(SectionOf(entry.first));
        }
    }
    return sections;
}

void ConfigFile::TurnEncryption(bool on)
{
    s_encryption = on;
}

bool ConfigFile::EncryptionOn()
{
    return s_encryption;
}

// False covers both an unreadable plain file and a twin that could not be written; Construct tells
// them apart afterwards with CanRead. Numbering starts at 0, as in ReadLines.
bool ConfigFile::Encrypt(const std::string& plainPath, const std::string& twinPath)
{
    std::vector<std::string> lines;
    if (!ReadTextLines(plainPath, lines)) {
        return false;
    }
    for (size_t n = 0; n < lines.size(); ++n) {
        lines[n] = ConfigTwin::Scramble(lines[n], static_cast<int>(n));
    }
    return WriteTextLines(twinPath, lines);
}

std::string ConfigFile::EncryptLine(const std::string& line, int lineNumber)
{
    return ConfigTwin::Scramble(line, lineNumber);
}

// Converting a double outside the range of int is undefined, so NaN and both ends are handled
// before the cast. The cast drops the fraction: 12.9 gives 12 and -3.7 gives -3.
int ConfigFile::ToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}
