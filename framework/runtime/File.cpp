/*
 * Wraps one SDL stream for a fixed path. An Open call must succeed before reading, writing or
 * seeking; until then, and after Close, those calls return a failure value without touching a
 * stream.
 */
#include "framework/runtime/File.h"

#include <cstdio>

File::File(const std::string& path) : _path(path) {}

File::~File()
{
    Close();
}

bool File::Open(const char* mode)
{
    // Opening again without a Close would leak the old stream.
    Close();
    _stream = SDL_RWFromFile(_path.c_str(), mode);
    _state = _stream ? StateOpen : StateFailed;
    std::string::size_type dot = _path.rfind('.');
    // Points into _path, so it stays valid only while that string is unchanged; null when the path
    // has no dot.
    _extension = dot == std::string::npos ? nullptr : _path.c_str() + dot + 1;
    return _state == StateOpen;
}

bool File::OpenR() { return Open("r"); }
bool File::OpenW() { return Open("w"); }
bool File::OpenA() { return Open("a"); }
bool File::OpenRW() { return Open("rw"); }
bool File::OpenWA() { return Open("wa"); }

int File::Read(char* buffer, int count)
{
    if (_state != StateOpen || !_stream || !buffer || count <= 0) {
        return 0;
    }
    // Asks for one block of count bytes, so a shorter rest of the file yields 0.
    return SDL_RWread(_stream, buffer, count, 1) == 1 ? 1 : 0;
}

int File::Write(const std::string& text, int count)
{
    if (_state != StateOpen || !_stream || text.empty()) {
        return 0;
    }
    int length = static_cast<int>(text.size());
    // A count of 0 or less, or beyond the text, writes the whole text.
    int n = (count > 0 && count < length) ? count : length;
    return SDL_RWwrite(_stream, text.data(), n, 1) == 1 ? 1 : 0;
}

long File::Seek(long offset, int whence)
{
    if (_state != StateOpen || !_stream) {
        return -1;
    }
    if (SDL_RWtell(_stream) < 0) {
        return -2;
    }
    return SDL_RWseek(_stream, static_cast<int>(offset), whence);
}

long File::Tell()
{
    if (_state != StateOpen || !_stream) {
        return -1;
    }
    return SDL_RWtell(_stream);
}

void File::Close()
{
    if (_stream) {
        SDL_RWclose(_stream);
        _stream = nullptr;
        _state = StateClosed;
    }
}

void File::Flush()
{
    // Closing pushes buffered data out; the stream is then open for appending, whatever its mode
    // was before.
    Close();
    OpenA();
}

int File::Delete(const char* path)
{
    return std::remove(path);
}
