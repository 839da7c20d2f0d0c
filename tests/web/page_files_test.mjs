// Where the page puts a file, and what it calls one: a dropped file goes where its content
// says whichever program shows (an APPMGR.DAT to the picker, an icon to the editor, a picture
// to "Open a picture"); a file the picker refuses is not remembered for the next visit; a
// converted picture is offered under a DOS name; Alt with a letter is the program's only
// where it binds it.
//   GLYFKEEP_PAGE=build-web/web/glyfkeep.html GLYFKEEP_NATIVE=build/glyfkeep node --test
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { skip, work, drive, openPage, launch, waitIdle, dropFile, encodedPicture } from "./page_support.mjs";

const sample = path.resolve(import.meta.dirname, "../../sample");
const dice = fs.readFileSync(path.join(sample, "icons/dice.icn"));
const appmgr = fs.readFileSync(path.join(sample, "drive-c/_DAT/APPMGR.DAT"));

const now = (page) => page.evaluate(() => ({
  run: window.glyfkeepPage.run,
  mode: window.glyfkeepPage.program.mode,
  name: window.glyfkeepPage.program.name,
  running: window.glyfkeepPage.running,
  source: document.getElementById("source").textContent,
  status: document.getElementById("status").textContent,
  told: document.getElementById("screen-text").textContent,
  picture: window.glyfkeepPicture.icon ? window.glyfkeepPicture.name : null,
}));

async function settled(page) {
  await page.waitForFunction(() => !window.glyfkeepPage.starting &&
    (window.glyfkeepPage.wake || !window.glyfkeepPage.running));
  await waitIdle(page);
}

// A picture the browser encodes (PNG, JPEG or WebP), 20 x 10 with a dark block.
function picture(page, type) {
  return encodedPicture(page, { width: 20, height: 10, type, dark: [[2, 2, 8, 6]] });
}

// A BMP of 2 x 2 pixels, 24 bits, one of them black: the header says its length.
function bmp() {
  const file = Buffer.alloc(54 + 16);
  file.write("BM", 0, "latin1");
  file.writeUInt32LE(file.length, 2);
  file.writeUInt32LE(54, 10);
  file.writeUInt32LE(40, 14);
  file.writeInt32LE(2, 18);
  file.writeInt32LE(2, 22);
  file.writeUInt16LE(1, 26);
  file.writeUInt16LE(24, 28);
  file.fill(0xFF, 54);
  file.fill(0, 54, 57);
  return file;
}

// The program on the screen: the picker on the sample, or the editor on a new icon.
async function show(page, mode) {
  if ((await now(page)).mode !== mode)
    await page.click("#editor-toggle");
  else
    await page.click("#again");
  await settled(page);
}

