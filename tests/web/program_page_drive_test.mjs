// A program's page and its drive C:, its Alt keys and its screen in words, against the same
// program on the launcher (tests/programs/drive_probe.cpp, which reads C:\IN.TXT and writes
// C:\OUT.TXT): a file put on the page's drive is the program's to read, the file it writes is
// offered for download with the native run's bytes, the drive is kept by "Run again" and
// emptied for the next run on request, a file of a name the drive has replaces it only when
// the user says so; Alt with the open box's hot key presses its button
// and another Alt key stays the browser's; the screen is told in words.
//   GLYFKEEP_PAGE=build-web/web/drive_probe.html GLYFKEEP_NATIVE=build/tests/drive_probe node --test
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { native, skip, work, openPage, launch, waitIdle, screenBits } from "./page_support.mjs";

const IN_TEXT = "hello page\r\nsecond line\r\n";

// The native run on a drive holding IN.TXT: the screen of its last wait, its line, OUT.TXT.
function runNative(keys) {
  const root = fs.mkdtempSync(path.join(work, "drive-"));
  fs.writeFileSync(path.join(root, "IN.TXT"), IN_TEXT);
  const shot = path.join(root, "native.pbm");
  const run = spawnSync(native, ["--drive-c", root, "--keys", keys, "--screenshot", shot]);
  const pbm = fs.readFileSync(shot);
  const out = path.join(root, "OUT.TXT");
  return { bits: pbm.subarray(pbm.length - 16000), line: run.stderr.toString().trim().split("\n").pop(),
           out: fs.existsSync(out) ? fs.readFileSync(out) : null };
}

const state = (page) => page.evaluate(() => ({
  words: document.getElementById("screen-text").textContent,
  status: document.getElementById("status").textContent,
  files: [...document.querySelectorAll("#files a")].map((a) => a.textContent),
  running: window.glyfkeepPage.running,
}));

async function runAgain(page) {
  await page.click("#again");
  await page.waitForFunction(() => window.glyfkeepPage.running && window.glyfkeepPage.wake);
  await waitIdle(page);
}

test("a program's page: its drive C:, its Alt keys and its screen in words", { skip }, async () => {
  const browser = await launch();
  try {
    const { page, problems } = await openPage(browser);
    await page.waitForFunction(() => window.glyfkeepPage.wake);
    await waitIdle(page);
    assert.match((await state(page)).words, /IN\.TXT holds: \| \(nothing\)/);

    // A file put on the drive under its DOS name; the next run reads it.
    await page.setInputFiles("#put", { name: "in.txt", mimeType: "text/plain", buffer: Buffer.from(IN_TEXT) });
    await page.waitForFunction(() => document.querySelectorAll("#files a").length === 1);
    assert.match(await page.textContent("#drive-status"), /in\.txt is on drive C: as C:\\IN\.TXT/);
    await runAgain(page);
    const waiting = runNative("");
    assert.ok(Buffer.from(await screenBits(page)).equals(waiting.bits), "the box's screens differ");
    const box = await state(page);
    assert.equal(box.words, "Drive probe | C:\\IN.TXT holds: | hello page | Write Cancel. Focus: Write.");

    // Alt+D is no hot key of the box: the browser keeps it and the program still waits.
    await page.evaluate(() => window.addEventListener("keydown", (event) => {
      window.lastKeyTaken = event.defaultPrevented;
    }));
    await page.focus("#screen");
    await page.keyboard.press("Alt+KeyD");
    await waitIdle(page);
    assert.equal(await page.evaluate(() => window.lastKeyTaken), false, "the page took Alt+D");
    assert.ok((await state(page)).running, "Alt+D ended the program");
    assert.ok(Buffer.from(await screenBits(page)).equals(waiting.bits), "Alt+D changed the screen");

    // Alt+W presses Write; the box's window gives back the line it covered, which is read again.
    await page.keyboard.press("Alt+KeyW");
    await waitIdle(page);
    assert.equal(await page.evaluate(() => window.lastKeyTaken), true, "the page left Alt+W to the browser");
    assert.ok(Buffer.from(await screenBits(page)).equals(runNative("Alt+W").bits), "the screens after the box differ");
    assert.equal((await state(page)).words,
                 "The probe reads C:\\IN.TXT and writes C:\\OUT.TXT, in capitals. | Press a key to end.");

    // The program wrote OUT.TXT, offered with the native run's bytes.
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.glyfkeepPage.status !== undefined);
    const wrote = runNative("Alt+W Enter");
    assert.equal(wrote.line, "drive_probe: wrote C:\\OUT.TXT (10 bytes)");
    const ended = await state(page);
    assert.equal(ended.status, wrote.line);
    assert.deepEqual(ended.files, ["Download C:\\IN.TXT", "Download C:\\OUT.TXT"]);
    const [download] = await Promise.all([page.waitForEvent("download"),
                                          page.click("#files a[data-path='OUT.TXT']")]);
    assert.equal(download.suggestedFilename(), "OUT.TXT");
    assert.ok(fs.readFileSync(await download.path()).equals(wrote.out), "the download differs from OUT.TXT");

    // "Run again" keeps the drive; "Empty drive C:" empties it for the run after.
    await runAgain(page);
    assert.deepEqual((await state(page)).files, ["Download C:\\IN.TXT", "Download C:\\OUT.TXT"]);
    assert.match((await state(page)).words, /hello page/);
    await page.click("#empty");
    assert.deepEqual((await state(page)).files, []);
    await runAgain(page);
    assert.match((await state(page)).words, /\(nothing\)/);
    assert.equal(await page.textContent("#files"), "Drive C: is empty.");

    // A file put over one of the same DOS name replaces it only when the question is answered yes.
    const put = async (text, answer) => {
      const asked = [];
      const reply = (dialog) => { asked.push(dialog.message()); answer ? dialog.accept() : dialog.dismiss(); };
      page.on("dialog", reply);
      await page.evaluate(() => { document.getElementById("drive-status").textContent = ""; });
      await page.setInputFiles("#put", { name: "In.Txt", mimeType: "text/plain", buffer: Buffer.from(text) });
      await page.waitForFunction(() => document.getElementById("drive-status").textContent.includes("In.Txt"));
      page.off("dialog", reply);
      return asked;
    };
    const driveText = () => page.evaluate(() => new TextDecoder().decode(window.glyfkeepPage.module.FS.readFile("/drive/IN.TXT")));
    assert.deepEqual(await put("first", true), []); // nothing there yet: nothing asked
    assert.match(await page.textContent("#drive-status"), /In\.Txt is on drive C: as C:\\IN\.TXT/);
    const asked = await put("second", false);
    assert.match(asked[0] || "", /C:\\IN\.TXT is on drive C: already \(5 bytes\)/);
    assert.match(await page.textContent("#drive-status"), /C:\\IN\.TXT is kept as it was/);
    assert.equal(await driveText(), "first");
    await put("second", true);
    assert.equal(await driveText(), "second");

    // A name with nothing DOS can keep is refused, saying so.
    await page.setInputFiles("#put", { name: "...", mimeType: "text/plain", buffer: Buffer.from("x") });
    await page.waitForFunction(() => document.getElementById("drive-status").textContent.includes("refused"));
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});
