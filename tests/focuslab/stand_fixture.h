#pragma once
// A fresh lens stand for every case, and the pupil's gestures on it: clicking the arrows of
// UpDown1 and dragging the slider knob with the real mouse events (typing into the fields is
// Retype, shared by both stands' tests).
#include <gtest/gtest.h>

#include <QTest>

#include "focuslab/mainUnit.h"
#include "test_support.h"

namespace focuslab {

class FocuslabStandTest : public ::testing::Test {
protected:
    TForm1 form;

    TCanvas* Scene() { return form.Img_osn->Canvas(); }
    TColor ScenePixel(int x, int y) { return Scene()->Pixel(x, y); }

    // One click on the upper (btNext) or lower (btPrev) arrow of UpDown1.
    void ClickArrow(bool up) {
        const QPoint at(form.UpDown1->width() / 2, up ? 3 : form.UpDown1->height() - 3);
        QTest::mouseClick(form.UpDown1, Qt::LeftButton, Qt::NoModifier, at);
    }
    // From the start position 1, clicks the upper arrow up to lens n.
    void SelectLens(int n) {
        for (int i = 1; i < n; ++i) ClickArrow(true);
    }

    // Press on the knob at its grab point, one move by (dx, dy), release where the mouse is.
    void DragKnobBy(int dx, int dy = 0, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint grab(5, 7);
        QTest::mousePress(form.Img_polz, button, Qt::NoModifier, grab);
        QTest::mouseMove(form.Img_polz, grab + QPoint(dx, dy));
        // After the move the knob's origin has moved by what the handler let it move.
        QTest::mouseRelease(form.Img_polz, button, Qt::NoModifier, grab + QPoint(dx, dy));
    }
    // Drags the knob from wherever it is to Left `left` (kKnobFarLeft..kKnobNearLeft).
    void DragKnobTo(int left) { DragKnobBy(left - form.Img_polz->Left()); }
    // Candle distance d in px: the knob where the handler reads d back.
    void SetDistance(int obj_dist) { DragKnobTo(kKnobFarLeft + kFarDistance - obj_dist); }
};

}  // namespace focuslab
