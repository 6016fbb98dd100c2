#include "framework/media/PixelAccess.h"

#include <cstring>
#include <memory>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#define ORVANDEL_HAS_SSE2 1
#else
#define ORVANDEL_HAS_SSE2 0
#endif

#include "framework/platform/CpuFeatures.h"

namespace pixels {

namespace {

constexpr Uint32 RgbMask = 0x00FFFFFF;
constexpr Uint32 TopMask = 0xFF000000;

// A source with its own alpha keeps the destination's top byte (its alpha or its unused byte);
// a surface alpha writes it full.
enum class Mode { PerPixel, Surface };

// The blend is d + ((s - d) * a >> 8) per channel, rounding down, with a fully opaque pixel
// copied: that is (d * (256 - a') + s * a') >> 8 with a' = 256 for 255, which keeps every step
// inside 16 bits unsigned.
inline Uint32 Weight(Uint32 alpha)
{
    return alpha == 255 ? 256 : alpha;
}

inline Uint32 BlendPixel(Uint32 s, Uint32 d, Uint32 weight)
{
    const Uint32 keep = 256 - weight;
    Uint32 rb = (((d & 0xFF00FF) * keep + (s & 0xFF00FF) * weight) >> 8) & 0xFF00FF;
    Uint32 g = (((d & 0xFF00) * keep + (s & 0xFF00) * weight) >> 8) & 0xFF00;
    return rb | g;
}

void BlendRowScalar(const Uint32* in, Uint32* out, int n, Mode mode, Uint32 surfaceAlpha)
{
    if (mode == Mode::PerPixel) {
        for (int i = 0; i < n; ++i) {
            Uint32 a = in[i] >> 24;
            if (a != 0) {
                out[i] = BlendPixel(in[i], out[i], Weight(a)) | (out[i] & TopMask);
            }
        }
        return;
    }
    const Uint32 weight = Weight(surfaceAlpha);
    for (int i = 0; i < n; ++i) {
        out[i] = BlendPixel(in[i], out[i], weight) | TopMask;
    }
}

#if ORVANDEL_HAS_SSE2

// Eight 16-bit channels of two pixels: (d * (256 - w) + s * w) >> 8, taken as
// (d << 8) + (s - d) * w. The steps wrap in 16 bits, but the sum they come to never leaves
// 0..65280, so it comes out exact.
inline __m128i Blend16(__m128i s, __m128i d, __m128i w)
{
    __m128i sum = _mm_add_epi16(_mm_slli_epi16(d, 8), _mm_mullo_epi16(_mm_sub_epi16(s, d), w));
    return _mm_srli_epi16(sum, 8);
}

// Each pixel's alpha in all four of its 16-bit lanes, as a weight.
inline __m128i Weight16(__m128i s16)
{
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    return _mm_sub_epi16(a, _mm_cmpeq_epi16(a, _mm_set1_epi16(255)));
}

void BlendRowSse2(const Uint32* in, Uint32* out, int n, Mode mode, Uint32 surfaceAlpha)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(RgbMask));
    const __m128i top = _mm_set1_epi32(static_cast<int>(TopMask));
    const __m128i surfaceWeight = _mm_set1_epi16(static_cast<short>(Weight(surfaceAlpha)));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        __m128i* at = reinterpret_cast<__m128i*>(out + i);
        __m128i d = _mm_loadu_si128(at);
        __m128i sl = _mm_unpacklo_epi8(s, zero);
        __m128i sh = _mm_unpackhi_epi8(s, zero);
        __m128i wl = surfaceWeight;
        __m128i wh = surfaceWeight;
        if (mode == Mode::PerPixel) {
            // Gem corners are wholly transparent: leave them unwritten.
            __m128i alpha = _mm_and_si128(s, top);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) {
                continue;
            }
            // Their cores are wholly opaque: a copy of the colour.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, top)) == 0xFFFF) {
                _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(s, rgb), _mm_and_si128(d, top)));
                continue;
            }
            wl = Weight16(sl);
            wh = Weight16(sh);
        }
        __m128i lo = Blend16(sl, _mm_unpacklo_epi8(d, zero), wl);
        __m128i hi = Blend16(sh, _mm_unpackhi_epi8(d, zero), wh);
        __m128i blended = _mm_and_si128(_mm_packus_epi16(lo, hi), rgb);
        __m128i upper = mode == Mode::PerPixel ? _mm_and_si128(d, top) : top;
        _mm_storeu_si128(at, _mm_or_si128(blended, upper));
    }
    BlendRowScalar(in + i, out + i, n - i, mode, surfaceAlpha);
}

