// The dashboards' web client: fetches "/data", draws the current dashboard,
// sends the user's changes over the WebSocket and applies the program's
// feedback. Plain JavaScript, no library, no build step.
"use strict";

const STYLE = {
  default: -1, hSlider: 0, vSlider: 1, text: 2, time: 3, rotary: 5, colorCircle: 10, colorRectangle: 11,
  canvas2D: 12, hBar: 20, vBar: 21, toggleCheckbox: 22, toggleButton: 23, momentaryCheckbox: 24, momentaryButton: 25
};

const state = {
  socket: null,
  token: "",
  data: null,
  current: "",
  // Control address -> functions that show a new value.
  views: new Map(),
  // What this page unlocked since it was (re)shown, and what it waits for.
  projectUnlocked: false,
  unlockedBoards: new Set(),
  pendingUnlock: null,
  // While the program makes this address wait after wrong passwords: when the wait ends.
  unlockWaitEnd: 0,
  unlockWaitTimer: 0,
  refetchTimer: 0
};

const $ = (id) => document.getElementById(id);

function el(tag, className, parent) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (parent) parent.appendChild(e);
  return e;
}

function css(colour, fallback) {
  if (!Array.isArray(colour) || colour.length < 3) return fallback || "transparent";
  const c = colour.map((v) => Math.max(0, Math.min(1, Number(v) || 0)));
  return `rgba(${Math.round(c[0] * 255)},${Math.round(c[1] * 255)},${Math.round(c[2] * 255)},${c.length > 3 ? c[3] : 1})`;
}

function fileURL(controlAddress) {
  return "/fileData?controlAddress=" + encodeURIComponent(controlAddress) + "&token=" + encodeURIComponent(state.token);
}

// ---------------------------------------------------------------------------
// Connection

function connect() {
  const socket = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/");
  state.socket = socket;
  socket.onmessage = (event) => {
    let message;
    try { message = JSON.parse(event.data); } catch (e) { return; }
    if (message && typeof message === "object") receive(message);
  };
  socket.onclose = () => {
    if (state.socket !== socket) return;
    state.socket = null;
    state.token = "";
    $("status").hidden = false;
    setTimeout(connect, 2000);
  };
}

function send(message) {
  if (state.socket && state.socket.readyState === WebSocket.OPEN) state.socket.send(JSON.stringify(message));
}

function sendValue(controlAddress, value) {
  send({ controlAddress: controlAddress, value: value });
}

function receive(message) {
  if ("token" in message) {
    state.token = String(message.token);
    state.projectUnlocked = false;
    state.unlockedBoards.clear();
    $("status").hidden = true;
    fetchData();
  } else if ("unlocked" in message) {
    unlockAnswered(message);
  } else if ("refresh" in message) {
    scheduleFetch();
  } else if ("setDashboard" in message) {
    showDashboard(String(message.setDashboard));
  } else if (message.dataType === "feedback" || message.dataType === "dashboardFeedback") {
    applyFeedback(message);
  }
}

async function fetchData() {
  const token = state.token;
  let answer;
  try {
    answer = await fetch("/data?token=" + encodeURIComponent(token), { cache: "no-store" });
  } catch (e) {
    return;
  }
  if (token !== state.token) return;
  if (answer.status === 401) {
    state.data = null;
    askPassword(null);
    return;
  }
  if (!answer.ok) return;
  try { state.data = await answer.json(); } catch (e) { return; }
  if (token !== state.token) return;
  state.projectUnlocked = state.data.locked === false;
  render();
}

function scheduleFetch() {
  clearTimeout(state.refetchTimer);
  state.refetchTimer = setTimeout(fetchData, 50);
}

// ---------------------------------------------------------------------------
// Passwords: the program checks them; this page only asks.

function askPassword(board) {
  state.pendingUnlock = board;
  $("lockTitle").textContent = board ? "Password for " + (board.name || board.id) : "Password";
  $("lock").hidden = false;
  // During a wait the password typed stays for the try after it.
  if (!waitingToUnlock()) $("password").value = "";
  $("password").focus();
}

