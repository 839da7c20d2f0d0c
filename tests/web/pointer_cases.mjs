// The pointer in the page against the native program, for pointer_test.mjs (the picker) and
// pointer_editor_test.mjs (the editor): playwright's mouse, and touches on a phone, on the
// page's screen, and the same pointer words in a native key script (Click@X,Y and the rest, at
// the LCD pixels the page's place maps to through the canvas's scale) leave the same screen
// pixel for pixel and save the same bytes; the host's pointer shows over the screen, and the
// LCD draws none.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { native, skip, work, openPage, launch, waitIdle, screenBits } from "./page_support.mjs";

const sample = path.resolve(import.meta.dirname, "../../sample/drive-c/_DAT/APPMGR.DAT");

// A native run of a key script on a fresh copy of the sample drive: the screen of its last
// wait and what it saved (the picker's SAVED.ICN, the editor's new ICON01.ICN).
function runNative(program, keys) {
  const root = fs.mkdtempSync(path.join(work, "drive-"));
  fs.mkdirSync(path.join(root, "_DAT"));
  fs.copyFileSync(sample, path.join(root, "_DAT", "APPMGR.DAT"));
  const shot = path.join(root, "native.pbm");
  const run = spawnSync(native, [...(program === "editor" ? ["edit"] : []), "--drive-c", root, "--keys", keys,
                                 "--screenshot", shot, "--quiet"]);
  assert.ok(fs.existsSync(shot), `the native run of "${keys}" left no screen: ${run.stderr}`);
  const pbm = fs.readFileSync(shot);
  const saved = path.join(root, "_DAT", program === "editor" ? "ICON01.ICN" : "SAVED.ICN");
  return { bits: pbm.subarray(pbm.length - 16000), saved: fs.existsSync(saved) ? fs.readFileSync(saved) : null };
}

