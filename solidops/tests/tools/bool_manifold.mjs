// The same Booleans by the manifold-3d package: for each case of the dump
// the target minus the tool or their union, with its volume, the target's
// volume and its vertex, edge and triangle counts, one JSON line a case.  Where the dump gives a
// reference tool, the counts are those of the Boolean with it.
//   node bool_manifold.mjs booleans.txt PATH_OF_MANIFOLD_3D
import { readFileSync } from 'node:fs';

const [file, pkg] = process.argv.slice(2);
const { default: Module } = await import(pkg + '/manifold.js');
const wasm = await Module();
wasm.setup();
const { Manifold, Mesh } = wasm;

const lines = readFileSync(file, 'ascii').split(/\r?\n/);
let at = 0;
function mesh() {
  const [, , nv, nt] = lines[at++].split(/\s+/);
  const v = [];
  for (let i = 0; i < Number(nv); i++) v.push(...lines[at++].split(/\s+/).map(Number));
  const t = [];
  for (let i = 0; i < Number(nt); i++) t.push(...lines[at++].split(/\s+/).map(Number));
  return new Manifold(new Mesh({ numProp: 3, vertProperties: new Float32Array(v), triVerts: new Uint32Array(t) }));
}
while (at < lines.length) {
  if (!lines[at].startsWith('case ')) { at++; continue; }
  const [name, group, kind] = lines[at++].slice(5).split('|');
  const tool = mesh();
  const target = mesh();
  const reference = lines[at].startsWith('mesh reference ') ? mesh() : tool;
  let out = { name, group, kind: Number(kind) };
  try {
    const op = (a) => (Number(kind) & 1 ? Manifold.union(target, a) : Manifold.difference(target, a));
    const r = op(tool), c = op(reference);
    const t = c.numTri();
    out = { ...out, volume: r.volume(), target_volume: target.volume(), v: c.numVert(), e: (3 * t) / 2, f: t,
            status: r.status() };
  } catch (e) {
    out.error = String(e);
  }
  console.log(JSON.stringify(out));
}
