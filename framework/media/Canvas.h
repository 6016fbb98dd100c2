#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "framework/runtime/Debug.h"
#include "framework/Export.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Rectangle.h"

// One SDL surface with pixel access, colour key, clipping, drawing, blits, a dirty-rectangle
// list, an overall alpha, a per-pixel alpha factor and a drop shadow. Also the engine's surface
// services: the default pixel format, surface creation under the surface lock, image loading.
class FRAMEWORK_API Canvas : public Debug {
public:
    explicit Canvas(SDL_Surface* surface = nullptr);
    // fmt: KeepFileFormat() keeps the file's own pixels (converted to 32 bits when it has
    // fewer; a picture with alpha takes the default format's colour order, alpha in the byte
    // left over, the form the stage blends from), a format converts to it, null converts to
    // the default format when one is set.
    Canvas(const std::string& file, SDL_PixelFormat* fmt);
    // A software surface in fmt, or in the default format when fmt is null.
    Canvas(int w, int h, SDL_PixelFormat* fmt);
    ~Canvas() override;

    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Takes s (or none) in place of the surface, which is freed; forgets shadow, key and factor.
    virtual void Init(SDL_Surface* s);
    virtual void DeleteDropShadow();
    virtual void SetDropShadowSourceSurface(SDL_Surface* s);
    virtual SDL_Surface* GetSurface();
    // Takes s without freeing the previous surface; empties the dirty list.
    virtual void SetSurface(SDL_Surface* s);
    virtual bool Lock(SDL_Surface* s);
    virtual bool Lock();
    virtual void Unlock(SDL_Surface* s);
    virtual void Unlock();
    // Reads outside the surface are refused and give transparent black.
    virtual Color GetPixel(SDL_Surface* s, int x, int y);
    virtual Color GetPixel(int x, int y);
    // Writes outside the surface are refused (false).
    virtual bool SetPixel(SDL_Surface* s, int x, int y, const Color& c);
    virtual bool SetPixel(int x, int y, const Color& c);
    virtual Color MatchColor(Color& c);
    virtual int GetW() const;
    virtual int GetH() const;
    // True when r was taken (the list owns it); false leaves r with the caller.
    virtual bool AddDirtyRect(Rectangle* r);
    virtual bool AddDirtyRect(short x, short y, short w, short h);
    virtual void ClearDirtyRects();
    virtual void ClearDirtyRect(Rectangle* r, bool del);
    virtual void UpdateRects();
    virtual bool Flip();
    virtual bool SetColorKey(const Color& c, bool rle);
    virtual Color GetColorKey();
    virtual bool ClearColorKey();
    virtual bool SetClipRect(const Rectangle& r);
    // Null restores the whole surface.
    virtual bool SetClipRect(const Rectangle* r);
    virtual Rectangle GetClipRect();
    virtual bool FillRect(const Rectangle& r, const Color& c);
    virtual void DrawRect(const Rectangle& r, const Color& c);
    virtual bool Clear(const Color& c);
    virtual bool Blit(SDL_Surface* src, int x, int y);
    virtual bool Blit(Canvas& src, int x, int y);
    virtual bool Blit(const Rectangle& dst, SDL_Surface* src, const Rectangle& part);
    virtual bool Blit(const Rectangle& dst, Canvas& src, const Rectangle& part);
    // Sets c's alpha to alpha, as the shadow is built in it.
    virtual SDL_Surface* CreateDropShadow(Color& c, int alpha, int dx, int dy);
    virtual SDL_Surface* GetDropShadow();
    virtual int GetDropShadowAlpha();
    virtual void SetAlpha(int a);
    // A raw pixel copy of part of this surface into dst, mirrored as asked; false when refused.
    virtual bool CopyFrame(const SDL_Rect* part, Canvas* dst, bool mirrorH, bool mirrorV);
    virtual std::vector<Rectangle*>& GetDirtyRects();

    bool UseTransparency(bool on, bool rle);
    bool UseTransparency(const Color& c, bool rle);
    void SetPerPixelAlpha(int f) { _perPixelAlpha = f; }
    int GetPerPixelAlpha() const { return _perPixelAlpha; }
    // Scales the alpha channel of c by c's own per-pixel alpha factor.
    void TransformPerPixelAlpha(Canvas* c);
    bool IsLoaded() const { return _loaded; }
    bool HasColorKey() const { return _colorKeySet; }

    // Under the surface lock, in fmt or (fmt null) the default format.
    Canvas* CreateRGBCompatible(Uint32 flags, int w, int h, SDL_PixelFormat* fmt);

    // Keeps a copy of the format (its depth and masks); null forgets it.
    static void SetDefaultPixelFormat(const SDL_PixelFormat* fmt);
    // A copy of the default format, read under the surface lock; false when none is set.
    static bool GetDefaultPixelFormat(SDL_PixelFormat& out);
    static Canvas* CreateRGB(Uint32 flags, int w, int h, int depth, Uint32 rmask, Uint32 gmask,
                             Uint32 bmask, Uint32 amask);
    static Canvas* CreateRGBCompatible(Uint32 flags, int w, int h);
    static void LockAll();
    static void UnlockAll();

    static SDL_Surface* LoadImgToSurface(const std::string& file);
    static SDL_Surface* LoadImgCompatibleToSurface(const std::string& file, SDL_PixelFormat* fmt);
    static Canvas* LoadImg(const std::string& file);
    static Canvas* LoadImgCompatible(const std::string& file, SDL_PixelFormat* fmt);

    // The all-ones format pointer: keep the format stored in the file.
    static SDL_PixelFormat* KeepFileFormat()
    {
        return reinterpret_cast<SDL_PixelFormat*>(~static_cast<uintptr_t>(0));
    }

protected:
    void SetLoaded(bool loaded) { _loaded = loaded; }

private:
    std::vector<Rectangle*> _dirtyRects;
    SDL_Surface* _surface = nullptr;
    SDL_Surface* _dropShadowSource = nullptr;
    SDL_Surface* _dropShadow = nullptr;
    // One byte a shadow pixel, set where the shadow is cast: its colour may be the clear one.
    std::vector<Uint8> _dropShadowCoverage;
    int _dropShadowAlpha = 0;
    Uint32 _shadowClearPixel = 0;
    int _perPixelAlpha = 255;
    Uint32 _colorKey = 0;
    bool _colorKeySet = false;
    bool _loaded = false;

    static int s_level;
};
