// The page around the program: the file to run on, the model, the screen on a canvas, the
// keys (the computer's keyboard while the screen has the focus, and the buttons), and what
// came of a run. Each run is a new instance of the program: nothing is left of the last.
"use strict";

let PAPER = null, INK = null;       // the LCD's colours, the native window's, from the program
const MAX_FILE = 1024 * 1024;      // anything larger is refused before it is read

const $ = (id) => document.getElementById(id);
const screen = $("screen"), status = $("status");
const page = {
  bytes: Uint8Array.from(atob(SAMPLE_APPMGR), (c) => c.charCodeAt(0)),
  name: "the sample drive's APPMGR.DAT",
  module: null,     // the running program's instance
  run: 0,           // the number of the current run: calls from an older instance are ignored
  running: false,
  starting: false,  // a new instance is being made: keys typed meanwhile wait for it
  early: [],        // the names of keys typed while no instance could take them yet
  keys: [],         // BIOS codes and pointer input the program has not taken yet
  pointed: [],      // the pointer input given, in order (web/lcd_screen.js packs it)
  pointerShown: undefined, // the program shows the mouse's pointer (the host's stands for it)
  wake: null,       // resolves the program's wait for a key
  errors: [],       // the program's own lines on its error stream
  frames: 0,
  keyTimes: [],     // performance.now() of each key given, for the page's own timing
  frameTimes: [],
  given: [],        // the BIOS codes of the keys given, in order
  codes: new Map(), // key-script names to BIOS codes
  program: { mode: "picker" }, // or { mode: "editor", name, bytes }: see editor_panel.js
  unsaved: false,   // the editor holds changes it has not saved, as of its last wait for a key
  boxUp: false,     // and shows one of its message boxes
  undownloaded: null, // the file saved last and not downloaded since: see keepUndownloaded
  kept: null,       // { name, bytes } of the last file a run accepted, which is remembered
  model: "200",     // the model of the current run, for a change taken back
};
window.glyfkeepPage = page; // for the page's tests

function say(text) { status.textContent = text; }
// A hint about the page's own use, apart from the outcome line, which stays until the next run.
function hint(text) { $("hint").textContent = text; }

// The screen as large as the window lets it be, at whole device pixels (web/lcd_screen.js).
function fit() {
  page.scale = fitScreen(screen, 300);
}

const drawing = lcdDrawing(screen);

function present(bits) {
  drawing.present(bits);
  page.frames++;
  page.frameTimes.push(performance.now());
}

// The screen in words for screen readers (a live region beside the canvas), as the program
// states it at each wait for a key; unchanged words are not announced again.
function describe(text) {
  const mirror = $("screen-text");
  if (mirror.textContent !== text)
    mirror.textContent = text;
  page.described = text;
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
  if (page.starting) {
    page.early.push(name);
    return;
  }
  if (!page.running) {
    hint("No run is active: press Run again to start one.");
    return;
  }
  const code = page.codes.get(name) || 0;
  if (!code)
    return;
  page.keyTimes.push(performance.now());
  page.given.push(code);
  hand(code);
}

// A key's code or what the pointer did (web/lcd_screen.js) to the program: at once when it
// waits, else queued for its next look.
function hand(input) {
  handToProgram(page, input);
}

// A line of the program's in the words the user knows: the page's folders left out, so that a
// file is named as the page offers it ("DICE.ICN", not "/edit/DICE.ICN" nor "D:\\DICE.ICN").
function userWords(line) {
  line = line.replaceAll("/drive/_DAT/APPMGR.DAT", "APPMGR.DAT")
             .replaceAll("/drive/_DAT/SAVED.ICN", "SAVED.ICN");
  if (page.program.mode !== "editor")
    return line;
  return line.replace(/\/edit\/|\/drive\/_DAT\/|\bD:\\(?=[^\\\s]+\.ICN)/g, "");
}

