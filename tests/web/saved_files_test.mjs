// The page keeps the files its programs save until they are downloaded: an APPMGR.DAT saved in
// Applications is asked about before a way out that replaces it (another file, Forget, a
// dropped file, a reload) and not before one that goes on from it; the picker's SAVED.ICN
// before every way out; an icon saved after a list asks first, then the list.
//   GLYFKEEP_PAGE=build-web/web/glyfkeep.html GLYFKEEP_NATIVE=build/glyfkeep node --test
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { skip, openPage, launch, waitIdle, nextRun, dropFile } from "./page_support.mjs";

const appmgrPath = path.resolve(import.meta.dirname, "../../sample/drive-c/_DAT/APPMGR.DAT");
const sample = Array.from(fs.readFileSync(appmgrPath));

const now = (page) => page.evaluate(() => ({
  run: window.glyfkeepPage.run,
  mode: window.glyfkeepPage.program.mode,
  running: window.glyfkeepPage.running,
  asking: !!document.getElementById("ask").open,
  question: document.getElementById("ask-title").textContent,
  text: document.getElementById("ask-text").textContent,
  model: document.getElementById("model").value,
  bytes: Array.from(window.glyfkeepPage.bytes),
  saved: window.glyfkeepPage.saved ? Array.from(window.glyfkeepPage.saved) : null,
}));

// The keys, by the buttons of the program on the screen.
async function press(page, names) {
  const { mode } = await now(page);
  const buttons = { picker: "#keys", apps: "#apps-keys", editor: "#editor-keys" }[mode];
  for (const name of names.split(" ")) {
    await page.click(`${buttons} button[data-key="${name}"]`);
    await waitIdle(page);
  }
}

// A new run of this program ("picker" or "apps"), from a page with nothing to ask about.
async function fresh(page, mode) {
  const before = await now(page);
  await page.click(before.mode === mode ? "#again" : before.mode === "editor" ? "#editor-toggle" : "#apps-toggle");
  await nextRun(page, before.run);
  const after = await now(page);
  if (after.mode !== mode)
    return fresh(page, mode); // the editor's switch leads to the picker first
  assert.equal(after.asking, false, "a fresh run asked");
  return after;
}

// The file at `file` dropped on the page by its name.
function drop(page, file) {
  return dropFile(page, path.basename(file), fs.readFileSync(file));
}

async function askedAbout(page, name) {
  await page.waitForSelector("#ask[open]", { timeout: 5000 }).catch(() => {});
  const state = await now(page);
  assert.equal(state.asking, true, `no question about ${name}`);
  assert.equal(state.question, "Saved but not downloaded");
  assert.ok(state.text.startsWith(`${name} is saved in the page but not downloaded`), state.text);
  return state;
}

// The question's Download: the file downloaded, by its name and with these bytes.
async function download(page, name, bytes) {
  const [file] = await Promise.all([page.waitForEvent("download"), page.click("#ask-save")]);
  assert.equal(file.suggestedFilename(), name);
  assert.deepEqual(Array.from(fs.readFileSync(await file.path())), bytes, name);
}

