#pragma once

#include <atomic>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/runtime/Debug.h"
#include "framework/Export.h"
#include "framework/runtime/MultiType.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Dimension.h"
#include "framework/geometry/Point.h"

class Font;
class Image;
class Sound;

// What a lookup without fallback throws when the entry is missing or malformed.
class FRAMEWORK_API ConfigFileError : public std::runtime_error {
public:
    explicit ConfigFileError(const char* what) : std::runtime_error(what) {}
};

// One configuration file of sections and key=value lines, held in memory. Lookups fall back to
// a parent store and then to the caller's default; writes stay in memory until Flush, which
// the destructor calls. While scrambling is on (and the store is not plain-only) the file on
// disk is the scrambled twin, the plain path with "e" appended.
class FRAMEWORK_API ConfigFile : public Debug {
public:
    // What a file that is not there means. The files the program makes itself on its first save
    // (settings, player list, scores, progress) are missing on every first run, which is no error.
    enum class Absence { Error, FirstRun };

    ConfigFile(const std::string& fileName, ConfigFile* parent, bool slowLoad = false, bool plainOnly = false,
               bool encryptedRequired = false);
    ConfigFile(const std::string& fileName, ConfigFile* parent, bool slowLoad, bool plainOnly, bool encryptedRequired,
               Absence absence);
    explicit ConfigFile(const std::string& fileName, bool slowLoad = false, bool plainOnly = false,
                        bool encryptedRequired = false);
    // A file the program saves itself: missing on a first run, and damaged when it is there but
    // empty, cut short or without one of the keys ("section/key") that every save of it holds.
    // Damage is logged by name; the other file of the pair (plain and twin) is read instead
    // when it is whole; and the damaged file is kept aside before a flush replaces it.
    ConfigFile(const std::string& fileName, std::vector<std::string> alwaysWritten);
    ~ConfigFile() override;

    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;

    // Media declared by the file: sounds of the section "sounds", images and fonts named by keys.
    virtual void HandleSounds(bool slowLoad);
    virtual Image* NewImage(const std::string& section, const std::string& key, bool keepFileFormat, int columns,
                            int rows);
    virtual Font* NewFont(const std::string& section, const std::string& fileKey, const std::string& sizeKey,
                          const std::string& styleKey);

    // With fallback false a miss throws ConfigFileError; with true it never throws.
    MultiType Value(const std::string& section, const std::string& key, const std::string& defaultValue,
                    bool fallback = true);
    MultiType Value(const std::string& section, const std::string& key, double defaultValue, bool fallback = true);
    // "x,y" with exactly one comma; "r,g,b" (alpha 255 when all three lie in 0..255, else 0).
    // A missing or malformed value is logged and counted, then asks the parent, then the default.
    Point ValueAsPoint(const std::string& section, const std::string& key, Point defaultValue);
    Color ValueAsColor(const std::string& section, const std::string& key, Color defaultValue);
    Dimension ValueAsDimension(const std::string& section, const std::string& key, Dimension defaultValue);
    // A whole number that must lie within low..high, as layouts read theirs: a value outside is
    // replaced by the nearer bound and one that is no number keeps current, each with a
    // "WARNING: " line naming the file, the section, the key, the value read and the one used.
    int IntInRange(const std::string& section, const std::string& key, int current, int low, int high);
    // The same for each coordinate of a point.
    Point PointInRange(const std::string& section, const std::string& key, Point current, Point low, Point high);
    int NumErrors() const { return _numErrors; }

    // Writes stay in memory until Flush. A key or section that would read back as something else
    // is refused (false); line ends in a value become blanks.
    bool Write(std::string section, std::string key, std::string value);
    bool Write(std::string section, std::string key, int value);
    bool Write(std::string section, std::string key, float value);
    bool Write(std::string section, std::string key, double value);
    bool Write(std::string section, std::string key, Point value);
    bool Write(std::string section, std::string key, Dimension value);
    bool Write(std::string section, std::string key, Color value);
    void DeleteKey(std::string section, std::string key);
    void DeleteSection(std::string section);
    // Writes the whole store when it was modified: to a temporary file in the same folder,
    // synced and renamed over the target. A failure is logged and leaves the store modified; so
    // is a target that was there at construction but could not be read, which is never replaced,
    // and a damaged target that could not be kept aside first.
    bool Flush();