// What the pointer did on the screen, during a run (before one and after it, nothing).
function givePointer(input) {
  if (!page.running)
    return;
  page.pointed.push(input);
  hand(input);
}

// The host's pointer over the screen stands for the palmtop's: shown while the program shows
// the mouse's, hidden while it hides it (the LCD never draws one of its own here).
function showPointer(shown) {
  screen.style.cursor = shown ? "" : "none";
  page.pointerShown = shown;
}

function ended(status, outcome, saved) {
  page.running = false;
  screen.style.cursor = ""; // the page's own again
  page.unsaved = false;
  if (status === 0)
    accepted();
  page.saving?.ended(saved);
  const lines = page.errors.concat(outcome ? [outcome] : []).map(userWords);
  if (saved && page.program.mode === "editor")
    offerSaved(page.module);
  else if (saved && page.program.mode === "apps")
    offerAppmgr(page.module);
  else if (saved) {
    offerIcon(page.module.FS.readFile("/drive/_DAT/SAVED.ICN"), "SAVED.ICN");
    keepUndownloaded("SAVED.ICN", page.saved);
  }
  page.status = status;
  const told = status === 0 ? "The run ended." : "The run ended with status " + status + ".";
  say(lines.join("\n") || told);
  // The screen in words tells the end as well: the list or the box it described last is gone
  // (a save that fails ends the picker with no box after the list).
  describe(lines.length ? "The run ended: " + lines.join(" ") : told);
}

// The icon a run saved, offered as a download of this name with the icon beside it.
function offerIcon(bytes, name) {
  const link = $("download");
  if (link.href) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  link.download = name;
  link.textContent = "Download " + name;
  drawIcon(bytes);
  $("result").classList.remove("hidden");
  page.saved = bytes;
}

async function start() {
  // The last instance is dropped where it waits: nothing of it may reach the new run (woken,
  // it would go on to its end and offer its own download in this run's place).
  const run = ++page.run;
  page.running = false;
  page.starting = true;
  page.keys = [];
  page.pointed = [];
  pointerAnew();
  screen.style.cursor = "";
  page.pointerShown = undefined; // until the program shows or hides the mouse's
  page.errors = [];
  page.saved = null;
  page.status = undefined;
  page.wake = null;
  page.unsaved = false;
  page.boxUp = false;
  page.model = $("model").value;
  hint("");
  describe("");
  $("result").classList.add("hidden");
  const old = $("download").href;
  if (old) URL.revokeObjectURL(old);
  $("download").removeAttribute("href");
  say("Starting on " + page.name + "...");
  const instance = await GlyfkeepModule({
    print: () => {},
    printErr: (line) => { if (run === page.run) page.errors.push(line); },
    glyfkeepPresent: (bits) => { if (run === page.run) present(bits); },
    glyfkeepDescribe: (text) => { if (run === page.run) { describe(text); accepted(); } },
    glyfkeepEditorState: (changed, box, saves) => { if (run === page.run) editorState(changed, box, saves); },
    glyfkeepAppsState: (changed, boxes, saves) => { if (run === page.run) appsState(changed, boxes, saves); },
    glyfkeepNextKey: () => page.keys.length ? page.keys.shift()
                                            : new Promise((resolve) => { if (run === page.run) page.wake = resolve; }),
    glyfkeepPendingKey: () => run === page.run && page.keys.length ? page.keys.shift() : 0,
    glyfkeepEnded: (code, outcome, saved) => { if (run === page.run) ended(code, outcome, saved); },
    glyfkeepPointerShown: (shown) => { if (run === page.run) showPointer(shown); },
  });
  if (run !== page.run)
    return; // a newer run began while this one was made
  page.instanceAt = performance.now(); // for the page's benchmark
  page.module = instance;
  [PAPER, INK] = lcdColours(instance);
  page.colours = [PAPER, INK];
  drawing.anew(page.colours); // a new instance's first frame is drawn whole
  $("lcd").style.background = `rgb(${PAPER.join(",")})`;
  // The editor's arrows with Ctrl and with Shift, and Ctrl with each letter, beside the keys
  // every page gives.
  const arrows = ["Left", "Right", "Up", "Down"];
  const letters = Array.from({ length: 26 }, (_, i) => String.fromCharCode(0x41 + i));
  page.codes = keyCodes(instance, [...arrows.map((arrow) => "Ctrl+" + arrow),
                                   ...arrows.map((arrow) => "Shift" + arrow),
                                   ...letters.map((letter) => "Ctrl+" + letter)]);
  instance.FS.mkdir("/drive");
  instance.FS.mkdir("/drive/_DAT");
  instance.FS.writeFile("/drive/_DAT/APPMGR.DAT", page.bytes);
  const editing = page.program.mode === "editor";
  const arranging = page.program.mode === "apps";
  if (editing)
    prepareEditorRun(instance);
  if (arranging)
    page.program.saves = 0;
  page.running = true;
  page.starting = false;
  for (const name of page.early.splice(0))
    give(name);
  say((editing ? "Editing " + (page.program.name || "a new icon")
               : arranging ? "Arranging the applications of " + page.name : "Running on " + page.name) +
      ". Click the screen, then use the keys (Shift+Esc leaves the screen).");
  screen.focus();
  const model = Number($("model").value);
  // A fatal end leaves through exit; ended() has said what happened.
  if (editing) {
    instance.ccall("glyfkeep_edit", "number", ["number", "string"], [model, page.program.name],
                   { async: true }).catch(() => {});
    return;
  }
  if (arranging) {
    instance.ccall("glyfkeep_apps", "number", ["number"], [model], { async: true }).catch(() => {});
    return;
  }
  instance.ccall("glyfkeep_run", "number", ["number"], [model], { async: true }).catch(() => {});
  refreshWorkshop(page.bytes, page.bytes === SAMPLE.bytes ? "APPMGR.DAT" : page.name, model, [PAPER, INK]);
}

