// Any picture as the palmtop's 44 x 32 icon, the one way both `glyfkeep convert` and the web
// page's "Open a picture" make one: fitted (its shape kept, centred on paper), then made two
// colours (a picture of two colours keeps them, the darker as ink; any other by a threshold,
// ordered dithering or Floyd-Steinberg error diffusion).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace common
{

constexpr int kIconWidth = 44, kIconHeight = 32;

// How a picture of more than two colours is made two-colour, named as the page's choice and
// convert's --method name it: "threshold" (darker than the threshold is ink), "ordered" (an
// 8 x 8 Bayer matrix), "diffusion" (Floyd-Steinberg).
enum class InkMethod { Threshold, Ordered, Diffusion };
std::optional<InkMethod> InkMethodNamed(const std::string& name);

// The luminance 0-255 of a colour 0xRRGGBB (weights 299, 587, 114 per thousand, rounded down).
int Luminance(uint32_t rgb);

// A colour 0xRRGGBB as it shows on white paper: RGBA with its alpha blended into white.
uint32_t OnPaper(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

// A picture of width x height colours (0xRRGGBB, row by row) drawn into the icon's 44 x 32
// on white paper: one that fits is enlarged by the largest whole factor (pixel art stays
// sharp), a larger one reduced to fit, each icon pixel the average of the area it covers;
// centred, the odd pixel left and above. 44 x 32 colours.
std::vector<uint32_t> FitIntoIcon(const std::vector<uint32_t>& rgb, int width, int height);

// The number of colours of a picture, counting no further than limit + 1.
int ColoursOf(const std::vector<uint32_t>& rgb, int limit);

// Ink (1) or paper (0) for each pixel of a picture of width x height colours. A picture of
// one or two colours is taken as it is, whatever the method: the darker of two is ink, a
// single colour is ink only when dark (below 128). Any other is made two-colour by the
// method; threshold counts for InkMethod::Threshold.
std::vector<uint8_t> InkOf(const std::vector<uint32_t>& rgb, int width, int height,
                           InkMethod method, int threshold);

// The palmtop's 200-byte icon file of 44 x 32 ink pixels: the header (one plane, one bit,
// 44, 32) and 32 rows of 6 bytes, the padding bits clear.
std::vector<uint8_t> IconFileOf(const std::vector<uint8_t>& ink);

} // namespace common
