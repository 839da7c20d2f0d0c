// The page around the program: the file to run on, the model, the screen on a canvas, the
// keys (the computer's keyboard while the screen has the focus, and the buttons), and what
// came of a run. Each run is a new instance of the program: nothing is left of the last.
"use strict";

let PAPER = null, INK = null;       // the LCD's colours, the native window's, from the program
const MAX_FILE = 1024 * 1024;      // anything larger is refused before it is read
const WIDTH = 640, HEIGHT = 200;

const $ = (id) => document.getElementById(id);
const screen = $("screen"), status = $("status");
const page = {
  bytes: Uint8Array.from(atob(SAMPLE_APPMGR), (c) => c.charCodeAt(0)),
  name: "the sample drive's APPMGR.DAT",
  module: null,     // the running program's instance
  running: false,
  keys: [],         // BIOS codes the program has not taken yet
  wake: null,       // resolves the program's wait for a key
  errors: [],       // the program's own lines on its error stream
  frames: 0,
  keyTimes: [],     // performance.now() of each key given, for the page's own timing
  frameTimes: [],
  given: [],        // the BIOS codes of the keys given, in order
  codes: new Map(), // key-script names to BIOS codes
};
window.glyfkeepPage = page; // for the page's tests

function say(text) { status.textContent = text; }

function fit() {
  const room = Math.max(1, Math.floor((window.innerWidth - 40) / WIDTH));
  const tall = Math.max(1, Math.floor((window.innerHeight - 260) / HEIGHT));
  const scale = Math.max(1, Math.min(room, tall, 4));
  screen.style.width = WIDTH * scale + "px";
  screen.style.height = HEIGHT * scale + "px";
}

// The canvas's picture and the frame it shows, kept between frames so that a frame costs
// only the bytes that changed.
let picture = null, pixels = null, shown = null, drawnOnce = false;
const LITTLE = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
const packed = (c) => LITTLE ? (0xFF000000 | c[2] << 16 | c[1] << 8 | c[0]) >>> 0
                             : ((c[0] << 24 | c[1] << 16 | c[2] << 8 | 0xFF) >>> 0);
let PAPER32 = 0, INK32 = 0;

function present(bits) {
  const context = screen.getContext("2d");
  if (!picture) {
    picture = context.createImageData(WIDTH, HEIGHT);
    pixels = new Uint32Array(picture.data.buffer);
    shown = new Uint8Array(16000);
  }
  const whole = !drawnOnce;
  drawnOnce = true;
  let top = HEIGHT, bottom = -1;
  for (let y = 0; y < HEIGHT; ++y)
    for (let b = 0; b < 80; ++b) {
      const at = y * 80 + b, byte = bits[at];
      if (byte === shown[at] && !whole) continue;
      shown[at] = byte;
      if (y < top) top = y;
      bottom = y;
      for (let bit = 0; bit < 8; ++bit)
        pixels[y * WIDTH + b * 8 + bit] = byte & (0x80 >> bit) ? INK32 : PAPER32;
    }
  if (bottom >= 0)
    context.putImageData(picture, 0, 0, 0, top, WIDTH, bottom - top + 1);
  page.frames++;
  page.frameTimes.push(performance.now());
}

function drawIcon(bytes) {
  const canvas = $("icon"), context = canvas.getContext("2d");
  const image = context.createImageData(44, 32);
  for (let y = 0; y < 32; ++y)
    for (let x = 0; x < 44; ++x) {
      const ink = bytes[8 + y * 6 + (x >> 3)] & (0x80 >> (x & 7));
      const colour = ink ? INK : PAPER, at = (y * 44 + x) * 4;
      image.data.set([colour[0], colour[1], colour[2], 255], at);
    }
  context.putImageData(image, 0, 0);
}

// A key by its key-script name, as the launcher's scripts name it.
function give(name) {
  if (!page.running) {
    say("No run is active: press Run again to start one.");
    return;
  }
  const code = page.codes.get(name) || 0;
  if (!code)
    return;
  page.keyTimes.push(performance.now());
  page.given.push(code);
  if (page.wake) {
    const wake = page.wake;
    page.wake = null;
    wake(code);
  } else {
    page.keys.push(code);
  }
}

function ended(status, outcome, saved) {
  page.running = false;
  const shown = outcome.replaceAll("/drive/_DAT/APPMGR.DAT", "APPMGR.DAT")
                       .replaceAll("/drive/_DAT/SAVED.ICN", "SAVED.ICN");
  const lines = page.errors.concat(shown ? [shown] : []);
  if (saved) {
    const bytes = page.module.FS.readFile("/drive/_DAT/SAVED.ICN");
    const link = $("download");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    drawIcon(bytes);
    $("result").classList.remove("hidden");
    page.saved = bytes;
  }
  page.status = status;
  say(lines.join("\n") || (status === 0 ? "The run ended." : "The run ended with status " + status + "."));
}

