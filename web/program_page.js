// The page of any program on the emulated palmtop: its screen on a canvas, its keys (the
// computer's keyboard while the screen has the focus, and a button for each key the page
// names), its outcome line, and "Run again", which starts a fresh instance.
"use strict";

const $ = (id) => document.getElementById(id);
const screen = $("screen");
const page = { module: null, run: 0, running: false, keys: [], wake: null, errors: [],
               frames: 0, status: undefined, codes: new Map(), colours: null };
window.glyfkeepPage = page; // for the page's tests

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

// Letters, digits and signs are typed as themselves, the keys of KEY_NAMES by their names;
// Ctrl, Alt and every other key stay the browser's.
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
  page.colours = lcdColours(instance);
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
  if (event.key === "Tab" && !page.running)
    return; // the run has ended: Tab leaves the screen as from any other control
  const name = programKey(event);
  if (!name)
    return;
  event.preventDefault();
  give(name);
});
screen.addEventListener("mousedown", () => screen.focus());
$("again").addEventListener("click", () => start());
$("model").addEventListener("change", () => start());
const fit = () => fitScreen(screen, 240);
window.addEventListener("resize", fit);
wholeScreenButton($("whole-screen"), $("stage"), fit);
keepFitted(fit);
fit();
start();
