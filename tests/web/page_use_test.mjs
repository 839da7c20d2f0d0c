// The page as people use it, in a real browser: no download of an earlier run offered in a
// new one, the same file chosen again, the keyboard never trapped and the browser's own keys
// kept, the outcome line kept, keys typed during a restart, a phone's screen and fractional
// device pixel ratios kept crisp, what a screen reader is told (the run's end too), and the
// file and model remembered for the next visit until forgotten.
//   GLYFKEEP_PAGE=build-web/web/glyfkeep.html GLYFKEEP_NATIVE=build/glyfkeep node --test
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { pagePath, skip, work, drive, runNative, openPage, waitIdle, screenBits, runInPage,
         launch, decodePng, axeSeriousFindings } from "./page_support.mjs";

const state = (page) => page.evaluate(() => ({
  saved: window.glyfkeepPage.saved ? Array.from(window.glyfkeepPage.saved) : null,
  offered: !document.getElementById("result").classList.contains("hidden"),
  href: document.getElementById("download").getAttribute("href"),
  status: document.getElementById("status").textContent,
  running: window.glyfkeepPage.running,
}));
const restarted = (page) => page.waitForFunction(() =>
  window.glyfkeepPage.running && window.glyfkeepPage.wake && window.glyfkeepPage.frames > 0);

// A keydown on the screen as the browser would send it; true when the page let the browser
// have it (it did not call preventDefault).
const keyKept = (page, init) => page.evaluate((init) => {
  const event = new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init });
  return document.getElementById("screen").dispatchEvent(event);
}, init);