function showLockError(text) {
  $("lockError").textContent = text;
  $("lockError").hidden = false;
}

function waitingToUnlock() {
  return Date.now() < state.unlockWaitEnd;
}

// Shows the seconds left of the wait, and takes the message away when it is over.
function showUnlockWait() {
  const left = Math.ceil((state.unlockWaitEnd - Date.now()) / 1000);
  if (left > 0) {
    showLockError("Too many wrong passwords: try again in " + left + " s");
    return;
  }
  clearInterval(state.unlockWaitTimer);
  state.unlockWaitTimer = 0;
  $("lockError").hidden = true;
}

// After wrong passwords the program answers tries without looking at the
// password: such an answer says how long to wait, nothing of the password.
function startUnlockWait(seconds) {
  state.unlockWaitEnd = Date.now() + seconds * 1000;
  clearInterval(state.unlockWaitTimer);
  state.unlockWaitTimer = setInterval(showUnlockWait, 250);
  showUnlockWait();
}

function unlockAnswered(message) {
  if (!message.unlocked) {
    if (typeof message.retryAfter === "number" && message.retryAfter > 0) {
      startUnlockWait(message.retryAfter);
      return;
    }
    showLockError("Wrong password");
    $("password").value = "";
    return;
  }
  $("lockError").hidden = true;
  $("lock").hidden = true;
  if (message.dashboard !== undefined) state.unlockedBoards.add(String(message.dashboard));
  else state.projectUnlocked = true;
  fetchData();
}

$("lock").addEventListener("submit", (event) => {
  event.preventDefault();
  // A try within the wait would be refused unread: the page keeps it and shows the wait.
  if (waitingToUnlock()) return showUnlockWait();
  const message = { unlock: $("password").value };
  if (state.pendingUnlock) message.dashboard = state.pendingUnlock.id;
  send(message);
});

// Without "unlockOnce" the user gives the password again whenever the page comes back.
document.addEventListener("visibilitychange", () => {
  if (document.visibilityState !== "visible" || !state.data) return;
  if (state.data.locked === false && !state.data.unlockOnce) {
    state.projectUnlocked = false;
    clearBoard();
    askPassword(null);
    return;
  }
  const board = currentBoard();
  if (board && board.locked === false && !board.unlockOnce) {
    state.unlockedBoards.delete(board.id);
    render();
  }
});

// ---------------------------------------------------------------------------
// Drawing

function boards() {
  return (state.data && Array.isArray(state.data.items)) ? state.data.items : [];
}

function currentBoard() {
  const list = boards();
  return list.find((b) => b.id === state.current) || list[0] || null;
}

function findBoard(name) {
  const list = boards();
  return list.find((b) => b.id === name || b.name === name)
    || list.find((b) => String(b.id).toLowerCase() === String(name).toLowerCase()) || null;
}

function showDashboard(name) {
  const board = findBoard(name);
  if (!board) return;
  state.current = board.id;
  render();
}

function clearBoard() {
  state.views.clear();
  $("board").replaceChildren();
}

function render() {
  renderTabs();
  clearBoard();
  const board = currentBoard();
  if (!board) return;
  state.current = board.id;

  if (state.data.locked === false && !state.projectUnlocked) return askPassword(null);
  const needsPassword = board.locked === true
    || (board.locked === false && !board.unlockOnce && !state.unlockedBoards.has(board.id));
  if (needsPassword) return askPassword(board);
  $("lock").hidden = true;
  renderBoard(board);
}

function renderTabs() {
  const tabs = $("tabs");
  tabs.replaceChildren();
  const look = (state.data && state.data.tabs) || {};
  const list = boards();
  tabs.hidden = list.length < 2;
  for (const board of list) {
    const tab = el("button", "tab", tabs);
    const selected = board.id === (currentBoard() || {}).id;
    tab.textContent = board.name;
    tab.dataset.id = board.id;
    tab.style.background = css(selected ? look.bgColorSelected : look.bgColor, "#666");
    tab.style.color = css(selected ? look.labelColorSelected : look.labelColor, "#ccc");
    tab.style.borderColor = css(selected ? look.borderColorSelected : look.borderColor, "#000");
    tab.style.borderWidth = (Number(selected ? look.borderWidthSelected : look.borderWidth) || 0) + "px";
    tab.addEventListener("click", () => showDashboard(board.id));
  }
}