test("where the page puts a file and what it calls it", { skip }, async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const { page, problems } = await openPage(browser);
  await settled(page);

  await t.test("a dropped file goes where its content says, whichever program shows", async () => {
    const png = await picture(page, "image/png"), jpeg = await picture(page, "image/jpeg");
    const cases = [
      // [shown, dropped name, bytes, where it goes]
      ["editor", "APPMGR.DAT", appmgr, "picker"],
      ["editor", "appmgr-backup", appmgr, "picker"],
      ["picker", "DICE", dice, "editor"],
      ["picker", "dice.bin", dice, "editor"],
      ["editor", "dice.icn", dice, "editor"],
      ["picker", "logo.png", png, "picture"],
      ["editor", "photo.jpg", jpeg, "picture"],
      ["editor", "logo", png, "picture"],
      ["picker", "tiny.bmp", bmp(), "picture"],
      ["picker", "BM", Buffer.from("BM"), "picker"], // too short for a picture: the picker judges it
    ];
    for (const [shown, name, bytes, goes] of cases) {
      const what = `${name} dropped on the ${shown}`;
      await show(page, shown);
      const before = await now(page);
      await dropFile(page, name, bytes);
      if (goes === "picture") {
        await page.waitForFunction((n) => window.glyfkeepPicture.icon && window.glyfkeepPicture.name === n, name);
        const after = await now(page);
        assert.deepEqual([after.run, after.mode, after.running], [before.run, shown, true],
                         `${what}: the running program was left`);
        await page.evaluate(() => { window.glyfkeepPicture.icon = null; window.glyfkeepPicture.name = null; });
        continue;
      }
      await page.waitForFunction((n) => window.glyfkeepPage.run > n, before.run);
      await settled(page);
      const after = await now(page);
      assert.equal(after.mode, goes, what);
      if (bytes.length < 100) { // no APPMGR.DAT: the picker refuses it
        assert.match(after.status, /Fatal error: Could not load APPMGR\.DAT/, what);
        continue;
      }
      assert.ok(after.running, `${what}: ${after.status}`);
      if (goes === "picker") {
        assert.match(after.told, /^Select icon to save\. Applications: /, what);
        assert.equal(after.source, `${name} (${appmgr.length} bytes)`, what);
      } else {
        assert.equal(after.name, "DICE.ICN", what);
        assert.match(after.told, /^Pixel 1, 1 of 44 x 32: \w+\. Pen off\. No unsaved change\.$/, what);
      }
    }
  });

  await t.test("a refused file is not remembered; the last one taken is", async () => {
    const two = drive("files_two", { manifest: "&Alpha | | 1\n&Bravo | | 2\n" });
    const odd = path.join(work, "ODD.DAT");
    fs.writeFileSync(odd, Buffer.alloc(4375));
    await show(page, "picker");
    await page.setInputFiles("#file", path.join(two, "_DAT", "APPMGR.DAT"));
    await settled(page);
    const refusals = [
      ["dropped", () => dropFile(page, "ODD.DAT", fs.readFileSync(odd))],
      ["chosen", () => page.setInputFiles("#file", odd)],
      ["chosen, then another model", async () => {
        await page.setInputFiles("#file", odd);
        await page.waitForFunction(() => window.glyfkeepPage.status !== undefined);
        await page.selectOption("#model", "100");
      }],
    ];
    for (const [what, refuse] of refusals) {
      const { run } = await now(page);
      await refuse();
      await page.waitForFunction((n) => window.glyfkeepPage.run > n && window.glyfkeepPage.status !== undefined, run);
      assert.match((await now(page)).status, /Fatal error: Could not load APPMGR\.DAT/, what);
      await page.reload();
      await settled(page);
      const after = await now(page);
      assert.equal(after.source, "APPMGR.DAT (4374 bytes)", `${what}: the page came back with the refused file`);
      assert.ok(after.running, `${what}: ${after.status}`);
      assert.match(after.told, /^Select icon to save\. Applications: Alpha, 1 of 2\./, what);
    }
    assert.equal(await page.inputValue("#model"), "100", "the model is remembered still");
    await page.click("#forget");
    await settled(page);
  });

  await t.test("a converted picture is offered under its DOS name", async () => {
    const png = await picture(page, "image/png");
    for (const [name, offered] of [["my holiday photo.png", "MYHOLIDA.ICN"], ["logo.png", "LOGO.ICN"],
                                   ["x.y.png", "XY.ICN"], ["\u00e9t\u00e9.png", "T.ICN"], ["\u00ff.png", "ICON.ICN"]]) {
      const file = path.join(work, name);
      fs.writeFileSync(file, png);
      await page.setInputFiles("#picture", file);
      await page.waitForFunction((n) => window.glyfkeepPicture.icon && window.glyfkeepPicture.name === n, name);
      assert.equal(await page.getAttribute("#picture-download", "download"), offered, name);
      assert.equal(await page.textContent("#picture-download"), "Download " + offered, name);
    }
  });

  await t.test("Alt with a letter is the program's only where it binds it", async () => {
    // true when the page left the key to the browser (it did not call preventDefault).
    const kept = (code) => page.evaluate((code) => {
      const event = new KeyboardEvent("keydown", { key: code.slice(3).toLowerCase(), code, altKey: true,
                                                   bubbles: true, cancelable: true });
      return document.getElementById("screen").dispatchEvent(event);
    }, code);
    const bindings = [
      ["picker", { KeyD: true, KeyF: true, KeyE: true, KeyA: false, KeyO: false, KeyC: false }],
      ["editor", { KeyD: true, KeyF: true, KeyE: true, KeyS: false, KeyL: false, KeyB: false }],
    ];
    for (const [mode, keys] of bindings) {
      await show(page, mode);
      for (const [code, browsers] of Object.entries(keys))
        assert.equal(await kept(code), browsers, `${mode}: Alt+${code.slice(3)}`);
    }
    // The editor's box takes its own: Alt+L leaves without saving.
    for (const key of ["Space", "Esc"]) {
      await page.click(`#editor-keys button[data-key="${key}"]`);
      await waitIdle(page);
    }
    await page.focus("#screen");
    await page.keyboard.press("Alt+KeyL");
    await waitIdle(page);
    assert.equal((await now(page)).status, "nothing saved: left without saving the changes");
  });
  assert.deepEqual(problems, []);
});