__attribute__((target("avx2"))) inline __m256i Blend16Avx2(__m256i s, __m256i d, __m256i w)
{
    __m256i sum = _mm256_add_epi16(_mm256_slli_epi16(d, 8), _mm256_mullo_epi16(_mm256_sub_epi16(s, d), w));
    return _mm256_srli_epi16(sum, 8);
}

__attribute__((target("avx2"))) inline __m256i Weight16Avx2(__m256i s16)
{
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
    return _mm256_sub_epi16(a, _mm256_cmpeq_epi16(a, _mm256_set1_epi16(255)));
}

__attribute__((target("avx2"))) void BlendRowAvx2(const Uint32* in, Uint32* out, int n, Mode mode,
                                                  Uint32 surfaceAlpha)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i rgb = _mm256_set1_epi32(static_cast<int>(RgbMask));
    const __m256i top = _mm256_set1_epi32(static_cast<int>(TopMask));
    const __m256i surfaceWeight = _mm256_set1_epi16(static_cast<short>(Weight(surfaceAlpha)));
    int i = 0;
    // Unpacking and packing both work within each 128-bit half, so the pixel order holds.
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        __m256i* at = reinterpret_cast<__m256i*>(out + i);
        __m256i wl = surfaceWeight;
        __m256i wh = surfaceWeight;
        __m256i sl = _mm256_unpacklo_epi8(s, zero);
        __m256i sh = _mm256_unpackhi_epi8(s, zero);
        if (mode == Mode::PerPixel) {
            if (_mm256_testz_si256(s, top)) {
                continue;
            }
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, top), top)) == -1) {
                __m256i d = _mm256_loadu_si256(at);
                _mm256_storeu_si256(at, _mm256_or_si256(_mm256_and_si256(s, rgb), _mm256_and_si256(d, top)));
                continue;
            }
            wl = Weight16Avx2(sl);
            wh = Weight16Avx2(sh);
        }
        __m256i d = _mm256_loadu_si256(at);
        __m256i lo = Blend16Avx2(sl, _mm256_unpacklo_epi8(d, zero), wl);
        __m256i hi = Blend16Avx2(sh, _mm256_unpackhi_epi8(d, zero), wh);
        __m256i blended = _mm256_and_si256(_mm256_packus_epi16(lo, hi), rgb);
        __m256i upper = mode == Mode::PerPixel ? _mm256_and_si256(d, top) : top;
        _mm256_storeu_si256(at, _mm256_or_si256(blended, upper));
    }
    BlendRowSse2(in + i, out + i, n - i, mode, surfaceAlpha);
}

__attribute__((target("avx512bw"))) inline __m512i Blend16Avx512(__m512i s, __m512i d, __m512i w)
{
    __m512i sum = _mm512_add_epi16(_mm512_slli_epi16(d, 8), _mm512_mullo_epi16(_mm512_sub_epi16(s, d), w));
    return _mm512_srli_epi16(sum, 8);
}

// Each pixel's alpha byte spread over its four 16-bit lanes in one byte shuffle, 255 read as 256.
__attribute__((target("avx512bw"))) inline __m512i Weight16Avx512(__m512i s16)
{
    const __m512i spread = _mm512_set4_epi32(static_cast<int>(0x800E800E), static_cast<int>(0x800E800E),
                                             static_cast<int>(0x80068006), static_cast<int>(0x80068006));
    __m512i a = _mm512_shuffle_epi8(s16, spread);
    return _mm512_mask_add_epi16(a, _mm512_cmpeq_epi16_mask(a, _mm512_set1_epi16(255)), a, _mm512_set1_epi16(1));
}