// The last file opened and the model, remembered for the next visit in this browser's own
// local storage (never sent anywhere), until "Forget" clears them.
const MEMORY = "glyfkeep.last";
const REMEMBERED_AT_MOST = 64 * 1024;
const SAMPLE = { bytes: page.bytes, name: page.name };

// A file is kept once a run has taken it (the picker showed its list): a file the picker
// refuses is never remembered, or every later visit would begin with its refusal.
function accepted() {
  if (page.program.mode !== "picker" || page.bytes === SAMPLE.bytes || page.kept?.bytes === page.bytes)
    return;
  page.kept = { name: page.name, bytes: page.bytes };
  remember();
}

function remember() {
  try {
    const last = { model: $("model").value };
    const kept = page.kept;
    if (kept && kept.bytes.length <= REMEMBERED_AT_MOST) {
      last.name = kept.name;
      last.bytes = btoa(Array.from(kept.bytes, (b) => String.fromCharCode(b)).join(""));
    }
    localStorage.setItem(MEMORY, JSON.stringify(last));
  } catch {
    // storage refused (a private window, a full quota): the page works without it
  }
}

function recall() {
  try {
    const last = JSON.parse(localStorage.getItem(MEMORY) || "null");
    if (!last)
      return;
    if ([...$("model").options].some((option) => option.value === last.model))
      $("model").value = last.model;
    if (typeof last.name === "string" && typeof last.bytes === "string") {
      page.bytes = Uint8Array.from(atob(last.bytes), (c) => c.charCodeAt(0));
      page.name = last.name;
      page.kept = { name: page.name, bytes: page.bytes };
      showSource();
    }
  } catch {
    localStorage.removeItem(MEMORY); // unreadable: start afresh
  }
}

function forget() {
  try { localStorage.removeItem(MEMORY); } catch { /* nothing was kept */ }
  page.kept = null;
  page.bytes = SAMPLE.bytes;
  page.name = SAMPLE.name;
  $("model").value = "200";
  showSource();
  hint("Forgotten: this browser keeps no file or model of yours now.");
  start();
}

