// What every program's page shares: the LCD's size, the screen's fit to whole device pixels,
// and the computer's keys by the names of the launcher's key scripts.
"use strict";

const WIDTH = 640, HEIGHT = 200;

// The screen at a whole number of device pixels per LCD pixel (so that it stays crisp at any
// devicePixelRatio, a phone's 2 or 3 as a desktop zoom's 1.25), as large as the window lets
// it be beside the page's other `reserved` CSS pixels of height, and placed on a whole device
// pixel. Only a window narrower than 640 device pixels gets a screen scaled by a fraction.
// Answers the scale.
function fitScreen(screen, reserved) {
  const ratio = window.devicePixelRatio || 1;
  const frame = 2 * (6 + 2); // the screen's frame and rim, both sides
  const wide = (document.documentElement.clientWidth - 2 * 12 - frame) * ratio / WIDTH;
  const tall = Math.max(1, (window.innerHeight - reserved) * ratio / HEIGHT);
  let scale = Math.min(Math.floor(wide), Math.floor(tall), Math.round(4 * ratio));
  if (scale < 1)
    scale = Math.max(0.25, wide);
  screen.style.width = WIDTH * scale / ratio + "px";
  screen.style.height = HEIGHT * scale / ratio + "px";
  screen.style.transform = "";
  const box = screen.getBoundingClientRect();
  const snap = (at) => Math.round(at * ratio) / ratio - at;
  const dx = snap(box.left), dy = snap(box.top + window.scrollY);
  if (dx || dy)
    screen.style.transform = `translate(${dx}px, ${dy}px)`;
  return scale;
}

// The computer's keys, by the names of the launcher's key scripts.
const KEY_NAMES = {
  ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right", PageUp: "PgUp",
  PageDown: "PgDn", Home: "Home", End: "End", Enter: "Enter", Escape: "Esc", " ": "Space",
  Backspace: "Backspace", Insert: "Ins", Delete: "Del", F1: "F1", F2: "F2", F3: "F3",
  F4: "F4", F5: "F5", F6: "F6", F7: "F7", F8: "F8", F9: "F9", F10: "F10",
};

// The LCD's paper and ink as [r, g, b] each, the native window's own, from the program.
function lcdColours(instance) {
  const rgb = (v) => [v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF];
  return [0, 1].map((which) => rgb(instance.ccall("glyfkeep_lcd_colour", "number", ["number"], [which])));
}
