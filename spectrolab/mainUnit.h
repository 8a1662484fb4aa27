#pragma once
// The grating stand: its state, the scene renderer paint_st and the handlers of the experiment
// page's controls. The controls themselves are built by TFormControls (form.h).
#include <QChar>
#include <QPoint>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "shell/controls/controls.h"
#include "spectrolab/form.h"
#include "spectrolab/model.h"

namespace spectrolab {

class TForm1 : public TFormControls {
public:
    TForm1();

    // State of the stand, with its values at start.
    std::int32_t wave_shift = 0;     // nm above 380; always the cursor's Left - kBarLeft (0..380)
    double grating_d = 1.0;          // grating constant in units of 1e-5 m (1.0..3.0)
    std::int32_t order_k = 1;        // order of the chosen maximum (-8..8), positive above the axis
    std::int32_t max_width[9] = {};  // bar width in pixels of the maxima of order +-j
    // The wavelength the maxima were last drawn for, nm: screen readers list the maxima on the
    // scale for it (without reading the field, which may hold anything since).
    std::int32_t drawn_lambda = kShortestWave;
    std::int32_t axis_y = 223;       // scene row of the optical axis
    std::int32_t base_order = 1;     // the order whose height sets the spacing of all bars
    std::int32_t arrow_stop = 0;     // 2: a held arrow's repeat ran into the end of the bar
    bool vizir_drag = false;         // the wavelength cursor is being dragged
    std::int32_t drag_x = 0;         // pointer x within the cursor when the drag began

    // Redraws the whole scene from the state, places the click targets and the angle marks,
    // and writes the read-outs of y and k.
    void paint_st() override;

    // The lesson: the light of the variant's hidden wavelength, the wavelength read-out «?»,
    // the cursor and its arrows out of sight, the answer row of this page replaced by a pointer
    // to the page «Измерения».
    void EnterLesson(const QString& code, int variant) override;
    bool InLesson() const { return lesson_wave_.has_value(); }
    // Where the answer row stood: a line saying the answer goes to the measurements page.
    TLabel* Lbl_lesson = nullptr;

    // The wavelength cursor.
    void Img_vizirMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void Img_vizirMouseMove(TShiftState shift, int x, int y);
    void Img_vizirMouseUp(TMouseButton button, TShiftState shift, int x, int y);

    // The arrow buttons beside the spectrum bar and their repeat timers.
    void Img_dl_dnClick();
    void Img_dl_dnMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void Img_dl_dnMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void Img_dl_upClick();
    void Img_dl_upMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void Img_dl_upMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void Timer_lTimer();
    void Timer_rTimer();

    // The grating constant.
    void SpinButton1UpClick();
    void SpinButton1DownClick();

    // The seventeen click targets over the maxima.
    void Img0Click();
    void Img1uClick();
    void Img2uClick();
    void Img3uClick();
    void Img4uClick();
    void Img5uClick();
    void Img6uClick();
    void Img7uClick();
    void Img8uClick();
    void Img1dClick();
    void Img2dClick();
    void Img3dClick();
    void Img4dClick();
    void Img5dClick();
    void Img6dClick();
    void Img7dClick();
    void Img8dClick();

    // Keys on the cursor, the chosen maximum: each does what the equivalent drag or click does.
    void Img_vizirKeyDown(int& key, TShiftState shift);
    void MaximumKeyDown(int& key, TShiftState shift);

    // The answer field's key filter and the check.
    void Edit5KeyPress(QChar& key);
    void Button6Click();

protected:
    void StandStartup() override;

private:
    // One step of an arrow: the cursor one pixel left (-1) or right (+1), held to the bar.
    // From a timer tick (`repeat` set) a step past the end also stops that repeat.
    void ArrowStep(int direction, TTimer* repeat);
    void ArrowPress(TImage* arrow, const TImage& pressed, TTimer* repeat);
    void ArrowRelease(TImage* arrow, const TImage& normal, TTimer* repeat);
    // Puts the cursor at `left` within the bar and writes the wavelength read-out.
    void SetCursorLeft(int left);
    void ChooseOrder(std::int32_t k);
    TImage* TargetOf(std::int32_t k) const { return k >= 0 ? TargetUp[k] : TargetDown[-k]; }
    // Whether paint_st accepts order k as the chosen maximum: its height lies on the scale.
    bool OnScale(std::int32_t k);
    bool OnScaleAt(std::int32_t k, std::int32_t lambda) const;
    // The chosen maximum's target is the one Tab stop of the maxima; it keeps the focus when
    // the choice moves on.
    void MoveMaximaStop();
    // What screen readers hear of the cursor, the spin button and the maxima.
    void DescribeValues();
    TColor LightColour();

    // The steps of paint_st, in the order it takes them.
    void DrawEnvelope(TCanvas* scene, TCanvas* strip);
    void DrawGratingAndLight(TCanvas* scene);
    void DrawBars(TCanvas* scene, double spacing);
    void PlaceTargets(double spacing);
    void DrawChosenMaximum(TCanvas* scene, std::int32_t lambdaR);
    void HideAngleMark();

    // The ground and the parts of the scene that no control changes, drawn once and kept.
    void DrawFixedParts(TCanvas* scene);
    static void SetSceneFont(TCanvas* scene);
    const TGraphic& FixedParts(const TCanvas& scene);
    struct FixedPartsKey {
        std::int32_t axis = 0;
        int width = 0, height = 0;
        const TGraphic* lens = nullptr;
        qint64 lensPixels = 0;  // QImage::cacheKey of the lens picture's pixels
        bool lensTransparent = false;
        bool operator==(const FixedPartsKey&) const = default;
    };
    std::shared_ptr<TGraphic> fixed_parts_;
    FixedPartsKey fixed_parts_key_;

    // What the last redraw wrote over the fixed parts and onto the black strip, collected as
    // it drew (also when it ended early), and the state of both rasters and of the fixed parts
    // as it left them. The next redraw restores only these regions when nothing else wrote on
    // either raster since and the fixed parts are the same; otherwise it starts over in full.
    struct LastRedraw {
        const TCanvas* scene = nullptr;
        const TCanvas* strip = nullptr;
        qint64 sceneKey = 0, stripKey = 0, fixedKey = 0;  // QImage::cacheKey of each
    };
    // Restores the scene and the strip to the fixed parts and black, and collects from here on.
    void StartRedraw(TCanvas* scene, TCanvas* strip, const TGraphic& fixed);
    void EndRedraw(TCanvas* scene, TCanvas* strip, const TGraphic& fixed);
    TDamage scene_damage_, strip_damage_;
    std::vector<QPoint> samples_;  // the envelope's strip pixels of the current redraw
    std::optional<LastRedraw> last_redraw_;

    // The wavelength the maxima are drawn for: the read-out's text, or in a lesson the hidden
    // wavelength (the read-out then shows «?»).
    std::int32_t MaximaWavelength();
    std::optional<std::int32_t> lesson_wave_;

    // Set while the redraw for order 1 that a maximum beyond the scale asks for is running, so
    // that a wavelength typed far beyond the bar falls back at most once per event.
    bool fallback_running_ = false;
};

}  // namespace spectrolab
