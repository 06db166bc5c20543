// The PC page in headless chromium: the capture road by keys and clicks
// gives the QUIL.ANS of the same road scripted on native quilpc, drive C:
// survives a reload, and the screen shows what the native snapshot shows.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { launchBrowser, makePictures, nativeQuilpc, serve, temporaryFolder, until, webDir } from "./support.mjs";

// The README's road, with a snapshot of the picture SHOW shows.
const nativeRoad = (snapshot) => `run QUILCAP
run SHOW PHOTO.JPG
snapshot ${snapshot}
key ctrl+t
wait 300
key esc
run QUILTON
key space
click 279 12
click 279 12
click 279 12
click 279 12
click 80 12
run QUILCAP QUIT
run EXIT
`;

describe("the PC page", () => {
  let server, chromium, page, folder, native;

  before(async () => {
    folder = temporaryFolder("pc");
    makePictures(folder);
    const drive = path.join(folder, "drive");
    fs.mkdirSync(drive);
    fs.copyFileSync(path.join(folder, "photo.jpg"), path.join(drive, "PHOTO.JPG"));
    assert.equal(nativeQuilpc(drive, nativeRoad(path.join(folder, "show.png"))), 0, "the native road");
    native = { ans: fs.readFileSync(path.join(drive, "QUIL.ANS")), show: fs.readFileSync(path.join(folder, "show.png")) };
    server = await serve(webDir);
    chromium = await launchBrowser();
    page = await chromium.browser.newPage();
    await page.setViewport({ width: 1100, height: 800 });
    await page.goto(server.url + "pc.html");
    await until(() => page.$eval("#status", (s) => s.textContent === "ready"), 30, "the prompt");
  });

  after(async () => {
    await chromium?.close();
    await server?.close();
    fs.rmSync(folder, { recursive: true, force: true });
  });

  const polls = () => page.evaluate(() => window.quilPc.polls());

  // Waits until the PC has polled for input a few times more: the program
  // has taken what was given and waits again.
  async function settled() {
    const start = await polls();
    await until(async () => (await polls()) >= start + 4, 120, "the PC to wait for input again");
  }

  async function typeLine(text) {
    await page.keyboard.type(text, { delay: 25 });
    await page.keyboard.press("Enter");
    await settled();
  }

  async function key(name, modifier) {
    if (modifier) await page.keyboard.down(modifier);
    await page.keyboard.press(name);
    if (modifier) await page.keyboard.up(modifier);
    await settled();
  }

  // A click on a pixel of the 320 x 200 screen.
  async function click(x, y) {
    const box = await page.$eval("#screen", (canvas) => {
      const r = canvas.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    const width = Math.min(box.width, (box.height * 4) / 3);
    const height = Math.min(box.height, (box.width * 3) / 4);
    const left = box.left + Math.floor((box.width - width) / 2);
    const top = box.top + Math.floor((box.height - height) / 2);
    await page.mouse.click(left + ((x + 0.5) * width) / 320, top + ((y + 0.5) * height) / 200);
    await settled();
  }

  // The screen as the page shows it, sampled at the middle of each of the
  // 320 x 200 pixels, against the native snapshot: the number that differ.
  async function differingPixels(snapshot) {
    const shot = await (await page.$("#screen")).screenshot({ encoding: "base64" });
    return page.evaluate(async (shotBase64, nativeBase64) => {
      const pixels = async (base64) => {
        const image = await createImageBitmap(await (await fetch("data:image/png;base64," + base64)).blob());
        const canvas = new OffscreenCanvas(image.width, image.height);
        canvas.getContext("2d").drawImage(image, 0, 0);
        return { width: image.width, height: image.height, data: canvas.getContext("2d").getImageData(0, 0, image.width, image.height).data };
      };
      const shown = await pixels(shotBase64);
      const expected = await pixels(nativeBase64);
      const width = Math.min(shown.width, (shown.height * 4) / 3);
      const height = Math.min(shown.height, (shown.width * 3) / 4);
      const left = Math.floor((shown.width - width) / 2);
      const top = Math.floor((shown.height - height) / 2);
      let count = 0;
      for (let y = 0; y < expected.height; ++y) {
        for (let x = 0; x < expected.width; ++x) {
          const sx = Math.floor(left + ((x + 0.5) * width) / expected.width);
          const sy = Math.floor(top + ((y + 0.5) * height) / expected.height);
          const a = (sy * shown.width + sx) * 4;
          const b = (y * expected.width + x) * 4;
          if ([0, 1, 2].some((c) => shown.data[a + c] !== expected.data[b + c])) ++count;
        }
      }
      return count;
    }, shot, snapshot.toString("base64"));
  }

  test("the capture road by keys and clicks writes the native road's QUIL.ANS", async () => {
    const input = await page.$("input#add-files");
    await input.uploadFile(path.join(folder, "photo.jpg"));
    await until(() => page.$('a[data-file="PHOTO.JPG"]'), 10, "PHOTO.JPG on drive C:");

    await page.click("#screen");
    await typeLine("QUILCAP");
    await typeLine("SHOW PHOTO.JPG");
    assert.equal(await differingPixels(native.show), 0, "the picture SHOW shows");
    await key("t", "Control");
    await until(async () => (await page.evaluate(() => window.quilDrive.read("QUILTON.SCR").then((b) => b.length, () => 0))) === 64000,
                10, "the capture");
    await key("Escape");
    await typeLine("QUILTON");
    await key("Space");
    for (let i = 0; i < 4; ++i) await click(279, 12);
    await click(80, 12);
    await typeLine("QUILCAP QUIT");

    const ans = Buffer.from(await page.evaluate(async () => Array.from(await window.quilDrive.read("QUIL.ANS"))));
    assert.ok(ans.equals(native.ans), "QUIL.ANS differs from the native road's");
    await until(() => page.$('a[data-file="QUIL.ANS"]'), 10, "QUIL.ANS in the drive's list");
  });

  test("drive C: survives a reload, and so does a removal", async () => {
    const before = await page.evaluate(() => window.quilDrive.list().map((f) => f.name + ":" + f.size));
    assert.ok(before.some((f) => f.startsWith("QUIL.ANS:")));
    await page.evaluate(() => window.quilDrive.saved());
    await page.reload();
    await until(() => page.$eval("#status", (s) => s.textContent === "ready"), 30, "the prompt after the reload");
    const after = await page.evaluate(() => window.quilDrive.list().map((f) => f.name + ":" + f.size));
    assert.deepEqual(after, before);
    const ans = Buffer.from(await page.evaluate(async () => Array.from(await window.quilDrive.read("QUIL.ANS"))));
    assert.ok(ans.equals(native.ans));

    // A file removed from the list stays removed.
    page.once("dialog", (dialog) => dialog.accept());
    await page.click('a[data-file="PHOTO.JPG"] ~ button.remove');
    await until(async () => !(await page.$('a[data-file="PHOTO.JPG"]')), 10, "PHOTO.JPG to leave the list");
    await page.evaluate(() => window.quilDrive.saved());
    await page.reload();
    await until(() => page.$eval("#status", (s) => s.textContent === "ready"), 30, "the prompt after the reload");
    const left = await page.evaluate(() => window.quilDrive.list().map((f) => f.name));
    assert.deepEqual(left, before.map((f) => f.split(":")[0]).filter((name) => name !== "PHOTO.JPG"));
  });
});