function renderBoard(board) {
  const size = Array.isArray(board.size) ? board.size : [1200, 800];
  const fit = el("div", "fit", $("board"));
  const canvas = el("div", "canvas", fit);
  canvas.dataset.id = board.id;
  canvas.style.width = size[0] + "px";
  canvas.style.height = size[1] + "px";
  canvas.style.background = css(board.bgColor);
  if (board.bgImage) {
    const bg = el("div", "bg", canvas);
    bg.style.backgroundImage = `url("${fileURL(board.bgImage)}")`;
    bg.style.backgroundSize = (Number(board.bgImageScale) || 1) * 100 + "%";
    bg.style.opacity = board.bgImageAlpha !== undefined ? board.bgImageAlpha : 1;
  }
  placeItems(board.items, canvas, size);
  fitCanvas();
}

// A canvas wider than the screen (a phone) is drawn whole, scaled to the
// screen's width: a transform scales the controls' touch areas with them,
// and the box around it takes the scaled size, so nothing scrolls sideways.
// The layout viewport's width does not change with a pinch, which still zooms.
function fitCanvas() {
  const canvas = document.querySelector("#board .canvas");
  if (!canvas) return;
  const width = parseFloat(canvas.style.width) || 1, height = parseFloat(canvas.style.height) || 0;
  const room = $("board").clientWidth;
  const scale = room > 0 ? Math.min(1, room / width) : 1;
  canvas.style.transform = scale < 1 ? `scale(${scale})` : "";
  canvas.dataset.scale = String(scale);
  canvas.parentElement.style.width = width * scale + "px";
  canvas.parentElement.style.height = height * scale + "px";
}

window.addEventListener("resize", fitCanvas);

// Positions are from the canvas centre, as in the program.
function placeItems(items, parent, size) {
  if (!Array.isArray(items)) return;
  for (const item of items) {
    if (item.isVisible === false) continue;
    const pos = Array.isArray(item.position) ? item.position : [0, 0];
    const box = Array.isArray(item.size) ? item.size : [200, 40];
    const e = el("div", "item", parent);
    e.style.left = (size[0] / 2 + Number(pos[0])) + "px";
    e.style.top = (size[1] / 2 + Number(pos[1])) + "px";
    e.style.width = box[0] + "px";
    e.style.height = box[1] + "px";
    e.dataset.name = item.name;
    if (item.controlAddress) e.dataset.address = item.controlAddress;
    drawItem(item, e, box);
  }
}

function drawItem(item, e, box) {
  switch (item.type) {
    case "DashboardGroupItem": return drawGroup(item, e, box);
    case "DashboardCommentItem": return drawComment(item, e);
    case "IFrame": return drawFrame(item, e);
    case "DashboardCCItem": return drawContainerItem(item, e);
    case "DashboardLinkItem": return drawLink(item, e);
    default:
      if (item.controlAddress) return drawControllable(item, e);
      e.textContent = item.ghostAddress ? "(missing) " + item.ghostAddress : "";
  }
}

function drawGroup(item, e, box) {
  e.classList.add("group");
  e.style.background = css(item.backgroundColor);
  e.style.borderColor = css(item.borderColor);
  e.style.borderWidth = (Number(item.borderWidth) || 0) + "px";
  const inner = el("div", "inner", e);
  placeItems(item.items, inner, box);
}

function drawComment(item, e) {
  e.classList.add("comment");
  e.textContent = item.text || "";
  e.style.fontSize = (Number(item.size) || 14) + "px";
  e.style.color = css(item.color, "#fff");
  e.style.background = `rgba(0,0,0,${Number(item.backgroundAlpha) || 0})`;
}

