// The page's workshop in a real browser against the native workshop on the same files: the
// list's lines as `glyfkeep list` prints them, the zip of all icons (the names and .ICN bytes
// of `glyfkeep export --format icn`, the pixels of its PNG files), the contact sheet's
// pixels as `glyfkeep sheet` draws them, each icon alone, and a file the loader refuses.
//   GLYFKEEP_PAGE=build-web/web/glyfkeep.html GLYFKEEP_NATIVE=build/glyfkeep node --test
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { native, skip, work, drive, openPage, launch, waitIdle, decodePng } from "./page_support.mjs";

const sampleIcons = path.resolve(import.meta.dirname, "../../sample/icons");

// The native workshop in the drive's _DAT, on "APPMGR.DAT" as the page names the file.
function nativeWorkshop(root, model) {
  const at = path.join(root, "_DAT"), run = (args) =>
    execFileSync(native, [...args, "APPMGR.DAT", "--model", String(model), "--quiet"], { cwd: at });
  const exported = path.join(root, "exported");
  run(["export", "-o", exported, "--format", "icn"]);
  run(["export", "-o", exported, "--format", "png"]);
  run(["sheet", "-o", path.join(root, "sheet.png")]);
  return { listing: run(["list"]).toString(), exported, sheet: path.join(root, "sheet.png") };
}

async function download(page, selector, folder) {
  const [file] = await Promise.all([page.waitForEvent("download"), page.click(selector)]);
  const saved = path.join(folder, file.suggestedFilename());
  await file.saveAs(saved);
  return saved;
}

function samePixels(actual, expected, what) {
  const a = decodePng(fs.readFileSync(actual)), e = decodePng(fs.readFileSync(expected));
  assert.deepEqual([a.width, a.height], [e.width, e.height], what + ": size");
  assert.ok(a.rgba.equals(e.rgba), what + ": pixels");
}

test("the workshop in the page", { skip }, async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  const { page, problems } = await openPage(browser);

  const cases = [
    { what: "the sample drive", model: 200,
      bytes: fs.readFileSync(path.resolve(import.meta.dirname, "../../sample/drive-c/_DAT/APPMGR.DAT")) },
    // Names that need SafeFileName (blanks, code page 437, nothing but marks), a built-in
    // icon the 100LX shows differently, icon files of the user's own.
    { what: "odd names on the 100LX", model: 100,
      manifest: `&Caf\u00e9 au lait | C:\\CAFE.EXE | ${sampleIcons}/dice.icn\n` +
                `*** | | 8\n&Star  Gazer | | ${sampleIcons}/stars.icn\nDOS &Prompt | | 13\n` },
    { what: "an application without an icon", model: 200,
      bytes: (() => { const b = Buffer.alloc(4374); b[2] = 1; b.writeInt16LE(-3, 4); b.write("Lost", 14); return b; })() },
  ];
  for (const c of cases) {
    await t.test(c.what, async () => {
      const root = drive("workshop_" + c.what.replaceAll(" ", "_"), c);
      const expected = nativeWorkshop(root, c.model);
      await page.selectOption("#model", String(c.model));
      await page.evaluate(() => { window.glyfkeepWorkshop.shown = false; });
      await page.setInputFiles("#file", path.join(root, "_DAT", "APPMGR.DAT"));
      await page.waitForFunction(() => window.glyfkeepWorkshop.shown);
      await waitIdle(page);
      assert.equal(await page.evaluate(() => window.glyfkeepWorkshop.listing), expected.listing.toString());
      // The lines shown are list's, one per application.
      const shown = await page.evaluate(() => [document.getElementById("workshop-header").textContent,
        ...[...document.querySelectorAll("#workshop-list code")].map((line) => line.textContent)]);
      assert.deepEqual(shown, expected.listing.trimEnd().split("\n"));

      const folder = path.join(root, "downloads");
      fs.mkdirSync(folder);
      const names = fs.readdirSync(expected.exported).sort();
      // Nothing to zip: the button says so by being off; the sheet still shows the entries.
      assert.equal(await page.evaluate(() => document.getElementById("workshop-zip").disabled), names.length === 0);
      const sheet = await download(page, "#workshop-sheet", folder);
      assert.equal(path.basename(sheet), "APPMGR-sheet.png");
      samePixels(sheet, expected.sheet, "the contact sheet");
      if (names.length === 0)
        return;

      const zip = await download(page, "#workshop-zip", folder);
      assert.equal(path.basename(zip), "APPMGR-icons.zip");
      const unzipped = path.join(folder, "unzipped");
      execFileSync("python3", ["-c", "import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])", zip, unzipped]);
      assert.deepEqual(fs.readdirSync(unzipped).sort(), names);
      for (const name of names)
        if (name.endsWith(".icn"))
          assert.ok(fs.readFileSync(path.join(unzipped, name)).equals(fs.readFileSync(path.join(expected.exported, name))), name);
        else
          samePixels(path.join(unzipped, name), path.join(expected.exported, name), name);

      // Each icon alone, from its line of the list: the first application with an icon.
      const alone = await page.evaluate(() => [...document.querySelectorAll("#workshop-list button")]
        .slice(0, 2).map((button) => button.textContent));
      for (const [i, name] of alone.entries()) {
        const file = await download(page, `#workshop-list button >> nth=${i}`, folder);
        assert.equal(path.basename(file), name);
        if (name.endsWith(".icn"))
          assert.ok(fs.readFileSync(file).equals(fs.readFileSync(path.join(expected.exported, name))), name);
        else
          samePixels(file, path.join(expected.exported, name), name);
      }
    });
  }

  await t.test("a file the loader refuses is listed by no one and offers nothing", async () => {
    const root = drive("workshop_refused", { bytes: Buffer.alloc(100, 0x41) });
    await page.evaluate(() => { window.glyfkeepWorkshop.shown = false; });
    await page.setInputFiles("#file", path.join(root, "_DAT", "APPMGR.DAT"));
    await page.waitForFunction(() => window.glyfkeepWorkshop.shown);
    const state = await page.evaluate(() => ({
      status: document.getElementById("workshop-status").textContent,
      hidden: document.getElementById("workshop-result").classList.contains("hidden"),
    }));
    assert.match(state.status, /APPMGR\.DAT cannot be listed/);
    assert.equal(state.hidden, true);
  });
  assert.deepEqual(problems, []);
});
