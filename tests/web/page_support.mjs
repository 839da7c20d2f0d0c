// What the page's browser tests share: the page and the native program they are checked
// against, Debian's chromium through playwright-core, drives packed by the native program,
// native runs, and the page's own state read back.
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import zlib from "node:zlib";

export const pagePath = process.env.GLYFKEEP_PAGE;
export const native = process.env.GLYFKEEP_NATIVE;
const browserPath = process.env.GLYFKEEP_CHROMIUM || "/usr/bin/chromium";
const missing = !pagePath || !fs.existsSync(pagePath) ? `no page at ${pagePath}`
              : !native || !fs.existsSync(native) ? `no native program at ${native}`
              : !fs.existsSync(browserPath) ? `no chromium at ${browserPath}` : null;

export let chromium = null;
try {
  ({ chromium } = await import("playwright-core"));
} catch {
  // reported as the skip below
}
export const skip = missing || (!chromium && "playwright-core is not installed (npm ci in tests/web)");

export const work = fs.mkdtempSync(path.join(os.tmpdir(), "glyfkeep-page-"));
process.on("exit", () => fs.rmSync(work, { recursive: true, force: true }));

// A drive with an APPMGR.DAT packed from a manifest, or given bytes.
export function drive(name, { manifest, bytes }) {
  const root = path.join(work, name);
  fs.mkdirSync(path.join(root, "_DAT"), { recursive: true });
  const appmgr = path.join(root, "_DAT", "APPMGR.DAT");
  if (manifest) {
    fs.writeFileSync(path.join(root, "apps.manifest"), manifest);
    execFileSync(native, ["pack", path.join(root, "apps.manifest"), "-o", appmgr]);
  } else {
    fs.writeFileSync(appmgr, bytes);
  }
  return root;
}

// The native run: its screenshot's bits (a P4 raster of 640 x 200) and the saved icon.
export function runNative(root, model, keys) {
  const shot = path.join(root, "native.pbm");
  spawnSync(native, ["--drive-c", root, "--model", String(model), "--keys", keys,
                     "--screenshot", shot, "--quiet"]);
  const pbm = fs.readFileSync(shot);
  const saved = path.join(root, "_DAT", "SAVED.ICN");
  return { bits: pbm.subarray(pbm.length - 16000), saved: fs.existsSync(saved) ? fs.readFileSync(saved) : null };
}

export async function openPage(browser) {
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(String(error)));
  page.on("request", (request) => {
    if (!request.url().startsWith("file:") && !request.url().startsWith("data:") &&
        !request.url().startsWith("blob:"))
      problems.push("a request: " + request.url());
  });
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForFunction(() => window.glyfkeepPage && window.glyfkeepPage.frames > 0);
  return { page, problems };
}

export async function waitIdle(page) {
  // Until the frames stop coming and the program waits for a key, or the run has ended.
  let last = -1;
  for (let i = 0; i < 100; ++i) {
    const now = await page.evaluate(() => [window.glyfkeepPage.frames,
      window.glyfkeepPage.running, !!window.glyfkeepPage.wake]);
    if (now[0] === last && (!now[1] || now[2])) return;
    last = now[0];
    await page.waitForTimeout(30);
  }
}

export async function screenBits(page) {
  return Buffer.from(await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, 640, 200).data;
    const bits = new Array(16000).fill(0);
    for (let i = 0; i < 640 * 200; ++i)
      if (data[i * 4] < 0x80) bits[(i / 640 | 0) * 80 + ((i % 640) >> 3)] |= 0x80 >> (i % 8); // ink is the dark one
    return bits;
  }));
}

export async function runInPage(page, root, model, keys) {
  if (model !== 200) {
    await page.selectOption("#model", String(model));
  }
  await downloadOffered(page); // what the last run saved, kept before this file replaces it
  await page.setInputFiles("#file", path.join(root, "_DAT", "APPMGR.DAT"));
  await page.waitForFunction(() => (window.glyfkeepPage.running && window.glyfkeepPage.wake) ||
                                   window.glyfkeepPage.status !== undefined);
  await waitIdle(page);
  for (const key of keys.split(" ").filter(Boolean)) {
    await page.evaluate((name) => { document.getElementById("screen").focus(); }, key);
    await page.click(`#keys button[data-key="${key}"]`);
    await waitIdle(page);
  }
  await waitIdle(page);
  const got = await page.evaluate(() => ({
    saved: window.glyfkeepPage.saved ? Array.from(window.glyfkeepPage.saved) : null,
    status: document.getElementById("status").textContent,
    offered: !document.getElementById("result").classList.contains("hidden"),
  }));
  await downloadOffered(page);
  return got;
}

