// What every program's page shares: the LCD's size, its frames drawn, the screen's fit to whole device pixels
// and its full-screen button, the pointer and the keys on the screen, the input handed to the
// waiting program, and the computer's keys by the names of the launcher's key scripts.
"use strict";

const WIDTH = 640, HEIGHT = 200;

// The screen as large as its place lets it be: as wide as the box it stands in (less its own
// frame), and as tall as the window leaves room for beside the page's other `reserved` CSS
// pixels of height (a short window, a phone on its side, gives it the window's whole height,
// the rest of the page below it). Its width and height are whole device pixels and it stands
// on a whole device pixel, so that the nearest-pixel scaling never blurs an edge. Answers the
// scale, in device pixels per LCD pixel.
function fitScreen(screen, reserved) {
  const ratio = window.devicePixelRatio || 1;
  const lcd = screen.parentElement, holder = lcd.parentElement;
  const style = getComputedStyle(lcd);
  const px = (name) => parseFloat(style[name]) || 0;
  const frameX = px("borderLeftWidth") + px("borderRightWidth") + px("paddingLeft") + px("paddingRight");
  const frameY = px("borderTopWidth") + px("borderBottomWidth") + px("paddingTop") + px("paddingBottom");
  const holderStyle = getComputedStyle(holder);
  // A margin out over the holder's own (a phone's screen across the page's margins) is room;
  // a centring one (auto, as the browser reports it once laid out) is not taken from it.
  const outwards = Math.min(0, px("marginLeft")) + Math.min(0, px("marginRight"));
  const room = holder.clientWidth - parseFloat(holderStyle.paddingLeft) - parseFloat(holderStyle.paddingRight) -
               outwards - frameX;
  const height = holder.classList.contains("whole") ? holder.clientHeight : window.innerHeight;
  const tall = height - frameY - (height > 2 * reserved ? reserved : 0);
  const scale = Math.max(0.25, Math.min(room * ratio / WIDTH, tall * ratio / HEIGHT));
  const across = wholeInLayout(Math.floor(WIDTH * scale), ratio);
  // The height nearest the LCD's shape that the layout keeps exactly, within the room.
  const shaped = across * HEIGHT / WIDTH;
  const above = wholeInLayout(Math.ceil(shaped), ratio, 1), below = wholeInLayout(Math.floor(shaped), ratio);
  const down = above - shaped < shaped - below && above <= tall * ratio ? above : below;
  screen.style.width = across / ratio + "px";
  screen.style.height = down / ratio + "px";
  screen.style.margin = "0";
  const box = screen.getBoundingClientRect();
  // Onto a whole device pixel by a margin, in the layout's own 64ths of a CSS pixel: across
  // back to the pixel at or before it (never past the room's right edge), down on to the
  // next. (An offset at paint, a transform or a relative place, by a fraction of a device
  // pixel would be added after the browser snaps the box to its pixels, and blend an edge
  // row of the screen into the page.)
  const to64 = (css) => Math.round(css * 64) / 64;
  const dx = to64(Math.floor(box.left * ratio + 0.001) / ratio - box.left);
  const dy = to64(Math.ceil(box.top * ratio - 0.001) / ratio - box.top);
  screen.style.margin = `${dy}px 0 0 ${dx}px`;
  return across / WIDTH;
}

// The count of device pixels nearest `count` that the browser's layout keeps exactly (it
// lays boxes out in 64ths of a CSS pixel: at a ratio of 1.25 a box of 484 device pixels
// would be 483.98 wide, one of 485 exactly), searching downwards (step -1) or upwards (1).
function wholeInLayout(count, ratio, step = -1) {
  const exact = (n) => Math.abs(n * 64 / ratio - Math.round(n * 64 / ratio)) < 0.001;
  for (let n = count; n > 0 && Math.abs(n - count) < 128; n += step)
    if (exact(n))
      return n;
  return count;
}

// The full-screen button: the screen and its keys (`stage`) on the whole screen, through the
// browser's full screen where it has one for any element, else over the whole window. The
// button again, Esc in the browser's full screen, or a turn of the phone's fullscreen state
// ends it; `refit` lays the screen out again at each change.
function wholeScreenButton(button, stage, refit) {
  const set = (on) => {
    stage.classList.toggle("whole", on);
    button.setAttribute("aria-pressed", String(on));
    button.textContent = on ? "Leave full screen" : "Full screen";
    refit();
  };
  button.addEventListener("click", () => {
    const on = !stage.classList.contains("whole");
    if (on && stage.requestFullscreen)
      stage.requestFullscreen().catch(() => {}); // refused (no gesture, a frame): the window
    else if (!on && document.fullscreenElement)
      document.exitFullscreen().catch(() => {});
    set(on);
  });
  document.addEventListener("fullscreenchange", () => {
    if (!document.fullscreenElement && stage.classList.contains("whole"))
      set(false);
    else
      refit();
  });
}

