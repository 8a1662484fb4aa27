// Costs of the drawing surface: the floor of a plain memory fill of each stand's scene rasters,
// and the canvas operations a redraw repeats (clear, thick line, stretched picture).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "shell/raster/bitmap.h"
#include "shell/raster/canvas.h"
#include "shell/raster/picture.h"

namespace {

// The least a clear of the scene can cost: std::fill of 32-bit pixels, buffers kept across
// iterations so that only the writes are measured.
void FillFloor(benchmark::State& state, std::vector<std::pair<int, int>> sizes) {
    std::vector<std::vector<std::uint32_t>> buffers;
    for (const auto& [w, h] : sizes) buffers.emplace_back(size_t(w) * size_t(h));
    std::uint32_t value = 0xFFFFFFFFu;
    std::int64_t pixels = 0;
    for (auto _ : state) {
        for (auto& b : buffers) {
            std::fill(b.begin(), b.end(), value);
            benchmark::DoNotOptimize(b.data());
            pixels += std::int64_t(b.size());
        }
        benchmark::ClobberMemory();
        value ^= 0x00FFFFFFu;
    }
    state.SetItemsProcessed(pixels);
}

// The scene of the grating stand (Img_osn and the envelope strip Img_mx) and of the lens stand.
[[maybe_unused]] const bool kRegistered = [] {
    benchmark::RegisterBenchmark("BM_FillFloor/spectrolab", FillFloor,
                                 std::vector<std::pair<int, int>>{{945, 445}, {81, 760}});
    benchmark::RegisterBenchmark("BM_FillFloor/focuslab", FillFloor,
                                 std::vector<std::pair<int, int>>{{960, 433}});
    return true;
}();

void BM_CanvasFillRect(benchmark::State& state) {
    TBitmap scene(945, 445);
    TCanvas* canvas = scene.Canvas();
    TColor colour = clWhite;
    for (auto _ : state) {
        canvas->Brush.Color = colour;
        canvas->FillRect(canvas->ClipRect());
        benchmark::DoNotOptimize(scene.Image().constBits());
        colour ^= 0x00FFFFFFu;
    }
    state.SetItemsProcessed(state.iterations() * 945 * 445);
}
BENCHMARK(BM_CanvasFillRect);

// A 3-pixel slanted line across the scene, as the rays are drawn.
void BM_CanvasWideLine(benchmark::State& state) {
    TBitmap scene(945, 445);
    TCanvas* canvas = scene.Canvas();
    canvas->Pen.SetWidth(3);
    for (auto _ : state) {
        canvas->MoveTo(20, 400);
        canvas->LineTo(900, 40);
        benchmark::DoNotOptimize(scene.Image().constBits());
    }
}
BENCHMARK(BM_CanvasWideLine);

// A 17 x 114 picture stretched to 3400 x 22800, mostly outside a 960 x 433 scene: the cost must
// follow the visible part only.
void BM_CanvasStretchDrawMostlyOutside(benchmark::State& state) {
    auto picture = TGraphic::NewBitmap(17, 114);
    for (int y = 0; y < 114; ++y)
        for (int x = 0; x < 17; ++x)
            picture->Bitmap()->Canvas()->Pixels(x, y) = RGB(x * 15, y * 2, 128);
    TBitmap scene(960, 433);
    TCanvas* canvas = scene.Canvas();
    const TRect rect = Rect(-1220, -11200, -1220 + 3400, -11200 + 22800);
    for (auto _ : state) {
        canvas->StretchDraw(rect, *picture);
        benchmark::DoNotOptimize(scene.Image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * 960 * 433);
}
BENCHMARK(BM_CanvasStretchDrawMostlyOutside);

}  // namespace
