// The page's weight, its load, its keys (the picker's and the editor's) and its workshop,
// measured in Debian's chromium, beside the native launcher's figures for the picker's keys
// (its --stats host time per key).
//   node bench/web/page_bench.mjs [PAGE] [NATIVE]
//   (defaults: build-web/web/glyfkeep.html, build/glyfkeep; run from the repository)
import { chromium } from "../../tests/web/node_modules/playwright-core/index.mjs";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import zlib from "node:zlib";

const pagePath = path.resolve(process.argv[2] || "build-web/web/glyfkeep.html");
const native = path.resolve(process.argv[3] || "build/glyfkeep");
const keys = 200;
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const p95 = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length * 0.95)];

const html = fs.readFileSync(pagePath);
console.log(`page: ${html.length} bytes, ${zlib.gzipSync(html, { level: 9 }).length} gzipped`);

const browser = await chromium.launch({ executablePath: "/usr/bin/chromium",
  args: ["--disable-gpu", "--disable-background-networking", "--no-first-run"] });
const loads = [];
for (let i = 0; i < 7; ++i) {
  const context = await browser.newContext(); // a fresh load each time
  const page = await context.newPage();
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForFunction(() => window.glyfkeepPage && window.glyfkeepPage.frames > 0);
  loads.push(await page.evaluate(() => window.glyfkeepPage.frameTimes[0]));
  await context.close();
}
console.log(`navigation to the picker on screen: median ${median(loads).toFixed(1)} ms ` +
            `(7 fresh loads: ${loads.map((t) => t.toFixed(0)).join(", ")})`);

const page = await browser.newPage();
await page.goto(pathToFileURL(pagePath).href);
await page.waitForFunction(() => window.glyfkeepPage.frames > 0 && window.glyfkeepPage.wake);
// Each key's time from its event to the next frame on the canvas, the keys pressed by turns.
async function keyTimes(page, first, second) {
  await page.focus("#screen");
  const times = [];
  for (let i = 0; i < keys; ++i) {
    const frames = await page.evaluate(() => window.glyfkeepPage.frames);
    await page.keyboard.press(i % 2 ? second : first);
    await page.waitForFunction((n) => window.glyfkeepPage.frames > n, frames);
    times.push(await page.evaluate(() => {
      const p = window.glyfkeepPage;
      return p.frameTimes[p.frameTimes.length - 1] - p.keyTimes[p.keyTimes.length - 1];
    }));
  }
  return times;
}
const perKey = await keyTimes(page, "ArrowDown", "ArrowUp");
// The workshop: its reading of the file (the list, the icons, the sheet, from an instance of
// its own once the picker's first screen is up), and the downloads' making, on the sample
// drive.
const made = await page.evaluate(() => {
  const time = (make) => { const t = performance.now(); make(); return performance.now() - t; };
  return { read: window.glyfkeepWorkshop.readMs, zip: time(iconsZip), sheet: time(sheetPng) };
});
// The editor's keys: a new icon, the cursor moved Right and Left.
await page.click("#editor-toggle");
await page.waitForFunction(() => window.glyfkeepPage.program.mode === "editor" && window.glyfkeepPage.wake);
const editorKeys = await keyTimes(page, "ArrowRight", "ArrowLeft");
await browser.close();
console.log(`editor, key event to the next frame (${keys} keys Right/Left): ` +
            `median ${median(editorKeys).toFixed(2)} ms, p95 ${p95(editorKeys).toFixed(2)} ms`);
console.log(`workshop: the file read and listed in ${made.read.toFixed(1)} ms; ` +
            `the zip of all icons made in ${made.zip.toFixed(1)} ms, the contact sheet in ${made.sheet.toFixed(1)} ms`);
console.log(`page, key event to the next frame on the canvas (${keys} keys Down/Up): ` +
            `median ${median(perKey).toFixed(2)} ms, p95 ${p95(perKey).toFixed(2)} ms`);

// The native launcher, the same keys on the same drive: the host's time per key.
const work = fs.mkdtempSync(path.join(os.tmpdir(), "glyfkeep-bench-"));
fs.cpSync("sample/drive-c", path.join(work, "drive"), { recursive: true });
const script = Array.from({ length: keys }, (_, i) => (i % 2 ? "Up" : "Down")).join(" ") + " Esc";
try {
  execFileSync(native, ["--drive-c", path.join(work, "drive"), "--keys", script, "--stats",
                        path.join(work, "stats.jsonl"), "--quiet"]);
} catch { /* status 0 expected; the figures say the rest */ }
const hostUs = fs.readFileSync(path.join(work, "stats.jsonl"), "utf8").split("\n")
  .filter((l) => l.includes('"key": "5000"') || l.includes('"key": "4800"'))
  .map((l) => JSON.parse(l).host_us / 1000);
fs.rmSync(work, { recursive: true, force: true });
console.log(`native launcher, host time per key (the same keys): median ${median(hostUs).toFixed(3)} ms, ` +
            `p95 ${p95(hostUs).toFixed(3)} ms`);
