// The page keeps the user's work in the icon editor: every way out of an editor holding
// unsaved changes asks first (Save, Leave without saving, Back), a reload or a closed tab
// too; a save asked for there downloads the file, and one that fails leaves the editor as it
// was; every way out of an icon saved but not downloaded asks as well (Download, Leave
// without downloading, Back), until a download; a run that saved nothing offers nothing; the
// outcome line names the file as the page offers it; a screen reader hears a box's sentences
// with their stops.
//   GLYFKEEP_PAGE=build-web/web/glyfkeep.html GLYFKEEP_NATIVE=build/glyfkeep node --test
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { skip, work, openPage, launch, waitIdle, axeSeriousFindings, nextRun, dropFile } from "./page_support.mjs";

const sample = path.resolve(import.meta.dirname, "../../sample");
const dice = fs.readFileSync(path.join(sample, "icons/dice.icn"));
const dicePath = path.join(work, "DICE.ICN");
fs.writeFileSync(dicePath, dice);
const appmgrPath = path.join(sample, "drive-c/_DAT/APPMGR.DAT");

const now = (page) => page.evaluate(() => ({
  run: window.glyfkeepPage.run,
  mode: window.glyfkeepPage.program.mode,
  running: window.glyfkeepPage.running,
  unsaved: window.glyfkeepPage.unsaved,
  asking: !!document.getElementById("ask")?.open,
  question: document.getElementById("ask-title").textContent,
  model: document.getElementById("model").value,
  offered: !document.getElementById("result").classList.contains("hidden"),
  saved: window.glyfkeepPage.saved ? Array.from(window.glyfkeepPage.saved) : null,
  status: document.getElementById("status").textContent,
  told: document.getElementById("screen-text").textContent,
}));

// The editor on a new icon or on DICE.ICN, from a page that holds nothing unsaved.
async function editor(page, open = "new") {
  const { run, mode } = await now(page);
  if (open === "dice")
    await page.setInputFiles("#editor-file", dicePath);
  else if (mode === "editor")
    await page.click("#editor-new");
  else
    await page.click("#editor-toggle");
  await nextRun(page, run);
  assert.equal((await now(page)).mode, "editor");
}

async function keys(page, names) {
  for (const name of names.split(" ")) {
    await page.click(`#editor-keys button[data-key="${name}"]`);
    await waitIdle(page);
  }
}

// The file at `file` dropped on the page by its name.
function drop(page, file) {
  return dropFile(page, path.basename(file), fs.readFileSync(file));
}

// Every way out of the editor: [what, how it is taken, whether the page went where it leads].
const waysOut = (page) => [
  ["New icon", () => page.click("#editor-new"), (s) => s.mode === "editor"],
  ["Run again", () => page.click("#again"), (s) => s.mode === "editor"],
  ["the switch to the picker", () => page.click("#editor-toggle"), (s) => s.mode === "picker"],
  ["a model change", () => page.selectOption("#model", "100"), (s) => s.model === "100"],
  ["another icon file", () => page.setInputFiles("#editor-file", dicePath), (s) => s.mode === "editor"],
  ["the converted picture", () => page.click("#editor-picture"), (s) => s.mode === "editor"],
  ["another APPMGR.DAT", () => page.setInputFiles("#file", appmgrPath), (s) => s.mode === "picker"],
  ["Forget", () => page.click("#forget"), (s) => s.mode === "editor"],
  ["a dropped APPMGR.DAT", () => drop(page, appmgrPath), (s) => s.mode === "picker"],
  ["a dropped icon file", () => drop(page, dicePath), (s) => s.mode === "editor"],
];

// Once the page asks (this question, when one is named).
function asked(page, title = null) {
  return page.waitForFunction((title) => document.getElementById("ask").open &&
    (!title || document.getElementById("ask-title").textContent === title), title);
}

// The question answered by its button, once the page asks it.
async function answer(page, button, title = null) {
  await asked(page, title);
  await page.click(button);
}

