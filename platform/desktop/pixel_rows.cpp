#include "platform/desktop/pixel_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::desktop {

#if defined(__SSE2__)
namespace {
const __m128i kZero = _mm_setzero_si128();
const __m128i kOpaque = _mm_set1_epi32(int(0xff000000u));

inline __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Two pixels' channels in 16-bit lanes times their pixel's `rest`, divided
// by 255 and rounded exactly as OverPixel does.
inline __m128i ScaleDiv255(__m128i channels, __m128i rest) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(channels, rest), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// 255 - alpha of each of two pixels, in all four lanes of the pixel.
inline __m128i Rest(__m128i ui16) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ui16, 0xff), 0xff);
    return _mm_sub_epi16(_mm_set1_epi16(255), a);
}

// Four pixels of OverPixel: the saturating byte add is its min(c, 255).
inline __m128i Over4(__m128i ui, __m128i world) {
    // A UI pixel of alpha 0 shows the world pixel alone, whatever its colours.
    __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(ui, kOpaque), kZero);
    ui = _mm_andnot_si128(clear, ui);
    __m128i lo = ScaleDiv255(_mm_unpacklo_epi8(world, kZero), Rest(_mm_unpacklo_epi8(ui, kZero)));
    __m128i hi = ScaleDiv255(_mm_unpackhi_epi8(world, kZero), Rest(_mm_unpackhi_epi8(ui, kZero)));
    return _mm_or_si128(_mm_adds_epu8(ui, _mm_packus_epi16(lo, hi)), kOpaque);
}

// Two pixels' lanes of (a * u + b * t) >> 8; with u + t = 256 no lane passes
// 16 bits.
inline __m128i Mix(__m128i a16, __m128i b16, __m128i u, __m128i t) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a16, u), _mm_mullo_epi16(b16, t)), 8);
}

inline __m128i Lerp4(__m128i a, __m128i b, __m128i uLo, __m128i tLo, __m128i uHi, __m128i tHi) {
    __m128i lo = Mix(_mm_unpacklo_epi8(a, kZero), _mm_unpacklo_epi8(b, kZero), uLo, tLo);
    __m128i hi = Mix(_mm_unpackhi_epi8(a, kZero), _mm_unpackhi_epi8(b, kZero), uHi, tHi);
    return _mm_or_si128(_mm_packus_epi16(lo, hi), kOpaque);
}
}  // namespace

void OverRow(const uint32_t* ui, const uint32_t* world, uint32_t* out, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        // Four UI pixels of alpha 0 show the view; four of 255 show themselves.
        __m128i u = Load(ui + i), alpha = _mm_and_si128(u, kOpaque);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, kZero)) == 0xffff)
            Store(out + i, _mm_or_si128(Load(world + i), kOpaque));
        else if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, kOpaque)) == 0xffff)
            Store(out + i, u);
        else
            Store(out + i, Over4(u, Load(world + i)));
    }
    for (; i < n; ++i) out[i] = OverPixel(ui[i], world[i]);
}

void LerpRow(const uint32_t* a, const uint32_t* b, uint32_t t, uint32_t* out, int n) {
    __m128i tv = _mm_set1_epi16(short(t)), uv = _mm_set1_epi16(short(256 - t));
    int i = 0;
    for (; i + 4 <= n; i += 4) Store(out + i, Lerp4(Load(a + i), Load(b + i), uv, tv, uv, tv));
    for (; i < n; ++i) out[i] = LerpPixel(a[i], b[i], t);
}

void LerpRowEach(const uint32_t* a, const uint32_t* b, const uint16_t* t, uint32_t* out, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        // Each pixel's weight in its four lanes.
        __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + i));  // t0 t1 t2 t3
        __m128i w2 = _mm_unpacklo_epi16(w, w);                                  // t0 t0 t1 t1 t2 t2 t3 t3
        __m128i tLo = _mm_unpacklo_epi32(w2, w2), tHi = _mm_unpackhi_epi32(w2, w2);
        __m128i full = _mm_set1_epi16(256);
        Store(out + i, Lerp4(Load(a + i), Load(b + i), _mm_sub_epi16(full, tLo), tLo, _mm_sub_epi16(full, tHi), tHi));
    }
    for (; i < n; ++i) out[i] = LerpPixel(a[i], b[i], t[i]);
}

void WidenRow(const uint32_t* src, int count, int first, uint32_t* out, int n) {
    int i = 0;
    // Pixel by pixel up to an even place with a source pixel to its left.
    for (; i < n && ((first + i) % 2 != 0 || first + i < 2); ++i) out[i] = WidenPixel(src, count, first + i);
    // Four at a time from pixels k - 1 .. k + 2 of the source, k = x / 2.
    const __m128i tLo = _mm_set_epi16(64, 64, 64, 64, 192, 192, 192, 192), uLo = _mm_sub_epi16(_mm_set1_epi16(256), tLo);
    for (; i + 4 <= n && (first + i) / 2 + 2 < count; i += 4) {
        __m128i v = Load(src + (first + i) / 2 - 1);
        __m128i a = _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 1, 1, 0)), b = _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 2, 2, 1));
        Store(out + i, Lerp4(a, b, uLo, tLo, uLo, tLo));
    }
    for (; i < n; ++i) out[i] = WidenPixel(src, count, first + i);
}

#else  // one pixel at a time

void WidenRow(const uint32_t* src, int count, int first, uint32_t* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = WidenPixel(src, count, first + i);
}

void OverRow(const uint32_t* ui, const uint32_t* world, uint32_t* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = OverPixel(ui[i], world[i]);
}

void LerpRow(const uint32_t* a, const uint32_t* b, uint32_t t, uint32_t* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = LerpPixel(a[i], b[i], t);
}

void LerpRowEach(const uint32_t* a, const uint32_t* b, const uint16_t* t, uint32_t* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = LerpPixel(a[i], b[i], t[i]);
}

#endif

}  // namespace engine::desktop
