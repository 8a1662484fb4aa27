#pragma once
// The lens stand as a lesson: each pupil's unknown converging lens «X», the check of each trial
// of the pupil's table and the verdict on the answers F ± ΔF and D ± ΔD. QtCore only.
//
// A trial's columns, as typed: d (candle to lens, cm, from the distance read-out), f (lens to
// the real image, cm, measured with the ruler), F (cm) and D (дптр), the pupil's results. The
// thin-lens formula 1/F = 1/d + 1/f gives F = d f / (d + f), and D = 100 / F with F in cm.
//
// The instruments: d is read off its read-out to 0,01 см, Δd = 0,005 см; f off the ruler, whose
// smallest division is 1 мм, Δf = 0,05 см. A trial's own errors follow from 1/F = 1/d + 1/f:
// ΔFᵢ = Fᵢ² (Δd / dᵢ² + Δf / fᵢ²) and ΔDᵢ = 100 (Δd / dᵢ² + Δf / fᵢ²).
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "shell/base/lesson.h"

namespace focuslab {

// The hidden focal lengths: 1,0 to 5,0 cm on a 0,1 cm grid (41 values). Up to 5 cm the real
// image of the candle at its farthest (10 cm) lies within 10 cm of the lens, inside the scene;
// down to 1 cm it is still 13 px tall there.
inline constexpr int kLessonShortestFocusMm = 10;
inline constexpr int kLessonLongestFocusMm = 50;
inline constexpr long double kDistanceError = 0.005L;  // cm, Δd
inline constexpr long double kRulerError = 0.05L;      // cm, Δf

// The hidden focal length of `variant` (1..40) in the lesson `code` (canonical), in mm (10..50):
// index VariantIndex(CodeHash("focuslab", code), variant, 41, 16) of 10, 11, ..., 50.
// Neighbouring variants lie at least 1,6 cm apart.
std::int32_t LessonFocusMm(const QString& code, int variant);

// One row {d, f, F, D}: right when F lies within 1 % of d f / (d + f) and D within 1 % of
// 100 / F (the pupil's own F).
lesson::TrialCheck CheckTrial(const QStringList& row);

// The answers {F, ΔF, D, ΔD} as typed, against the hidden focal length in mm. Right when at
// least three trials are complete and right, all four numbers are read, both errors ≥ 0, each
// interval holds the hidden value (F in cm, D = 1000 / F in mm) and each error is at most twice
// the mean of the trials' own errors.
lesson::Verdict Judge(const QList<QStringList>& rows, const QStringList& answers,
                      std::int32_t hiddenFocusMm);

// The teacher's key of a lesson: for each variant 1..40 the hidden F and D and what a right
// answer looks like.
QString LessonKeyText(const QString& code);

}  // namespace focuslab