test("a page that works for everyone", { skip }, async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const { page, problems } = await openPage(browser);
  const two = drive("two", { manifest: "&Alpha | | 1\n&Bravo | | 2\n" });

  await t.test("a new run while the saved box is up offers no download of the last run", async () => {
    for (const restart of [() => page.click("#again"), () => page.selectOption("#model", "100"),
                           () => page.selectOption("#model", "200")]) {
      await runInPage(page, two, 200, "Enter"); // saved; the box waits for its key
      assert.equal((await state(page)).offered, false, "nothing offered before the box closes");
      await restart();
      await restarted(page);
      await waitIdle(page);
      await page.waitForTimeout(100); // room for a woken old run to reach its end
      const now = await state(page);
      assert.equal(now.offered, false, "the last run's download offered in the new run");
      assert.equal(now.saved, null);
      assert.equal(now.href, null);
      assert.ok(now.running, "the new run runs");
      await page.click('#keys button[data-key="Esc"]'); // a cancelled run offers none either
      await waitIdle(page);
      assert.equal((await state(page)).offered, false);
    }
  });

  await t.test("the same file chosen again is read anew", async () => {
    const file = path.join(work, "again.dat");
    fs.copyFileSync(path.join(two, "_DAT", "APPMGR.DAT"), file);
    await page.setInputFiles("#file", file);
    await restarted(page);
    assert.match(await page.textContent("#source"), /again\.dat \(4374 bytes\)/);
    // The browser fires no change for a choice equal to the input's value: it must be empty.
    assert.equal(await page.evaluate(() => document.getElementById("file").value), "");
    fs.writeFileSync(path.join(work, "solo.pbm"), Buffer.concat([Buffer.from("P4\n44 32\n"), Buffer.alloc(192, 0x5A)]));
    const solo = drive("one", { manifest: `&Solo | | ${path.join(work, "solo.pbm")}\n` });
    fs.copyFileSync(path.join(solo, "_DAT", "APPMGR.DAT"), file);
    await page.setInputFiles("#file", file);
    await restarted(page);
    assert.match(await page.textContent("#source"), /again\.dat \(4574 bytes\)/);
  });

  await t.test("the keyboard is never trapped and the browser keeps its own keys", async () => {
    await page.click("#again");
    await restarted(page);
    await page.focus("#screen");
    await page.evaluate(() => { window.glyfkeepPage.given = []; });
    await page.keyboard.press("Tab"); // the program's during a run
    assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
    assert.deepEqual(await page.evaluate(() => window.glyfkeepPage.given), [0x0F09]);
    await page.keyboard.press("Shift+Escape"); // the documented way out during a run
    assert.notEqual(await page.evaluate(() => document.activeElement.id), "screen");
    await page.focus("#screen");
    await page.keyboard.press("Escape"); // Tab is on the list's OK... the run ends on Esc
    await waitIdle(page);
    assert.equal((await state(page)).running, false);
    await page.focus("#screen");
    await page.keyboard.press("Tab");
    assert.notEqual(await page.evaluate(() => document.activeElement.id), "screen", "Tab out");
    await page.focus("#screen");
    await page.keyboard.press("Shift+Tab");
    assert.notEqual(await page.evaluate(() => document.activeElement.id), "screen", "Shift+Tab out");

    await page.click("#again");
    await restarted(page);
    const browserKeys = [
      ["zoom in", { key: "+", code: "Equal", ctrlKey: true }],
      ["zoom out", { key: "-", code: "Minus", ctrlKey: true }],
      ["zoom reset", { key: "0", code: "Digit0", ctrlKey: true }],
      ["reload", { key: "r", code: "KeyR", ctrlKey: true }],
      ["reload", { key: "F5", code: "F5" }],
      ["address bar", { key: "l", code: "KeyL", ctrlKey: true }],
      ["find", { key: "f", code: "KeyF", ctrlKey: true }],
      ["print", { key: "p", code: "KeyP", ctrlKey: true }],
      ["back", { key: "ArrowLeft", code: "ArrowLeft", altKey: true }],
      ["new tab", { key: "t", code: "KeyT", ctrlKey: true }],
      ["next tab", { key: "Tab", code: "Tab", ctrlKey: true }],
      ["full screen", { key: "F11", code: "F11" }],
    ];
    await page.evaluate(() => { window.glyfkeepPage.given = []; });
    for (const [what, init] of browserKeys)
      assert.ok(await keyKept(page, init), `the page took the browser's ${what} key`);
    assert.deepEqual(await page.evaluate(() => window.glyfkeepPage.given), []);
    for (const init of [{ key: "ArrowDown", code: "ArrowDown" }, { key: "o", code: "KeyO", altKey: true },
                        { key: "c", code: "KeyC", ctrlKey: true }, { key: "F10", code: "F10" }])
      assert.equal(await keyKept(page, init), false, `the program's ${init.key} was not taken`);
  });

  await t.test("the outcome line stays and keys typed during a restart wait for it", async () => {
    await runInPage(page, two, 200, "Esc");
    assert.match((await state(page)).status, /nothing saved: cancelled/);
    await page.click('#keys button[data-key="Down"]');
    assert.match((await state(page)).status, /nothing saved: cancelled/, "a key after the end");
    // Run again and type at once, before the new instance is there.
    await page.evaluate(() => {
      document.getElementById("again").click();
      for (const key of ["Down", "Enter"])
        document.querySelector(`#keys button[data-key="${key}"]`).click();
    });
    await restarted(page);
    await waitIdle(page);
    const expected = runNative(two, 200, "Down Enter");
    assert.deepEqual(await screenBits(page), expected.bits, "the keys reached the new run");
    await page.click('#keys button[data-key="Enter"]');
    await waitIdle(page);
    assert.deepEqual(Buffer.from((await state(page)).saved), expected.saved);
  });

  await t.test("a screen reader is told the list, the selection, the preview and the outcome", async () => {
    await page.click("#again");
    await restarted(page);
    await waitIdle(page);
    const told = () => page.textContent("#screen-text");
    assert.match(await told(), /Applications: Alpha, 1 of 2\. Preview: the icon of Alpha\. Focus: Applications/);
    await page.click('#keys button[data-key="Down"]');
    await waitIdle(page);
    assert.match(await told(), /Bravo, 2 of 2/);
    await page.click('#keys button[data-key="Tab"]');
    await waitIdle(page);
    assert.match(await told(), /Focus: OK/);
    assert.equal(await page.getAttribute("#status", "role"), "status", "the outcome is a live region");
    assert.equal(await page.locator("main").count(), 1, "a main landmark");
    assert.deepEqual(await axeSeriousFindings(page), [], "axe-core's serious findings");
  });

  await t.test("a screen reader is told Saved after a save, and only then, and the run's end", async () => {
    const told = () => page.evaluate(() => [document.getElementById("screen-text").textContent,
                                            document.getElementById("status").textContent]);
    for (const fails of [false, true]) {
      await page.click("#again");
      await restarted(page);
      await waitIdle(page);
      if (fails) // C:\_DAT cannot take a new file
        await page.evaluate(() => window.glyfkeepPage.module.FS.chmod("/drive/_DAT", 0o555));
      await page.click('#keys button[data-key="Enter"]');
      await waitIdle(page);
      const [screenText, outcome] = await told();
      if (fails) {
        assert.doesNotMatch(screenText + outcome, /Saved/, "Saved spoken after a failed save");
        assert.match(outcome, /^the save failed: SAVED\.ICN: /);
        assert.equal((await state(page)).offered, false);
        // The list is gone with the run: the screen in words says how the run ended.
        assert.equal(screenText, "The run ended: " + outcome);
      } else {
        assert.equal(screenText, "Saved your icon as C:\\_DAT\\SAVED.ICN. OK button, Enter closes it.");
        await page.click('#keys button[data-key="Enter"]'); // the box closed, the run ends
        await waitIdle(page);
        assert.deepEqual(await told(), ["The run ended: saved the icon of Alpha to SAVED.ICN (200 bytes)",
                                        "saved the icon of Alpha to SAVED.ICN (200 bytes)"]);
      }
    }
  });

  await t.test("the file and the model are remembered for the next visit, until forgotten", async () => {
    await page.selectOption("#model", "100");
    await page.setInputFiles("#file", path.join(two, "_DAT", "APPMGR.DAT"));
    await restarted(page);
    await page.reload();
    await restarted(page);
    assert.match(await page.textContent("#source"), /APPMGR\.DAT \(4374 bytes\)/);
    assert.equal(await page.inputValue("#model"), "100");
    await page.click("#forget");
    await restarted(page);
    assert.equal(await page.evaluate(() => localStorage.length), 0);
    assert.match(await page.textContent("#source"), /sample/);
    assert.equal(await page.inputValue("#model"), "200");
    await page.reload();
    await restarted(page);
    assert.match(await page.textContent("#source"), /sample/);
  });

  await t.test("no exception and no request", () => assert.deepEqual(problems, []));

  // The README's picture of the page: the picker with the sample's list.
  await page.click('#keys button[data-key="Down"]');
  await page.click('#keys button[data-key="Down"]');
  await waitIdle(page);
  // The picker's run on the sample, not an error nor the editor: its list at Memo.
  assert.equal(await page.evaluate(() => window.glyfkeepPage.program.mode), "picker");
  assert.match(await page.textContent("#screen-text"), /^Select icon to save\. Applications: Memo, 3 of 15\./);
  assert.match(await page.textContent("#status"), /^Running on the sample drive's APPMGR\.DAT\./);
  await page.screenshot({ path: path.join(path.dirname(pagePath), "page.png") });
});

