// The PC page: the virtual PC's module on the canvas, drive C: beside it.
"use strict";

const screenCanvas = document.getElementById("screen");
const pcStatus = document.getElementById("status");
const driveList = document.getElementById("drive");
const addFiles = document.getElementById("add-files");
const drive = new QuilDrive("/C");
let atPrompt = false;

window.quilDrive = {
  read: (name) => drive.read(name),
  list: () => drive.list(),
  // Resolves once what is on the drive now is kept in the browser.
  saved: () => drive.checkForChanges(),
};
window.quilTimings = { loaded: performance.now() };

function setStatus(text) {
  pcStatus.textContent = text;
}

function showDrive() {
  driveList.replaceChildren();
  for (const file of drive.list()) {
    const item = document.createElement("li");
    const link = document.createElement("a");
    link.dataset.file = file.name;
    link.textContent = file.name;
    link.download = file.name;
    link.href = "#";
    // The file's bytes as they are at the click.
    link.addEventListener("click", () => {
      if (link.href.startsWith("blob:")) URL.revokeObjectURL(link.href);
      const bytes = drive.module.FS.readFile(drive.folder + "/" + file.name);
      link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    });
    const size = document.createElement("span");
    size.className = "size";
    size.textContent = file.size.toLocaleString() + " bytes";
    const remove = document.createElement("button");
    remove.type = "button";
    remove.className = "remove";
    remove.textContent = "×";
    remove.title = "Remove " + file.name + " from drive C:";
    remove.addEventListener("click", () => {
      if (confirm("Remove " + file.name + " from drive C:?")) drive.remove(file.name);
    });
    item.append(link, size, remove);
    driveList.append(item);
  }
}
drive.onChange = showDrive;
drive.onTrouble = (message) => { document.getElementById("drive-note").textContent = message + "."; };

async function addToDrive(files) {
  if (!drive.module || !files.length) return;
  const names = await drive.add(files);
  document.getElementById("drive-note").textContent = "Added " + names.join(", ") + ".";
  screenCanvas.focus();
}

addFiles.addEventListener("change", () => addToDrive(addFiles.files));
document.addEventListener("dragover", (event) => event.preventDefault());
document.addEventListener("drop", (event) => {
  event.preventDefault();
  addToDrive(event.dataTransfer.files);
});

screenCanvas.addEventListener("contextmenu", (event) => event.preventDefault());
screenCanvas.addEventListener("mousedown", () => screenCanvas.focus());

// Ctrl-T from a button: browsers keep the keys to themselves.
document.getElementById("ctrl-t").addEventListener("click", () => {
  const send = (type, code, key) =>
    screenCanvas.dispatchEvent(new KeyboardEvent(type, { code, key, ctrlKey: true, bubbles: true, cancelable: true }));
  send("keydown", "ControlLeft", "Control");
  send("keydown", "KeyT", "t");
  setTimeout(() => {
    send("keyup", "KeyT", "t");
    screenCanvas.dispatchEvent(new KeyboardEvent("keyup", { code: "ControlLeft", key: "Control", bubbles: true }));
    screenCanvas.focus();
  }, 50);
});

createQuilpc({
  preRun: [(module) => {
    module.addRunDependency("drive C:");
    drive.mount(module).then(() => module.removeRunDependency("drive C:"));
  }],
  onRuntimeInitialized() {
    // How many input polls the PC has made: a check from outside can wait
    // until a program is back waiting for input.
    window.quilPc = { polls: () => this._quilpcPolls() };
  },
  onKeyboardWait() {
    if (!atPrompt) {
      atPrompt = true;
      window.quilTimings.ready = performance.now();
      setStatus("ready");
    }
    drive.checkForChanges();
  },
  onStopped(reason) {
    setStatus("stopped: " + reason + " (reload the page to start again)");
  },
  print: () => {},
  printErr: (line) => console.warn(line),
}).then(() => screenCanvas.focus(), (error) => setStatus("the PC could not start: " + error));

// What a program writes while it does not wait for keys is saved too.
setInterval(() => drive.checkForChanges(), 3000);
