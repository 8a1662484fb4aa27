#pragma once
// The grating stand as a lesson: each pupil's hidden wavelength, the check of each trial of the
// pupil's table and the verdict on the answer λ ± Δλ. QtCore only.
//
// A trial's columns, as typed: d (the grating constant, in 10⁻⁵ м, as the stand shows it), k
// (the order), y (the maximum's height, cm, from the stand's read-out), λ (nm, the pupil's
// result). λ follows from the small-angle form of d sin φ = k λ with the screen F = 50 cm behind
// the lens: λ = y d / (|k| F), in nm λ = 200 y d / |k|.
//
// The instrument: y is read off the read-out to 0,01 см, so its absolute error is half of that,
// Δy = 0,005 см; d and k are set exactly. A trial's own error is then Δλᵢ = λᵢ Δy / yᵢ =
// 200 d Δy / |k| нм.
#include <QList>
#include <QString>
#include <QStringList>

#include "shell/base/lesson.h"

namespace spectrolab {

inline constexpr int kLessonShortestWave = 400;  // nm, the hidden wavelengths' range
inline constexpr int kLessonLongestWave = 700;
inline constexpr long double kReadOutError = 0.005L;  // cm, Δy

// The hidden wavelength of `variant` (1..40) in the lesson `code` (canonical), whole nm in
// 400..700: index VariantIndex(CodeHash("spectrolab", code), variant, 301, 115) of the list
// 400, 401, ..., 700. Neighbouring variants lie at least 115 nm apart.
int LessonWavelength(const QString& code, int variant);

// One row {d, k, y, λ}: right when λ lies within 1 % of 200 y d / |k|.
lesson::TrialCheck CheckTrial(const QStringList& row);

// The answer {λ, Δλ} as typed, against the hidden wavelength. Right when at least three
// trials are complete and right, both answer numbers are read, Δλ ≥ 0, λ - Δλ ≤ hidden ≤
// λ + Δλ, and Δλ is at most twice the mean of the trials' own errors Δλᵢ.
lesson::Verdict Judge(const QList<QStringList>& rows, const QStringList& answers, int hidden);

// The teacher's key of a lesson: for each variant 1..40 the hidden wavelength and what a right
// answer looks like. Plain text, one line a variant after a heading.
QString LessonKeyText(const QString& code);

}  // namespace spectrolab
