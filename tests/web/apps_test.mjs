// The application list in the page against `glyfkeep apps` running the same key scripts: the
// screen pixel for pixel at the last wait for a key and the saved APPMGR.DAT byte for byte,
// offered as "Download APPMGR.DAT" and then the page's file; a way out of a changed list asks
// first; "Applications" switching back to the picker; the mouse on the page's screen against
// the same pointer words natively.
//   GLYFKEEP_PAGE=build-web/web/glyfkeep.html GLYFKEEP_NATIVE=build/glyfkeep node --test
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { native, skip, drive, openPage, launch, waitIdle, screenBits } from "./page_support.mjs";

const sample = fs.readFileSync(path.resolve(import.meta.dirname, "../../sample/drive-c/_DAT/APPMGR.DAT"));

// `glyfkeep apps` on the drive's own C:\_DAT\APPMGR.DAT, as the page runs it: the screen of the
// last wait and the file as the run left it.
function arrangeNatively(name, keys) {
  const root = drive(name, { bytes: sample });
  const shot = path.join(root, "native.pbm");
  spawnSync(native, ["apps", "--drive-c", root, "--keys", keys, "--screenshot", shot, "--quiet"]);
  const pbm = fs.readFileSync(shot);
  return { bits: pbm.subarray(pbm.length - 16000),
           saved: fs.readFileSync(path.join(root, "_DAT", "APPMGR.DAT")) };
}

async function type(page, keys) {
  for (const key of keys.split(" ")) {
    await page.click(`#apps-keys button[data-key="${key}"]`);
    await waitIdle(page);
  }
}

async function startApps(page) {
  const frames = await page.evaluate(() => window.glyfkeepPage.frames);
  await page.click("#apps-toggle");
  await page.waitForFunction((n) => window.glyfkeepPage.frames > n && window.glyfkeepPage.program.mode === "apps" &&
                                    (window.glyfkeepPage.wake || !window.glyfkeepPage.running), frames);
  await waitIdle(page);
}

test("the application list in the page", { skip }, async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const { page, problems } = await openPage(browser);

  await t.test("a move saved: the screen and the bytes of the native program", async () => {
    await startApps(page);
    const keys = "Down Ctrl+Down F10";
    await type(page, keys);
    const natively = arrangeNatively("moved", keys);
    assert.ok(natively.saved.compare(sample) !== 0, "the native run saved a change");
    assert.deepEqual(await screenBits(page), Buffer.from(natively.bits));
    const offered = await page.evaluate(() => ({
      saved: Array.from(window.glyfkeepPage.saved || []),
      download: document.getElementById("download").getAttribute("download"),
      shown: !document.getElementById("result").classList.contains("hidden"),
      text: document.getElementById("screen-text").textContent,
    }));
    assert.equal(offered.download, "APPMGR.DAT");
    assert.ok(offered.shown);
    assert.deepEqual(Buffer.from(offered.saved), natively.saved);
    assert.match(offered.text, /^Application 3 of 15: Phone Book, launch letter H\. 15 of 38 slots, 4 of 22 icon records\. No unsaved change\.$/);
  });

  await t.test("the dialog opened on the list as saved", async () => {
    await type(page, "F3");
    const natively = arrangeNatively("dialog", "Down Ctrl+Down F10 F3");
    assert.deepEqual(await screenBits(page), Buffer.from(natively.bits));
    await type(page, "Esc");
  });

  await t.test("a change asks before Applications leaves it", async () => {
    await type(page, "Ctrl+Up");
    await page.click("#apps-toggle");
    await page.waitForSelector("#ask[open]");
    assert.match(await page.textContent("#ask-text"), /^The list has changed since it was saved\./);
    const frames = await page.evaluate(() => window.glyfkeepPage.frames);
    await page.click("#ask-leave");
    await page.waitForFunction((n) => window.glyfkeepPage.frames > n && window.glyfkeepPage.program.mode === "picker",
                               frames);
    const bytes = await page.evaluate(() => Array.from(window.glyfkeepPage.bytes));
    assert.deepEqual(Buffer.from(bytes), arrangeNatively("again", "Down Ctrl+Down F10").saved,
                     "the picker runs on the list as saved, without the change left");
  });

  assert.deepEqual(problems, []);
});

// The mouse on the page's screen, against the same pointer words natively (at the LCD pixels
// the page's places map to): a line clicked, Remove on the function-key bar, the box's Remove
// button, Save on the bar; then the icon drawn by a drag on the pixel grid.
test("the application list by the pointer in the page", { skip }, async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  t.after(() => context.close());
  const { page, problems } = await openPage(context);
  const { placeOf } = await import("./pointer_cases.mjs");
  async function play(steps) {
    const words = [];
    for (const step of steps) {
      const [what, x, y] = step.split(" ");
      const at = await placeOf(page, Number(x), Number(y));
      words.push(`${what}@${at.x},${at.y}`);
      if (what === "Click") {
        await page.mouse.click(at.cssX, at.cssY);
      } else {
        await page.mouse.move(at.cssX, at.cssY);
        if (what === "Press") await page.mouse.down();
        if (what === "Release") await page.mouse.up();
      }
      await waitIdle(page);
      // The native script's clicks are a second apart: none of these may make a double click.
      if (what === "Click")
        await page.waitForTimeout(600);
    }
    return words.join(" ");
  }

  await t.test("removed and saved by clicks", async () => {
    await startApps(page);
    const words = await play(["Click 100 39", "Click 240 195", "Click 290 125", "Click 605 195"]);
    const natively = arrangeNatively("clicked", words);
    assert.ok(natively.saved.length === sample.length && natively.saved.compare(sample) !== 0,
              `the native run of ${words} saved a change`);
    assert.deepEqual(await screenBits(page), Buffer.from(natively.bits), `the screen after ${words}`);
    const saved = await page.evaluate(() => Array.from(window.glyfkeepPage.saved || []));
    assert.deepEqual(Buffer.from(saved), natively.saved, `the bytes saved after ${words}`);
  });

  await t.test("the icon drawn by a drag", async () => {
    const words = await play(["Click 178 195", "Click 362 195", "Press 97 22", "Move 117 32",
                              "Release 117 32"]);
    const natively = arrangeNatively("drawn", "Down Del Enter F10 " + words);
    assert.notDeepEqual(Buffer.from(natively.bits), arrangeNatively("undrawn", "Down Del Enter F10 F3 F6").bits,
                        "the native drag drew");
    assert.deepEqual(await screenBits(page), Buffer.from(natively.bits), `the screen after ${words}`);
  });

  assert.deepEqual(problems, []);
});