function drawFrame(item, e) {
  e.classList.add("frame");
  const frame = el("iframe", "", e);
  // Another site's page: its scripts run, but not as this page's origin.
  frame.setAttribute("sandbox", "allow-scripts allow-forms");
  frame.setAttribute("referrerpolicy", "no-referrer");
  if (/^https?:\/\//i.test(item.url || "")) frame.src = item.url;
}

function decorate(item, e) {
  if (item.opaqueBackground) e.classList.add("opaque");
  if (item.borderWidth) {
    e.style.borderWidth = item.borderWidth + "px";
    e.style.borderColor = css(item.borderColor);
  }
  if (item.textColor) e.style.color = css(item.textColor);
  if (item.textSize) e.style.fontSize = item.textSize + "px";
  if (item.customDescription) e.title = item.customDescription;
  if (item.readOnly) e.classList.add("readOnly");
}

function labelOf(item) {
  return item.customTextEnabled && item.customText ? item.customText : (item.label || item.name || "");
}

function drawLink(item, e) {
  decorate(item, e);
  const control = el("div", "control", e);
  const button = el("div", "button", control);
  button.textContent = labelOf(item);
  if (item.bgColor) button.style.background = css(item.bgColor);
  button.addEventListener("click", () => {
    if (!item.target) return;
    send({ setDashboard: item.target, setInClients: !!item.setInClients, setInNative: !!item.setInNative });
    showDashboard(item.target);
  });
}

function drawControllable(item, e) {
  decorate(item, e);
  const style = Number(item.style);
  const ownLabel = item.type === "Trigger" || style === STYLE.toggleButton || style === STYLE.momentaryButton;
  if (item.showLabel !== false && !ownLabel) el("div", "label", e).textContent = labelOf(item);
  const control = el("div", "control", e);
  const view = makeControl(item, control, item.readOnly ? null : (v) => sendValue(item.controlAddress, v));
  if (view) watch(item.controlAddress, view);
}

function watch(address, view) {
  if (!state.views.has(address)) state.views.set(address, []);
  state.views.get(address).push(view);
}

// A control for one value; send is null when read-only. Returns the function
// that shows a new value.
function makeControl(item, parent, send) {
  const style = Number(item.style);
  switch (item.type) {
    case "Trigger": return makeTrigger(item, parent, send);
    case "Boolean":
      if (style === STYLE.colorCircle || style === STYLE.colorRectangle) return makeColorShape(item, parent);
      return makeToggle(item, parent, send);
    case "Float":
    case "Integer":
      if (style === STYLE.colorCircle || style === STYLE.colorRectangle) return makeColorShape(item, parent);
      if (style === STYLE.text || style === STYLE.time) return makeNumberField(item, parent, send, style === STYLE.time);
      if (style === STYLE.rotary) return makeRotary(item, parent, send);
      if (item.minVal === undefined || item.maxVal === undefined) return makeNumberField(item, parent, send, false);
      return makeSlider(item, parent, send, style === STYLE.vSlider);
    case "Enum":
      if (style === STYLE.hBar || style === STYLE.vBar) return makeBars(item, parent, send, style === STYLE.vBar);
      return makeList(item, parent, send);
    case "String": return makeTextField(item, parent, send);
    case "Color": return makeColorPicker(item, parent, send);
    case "Point2D":
      if (style === STYLE.canvas2D) return makePad(item, parent, send);
      return makeFields(item, parent, send, 2);
    case "Point3D": return makeFields(item, parent, send, 3);
    default: return makeValueText(item, parent);
  }
}

function makeTrigger(item, parent, send) {
  const button = el("div", "button", parent);
  if (item.customImage) {
    const img = el("img", "", button);
    img.src = fileURL(item.customImage);
    img.alt = labelOf(item);
  } else {
    button.textContent = labelOf(item);
  }
  if (item.bgColor) button.style.background = css(item.bgColor);
  button.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    if (send) sendValue(item.controlAddress);
  });
  // A trigger has no value; its feedback flashes the button.
  return () => {
    button.classList.add("on");
    setTimeout(() => button.classList.remove("on"), 150);
  };
}