// The blend of sixteen pixels, d read, the result to be written.
__attribute__((target("avx512bw"))) inline __m512i BlendAvx512(__m512i s, __m512i d, Mode mode, __m512i surfaceWeight)
{
    const __m512i zero = _mm512_setzero_si512();
    const __m512i rgb = _mm512_set1_epi32(static_cast<int>(RgbMask));
    // Bit select by the first operand, the colour mask: its set bits from the second operand,
    // the top byte from the third.
    constexpr int SelectByMask = 0xCA;
    __m512i sl = _mm512_unpacklo_epi8(s, zero);
    __m512i sh = _mm512_unpackhi_epi8(s, zero);
    __m512i wl = mode == Mode::PerPixel ? Weight16Avx512(sl) : surfaceWeight;
    __m512i wh = mode == Mode::PerPixel ? Weight16Avx512(sh) : surfaceWeight;
    __m512i lo = Blend16Avx512(sl, _mm512_unpacklo_epi8(d, zero), wl);
    __m512i hi = Blend16Avx512(sh, _mm512_unpackhi_epi8(d, zero), wh);
    __m512i blended = _mm512_packus_epi16(lo, hi);
    __m512i upper = mode == Mode::PerPixel ? d : _mm512_set1_epi32(static_cast<int>(TopMask));
    return _mm512_ternarylogic_epi32(rgb, blended, upper, SelectByMask);
}

// A gem row is short (40 pixels): the tail is a masked block of its own, so a row is one call
// with no narrower loops to finish it, whose set-up cost as much as the blend of the row.
__attribute__((target("avx512bw"))) void BlendRowAvx512(const Uint32* in, Uint32* out, int n, Mode mode,
                                                       Uint32 surfaceAlpha)
{
    const __m512i top = _mm512_set1_epi32(static_cast<int>(TopMask));
    const __m512i rgb = _mm512_set1_epi32(static_cast<int>(RgbMask));
    const __m512i surfaceWeight = _mm512_set1_epi16(static_cast<short>(Weight(surfaceAlpha)));
    constexpr int SelectByMask = 0xCA;
    int i = 0;
    // As in the AVX2 rows, unpacking and packing stay within each 128-bit lane.
    for (; i + 16 <= n; i += 16) {
        __m512i s = _mm512_loadu_si512(in + i);
        Uint32* at = out + i;
        if (mode == Mode::PerPixel) {
            if (_mm512_test_epi32_mask(s, top) == 0) {
                continue;
            }
            if (_mm512_cmpeq_epi32_mask(_mm512_and_si512(s, top), top) == 0xFFFF) {
                __m512i d = _mm512_loadu_si512(at);
                _mm512_storeu_si512(at, _mm512_ternarylogic_epi32(rgb, s, d, SelectByMask));
                continue;
            }
        }
        _mm512_storeu_si512(at, BlendAvx512(s, _mm512_loadu_si512(at), mode, surfaceWeight));
    }
    if (i < n) {
        // Lanes past the row are neither read nor written.
        const __mmask16 lanes = static_cast<__mmask16>((1u << (n - i)) - 1);
        __m512i s = _mm512_maskz_loadu_epi32(lanes, in + i);
        __m512i d = _mm512_maskz_loadu_epi32(lanes, out + i);
        _mm512_mask_storeu_epi32(out + i, lanes, BlendAvx512(s, d, mode, surfaceWeight));
    }
}

#endif

using RowBlend = void (*)(const Uint32* in, Uint32* out, int n, Mode mode, Uint32 surfaceAlpha);

