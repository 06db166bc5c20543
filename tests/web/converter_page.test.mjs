// The converter page in headless chromium against native quilconv from the
// same build: the same bytes for every picture format and a few option sets,
// quilconv's own messages for a broken picture and a bad command line, and
// a preview that shows what quilconv's preview shows.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { launchBrowser, makePictures, nativeQuilconv, serve, temporaryFolder, until, webDir } from "./support.mjs";

const kOptionSets = [
  [],
  ["--match", "best", "--ice", "--columns", "80"],
  ["--match", "eye", "--glyphs", "all", "--sauce", "title=Harbour,author=me"],
  ["--thresh", "--median", "--style", "half", "--utf8", "--rows", "auto"],
];

describe("the converter page", () => {
  let server, chromium, page, folder, pictures;

  before(async () => {
    folder = temporaryFolder("converter");
    pictures = makePictures(folder);
    server = await serve(webDir);
    chromium = await launchBrowser();
    page = await chromium.browser.newPage();
    await page.goto(server.url + "index.html");
    await until(() => page.$eval("#status", (s) => s.textContent.startsWith("ready")), 30, "the converter to load");
  });

  after(async () => {
    await chromium?.close();
    await server?.close();
    fs.rmSync(folder, { recursive: true, force: true });
  });

  // Sets the options, then the picture, and waits for the page to settle.
  async function convert(files, options) {
    await page.$eval("#options", (input, value) => { input.value = value; }, options.map(quoteForShell).join(" "));
    // A file input tells of a change only when its files change.
    await page.$eval("#picture", (input) => { input.value = ""; });
    await page.$eval("#status", (s) => { s.textContent = "waiting"; });
    const input = await page.$("#picture");
    await input.uploadFile(...files.map((f) => path.join(folder, f)));
    return until(async () => {
      const status = await page.$eval("#status", (s) => s.textContent);
      return status !== "waiting" && status !== "converting" ? status : null;
    }, 60, "the conversion");
  }

  async function downloaded() {
    const link = await page.$eval("a#download", (a) => ({ href: a.href, name: a.download }));
    const bytes = await page.evaluate(async (href) => Array.from(new Uint8Array(await (await fetch(href)).arrayBuffer())), link.href);
    return { name: link.name, bytes: Buffer.from(bytes) };
  }

  test("writes what quilconv writes, for every picture format and option set", async () => {
    for (const picture of pictures) {
      for (const options of kOptionSets) {
        const native = nativeQuilconv(folder, picture.name, options);
        assert.equal(native.status, 0, `native quilconv ${picture.name} ${options.join(" ")}`);
        assert.equal(await convert(picture.files, options), "done", `${picture.name} ${options.join(" ")}`);
        const page = await downloaded();
        assert.equal(page.name, path.parse(picture.name).name + ".ANS");
        assert.ok(page.bytes.equals(native.text), `${picture.name} ${options.join(" ")}: the .ANS differs`);
      }
    }
  });

  test("shows quilconv's message for a broken picture and a bad command line", async () => {
    const cases = [
      { files: ["broken.png"], options: [] },
      { files: ["sample.png"], options: ["--match", "nearest"] },
      { files: ["sample.png"], options: ["--zoom", "2@400,10"] },
      { files: ["LONE.SCR"], options: [] },
    ];
    for (const { files, options } of cases) {
      const native = nativeQuilconv(folder, files[0], options);
      assert.notEqual(native.status, 0, `native quilconv ${files[0]} ${options.join(" ")}`);
      const message = native.stderr.split("\n")[0];
      assert.equal(await convert(files, options), message, `${files[0]} ${options.join(" ")}`);
      assert.equal(await page.$eval("a#download", (a) => a.hidden), true);
    }
    // What a page cannot do is refused by name.
    for (const [options, refusal] of [
      [["-o", "x.ans"], /^quilconv: -o is not for the page/],
      [["--preview", "x.png"], /^quilconv: --preview is not for the page/],
      [["-j", "2"], /^quilconv: -j is not for the page/],
      [["other.png"], /^quilconv: other.png is not an option/],
    ]) {
      assert.match(await convert(["sample.png"], options), refusal);
    }
  });

  test("previews the text as quilconv's preview shows it", async () => {
    const native = nativeQuilconv(folder, "photo.jpg", ["--match", "best"]);
    assert.equal(await convert(["photo.jpg"], ["--match", "best"]), "done");
    // The picture the page shows, as a screenshot at its own size, pixel for
    // pixel against the native preview drawn by the same browser.
    await page.$eval("#preview", (img) => { img.style.width = img.naturalWidth + "px"; img.style.maxWidth = "none"; });
    const shot = await (await page.$("#preview")).screenshot({ encoding: "base64" });
    const differing = await page.evaluate(async (shotBase64, nativeBase64) => {
      const pixels = async (base64) => {
        const image = await createImageBitmap(await (await fetch("data:image/png;base64," + base64)).blob());
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext("2d");
        context.drawImage(image, 0, 0);
        return { width: image.width, height: image.height, data: context.getImageData(0, 0, image.width, image.height).data };
      };
      const a = await pixels(shotBase64);
      const b = await pixels(nativeBase64);
      if (a.width !== b.width || a.height !== b.height) return `sizes ${a.width}x${a.height} and ${b.width}x${b.height}`;
      let count = 0;
      for (let i = 0; i < a.data.length; ++i) if (a.data[i] !== b.data[i]) ++count;
      return count;
    }, shot, native.preview.toString("base64"));
    assert.equal(differing, 0);
  });
});

function quoteForShell(word) {
  return /^[\w.,=@:+\/-]+$/.test(word) ? word : "'" + word.replace(/'/g, "'\\''") + "'";
}
