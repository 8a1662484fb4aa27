// The grating stand's results: every grating constant the spin button reaches (by any path of
// clicks), every wavelength the bar shows or a pupil may type (1..2000 nm), every order.
#include <set>
#include <vector>

#include "sametable.h"
#include "shell/base/convert.h"
#include "spectrolab/model.h"

namespace sametable {

using namespace spectrolab;

namespace {

// Every d the spin button can hold: its clicks from the start value 1.0, in any order. A value
// depends on the path of clicks that reached it, so the set is walked to its end.
std::vector<double> ReachableGratings() {
    std::set<double> seen{1.0};
    std::vector<double> todo{1.0};
    while (!todo.empty()) {
        const double d = todo.back();
        todo.pop_back();
        for (const double next : {GratingStepUp(d), GratingStepDown(d)})
            if (seen.insert(next).second) todo.push_back(next);
    }
    return {seen.begin(), seen.end()};
}

}  // namespace

void WriteGrating(std::FILE* out) {
    const std::vector<double> gratings = ReachableGratings();
    for (const double d : gratings) {
        std::fprintf(out, "d %a text %s fixed %s dash %d\n", d, Utf8(FloatToStr(d)).c_str(),
                     Utf8(FloatToStrF(d, ffFixed, 2, 1)).c_str(), DashLength(d));
        for (int lambda = 1; lambda <= 2000; ++lambda) {
            // The read-outs of every order, and the pixel places read back from them: of the
            // chosen maximum and of the maxima of order 1..8 spaced by the first order's height.
            std::fprintf(out, "d %a lambda %d:", d, lambda);
            for (int k = -kHighestOrder; k <= kHighestOrder; ++k) {
                const QString text = HeightText(k, lambda, d);
                const auto back = static_cast<double>(StrToFloat(text));
                std::fprintf(out, " %s/%lld", Utf8(text).c_str(),
                             static_cast<long long>(ChosenOffset(back)));
            }
            const auto spacing = static_cast<double>(StrToFloat(HeightText(1, lambda, d)));
            std::fprintf(out, " |");
            for (int j = 1; j <= kHighestOrder; ++j)
                std::fprintf(out, " %lld", static_cast<long long>(MaximumOffset(j, spacing)));
            std::fprintf(out, "\n");
        }
    }
    // The envelope of every wavelength a pupil can reach, row by row.
    for (int lambda = 1; lambda <= 2000; ++lambda) {
        std::fprintf(out, "envelope %d first %d:", lambda, EnvelopeFirstRow(lambda));
        for (int i = 0; i <= lambda; ++i) std::fprintf(out, " %d", EnvelopeColumn(i, lambda));
        std::fprintf(out, "\n");
    }
}

}  // namespace sametable