test("the page keeps the work of the icon editor", { skip }, async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const { page, problems } = await openPage(browser);
  await page.waitForFunction(() => window.glyfkeepPage.wake);

  // A picture converted first, so that "Edit the converted picture" is a way out as well.
  const picture = path.join(work, "plain.png");
  fs.writeFileSync(picture, Buffer.from(await page.evaluate(() => {
    const canvas = document.createElement("canvas");
    canvas.width = 44;
    canvas.height = 32;
    canvas.getContext("2d").fillRect(4, 4, 10, 10);
    return canvas.toDataURL("image/png").split(",")[1];
  }), "base64"));
  await page.setInputFiles("#picture", picture);
  await page.waitForFunction(() => window.glyfkeepPicture.icon);

  await t.test("every way out of a changed icon asks; Back stays, Leave goes", async () => {
    for (const [what, leave, left] of waysOut(page)) {
      await editor(page);
      await keys(page, "Space");
      const before = await now(page);
      assert.equal(before.unsaved, true, what);
      await leave();
      await page.waitForSelector("#ask[open]", { timeout: 5000 }).catch(() => {});
      let after = await now(page);
      assert.equal(after.asking, true, `${what}: no question`);
      if (what === "New icon") {
        assert.equal(await page.evaluate(() => document.activeElement.id), "ask-save", "the question's focus");
        assert.deepEqual(await axeSeriousFindings(page), [], "axe-core's serious findings with the question up");
      }
      assert.deepEqual([after.run, after.running, after.mode, after.unsaved, after.model],
                       [before.run, true, "editor", true, "200"], `${what}: the editor left before the answer`);
      await page.click("#ask-back");
      await page.waitForTimeout(100);
      after = await now(page);
      assert.deepEqual([after.asking, after.run, after.running, after.unsaved, after.model],
                       [false, before.run, true, true, "200"], `${what}: Back`);
      await leave();
      await page.waitForSelector("#ask[open]");
      await page.click("#ask-leave");
      await nextRun(page, before.run);
      after = await now(page);
      assert.ok(left(after), `${what}: Leave without saving did not go: ${JSON.stringify(after)}`);
      if (after.model !== "200")
        await page.selectOption("#model", "200");
    }
  });

  await t.test("Save downloads the icon and then goes, a box open or not", async () => {
    const saves = [
      // [what, the icon opened, keys, the file downloaded]
      ["at the grid", "dice", "Space", "DICE.ICN"],
      ["with the help box up", "dice", "Space F1", "DICE.ICN"],
      ["a new icon", "new", "Space", "ICON01.ICN"],
    ];
    for (const [what, open, change, name] of saves) {
      await editor(page, open);
      await keys(page, change);
      const { run } = await now(page);
      await page.click("#again");
      await page.waitForSelector("#ask[open]");
      const [download] = await Promise.all([page.waitForEvent("download"), page.click("#ask-save")]);
      const expected = open === "dice" ? Buffer.from(dice) : Buffer.concat([dice.subarray(0, 8), Buffer.alloc(192)]);
      expected[8] ^= 0x80; // Space toggled the top left pixel
      assert.equal(download.suggestedFilename(), name, what);
      assert.deepEqual(fs.readFileSync(await download.path()), expected, what);
      await nextRun(page, run);
      const after = await now(page);
      assert.deepEqual([after.mode, after.unsaved], ["editor", false], what);
      if (open === "dice")
        assert.deepEqual(await page.evaluate(() => Array.from(window.glyfkeepPage.program.bytes)),
                         Array.from(expected), `${what}: Run again goes on from the file as saved`);
    }
  });

  await t.test("every way out of an icon saved but not downloaded asks; Back stays, Leave goes", async () => {
    for (const [what, leave, left] of waysOut(page)) {
      await editor(page);
      await keys(page, "Space F10");
      const before = await now(page);
      assert.deepEqual([before.unsaved, before.offered], [false, true], what);
      await leave();
      await page.waitForSelector("#ask[open]", { timeout: 5000 }).catch(() => {});
      let after = await now(page);
      assert.equal(after.asking, true, `${what}: no question`);
      assert.equal(after.question, "Saved but not downloaded", what);
      assert.match(await page.textContent("#ask-text"), /^ICON01\.ICN is saved in the page but not downloaded/, what);
      assert.deepEqual([await page.textContent("#ask-save"), await page.textContent("#ask-leave")],
                       ["Download", "Leave without downloading"], what);
      if (what === "New icon")
        assert.deepEqual(await axeSeriousFindings(page), [], "axe-core's serious findings with the question up");
      assert.deepEqual([after.run, after.running, after.mode, after.offered, after.model],
                       [before.run, true, "editor", true, "200"], `${what}: the icon went before the answer`);
      await page.click("#ask-back");
      await page.waitForTimeout(100);
      after = await now(page);
      assert.deepEqual([after.asking, after.run, after.running, after.offered],
                       [false, before.run, true, true], `${what}: Back`);
      await leave();
      await answer(page, "#ask-leave");
      await nextRun(page, before.run);
      after = await now(page);
      assert.ok(left(after), `${what}: Leave without downloading did not go: ${JSON.stringify(after)}`);
      if (after.model !== "200")
        await page.selectOption("#model", "200"); // asks nothing: the icon was left
    }
  });

  await t.test("Download downloads the icon saved and goes on; a download asks nothing more", async () => {
    const cases = [
      // [what, the icon opened, keys, the questions Run again asks in turn, the file downloaded]
      ["a run ended with its save", "dice", "Space F10 Esc", ["Saved but not downloaded"], "DICE.ICN"],
      ["a new icon saved, the editor still on it", "new", "Space F10", ["Saved but not downloaded"], "ICON01.ICN"],
      // Changed again after the save: Leave without saving leaves the last save undownloaded.
      ["changes after a save, left without saving", "dice", "Space F10 Down Space",
       ["Unsaved changes", "Saved but not downloaded"], "DICE.ICN"],
    ];
    for (const [what, open, typed, questions, name] of cases) {
      await editor(page, open);
      await keys(page, typed);
      const { run, saved } = await now(page);
      await page.click("#again");
      for (const question of questions.slice(0, -1))
        await answer(page, "#ask-leave", question);
      await asked(page, questions.at(-1));
      const [download] = await Promise.all([page.waitForEvent("download"), page.click("#ask-save")]);
      assert.equal(download.suggestedFilename(), name, what);
      assert.deepEqual(Array.from(fs.readFileSync(await download.path())), saved, what);
      await nextRun(page, run);
      const after = await now(page);
      assert.deepEqual([after.asking, after.mode, after.running], [false, "editor", true], what);
      // Downloaded: the next way out asks nothing.
      await page.click("#editor-new");
      await nextRun(page, after.run);
      assert.equal((await now(page)).asking, false, `${what}: asked again after the download`);
    }

    // The offered link downloaded: nothing to ask; a save after it asks again.
    await editor(page);
    await keys(page, "Space F10");
    await Promise.all([page.waitForEvent("download"), page.click("#download")]);
    let { run } = await now(page);
    await page.click("#again");
    await nextRun(page, run);
    assert.equal((await now(page)).asking, false, "asked after the link's download");
    await keys(page, "Space F10");
    ({ run } = await now(page));
    await page.click("#again");
    await answer(page, "#ask-leave", "Saved but not downloaded");
    await nextRun(page, run);
  });

  await t.test("a save that fails keeps the editor and its change, and says no Saved", async () => {
    await editor(page, "dice");
    await keys(page, "Space");
    const { run } = await now(page);
    await page.evaluate(() => window.glyfkeepPage.module.FS.chmod("/edit", 0o555)); // no file can be made there
    let downloads = 0;
    page.on("download", () => ++downloads);
    await page.click("#again");
    await page.waitForSelector("#ask[open]");
    await page.click("#ask-save");
    await page.waitForFunction(() => /Could not save/.test(document.getElementById("screen-text").textContent));
    await waitIdle(page);
    let after = await now(page);
    assert.deepEqual([after.run, after.running, after.mode, after.unsaved, after.offered],
                     [run, true, "editor", true, false]);
    assert.equal(after.told, "Glyfkeep: Could not save D:\\DICE.ICN: no new file can be made in its folder. " +
                             "Buttons: OK. Focus: OK.");
    assert.match(await page.textContent("#hint"), /The save failed/);
    await keys(page, "Enter F10 Enter"); // the box closed, and F10 fails as well
    after = await now(page);
    assert.match(after.told, /^Pixel 1, 1 of 44 x 32: \w+\. Pen off\. Unsaved changes\.$/);
    assert.equal(after.offered, false, "a failed save offered a download");
    await keys(page, "Esc Tab Enter"); // leave without saving
    after = await now(page);
    assert.equal(after.running, false);
    assert.match(after.status, /^the save failed: DICE\.ICN: /);
    assert.deepEqual([after.offered, after.saved, downloads], [false, null, 0]);
  });

  await t.test("a run that saved nothing offers nothing", async () => {
    const runs = [
      ["a new icon left without saving", "new", "Space Esc Tab Enter", "nothing saved: left without saving the changes"],
      ["a file left as it was", "dice", "Esc", "nothing saved: the icon was not changed"],
      ["a change undone", "dice", "Space F7 Esc", "nothing saved: the icon was not changed"],
    ];
    for (const [what, open, typed, line] of runs) {
      await editor(page, open);
      await keys(page, typed);
      const after = await now(page);
      assert.deepEqual([after.running, after.status, after.offered, after.saved], [false, line, false, null], what);
    }
  });

  await t.test("the outcome line names the file as the page offers it", async () => {
    for (const [open, name] of [["dice", "DICE.ICN"], ["new", "ICON01.ICN"]]) {
      await editor(page, open);
      await keys(page, "Space F10 Esc");
      const after = await now(page);
      assert.equal(after.status, `saved the icon to ${name} (200 bytes)`);
      assert.equal(await page.getAttribute("#download", "download"), name);
      const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
      assert.equal(download.suggestedFilename(), name); // and the next way out asks nothing
    }
  });

  await t.test("a screen reader hears a box's lines as sentences, their stops kept", async () => {
    await editor(page);
    const boxes = [
      ["F1", "Icon editor keys: Arrows move, Shift+arrows by 4, Home End PgUp PgDn edges. " +
             "Space applies the tool: the pen toggles the pixel. l line u rectangle U filled o ellipse g fill. " +
             "m select, then Ctrl+C copy, Ctrl+X cut; Ctrl+V pastes. b pen F2 the pen down: draws, erases, off. " +
             "F3 invert F4 clear F5 mirror F6 flip Ctrl+arrows shift. F7 undo F8 redo F9 start from an icon F10 save. " +
             "Ctrl+S save as Ctrl+O open another. " +
             "Esc drops a shape, selection or paste, else leaves. Buttons: OK. Focus: OK."],
      ["F9", "Start from an icon: Built-in icon: 0 to 20. Icon record of APPMGR.DAT: R0, R1, ... Icon: " +
             "Buttons: OK, Cancel. Focus: the input line."],
    ];
    for (const [key, told] of boxes) {
      await keys(page, key);
      assert.equal((await now(page)).told, told, key);
      await keys(page, "Esc");
    }
  });

  await t.test("a reload or a closed tab asks while the icon holds changes or a save not downloaded", async () => {
    // (The browser asks for a reload as for a closed tab; this chromium shows the question for
    // a page that leaves by navigation, not for a tab closed by the test.)
    const asked = [];
    const answer = (dialog) => { asked.push(dialog.type()); dialog.dismiss(); };
    page.on("dialog", answer);
    await editor(page);
    await keys(page, "Space");
    const { run } = await now(page);
    await page.evaluate(() => location.reload());
    await page.waitForTimeout(500);
    assert.deepEqual(asked, ["beforeunload"]);
    assert.deepEqual([(await now(page)).run, (await now(page)).unsaved], [run, true], "reloaded without asking");
    await keys(page, "Space"); // unchanged again: the page reloads without a question
    await Promise.all([page.waitForNavigation(), page.evaluate(() => location.reload())]);
    await page.waitForFunction(() => window.glyfkeepPage && window.glyfkeepPage.wake);
    assert.deepEqual(asked, ["beforeunload"]);
    // Saved but not downloaded: asks; downloaded: reloads without a question.
    await editor(page);
    await keys(page, "Space F10");
    const saved = await now(page);
    await page.evaluate(() => location.reload());
    await page.waitForTimeout(500);
    assert.deepEqual(asked, ["beforeunload", "beforeunload"]);
    assert.deepEqual([(await now(page)).run, (await now(page)).offered], [saved.run, true], "reloaded without asking");
    await Promise.all([page.waitForEvent("download"), page.click("#download")]);
    await Promise.all([page.waitForNavigation(), page.evaluate(() => location.reload())]);
    await page.waitForFunction(() => window.glyfkeepPage && window.glyfkeepPage.wake);
    assert.deepEqual(asked, ["beforeunload", "beforeunload"]);
    page.off("dialog", answer);
  });
  assert.deepEqual(problems, []);
});