function showSource() {
  $("source").textContent = page.bytes === SAMPLE.bytes ? SAMPLE.name
                          : page.name + " (" + page.bytes.length + " bytes)";
}

async function open(file) {
  if (file.size > MAX_FILE) {
    say(file.name + " is refused: " + file.size + " bytes, and an APPMGR.DAT is at most 8,774.");
    return;
  }
  page.bytes = new Uint8Array(await file.arrayBuffer());
  page.name = file.name;
  showProgram({ mode: "picker" });
  showSource();
  start(); // remembered once the picker takes it
}

// The first bytes of a file as what it is: a picture the browser can read, an icon file, or
// else (an APPMGR.DAT, or anything the picker will judge).
async function kindOf(file) {
  const head = new Uint8Array(await file.slice(0, 12).arrayBuffer());
  const starts = (...bytes) => bytes.every((byte, i) => head[i] === byte);
  const text = (at, word) => [...word].every((c, i) => head[at + i] === c.charCodeAt(0));
  const bmp = head.length >= 6 && text(0, "BM") && new DataView(head.buffer).getUint32(2, true) === file.size;
  if (starts(0x89, 0x50, 0x4E, 0x47) || text(0, "GIF8") || starts(0xFF, 0xD8, 0xFF) || bmp ||
      (text(0, "RIFF") && text(8, "WEBP")))
    return "picture";
  if (file.size === ICON_FILE_BYTES && starts(1, 0, 1, 0, ICON_WIDTH, 0, ICON_HEIGHT, 0))
    return "icon";
  return /\.icn$/i.test(file.name) ? "icon" : "appmgr"; // a false icon is refused by the editor
}

// A dropped file goes where its content says, whichever program shows.
async function openDropped(file) {
  const kind = await kindOf(file);
  if (kind === "picture") {
    openPicture(file);
    document.getElementById("picture-title").scrollIntoView();
  } else if (kind === "icon") {
    leaveEditor(() => editFile(file));
  } else {
    leaveEditor(() => open(file), { dropsFile: true });
  }
}

// The keys each program reads; every other key stays the browser's (F5 reloads, Ctrl+F
// finds, Alt+Left goes back, Ctrl and the zoom keys zoom). Plain letters and digits find a
// line of the picker's list, Alt with a letter presses a dialog's item (PROGRAM_ALT_KEYS);
// Ctrl+X, Ctrl+C and Ctrl+V are the palmtop's cut, copy and paste. The editor reads its
// function keys, its arrows plain, with Shift and with Ctrl, the edges' keys, its tools'
// letters, copy, cut and paste, and what its dialogs take (text, Enter, Esc, Tab, Backspace).
const PICKER_KEYS = ["Up", "Down", "Left", "Right", "PgUp", "PgDn", "Home", "End",
  "Enter", "Esc", "Space", "Tab", "ShiftTab", "F9", "F10", "Ctrl+X", "Ctrl+C", "Ctrl+V"];
