// A program on the generic page (the example greeter) against the same program on the
// launcher: the same keys, typed on the keyboard (Alt with a hot key of the open box among
// them) or given by the page's buttons, leave the same screen pixel for pixel and the same
// outcome line, and the screen is said in words; "Run again" starts afresh; the page asks
// the network for nothing.
//   GLYFKEEP_PAGE=build-web/web/greeter.html GLYFKEEP_NATIVE=build/tests/greeter node --test
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { native, skip, work, openPage, launch, waitIdle, screenBits, measureLayout, smallTargets } from "./page_support.mjs";

// The native run of a key script: the screen of its last wait (or of its end) and its line.
function runNative(keys) {
  const root = fs.mkdtempSync(path.join(work, "drive-"));
  const shot = path.join(root, "native.pbm");
  spawnSync(native, ["--drive-c", root, "--keys", keys, "--screenshot", shot, "--quiet"]);
  const pbm = fs.readFileSync(shot);
  const run = spawnSync(native, ["--drive-c", root, "--keys", keys]);
  return { bits: pbm.subarray(pbm.length - 16000), line: run.stderr.toString().trim() };
}

// Each case: the key script, and the same keys for the page, each "type:TEXT" on the
// keyboard, "press:KEY" (playwright's name) on the keyboard, "button:KEY" on the page, or
// "click:X,Y" by the mouse on the screen at that LCD pixel.
const CASES = [
  { name: "a name and Enter greets", keys: '"Ada" Enter Enter',
    page: ["type:Ada", "press:Enter", "button:Enter"], line: "greeter: greeted Ada" },
  { name: "waiting on the greeting box", keys: '"Ada" Enter', page: ["type:Ada", "press:Enter"],
    words: "Greeter | Hello, Ada! | OK. Focus: OK." },
  { name: "the name being typed, in words", keys: '"Ad"', page: ["type:Ad"],
    words: "Greeter | Hello from the palmtop. | Your name: Ad | Greet Quit. Focus: the input line." },
  { name: "Esc quits without a greeting", keys: "Esc", page: ["press:Escape"],
    line: "greeter: no greeting from the palmtop" },
  { name: "Alt+G, the box's hot key, greets from the input line", keys: '"Ada" Alt+G',
    page: ["type:Ada", "press:Alt+KeyG"], words: "Greeter | Hello, Ada! | OK. Focus: OK." },
  { name: "a name edited, Tab to Greet and Enter", keys: '"Bo" Backspace Tab Enter Enter',
    page: ["type:Bo", "button:Backspace", "button:Tab", "press:Enter", "button:Enter"],
    line: "greeter: greeted B" },
  { name: "Greet clicked on the screen", keys: '"Ada" Click@292,119 Enter',
    page: ["type:Ada", "click:292,119", "press:Enter"], line: "greeter: greeted Ada" },
];

test("the greeter's page against the native greeter", { skip }, async (t) => {
  const browser = await launch();
  try {
    const { page, problems } = await openPage(browser);
    for (const each of CASES) {
      await t.test(each.name, async () => {
        await page.click("#again");
        await page.waitForFunction(() => window.glyfkeepPage.running && window.glyfkeepPage.wake);
        await waitIdle(page);
        for (const step of each.page) {
          const [how, what] = step.split(":");
          if (how === "button") {
            await page.click(`#keys button[data-key="${what}"]`);
          } else if (how === "click") {
            // The middle of that LCD pixel on the screen, through the canvas's scale.
            const [x, y] = what.split(",").map(Number);
            const box = await page.locator("#screen").boundingBox();
            await page.mouse.click(box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 200);
          } else {
            await page.focus("#screen");
            await (how === "type" ? page.keyboard.type(what) : page.keyboard.press(what));
          }
          await waitIdle(page);
        }
        const expected = runNative(each.keys);
        if (each.line)
          assert.equal(expected.line, each.line); // the native run ended as the case says
        assert.ok(Buffer.from(await screenBits(page)).equals(expected.bits), "the screens differ");
        const status = await page.evaluate(() => document.getElementById("status").textContent);
        assert.equal(status, each.line || "");
        // The screen in words for screen readers, as the page says it at this wait.
        if (each.words)
          assert.equal(await page.textContent("#screen-text"), each.words);
      });
    }
    // Shift+Esc leaves the screen for the page's own controls.
    await page.focus("#screen");
    await page.keyboard.press("Shift+Escape");
    assert.equal(await page.evaluate(() => document.activeElement.id), "again");
    assert.deepEqual(problems, []);

    // On a phone on its side: the screen across the whole width at whole device pixels, its
    // full-screen button, nothing wider than the window, every control big enough for a finger.
    await t.test("on a phone", async () => {
      const context = await browser.newContext({ viewport: { width: 667, height: 375 }, deviceScaleFactor: 2,
                                                 isMobile: true, hasTouch: true });
      const { page: phone } = await openPage(context);
      await waitIdle(phone);
      for (const whole of [false, true]) {
        if (whole) {
          await phone.tap("#whole-screen");
          await phone.waitForFunction(() => document.getElementById("stage").classList.contains("whole"));
        }
        const at = await measureLayout(phone);
        assert.equal(at.width * at.ratio, 1334, `the screen ${at.width} wide (full screen: ${whole})`);
        assert.equal(at.height * at.ratio, 417); // 1334 x 200 / 640, the nearest whole pixel
        assert.ok(at.scrollWidth <= at.windowWidth, `the page ${at.scrollWidth} wide`);
        assert.deepEqual(smallTargets(at), []);
      }
      await context.close();
    });
  } finally {
    await browser.close();
  }
});
