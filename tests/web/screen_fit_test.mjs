// The page on a desktop window and on a phone, each way up (playwright's device emulation):
// the screen as large as the window allows, placed and sized at whole device pixels; on a
// phone it fills the width, and the full-screen button gives it the whole screen; the page
// never scrolls sideways, in the picker (with the workshop's long lines) or in the editor;
// every control a finger can reach is at least 44 CSS pixels each way.
//   GLYFKEEP_PAGE=build-web/web/glyfkeep.html GLYFKEEP_NATIVE=build/glyfkeep node --test
import { test } from "node:test";
import assert from "node:assert/strict";
import { skip, openPage, launch, waitIdle, measureLayout, smallTargets } from "./page_support.mjs";

const WINDOWS = [
  { name: "a desktop window", viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 },
  { name: "a zoomed desktop window", viewport: { width: 1024, height: 700 }, deviceScaleFactor: 1.25 },
  { name: "a phone upright", viewport: { width: 375, height: 667 }, deviceScaleFactor: 2,
    isMobile: true, hasTouch: true, phone: true },
  { name: "a phone on its side", viewport: { width: 667, height: 375 }, deviceScaleFactor: 2,
    isMobile: true, hasTouch: true, phone: true },
];

// The editor's grid cell, in LCD pixels (44 x 32 cells in its 227 x 166 box).
const CELL = 5;

const whole = (css, ratio) => Math.abs(css * ratio - Math.round(css * ratio)) < 0.02;

function checkScreen(at, window) {
  assert.ok(whole(at.width, at.ratio) && whole(at.height, at.ratio),
            `the screen's size ${at.width} x ${at.height} at whole device pixels`);
  assert.ok(whole(at.left, at.ratio) && whole(at.top, at.ratio),
            `the screen's place ${at.left}, ${at.top} at whole device pixels`);
  assert.ok(Math.abs(at.width / at.height - 640 / 200) < 0.02, `the LCD's shape: ${at.width} x ${at.height}`);
  assert.ok(at.left >= 0 && at.left + at.width <= at.windowWidth + 0.01, "the screen inside the window");
  if (window.phone)
    assert.ok(at.width >= at.windowWidth - 1 / at.ratio, `fills the phone's width: ${at.width} of ${at.windowWidth}`);
  else
    // As large as the window allows: within 60 CSS pixels of its width (the frame and the
    // margins), or as tall as the window leaves room for.
    assert.ok(at.width >= at.windowWidth - 60, `${at.width} wide in a ${at.windowWidth}-pixel window`);
}

function checkNoSideways(at, where) {
  assert.ok(at.scrollWidth <= at.windowWidth, `${where}: the page is ${at.scrollWidth} wide in ${at.windowWidth}`);
}

test("the screen fits the window, the page never scrolls sideways", { skip }, async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  for (const window of WINDOWS) {
    await t.test(window.name, async () => {
      const { name, phone, ...options } = window;
      const context = await browser.newContext(options);
      try {
        const { page, problems } = await openPage(context);
        await page.waitForSelector("#workshop-result:not(.hidden)");
        await waitIdle(page);
        const picker = await measureLayout(page);
        checkScreen(picker, window);
        checkNoSideways(picker, "the picker with the workshop's list");
        if (phone)
          assert.deepEqual(smallTargets(picker), [], "controls under 44 CSS pixels");

        await page.click("#editor-toggle");
        await page.waitForFunction(() => window.glyfkeepPage.program.mode === "editor" && window.glyfkeepPage.wake);
        await waitIdle(page);
        const editor = await measureLayout(page);
        checkScreen(editor, window);
        checkNoSideways(editor, "the editor");
        if (phone)
          assert.deepEqual(smallTargets(editor), [], "controls under 44 CSS pixels");
        if (phone) {
          // A cell at the most the phone's width allows: the LCD's 640 pixels across it.
          const cell = CELL * editor.width / 640;
          assert.ok(cell >= CELL * editor.windowWidth / 640 - 0.01, `a grid cell ${cell} CSS pixels`);
        }

        // The full-screen button: the screen as large as the whole screen lets it be, the
        // editor's keys still there; the button again, or the browser's own way out, ends it.
        await page.click("#whole-screen");
        await page.waitForFunction(() => document.getElementById("stage").classList.contains("whole"));
        const full = await measureLayout(page);
        checkScreen(full, window);
        checkNoSideways(full, "full screen");
        const limit = Math.min(full.windowWidth, full.windowHeight * 640 / 200);
        assert.ok(full.width >= limit - 1 && full.width <= limit + 0.01,
                  `full screen: ${full.width} x ${full.height} in ${full.windowWidth} x ${full.windowHeight}`);
        assert.ok(await page.isVisible('#editor-keys button[data-key="F2"]'), "the editor's keys in full screen");
        if (phone)
          assert.deepEqual(smallTargets(full), [], "controls under 44 CSS pixels");
        await page.click("#whole-screen");
        await page.waitForFunction(() => !document.getElementById("stage").classList.contains("whole"));
        // Leaving the browser's full screen resizes the window on its way back: the screen
        // is as it was once that has settled.
        await page.waitForFunction((width) => document.getElementById("screen").getBoundingClientRect().width === width,
                                   editor.width, { timeout: 3000 });
        checkScreen(await measureLayout(page), window);
        assert.deepEqual(problems, []);
      } finally {
        await context.close();
      }
    });
  }
});
