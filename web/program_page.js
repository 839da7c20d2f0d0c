// The page of any program on the emulated palmtop: its screen on a canvas, its keys (the
// computer's keyboard while the screen has the focus, and a button for each key the page
// names), its outcome line, and "Run again", which starts a fresh instance.
"use strict";

const WIDTH = 640, HEIGHT = 200;
const $ = (id) => document.getElementById(id);
const screen = $("screen");
const page = { module: null, run: 0, running: false, keys: [], wake: null, errors: [],
               frames: 0, status: undefined, codes: new Map(), colours: null };
window.glyfkeepPage = page; // for the page's tests

// The screen at a whole number of device pixels per LCD pixel, placed on a whole device
// pixel, as the picker's page draws it; a window too narrow for 640 device pixels scales it.
function fit() {
  const ratio = window.devicePixelRatio || 1;
  const frame = 2 * (6 + 2);
  const wide = (document.documentElement.clientWidth - 2 * 12 - frame) * ratio / WIDTH;
  const tall = Math.max(1, (window.innerHeight - 240) * ratio / HEIGHT);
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
}

function present(bits) {
  const context = screen.getContext("2d");
  const picture = context.createImageData(WIDTH, HEIGHT);
  const [paper, ink] = page.colours;
  for (let i = 0; i < WIDTH * HEIGHT; ++i) {
    const colour = bits[i >> 3] & (0x80 >> (i & 7)) ? ink : paper;
    picture.data.set([colour[0], colour[1], colour[2], 255], i * 4);
  }
  context.putImageData(picture, 0, 0);
  page.frames++;
}

function give(name) {
  const code = page.running ? page.codes.get(name) : 0;
  if (!code)
    return;
  if (page.wake) {
    const wake = page.wake;
    page.wake = null;
    wake(code);
  } else {
    page.keys.push(code);
  }
}

function ended(status, outcome) {
  page.running = false;
  page.status = status;
  const lines = page.errors.concat(outcome ? [PROGRAM.name + ": " + outcome] : []);
  $("status").textContent = lines.join("\n");
}

// The computer's keys by the launcher's key-script names; letters, digits and signs are
// typed as themselves. Ctrl, Alt and the keys not named here stay the browser's.
const KEY_NAMES = {
  ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right", PageUp: "PgUp",
  PageDown: "PgDn", Home: "Home", End: "End", Enter: "Enter", Escape: "Esc", " ": "Space",
  Backspace: "Backspace", Delete: "Del", F1: "F1", F2: "F2", F3: "F3", F4: "F4", F5: "F5",
  F6: "F6", F7: "F7", F8: "F8", F9: "F9", F10: "F10",
};

function programKey(event) {
  if (event.metaKey || event.ctrlKey || event.altKey)
    return null;
  if (event.key === "Tab")
    return event.shiftKey ? "ShiftTab" : "Tab";
  if (event.key.length === 1 && event.key > " " && event.key <= "~")
    return event.key;
  return KEY_NAMES[event.key] || null;
}

async function start() {
  const run = ++page.run;
  page.running = false;
  page.keys = [];
  page.errors = [];
  page.wake = null;
  page.status = undefined;
  $("status").textContent = "Starting " + PROGRAM.name + "...";
  const instance = await GlyfkeepModule({
    print: () => {},
    printErr: (line) => { if (run === page.run) page.errors.push(line); },
    glyfkeepPresent: (bits) => { if (run === page.run) present(bits); },
    glyfkeepNextKey: () => page.keys.length ? page.keys.shift()
                                            : new Promise((resolve) => { if (run === page.run) page.wake = resolve; }),
    glyfkeepPendingKey: () => run === page.run && page.keys.length ? page.keys.shift() : 0,
    glyfkeepEnded: (code, outcome) => { if (run === page.run) ended(code, outcome); },
  });
  if (run !== page.run)
    return;
  page.module = instance;
  const rgb = (v) => [v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF];
  page.colours = [0, 1].map((which) => rgb(instance.ccall("glyfkeep_lcd_colour", "number", ["number"], [which])));
  $("lcd").style.background = `rgb(${page.colours[0].join(",")})`;
  // Every code is looked up before the run: while the program waits it cannot be called into.
  page.codes = new Map();
  const names = [...Object.values(KEY_NAMES), "Tab", "ShiftTab", ...PROGRAM.keys];
  for (let c = 0x21; c <= 0x7E; ++c) names.push(String.fromCharCode(c));
  for (const name of names)
    page.codes.set(name, instance.ccall("glyfkeep_key_code", "number", ["string"], [name]));
  instance.FS.mkdir("/drive");
  page.running = true;
  $("status").textContent = "";
  screen.focus();
  instance.ccall("glyfkeep_run_program", "number", ["number", "string"],
                 [Number($("model").value), PROGRAM.name], { async: true }).catch(() => {});
}

for (const name of PROGRAM.keys) {
  const button = document.createElement("button");
  button.dataset.key = name;
  button.textContent = name;
  button.addEventListener("click", () => { give(name); screen.focus(); });
  $("keys").append(button);
}
screen.addEventListener("keydown", (event) => {
  if (event.key === "Escape" && event.shiftKey) {
    event.preventDefault();
    $("again").focus(); // out of the screen: Tab is the program's there
    return;
  }
  const name = programKey(event);
  if (!name)
    return;
  event.preventDefault();
  give(name);
});
screen.addEventListener("mousedown", () => screen.focus());
$("again").addEventListener("click", () => start());
$("model").addEventListener("change", () => start());
window.addEventListener("resize", fit);
fit();
start();
