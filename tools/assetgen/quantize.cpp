// Palette reduction: median cut over the distinct colours (weighted by how often they occur),
// refined by a few rounds of k-means, with reserved entries kept exact and out of reach of
// every other pixel.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "assetgen.h"

namespace assetgen {

namespace {

// Reduces an image to a fixed-size palette plus one index per pixel. Reserved colours are taken
// out of the histogram first, and the remaining distinct colours either fit the free slots as they
// are or are grouped into boxes whose means become centres. Centre i lands in the i-th unreserved
// palette slot, and that pairing is used again when pixels are mapped. Boxes are index ranges into
// the shared entries list, so sorting must stay inside one box.
struct Entry {
    std::array<int, 3> c;  // r, g, b
    int64_t count;
};

struct Box {
    int begin, end;  // range of entries
};

// Weighted distance that follows the eye's sensitivity a little (green most, blue least).
int64_t Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    // Being off by 2 costs 12 in red, 16 in green and 8 in blue. The result is a squared distance,
    // good for comparing but not a length.
    const int64_t dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

std::array<int, 3> Channels(QRgb c) {
    return {qRed(c), qGreen(c), qBlue(c)};
}

}  // namespace

// The source's alpha is dropped here, so transparency has to arrive as a reserved colour. Indices
// are stored in one byte, which limits paletteSize to 256.
Quantized Quantize(const QImage& source, int paletteSize, const std::vector<Reserved>& reserved) {
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();

    std::vector<bool> isReserved(paletteSize, false);
    std::unordered_map<QRgb, int> reservedIndex;
    for (const Reserved& r : reserved) {
        isReserved[r.index] = true;
        // The keys are rebuilt with full alpha to match the pixel values looked up below. If a
        // colour is reserved twice, emplace keeps the first index.
        reservedIndex.emplace(qRgb(qRed(r.colour), qGreen(r.colour), qBlue(r.colour)), r.index);
    }
    const int freeSlots = paletteSize - int(reserved.size());

    std::unordered_map<QRgb, int64_t> histogram;
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x] | 0xFF000000u;
            if (!reservedIndex.count(c)) ++histogram[c];
        }
    }
    std::vector<Entry> entries;
    entries.reserve(histogram.size());
    for (const auto& [c, n] : histogram) entries.push_back({Channels(c), n});
    // A fixed order keeps the output the same from run to run.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.c < b.c; });

    std::vector<std::array<int, 3>> centres;
    // With enough free slots each colour is kept exactly and no averaging takes place.
    if (int(entries.size()) <= freeSlots) {
        for (const Entry& e : entries) centres.push_back(e.c);
    } else {
        std::vector<Box> boxes{{0, int(entries.size())}};
        while (int(boxes.size()) < freeSlots) {
            // Split the box with the largest weighted spread along its widest channel.
            int best = -1, bestAxis = 0;
            double bestScore = 0;
            for (int i = 0; i < int(boxes.size()); ++i) {
                const Box& b = boxes[i];
                // A box with one colour cannot be split. Entries are distinct, so a box of two or
                // more differs in at least one channel.
                if (b.end - b.begin < 2) continue;
                std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
                int64_t weight = 0;
                for (int k = b.begin; k < b.end; ++k) {
                    for (int a = 0; a < 3; ++a) {
                        lo[a] = std::min(lo[a], entries[k].c[a]);
                        hi[a] = std::max(hi[a], entries[k].c[a]);
                    }
                    weight += entries[k].count;
                }
                static const int kAxisWeight[3] = {3, 4, 2};
                for (int a = 0; a < 3; ++a) {
                    const double spread = double(hi[a] - lo[a]) * kAxisWeight[a];
                    // The square root damps the pixel count, so a rare but wide range can beat a
                    // common narrow one: green spread 20 over 4 pixels scores 80 * 80 * 2 = 12800,
                    // red spread 10 over 100 pixels scores 30 * 30 * 10 = 9000.
                    const double score = spread * spread * std::sqrt(double(weight));
                    if (spread > 0 && score > bestScore) {
                        bestScore = score;
                        best = i;
                        bestAxis = a;
                    }
                }
            }
            if (best < 0) break;
            Box b = boxes[best];
            // Only this box's range is reordered, which leaves the other boxes valid. Ties fall
            // back to the full colour to keep the result repeatable.
            std::sort(entries.begin() + b.begin, entries.begin() + b.end,
                      [bestAxis](const Entry& x, const Entry& y) {
                          return x.c[bestAxis] != y.c[bestAxis] ? x.c[bestAxis] < y.c[bestAxis]
                                                                : x.c < y.c;
                      });
            int64_t total = 0;
            for (int k = b.begin; k < b.end; ++k) total += entries[k].count;
            int64_t run = 0;
            int cut = b.begin + 1;
            // Cuts where half of the pixels are reached, stopping one short of the end so both
            // parts keep an entry. Counts 1, 2, 7 never reach half before the last entry, so the
            // cut falls between 2 and 7.
            for (int k = b.begin; k < b.end - 1; ++k) {
                run += entries[k].count;
                cut = k + 1;
                if (2 * run >= total) break;
            }
            boxes[best] = {b.begin, cut};
            boxes.push_back({cut, b.end});
        }
        for (const Box& b : boxes) {
            double sum[3] = {0, 0, 0};
            double weight = 0;
            for (int k = b.begin; k < b.end; ++k) {
                for (int a = 0; a < 3; ++a) sum[a] += double(entries[k].c[a]) * entries[k].count;
                weight += entries[k].count;
            }
            // Adding 0.5 before truncation rounds the weighted mean: three pixels at 10 and one at
            // 20 give 12.5, stored as 13.
            centres.push_back({int(sum[0] / weight + 0.5), int(sum[1] / weight + 0.5),
                               int(sum[2] / weight + 0.5)});
        }
        // A few rounds of k-means pull the centres onto the colours that matter.
        for (int round = 0; round < 6; ++round) {
            // Slots 0 to 2 hold weighted channel sums and slot 3 the pixel count. A centre that
            // attracts no colour has count 0 and stays where it was, which also avoids a division
            // by zero.
            std::vector<std::array<double, 4>> acc(centres.size(), {0, 0, 0, 0});
            for (const Entry& e : entries) {
                int best = 0;
                int64_t bestD = std::numeric_limits<int64_t>::max();
                for (int i = 0; i < int(centres.size()); ++i) {
                    const int64_t d = Distance(e.c, centres[i]);
                    if (d < bestD) bestD = d, best = i;
                }
                for (int a = 0; a < 3; ++a) acc[best][a] += double(e.c[a]) * e.count;
                acc[best][3] += e.count;
            }
            for (int i = 0; i < int(centres.size()); ++i)
                if (acc[i][3] > 0)
                    for (int a = 0; a < 3; ++a) centres[i][a] = int(acc[i][a] / acc[i][3] + 0.5);
        }
    }

    // No free entry may repeat a reserved colour: a pixel drawn with it would be taken for the
    // reserved one (transparency works by colour).
    for (auto& c : centres) {
        // Averaging can land on a reserved colour even though none was in the input. Each step
        // moves all channels by one, so a centre at (255, 0, 255) becomes (254, 1, 254).
        while (reservedIndex.count(qRgb(c[0], c[1], c[2]))) {
            for (int a = 0; a < 3; ++a) c[a] = c[a] < 255 ? c[a] + 1 : c[a] - 1;
        }
    }

    Quantized result;
    result.palette.fill(0, paletteSize);
    // Lists the unreserved slots in ascending order; with 4 entries and index 0 reserved, centres
    // 0 to 2 go to slots 1 to 3.
    std::vector<int> freeIndex;
    for (int i = 0; i < paletteSize; ++i)
        if (!isReserved[i]) freeIndex.push_back(i);
    for (const Reserved& r : reserved)
        result.palette[r.index] = qRgb(qRed(r.colour), qGreen(r.colour), qBlue(r.colour));
    for (int i = 0; i < int(centres.size()); ++i)
        result.palette[freeIndex[i]] = qRgb(centres[i][0], centres[i][1], centres[i][2]);
    // Unused free entries repeat the first drawn colour, so the table holds no stray colours.
    const QRgb filler = centres.empty() ? (reserved.empty() ? qRgb(255, 255, 255)
                                                            : result.palette[reserved[0].index])
                                        : result.palette[freeIndex[0]];
    for (int i = int(centres.size()); i < int(freeIndex.size()); ++i)
        result.palette[freeIndex[i]] = filler;

    result.indices = QImage(w, h, QImage::Format_Indexed8);
    result.indices.setColorTable(result.palette);
    // Remembers the slot chosen for each colour, so the search over all centres runs once per
    // distinct colour rather than once per pixel.
    std::unordered_map<QRgb, int> cache;
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = result.indices.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x] | 0xFF000000u;
            // Reserved colours are matched exactly and first. The search below sees only centres,
            // so no other pixel can receive a reserved index.
            if (auto r = reservedIndex.find(c); r != reservedIndex.end()) {
                out[x] = uchar(r->second);
                continue;
            }
            auto hit = cache.find(c);
            if (hit == cache.end()) {
                int best = 0;
                int64_t bestD = std::numeric_limits<int64_t>::max();
                for (int i = 0; i < int(centres.size()); ++i) {
                    const int64_t d = Distance(Channels(c), centres[i]);
                    if (d < bestD) bestD = d, best = i;
                }
                // best counts centres, not palette slots, and must pass through freeIndex before
                // it is stored.
                hit = cache.emplace(c, freeIndex[best]).first;
            }
            out[x] = uchar(hit->second);
        }
    }
    return result;
}

}  // namespace assetgen
