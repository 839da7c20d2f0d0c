// The page of any program on the emulated palmtop: its screen on a canvas, its keys (the
// computer's keyboard while the screen has the focus, and a button for each key the page
// names, Alt with the hot keys of the dialog that waits), the screen in words for screen
// readers, its drive C: (files put on it from the computer, the files on it offered for
// download, kept from run to run), its outcome line, "Run again", which starts a fresh
// instance on the same drive, and a question before the page is left over unsaved work.
"use strict";

const $ = (id) => document.getElementById(id);
const screen = $("screen");
const DRIVE = "/drive";
const MAX_FILE = 16 * 1024 * 1024; // a larger file is refused before it is read
const page = { module: null, run: 0, running: false, keys: [], wake: null, errors: [],
               frames: 0, status: undefined, codes: new Map(), colours: null,
               hotKeys: new Set(), described: "", unsaved: false,
               drive: new Map() }; // drive C:'s files between runs: DOS path ("_DAT/X.TXT") to bytes
window.glyfkeepPage = page; // for the page's tests

const drawing = lcdDrawing(screen);

function present(bits) {
  drawing.present(bits);
  page.frames++;
}

// The screen in words, told at each wait for a key; the same words are not announced again.
function describe(text) {
  if ($("screen-text").textContent !== text)
    $("screen-text").textContent = text;
  page.described = text;
  showDrive();
}

// A key by its key-script name; hand() drops it when no run is active.
function give(name) {
  const code = page.codes.get(name);
  if (code)
    hand(code);
}

// A key's code or what the pointer did (web/lcd_screen.js), during a run: at once when the
// program waits, else queued for its next look.
function hand(input) {
  if (page.running)
    handToProgram(page, input);
}

function ended(status, outcome) {
  page.running = false;
  screen.style.cursor = "";
  page.status = status;
  page.hotKeys = new Set();
  page.unsaved = false;
  const lines = page.errors.concat(outcome ? [PROGRAM.name + ": " + outcome] : []);
  $("status").textContent = lines.join("\n");
  keepDrive();
  showDrive();
}

// Letters, digits and signs are typed as themselves, the keys of KEY_NAMES by their names;
// Alt with a letter is the program's where its open dialog has that hot key or the page names
// it among its keys (the rest, Alt+D, Alt+F, ..., stay the browser's); Ctrl and every other
// key stay the browser's.
function programKey(event) {
  if (event.metaKey || event.ctrlKey)
    return null;
  if (event.altKey) {
    const letter = /^Key[A-Z]$/.test(event.code) ? event.code.slice(3) : null;
    const name = letter && "Alt+" + letter;
    return name && (page.hotKeys.has(letter) || PROGRAM.keys.includes(name)) ? name : null;
  }
  if (event.key === "Tab")
    return event.shiftKey ? "ShiftTab" : "Tab";
  if (event.key.length === 1 && event.key > " " && event.key <= "~")
    return event.key;
  return KEY_NAMES[event.key] || null;
}

// The files under a folder of an instance's drive, by their DOS paths: each one's size and
// time, and its bytes when asked for (a list made at every wait for a key reads none).
function driveFiles(instance, withBytes = true, folder = "", into = new Map()) {
  for (const name of instance.FS.readdir(DRIVE + "/" + folder)) {
    if (name === "." || name === "..")
      continue;
    const path = folder ? folder + "/" + name : name;
    const stat = instance.FS.stat(DRIVE + "/" + path);
    if (instance.FS.isDir(stat.mode))
      driveFiles(instance, withBytes, path, into);
    else if (instance.FS.isFile(stat.mode))
      into.set(path, withBytes ? instance.FS.readFile(DRIVE + "/" + path)
                               : { length: stat.size, time: +stat.mtime });
  }
  return into;
}

// What the running (or ended) instance's drive holds becomes the page's drive.
function keepDrive() {
  if (page.module && !page.emptyNext)
    page.drive = driveFiles(page.module);
}

function writeFile(instance, path, bytes) {
  let folder = DRIVE;
  for (const part of path.split("/").slice(0, -1)) {
    folder += "/" + part;
    if (!instance.FS.analyzePath(folder).exists)
      instance.FS.mkdir(folder);
  }
  instance.FS.writeFile(DRIVE + "/" + path, bytes);
}

// Whether drive C: is the running instance's own now (its program may have changed it), not
// the page's kept copy.
function driveIsLive() {
  return page.module && page.running && !page.emptyNext;
}

// The list of drive C:'s files, each offered for download under its DOS name.
function showDrive() {
  const live = driveIsLive();
  let files = live ? driveFiles(page.module, false) : page.drive;
  const list = $("files");
  const shown = (live ? "live|" : "kept|") + [...files].map(([path, file]) =>
    path + ":" + file.length + ":" + (file.time || 0)).join("|");
  if (list.dataset.shown === shown)
    return; // unchanged: the links stay as they are
  list.dataset.shown = shown;
  if (live)
    files = driveFiles(page.module);
  for (const link of list.querySelectorAll("a"))
    URL.revokeObjectURL(link.href);
  list.replaceChildren();
  for (const [path, bytes] of [...files].sort(([a], [b]) => a.localeCompare(b))) {
    const item = document.createElement("li");
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = path.split("/").pop();
    link.textContent = "Download C:\\" + path.replaceAll("/", "\\");
    link.dataset.path = path;
    item.append(link, " (" + bytes.length + " bytes)");
    list.append(item);
  }
  if (!files.size)
    list.append(Object.assign(document.createElement("li"), { textContent: "Drive C: is empty." }));
}

