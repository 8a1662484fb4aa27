#pragma once
// A fresh grating stand on its experiment page for every case, and the pupil's gestures on it:
// dragging the cursor, clicking the spin button and the maximum targets (typing into the fields
// is Retype, shared by both stands' tests).
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "shell/raster/canvas.h"
#include "spectrolab/mainUnit.h"
#include "spectrolab/model.h"
#include "test_support.h"

namespace spectrolab {

class SpectrolabStandTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        form->show();
        form->Button2Click();
    }
    void TearDown() override { form.reset(); }

    TCanvas* Scene() { return form->Img_osn->Canvas(); }
    TColor ScenePixel(int x, int y) { return Scene()->Pixel(x, y); }
    TColor StripPixel(int x, int y) { return form->Img_mx->Canvas()->Pixel(x, y); }
    // The spectrum picture's colour at column x of its row 8, where the light's colour is read.
    TColor SpectrumAt(int x) { return form->Img_spektr->Canvas()->Pixel(x, 8); }
    TColor Light() { return SpectrumAt(form->wave_shift + 3); }

    // Grabs the cursor at its needle and drags it so that its Left would become `left` (the
    // handler clamps it to the bar), then lets go there.
    void DragCursorToLeft(int left) {
        TImage* v = form->Img_vizir;
        const QPoint grab(2, 8);
        QTest::mousePress(v, Qt::LeftButton, {}, grab);
        QTest::mouseMove(v, grab + QPoint(left - v->Left(), 0));
        QTest::mouseRelease(v, Qt::LeftButton, {}, grab);
    }
    void SetWavelength(int nm) { DragCursorToLeft(kBarLeft + nm - kShortestWave); }

    // Clicks on the upper or lower half of the spin button (20 x 28 pixels).
    void SpinUp(int clicks = 1) {
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(form->SpinButton1, Qt::LeftButton, {}, QPoint(10, 6));
    }
    void SpinDown(int clicks = 1) {
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(form->SpinButton1, Qt::LeftButton, {}, QPoint(10, 21));
    }

    // An arrow button with the pictures it shows and its repeat timer.
    struct ArrowParts {
        TImage* arrow;
        TImage* pressed;
        TImage* normal;
        TTimer* timer;
    };
    ArrowParts Arrow(bool right) {
        if (right) return {form->Img_dl_up, form->Img_rdn, form->Img_dlup, form->Timer_r};
        return {form->Img_dl_dn, form->Img_ldn, form->Img_dldn, form->Timer_l};
    }

    // The target of order k (0, +1..+8, -1..-8), as paint_st placed it.
    TImage* Target(int k) { return k >= 0 ? form->TargetUp[k] : form->TargetDown[-k]; }
    void ClickTarget(int k) {
        TImage* t = Target(k);
        QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(t->Width() / 2, 5));
    }

    std::unique_ptr<TForm1> form;
};

}  // namespace spectrolab
