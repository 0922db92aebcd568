// The solids of a drawing dump checked by the manifold-3d package: each
// evaluated solid as a manifold (its status and volume), and for each
// combination the first part minus the others made again from the parts
// alone (its volume); one JSON line a solid.
//   node dwb_manifold.mjs solids.txt PATH_OF_MANIFOLD_3D
import { readFileSync } from 'node:fs';

const [file, pkg] = process.argv.slice(2);
const { default: Module } = await import(pkg + '/manifold.js');
const wasm = await Module();
wasm.setup();
const { Manifold, Mesh } = wasm;

const lines = readFileSync(file, 'ascii').split(/\r?\n/);
let at = 0;
function mesh() {
  const [what, id, parts, nv, nt] = lines[at++].split(/\s+/);
  const v = [];
  for (let i = 0; i < Number(nv); i++) v.push(...lines[at++].split(/\s+/).map(Number));
  const t = [];
  for (let i = 0; i < Number(nt); i++) t.push(...lines[at++].split(/\s+/).map(Number));
  return { what, id: Number(id), parts: Number(parts), mesh: new Mesh({ numProp: 3, vertProperties: new Float32Array(v), triVerts: new Uint32Array(t) }) };
}
while (at < lines.length && !lines[at].startsWith('end')) {
  const s = mesh();
  const out = { id: s.id, parts: s.parts };
  try {
    const m = new Manifold(s.mesh);
    out.status = m.status();
    out.volume = m.volume();
    out.genus = m.genus();
  } catch (e) {
    out.error = String(e);
  }
  if (s.parts > 1) {
    const parts = [];
    for (let k = 0; k < s.parts; k++) parts.push(new Manifold(mesh().mesh));
    let r = parts[0];
    for (let k = 1; k < parts.length; k++) r = Manifold.difference(r, parts[k]);
    out.remade = r.volume();
    out.part_volumes = parts.map((p) => p.volume());
  }
  console.log(JSON.stringify(out));
}
