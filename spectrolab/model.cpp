#include "spectrolab/model.h"

#include <cmath>

#include "shell/base/convert.h"

namespace spectrolab {
namespace {
// The extended-precision constants nearest to 1e-4 and to 2 pi.
constexpr long double kUnitFactor = 1.0e-4L;
constexpr long double kTwoPi = 6.28318530717958647692528676655900577L;
}  // namespace

std::int32_t HeightProduct(std::int32_t k, std::int32_t lambda) {
    // Unsigned arithmetic wraps by definition; the conversion back to int32 is modular (C++20).
    const std::uint32_t p = std::uint32_t(k) * std::uint32_t(lambda) * 50u;
    return static_cast<std::int32_t>(p);
}

long double HeightCm(std::int32_t k, std::int32_t lambda, double d) {
    // Extended precision matters: 401 nm, k = 1, d = 1.0 lies a hair above 2.005 and shows
    // "2,01"; in double precision it would fall just below and show "2,00".
    return static_cast<long double>(HeightProduct(k, lambda)) * kUnitFactor /
           static_cast<long double>(d);
}

QString HeightText(std::int32_t k, std::int32_t lambda, double d) {
    return FloatToStrF(HeightCm(k, lambda, d), ffFixed, 3, 2);
}

std::int64_t MaximumOffset(int j, double spacing) {
    return Round(static_cast<long double>(j) * spacing * kPixelsPerCm);
}

std::int64_t ChosenOffset(double height) {
    return Round(static_cast<long double>(height) * kPixelsPerCm);
}

int EnvelopeFirstRow(int lambda) {
    return static_cast<int>(Round(static_cast<long double>(kLongestWave - lambda) / 2));
}

int EnvelopeColumn(int i, int lambda) {
    const double angle = static_cast<double>(kTwoPi * i / lambda);
    return static_cast<int>(Round(40.0L + 40.0L * std::cos(static_cast<long double>(angle))));
}

const std::vector<std::uint8_t>& EnvelopeColumns(int lambda) {
    static std::vector<std::uint8_t> curves[kLongestWave - kShortestWave + 1];
    std::vector<std::uint8_t>& curve = curves[lambda - kShortestWave];
    if (curve.empty()) {
        curve.resize(std::size_t(lambda) + 1);
        for (int i = 0; i <= lambda; ++i) curve[i] = std::uint8_t(EnvelopeColumn(i, lambda));
    }
    return curve;
}

int DashLength(double d) {
    return static_cast<int>(Round(10.0L * d));
}

double GratingStepUp(double d) {
    double next = static_cast<double>(static_cast<long double>(d) + 0.1L);
    if (next > 3.0) next = 3.0;
    return next;
}

double GratingStepDown(double d) {
    double next = static_cast<double>(static_cast<long double>(d) - 0.1L);
    if (!(next >= 1.0)) next = 1.0;
    return next;
}

}  // namespace spectrolab
