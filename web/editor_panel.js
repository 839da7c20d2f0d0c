// The page's icon editor: "Icon editor" switches the screen between the picker and the
// editor program (the same sources as `glyfkeep edit`), opened on a chosen or dropped .ICN,
// on the picture just converted, or on a new icon; its keys on the keyboard and as buttons;
// after each F10 the file it saved is offered as "Download NAME.ICN". Every way out of an
// editor that holds unsaved changes asks first, as its Esc does: save (the page then
// downloads the file), leave without saving, or go back to the editor; and every way out of
// an icon saved but not downloaded since asks as well, the page's drive being its only copy.
"use strict";

const EDIT_FOLDER = "/edit"; // drive D:, as FILE's folder is for `glyfkeep edit FILE`

// A name the editor can be given as D:\NAME: DOS's 8.3, in upper case, of the file's own name
// where it fits ("memo.icn" is MEMO.ICN), else ICON.ICN.
function dosIconName(name) {
  const stem = (name || "").replace(/\.[^.]*$/, "").toUpperCase().replace(/[^A-Z0-9_-]/g, "");
  return (stem.slice(0, 8) || "ICON") + ".ICN";
}

// The host path of the icon file the editor saves: D:\NAME's, or for a new icon the one
// .ICN file the editor made in C:\_DAT (where the page wrote nothing but APPMGR.DAT).
function editorFile(instance) {
  if (page.program.name)
    return EDIT_FOLDER + "/" + page.program.name;
  const made = instance.FS.readdir("/drive/_DAT").find((name) => /\.ICN$/i.test(name));
  return made ? "/drive/_DAT/" + made : null;
}

function prepareEditorRun(instance) {
  instance.FS.mkdir(EDIT_FOLDER);
  page.program.saves = 0;
  if (page.program.name && page.program.bytes)
    instance.FS.writeFile(EDIT_FOLDER + "/" + page.program.name, page.program.bytes);
}

// The file the editor saved, offered: at the first wait for a key after each save the editor
// counts, and at the end of a run that saved. (The editor's count, not the file's times: the
// drive may touch a file it does not write.) Only the page's copy of the drive is read.
function offerSaved(instance) {
  const file = instance && editorFile(instance);
  if (!file || !instance.FS.analyzePath(file).exists)
    return;
  const bytes = instance.FS.readFile(file);
  if (page.program.name)
    page.program.bytes = bytes; // "Run again" goes on from the file as saved
  const name = file.slice(file.lastIndexOf("/") + 1);
  offerIcon(bytes, name);
  page.undownloaded = { name, bytes };
}

// The page's controls for the program now on the screen.
function showProgram(program) {
  page.program = program;
  const editing = program.mode === "editor";
  document.getElementById("editor-toggle").setAttribute("aria-pressed", String(editing));
  document.getElementById("editor-panel").classList.toggle("hidden", !editing);
  document.getElementById("keys").classList.toggle("hidden", program.mode !== "picker");
  if (typeof showAppsControls === "function") // apps_panel.js comes after this script
    showAppsControls(program.mode === "apps");
  document.getElementById("editor-keys").classList.toggle("hidden", !editing);
  document.getElementById("editor-picture").disabled = !window.glyfkeepPicture?.icon;
}

function edit(name, bytes) {
  showProgram({ mode: "editor", name, bytes });
  start();
}

async function editFile(file) {
  if (file.size > MAX_FILE) {
    say(file.name + " is refused: " + file.size + " bytes, and an icon file is 200.");
    return;
  }
  edit(dosIconName(file.name), new Uint8Array(await file.arrayBuffer()));
}

// At each wait for a key: whether the editor holds unsaved changes and shows a message box,
// and how many saves it made.
function editorState(changed, box, saves) {
  if (saves > page.program.saves) {
    page.program.saves = saves;
    offerSaved(page.module);
  }
  page.unsaved = !!changed;
  page.boxUp = !!box;
  const saving = page.saving;
  if (saving)
    saving.step(changed, box);
}

function editorHoldsChanges() {
  return (page.program.mode === "editor" || page.program.mode === "apps") && page.running &&
         page.unsaved;
}

// The editor's own save, asked for by the page: its message box closed first when one is up
// (Esc closes each of them without an answer), then F10. Resolves true once the icon is saved,
// false when the save failed (the editor says why in its box and keeps the change).
function saveInEditor() {
  return new Promise((resolve) => {
    const done = (saved) => { page.saving = null; resolve(saved); };
    let sent = page.boxUp ? "Esc" : "F10";
    page.saving = {
      step(changed, box) {
        if (!changed)
          done(true);
        else if (box || sent === "F10")
          done(false);
        else
          give(sent = "F10");
      },
      ended: (saved) => done(saved), // the run's end came first: gone on only if it saved
    };
    give(sent);
  });
}