const PROGRAM_KEYS = {
  picker: new Set(PICKER_KEYS),
  editor: new Set(["Up", "Down", "Left", "Right", "Ctrl+Left", "Ctrl+Right", "Ctrl+Up",
    "Ctrl+Down", "ShiftUp", "ShiftDown", "ShiftLeft", "ShiftRight", "Enter", "Esc", "Space",
    "Tab", "ShiftTab", "Backspace", "Del", "Home", "End", "PgUp", "PgDn", "Ctrl+X", "Ctrl+C",
    "Ctrl+V", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"]),
  apps: new Set(["Up", "Down", "Left", "Right", "PgUp", "PgDn", "Home", "End", "Ctrl+Up",
    "Ctrl+Down", "Enter", "Esc", "Space", "Tab", "ShiftTab", "Backspace", "Del", "Ins",
    "F1", "F2", "F3", "F4", "F5", "F6", "F9", "F10", "Ctrl+X", "Ctrl+C", "Ctrl+V"]),
};

// Alt with a letter is the program's only for the hot keys of its dialogs (the picker's list,
// OK and Cancel; the editor's boxes: Save, Leave, Back, OK, Cancel): Alt+D, Alt+F and the rest
// stay the browser's (the address bar, its menu).
const PROGRAM_ALT_KEYS = {
  picker: new Set(["Alt+A", "Alt+O", "Alt+C"]),
  editor: new Set(["Alt+S", "Alt+L", "Alt+B", "Alt+O", "Alt+C"]),
  apps: new Set(["Alt+A", "Alt+N", "Alt+P", "Alt+R", "Alt+I", "Alt+O", "Alt+C", "Alt+S",
    "Alt+L", "Alt+B", "Alt+K"]),
};

// The key-script name of a key the program takes, or null for one the browser keeps.
function programKey(event) {
  if (event.metaKey || (event.ctrlKey && event.altKey))
    return null;
  let name = null;
  if (event.ctrlKey && /^Arrow/.test(event.key))
    name = event.shiftKey ? null : "Ctrl+" + KEY_NAMES[event.key];
  else if (event.shiftKey && !event.altKey && /^Arrow/.test(event.key))
    name = "Shift" + KEY_NAMES[event.key];
  else if (event.ctrlKey)
    name = /^Key[A-Z]$/.test(event.code) && !event.shiftKey ? "Ctrl+" + event.code.slice(3) : null;
  else if (event.altKey)
    name = /^Key[A-Z]$/.test(event.code) && !event.shiftKey ? "Alt+" + event.code.slice(3) : null;
  else if (event.key === "Tab")
    name = event.shiftKey ? "ShiftTab" : "Tab";
  else if (KEY_NAMES[event.key])
    name = KEY_NAMES[event.key];
  else if (event.key.length === 1 && event.key > " " && event.key <= "~")
    return event.key;
  if (!name || !(PROGRAM_KEYS[page.program.mode].has(name) || PROGRAM_ALT_KEYS[page.program.mode].has(name)))
    return null;
  return name;
}

// Shift+Esc leaves the screen during a run (Tab is the program's then); once the run has
// ended, Tab and Shift+Tab leave it as from any other control.
function leaveScreen() {
  const focusable = [...document.querySelectorAll("button, input, select, a[href], [tabindex='0']")]
    .filter((element) => element !== screen && !element.closest(".hidden"));
  const next = focusable.find((element) =>
    screen.compareDocumentPosition(element) & Node.DOCUMENT_POSITION_FOLLOWING);
  (next || focusable[0]).focus();
}

feedKeys(screen, { programKey, give, leave: leaveScreen,
                  tabIsTheProgramsNow: () => page.running || page.starting });
const pointerAnew = feedPointer(screen, givePointer);
for (const button of document.querySelectorAll("#keys button, #editor-keys button, #apps-keys button"))
  button.addEventListener("click", () => { give(button.dataset.key); screen.focus(); });

$("file").addEventListener("change", () => {
  const files = $("file").files;
  if (files.length === 1) {
    const file = files[0];
    leaveEditor(() => open(file), { dropsFile: true });
  }
  $("file").value = ""; // so that choosing the same file again (a fresh copy) loads it anew
});
$("again").addEventListener("click", () => leaveEditor(start));
$("model").addEventListener("change", () => {
  const chosen = $("model").value;
  $("model").value = page.model; // until the editor's changes are seen to
  leaveEditor(() => { $("model").value = chosen; remember(); start(); });
});
$("forget").addEventListener("click", () => leaveEditor(forget, { dropsFile: true }));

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
    openDropped(files[0]);
});

// A zoom changes devicePixelRatio without always resizing the window: refit on either.
function watchRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
    .addEventListener("change", () => { fit(); watchRatio(); }, { once: true });
}
keepScreenFitted($("whole-screen"), $("stage"), fit);
watchRatio();
recall();
fit();
start();
