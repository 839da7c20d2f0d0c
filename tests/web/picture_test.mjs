// "Open a picture" in a real browser: a 44 x 32 two-colour picture gives the very bytes that
// the native `glyfkeep convert` makes of it; other sizes are fitted with their shape kept
// and centred, into the very bytes convert fits them into by each method; a picture of many greys is made two-colour by the method chosen; every kind
// of picture a browser decodes is taken, and a file that is none is refused with a line.
//   GLYFKEEP_PAGE=build-web/web/glyfkeep.html GLYFKEEP_NATIVE=build/glyfkeep node --test
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { native, skip, work, openPage, launch } from "./page_support.mjs";

// A picture drawn in the page (fill: a function of (x, y) to a CSS colour), as a file of the
// given type, written where node can hand it to the page.
async function drawn(page, name, width, height, type, fill) {
  const data = await page.evaluate(({ width, height, type, fill }) => {
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext("2d");
    const colour = new Function("x", "y", fill);
    for (let y = 0; y < height; ++y)
      for (let x = 0; x < width; ++x) {
        context.fillStyle = colour(x, y);
        context.fillRect(x, y, 1, 1);
      }
    return canvas.toDataURL(type, 1).split(",")[1];
  }, { width, height, type, fill });
  const file = path.join(work, name);
  fs.writeFileSync(file, Buffer.from(data, "base64"));
  return file;
}

async function convert(page, file, method = "threshold") {
  await page.selectOption("#method", method);
  await page.evaluate(() => { window.glyfkeepPicture.icon = null; });
  await page.setInputFiles("#picture", file);
  await page.waitForFunction(() => window.glyfkeepPicture.icon ||
    /refused|cannot|not a picture/.test(document.getElementById("picture-status").textContent));
  return page.evaluate(() => ({
    icon: window.glyfkeepPicture.icon ? Array.from(window.glyfkeepPicture.icon) : null,
    status: document.getElementById("picture-status").textContent,
    download: document.getElementById("picture-download").getAttribute("download"),
    shown: (() => { // the 1:1 canvas, ink where dark
      const data = document.getElementById("picture-icon").getContext("2d").getImageData(0, 0, 44, 32).data;
      return Array.from({ length: 44 * 32 }, (_, i) => data[i * 4] < 0x80 ? 1 : 0);
    })(),
  }));
}
const inkAt = (icon, x, y) => (icon[8 + y * 6 + (x >> 3)] >> (7 - (x & 7))) & 1;
const inkCount = (icon) => icon.slice(8).reduce((n, b) => n + b.toString(2).split("1").length - 1, 0);

