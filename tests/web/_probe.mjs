import { chromium } from "playwright-core";
const b = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--disable-gpu"] });
for (let i = 0; i < 7; ++i) {
  const c = await b.newContext(); const p = await c.newPage();
  await p.goto("file:///work/h-page/build-web/web/glyfkeep.html");
  await p.waitForFunction(() => window.glyfkeepPage && window.glyfkeepPage.frames > 0);
  console.log(await p.evaluate(() => { const g = window.glyfkeepPage, n = performance.getEntriesByType("navigation")[0];
    return `domInteractive ${n.domInteractive.toFixed(0)} instance ${g.instanceAt.toFixed(0)} workshop ${window.glyfkeepWorkshop.readMs.toFixed(1)} frame ${g.frameTimes[0].toFixed(0)}`; }));
  await c.close();
}
await b.close();
