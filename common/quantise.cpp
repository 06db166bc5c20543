#include "common/quantise.h"

#include <dlfcn.h>

#include <libimagequant.h>

#include <memory>

namespace common {

namespace {

struct AttrDeleter {
    void operator()(liq_attr* a) const { liq_attr_destroy(a); }
};
struct ImageDeleter {
    void operator()(liq_image* i) const { liq_image_destroy(i); }
};
struct ResultDeleter {
    void operator()(liq_result* r) const { liq_result_destroy(r); }
};

// The screen shows 6 bits a component: the two low bits of every 8-bit
// component are dropped, so the palette is chosen (and dithered) with that in mind.
constexpr int kDroppedBits = 2;

// libimagequant may spread its work over OpenMP threads. For a picture of
// 320 x 200 they gain little, they compete with callers that import several
// pictures at once on threads of their own (and on a busy machine they were
// measured twice as slow), and a child forked after they started cannot use
// them. So the reduction runs on the calling thread. The OpenMP calls are
// looked up at run time: the library may be built without OpenMP.
class OnCallingThread {
public:
    OnCallingThread() {
#ifndef __EMSCRIPTEN__  // the browser's build has one thread and no symbols to look up
        getThreads_ = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "omp_get_max_threads"));
        setThreads_ = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
#endif
        if (getThreads_ == nullptr || setThreads_ == nullptr) return;
        previous_ = getThreads_();
        setThreads_(1);
    }
    OnCallingThread(const OnCallingThread&) = delete;
    OnCallingThread& operator=(const OnCallingThread&) = delete;
    ~OnCallingThread() {
        if (previous_ > 0) setThreads_(previous_);
    }

private:
    int (*getThreads_)() = nullptr;
    void (*setThreads_)(int) = nullptr;
    int previous_ = 0;
};

}  // namespace

// Measured on six 320 x 200 pictures (two photographs, a plasma fractal, a
// radial gradient, two drawings), levels 0 to 1: after QUILTON's conversion to
// text the PSNR moved by less than 0.05 dB whatever the level (the text cells
// average the dither away), and on the screen itself every level scored within
// 0.4 dB of the best. What differs is the look: a gradient shows rings of the
// 6-bit steps, plain without dithering and still faint at 0.75, and comes out
// smooth with full error diffusion, whose grain the library already lessens
// at edges and in noisy areas.
float importDitherLevel() { return 1.0f; }

std::optional<QuantisedPicture> quantisePicture(std::span<const uint8_t> rgba, int width, int height,
                                                float ditherLevel) {
    const OnCallingThread sequential;
    std::unique_ptr<liq_attr, AttrDeleter> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), 256) != LIQ_OK ||
        liq_set_min_posterization(attr.get(), kDroppedBits) != LIQ_OK)
        return std::nullopt;
    std::unique_ptr<liq_image, ImageDeleter> image(liq_image_create_rgba(attr.get(), rgba.data(), width, height, 0));
    if (!image || liq_image_add_fixed_color(image.get(), liq_color{0, 0, 0, 255}) != LIQ_OK) return std::nullopt;
    liq_result* raw = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK || raw == nullptr) return std::nullopt;
    std::unique_ptr<liq_result, ResultDeleter> result(raw);
    if (liq_set_dithering_level(result.get(), ditherLevel) != LIQ_OK) return std::nullopt;

    QuantisedPicture out;
    out.indices.resize(std::size_t(width) * std::size_t(height));
    if (liq_write_remapped_image(result.get(), image.get(), out.indices.data(), out.indices.size()) != LIQ_OK)
        return std::nullopt;
    const liq_palette* palette = liq_get_palette(result.get());
    bool blackFound = false;
    for (unsigned i = 0; i < palette->count && i < kPaletteEntries; ++i) {
        const liq_color c = palette->entries[i];
        out.palette[i * 3] = uint8_t(c.r >> kDroppedBits);
        out.palette[i * 3 + 1] = uint8_t(c.g >> kDroppedBits);
        out.palette[i * 3 + 2] = uint8_t(c.b >> kDroppedBits);
        if (!blackFound && c.r < 4 && c.g < 4 && c.b < 4) {
            out.blackIndex = uint8_t(i);
            blackFound = true;
        }
    }
    // The fixed colour is always kept; should it ever not be, a free entry is black.
    if (!blackFound && palette->count < kPaletteEntries) out.blackIndex = uint8_t(palette->count);
    return out;
}

}  // namespace common
