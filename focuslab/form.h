#pragma once
// The content of the lens stand's three pages: every control with its place, size, text, font,
// flags and picture, stacked and tab-ordered as the pupil sees them. The stand's logic (TForm1)
// derives from this class and wires the events.
#include <QString>

#include "shell/controls/controls.h"
#include "shell/frame/labform.h"

namespace focuslab {

// The distance knob Img_polz runs from Left kKnobFarLeft, where the form places it (the candle
// kFarDistance = 400 px, 10 cm, from the lens), to Left kKnobNearLeft (40 px, 1 cm); the
// distance is kFarDistance - (Left - kKnobFarLeft). The handler and the tests read them here.
inline constexpr int kKnobFarLeft = 50;
inline constexpr int kKnobNearLeft = 410;
inline constexpr int kFarDistance = 400;

class TFormControls : public TLabForm {
public:
    TFormControls();

    QImage SceneRaster() override { return Img_osn->Canvas()->Raster(); }

    // Title page (P1).
    TLabel* Label1;
    TLabel* Label2;
    TGroupBox* GroupBox2;
    TShape* Shape1;
    TImage* Image1;
    TGIFAnimator* RxGIFAnimator1;

    // Procedure page (P2).
    TGroupBox* GroupBox1;
    TLabel* Label3;
    TLabel* Label9;
    TLabel* Label10;

    // Experiment page (P3): the scene frame. Img_osn holds the scene raster; the hidden images
    // only hold the pictures the scene is drawn from.
    TGroupBox* GroupBox3;
    TImage* Img_osn;
    TImage* Img_lin;
    TImage* Img_sv;
    TImage* Img_linej;
    TImage* Img_obr_sv;
    TImage* Img_mn_sv;

    // Experiment page (P3): the controls frame.
    TGroupBox* GroupBox4;
    TShape* Shp_spektr;
    TImage* Img_polz;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Lbl_otv;
    TImage* Image2;
    TLabel* Label6;
    TLabel* Label7;
    TEdit* Ed_num_l;
    TEdit* Ed_d;
    TEdit* Ed_f;
    TButton* Button6;
    TUpDown* UpDown1;
    TEdit* Ed_o;
    TEdit* Ed_otv_f;
    TEdit* Ed_otv_o;

private:
    // Russian names for screen readers of the controls that carry no caption of their own.
    void NameForScreenReaders();
};

}  // namespace focuslab