// The screen laid out again, in the next frame, whenever the page's size changes: a scroll
// bar that comes or goes changes the room across, a line above it that grows moves it off a
// whole device pixel. (In the next frame: a change of size inside the observer's own call
// would be seen again at once; a fit that changes nothing ends it.)
function keepFitted(refit) {
  let pending = false;
  new ResizeObserver(() => {
    if (pending)
      return;
    pending = true;
    requestAnimationFrame(() => { pending = false; refit(); });
  }).observe(document.body);
}

// The screen fitted again whenever its room changes: the window's size, the full-screen
// button (button, over stage) and the page's own layout; refit is the page's fit.
function keepScreenFitted(button, stage, refit) {
  window.addEventListener("resize", refit);
  wholeScreenButton(button, stage, refit);
  keepFitted(refit);
}

// What the pointer did, packed as the web host unpacks it (web/web_run.cpp): bit 24 set, the
// kind (0 a move, 1 a press, 2 a release) in bits 21-22, the button (0 left, 1 right) in bit
// 20, y and x in the LCD's pixels in bits 10-17 and 0-9. A key's BIOS code is below 10000h.
const POINTER_MOVE = 0, POINTER_PRESS = 1, POINTER_RELEASE = 2;
function pointerInput(kind, button, x, y) {
  return 1 << 24 | kind << 21 | button << 20 | y << 10 | x;
}

// The screen's pointer events (a mouse, a pen, a finger: a touch is the left button) handed to
// `give` as the emulated mouse takes them: the place from CSS pixels to the LCD's through the
// canvas's scale, held to the screen (a drag that leaves it goes on along its edge), a move
// only to another LCD pixel, a press and a release for each button that went down or up. The
// screen's own pointer is the host's: the canvas takes no touch gesture (no scroll, no zoom
// over it) and no context menu, so that a drag draws and the right button is the program's.
function feedPointer(screen, give) {
  let held = 0, lastX = -1, lastY = -1; // the buttons the program was told of, bit 0 left
  const place = (event) => {
    const box = screen.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * WIDTH / box.width);
    const y = Math.floor((event.clientY - box.top) * HEIGHT / box.height);
    return [Math.min(WIDTH - 1, Math.max(0, x)), Math.min(HEIGHT - 1, Math.max(0, y))];
  };
  const follow = (event, buttons) => {
    const [x, y] = place(event);
    if (x !== lastX || y !== lastY) {
      give(pointerInput(POINTER_MOVE, 0, x, y));
      lastX = x;
      lastY = y;
    }
    for (const button of [0, 1]) {
      const bit = 1 << button, now = buttons & bit;
      if (now !== (held & bit))
        give(pointerInput(now ? POINTER_PRESS : POINTER_RELEASE, button, x, y));
    }
    held = buttons;
  };
  // The left and right buttons as the emulated mouse has them (PointerEvent's buttons: 1
  // left, a touch or a pen's tip; 2 right, a pen's barrel button); others are not passed on.
  const buttonsOf = (event) => event.buttons & 3;
  screen.style.touchAction = "none";
  screen.addEventListener("pointerdown", (event) => {
    if (!event.isPrimary)
      return; // a second finger: one pointer at a time
    screen.setPointerCapture(event.pointerId);
    follow(event, buttonsOf(event));
    event.preventDefault(); // no text selection, no emulated mouse events after a touch
    screen.focus();
  });
  screen.addEventListener("pointermove", (event) => {
    if (event.isPrimary)
      follow(event, buttonsOf(event));
  });
  for (const type of ["pointerup", "pointercancel"])
    screen.addEventListener(type, (event) => {
      if (event.isPrimary)
        follow(event, type === "pointercancel" ? 0 : buttonsOf(event));
    });
  screen.addEventListener("contextmenu", (event) => event.preventDefault());
  // A new run's mouse knows of no button held.
  return () => { held = 0; lastX = lastY = -1; };
}