// Where the page's pointer goes for an LCD pixel: the middle of that pixel on the screen, in
// whole CSS pixels (as a real pointer's place comes), and the LCD pixel that place maps to
// through the canvas's own box, which the native script is given.
export async function placeOf(page, x, y) {
  const box = await page.evaluate(() => {
    const screen = document.getElementById("screen");
    screen.scrollIntoView({ block: "nearest" });
    const r = screen.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const cssX = Math.round(box.left + (x + 0.5) * box.width / 640);
  const cssY = Math.round(box.top + (y + 0.5) * box.height / 200);
  const lcd = (at, from, size, count) => Math.min(count - 1, Math.max(0, Math.floor((at - from) * count / size)));
  return { cssX, cssY, x: lcd(cssX, box.left, box.width, 640), y: lcd(cssY, box.top, box.height, 200) };
}

// A touch by the browser's own touch input (playwright's touchscreen has only tap).
async function touch(session, type, at) {
  await session.send("Input.dispatchTouchEvent",
                     { type, touchPoints: type === "touchEnd" ? [] : [{ x: at.cssX, y: at.cssY }] });
}

// Each step is a pointer word with its LCD place, or a key given by the page's button; by
// mouse or by touch (a touch is the left button: Click, Press, Move and Release). A drag
// that leaves the screen (Move past its edge) goes on along the edge.
const CASES = [
  { name: "the picker: an application clicked, then OK", program: "picker",
    steps: ["Click 250 67", "Click 415 135"], saves: true },
  { name: "the picker: a double click on an application", program: "picker", steps: ["DoubleClick 250 78"],
    saves: true },
  { name: "the picker: keys and the pointer mixed", program: "picker", steps: ["key Down", "key Down", "Click 415 135"],
    saves: true },
  { name: "the picker: the right button on Cancel", program: "picker", steps: ["RightClick 415 165"] },
  { name: "the picker by touch", program: "picker", steps: ["Click 250 89", "Click 415 135"], touch: true, saves: true },
  { name: "the editor: a drag, a right click", program: "editor",
    steps: ["Press 20 20", "Move 60 40", "Move 100 60", "Move 100 230", "Release 100 60", "RightClick 60 40"],
    draws: true },
  { name: "the editor: a touch drag", program: "editor", touch: true,
    steps: ["Press 30 30", "Move 50 35", "Move 90 90", "Release 90 90"], draws: true },
];

async function startProgram(page, program) {
  const frames = await page.evaluate(() => window.glyfkeepPage.frames);
  if (program === "editor") {
    if (await page.evaluate(() => window.glyfkeepPage.program.mode !== "editor"))
      await page.click("#editor-toggle");
    else
      await page.click("#editor-new");
  } else {
    if (await page.evaluate(() => window.glyfkeepPage.program.mode !== "picker"))
      await page.click("#editor-toggle");
    else
      await page.click("#again");
  }
  if (await page.isVisible("#ask[open]"))
    await page.click("#ask-leave"); // the last case's drawing, left unsaved
  await page.waitForFunction((n) => window.glyfkeepPage.frames > n && window.glyfkeepPage.wake, frames);
  await waitIdle(page);
}

async function play(page, session, steps, touchIt) {
  const words = [];
  for (const step of steps) {
    const [what, a, b] = step.split(" ");
    if (what === "key") {
      await page.click(`#${await page.evaluate(() => window.glyfkeepPage.program.mode === "editor" ? "editor-keys" : "keys")} button[data-key="${a}"]`);
      words.push(a);
      await waitIdle(page);
      continue;
    }
    const at = await placeOf(page, Number(a), Number(b));
    words.push(`${what}@${at.x},${at.y}`);
    if (touchIt) {
      const each = { Click: ["touchStart", "touchEnd"], Press: ["touchStart"], Move: ["touchMove"], Release: ["touchEnd"] }[what];
      for (const type of each)
        await touch(session, type, at);
    } else if (what === "DoubleClick") {
      await page.mouse.dblclick(at.cssX, at.cssY);
    } else if (what === "Click" || what === "RightClick") {
      await page.mouse.click(at.cssX, at.cssY, { button: what === "Click" ? "left" : "right" });
    } else {
      await page.mouse.move(at.cssX, at.cssY);
      if (what === "Press") await page.mouse.down();
      if (what === "Release") await page.mouse.up();
    }
    await waitIdle(page);
    // Two clicks of a script are a second apart; the page's run on the user's time: clicks
    // as far apart, so that none makes a double click the script does not have.
    if (what !== "Move" && what !== "Press")
      await page.waitForTimeout(600);
  }
  return words.join(" ");
}

// The cases of one program ("picker", "editor") as a test of this name.
export function pointerTest(name, program) {
test(name, { skip }, async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const views = {
    mouse: { viewport: { width: 1280, height: 720 } },
    touch: { viewport: { width: 667, height: 375 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  };
  for (const [how, view] of Object.entries(views)) {
    const context = await browser.newContext(view);
    t.after(() => context.close());
    const { page, problems } = await openPage(context);
    const session = await context.newCDPSession(page);
    for (const c of CASES.filter((each) => each.program === program && !!each.touch === (how === "touch"))) {
      await t.test(c.name, async (step) => {
        await startProgram(page, c.program);
        assert.deepEqual(await page.evaluate(() => [window.glyfkeepPage.pointerShown,
                                                    document.getElementById("screen").style.cursor]),
                         [true, ""], "the program shows the mouse's pointer: the host's shows over the screen");
        const words = await play(page, session, c.steps, c.touch);
        const expected = runNative(c.program, words);
        // Where the native program itself does nothing with these words, a match would
        // prove nothing: the case says so, skipped.
        if (c.draws && expected.bits.equals(runNative(c.program, "").bits)) {
          step.skip(`the native ${c.program} draws nothing for ${words}`);
          return;
        }
        assert.deepEqual(await screenBits(page), expected.bits, `the screen after ${words}`);
        // What the page's palmtop wrote to its drive, offered once the run ends.
        const got = await page.evaluate(() => {
          const fs = window.glyfkeepPage.module.FS, where = "/drive/_DAT/SAVED.ICN";
          return window.glyfkeepPage.program.mode === "picker" && fs.analyzePath(where).exists
            ? Array.from(fs.readFile(where)) : null;
        });
        if (c.saves)
          assert.ok(expected.saved, `the native run of ${words} saved`);
        assert.deepEqual(got && Buffer.from(got), expected.saved, `the bytes saved after ${words}`);
        if (c.touch)
          assert.ok(await page.evaluate(() => window.glyfkeepPage.pointed.length > 0), "the touches reached the program");
      });
    }
    await t.test(`${how}: no exception and no request`, () => assert.deepEqual(problems, []));
  }
});
}