function rangeOf(item) {
  const min = Array.isArray(item.minVal) ? item.minVal[0] : item.minVal;
  const max = Array.isArray(item.maxVal) ? item.maxVal[0] : item.maxVal;
  return [Number(min) || 0, Number(max) === 0 && Number(min) === 0 ? 1 : Number(max)];
}

function formatValue(item, v) {
  if (typeof v !== "number") return String(v);
  return item.type === "Integer" ? String(Math.round(v)) : v.toFixed(2);
}

// Follows the pointer while it is down on e; fn gets the relative position (0..1, 0..1).
function dragOn(e, fn) {
  let down = false;
  const at = (event) => {
    const r = e.getBoundingClientRect();
    fn(Math.max(0, Math.min(1, (event.clientX - r.left) / r.width)), Math.max(0, Math.min(1, (event.clientY - r.top) / r.height)));
  };
  e.addEventListener("pointerdown", (event) => {
    down = true;
    if (e.setPointerCapture && event.pointerId !== undefined) {
      try { e.setPointerCapture(event.pointerId); } catch (err) { /* a synthetic pointer */ }
    }
    at(event);
  });
  e.addEventListener("pointermove", (event) => { if (down) at(event); });
  e.addEventListener("pointerup", () => { down = false; });
  e.addEventListener("pointercancel", () => { down = false; });
}

function makeSlider(item, parent, send, vertical) {
  const [min, max] = rangeOf(item);
  const slider = el("div", "slider", parent);
  const fill = el("div", "fill", slider);
  const text = el("div", "text", slider);
  if (item.fgColor) fill.style.background = css(item.fgColor);
  if (item.bgColor) slider.style.background = css(item.bgColor);
  const show = (v) => {
    const n = Number(v) || 0;
    const t = max > min ? Math.max(0, Math.min(1, (n - min) / (max - min))) : 0;
    slider.dataset.value = n;
    if (vertical) { fill.style.width = "100%"; fill.style.height = t * 100 + "%"; }
    else { fill.style.height = "100%"; fill.style.width = t * 100 + "%"; }
    text.textContent = item.showValue === false ? "" : formatValue(item, n);
  };
  if (send) {
    dragOn(slider, (x, y) => {
      let v = min + (vertical ? 1 - y : x) * (max - min);
      if (item.type === "Integer") v = Math.round(v);
      show(v);
      send(v);
    });
  }
  show(item.value);
  return show;
}

function makeRotary(item, parent, send) {
  const [min, max] = rangeOf(item);
  const knob = el("div", "rotary", parent);
  knob.innerHTML = '<svg viewBox="-50 -50 100 100"><circle r="40" fill="#444" stroke="#777" stroke-width="4"/>'
    + '<line x1="0" y1="0" x2="0" y2="-38" stroke="#e92" stroke-width="6" stroke-linecap="round"/></svg>';
  const line = knob.querySelector("line");
  const text = el("div", "text", knob);
  const show = (v) => {
    const n = Number(v) || 0;
    const t = max > min ? Math.max(0, Math.min(1, (n - min) / (max - min))) : 0;
    knob.dataset.value = n;
    line.setAttribute("transform", `rotate(${-135 + t * 270})`);
    text.textContent = item.showValue === false ? "" : formatValue(item, n);
  };
  if (send) {
    dragOn(knob, (x, y) => {
      const angle = Math.atan2(x - 0.5, 0.5 - y) * 180 / Math.PI;
      let v = min + Math.max(0, Math.min(1, (angle + 135) / 270)) * (max - min);
      if (item.type === "Integer") v = Math.round(v);
      show(v);
      send(v);
    });
  }
  show(item.value);
  return show;
}

function timeText(seconds) {
  const s = Math.max(0, Number(seconds) || 0);
  const h = Math.floor(s / 3600), m = Math.floor((s % 3600) / 60), rest = s % 60;
  return (h > 0 ? h + ":" + String(m).padStart(2, "0") : String(m)) + ":" + rest.toFixed(2).padStart(5, "0");
}

function timeValue(text) {
  return text.split(":").reduce((total, part) => total * 60 + (Number(part) || 0), 0);
}

