// The note list example's page against the same program on the launcher: a note list put on
// the page's drive C: is the program's to read, the keys typed (Alt with its dialog's hot keys
// among them) and the page's buttons leave the native screens pixel for pixel, and the file
// its save writes is offered for download with the native run's bytes.
//   GLYFKEEP_PAGE=page/notes.html GLYFKEEP_NATIVE=build/tests/notes node --test program_page_notes_test.mjs
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { native, skip, work, openPage, launch, waitIdle, screenBits } from "./page_support.mjs";

const START = "[x] Call Ada\r\n[ ] Buy milk\r\n";

// The native run on a drive holding NOTES.TXT: the screen of its last wait, its last line and
// the file the run left.
function runNative(keys, notes = START) {
  const root = fs.mkdtempSync(path.join(work, "drive-"));
  fs.writeFileSync(path.join(root, "NOTES.TXT"), notes);
  const shot = path.join(root, "native.pbm");
  const run = spawnSync(native, ["--drive-c", root, "--keys", keys, "--screenshot", shot]);
  const pbm = fs.readFileSync(shot);
  return { bits: pbm.subarray(pbm.length - 16000), line: run.stderr.toString().trim().split("\n").pop(),
           notes: fs.readFileSync(path.join(root, "NOTES.TXT")) };
}

async function runAgain(page) {
  await page.click("#again");
  await page.waitForFunction(() => window.glyfkeepPage.running && window.glyfkeepPage.wake);
  await waitIdle(page);
}

// The page, once its first run waits, with START put on its drive as NOTES.TXT and run again
// so that the program reads it.
async function openWithStartNotes(browser) {
  const opened = await openPage(browser);
  const page = opened.page;
  await page.waitForFunction(() => window.glyfkeepPage.wake);
  await waitIdle(page);
  await page.setInputFiles("#put", { name: "notes.txt", mimeType: "text/plain", buffer: Buffer.from(START) });
  await page.waitForFunction(() => document.querySelectorAll("#files a").length === 1);
  await runAgain(page);
  return opened;
}

async function sameScreen(page, keys, what) {
  assert.ok(Buffer.from(await screenBits(page)).equals(runNative(keys).bits), `the screens ${what} differ`);
}

test("the note list's page against the native note list", { skip }, async () => {
  const browser = await launch();
  try {
    const { page, problems } = await openWithStartNotes(browser);
    await sameScreen(page, "", "at the start");

    // A note typed and added with Enter, then saved with the page's F10 button.
    await page.focus("#screen");
    await page.keyboard.type("Buy bread");
    await page.keyboard.press("Enter");
    await waitIdle(page);
    await sameScreen(page, '"Buy bread" Enter', "after a note was added");
    await page.click('#keys button[data-key="F10"]');
    await waitIdle(page);
    // Alt+V, Save as (a hot key of the program's dialog), opens the file dialog; Esc closes it,
    // and Esc again leaves (nothing changed since the save).
    await page.focus("#screen");
    await page.keyboard.press("Alt+KeyV");
    await waitIdle(page);
    await sameScreen(page, '"Buy bread" Enter F10 Alt+V', "of the file dialog");
    await page.keyboard.press("Escape");
    await waitIdle(page);
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => window.glyfkeepPage.status !== undefined);
    const saved = runNative('"Buy bread" Enter F10 Alt+V Esc Esc');
    assert.equal(saved.line, "notes: saved 3 notes to C:\\NOTES.TXT");
    assert.equal(await page.textContent("#status"), saved.line);
    const [download] = await Promise.all([page.waitForEvent("download"),
                                          page.click("#files a[data-path='NOTES.TXT']")]);
    assert.ok(fs.readFileSync(await download.path()).equals(saved.notes), "the download differs from NOTES.TXT");
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});

// The hot keys the page takes are those of the dialog that waits (the toolkit tells them),
// not a list of the page's: Alt+A adds with the program's own Add, Alt+O asks about the
// unsaved note first, and that question's Alt+B goes back. And over an unsaved note the page
// asks before it is left.
test("Alt with the running dialog's hot keys, and a question before an unsaved page goes", { skip }, async () => {
  const browser = await launch();
  try {
    const { page, problems } = await openWithStartNotes(browser);
    await page.focus("#screen");
    assert.equal(await page.evaluate(() => window.glyfkeepPage.unsaved), false);
    await page.keyboard.type("Buy bread");
    await page.keyboard.press("Alt+KeyA");
    await waitIdle(page);
    await sameScreen(page, '"Buy bread" Alt+A', "after Alt+A");
    assert.equal(await page.evaluate(() => window.glyfkeepPage.unsaved), true);
    const hotKeys = await page.evaluate(() => [...window.glyfkeepPage.hotKeys].join(""));
    assert.equal(hotKeys, "NDEASVOQ");
    await page.keyboard.press("Alt+KeyO");
    await waitIdle(page);
    await sameScreen(page, '"Buy bread" Alt+A Alt+O', "of the question before Open");
    // The question's own hot keys now: Alt+B goes back to the notes.
    await page.keyboard.press("Alt+KeyB");
    await waitIdle(page);
    await sameScreen(page, '"Buy bread" Alt+A Alt+O Alt+B', "back at the notes");

    // Leaving the page: the browser's question, declined, keeps the page and the notes; once
    // they are saved (the page's F10) the page goes without one.
    let asked = 0, confirmed = 0;
    page.on("dialog", async (dialog) => {
      if (dialog.type() === "beforeunload")
        ++asked;
      if (dialog.type() === "confirm")
        ++confirmed;
      await dialog.dismiss();
    });
    // "Run again" over the unsaved note asks too; declined, the run and the note stay.
    await page.click("#again");
    await waitIdle(page);
    assert.equal(confirmed, 1, "Run again over an unsaved note did not ask");
    await sameScreen(page, '"Buy bread" Alt+A Alt+O Alt+B', "after a declined Run again");
    const leave = () => page.evaluate(() => { location.href = "about:blank"; }).catch(() => {});
    await leave();
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(asked, 1, "leaving the page over an unsaved note did not ask");
    assert.equal(await page.evaluate(() => window.glyfkeepPage.running), true, "the page went");
    await page.click('#keys button[data-key="F10"]');
    await waitIdle(page);
    assert.equal(await page.evaluate(() => window.glyfkeepPage.unsaved), false);
    await leave();
    await page.waitForURL("about:blank");
    assert.equal(asked, 1, "leaving the page over saved notes asked");
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});