// A keyed opaque source under a surface alpha: SDL's keyed blend skips pixels equal to the key
// (the whole pixel, the unused byte too) and rounds otherwise, d + ((s - d) * a + 255 >> 8) in
// unsigned arithmetic, so a channel that falls carries a bit past blue into the top byte, which
// it writes as the destination's alpha, full, or nothing.
void BlendRowKeyed(const Uint32* in, Uint32* out, int n, Uint32 surfaceAlpha, Uint32 key, Uint32 top)
{
    if (surfaceAlpha == 0) {
        return;
    }
    int i = 0;
#if ORVANDEL_HAS_SSE2
    // Per channel in 16 bits: with p = s * a + 255 and q = d * a (both below 65536) the rounded
    // step is (p >> 8) - (q >> 8), one less where p's low byte is below q's, and blue carries
    // where p < q.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(surfaceAlpha));
    const __m128i bias = _mm_set1_epi16(255);
    const __m128i lowByte = _mm_set1_epi16(0xFF);
    const __m128i sign = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
    const __m128i colour = _mm_set1_epi32(static_cast<int>(RgbMask));
    const __m128i blue = _mm_set1_epi32(1);
    const __m128i upper = _mm_set1_epi32(static_cast<int>(top));
    auto half = [&](__m128i s16, __m128i d16, __m128i& carry) {
        const __m128i p = _mm_add_epi16(_mm_mullo_epi16(s16, alpha), bias);
        const __m128i q = _mm_mullo_epi16(d16, alpha);
        const __m128i step = _mm_sub_epi16(_mm_srli_epi16(p, 8), _mm_srli_epi16(q, 8));
        const __m128i borrow = _mm_cmpgt_epi16(_mm_and_si128(q, lowByte), _mm_and_si128(p, lowByte));
        carry = _mm_cmpgt_epi16(_mm_xor_si128(q, sign), _mm_xor_si128(p, sign));
        return _mm_add_epi16(_mm_add_epi16(step, borrow), d16);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i carryLow, carryHigh;
        const __m128i low = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), carryLow);
        const __m128i high = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), carryHigh);
        const __m128i carry = _mm_slli_epi32(_mm_and_si128(_mm_packs_epi16(carryLow, carryHigh), blue), 24);
        const __m128i blended =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_packus_epi16(low, high), colour), carry), upper);
        const __m128i clear = _mm_cmpeq_epi32(s, keys);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_andnot_si128(clear, blended), _mm_and_si128(clear, d)));
    }
#endif
    for (; i < n; ++i) {
        const Uint32 p = in[i];
        if (p == key) {
            continue;
        }
        const Uint32 d = out[i];
        Uint32 channel[3];
        for (int c = 0; c < 3; ++c) {
            const Uint32 sc = (p >> (16 - 8 * c)) & 0xFF;
            const Uint32 dc = (d >> (16 - 8 * c)) & 0xFF;
            channel[c] = (((sc - dc) * surfaceAlpha + 255) >> 8) + dc;
        }
        out[i] = (channel[0] << 16) | (channel[1] << 8) | channel[2] | top;
    }
}

// The widest rows first; the narrower ones finish their tails.
std::vector<RowBlend> Kernels()
{
    std::vector<RowBlend> kernels;
#if ORVANDEL_HAS_SSE2
    if (CpuFeatures::HasAvx512Bw()) {
        kernels.push_back(BlendRowAvx512);
    }
    if (CpuFeatures::HasAvx2()) {
        kernels.push_back(BlendRowAvx2);
    }
    kernels.push_back(BlendRowSse2);
#endif
    kernels.push_back(BlendRowScalar);
    return kernels;
}

RowBlend FastestKernel()
{
#if ORVANDEL_HAS_SSE2
    if (CpuFeatures::HasAvx512Bw()) {
        return BlendRowAvx512;
    }
    return CpuFeatures::HasAvx2() ? BlendRowAvx2 : BlendRowSse2;
#else
    return BlendRowScalar;
#endif
}

bool IsStageFormat(const SDL_PixelFormat* f)
{
    return f->BytesPerPixel == 4 && !f->palette && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 &&
           f->Bmask == 0x000000FF && (f->Amask == 0 || f->Amask == TopMask);
}