function makeNumberField(item, parent, send, asTime) {
  const input = el("input", "", parent);
  input.type = "text";
  input.readOnly = !send;
  const show = (v) => {
    if (document.activeElement !== input) input.value = asTime ? timeText(v) : formatValue(item, Number(v) || 0);
  };
  input.addEventListener("change", () => {
    if (!send) return;
    let v = asTime ? timeValue(input.value) : Number(input.value);
    if (Number.isNaN(v)) return;
    if (item.type === "Integer") v = Math.round(v);
    send(v);
  });
  show(item.value);
  return show;
}

function makeToggle(item, parent, send) {
  const style = Number(item.style);
  const momentary = item.momentaryMode === true || style === STYLE.momentaryCheckbox || style === STYLE.momentaryButton;
  const asButton = item.buttonUI === true || style === STYLE.toggleButton || style === STYLE.momentaryButton;
  const e = el("div", asButton ? "button" : "check", parent);
  if (asButton) {
    if (item.customImage) el("img", "", e).src = fileURL(item.customImage);
    else e.textContent = labelOf(item);
  } else {
    el("div", "box", e);
  }
  let value = !!item.value;
  const show = (v) => {
    value = !!v;
    e.classList.toggle("on", value);
    e.dataset.value = value;
  };
  if (send) {
    e.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      show(momentary ? true : !value);
      send(value);
    });
    if (momentary) {
      const release = () => { if (value) { show(false); send(false); } };
      e.addEventListener("pointerup", release);
      e.addEventListener("pointerleave", release);
    }
  }
  show(item.value);
  return show;
}

function colourForValue(map, v) {
  if (!map || typeof map !== "object") return null;
  const key = typeof v === "boolean" ? (v ? "1" : "0") : String(v);
  const bytes = map[key] || map[String(Number(v))] || (typeof v === "boolean" ? map[String(v)] : null);
  return Array.isArray(bytes) ? `rgba(${bytes[0]},${bytes[1]},${bytes[2]},${(bytes[3] === undefined ? 255 : bytes[3]) / 255})` : null;
}

function makeColorShape(item, parent) {
  const shape = el("div", "colorShape " + (Number(item.style) === STYLE.colorCircle ? "circle" : "rect"), parent);
  const show = (v) => {
    shape.dataset.value = v;
    shape.style.background = colourForValue(item.colorMap, v) || (v ? css(item.fgColor, "#e92") : css(item.bgColor, "#444"));
  };
  show(item.value);
  return show;
}

function optionsOf(item) {
  return Array.isArray(item.options) ? item.options : [];
}

function makeBars(item, parent, send, vertical) {
  const bars = el("div", "bars" + (vertical ? " vertical" : ""), parent);
  const cells = optionsOf(item).map((option) => {
    const cell = el("div", "", bars);
    cell.textContent = option.key;
    cell.dataset.key = option.key;
    if (send) cell.addEventListener("pointerdown", () => { show(option.key); send(option.key); });
    return cell;
  });
  const show = (v) => {
    bars.dataset.value = v;
    for (const cell of cells) cell.classList.toggle("on", cell.dataset.key === String(v));
  };
  show(item.value);
  return show;
}

function makeList(item, parent, send) {
  const select = el("select", "", parent);
  select.disabled = !send;
  for (const option of optionsOf(item)) {
    const o = el("option", "", select);
    o.value = option.key;
    o.textContent = option.key;
  }
  select.addEventListener("change", () => { if (send) send(select.value); });
  const show = (v) => { select.value = String(v); };
  show(item.value);
  return show;
}

function makeTextField(item, parent, send) {
  const input = el("input", "", parent);
  input.type = "text";
  input.readOnly = !send;
  input.addEventListener("change", () => { if (send) send(input.value); });
  const show = (v) => { if (document.activeElement !== input) input.value = v === null || v === undefined ? "" : String(v); };
  show(item.value);
  return show;
}

function toHex(colour) {
  const c = Array.isArray(colour) ? colour : [0, 0, 0, 1];
  return "#" + [0, 1, 2].map((i) => Math.round(Math.max(0, Math.min(1, Number(c[i]) || 0)) * 255).toString(16).padStart(2, "0")).join("");
}

