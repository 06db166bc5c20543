// Measures the browser pages in headless chromium: what each page transfers
// (gzipped, as a web host would send it), the time to ready, the time from
// choosing a picture to its preview (a 320 x 200 PNG and a 4000 x 3000 JPEG),
// the PC page's time to the prompt and the CPU it takes idling there.
//   node tools/web/measure_pages.mjs     (after bash scripts/test_pages.sh)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import { launchBrowser, makePictures, serve, temporaryFolder, until, webDir } from "../../tests/web/support.mjs";

const kRuns = 5;
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => (bytes / 1024).toFixed(0) + " KiB";

function transfer(files) {
  let raw = 0;
  let gzipped = 0;
  for (const file of files) {
    const bytes = fs.readFileSync(path.join(webDir, file));
    raw += bytes.length;
    gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return `${kib(gzipped)} gzipped (${kib(raw)})`;
}

// CPU seconds of a process and its descendants.
function cpuSeconds(pid) {
  const ticks = Number(execFileSync("getconf", ["CLK_TCK"]).toString());
  let total = 0;
  const visit = (id) => {
    try {
      const fields = fs.readFileSync(`/proc/${id}/stat`, "utf8").split(") ")[1].split(" ");
      total += Number(fields[11]) + Number(fields[12]);
      for (const task of fs.readdirSync(`/proc/${id}/task`)) {
        const children = fs.readFileSync(`/proc/${id}/task/${task}/children`, "utf8").trim();
        for (const child of children ? children.split(" ") : []) visit(child);
      }
    } catch {
      // gone meanwhile
    }
  };
  visit(pid);
  return total / ticks;
}

const folder = temporaryFolder("measure");
makePictures(folder);
execFileSync("convert", ["sample.ppm", "-resize", "4000x3000!", "-attenuate", "0.4", "+noise", "Gaussian",
                         "-quality", "90", "big.jpg"], { cwd: folder });
const server = await serve(webDir);
const chromium = await launchBrowser();
try {
  console.log("converter page:", transfer(["index.html", "converter.js", "converter_worker.js", "style.css", "quilconv.js",
                                           "quilconv.wasm"]));
  const page = await chromium.browser.newPage();
  const ready = [];
  for (let run = 0; run < kRuns; ++run) {
    await page.goto(server.url + "index.html");
    await until(() => page.evaluate(() => window.quilTimings.ready), 30, "ready");
    ready.push(await page.evaluate(() => window.quilTimings.ready));
  }
  console.log(`  ready after ${median(ready).toFixed(0)} ms (median of ${kRuns}, from the navigation)`);
  for (const picture of ["sample.png", "big.jpg"]) {
    const times = [];
    const inside = [];
    for (let run = 0; run < kRuns; ++run) {
      await page.$eval("#picture", (input) => { input.value = ""; });
      await page.evaluate(() => { window.quilTimings.shown = 0; });
      await (await page.$("#picture")).uploadFile(path.join(folder, picture));
      await until(() => page.evaluate(() => window.quilTimings.shown), 60, "the preview");
      times.push(await page.evaluate(() => window.quilTimings.shown - window.quilTimings.chosen));
      inside.push(await page.evaluate(() => window.quilTimings.lastConversion.convert));
    }
    console.log(`  ${picture}: chosen to preview ${median(times).toFixed(0)} ms, of which the module ${median(inside).toFixed(0)} ms (medians of ${kRuns})`);
  }

  console.log("PC page:", transfer(["pc.html", "pc.js", "drive.js", "style.css", "quilpc.js", "quilpc.wasm"]));
  const prompt = [];
  for (let run = 0; run < kRuns; ++run) {
    await page.goto(server.url + "pc.html");
    await until(() => page.evaluate(() => window.quilTimings.ready), 30, "the prompt");
    prompt.push(await page.evaluate(() => window.quilTimings.ready));
  }
  console.log(`  prompt after ${median(prompt).toFixed(0)} ms (median of ${kRuns}, from the navigation)`);
  await new Promise((r) => setTimeout(r, 2000));
  const pid = chromium.browser.process().pid;
  const before = cpuSeconds(pid);
  const seconds = 10;
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const used = cpuSeconds(pid) - before;
  console.log(`  idle at the prompt: ${((used / seconds) * 100).toFixed(1)} % of a core (all of chromium's processes, ${seconds} s)`);
} finally {
  await chromium.close();
  await server.close();
  fs.rmSync(folder, { recursive: true, force: true });
}