// Every device pixel of the screen is the LCD's paper or ink, that of the LCD pixel under its
// centre, and the screen starts on a whole device pixel: the picture is crisp at a scale of
// whole device pixels, and at a fraction (a phone's width) its pixels are whole device pixels
// of their own colour, never a blend.
async function assertCrisp(page, what) {
  const box = await page.evaluate(() => {
    const screen = document.getElementById("screen");
    screen.scrollIntoView({ block: "nearest" });
    const r = screen.getBoundingClientRect();
    return { left: (r.left + screen.clientLeft) * devicePixelRatio, top: (r.top + screen.clientTop) * devicePixelRatio,
             across: r.width * devicePixelRatio, down: r.height * devicePixelRatio };
  });
  const near = (v) => Math.abs(v - Math.round(v)) < 0.01;
  assert.ok(near(box.left) && near(box.top), `${what}: the screen starts between device pixels: ${JSON.stringify(box)}`);
  assert.ok(near(box.across) && near(box.down), `${what}: the screen's size between device pixels: ${JSON.stringify(box)}`);
  const view = decodePng(await page.screenshot()); // the viewport, in device pixels
  const x0 = Math.round(box.left), y0 = Math.round(box.top);
  const across = Math.round(box.across), down = Math.round(box.down);
  assert.ok(x0 + across <= view.width && y0 + down <= view.height, `${what}: the screen is in view`);
  const bits = await screenBits(page);
  const colours = await page.evaluate(() => window.glyfkeepPage.colours);
  // A device pixel is the colour of an LCD pixel it covers: at a whole scale that is one, at a
  // fraction the browser's nearest pixel may be either of two beside a boundary.
  const inkAt = (lx, ly) => (bits[ly * 80 + (lx >> 3)] & (0x80 >> (lx & 7))) ? 1 : 0;
  const covered = (from, size, count) => [Math.floor(from * count / size), Math.floor(((from + 1) * count - 1) / size)];
  let wrong = 0;
  for (let y = 0; y < down; ++y)
    for (let x = 0; x < across; ++x) {
      const at = ((y0 + y) * view.width + x0 + x) * 4;
      const is = (c) => Math.abs(view.rgba[at] - c[0]) <= 2 && Math.abs(view.rgba[at + 1] - c[1]) <= 2 &&
                        Math.abs(view.rgba[at + 2] - c[2]) <= 2;
      const [xa, xb] = covered(x, across, 640), [ya, yb] = covered(y, down, 200);
      const candidates = new Set([inkAt(xa, ya), inkAt(xb, ya), inkAt(xa, yb), inkAt(xb, yb)]);
      if (![...candidates].some((ink) => is(colours[ink])))
        ++wrong;
    }
  assert.equal(wrong, 0, `${what}: device pixels not of their LCD pixel's colour`);
}