function makeColorPicker(item, parent, send) {
  const input = el("input", "", parent);
  input.type = "color";
  input.disabled = !send;
  let alpha = 1;
  input.addEventListener("input", () => {
    if (!send) return;
    const h = input.value;
    send([1, 3, 5].map((i) => parseInt(h.substr(i, 2), 16) / 255).concat([alpha]));
  });
  const show = (v) => {
    if (Array.isArray(v) && v.length > 3) alpha = Number(v[3]);
    input.value = toHex(v);
  };
  show(item.value);
  return show;
}

function makePad(item, parent, send) {
  const pad = el("div", "pad", parent);
  const dot = el("div", "dot", pad);
  const min = Array.isArray(item.minVal) ? item.minVal : [0, 0];
  const max = Array.isArray(item.maxVal) ? item.maxVal : [1, 1];
  const span = (i) => (Number(max[i]) - Number(min[i])) || 1;
  const show = (v) => {
    const p = Array.isArray(v) ? v : [0, 0];
    let x = (Number(p[0]) - min[0]) / span(0), y = (Number(p[1]) - min[1]) / span(1);
    if (item.invertX) x = 1 - x;
    if (!item.invertY) y = 1 - y;
    dot.style.left = Math.max(0, Math.min(1, x)) * 100 + "%";
    dot.style.top = Math.max(0, Math.min(1, y)) * 100 + "%";
    pad.dataset.value = JSON.stringify(p);
  };
  if (send) {
    dragOn(pad, (x, y) => {
      const fx = item.invertX ? 1 - x : x, fy = item.invertY ? y : 1 - y;
      const v = [min[0] + fx * span(0), min[1] + fy * span(1)];
      show(v);
      send(v);
    });
  }
  show(item.value);
  return show;
}

function makeFields(item, parent, send, count) {
  const box = el("div", "fields", parent);
  const inputs = [];
  for (let i = 0; i < count; i++) {
    const input = el("input", "", box);
    input.type = "number";
    input.step = "any";
    input.readOnly = !send;
    input.addEventListener("change", () => { if (send) send(inputs.map((e) => Number(e.value) || 0)); });
    inputs.push(input);
  }
  const show = (v) => {
    const p = Array.isArray(v) ? v : [];
    inputs.forEach((input, i) => { if (document.activeElement !== input) input.value = p[i] !== undefined ? p[i] : 0; });
  };
  show(item.value);
  return show;
}

function makeValueText(item, parent) {
  const text = el("div", "valueText", parent);
  const show = (v) => { text.textContent = v === null || v === undefined ? "" : (Array.isArray(v) ? v.join(", ") : String(v)); };
  show(item.value);
  return show;
}

// A container item: its controls, nested as in the program.
function drawContainerItem(item, e) {
  e.classList.add("container");
  if (item.container) drawContainer(item.container, e, true);
}

function drawContainer(container, parent, top) {
  const box = top ? parent : el("fieldset", "", parent);
  if (!top) el("legend", "", box).textContent = container.name;
  const children = container.children && typeof container.children === "object" ? container.children : {};
  for (const key of Object.keys(children)) {
    const child = children[key];
    if (!child || typeof child !== "object") continue;
    if (child.type === "container") { drawContainer(child, box, false); continue; }
    const row = el("div", "row", box);
    el("span", "", row).textContent = child.name;
    const control = el("div", "control", row);
    const view = makeControl(child, control, child.readOnly ? null : (v) => sendValue(child.controlAddress, v));
    if (view) watch(child.controlAddress, view);
  }
}

// ---------------------------------------------------------------------------
// Feedback

function applyFeedback(message) {
  const views = state.views.get(message.controlAddress);
  if (views && (message.feedbackType === "targetFeedback" || message.feedbackType === undefined)) {
    for (const show of views) show(message.value);
    return;
  }
  // A change of an item or a canvas itself: the program's description is the truth.
  if (message.feedbackType === "uiFeedback" || message.dataType === "dashboardFeedback") scheduleFetch();
}

connect();