    std::vector<std::string> GetKeysInSection(const std::string& section) const;
    // One element per matching entry (a section with three entries comes three times).
    std::vector<std::string> GetSectionsThatStartWith(const std::string& prefix) const;

    static void TurnEncryption(bool on);
    static bool EncryptionOn();
    // Writes the scrambled twin of a plain file; false when the plain file cannot be read or the
    // twin cannot be written.
    static bool Encrypt(const std::string& plainPath, const std::string& twinPath);
    static std::string EncryptLine(const std::string& line, int lineNumber);

    // A stored number as an int, truncated toward zero and saturated at the ends of the range
    // (scores are stored as text and may not fit).
    static int ToInt(double value);

    const std::string& GetFileName() const { return _fileName; }
    // The file read was damaged and has not been kept aside yet.
    bool IsDamaged() const { return _damaged; }
    bool IsModified() const { return _modified; }

    // Told of every lookup the store logs as missing or malformed, with the store's file name:
    // the log line names only the reader, and several files share one reader class. Null unless
    // a test sets it; readers on the loading thread call it too.
    using MissObserver = void (*)(const std::string& fileName, const std::string& section, const std::string& key);
    static void SetMissObserver(MissObserver observer);

protected:
    // For media a reader decodes after its construction, on their first showing: true the first
    // time for that done flag (which it sets), false after. From then on the reader loads
    // without the loading thread's pauses, which would only stall the main thread's frame.
    bool FirstLateLoad(bool& done)
    {
        if (done) {
            return false;
        }
        done = true;
        _slowLoad = false;
        return true;
    }

    // The name lookup messages give this store; derived readers put their class name here.
    std::string _configName;

private:
    void Construct(const std::string& fileName, ConfigFile* parent, bool slowLoad, bool plainOnly,
                   bool encryptedRequired, Absence absence);
    bool UsesTwin() const;
    // True when a line of a twin was damaged.
    bool ReadLines(const std::vector<std::string>& lines, bool twin);
    // Why the entries read cannot be what a save of the file left, or empty when they can.
    std::string DamageOf(bool cutShort, bool damagedLine) const;
    void JudgeDamage(const std::string& readPath, bool twin, bool cutShort, bool damagedLine);
    bool SplitForFlush(const std::string& mapKey, std::string& section, std::string& key) const;
    MultiType GetValue(const std::string& section, const std::string& key);
    Point ParsePoint(const std::string& section, const std::string& key);
    Color ParseColor(const std::string& section, const std::string& key);
    void LogMiss(const std::string& section, const std::string& key, const char* what);
    void ReleaseSounds();

    std::string _fileName;
    std::map<std::string, MultiType> _entries;
    bool _modified = false;
    bool _slowLoad = false;
    std::map<std::string, Sound*> _sounds;
    std::vector<Sound*> _ownedSounds;
    bool _plainOnly = false;
    ConfigFile* _parent = nullptr;
    int _numErrors = 0;
    // The plain file or the twin existed but could not be read: a flush must not replace it, and
    // no twin is made over a plain file that did not read.
    bool _keepPlain = false;
    bool _keepTwin = false;
    // Keys every save of the file holds; empty for files the program does not save itself.
    std::vector<std::string> _alwaysWritten;
    bool _judged = false;
    bool _damaged = false;
    // Where the section ends in map keys whose section, read from a file, holds a slash: a flush
    // writes such a section whole, though lookups and listings split at the first slash.
    std::map<std::string, std::string::size_type> _sectionEnds;

    static std::atomic<bool> s_encryption;
    static std::atomic<int> s_level;
    static std::atomic<MissObserver> s_missObserver;
};
