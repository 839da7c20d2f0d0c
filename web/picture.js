// A picture to an icon: any image the browser decodes, its pixels handed to the workshop's
// own code in the page's WebAssembly (web/web_picture.cpp, common/icon_fit.cpp), which fits
// it into 44 x 32 (its shape kept, centred on paper; transparent pixels are paper), makes it
// two colours and writes the palmtop's 200-byte icon file, as `glyfkeep convert` does. A
// picture that has two colours once fitted keeps them, the darker as ink; any other is made
// two-colour by a threshold, by ordered dithering or by error diffusion.
"use strict";

const ICON_WIDTH = 44, ICON_HEIGHT = 32, ICON_ROW_BYTES = 6;
const ICON_FILE_BYTES = 8 + ICON_ROW_BYTES * ICON_HEIGHT;
const MAX_PICTURE_SIDE = 4096; // as convert: a larger picture is refused with its size

// The picture's RGBA pixels at its own size, as the browser decodes them.
function picturePixels(image, width, height) {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext("2d", { willReadFrequently: true });
  context.drawImage(image, 0, 0);
  return context.getImageData(0, 0, width, height).data;
}

// The icon of the pixels by the method ("threshold", "ordered", "diffusion"), made by the
// instance: its file's 200 bytes, and whether the picture had two colours once fitted.
function pictureIcon(instance, pixels, width, height, method, threshold) {
  const at = instance.ccall("glyfkeep_picture_pixels", "number", ["number", "number"], [width, height]);
  instance.HEAPU8.set(pixels, at);
  const icon = instance.ccall("glyfkeep_picture_icon", "number", ["string", "number"], [method, threshold]);
  return {
    bytes: instance.HEAPU8.slice(icon, icon + ICON_FILE_BYTES),
    twoColours: instance.ccall("glyfkeep_picture_two_colours", "number", [], []) === 1,
  };
}

// Ink (1) or paper (0) for each of an icon file's 44 x 32 pixels.
function iconInk(bytes) {
  const ink = new Uint8Array(ICON_WIDTH * ICON_HEIGHT);
  for (let y = 0; y < ICON_HEIGHT; ++y)
    for (let x = 0; x < ICON_WIDTH; ++x)
      ink[y * ICON_WIDTH + x] = (bytes[8 + y * ICON_ROW_BYTES + (x >> 3)] >> (7 - (x & 7))) & 1;
  return ink;
}
