// One-bit pictures as PNG files, as the workshop writes them: two palette entries (paper,
// ink; index = the bit), the rows unchanged, compressed by fflate's zlib.
"use strict";

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k)
      c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const byte of bytes)
    c = CRC_TABLE[(c ^ byte) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

// rows: height rows of rowBytes, most significant bit leftmost, 1 = ink; paper and ink as
// [r, g, b]. The PNG file's bytes.
function oneBitPng(rows, width, height, rowBytes, paper, ink) {
  const chunks = [];
  const chunk = (type, data) => {
    const out = new Uint8Array(12 + data.length), view = new DataView(out.buffer);
    view.setUint32(0, data.length);
    for (let i = 0; i < 4; ++i) out[4 + i] = type.charCodeAt(i);
    out.set(data, 8);
    view.setUint32(8 + data.length, crc32(out.subarray(4, 8 + data.length)));
    chunks.push(out);
  };
  const header = new Uint8Array(13), view = new DataView(header.buffer);
  view.setUint32(0, width);
  view.setUint32(4, height);
  header.set([1, 3, 0, 0, 0], 8); // one bit, palette, deflate, no filter method, not interlaced
  // Each row after its filter byte, 0 (none): the bits go out as they are.
  const raw = new Uint8Array(height * (rowBytes + 1));
  for (let y = 0; y < height; ++y)
    raw.set(rows.subarray(y * rowBytes, (y + 1) * rowBytes), y * (rowBytes + 1) + 1);
  chunk("IHDR", header);
  chunk("PLTE", Uint8Array.from([...paper, ...ink]));
  chunk("IDAT", fflate.zlibSync(raw, { level: 9 }));
  chunk("IEND", new Uint8Array(0));
  const signature = [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A];
  const file = new Uint8Array(8 + chunks.reduce((n, c) => n + c.length, 0));
  file.set(signature);
  let at = 8;
  for (const c of chunks) {
    file.set(c, at);
    at += c.length;
  }
  return file;
}
