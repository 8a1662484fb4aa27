#pragma once
// The content of the grating stand's three pages: every control with its place, size, text,
// font, flags and picture, stacked and tab-ordered as the pupil sees them. The stand's logic
// (TForm1) derives from this class and wires the events.
#include <QString>

#include "shell/controls/controls.h"
#include "shell/frame/labform.h"

namespace spectrolab {

// Places on the experiment page that the handlers and the tests rely on, named once here.
// The cursor's Left at the two ends of the spectrum bar Img_spektr: 380 nm and 760 nm, 1 nm per
// pixel.
inline constexpr int kBarLeft = 316;
inline constexpr int kBarRight = 696;
// The scene raster Img_osn stands here in GroupBox3, the frame that also holds the click
// targets: a scene point (x, y) lies at (x + kSceneLeft, y + kSceneTop) in that frame.
inline constexpr int kSceneLeft = 16;
inline constexpr int kSceneTop = 15;

class TFormControls : public TLabForm {
public:
    TFormControls();

    QImage SceneRaster() override { return Img_osn->Canvas()->Raster(); }

    // Title page (P1).
    TLabel* Label1;
    TLabel* Label2;
    TGroupBox* GroupBox2;
    TImage* Image1;
    TImage* Image2;

    // Procedure page (P2).
    TGroupBox* GroupBox1;
    TLabel* Label3;
    TLabel* Label9;
    TImage* Image7;
    TImage* Image8;
    TImage* Image9;
    TImage* Image10;
    TLabel* Label10;

    // Experiment page (P3): the scene frame.
    TGroupBox* GroupBox3;
    TImage* Img_osn;
    TImage* Img_lin;
    TImage* Img_mx;
    TImage* Img_ldn;
    TImage* Img_rdn;
    TImage* Img_dldn;
    TImage* Img_dlup;
    TImage* Img0;
    TImage *Img1u, *Img2u, *Img3u, *Img4u, *Img5u, *Img6u, *Img7u, *Img8u;
    TImage *Img1d, *Img2d, *Img3d, *Img4d, *Img5d, *Img6d, *Img7d, *Img8d;
    TImage* Img_ugu;
    TImage* Img_ugd;
    TImage* Img_f;

    // Experiment page (P3): the controls frame.
    TGroupBox* GroupBox4;
    TShape* Shp_spektr;
    TImage* Img_spektr;
    TImage* Img_vizir;
    TLabel* Label4;
    TLabel* Label5;
    TImage* Img_dl_dn;
    TImage* Img_dl_up;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TImage* Image4;
    TImage* Image5;
    TImage* Image6;
    TLabel* Lbl_otv;
    TEdit* Ed_d;
    TEdit* Ed_ym;
    TEdit* Ed_k;
    TEdit* Edit5;
    TEdit* Ed_mkm;
    TButton* Button6;
    TSpinButton* SpinButton1;

    // Repeat timers of the held arrow buttons: 100 ms, disabled until an arrow is held.
    TTimer* Timer_r;
    TTimer* Timer_l;

    // The click targets by order of the maximum: TargetUp[m] is the target of order +m and
    // TargetDown[m] that of order -m, m = 1..8; index 0 of both is Img0 (order 0).
    TImage* TargetUp[9];
    TImage* TargetDown[9];

private:
    // Russian names for screen readers of the controls that carry no caption of their own.
    void NameForScreenReaders();
};

}  // namespace spectrolab
