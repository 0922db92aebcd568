// Reads the meshes written by solid3d_meshdump into the manifold-3d
// package: each must make a valid manifold whose volume agrees with the
// divergence-theorem volume of its triangles and whose genus is the
// expected one.
//   node check_manifold.mjs meshes.txt PATH_OF_MANIFOLD_3D
import { readFileSync } from 'node:fs';

const [file, pkg] = process.argv.slice(2);
const { default: Module } = await import(pkg + '/manifold.js');
const wasm = await Module();
wasm.setup();
const { Manifold, Mesh } = wasm;

const lines = readFileSync(file, 'ascii').split(/\r?\n/).map((l) => l.trim());
let at = 0;
const solids = [];
while (at < lines.length) {
  if (!lines[at].startsWith('solid ')) { at++; continue; }
  const s = { name: lines[at].slice(6) };
  const expect = lines[at + 2].split(/\s+/);
  s.volume = Number(expect[1]);
  s.genus = Number(expect[2]);
  at += 3;
  const nv = Number(lines[at++].split(/\s+/)[1]);
  s.v = lines.slice(at, at + nv).map((l) => l.split(/\s+/).map(Number));
  at += nv;
  const nf = Number(lines[at++].split(/\s+/)[1]);
  at += nf;
  const nt = Number(lines[at++].split(/\s+/)[1]);
  s.t = lines.slice(at, at + nt).map((l) => l.split(/\s+/).map(Number));
  at += nt;
  solids.push(s);
}

let failed = 0;
for (const s of solids) {
  const errors = [];
  let own = 0;
  for (const [i, j, k] of s.t) {
    const [a, b, c] = [s.v[i], s.v[j], s.v[k]];
    own += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
            a[2] * (b[0] * c[1] - b[1] * c[0])) / 6;
  }
  let m = null;
  try {
    const mesh = new Mesh({
      numProp: 3,
      vertProperties: new Float32Array(s.v.flat()),
      triVerts: new Uint32Array(s.t.flat()),
    });
    m = new Manifold(mesh);
  } catch (e) {
    errors.push(`not a manifold: ${e}`);
  }
  let volume = 0, genus = 0;
  if (m) {
    if (m.status() !== 'NoError') errors.push(`status ${m.status()}`);
    volume = m.volume();
    genus = m.genus();
    if (m.numTri() !== s.t.length) errors.push(`${m.numTri()} triangles kept of ${s.t.length}`);
    if (Math.abs(volume - own) > 1e-4 * Math.max(1, Math.abs(own))) errors.push(`volume ${volume}, triangles ${own}`);
    if (s.volume >= 0 && Math.abs(volume - s.volume) > 1e-4 * s.volume) errors.push(`volume ${volume}, expected ${s.volume}`);
    if (genus !== s.genus) errors.push(`genus ${genus}, expected ${s.genus}`);
  }
  console.log(`${errors.length ? 'FAILED' : 'ok'}: ${s.name} (volume ${volume.toFixed(6)}, genus ${genus})`);
  for (const e of errors) console.log('    ' + e);
  if (errors.length) failed++;
}
if (solids.length < 15) { console.log(`only ${solids.length} solids`); failed++; }
console.log(`${solids.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
