#pragma once

#include <string>

#include <SDL.h>

#include "framework/Export.h"

// A file over one SDL read/write stream. No buffering, no text conversion.
class FRAMEWORK_API File {
public:
    explicit File(const std::string& path);
    virtual ~File();
    virtual bool Open(const char* mode);
    virtual bool OpenR();
    virtual bool OpenW();
    virtual bool OpenA();
    virtual bool OpenRW();
    virtual bool OpenWA();
    virtual int Read(char* buffer, int count);
    virtual int Write(const std::string& text, int count = -1);
    virtual long Seek(long offset, int whence);
    virtual long Tell();
    virtual void Close();
    virtual void Flush();
    static int Delete(const char* path);

    const std::string& GetPath() const { return _path; }
    // The text after the last "." of the path, empty when there is none (set by Open).
    const char* GetExtension() const { return _extension ? _extension : ""; }
    int GetState() const { return _state; }

    File(const File&) = delete;
    File& operator=(const File&) = delete;

    enum { StateNeverOpened = 0, StateClosed = 1, StateOpen = 2, StateFailed = 3 };

protected:
    std::string _path;
    const char* _extension = nullptr;
    SDL_RWops* _stream = nullptr;
    int _state = StateNeverOpened;
};
