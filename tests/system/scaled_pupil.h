#pragma once
// What a pupil does on a scaled grating stand, in the window's own pixels: the wavelength
// cursor dragged 50 pixels to the right and the central maximum clicked in its middle. Both
// must land where they were pointed whatever the device pixel ratio.
#include <gtest/gtest.h>

#include <QTest>

#include "spectrolab/mainUnit.h"

inline void DragCursorAndChooseTheCentralMaximum(spectrolab::TForm1& form) {
    QTest::mousePress(form.Img_vizir, Qt::LeftButton, {}, QPoint(2, 8));
    QTest::mouseMove(form.Img_vizir, QPoint(52, 8));
    QTest::mouseRelease(form.Img_vizir, Qt::LeftButton, {}, QPoint(2, 8));
    EXPECT_EQ(form.Img_vizir->Left(), 366);
    EXPECT_EQ(form.Ed_mkm->Text(), "430");

    TImage* t = form.Img0;
    QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(t->width() / 2, t->height() / 2));
    EXPECT_EQ(form.order_k, 0);
    EXPECT_EQ(form.Ed_k->Text(), "0");
}