async function start() {
  page.running = false;
  page.keys = [];
  page.errors = [];
  page.saved = null;
  page.status = undefined;
  if (page.wake) page.wake(0x011B);  // let the last instance's wait end; it is dropped anyway
  page.wake = null;
  $("result").classList.add("hidden");
  const old = $("download").href;
  if (old) URL.revokeObjectURL(old);
  $("download").removeAttribute("href");
  say("Starting on " + page.name + "...");
  const instance = await GlyfkeepModule({
    print: () => {},
    printErr: (line) => page.errors.push(line),
    glyfkeepPresent: (bits) => { if (page.module === instance) present(bits); },
    glyfkeepNextKey: () => page.keys.length ? page.keys.shift()
                                            : new Promise((resolve) => { page.wake = resolve; }),
    glyfkeepPendingKey: () => page.keys.length ? page.keys.shift() : 0,
    glyfkeepEnded: (code, outcome, saved) => { if (page.module === instance) ended(code, outcome, saved); },
  });
  page.module = instance;
  drawnOnce = false; // a new instance's first frame is drawn whole
  const rgb = (v) => [v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF];
  PAPER = rgb(instance.ccall("glyfkeep_lcd_colour", "number", ["number"], [0]));
  INK = rgb(instance.ccall("glyfkeep_lcd_colour", "number", ["number"], [1]));
  PAPER32 = packed(PAPER);
  INK32 = packed(INK);
  // The codes of every key the page can give, from the key scripts' own table, taken before
  // the run: while the program waits for a key it cannot be called into.
  page.codes = new Map();
  const names = [...Object.values(KEY_NAMES), "Tab", "ShiftTab"];
  for (let c = 0x21; c <= 0x7E; ++c) names.push(String.fromCharCode(c));
  for (let c = 0x41; c <= 0x5A; ++c) names.push("Alt+" + String.fromCharCode(c), "Ctrl+" + String.fromCharCode(c));
  for (const name of names)
    page.codes.set(name, instance.ccall("glyfkeep_key_code", "number", ["string"], [name]));
  instance.FS.mkdir("/drive");
  instance.FS.mkdir("/drive/_DAT");
  instance.FS.writeFile("/drive/_DAT/APPMGR.DAT", page.bytes);
  page.running = true;
  say("Running on " + page.name + ". Click the screen, then use the keys.");
  screen.focus();
  const model = Number($("model").value);
  instance.ccall("glyfkeep_run", "number", ["number"], [model], { async: true })
          .catch(() => {}); // a fatal end leaves through exit; ended() has said what happened
}

async function open(file) {
  if (file.size > MAX_FILE) {
    say(file.name + " is refused: " + file.size + " bytes, and an APPMGR.DAT is at most 8,774.");
    return;
  }
  page.bytes = new Uint8Array(await file.arrayBuffer());
  page.name = file.name;
  $("source").textContent = file.name + " (" + page.bytes.length + " bytes)";
  start();
}

// The computer's keys, by the names of the launcher's key scripts.
const KEY_NAMES = {
  ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right", PageUp: "PgUp",
  PageDown: "PgDn", Home: "Home", End: "End", Enter: "Enter", Escape: "Esc", " ": "Space",
  Backspace: "Backspace", Insert: "Ins", Delete: "Del", F1: "F1", F2: "F2", F3: "F3",
  F4: "F4", F5: "F5", F6: "F6", F7: "F7", F8: "F8", F9: "F9", F10: "F10",
};
screen.addEventListener("keydown", (event) => {
  let name = null;
  if (event.key === "Tab")
    name = event.shiftKey ? "ShiftTab" : "Tab";
  else if (event.altKey && /^Key[A-Z]$/.test(event.code))
    name = "Alt+" + event.code.slice(3);
  else if (event.ctrlKey && /^Key[A-Z]$/.test(event.code))
    name = "Ctrl+" + event.code.slice(3);
  else if (KEY_NAMES[event.key])
    name = KEY_NAMES[event.key];
  else if (event.key.length === 1 && event.key > " " && event.key <= "~")
    name = event.key;
  if (!name)
    return;
  event.preventDefault();
  give(name);
});
screen.addEventListener("mousedown", () => screen.focus());
for (const button of document.querySelectorAll("#keys button"))
  button.addEventListener("click", () => { give(button.dataset.key); screen.focus(); });

$("file").addEventListener("change", () => {
  const files = $("file").files;
  if (files.length === 1) open(files[0]);
});
$("again").addEventListener("click", () => start());
$("model").addEventListener("change", () => start());

const drop = document.body;
drop.addEventListener("dragover", (event) => { event.preventDefault(); $("drop").classList.add("over"); });
drop.addEventListener("dragleave", () => $("drop").classList.remove("over"));
drop.addEventListener("drop", (event) => {
  event.preventDefault();
  $("drop").classList.remove("over");
  const items = [...(event.dataTransfer.items || [])].filter((item) => item.kind === "file");
  const files = event.dataTransfer.files;
  if (!files || files.length === 0)
    say("Nothing was dropped: drop one APPMGR.DAT file.");
  else if (files.length > 1)
    say(files.length + " files were dropped: drop one APPMGR.DAT file.");
  else if (items[0] && items[0].webkitGetAsEntry && items[0].webkitGetAsEntry()?.isDirectory)
    say(files[0].name + " is a folder: drop the APPMGR.DAT file itself.");
  else
    open(files[0]);
});

window.addEventListener("resize", fit);
fit();
start();