// The file saved, downloaded at once: a link of its own, whose address outlives the next run's
// start (which drops the offered one).
function downloadNow(bytes, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  page.undownloaded = null;
}

// The page's one question dialog, asked: its title, its sentence and the words of its first
// two answers; answered gets "first" or "second", while Back (or Esc) returns the focus to
// where it was. One question at a time: the way out asked about first is the one answered.
function askUser(title, text, first, second, answered) {
  const ask = document.getElementById("ask");
  if (ask.open)
    return;
  const back = document.activeElement;
  document.getElementById("ask-title").textContent = title;
  document.getElementById("ask-text").textContent = text;
  document.getElementById("ask-save").textContent = first;
  document.getElementById("ask-leave").textContent = second;
  ask.returnValue = "";
  ask.onclose = () => {
    ask.onclose = null;
    const answer = ask.returnValue;
    if (answer === "save")
      answered("first");
    else if (answer === "leave")
      answered("second");
    else
      back?.focus?.();
  };
  ask.showModal();
  document.getElementById("ask-save").focus();
}

// The question before a way out of the editor; action runs once the user lets it (at once when
// there is nothing to lose). Changes not saved are asked about first, then an icon saved but
// not downloaded (left without saving, the last save is still the page's only copy).
function leaveEditor(action) {
  if (!editorHoldsChanges()) {
    leaveSaved(action);
    return;
  }
  const arranging = page.program.mode === "apps";
  const name = arranging ? "APPMGR.DAT"
                         : page.program.name || editorFile(page.module)?.replace(/.*\//, "") || "the icon";
  askUser("Unsaved changes",
    (arranging ? "The list has changed since it was saved." : "The icon has changed since it was saved.") +
    " Save it first (the page then downloads " + (/\.(ICN|DAT)$/.test(name) ? name : "it") +
    "), leave without saving, or go back to the " + (arranging ? "list?" : "editor?"),
    "Save", "Leave without saving", async (answer) => {
      if (answer === "second") {
        leaveSaved(action);
        return;
      }
      screen.focus();
      if (!await saveInEditor()) {
        hint("The save failed: the editor keeps your changes (its box says why).");
        return;
      }
      downloadNow(page.saved, document.getElementById("download").download);
      action();
    });
}

// The next run drops the page's drive, and with it an icon saved there and never downloaded:
// the way out asks first (Download, then go on; Leave without downloading; Back).
function leaveSaved(action) {
  const saved = page.undownloaded;
  if (!saved) {
    action();
    return;
  }
  askUser("Saved but not downloaded",
    saved.name + " is saved in the page but not downloaded, and the page keeps it only until " +
    "the next run. Download it first, leave without downloading, or go back?",
    "Download", "Leave without downloading", (answer) => {
      if (answer === "first")
        downloadNow(saved.bytes, saved.name);
      page.undownloaded = null;
      action();
    });
}

// A reload or a closed tab with unsaved changes, or with an icon saved but not downloaded: the
// browser asks (in its own words).
window.addEventListener("beforeunload", (event) => {
  if (editorHoldsChanges() || page.undownloaded) {
    event.preventDefault();
    event.returnValue = "unsaved changes"; // older browsers ask only for a text of some length
  }
});

document.getElementById("editor-toggle").addEventListener("click", () => leaveEditor(() => {
  if (page.program.mode === "editor")
    showProgram({ mode: "picker" });
  else
    showProgram({ mode: "editor", name: "", bytes: null });
  start();
}));
document.getElementById("editor-file").addEventListener("change", (event) => {
  const input = event.target;
  if (input.files.length === 1) {
    const file = input.files[0];
    leaveEditor(() => editFile(file));
  }
  input.value = ""; // the same file chosen again is read anew
});
document.getElementById("editor-picture").addEventListener("click", () => leaveEditor(() =>
  edit(dosIconName(window.glyfkeepPicture.name), window.glyfkeepPicture.icon)));
// The offered icon downloaded: nothing is lost with the page's drive any more.
document.getElementById("download").addEventListener("click", () => { page.undownloaded = null; });
document.getElementById("editor-new").addEventListener("click", () => leaveEditor(() => edit("", null)));
// A picture converted meanwhile can be edited from then on.
new MutationObserver(() => showProgram(page.program))
  .observe(document.getElementById("picture-result"), { attributes: true });
