// The page's application list: "Applications" switches the screen between the picker and the
// list editor (the same sources as `glyfkeep apps`), on the APPMGR.DAT opened above (or the
// sample's); its keys on the keyboard and as buttons; after each F10 the file it saved is
// offered as "Download APPMGR.DAT" and becomes the page's file, so that the picker and the
// workshop show the list as arranged. A way out of a changed list asks first, as the editor's
// does (editor_panel.js).
"use strict";

const APPS_FILE = "/drive/_DAT/APPMGR.DAT";

function showAppsControls(arranging) {
  document.getElementById("apps-toggle").setAttribute("aria-pressed", String(arranging));
  document.getElementById("apps-keys").classList.toggle("hidden", !arranging);
}

// The saved APPMGR.DAT offered for download (no icon beside it), and kept as the page's file.
function offerAppmgr(instance) {
  if (!instance || !instance.FS.analyzePath(APPS_FILE).exists)
    return;
  const bytes = instance.FS.readFile(APPS_FILE);
  const link = document.getElementById("download");
  if (link.href) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  link.download = "APPMGR.DAT";
  link.textContent = "Download APPMGR.DAT";
  document.getElementById("icon").classList.add("hidden");
  document.getElementById("result").classList.remove("hidden");
  page.saved = bytes;
  page.bytes = bytes; // "Run again" and the picker go on from the file as saved
}

// At each wait for a key: whether the list holds unsaved changes, how many dialogs and boxes
// are open over it, and how many saves it made.
function appsState(changed, boxes, saves) {
  if (saves > page.program.saves) {
    page.program.saves = saves;
    offerAppmgr(page.module);
  }
  page.unsaved = !!changed;
  page.boxUp = boxes > 0;
  if (page.saving)
    page.saving.step(changed, boxes > 0);
}

document.getElementById("apps-toggle").addEventListener("click", () => leaveEditor(() => {
  showProgram(page.program.mode === "apps" ? { mode: "picker" } : { mode: "apps" });
  start();
}));
// An icon offered by another program shows its picture again.
new MutationObserver(() => {
  if (document.getElementById("download").download !== "APPMGR.DAT")
    document.getElementById("icon").classList.remove("hidden");
}).observe(document.getElementById("download"), { attributes: true, attributeFilter: ["download"] });
