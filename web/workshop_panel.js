// The page's workshop: the opened APPMGR.DAT listed as `glyfkeep list` lists it, and offered
// as `glyfkeep export` and `glyfkeep sheet` would write it: every icon as .ICN and .PNG in
// one zip, the contact sheet, and each icon alone. The lines, the names, the icon bytes and
// the sheet's pixels come from the program's own workshop code; the page encodes the PNG
// files and the zip (with fflate).
"use strict";

const SHEET_SCALE = 2; // sheet's default, as the command's

const workshop = {
  name: null,    // the file's name, as list's header says it
  listing: "",   // list's lines
  icons: [],     // per entry: { line, icn, png, bytes } (bytes null for an entry without an icon)
  sheet: null,   // { width, height, rows }
  shown: false,  // the list is on the page
  colours: null, // [paper, ink]
};
window.glyfkeepWorkshop = workshop; // for the page's tests

function workshopSay(text) { document.getElementById("workshop-status").textContent = text; }

// The workshop has an instance of the program of its own, made once the picker's first
// screen is painted and kept for every file and model after: the picker's instance cannot
// be called into while it waits for a key, and reading the workshop before the picker runs
// would hold up its first screen.
let workshopInstance = null;
function workshopModule() {
  workshopInstance ||= GlyfkeepModule({ print: () => {}, printErr: () => {} }).then((instance) => {
    instance.FS.mkdir("/drive");
    instance.FS.mkdir("/drive/_DAT");
    return instance;
  });
  return workshopInstance;
}

// The list and the downloads of this APPMGR.DAT (its bytes, its name as list's header says
// it) for the model, shown once the picker's screen is up; a newer call supersedes it.
function refreshWorkshop(bytes, name, model, colours) {
  const ticket = workshop.ticket = (workshop.ticket || 0) + 1;
  workshop.shown = false;
  requestAnimationFrame(() => setTimeout(async () => {
    const instance = await workshopModule();
    if (ticket !== workshop.ticket)
      return;
    const began = performance.now();
    instance.FS.writeFile("/drive/_DAT/APPMGR.DAT", bytes);
    readWorkshop(instance, name, model, colours);
    workshop.readMs = performance.now() - began; // for the page's benchmark
  }, 0));
}

// Takes what the workshop makes of the APPMGR.DAT in the instance's drive, and shows it.
function readWorkshop(instance, name, model, colours) {
  const list = document.getElementById("workshop-list");
  list.replaceChildren();
  document.getElementById("workshop-result").classList.add("hidden");
  workshop.name = name;
  workshop.colours = colours;
  workshop.icons = [];
  workshop.sheet = null;
  const count = instance.ccall("glyfkeep_workshop_open", "number", ["string", "number"], [name, model]);
  if (count < 0) {
    workshop.listing = "";
    workshopSay(name + " cannot be listed: the application manager's loader refuses it.");
    workshop.shown = true;
    return;
  }
  workshop.listing = instance.UTF8ToString(instance.ccall("glyfkeep_workshop_listing", "number", [], []));
  const lines = workshop.listing.split("\n");
  for (let i = 0; i < count; ++i) {
    const fileName = (extension) =>
      instance.UTF8ToString(instance.ccall("glyfkeep_workshop_file_name", "number",
                                           ["number", "string"], [i, extension]));
    const at = instance.ccall("glyfkeep_workshop_icon", "number", ["number"], [i]);
    workshop.icons.push({
      line: lines[i + 1],
      icn: fileName("icn"),
      png: fileName("png"),
      bytes: at ? instance.HEAPU8.slice(at, at + ICON_FILE_BYTES) : null,
    });
  }
  const described = instance.ccall("glyfkeep_workshop_sheet", "number", ["number"], [SHEET_SCALE]);
  const [width, height, rows] = new Int32Array(instance.HEAPU8.buffer, described, 3);
  workshop.sheet = { width, height, rows: instance.HEAPU8.slice(rows, rows + height * ((width + 7) >> 3)) };
  showWorkshop();
}

function showWorkshop() {
  document.getElementById("workshop-header").textContent = workshop.listing.split("\n")[0];
  const list = document.getElementById("workshop-list");
  for (const icon of workshop.icons) {
    const item = document.createElement("li");
    const line = document.createElement("code");
    line.textContent = icon.line;
    item.append(line);
    if (icon.bytes)
      for (const [name, make] of [[icon.icn, () => icon.bytes], [icon.png, () => iconPng(icon.bytes)]]) {
        const button = document.createElement("button");
        button.textContent = name;
        button.title = "Download " + name;
        button.addEventListener("click", () => offer(name, make()));
        item.append(" ", button);
      }
    list.append(item);
  }
  const stem = workshop.name.replace(/\.[^.]*$/, "") || "APPMGR";
  document.getElementById("workshop-zip").dataset.name = stem + "-icons.zip";
  document.getElementById("workshop-sheet").dataset.name = stem + "-sheet.png";
  const withIcons = workshop.icons.filter((icon) => icon.bytes).length;
  document.getElementById("workshop-zip").disabled = withIcons === 0;
  document.getElementById("workshop-result").classList.remove("hidden");
  workshopSay(withIcons + " of " + workshop.icons.length + " applications have an icon to download.");
  workshop.shown = true;
}

function iconPng(bytes) {
  return oneBitPng(bytes.subarray(8), ICON_WIDTH, ICON_HEIGHT, ICON_ROW_BYTES, ...workshop.colours);
}

// A file handed to the browser's downloads under its name.
function offer(name, bytes) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// Every icon as .ICN and .PNG, in the list's order, as export writes them into a folder.
function iconsZip() {
  const files = {};
  for (const icon of workshop.icons)
    if (icon.bytes) {
      files[icon.icn] = icon.bytes;
      files[icon.png] = iconPng(icon.bytes);
    }
  return fflate.zipSync(files, { level: 6 });
}

function sheetPng() {
  const { width, height, rows } = workshop.sheet;
  return oneBitPng(rows, width, height, (width + 7) >> 3, ...workshop.colours);
}

document.getElementById("workshop-zip").addEventListener("click", (event) =>
  offer(event.target.dataset.name, iconsZip()));
document.getElementById("workshop-sheet").addEventListener("click", (event) =>
  offer(event.target.dataset.name, sheetPng()));
