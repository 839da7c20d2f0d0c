// The web page in a real browser (Debian's chromium through playwright-core): each case runs
// the same keys on the same drive natively (build/glyfkeep --screenshot) and in the page, and
// the page's screen at the last wait must equal the native screenshot pixel for pixel, and
// the saved bytes the native SAVED.ICN. Then the key map and the on-screen buttons.
//   GLYFKEEP_PAGE=build-web/web/glyfkeep.html GLYFKEEP_NATIVE=build/glyfkeep node --test
import { test } from "node:test";
import assert from "node:assert/strict";
import { pagePath, skip, work, drive, runNative, openPage, waitIdle, screenBits, runInPage,
         launch } from "./page_support.mjs";
import fs from "node:fs";
import path from "node:path";

test("the page against the native program", { skip }, async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const icon = (seed) => { // a 44 x 32 icon of a pattern, as a PBM picture
    const rows = Buffer.alloc(6 * 32);
    for (let i = 0; i < rows.length; ++i) rows[i] = (i % 6 === 5) ? (i * seed) & 0xF0 : (i * seed + 7) & 0xFF;
    return Buffer.concat([Buffer.from("P4\n44 32\n"), rows]);
  };
  fs.writeFileSync(path.join(work, "a.pbm"), icon(13));
  const cases = [
    { what: "a save on the 200LX", model: 200, keys: "Down Down Enter Enter",
      manifest: `&Alpha | | 1\n&Bravo | | ${path.join(work, "a.pbm")}\n&Charlie | | 5\n`,
      says: "saved the icon of Charlie" },
    { what: "the 100LX's own built-in icon", model: 100, keys: "Enter Enter",
      manifest: "&Eight | | 8\n", says: "saved the icon of Eight" },
    { what: "a cancel", model: 200, keys: "Down Esc", manifest: "&Alpha | | 1\n&Bravo | | 2\n",
      says: "nothing saved: cancelled" },
    { what: "an application without an icon", model: 200, keys: "Enter",
      bytes: (() => { const b = Buffer.alloc(4374); b[2] = 1; b.writeInt16LE(-3, 4); b.write("Lost", 14); return b; })(),
      says: "nothing saved: Lost has no icon" },
    { what: "a refused APPMGR.DAT", model: 200, keys: "", bytes: Buffer.alloc(100, 0x41),
      says: "Fatal error: Could not load APPMGR.DAT" },
  ];
  const { page, problems } = await openPage(browser);
  for (const c of cases) {
    await t.test(c.what, async () => {
      const root = drive(c.what.replaceAll(" ", "_"), c);
      const expected = runNative(root, c.model, c.keys);
      const got = await runInPage(page, root, c.model, c.keys);
      assert.ok(got.status.includes(c.says), got.status);
      assert.deepEqual(await screenBits(page), expected.bits, "the screen at the last wait");
      if (expected.saved) {
        assert.deepEqual(Buffer.from(got.saved), expected.saved);
        assert.ok(got.offered, "the download is offered");
      } else {
        assert.equal(got.saved, null);
        assert.equal(got.offered, false, "no file offered");
      }
      if (c.bytes && c.bytes.length === 100)
        assert.ok(got.status.includes("its length is 100 bytes"), got.status);
      await page.selectOption("#model", "200");
    });
  }
  await t.test("run again after a save, then a cancel, offers no file", async () => {
    const root = drive("again", { manifest: "&Alpha | | 1\n" });
    await runInPage(page, root, 200, "Enter Enter");
    assert.ok(await page.evaluate(() => !!window.glyfkeepPage.saved));
    await page.click("#again");
    await page.waitForFunction(() => window.glyfkeepPage.running && window.glyfkeepPage.frames > 0);
    await waitIdle(page);
    await page.click('#keys button[data-key="Esc"]');
    await waitIdle(page);
    const state = await page.evaluate(() => ({ saved: window.glyfkeepPage.saved,
      offered: !document.getElementById("result").classList.contains("hidden") }));
    assert.equal(state.saved, null);
    assert.equal(state.offered, false);
  });
  await t.test("every key of the table reaches the program as its code", async () => {
    await page.click("#again");
    await page.waitForFunction(() => window.glyfkeepPage.running);
    const keys = [["ArrowUp", 0x4800], ["ArrowDown", 0x5000], ["PageUp", 0x4900],
      ["PageDown", 0x5100], ["Home", 0x4700], ["End", 0x4F00], ["Tab", 0x0F09],
      ["Shift+Tab", 0x0F00], ["F9", 0x4300], ["F10", 0x4400], ["Alt+O", 0x1800],
      ["Alt+C", 0x2E00], [" ", 0x3920], ["Enter", 0x1C0D], ["Escape", 0x011B]];
    await page.evaluate(() => { window.glyfkeepPage.given = []; });
    await page.focus("#screen");
    for (const [key] of keys)
      await page.keyboard.press(key === " " ? "Space" : key);
    const given = await page.evaluate(() => window.glyfkeepPage.given);
    // Keys after the one that ended the run find no run and are not given.
    assert.deepEqual(given, keys.map(([, code]) => code).slice(0, given.length));
    assert.ok(given.length >= 9, `only ${given.length} keys reached the program`);
  });
  await t.test("the on-screen buttons give their keys", async () => {
    await page.click("#again");
    await page.waitForFunction(() => window.glyfkeepPage.running);
    await page.evaluate(() => { window.glyfkeepPage.given = []; });
    const names = ["Up", "Down", "PgUp", "PgDn", "Home", "End", "Tab", "ShiftTab"];
    for (const name of names) await page.click(`#keys button[data-key="${name}"]`);
    const given = await page.evaluate(() => window.glyfkeepPage.given);
    assert.deepEqual(given, [0x4800, 0x5000, 0x4900, 0x5100, 0x4700, 0x4F00, 0x0F09, 0x0F00]);
  });
  await t.test("bad input gets a clear line and the page stays usable", async () => {
    const line = () => page.evaluate(() => document.getElementById("status").textContent);
    const dropFiles = (files) => page.evaluate((list) => {
      const transfer = new DataTransfer();
      for (const [name, size] of list) transfer.items.add(new File([new Uint8Array(size)], name));
      document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true }));
    }, files);
    await dropFiles([]);
    assert.match(await line(), /Nothing was dropped/);
    await dropFiles([["A.DAT", 4374], ["B.DAT", 4374]]);
    assert.match(await line(), /2 files were dropped/);
    await dropFiles([["HUGE.DAT", 2 * 1024 * 1024]]);
    // A dropped file's first bytes are read before it goes anywhere: its line comes after that.
    await page.waitForFunction(() => /HUGE/.test(document.getElementById("status").textContent));
    assert.match(await line(), /HUGE.DAT is refused: 2097152 bytes/);
    await dropFiles([["ODD.DAT", 4375]]);
    await page.waitForFunction(() => window.glyfkeepPage.status !== undefined);
    assert.match(await line(), /Fatal error: Could not load APPMGR.DAT/);
    assert.match(await line(), /its length is 4375 bytes/);
    await page.click('#keys button[data-key="Down"]');
    assert.match(await line(), /Fatal error: Could not load APPMGR.DAT/, "the outcome stays");
    assert.match(await page.textContent("#hint"), /No run is active/);
    await page.click("#again"); // and it runs again
    await page.waitForFunction(() => window.glyfkeepPage.status !== undefined);
  });
  await t.test("no exception and no request", () => assert.deepEqual(problems, []));
});
