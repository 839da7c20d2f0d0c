// The icon editor in the page against `glyfkeep edit` running the same key scripts: the
// screen pixel for pixel at the last wait for a key and the saved file byte for byte, on an
// icon file chosen (keys typed on the keyboard), on a new icon and on a converted picture
// (keys from the buttons); a file that is no icon refused as the editor refuses it; and
// "Icon editor" switching back to the picker; the screen in words for screen readers.
//   GLYFKEEP_PAGE=build-web/web/glyfkeep.html GLYFKEEP_NATIVE=build/glyfkeep node --test
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { native, skip, work, drive, openPage, launch, waitIdle, screenBits, axeSeriousFindings, dropFile, encodedPicture } from "./page_support.mjs";

const dice = fs.readFileSync(path.resolve(import.meta.dirname, "../../sample/icons/dice.icn"));

// `glyfkeep edit [FILE]` on the drive: the screen of the last wait and the file it saved.
function editNatively(root, file, keys) {
  const shot = path.join(root, "native.pbm");
  const args = ["edit", ...(file ? [file] : []), "--drive-c", root, "--keys", keys,
                "--screenshot", shot, "--quiet"];
  const run = spawnSync(native, args);
  const pbm = fs.readFileSync(shot);
  const saved = file || path.join(root, "_DAT", "ICON01.ICN");
  return { bits: pbm.subarray(pbm.length - 16000), saved: fs.existsSync(saved) ? fs.readFileSync(saved) : null,
           stderr: run.stderr.toString() };
}

// The keyboard's names for the key scripts' keys this test types.
const KEYBOARD = { Right: "ArrowRight", Left: "ArrowLeft", Up: "ArrowUp", Down: "ArrowDown", Space: "Space",
                   "Ctrl+Left": "Control+ArrowLeft", "Ctrl+Down": "Control+ArrowDown",
                   ShiftRight: "Shift+ArrowRight", ShiftDown: "Shift+ArrowDown", PgDn: "PageDown",
                   "Ctrl+C": "Control+KeyC", "Ctrl+V": "Control+KeyV" };

async function type(page, keys, how) {
  for (const key of keys.split(" ")) {
    if (how === "keyboard") {
      await page.focus("#screen");
      await page.keyboard.press(KEYBOARD[key] || key);
    } else {
      await page.click(`#editor-keys button[data-key="${key}"]`);
    }
    await waitIdle(page);
  }
}

async function editorState(page) {
  return page.evaluate(() => ({
    saved: window.glyfkeepPage.saved ? Array.from(window.glyfkeepPage.saved) : null,
    download: document.getElementById("download").getAttribute("download"),
    offered: !document.getElementById("result").classList.contains("hidden"),
    status: document.getElementById("status").textContent,
  }));
}

// The editor opened by open(); where the last run left unsaved changes or an icon saved and
// not downloaded, the page asks these questions first, each told to leave.
async function startEditor(page, open, { asks = [] } = {}) {
  const frames = await page.evaluate(() => window.glyfkeepPage.frames);
  await open();
  for (const title of asks) {
    await page.waitForFunction((title) => document.getElementById("ask").open &&
      document.getElementById("ask-title").textContent === title, title);
    await page.click("#ask-leave");
  }
  await page.waitForFunction((n) => window.glyfkeepPage.frames > n && window.glyfkeepPage.program.mode === "editor" &&
                                    (window.glyfkeepPage.wake || !window.glyfkeepPage.running), frames);
  await waitIdle(page);
}