// DOS's 8.3 of a file's name, in upper case ("notes.txt" is NOTES.TXT); null when nothing of
// it is left.
function dosName(name) {
  const clean = (part) => part.toUpperCase().replace(/[^A-Z0-9_$~!#%&{}()@'`^-]/g, "");
  const dot = name.lastIndexOf(".");
  const stem = clean(dot > 0 ? name.slice(0, dot) : name).slice(0, 8);
  const extension = dot > 0 ? clean(name.slice(dot + 1)).slice(0, 3) : "";
  return stem ? stem + (extension ? "." + extension : "") : null;
}

async function putFiles(files) {
  const said = [];
  for (const file of files) {
    const name = dosName(file.name);
    if (!name) {
      said.push(file.name + " is refused: no DOS name can be made of it.");
      continue;
    }
    if (file.size > MAX_FILE) {
      said.push(file.name + " is refused: " + file.size + " bytes, more than a drive of the page holds.");
      continue;
    }
    const there = driveIsLive() ? driveFiles(page.module, false) : page.drive;
    if (there.has(name) &&
        !confirm("C:\\" + name + " is on drive C: already (" + there.get(name).length +
                 " bytes). Replace it with " + file.name + "?")) {
      said.push("C:\\" + name + " is kept as it was; " + file.name + " was not put.");
      continue;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    page.drive.set(name, bytes);
    if (page.module)
      writeFile(page.module, name, bytes); // the running program finds it at once
    said.push(file.name + " is on drive C: as C:\\" + name + ".");
  }
  $("drive-status").textContent = said.join(" ");
  showDrive();
}

async function start() {
  keepDrive();
  const run = ++page.run;
  page.running = false;
  page.keys = [];
  pointerAnew();
  screen.style.cursor = "";
  page.errors = [];
  page.wake = null;
  page.status = undefined;
  page.hotKeys = new Set();
  page.unsaved = false;
  $("status").textContent = "Starting " + PROGRAM.name + "...";
  const instance = await GlyfkeepModule({
    print: () => {},
    printErr: (line) => { if (run === page.run) page.errors.push(line); },
    glyfkeepPresent: (bits) => { if (run === page.run) present(bits); },
    glyfkeepDescribe: (text) => { if (run === page.run) describe(text); },
    glyfkeepHotKeys: (letters) => { if (run === page.run) page.hotKeys = new Set(letters); },
    glyfkeepUnsaved: (unsaved) => { if (run === page.run) page.unsaved = !!unsaved; },
    glyfkeepNextKey: () => page.keys.length ? page.keys.shift()
                                            : new Promise((resolve) => { if (run === page.run) page.wake = resolve; }),
    glyfkeepPendingKey: () => run === page.run && page.keys.length ? page.keys.shift() : 0,
    glyfkeepEnded: (code, outcome) => { if (run === page.run) ended(code, outcome); },
    // The host's pointer over the screen while the program shows the mouse's.
    glyfkeepPointerShown: (shown) => { if (run === page.run) screen.style.cursor = shown ? "" : "none"; },
  });
  if (run !== page.run)
    return;
  page.module = instance;
  page.colours = lcdColours(instance);
  drawing.anew(page.colours);
  $("lcd").style.background = `rgb(${page.colours[0].join(",")})`;
  page.codes = keyCodes(instance, PROGRAM.keys);
  instance.FS.mkdir(DRIVE);
  page.emptyNext = false;
  for (const [path, bytes] of page.drive)
    writeFile(instance, path, bytes);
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
// Out of the screen to the run's button; once the run has ended, Tab leaves it too.
feedKeys(screen, { programKey, give, leave: () => $("again").focus(),
                  tabIsTheProgramsNow: () => page.running });
const pointerAnew = feedPointer(screen, hand);
// A fresh run over unsaved work asks first, as leaving the page does.
$("again").addEventListener("click", () => {
  if (page.running && page.unsaved &&
      !window.confirm(PROGRAM.name + " holds unsaved work. Run again and lose it?"))
    return;
  start();
});
$("model").addEventListener("change", () => start());
$("put").addEventListener("change", () => {
  putFiles([...$("put").files]);
  $("put").value = ""; // so that the same file chosen again (a newer copy) is put again
});
// The running program keeps its drive (its files may be open): the next run starts empty.
$("empty").addEventListener("click", () => {
  page.drive = new Map();
  page.emptyNext = true;
  $("drive-status").textContent = "The next run starts on an empty drive C:.";
  showDrive();
});
// While the program says it holds unsaved work (VorSetUnsavedWork), leaving or reloading the
// page asks first: the browser's own question, since the program cannot be asked there.
window.addEventListener("beforeunload", (event) => {
  if (page.running && page.unsaved) {
    event.preventDefault();
    event.returnValue = "unsaved"; // what older browsers want; none shows the text
  }
});
const fit = () => fitScreen(screen, 240);
keepScreenFitted($("whole-screen"), $("stage"), fit);
fit();
showDrive();
start();
