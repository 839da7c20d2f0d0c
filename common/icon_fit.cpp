// Fitting a picture into 44 x 32 and making it two colours: the page's "Open a picture" and
// the workshop's convert call these, so that both make the same icon of the same picture.
#include "common/icon_fit.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace common
{

namespace
{

// Turns a picture of any size into the bytes of an icon in steps, each taking what the one before
// returns: FitIntoIcon scales and centres the colours, InkOf reduces them to ink or paper, and
// IconFileOf packs those into bits. Colours travel as 0xRRGGBB, row by row, so pixels with alpha
// have to pass through OnPaper first. Nothing is kept between calls but constant tables.
constexpr uint32_t kPaper = 0xFFFFFF;

// The 8 x 8 Bayer matrix: the order in which ordered dithering turns a cell's pixels to ink.
struct Bayer {
    int at[8][8];
    // Doubles the matrix three times: each quarter repeats the smaller one times 4, plus that
    // quarter's own 0, 2, 3 or 1. The first pass gives 0 2 / 3 1, the second starts with the row 0
    // 8 2 10, and the last holds each of 0-63 once.
    Bayer()
    {
        at[0][0] = 0;
        for (int n = 1; n < 8; n *= 2) {
            // A separate copy, because the smaller matrix is still being read while the larger one
            // is filled.
            int next[8][8];
            for (int y = 0; y < 2 * n; ++y)
                for (int x = 0; x < 2 * n; ++x) {
                    static const int quarter[4] = {0, 2, 3, 1};
                    next[y][x] = 4 * at[y % n][x % n] + quarter[(y >= n) * 2 + (x >= n)];
                }
            for (int y = 0; y < 2 * n; ++y)
                for (int x = 0; x < 2 * n; ++x)
                    at[y][x] = next[y][x];
        }
    }
};

// The weights by which each of size source cells goes into each of cells target cells, for
// a reduction (cells <= size): target cell t covers [t * size / cells, (t + 1) * size / cells).
struct Span {
    int first;
    std::vector<double> weights; // of source cells first, first + 1, ...
};
// Each weight is the overlap of a source cell with the target cell, divided by step, so a target's
// weights add up to 1. Reducing 3 cells to 2 gives step 1.5 and the weights 2/3, 1/3 and then 1/3,
// 2/3, the middle cell being shared.
std::vector<Span> Reduction(int size, int cells)
{
    std::vector<Span> spans((size_t)cells);
    const double step = (double)size / cells;
    for (int t = 0; t < cells; ++t) {
        double from = t * step, to = (t + 1) * step;
        // Rounding can put the last target's end a hair above size; without the min, a source cell
        // past the picture would be read.
        int first = (int)std::floor(from), last = std::min(size, (int)std::ceil(to));
        spans[(size_t)t].first = first;
        for (int s = first; s < last; ++s)
            spans[(size_t)t].weights.push_back(
                (std::min<double>(s + 1, to) - std::max<double>(s, from)) / step);
    }
    return spans;
}

} // namespace

// The match is exact, case included: "Ordered" gives null.
std::optional<InkMethod> InkMethodNamed(const std::string& name)
{
    if (name == "threshold")
        return InkMethod::Threshold;
    if (name == "ordered")
        return InkMethod::Ordered;
    if (name == "diffusion")
        return InkMethod::Diffusion;
    return std::nullopt;
}

int Luminance(uint32_t rgb)
{
    int r = (int)(rgb >> 16 & 0xFF), g = (int)(rgb >> 8 & 0xFF), b = (int)(rgb & 0xFF);
    // The weights add up to 1000, so white stays 255 and a grey keeps its own value; pure red
    // gives 76.
    return (299 * r + 587 * g + 114 * b) / 1000;
}

uint32_t OnPaper(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    uint32_t rgb = 0;
    // The 127 rounds to the nearest value. Alpha 255 leaves the channel as it is, alpha 0 gives
    // 255, and black at alpha 128 becomes 127.
    for (int c : {red, green, blue})
        rgb = rgb << 8 | (uint32_t)((c * alpha + 255 * (255 - alpha) + 127) / 255);
    return rgb;
}

std::vector<uint32_t> FitIntoIcon(const std::vector<uint32_t>& rgb, int width, int height)
{
    std::vector<uint32_t> icon((size_t)kIconWidth * kIconHeight, kPaper);
    // Sizes are tested before the cast, which would turn a negative one into a huge count. Input
    // that fails here gives a blank paper icon.
    if (width < 1 || height < 1 || rgb.size() < (size_t)width * height)
        return icon;
    // The smaller ratio lets both sides fit: 20 x 10 gives 2.2, floored to 2, so 40 x 20 at left
    // 2, top 6; 100 x 50 gives 0.44, so 44 x 22.
    double scale = std::min((double)kIconWidth / width, (double)kIconHeight / height);
    if (scale >= 1)
        scale = std::floor(scale);
    // The lower bound keeps thin pictures visible: 1000 x 1 would otherwise round to a height of
    // 0.
    const int w = std::clamp((int)std::lround(width * scale), 1, kIconWidth);
    const int h = std::clamp((int)std::lround(height * scale), 1, kIconHeight);
    const int left = (kIconWidth - w) / 2, top = (kIconHeight - h) / 2;
    if (scale >= 1) {
        const int factor = (int)scale;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                icon[(size_t)(top + y) * kIconWidth + left + x] =
                    rgb[(size_t)(y / factor) * width + x / factor];
        return icon;
    }
    // Reduced by areas, across and then down, each channel on its own.
    const std::vector<Span> across = Reduction(width, w), down = Reduction(height, h);
    // Kept as doubles between the two passes, so that a channel is rounded only once, at the end.
    std::vector<double> rows((size_t)height * w * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < w; ++x) {
            const Span& span = across[(size_t)x];
            double sum[3] = {0, 0, 0};
            for (size_t k = 0; k < span.weights.size(); ++k) {
                uint32_t p = rgb[(size_t)y * width + span.first + (int)k];
                for (int c = 0; c < 3; ++c)
                    sum[c] += span.weights[k] * (double)(p >> (16 - 8 * c) & 0xFF);
            }
            for (int c = 0; c < 3; ++c)
                rows[((size_t)y * w + x) * 3 + c] = sum[c];
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Span& span = down[(size_t)y];
            uint32_t p = 0;
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (size_t k = 0; k < span.weights.size(); ++k)
                    sum += span.weights[k] * rows[((size_t)(span.first + (int)k) * w + x) * 3 + c];
                p = p << 8 | (uint32_t)std::clamp((int)std::lround(sum), 0, 255);
            }
            icon[(size_t)(top + y) * kIconWidth + left + x] = p;
        }
    return icon;
}

