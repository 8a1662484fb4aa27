#pragma once
// The thin-lens stand: its state, the scene redraw paint_st and the handlers of the controls.
// The lens number has no variable of its own: it is the text of Ed_num_l, read at every redraw.
#include <QChar>
#include <cstdint>
#include <optional>

#include "focuslab/form.h"
#include "focuslab/ruler.h"
#include "shell/controls/controls.h"

namespace focuslab {

class TForm1 : public TFormControls {
public:
    // Builds the pages, wires every handler, then runs FormCreate (which draws the first scene).
    TForm1();

    // Redraws the whole scene on Img_osn from the state and writes the expected answers into
    // Ed_otv_f and Ed_otv_o. A lens number that is no integer raises EConvertError after the
    // black fill; the rest of the scene and the answers are then left as they were.
    void paint_st() override;

    // The lesson: the unknown converging lens «X» of the variant in place of the chosen one,
    // drawn as every «X» is drawn whatever its focal length, with the candle and its image but no
    // rays (the rays through the focus would show it); the answer fields of this page out of
    // sight and empty, a pointer to the page «Измерения» in their place.
    void EnterLesson(const QString& code, int variant) override;
    bool InLesson() const { return lesson_focus_px_.has_value(); }
    TLabel* Lbl_lesson = nullptr;

    void UpDown1Click(TUDBtnType button);
    void Img_linejMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void Img_linejMouseMove(TShiftState shift, int x, int y);
    void Img_linejMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void Img_polzMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void Img_polzMouseMove(TShiftState shift, int x, int y);
    void Img_polzMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // Keys on the knob and the ruler: each does what the equivalent drag does.
    void Img_polzKeyDown(int& key, TShiftState shift);
    void Img_linejKeyDown(int& key, TShiftState shift);
    void Button6Click();
    void Ed_otv_fKeyPress(QChar& key);
    void Ed_otv_oKeyPress(QChar& key);

    // Fixed places on the scene, px.
    const std::int32_t axis_y = 222;  // y of the optical axis
    const std::int32_t lens_x = 450;  // x of the lens's centre line
    const std::int32_t candle_dx =
        6;  // the candle picture's left edge lies this far left of candle_x

    // State of the stand.
    std::int32_t obj_dist = 400;  // candle to lens, px (40..400, 1..10 cm)
    std::int32_t focus_cm = 0;    // focal length of the selected lens, cm (3, 4, 5 once drawn)
    std::int32_t focus_px = 0;    // the same in px (120, 160, 200)
    bool ruler_drag = false;
    std::int32_t ruler_drag_x = 0;  // grab point within the ruler, px
    std::int32_t ruler_drag_y = 0;
    bool polz_drag = false;
    std::int32_t polz_drag_x = 0;  // grab point within the slider knob, px

    // Values of the last redraw (the image values: of the last redraw that had an image).
    std::int32_t candle_x = 0;  // x of the candle on the scene, lens_x - obj_dist
    std::int32_t ray_top = 0;   // y of the flame point, 100 px above the axis
    std::int32_t ray_rise = 0;  // rise of the ray last drawn over its 1000 px
    std::int32_t img_height = 0;
    std::int32_t img_width = 0;
    std::int32_t img_dist = 0;

private:
    std::optional<std::int32_t> lesson_focus_px_;
    // The lens's x in the ruler's frame, and where the ruler lies as a screen reader hears it.
    std::int32_t LensInFrame() const;
    RulerReading Ruler() const;
    // Sets img_height, img_width and img_dist for the candle at obj_dist (not in the focal
    // plane) and returns W, the half-width the image picture is stretched to.
    std::int32_t ComputeImage();
    // The key filter of both answer fields; `field` is the one typed into.
    static void AnswerKeyPress(const TEdit& field, QChar& key);
};

}  // namespace focuslab
