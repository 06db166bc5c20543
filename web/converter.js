// The converter page: the chosen picture and quilconv's options go to the
// worker (converter_worker.js), which answers with quilconv's bytes or its
// message. The controls write quilconv's options into #options; what is
// typed there is taken as on quilconv's command line.
"use strict";

const statusLine = document.getElementById("status");
const pictureInput = document.getElementById("picture");
const optionsInput = document.getElementById("options");
const preview = document.getElementById("preview");
const download = document.getElementById("download");
const copyButton = document.getElementById("copy");
const information = document.getElementById("information");
const dropZone = document.getElementById("drop-zone");

const worker = new Worker("converter_worker.js");
let ready = false;
let files = [];          // [{name, bytes}] of the chosen picture (and .PAL)
let requests = 0;
let latestConversion = 0; // only its answer is shown
let pending = new Map(); // id -> {resolve, started}
let shownUrls = [];

window.quilTimings = { loaded: performance.now() };

function setStatus(text, failed) {
  statusLine.textContent = text;
  statusLine.classList.toggle("failed", Boolean(failed));
}

// quilconv's options as a shell would split them: blanks part words, quotes
// keep them together, a backslash takes the next character as it is.
function splitOptions(line) {
  const words = [];
  let word = null;
  let quote = null;
  for (let i = 0; i < line.length; ++i) {
    const c = line[i];
    if (quote === "'") {
      if (c === "'") quote = null; else word += c;
    } else if (quote === '"') {
      if (c === '"') quote = null;
      else if (c === "\\" && i + 1 < line.length && '"\\$`'.includes(line[i + 1])) word += line[++i];
      else word += c;
    } else if (/\s/.test(c)) {
      if (word !== null) words.push(word);
      word = null;
    } else {
      if (word === null) word = "";
      if (c === "'" || c === '"') quote = c;
      else if (c === "\\" && i + 1 < line.length) word += line[++i];
      else word += c;
    }
  }
  if (quote) throw new Error("the options end inside a quotation");
  if (word !== null) words.push(word);
  return words;
}

function quoted(value) {
  return /^[\w.,=@:+\/-]+$/.test(value) ? value : "'" + value.replace(/'/g, "'\\''") + "'";
}

// The controls' choices as quilconv's options.
function optionsFromControls() {
  const words = [];
  for (const control of document.querySelectorAll("#choices [data-option]")) {
    if (control.type === "checkbox") {
      if (control.checked) words.push(control.dataset.option);
    } else if (control.value) {
      words.push(control.dataset.option, control.value);
    }
  }
  const sauce = [];
  for (const field of document.querySelectorAll("#choices [data-sauce]")) {
    // A comma or an equals sign would start another field.
    const value = field.value.replace(/[,=]/g, " ").trim();
    if (value) sauce.push(field.dataset.sauce + "=" + value);
  }
  if (sauce.length) words.push("--sauce", quoted(sauce.join(",")));
  return words.join(" ");
}

function pictureName() {
  const picture = files.find((f) => !/\.pal$/i.test(f.name));
  return picture ? picture.name : null;
}

function request(utf8Copy) {
  const args = splitOptions(optionsInput.value);
  const id = ++requests;
  if (!utf8Copy) latestConversion = id;
  const started = performance.now();
  return new Promise((resolve) => {
    pending.set(id, { resolve, started, utf8Copy });
    worker.postMessage({
      id,
      files: files.map((f) => ({ name: f.name, bytes: f.bytes.slice(0) })),
      picture: pictureName(),
      args,
      utf8Copy,
    });
  });
}

function hideResult() {
  preview.hidden = true;
  download.hidden = true;
  copyButton.hidden = true;
  information.hidden = true;
}

function showFailure(message) {
  hideResult();
  setStatus(message, true);
}

async function convert() {
  if (!ready) return;
  const name = pictureName();
  if (!name) {
    if (files.length) showFailure("a .PAL goes with its .SCR: choose the .SCR too");
    return;
  }
  setStatus("converting");
  let reply;
  try {
    reply = await request(false);
  } catch (error) {
    showFailure("quilconv: " + error.message);
    return;
  }
  if (!reply) return;  // a newer conversion was asked for meanwhile
  if (reply.status === 3) {
    hideResult();
    information.textContent = reply.message;
    information.hidden = false;
    setStatus("done");
    return;
  }
  if (reply.status !== 0) {
    showFailure(reply.status < 0 ? reply.message : "quilconv: " + reply.message);
    return;
  }
  for (const url of shownUrls) URL.revokeObjectURL(url);
  const textUrl = URL.createObjectURL(new Blob([reply.text], { type: "application/octet-stream" }));
  const previewUrl = URL.createObjectURL(new Blob([reply.preview], { type: "image/png" }));
  shownUrls = [textUrl, previewUrl];
  download.href = textUrl;
  download.download = reply.fileName;
  download.textContent = "Download " + reply.fileName;
  information.hidden = true;
  preview.onload = () => {
    window.quilTimings.shown = performance.now();
    preview.hidden = false;
    download.hidden = false;
    copyButton.hidden = false;
    window.quilTimings.lastConversion = { convert: reply.millis, total: performance.now() - reply.started };
    setStatus("done");
  };
  preview.src = previewUrl;
}

worker.onmessage = (event) => {
  const reply = event.data;
  if ("ready" in reply) {
    ready = reply.ready;
    window.quilTimings.ready = performance.now();
    if (!ready) { showFailure(reply.message); return; }
    setStatus(files.length ? "converting" : "ready: choose a picture");
    convert();
    return;
  }
  const waiting = pending.get(reply.id);
  pending.delete(reply.id);
  if (!waiting) return;
  reply.started = waiting.started;
  // Of the conversions only the newest one's answer is shown.
  waiting.resolve(waiting.utf8Copy || reply.id === latestConversion ? reply : null);
};
worker.onerror = (event) => showFailure("the converter could not start: " + event.message);

async function takeFiles(list) {
  const chosen = Array.from(list);
  if (!chosen.length) return;
  window.quilTimings.chosen = performance.now();
  files = await Promise.all(chosen.map(async (f) => ({ name: f.name, bytes: await f.arrayBuffer() })));
  convert();
}

pictureInput.addEventListener("change", () => takeFiles(pictureInput.files));

for (const control of document.querySelectorAll("#choices [data-option], #choices [data-sauce]")) {
  control.addEventListener("change", () => {
    optionsInput.value = optionsFromControls();
    convert();
  });
}
let typing = 0;
optionsInput.addEventListener("input", () => {
  clearTimeout(typing);
  typing = setTimeout(convert, 400);
});
optionsInput.addEventListener("change", () => {
  clearTimeout(typing);
  convert();
});

copyButton.addEventListener("click", async () => {
  try {
    const reply = await request(true);
    if (!reply || reply.status !== 0) return;
    await navigator.clipboard.writeText(new TextDecoder().decode(reply.text));
    setStatus("done: the text is on the clipboard");
  } catch (error) {
    setStatus("the clipboard refused the text: " + error.message, true);
  }
});

for (const type of ["dragenter", "dragover"]) {
  document.addEventListener(type, (event) => {
    event.preventDefault();
    dropZone.classList.add("dragging");
  });
}
document.addEventListener("dragleave", () => dropZone.classList.remove("dragging"));
document.addEventListener("drop", (event) => {
  event.preventDefault();
  dropZone.classList.remove("dragging");
  takeFiles(event.dataTransfer.files);
});