// The screen's keys for the program: Shift+Esc leaves the screen (`leave`), so that the keys
// that move through the page (Tab among them) stay the program's; Tab leaves it as from any
// other control while `tabIsTheProgramsNow()` says no; any other key that `programKey` names
// goes to `give` by its name. A press on the screen gives it the keyboard.
function feedKeys(screen, { programKey, give, leave, tabIsTheProgramsNow }) {
  screen.addEventListener("keydown", (event) => {
    if (event.key === "Escape" && event.shiftKey) {
      event.preventDefault();
      leave();
      return;
    }
    if (event.key === "Tab" && !tabIsTheProgramsNow())
      return;
    const name = programKey(event);
    if (!name)
      return;
    event.preventDefault();
    give(name);
  });
  screen.addEventListener("mousedown", () => screen.focus());
}

// A key's code or what the pointer did to the program of `page`: at once when it waits (its
// page.wake), else queued (page.keys) for its next look.
function handToProgram(page, input) {
  if (page.wake) {
    const wake = page.wake;
    page.wake = null;
    wake(input);
  } else {
    page.keys.push(input);
  }
}

// The computer's keys, by the names of the launcher's key scripts.
const KEY_NAMES = {
  ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right", PageUp: "PgUp",
  PageDown: "PgDn", Home: "Home", End: "End", Enter: "Enter", Escape: "Esc", " ": "Space",
  Backspace: "Backspace", Insert: "Ins", Delete: "Del", F1: "F1", F2: "F2", F3: "F3",
  F4: "F4", F5: "F5", F6: "F6", F7: "F7", F8: "F8", F9: "F9", F10: "F10",
};

// The LCD's frames drawn on the screen's canvas: the picture and the frame it shows are kept
// between frames, so that a frame costs only the bytes that changed. `anew` takes a new
// instance's paper and ink ([r, g, b] each), and its first frame is drawn whole.
function lcdDrawing(screen) {
  const little = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
  const packed = (c) => little ? (0xFF000000 | c[2] << 16 | c[1] << 8 | c[0]) >>> 0
                               : ((c[0] << 24 | c[1] << 16 | c[2] << 8 | 0xFF) >>> 0);
  let picture = null, pixels = null, shown = null, drawnOnce = false;
  let paper32 = 0, ink32 = 0;
  const anew = ([paper, ink]) => {
    paper32 = packed(paper);
    ink32 = packed(ink);
    drawnOnce = false;
  };
  const present = (bits) => {
    const context = screen.getContext("2d");
    if (!picture) {
      picture = context.createImageData(WIDTH, HEIGHT);
      pixels = new Uint32Array(picture.data.buffer);
      shown = new Uint8Array(WIDTH * HEIGHT / 8);
    }
    const whole = !drawnOnce;
    drawnOnce = true;
    let top = HEIGHT, bottom = -1;
    for (let y = 0; y < HEIGHT; ++y)
      for (let b = 0; b < WIDTH / 8; ++b) {
        const at = y * WIDTH / 8 + b, byte = bits[at];
        if (byte === shown[at] && !whole) continue;
        shown[at] = byte;
        if (y < top) top = y;
        bottom = y;
        for (let bit = 0; bit < 8; ++bit)
          pixels[y * WIDTH + b * 8 + bit] = byte & (0x80 >> bit) ? ink32 : paper32;
      }
    if (bottom >= 0)
      context.putImageData(picture, 0, 0, 0, top, WIDTH, bottom - top + 1);
  };
  return { anew, present };
}

// The BIOS code of every key a page can give, by its key-script name, asked of the program's
// own table before the run (while the program waits for a key it cannot be called into): the
// named keys, Tab and Shift+Tab, the printable characters, Alt with each letter, and the
// page's `more` names.
function keyCodes(instance, more) {
  const names = [...Object.values(KEY_NAMES), "Tab", "ShiftTab", ...more];
  for (let c = 0x21; c <= 0x7E; ++c) names.push(String.fromCharCode(c));
  for (let c = 0x41; c <= 0x5A; ++c) names.push("Alt+" + String.fromCharCode(c));
  return new Map(names.map((name) =>
    [name, instance.ccall("glyfkeep_key_code", "number", ["string"], [name])]));
}

// The LCD's paper and ink as [r, g, b] each, the native window's own, from the program.
function lcdColours(instance) {
  const rgb = (v) => [v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF];
  return [0, 1].map((which) => rgb(instance.ccall("glyfkeep_lcd_colour", "number", ["number"], [which])));
}