test("the page keeps the files saved and not downloaded", { skip }, async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const { page, problems } = await openPage(browser);
  await page.waitForFunction(() => window.glyfkeepPage.wake);

  await t.test("a list saved in Applications: a way out that replaces it asks, Back stays", async () => {
    const waysOut = [
      // [what, how it is taken, the answer, the page's file once gone]
      ["Forget", () => page.click("#forget"), "#ask-save", sample],
      ["another APPMGR.DAT", () => page.setInputFiles("#file", appmgrPath), "#ask-leave", sample],
      ["a dropped APPMGR.DAT", () => drop(page, appmgrPath), "#ask-save", sample],
    ];
    for (const [what, leave, button, file] of waysOut) {
      await fresh(page, "apps");
      await press(page, "Down Ctrl+Down F10");
      const before = await now(page);
      assert.notDeepEqual(before.bytes, sample, `${what}: the list saved a change`);
      await leave();
      await askedAbout(page, "APPMGR.DAT");
      await page.click("#ask-back");
      await page.waitForTimeout(100);
      let after = await now(page);
      assert.deepEqual([after.asking, after.run, after.running, after.bytes],
                       [false, before.run, true, before.bytes], `${what}: Back`);
      await leave();
      await askedAbout(page, "APPMGR.DAT");
      if (button === "#ask-save")
        await download(page, "APPMGR.DAT", before.bytes);
      else
        await page.click(button);
      await nextRun(page, before.run);
      after = await now(page);
      assert.deepEqual([after.asking, after.bytes], [false, file], `${what}: did not go on`);
    }
  });

  await t.test("a list saved: Run again, a model change and the picker go on from it, asking nothing", async () => {
    await fresh(page, "apps");
    await press(page, "Down Ctrl+Down F10");
    const saved = (await now(page)).bytes;
    for (const [what, leave] of [["Run again", () => page.click("#again")],
                                 ["a model change", () => page.selectOption("#model", "100")],
                                 ["the switch to the picker", () => page.click("#apps-toggle")]]) {
      const { run } = await now(page);
      await leave();
      await nextRun(page, run);
      const after = await now(page);
      assert.deepEqual([after.asking, after.bytes], [false, saved], what);
    }
    assert.equal((await now(page)).mode, "picker");
    // Still not downloaded: Forget asks about it.
    const { run } = await now(page);
    await page.click("#forget");
    await askedAbout(page, "APPMGR.DAT");
    await page.click("#ask-leave");
    await nextRun(page, run);
    assert.deepEqual((await now(page)).bytes, sample);
  });

  await t.test("the picker's SAVED.ICN: every way out asks; Download downloads it and goes on", async () => {
    const waysOut = [
      ["Run again", () => page.click("#again"), (s) => s.mode === "picker"],
      ["the icon editor", () => page.click("#editor-toggle"), (s) => s.mode === "editor"],
      ["Applications", () => page.click("#apps-toggle"), (s) => s.mode === "apps"],
      ["a model change", () => page.selectOption("#model", "100"), (s) => s.model === "100"],
      ["another APPMGR.DAT", () => page.setInputFiles("#file", appmgrPath), (s) => s.mode === "picker"],
      ["Forget", () => page.click("#forget"), (s) => s.mode === "picker"],
      ["a dropped APPMGR.DAT", () => drop(page, appmgrPath), (s) => s.mode === "picker"],
    ];
    for (const [i, [what, leave, left]] of waysOut.entries()) {
      await fresh(page, "picker");
      await press(page, "Enter Enter"); // saved, the box closed, the run ended
      const before = await now(page);
      assert.deepEqual([before.running, before.saved?.length], [false, 200], what);
      await leave();
      await askedAbout(page, "SAVED.ICN");
      if (i === 0) {
        await page.click("#ask-back");
        await page.waitForTimeout(100);
        assert.deepEqual([(await now(page)).asking, (await now(page)).run], [false, before.run], "Back");
        await leave();
        await askedAbout(page, "SAVED.ICN");
      }
      if (i % 2 === 0)
        await download(page, "SAVED.ICN", before.saved);
      else
        await page.click("#ask-leave");
      await nextRun(page, before.run);
      const after = await now(page);
      assert.ok(left(after) && !after.asking, `${what} did not go on: ${JSON.stringify(after.mode)}`);
      if (after.model !== "200")
        await page.selectOption("#model", "200");
    }
    // Downloaded by its link: the next way out asks nothing.
    await fresh(page, "picker");
    await press(page, "Enter Enter");
    await Promise.all([page.waitForEvent("download"), page.click("#download")]);
    await fresh(page, "picker");
  });

  await t.test("an icon saved after a list asks first, then the list", async () => {
    await fresh(page, "apps");
    await press(page, "Down Ctrl+Down F10");
    const list = (await now(page)).bytes;
    let { run } = await now(page);
    await page.click("#editor-toggle"); // the list stays the page's file: nothing asked
    await nextRun(page, run);
    await press(page, "Space F10");
    assert.equal((await now(page)).saved?.length, 200, "the icon saved");
    ({ run } = await now(page));
    await page.click("#forget");
    await askedAbout(page, "ICON01.ICN");
    await page.click("#ask-leave");
    await askedAbout(page, "APPMGR.DAT");
    await download(page, "APPMGR.DAT", list);
    await nextRun(page, run);
    assert.deepEqual([(await now(page)).asking, (await now(page)).bytes], [false, sample]);

    // The icon downloaded by its link: Forget asks about the list still.
    await fresh(page, "apps");
    await press(page, "Down Ctrl+Down F10");
    ({ run } = await now(page));
    await page.click("#editor-toggle");
    await nextRun(page, run);
    await press(page, "Space F10");
    await Promise.all([page.waitForEvent("download"), page.click("#download")]);
    ({ run } = await now(page));
    await page.click("#forget");
    await askedAbout(page, "APPMGR.DAT");
    await page.click("#ask-leave");
    await nextRun(page, run);
  });

  await t.test("a reload asks while a list or a SAVED.ICN is saved and not downloaded", async () => {
    const asked = [];
    const answer = (dialog) => { asked.push(dialog.type()); dialog.dismiss(); };
    page.on("dialog", answer);
    for (const [mode, keys] of [["apps", "Down Ctrl+Down F10"], ["picker", "Enter Enter"]]) {
      await fresh(page, mode);
      await press(page, keys);
      const { run } = await now(page);
      await page.evaluate(() => location.reload());
      await page.waitForTimeout(500);
      assert.deepEqual(asked, ["beforeunload"], mode);
      assert.equal((await now(page)).run, run, `${mode}: reloaded without asking`);
      await Promise.all([page.waitForEvent("download"), page.click("#download")]);
      await Promise.all([page.waitForNavigation(), page.evaluate(() => location.reload())]);
      await page.waitForFunction(() => window.glyfkeepPage && window.glyfkeepPage.wake);
      assert.deepEqual(asked.splice(0), ["beforeunload"], `${mode}: asked after the download`);
    }
    page.off("dialog", answer);
  });
  assert.deepEqual(problems, []);
});