int ColoursOf(const std::vector<uint32_t>& rgb, int limit)
{
    std::set<uint32_t> seen;
    // A result of limit + 1 means "more than limit"; the scan stops there instead of reading the
    // rest.
    for (size_t i = 0; i < rgb.size() && (int)seen.size() <= limit; ++i)
        seen.insert(rgb[i] & 0xFFFFFF);
    return (int)seen.size();
}

std::vector<uint8_t> InkOf(const std::vector<uint32_t>& rgb, int width, int height,
                           InkMethod method, int threshold)
{
    const size_t count = (size_t)width * height;
    std::vector<uint8_t> ink(count, 0);
    // Float, as the greys are kept between the steps of error diffusion.
    std::vector<float> grey(count);
    // rgb must hold at least width * height colours, as it is indexed up to count.
    for (size_t i = 0; i < count; ++i)
        grey[i] = (float)Luminance(rgb[i]);
    std::set<uint32_t> colours;
    for (size_t i = 0; i < count && colours.size() <= 2; ++i)
        colours.insert(rgb[i] & 0xFFFFFF);
    if (colours.size() <= 2) {
        int cut = 128;
        // The set is ordered by number, not brightness, hence the max. With the lighter colour as
        // the cut, yellow (225) on white (255) becomes ink although it is far above 128.
        if (colours.size() == 2)
            cut = std::max(Luminance(*colours.begin()), Luminance(*colours.rbegin()));
        for (size_t i = 0; i < count; ++i)
            ink[i] = grey[i] < (float)cut ? 1 : 0;
        return ink;
    }
    static const Bayer bayer;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = (size_t)y * width + x;
            if (method == InkMethod::Ordered) {
                // Ranks 0-63 become cuts from 2 to 254, so black is all ink and white all paper. A
                // grey of 128 lies below the cuts of ranks 32-63, which makes half the pixels ink.
                ink[i] = grey[i] < (bayer.at[y % 8][x % 8] + 0.5) * 4 ? 1 : 0;
            } else if (method == InkMethod::Diffusion) {
                const double value = grey[i], chosen = value < 128 ? 0 : 255;
                // A grey of 100 turned to ink leaves +100, which lightens the neighbours; the one
                // to the right gets 43.75.
                const double error = value - chosen;
                ink[i] = chosen == 0 ? 1 : 0;
                auto spread = [&](int dx, int dy, double part) {
                    int nx = x + dx, ny = y + dy;
                    // Error that would fall outside the picture is dropped. ny needs no lower
                    // check, since dy is 0 or 1.
                    if (nx >= 0 && nx < width && ny < height)
                        grey[(size_t)ny * width + nx] =
                            (float)(grey[(size_t)ny * width + nx] + error * part);
                };
                // The parts add up to 1 and go only to pixels this scan has yet to visit, so row
                // order matters.
                spread(1, 0, 7.0 / 16);
                spread(-1, 1, 3.0 / 16);
                spread(0, 1, 5.0 / 16);
                spread(1, 1, 1.0 / 16);
            } else {
                ink[i] = grey[i] < (float)threshold ? 1 : 0;
            }
        }
    return ink;
}

std::vector<uint8_t> IconFileOf(const std::vector<uint8_t>& ink)
{
    constexpr int kRowBytes = (kIconWidth + 7) / 8;
    std::vector<uint8_t> bytes(8 + (size_t)kRowBytes * kIconHeight, 0);
    const uint8_t header[8] = {1, 0, 1, 0, kIconWidth, 0, kIconHeight, 0};
    std::copy(header, header + 8, bytes.begin());
    // The leftmost pixel is the highest bit: x = 43 sets 10h in byte 5 of its row, and the four
    // bits after it stay clear.
    for (int y = 0; y < kIconHeight; ++y)
        for (int x = 0; x < kIconWidth; ++x)
            if (ink[(size_t)y * kIconWidth + x])
                bytes[8 + (size_t)y * kRowBytes + x / 8] |= (uint8_t)(0x80 >> (x % 8));
    return bytes;
}

} // namespace common
