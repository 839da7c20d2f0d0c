// A picture to an icon: any image the browser decodes, fitted into 44 x 32 (its aspect kept,
// centred on paper; transparent pixels are paper), made two-colour, and written as the
// palmtop's 200-byte icon file. A picture that has two colours once fitted keeps them, the
// darker as ink, as `glyfkeep convert` does; any other is made two-colour by a threshold, by
// ordered dithering or by error diffusion.
"use strict";

const ICON_WIDTH = 44, ICON_HEIGHT = 32, ICON_ROW_BYTES = 6;
const ICON_FILE_BYTES = 8 + ICON_ROW_BYTES * ICON_HEIGHT;

// The luminance 0-255 of a colour, by the same weights and rounding as the workshop's.
function luminance(r, g, b) {
  return Math.floor((299 * r + 587 * g + 114 * b) / 1000);
}

// The picture drawn into the icon's 44 x 32 on paper: a picture that fits is enlarged by the
// largest whole factor (pixel art stays sharp), a larger one reduced smoothly to fit. The
// RGBA pixels of the result.
function fitPicture(image, width, height) {
  const canvas = document.createElement("canvas");
  canvas.width = ICON_WIDTH;
  canvas.height = ICON_HEIGHT;
  const context = canvas.getContext("2d", { willReadFrequently: true });
  context.fillStyle = "#fff";
  context.fillRect(0, 0, ICON_WIDTH, ICON_HEIGHT);
  let scale = Math.min(ICON_WIDTH / width, ICON_HEIGHT / height);
  if (scale >= 1) {
    scale = Math.floor(scale);
    context.imageSmoothingEnabled = false;
  } else {
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = "high";
  }
  const w = Math.max(1, Math.round(width * scale)), h = Math.max(1, Math.round(height * scale));
  context.drawImage(image, Math.floor((ICON_WIDTH - w) / 2), Math.floor((ICON_HEIGHT - h) / 2), w, h);
  return context.getImageData(0, 0, ICON_WIDTH, ICON_HEIGHT).data;
}

// The distinct colours of RGBA pixels, at most limit + 1 of them counted.
function coloursOf(rgba, limit) {
  const seen = new Set();
  for (let i = 0; i < rgba.length && seen.size <= limit; i += 4)
    seen.add(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
  return [...seen];
}

// The 8 x 8 Bayer matrix: the order in which ordered dithering turns a cell's pixels to ink.
const BAYER = (() => {
  const m = [[0]];
  let n = 1;
  while (n < 8) {
    const next = [];
    for (let y = 0; y < 2 * n; ++y) {
      next.push([]);
      for (let x = 0; x < 2 * n; ++x)
        next[y].push(4 * m[y % n][x % n] + [0, 2, 3, 1][(y >= n) * 2 + (x >= n)]);
    }
    m.splice(0, m.length, ...next);
    n *= 2;
  }
  return m;
})();

// Ink (1) or paper (0) for each of the icon's pixels, by the method's choice: "threshold"
// (darker than threshold is ink), "ordered" or "diffusion" (Floyd-Steinberg). A picture of
// one or two colours is taken as it is, whatever the method; twoColours says so.
function inkOf(rgba, method, threshold) {
  const count = ICON_WIDTH * ICON_HEIGHT;
  const grey = new Float32Array(count);
  for (let i = 0; i < count; ++i)
    grey[i] = luminance(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]);
  const ink = new Uint8Array(count);
  const colours = coloursOf(rgba, 2);
  if (colours.length <= 2) {
    // The workshop's rule: the darker of two colours is ink; one colour is paper unless dark.
    const shade = colours.map((c) => luminance(c >> 16, c >> 8 & 0xFF, c & 0xFF));
    const cut = colours.length === 2 ? Math.max(...shade) : 128;
    for (let i = 0; i < count; ++i)
      ink[i] = grey[i] < cut ? 1 : 0;
    return { ink, twoColours: true };
  }
  for (let y = 0; y < ICON_HEIGHT; ++y)
    for (let x = 0; x < ICON_WIDTH; ++x) {
      const i = y * ICON_WIDTH + x;
      if (method === "ordered") {
        ink[i] = grey[i] < (BAYER[y % 8][x % 8] + 0.5) * 4 ? 1 : 0;
      } else if (method === "diffusion") {
        const value = grey[i], chosen = value < 128 ? 0 : 255, error = value - chosen;
        ink[i] = chosen === 0 ? 1 : 0;
        const spread = (dx, dy, part) => {
          const nx = x + dx, ny = y + dy;
          if (nx >= 0 && nx < ICON_WIDTH && ny < ICON_HEIGHT)
            grey[ny * ICON_WIDTH + nx] += error * part;
        };
        spread(1, 0, 7 / 16);
        spread(-1, 1, 3 / 16);
        spread(0, 1, 5 / 16);
        spread(1, 1, 1 / 16);
      } else {
        ink[i] = grey[i] < threshold ? 1 : 0;
      }
    }
  return { ink, twoColours: false };
}

// The icon file of ink pixels: the header (one plane, one bit, 44, 32, little-endian words)
// and 32 rows of 6 bytes, the last byte's 4 padding bits clear.
function iconFile(ink) {
  const bytes = new Uint8Array(ICON_FILE_BYTES);
  bytes.set([1, 0, 1, 0, ICON_WIDTH, 0, ICON_HEIGHT, 0]);
  for (let y = 0; y < ICON_HEIGHT; ++y)
    for (let x = 0; x < ICON_WIDTH; ++x)
      if (ink[y * ICON_WIDTH + x])
        bytes[8 + y * ICON_ROW_BYTES + (x >> 3)] |= 0x80 >> (x & 7);
  return bytes;
}