// Run-length coding asked for (the rotate-and-zoom copies ask for it) is only a request until
// SDL's first blit: classic SDL codes a keyed opaque picture and an unkeyed one with its own
// alpha then, and never a keyed one with its own alpha nor an unkeyed opaque one under a
// surface alpha. Those two are blended here with the request standing; the probe checks them so.
bool RunLengthStaysRaw(bool sourceAlpha, bool keyed)
{
    return sourceAlpha == keyed;
}

// The pairings of source and destination format the blend serves, each with and without a
// colour key on the source.
int Pairing(bool sourceAlpha, bool targetAlpha, bool keyed)
{
    return (keyed ? 4 : 0) | (sourceAlpha ? 2 : 0) | (targetAlpha ? 1 : 0);
}

constexpr int Pairings = 8;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

SDL_Surface* NewStageSurface(int w, int h, bool alpha)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, alpha ? TopMask : 0);
}

// Blits one strip of scrambled pixels through SDL and through each row loop and tells whether
// every byte agrees. Each runtime blends its own way (the layer over SDL2 rounds differently and
// treats the top byte otherwise), so the fast rows stand in only where they were seen to agree.
// The strip's width leaves a tail to every loop. A keyed strip holds its key in several
// pixels, once with the unused byte set.
bool StripAgrees(bool sourceAlpha, bool targetAlpha, bool keyed, bool runLength, Uint32 surfaceAlpha, Uint32& seed)
{
    constexpr int W = 67;
    constexpr int H = 4;
    std::unique_ptr<SDL_Surface, SurfaceFree> src(NewStageSurface(W, H, sourceAlpha));
    std::unique_ptr<SDL_Surface, SurfaceFree> viaSdl(NewStageSurface(W, H, targetAlpha));
    if (!src || !viaSdl) {
        return false;
    }
    std::vector<Uint32> before(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y) {
        Uint32* s = Row32(src.get(), y);
        Uint32* d = Row32(viaSdl.get(), y);
        for (int x = 0; x < W; ++x) {
            seed = seed * 1664525u + 1013904223u;
            Uint32 pixel = seed;
            if (sourceAlpha) {
                // Every alpha over the strips, then runs of wholly clear and wholly opaque
                // pixels as wide as the widest loop.
                Uint32 a = (y * 32 + x + surfaceAlpha) & 0xFF;
                if (x >= 32) {
                    Uint32 run = (static_cast<Uint32>(x - 32) / 8 + y + surfaceAlpha) % 3;
                    a = run == 0 ? 0 : run == 1 ? 255 : a;
                }
                pixel = (pixel & RgbMask) | a << 24;
            }
            if (keyed && x % 7 == 3) {
                pixel = (pixel & TopMask) | 0x00C0FFEE;
                if (!sourceAlpha && x != 3) {
                    pixel &= RgbMask;
                }
            }
            s[x] = pixel;
            seed = seed * 1664525u + 1013904223u;
            d[x] = before[static_cast<size_t>(y) * W + x] = seed;
        }
    }
    const Uint32 rle = runLength ? SDL_RLEACCEL : 0;
    SDL_SetAlpha(src.get(), SDL_SRCALPHA | rle, static_cast<Uint8>(surfaceAlpha));
    if (keyed) {
        SDL_SetColorKey(src.get(), SDL_SRCCOLORKEY | rle, 0x00C0FFEE);
    }
    if (SDL_UpperBlit(src.get(), nullptr, viaSdl.get(), nullptr) != 0) {
        return false;
    }
    if (keyed && !sourceAlpha) {
        std::vector<Uint32> rows = before;
        for (int y = 0; y < H; ++y) {
            Uint32* row = rows.data() + static_cast<size_t>(y) * W;
            BlendRowKeyed(Row32(src.get(), y), row, W, surfaceAlpha, 0x00C0FFEE, targetAlpha ? TopMask : 0);
            if (std::memcmp(Row32(viaSdl.get(), y), row, W * sizeof(Uint32)) != 0) {
                return false;
            }
        }
        return true;
    }
    const Mode mode = sourceAlpha ? Mode::PerPixel : Mode::Surface;
    for (RowBlend blend : Kernels()) {
        std::vector<Uint32> rows = before;
        for (int y = 0; y < H; ++y) {
            Uint32* row = rows.data() + static_cast<size_t>(y) * W;
            blend(Row32(src.get(), y), row, W, mode, surfaceAlpha);
            if (std::memcmp(Row32(viaSdl.get(), y), row, W * sizeof(Uint32)) != 0) {
                return false;
            }
        }
    }
    return true;
}

