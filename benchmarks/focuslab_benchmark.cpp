// The lens stand's redraw: the start scene, the near-focus scene whose real image is stretched
// to 3400 x 22 800 px (nearly all outside the raster), the slider's right end with its steep
// rays, and one slider move as a drag delivers it (the mouse event, the handler and the redraw).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointF>

#include "focuslab/mainUnit.h"

namespace {

using focuslab::TForm1;

// A left-button mouse event at `at`, in the knob's coordinates, delivered as the window would.
void SendMouse(TForm1& form, QEvent::Type type, QPointF at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, form.Img_polz->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Img_polz, &e);
}

const QPointF kGrab(5, 7);

// Lens `lens` (as clicks on the up arrow give) and the knob dragged to where d = obj_dist.
void SetUp(TForm1& form, int lens, int obj_dist) {
    for (int i = 1; i < lens; ++i) form.UpDown1->Step(btNext);
    SendMouse(form, QEvent::MouseButtonPress, kGrab);
    SendMouse(form, QEvent::MouseMove,
              kGrab + QPointF(focuslab::kKnobFarLeft + focuslab::kFarDistance - obj_dist -
                                  form.Img_polz->Left(),
                              0));
    SendMouse(form, QEvent::MouseButtonRelease, kGrab);
}

void PaintSt(benchmark::State& state, int lens, int obj_dist) {
    TForm1 form;
    SetUp(form, lens, obj_dist);
    if (form.obj_dist != obj_dist) state.SkipWithError("the knob did not reach its place");
    for (auto _ : state) {
        form.paint_st();
        benchmark::ClobberMemory();
    }
}

void BM_PaintSt_start(benchmark::State& state) {
    PaintSt(state, 1, 400);
}
void BM_PaintSt_lens3_d201(benchmark::State& state) {
    PaintSt(state, 3, 201);
}
void BM_PaintSt_lens1_d40(benchmark::State& state) {
    PaintSt(state, 1, 40);
}

// One pointer move of a held knob, back and forth by one pixel around 7,5 cm.
void BM_DragStep(benchmark::State& state) {
    TForm1 form;
    SetUp(form, 1, 300);
    SendMouse(form, QEvent::MouseButtonPress, kGrab);
    int step = 1;
    for (auto _ : state) {
        SendMouse(form, QEvent::MouseMove, kGrab + QPointF(step, 0));
        step = -step;
        benchmark::ClobberMemory();
    }
    SendMouse(form, QEvent::MouseButtonRelease, kGrab);
    if (form.obj_dist != 300 && form.obj_dist != 299) state.SkipWithError("the knob strayed");
}

}  // namespace

BENCHMARK(BM_PaintSt_start)->Name("BM_PaintSt/focuslab/start");
BENCHMARK(BM_PaintSt_lens3_d201)->Name("BM_PaintSt/focuslab/lens3_d201");
BENCHMARK(BM_PaintSt_lens1_d40)->Name("BM_PaintSt/focuslab/lens1_d40");
BENCHMARK(BM_DragStep)->Name("BM_DragStep/focuslab");