test("the icon editor in the page", { skip }, async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const { page, problems } = await openPage(browser);
  await page.click("#editor-toggle");

  // How the editor is opened: on a file chosen, on a new icon, or on a file dropped on the
  // page while the picker runs (an .ICN goes to the editor whatever runs).
  const opens = {
    chosen: (file) => page.setInputFiles("#editor-file", file),
    new: () => page.click("#editor-new"),
    dropped: (file) => dropFile(page, path.basename(file), fs.readFileSync(file)),
  };
  const editCase = (c) => t.test(c.what, async () => {
    const root = drive("editor_" + c.what.split(",")[0].replaceAll(" ", "_"), { bytes: fs.readFileSync(
      path.resolve(import.meta.dirname, "../../sample/drive-c/_DAT/APPMGR.DAT")) });
    const file = c.file && path.join(root, c.file);
    if (file) fs.writeFileSync(file, c.bytes);
    const expected = editNatively(root, file, c.keys);
    assert.ok(expected.saved, "the native run saved: " + expected.stderr);
    if (file)
      fs.writeFileSync(path.join(work, c.file), c.bytes);
    await startEditor(page, () => opens[c.open](file && path.join(work, c.file)), c);
    await type(page, c.keys, c.how);
    assert.ok((await screenBits(page)).equals(expected.bits), "the screen");
    const state = await editorState(page);
    assert.equal(state.offered, true);
    assert.equal(state.download, c.file || "ICON01.ICN");
    assert.deepEqual(state.saved, Array.from(expected.saved));
  });

  await editCase({ what: "an icon file chosen, keys on the keyboard", open: "chosen", file: "DICE.ICN",
                   bytes: dice, how: "keyboard", keys: "Right Right Space Down F2 Down Down F2 F3 F10 Ctrl+Left Ctrl+Down F7" });
  await editCase({ what: "a new icon, keys from the buttons", open: "new", how: "buttons",
                   asks: ["Unsaved changes", "Saved but not downloaded"],
                   keys: "Space Right Space Down F2 Right Right F5 F10 F6" });
  // The tools by their letters, Shift and the arrows, the edges, copy and paste.
  await editCase({ what: "the tools, keys on the keyboard", open: "chosen", file: "TOOLS.ICN", bytes: dice,
                   how: "keyboard", asks: ["Unsaved changes", "Saved but not downloaded"],
                   keys: "l Space ShiftRight ShiftDown Space U Space Right Right Down Space g End PgDn Space " +
                         "m Space Right Down Space Ctrl+C ShiftRight Ctrl+V Space F10 o Space ShiftDown" });
  await editCase({ what: "the tools from the buttons", open: "new", how: "buttons", asks: ["Saved but not downloaded"],
                   keys: "u Space Right Right Down Space o Space Down Down Right Right Space m Space Right " +
                         "Space Ctrl+X Down Ctrl+V Space F10 F3" });

  await t.test("the converted picture", async () => {
    // The dice as a picture: black on white, 44 x 32, so that the icon is the dice's own.
    const picture = path.join(work, "dice.png");
    const dark = [];
    for (let y = 0; y < 32; ++y)
      for (let x = 0; x < 44; ++x)
        if (dice[8 + y * 6 + (x >> 3)] & (0x80 >> (x & 7))) dark.push([x, y, 1, 1]);
    fs.writeFileSync(picture, await encodedPicture(page, { width: 44, height: 32, dark }));
    await page.setInputFiles("#picture", picture);
    await page.waitForFunction(() => window.glyfkeepPicture.icon);
    assert.deepEqual(await page.evaluate(() => Array.from(window.glyfkeepPicture.icon)), Array.from(dice));
    await startEditor(page, () => page.click("#editor-picture"),
                      { asks: ["Unsaved changes", "Saved but not downloaded"] });
    const keys = "F3 Down Space F10";
    await type(page, keys, "buttons");
    const root = drive("editor_picture", { bytes: dice });
    const file = path.join(root, "DICE.ICN");
    fs.writeFileSync(file, dice);
    const expected = editNatively(root, file, keys);
    assert.ok((await screenBits(page)).equals(expected.bits), "the screen");
    const state = await editorState(page);
    assert.equal(state.download, "DICE.ICN");
    assert.deepEqual(state.saved, Array.from(expected.saved));
  });

  await t.test("a screen reader is told the cursor's pixel, the pen, the changes and the box", async () => {
    await startEditor(page, () => page.click("#editor-new"), { asks: ["Saved but not downloaded"] });
    const told = () => page.textContent("#screen-text");
    assert.equal(await told(), "Pixel 1, 1 of 44 x 32: paper. Pen off. No unsaved change.");
    const steps = [
      ["Right Right Down", /^Pixel 3, 2 of 44 x 32: paper\. Pen off\. No unsaved change\.$/],
      ["Space", /^Pixel 3, 2 of 44 x 32: ink\. Pen off\. Unsaved changes\.$/],
      ["F2 Left", /^Pixel 2, 2 of 44 x 32: ink\. Pen draws\./],
      ["Up Up Left Left", /^Pixel 1, 1 of 44 x 32: ink\./], // the cursor stops at the edges
      // Undone: the toggle, the pen's stroke, then the first toggle, back to the icon as saved.
      ["F2 F2 Space F7 F7", /^Pixel 1, 1 of 44 x 32: paper\. Pen off\. Unsaved changes\.$/],
      ["F7", /^Pixel 1, 1 of 44 x 32: paper\. Pen off\. No unsaved change\.$/],
      ["Space Esc", /^Glyfkeep: The icon has changed since it was saved\. Buttons: Save, Leave, Back\. Focus: Save\.$/],
      ["Tab", /Focus: Leave\.$/],
    ];
    for (const [keys, expected] of steps) {
      await type(page, keys, "buttons");
      assert.match(await told(), expected, keys);
    }
    assert.deepEqual(await axeSeriousFindings(page), [], "axe-core's serious findings in editor mode");
  });

  await t.test("a file that is no icon is refused as the editor refuses it", async () => {
    const file = path.join(work, "NOTE.ICN");
    fs.writeFileSync(file, Buffer.alloc(100, 0x41));
    await startEditor(page, () => page.setInputFiles("#editor-file", file), { asks: ["Unsaved changes"] });
    await page.waitForFunction(() => window.glyfkeepPage.status !== undefined);
    const state = await editorState(page);
    assert.match(state.status, /Not an icon file \(200 bytes, 44 x 32\): NOTE\.ICN$/);
    assert.equal(state.offered, false);
  });

  await t.test("Icon editor switches back to the picker", async () => {
    await page.click("#editor-toggle");
    await page.waitForFunction(() => window.glyfkeepPage.program.mode === "picker" && window.glyfkeepPage.wake);
    const shown = await page.evaluate(() => ({
      pressed: document.getElementById("editor-toggle").getAttribute("aria-pressed"),
      pickerKeys: !document.getElementById("keys").classList.contains("hidden"),
      editorKeys: !document.getElementById("editor-keys").classList.contains("hidden"),
    }));
    assert.deepEqual(shown, { pressed: "false", pickerKeys: true, editorKeys: false });
  });
  await editCase({ what: "an icon file dropped while the picker runs", open: "dropped", file: "STARS.ICN",
                   bytes: fs.readFileSync(path.resolve(import.meta.dirname, "../../sample/icons/stars.icn")),
                   how: "buttons", keys: "Down Space F4 F7 F10" });
  assert.deepEqual(problems, []);
});
