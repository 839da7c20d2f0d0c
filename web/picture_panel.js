// The page's "Open a picture" panel: the picture read by the browser, its icon shown 1:1 and
// zoomed as the choice of method changes, and offered as NAME.ICN (DOS's 8.3 of its name).
"use strict";

const MAX_PICTURE = 32 * 1024 * 1024; // larger files are refused before they are read
const ZOOM = 6;

const picturePanel = {
  name: null,     // the picture's file name
  pixels: null,   // its RGBA pixels at its own size
  size: null,     // [width, height]
  icon: null,     // the icon file's 200 bytes
  url: null,      // the download's object URL
};
window.glyfkeepPicture = picturePanel; // for the page's tests

function pictureSay(text) { document.getElementById("picture-status").textContent = text; }

function showIcon(ink) {
  const colours = page.colours || [[255, 255, 255], [0, 0, 0]];
  for (const [id, zoom] of [["picture-icon", 1], ["picture-zoom", ZOOM]]) {
    const canvas = document.getElementById(id), context = canvas.getContext("2d");
    const image = context.createImageData(ICON_WIDTH * zoom, ICON_HEIGHT * zoom);
    for (let y = 0; y < ICON_HEIGHT * zoom; ++y)
      for (let x = 0; x < ICON_WIDTH * zoom; ++x) {
        const colour = colours[ink[Math.floor(y / zoom) * ICON_WIDTH + Math.floor(x / zoom)]];
        image.data.set([colour[0], colour[1], colour[2], 255], (y * ICON_WIDTH * zoom + x) * 4);
      }
    context.putImageData(image, 0, 0);
  }
}

// The icon of the picture by the method chosen now, made by the workshop's code in the
// page's WebAssembly, shown and offered.
async function convertPicture() {
  if (!picturePanel.pixels)
    return;
  const pixels = picturePanel.pixels;
  const instance = await workshopModule();
  if (pixels !== picturePanel.pixels)
    return; // another picture came meanwhile
  const method = document.getElementById("method").value;
  const threshold = Number(document.getElementById("threshold").value);
  document.getElementById("threshold").disabled = method !== "threshold";
  const { bytes, twoColours } = pictureIcon(instance, pixels, picturePanel.size[0], picturePanel.size[1],
                                            method, threshold);
  picturePanel.icon = bytes;
  showIcon(iconInk(bytes));
  const link = document.getElementById("picture-download");
  if (picturePanel.url)
    URL.revokeObjectURL(picturePanel.url);
  picturePanel.url = URL.createObjectURL(new Blob([picturePanel.icon], { type: "application/octet-stream" }));
  link.href = picturePanel.url;
  link.download = dosIconName(picturePanel.name); // as "Edit the converted picture" names it
  link.textContent = "Download " + link.download;
  document.getElementById("picture-result").classList.remove("hidden");
  pictureSay(picturePanel.name + (twoColours ? ": two colours, the darker is ink." :
             ": made two-colour by " + document.getElementById("method").selectedOptions[0].text + "."));
}

async function openPicture(file) {
  document.getElementById("picture-result").classList.add("hidden");
  picturePanel.pixels = null;
  picturePanel.icon = null;
  if (file.size > MAX_PICTURE) {
    pictureSay(file.name + " is refused: " + file.size + " bytes, more than a picture of 32 MiB.");
    return;
  }
  let bitmap;
  try {
    bitmap = await createImageBitmap(file);
  } catch {
    pictureSay(file.name + " is not a picture this browser can read (PNG, GIF, JPEG, BMP, WebP).");
    return;
  }
  if (bitmap.width > MAX_PICTURE_SIDE || bitmap.height > MAX_PICTURE_SIDE) {
    pictureSay(file.name + " is refused: a picture of " + bitmap.width + " x " + bitmap.height +
               " pixels is larger than one fitted into an icon (4096 x 4096).");
    bitmap.close();
    return;
  }
  picturePanel.name = file.name;
  picturePanel.pixels = picturePixels(bitmap, bitmap.width, bitmap.height);
  picturePanel.size = [bitmap.width, bitmap.height];
  bitmap.close();
  convertPicture();
}

document.getElementById("picture").addEventListener("change", (event) => {
  const input = event.target;
  if (input.files.length === 1)
    openPicture(input.files[0]);
  input.value = ""; // the same picture chosen again is read anew
});
document.getElementById("method").addEventListener("change", convertPicture);
document.getElementById("threshold").addEventListener("input", convertPicture);