// The file a run saved, downloaded by its link as a user keeping it would: the next way out
// asks nothing about it.
export async function downloadOffered(page) {
  if (await page.evaluate(() => !!window.glyfkeepPage.undownloaded &&
                                !document.getElementById("result").classList.contains("hidden")))
    await Promise.all([page.waitForEvent("download"), page.click("#download")]);
}

// After the run of number `after`: the next one waits for a key or has ended.
export async function nextRun(page, after) {
  await page.waitForFunction((n) => window.glyfkeepPage.run > n && !window.glyfkeepPage.starting &&
    (window.glyfkeepPage.wake || !window.glyfkeepPage.running), after);
  await waitIdle(page);
}

// A file of these bytes dropped on the page, as from a file manager.
export function dropFile(page, name, bytes) {
  return page.evaluate(([name, bytes]) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], name));
    document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true }));
  }, [name, Array.from(bytes)]);
}

// A picture the browser encodes (type: PNG, JPEG or WebP), white with the black rectangles of
// `dark` ([x, y, width, height] each); its bytes.
export async function encodedPicture(page, { width, height, type = "image/png", dark }) {
  return Buffer.from(await page.evaluate(({ width, height, type, dark }) => {
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext("2d");
    context.fillStyle = "#fff";
    context.fillRect(0, 0, width, height);
    context.fillStyle = "#000";
    for (const [x, y, w, h] of dark)
      context.fillRect(x, y, w, h);
    return canvas.toDataURL(type).split(",")[1];
  }, { width, height, type, dark }), "base64");
}

// Chromium as the tests start it: no first-run work, no background requests.
export function launch(options = {}) {
  const args = ["--disable-gpu", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--no-first-run", "--allow-file-access-from-files"];
  return chromium.launch({ executablePath: browserPath, args, ...options });
}

// A PNG as chromium and the workshop write them (8-bit RGB or RGBA, or a palette of 1 to 8
// bits a pixel; not interlaced), as rows of RGBA bytes.
export function decodePng(buffer) {
  let at = 8, width = 0, height = 0, channels = 0, depth = 8, palette = null;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at), type = buffer.toString("latin1", at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      depth = data[8];
      const kind = data[9];
      if (data[12] !== 0 || !((kind === 2 || kind === 6) && depth === 8 || kind === 3 && depth <= 8))
        throw new Error("a PNG of a kind this reader does not take");
      channels = kind === 6 ? 4 : kind === 2 ? 3 : 1;
    } else if (type === "PLTE") {
      palette = data;
    } else if (type === "IDAT") {
      idat.push(data);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = Math.ceil(width * channels * depth / 8), step = Math.max(1, channels * depth / 8);
  const rgba = Buffer.alloc(width * height * 4), line = Buffer.alloc(stride), last = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= step ? line[i - step] : 0, b = last[i], c = i >= step ? last[i - step] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[i] = (row[i] + predictor) & 0xFF;
    }
    for (let x = 0; x < width; ++x) {
      const out = (y * width + x) * 4;
      if (palette) {
        const bit = x * depth, index = (line[bit >> 3] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        palette.copy(rgba, out, index * 3, index * 3 + 3);
        rgba[out + 3] = 255;
      } else {
        line.copy(rgba, out, x * channels, x * channels + 3);
        rgba[out + 3] = channels === 4 ? line[x * channels + 3] : 255;
      }
    }
    line.copy(last);
  }
  return { width, height, rgba };
}

// What axe-core finds serious or critical on the page as it is now: "rule: elements" each.
export async function axeSeriousFindings(page) {
  const axe = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
  await page.addScriptTag({ content: fs.readFileSync(axe, "utf8") });
  return page.evaluate(async () => (await window.axe.run()).violations
    .filter((v) => v.impact === "serious" || v.impact === "critical")
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
}

// The screen's box (its place in the window, whose device pixels it must meet), the window's,
// how wide the page is, and the size of every visible control.
export function measureLayout(page) {
  return page.evaluate(() => {
    const box = document.getElementById("screen").getBoundingClientRect();
    const root = document.documentElement;
    const controls = [...document.querySelectorAll("button, select, input, a[href], [role=button]")]
      .filter((element) => element.checkVisibility() && !element.closest(".sr-only"))
      .map((element) => {
        const rect = element.getBoundingClientRect();
        return { what: element.id || element.textContent.trim() || element.outerHTML.slice(0, 40),
                 width: rect.width, height: rect.height };
      });
    return { left: box.left, top: box.top, width: box.width, height: box.height,
             ratio: devicePixelRatio, windowWidth: root.clientWidth, windowHeight: innerHeight,
             scrollWidth: root.scrollWidth, controls };
  });
}

// The controls of a measured layout that a finger could miss: under 44 CSS pixels either way.
export function smallTargets(layout) {
  return layout.controls.filter((c) => c.width < 44 || c.height < 44)
    .map((c) => `${c.what} ${c.width.toFixed(1)} x ${c.height.toFixed(1)}`);
}