test("a picture to an icon", { skip }, async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const { page, problems } = await openPage(browser);

  await t.test("a 44 x 32 two-colour picture gives the bytes that glyfkeep convert makes", async () => {
    const pictures = [
      ["dice.png", "return (x * 7 + y * 3) % 5 < 2 ? '#000' : '#fff'"],
      ["tinted.png", "return (x ^ y) & 4 ? 'rgb(20, 40, 160)' : 'rgb(230, 200, 40)'"], // two colours, neither black nor white
      ["close.png", "return x < 22 ? 'rgb(90, 90, 90)' : 'rgb(40, 40, 40)'"], // both dark: the darker is ink
    ];
    for (const [name, fill] of pictures) {
      const file = await drawn(page, name, 44, 32, "image/png", fill);
      const icn = path.join(work, name.replace(".png", ".ICN"));
      fs.rmSync(icn, { force: true });
      execFileSync(native, ["convert", file, icn]);
      for (const method of ["threshold", "ordered", "diffusion"]) {
        const got = await convert(page, file, method);
        assert.deepEqual(Buffer.from(got.icon), fs.readFileSync(icn), `${name} by ${method}`);
      }
      const got = await convert(page, file);
      assert.equal(got.download, name.replace(".png", "").toUpperCase() + ".ICN");
      assert.match(got.status, /two colours, the darker is ink/);
      const icon = got.icon;
      assert.deepEqual(got.shown, Array.from({ length: 44 * 32 }, (_, i) => inkAt(icon, i % 44, i / 44 | 0)),
                       "the 1:1 view shows the icon");
    }
  });

  await t.test("another size is fitted, its shape kept and centred", async () => {
    const cases = [
      // name, width, height, the ink rectangle expected [x0, y0, x1, y1)
      ["wide.png", 88, 32, [0, 8, 44, 24]],   // halved: 44 x 16, centred down
      ["tall.png", 20, 64, [17, 0, 27, 32]],  // halved: 10 x 32, centred across
      ["small.png", 10, 8, [2, 0, 42, 32]],   // enlarged 4 times: 40 x 32
    ];
    for (const [name, width, height, [x0, y0, x1, y1]] of cases) {
      const got = await convert(page, await drawn(page, name, width, height, "image/png", "return '#000'"));
      for (let y = 0; y < 32; ++y)
        for (let x = 0; x < 44; ++x)
          assert.equal(inkAt(got.icon, x, y), x >= x0 && x < x1 && y >= y0 && y < y1 ? 1 : 0, `${name} at ${x},${y}`);
      assert.equal(got.icon[8 + 5] & 0x0F, 0, "padding bits clear");
    }
  });

  await t.test("a picture of another size gives the icon glyfkeep convert fits it into, by every method", async () => {
    const pictures = [
      ["photo.png", 90, 70, "const v = (x * 5 + y * 3) % 256; return `rgb(${v},${255 - v},${(x * y) % 256})`"],
      ["dots.png", 13, 7, "return (x + y) % 3 ? 'rgb(200, 30, 30)' : 'rgba(0, 0, 0, 0.5)'"],
    ];
    for (const [name, width, height, fill] of pictures) {
      const file = await drawn(page, name, width, height, "image/png", fill);
      for (const method of ["threshold", "ordered", "diffusion"]) {
        const icn = path.join(work, name.replace(".png", `-${method}.ICN`));
        fs.rmSync(icn, { force: true });
        execFileSync(native, ["convert", file, icn, "--method", method]);
        const got = await convert(page, file, method);
        assert.deepEqual(Buffer.from(got.icon), fs.readFileSync(icn), `${name} by ${method}`);
      }
    }
  });

  await t.test("a picture of many greys by threshold, ordered dithering and error diffusion", async () => {
    const file = await drawn(page, "ramp.png", 44, 32, "image/png",
                             "const v = Math.round(x * 255 / 43); return `rgb(${v},${v},${v})`");
    const by = {};
    for (const method of ["threshold", "ordered", "diffusion"])
      by[method] = (await convert(page, file, method)).icon;
    // The threshold: every pixel darker than 128 is ink, so whole columns on the left.
    for (let x = 0; x < 44; ++x)
      assert.equal(inkAt(by.threshold, x, 5), Math.round(x * 255 / 43) < 128 ? 1 : 0, `column ${x}`);
    // Dithering: ink thins out from left to right, about half of it in all.
    for (const method of ["ordered", "diffusion"]) {
      const left = [0, 1, 2, 3].reduce((n, x) => n + [...Array(32).keys()].reduce((m, y) => m + inkAt(by[method], x, y), 0), 0);
      const right = [40, 41, 42, 43].reduce((n, x) => n + [...Array(32).keys()].reduce((m, y) => m + inkAt(by[method], x, y), 0), 0);
      assert.ok(left > 100 && right < 28, `${method}: ${left} ink on the left, ${right} on the right`);
      const all = inkCount(by[method]);
      assert.ok(Math.abs(all - 704) < 80, `${method}: ${all} of 1408 pixels ink`);
    }
    assert.notDeepEqual(by.ordered, by.diffusion);
    assert.notDeepEqual(by.ordered, by.threshold);
    // The threshold's own setting moves the cut.
    await page.selectOption("#method", "threshold");
    await page.fill("#threshold", "64");
    const darker = await page.evaluate(() => Array.from(window.glyfkeepPicture.icon));
    assert.ok(inkCount(darker) < inkCount(by.threshold), "a lower threshold, less ink");
    await page.fill("#threshold", "128");
  });

  await t.test("every kind of picture a browser decodes, transparent pixels as paper", async () => {
    const bmp = (() => { // 2 x 2, 24-bit, bottom-up: black, white / white, black
      const b = Buffer.alloc(54 + 16);
      b.write("BM", 0); b.writeUInt32LE(b.length, 2); b.writeUInt32LE(54, 10);
      b.writeUInt32LE(40, 14); b.writeInt32LE(2, 18); b.writeInt32LE(2, 22); b.writeUInt16LE(1, 26);
      b.writeUInt16LE(24, 28); b.writeUInt32LE(16, 34);
      Buffer.from([255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0]).copy(b, 54);
      return b;
    })();
    // A 1 x 1 GIF of one black pixel.
    const gif = Buffer.from("R0lGODlhAQABAIAAAAAAAP///ywAAAAAAQABAAACAkQBADs=", "base64");
    fs.writeFileSync(path.join(work, "two.bmp"), bmp);
    fs.writeFileSync(path.join(work, "dot.gif"), gif);
    const files = [
      [path.join(work, "two.bmp"), 32 * 32 / 2], // enlarged 16 times
      [path.join(work, "dot.gif"), 32 * 32], // enlarged 32 times
      [await drawn(page, "photo.jpg", 44, 32, "image/jpeg", "return x < 22 ? '#000' : '#fff'"), 22 * 32],
      [await drawn(page, "photo.webp", 44, 32, "image/webp", "return x < 22 ? '#000' : '#fff'"), 22 * 32],
      [await drawn(page, "clear.png", 44, 32, "image/png", "return x < 11 ? '#000' : 'rgba(0, 0, 0, 0)'"), 11 * 32],
    ];
    for (const [file, ink] of files) {
      const got = await convert(page, file);
      assert.ok(got.icon, `${path.basename(file)}: ${got.status}`);
      assert.ok(Math.abs(inkCount(got.icon) - ink) <= 32, `${path.basename(file)}: ${inkCount(got.icon)} ink, about ${ink} expected`);
    }
    fs.writeFileSync(path.join(work, "notes.png"), "not a picture at all");
    const refused = await convert(page, path.join(work, "notes.png"));
    assert.equal(refused.icon, null);
    assert.match(refused.status, /notes\.png is not a picture this browser can read/);
    assert.ok(await page.locator("#picture-result").isHidden(), "nothing offered for it");
  });

  await t.test("no exception and no request", () => assert.deepEqual(problems, []));
});