test("the screen on a phone and at fractional device pixel ratios", { skip }, async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const views = [
    { what: "a phone, 375 x 667 at 2", viewport: { width: 375, height: 667 }, deviceScaleFactor: 2,
      isMobile: true, hasTouch: true },
    { what: "a desktop at 1.25", viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1.25 },
    { what: "a desktop at 1.5", viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1.5 },
    { what: "a desktop zoomed to 110 %", viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1.1 },
  ];
  for (const view of views) {
    await t.test(view.what, async () => {
      const context = await browser.newContext(view);
      t.after(() => context.close());
      const { page, problems } = await openPage(context);
      await restarted(page);
      await page.click('#keys button[data-key="Down"]');
      await waitIdle(page);
      const fits = await page.evaluate(() => {
        const r = document.getElementById("screen").getBoundingClientRect();
        const keys = [...document.querySelectorAll("#keys button")].map((b) => b.getBoundingClientRect());
        return { left: r.left, right: r.right, width: innerWidth, scrolls: document.documentElement.scrollWidth,
                 shortest: Math.min(...keys.map((k) => k.height)), narrowest: Math.min(...keys.map((k) => k.width)) };
      });
      assert.ok(fits.left >= 0 && fits.right <= fits.width, `the screen fits: ${JSON.stringify(fits)}`);
      assert.ok(fits.scrolls <= fits.width, `no sideways scroll: ${JSON.stringify(fits)}`);
      assert.ok(fits.shortest >= 44 && fits.narrowest >= 44, `keys of 44 px: ${JSON.stringify(fits)}`);
      await assertCrisp(page, view.what);
      assert.deepEqual(problems, []);
    });
  }
});
