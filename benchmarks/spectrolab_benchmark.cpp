// The grating stand's redraw: the start scene, the longest wavelength (the envelope fills the
// whole strip), the shortest wavelength at d 3.0 with order 7 chosen (all sixteen outer bars on
// the scene), and one cursor move as a drag delivers it (the mouse event, the handler and the
// redraw).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointF>

#include "spectrolab/mainUnit.h"
#include "spectrolab/model.h"

namespace {

using spectrolab::TForm1;

// A left-button mouse event at `at`, in the cursor's coordinates, delivered as the window would.
void SendMouse(TForm1& form, QEvent::Type type, QPointF at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, form.Img_vizir->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Img_vizir, &e);
}

const QPointF kGrab(2, 8);

// The cursor dragged to `nm`, `upClicks` clicks of the spin button's upper half, order `k`.
void SetUp(TForm1& form, int nm, int upClicks, int k) {
    SendMouse(form, QEvent::MouseButtonPress, kGrab);
    SendMouse(form, QEvent::MouseMove,
              kGrab + QPointF(spectrolab::kBarLeft + nm - spectrolab::kShortestWave -
                                  form.Img_vizir->Left(),
                              0));
    SendMouse(form, QEvent::MouseButtonRelease, kGrab);
    for (int i = 0; i < upClicks; ++i) form.SpinButton1UpClick();
    form.order_k = k;
    form.paint_st();
}

void PaintSt(benchmark::State& state, int nm, int upClicks, int k) {
    TForm1 form;
    SetUp(form, nm, upClicks, k);
    if (form.wave_shift != nm - 380 || form.order_k != k)
        state.SkipWithError("the stand did not reach its setting");
    for (auto _ : state) {
        form.paint_st();
        benchmark::ClobberMemory();
    }
}

void BM_PaintSt_start(benchmark::State& state) {
    PaintSt(state, 380, 0, 1);
}
void BM_PaintSt_760nm_d1(benchmark::State& state) {
    PaintSt(state, 760, 0, 1);
}
void BM_PaintSt_380nm_d3_order7(benchmark::State& state) {
    PaintSt(state, 380, 20, 7);
}

// One pointer move of the held cursor, back and forth by one pixel around 570 nm.
void BM_DragStep(benchmark::State& state) {
    TForm1 form;
    SetUp(form, 570, 0, 1);
    SendMouse(form, QEvent::MouseButtonPress, kGrab);
    int step = 1;
    for (auto _ : state) {
        SendMouse(form, QEvent::MouseMove, kGrab + QPointF(step, 0));
        step = -step;
        benchmark::ClobberMemory();
    }
    SendMouse(form, QEvent::MouseButtonRelease, kGrab);
    if (form.wave_shift != 190 && form.wave_shift != 191) state.SkipWithError("the cursor strayed");
}

}  // namespace

BENCHMARK(BM_PaintSt_start)->Name("BM_PaintSt/spectrolab/start");
BENCHMARK(BM_PaintSt_760nm_d1)->Name("BM_PaintSt/spectrolab/760nm_d1");
BENCHMARK(BM_PaintSt_380nm_d3_order7)->Name("BM_PaintSt/spectrolab/380nm_d3_order7");
BENCHMARK(BM_DragStep)->Name("BM_DragStep/spectrolab");
