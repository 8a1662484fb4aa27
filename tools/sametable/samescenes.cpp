// samescenes: draws the scene of every setting of both stands through the stands' own redraw
// and writes one line for each: a digest of the scene's pixels, the click targets' places and
// the read-outs. Each platform's build writes it (the browser's into the page's console) and
// the lines must agree with the x86_64 build's.
#include <QApplication>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "focuslab/form.h"
#include "focuslab/lensmodel.h"
#include "focuslab/mainUnit.h"
#include "shell/base/convert.h"
#include "shell/base/exception.h"
#include "shell/frame/fonts.h"
#include "shell/frame/labform.h"
#include "shell/raster/canvas.h"
#include "spectrolab/form.h"
#include "spectrolab/mainUnit.h"
#include "spectrolab/model.h"

namespace {

// FNV-1a over the pixels, row by row (the padding of a row is not read).
std::uint64_t Digest(const QImage& image) {
    std::uint64_t h = 1469598103934665603ull;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* row = rgb.constScanLine(y);
        for (int i = 0; i < rgb.width() * 4; ++i) {
            h ^= row[i];
            h *= 1099511628211ull;
        }
    }
    return h;
}

std::string Utf8(const QString& s) {
    return s.toStdString();
}

void Grating() {
    using namespace spectrolab;
    TForm1 f;
    std::set<double> gratings{1.0};
    for (std::vector<double> todo{1.0}; !todo.empty();) {
        const double d = todo.back();
        todo.pop_back();
        for (const double next : {GratingStepUp(d), GratingStepDown(d)})
            if (gratings.insert(next).second) todo.push_back(next);
    }
    auto line = [&](double d, int k, const QString& typed) {
        f.grating_d = d;
        f.Ed_d->SetText(FloatToStr(d));
        f.order_k = k;
        f.Ed_mkm->SetText(typed);
        bool failed = false;
        try {
            f.paint_st();
        } catch (const Exception&) {
            failed = true;
        }
        std::printf("grating d %a k %d typed %s%s scene %016llx k %s y %s targets", d, k,
                    Utf8(typed).c_str(), failed ? " failed" : "",
                    static_cast<unsigned long long>(Digest(f.Img_osn->Canvas()->Raster())),
                    Utf8(f.Ed_k->Text()).c_str(), Utf8(f.Ed_ym->Text()).c_str());
        for (int j = 0; j <= kHighestOrder; ++j)
            for (TImage* t : {f.TargetUp[j], f.TargetDown[j]})
                if (t) std::printf(" %d,%d,%d", t->Left(), t->Top(), t->Width());
        std::printf("\n");
    };
    // Every wavelength of the bar with every grating constant, the first order chosen; every
    // order at the three whole constants; every typed wavelength up to 2000 nm at d = 1.
    for (const double d : gratings)
        for (int nm = kShortestWave; nm <= kLongestWave; ++nm) {
            f.wave_shift = nm - kShortestWave;
            f.Img_vizir->SetLeft(kBarLeft + f.wave_shift);
            line(d, 1, IntToStr(nm));
        }
    for (const double d : {1.0, 2.0, 3.0})
        for (int nm = kShortestWave; nm <= kLongestWave; nm += 4)
            for (int k = -kHighestOrder; k <= kHighestOrder; ++k) line(d, k, IntToStr(nm));
    f.wave_shift = 0;
    f.Img_vizir->SetLeft(kBarLeft);
    for (int nm = 1; nm <= 2000; ++nm) line(1.0, 1, IntToStr(nm));
    line(1.0, 1, QStringLiteral("abc"));
}

void Lens() {
    using namespace focuslab;
    TForm1 f;
    for (int lens = 1; lens <= 3; ++lens)
        for (int d = 40; d <= kFarDistance; ++d) {
            f.Ed_num_l->SetText(IntToStr(lens));
            f.obj_dist = d;
            f.Img_polz->SetLeft(kKnobFarLeft + kFarDistance - d);
            f.Ed_d->SetText(DistanceText(d));
            f.paint_st();
            std::printf("lens %d d %d scene %016llx answers %s %s\n", lens, d,
                        static_cast<unsigned long long>(Digest(f.Img_osn->Canvas()->Raster())),
                        Utf8(f.Ed_otv_f->Text()).c_str(), Utf8(f.Ed_otv_o->Text()).c_str());
        }
}

}  // namespace

int main(int argc, char** argv) {
    PinLabFonts();
    QApplication app(argc, argv);
    InitLabApplication();
    Grating();
    Lens();
    std::printf("end\n");
    std::fflush(stdout);
    return 0;
}