bool PairingAgrees(bool sourceAlpha, bool targetAlpha, bool keyed)
{
    Uint32 seed = 0x2545F491u;
    for (Uint32 alpha = 0; alpha < 256; ++alpha) {
        // An opaque surface at full alpha is a plain or keyed copy, not blended here.
        if (!sourceAlpha && alpha == 255 && (keyed || !targetAlpha)) {
            continue;
        }
        if (!StripAgrees(sourceAlpha, targetAlpha, keyed, false, alpha, seed)) {
            return false;
        }
        if (RunLengthStaysRaw(sourceAlpha, keyed) && !StripAgrees(sourceAlpha, targetAlpha, keyed, true, alpha, seed)) {
            return false;
        }
    }
    return true;
}

struct Agreement {
    bool pairing[Pairings];
};

bool RuntimeAgrees(int pairing)
{
    static const Agreement agreement = [] {
        Agreement a{};
        for (int i = 0; i < Pairings; ++i) {
            a.pairing[i] = PairingAgrees((i & 2) != 0, (i & 1) != 0, (i & 4) != 0);
        }
        return a;
    }();
    return agreement.pairing[pairing];
}

} // namespace

bool AlphaBlendBlit(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, const SDL_Rect* dstrect)
{
    if (!src || !dst || src == dst || !src->pixels || !dst->pixels || src->locked || dst->locked) {
        return false;
    }
    if ((src->flags | dst->flags) & (SDL_HWSURFACE | SDL_RLEACCEL)) {
        return false;
    }
    if (!(src->flags & SDL_SRCALPHA)) {
        return false;
    }
    if (!IsStageFormat(src->format) || !IsStageFormat(dst->format)) {
        return false;
    }
    const bool sourceAlpha = src->format->Amask != 0;
    const bool targetAlpha = dst->format->Amask != 0;
    const bool keyed = (src->flags & SDL_SRCCOLORKEY) != 0;
    const Uint32 surfaceAlpha = src->format->alpha;
    if ((src->flags & SDL_RLEACCELOK) && !RunLengthStaysRaw(sourceAlpha, keyed)) {
        return false;
    }
    // Opaque at full alpha is no blend: a plain or a keyed copy.
    if (!sourceAlpha && surfaceAlpha == SDL_ALPHA_OPAQUE && (keyed || !targetAlpha)) {
        return false;
    }
    // Classic SDL blends a picture with its own alpha by that alpha alone, key or not; the
    // layer over SDL2 keys it too, and its probe says so.
    if (!RuntimeAgrees(Pairing(sourceAlpha, targetAlpha, keyed))) {
        return false;
    }
    BlitArea a = ClipLikeSdl(src, srcrect, dst, dstrect);
    if (a.w <= 0 || a.h <= 0) {
        return true;
    }
    if (keyed && !sourceAlpha) {
        const Uint32 key = src->format->colorkey & KeyCompareMask(src->format);
        for (int i = 0; i < a.h; ++i) {
            BlendRowKeyed(Row32(src, a.sy + i) + a.sx, Row32(dst, a.dy + i) + a.dx, a.w, surfaceAlpha, key,
                          targetAlpha ? TopMask : 0);
        }
        return true;
    }
    const Mode mode = sourceAlpha ? Mode::PerPixel : Mode::Surface;
    const RowBlend blend = FastestKernel();
    for (int i = 0; i < a.h; ++i) {
        blend(Row32(src, a.sy + i) + a.sx, Row32(dst, a.dy + i) + a.dx, a.w, mode, surfaceAlpha);
    }
    return true;
}

} // namespace pixels
