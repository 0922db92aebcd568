// Times manifold-3d on the operand pairs the Boolean benchmark wrote and
// compares the volumes: prints median, p99 and total of both and the counts
// of refusals and of volume mismatches above 1e-6 relative.
//   node bool_bench.mjs bool_bench.txt PATH_OF_MANIFOLD_3D
import { readFileSync } from 'node:fs';

const [file, pkg] = process.argv.slice(2);
const { default: Module } = await import(pkg + '/manifold.js');
const wasm = await Module();
wasm.setup();
const { Manifold, Mesh } = wasm;
const lines = readFileSync(file, 'ascii').split(/\r?\n/);
let at = 0;
function mesh() {
  const [, nv, nt] = lines[at++].split(/\s+/);
  const v = new Float32Array(3 * Number(nv));
  for (let i = 0; i < Number(nv); i++) lines[at++].split(/\s+/).forEach((x, k) => { v[3 * i + k] = Number(x); });
  const t = new Uint32Array(3 * Number(nt));
  for (let i = 0; i < Number(nt); i++) lines[at++].split(/\s+/).forEach((x, k) => { t[3 * i + k] = Number(x); });
  return new Manifold(new Mesh({ numProp: 3, vertProperties: v, triVerts: t }));
}
const ours = [], theirs = [];
let refused = 0, mismatched = 0;
while (at < lines.length) {
  if (!lines[at].startsWith('pair ')) { at++; continue; }
  const [, kind, ok, ms, volume] = lines[at++].split(/\s+/);
  const tool = mesh(), target = mesh();
  const t0 = performance.now();
  const r = Number(kind) & 1 ? Manifold.union(target, tool) : Manifold.difference(target, tool);
  const v = r.volume();
  theirs.push(performance.now() - t0);
  ours.push(Number(ms));
  if (ok !== '1') refused++;
  else if (Math.abs(Number(volume) - v) > 1e-6 * Math.max(1, Math.abs(v))) mismatched++;
  r.delete(); tool.delete(); target.delete();
}
function stats(a) {
  const s = [...a].sort((x, y) => x - y);
  const total = s.reduce((x, y) => x + y, 0);
  return `median ${s[s.length >> 1].toFixed(3)} ms, p99 ${s[Math.min(s.length - 1, Math.floor(s.length * 0.99))].toFixed(3)} ms, total ${total.toFixed(1)} ms`;
}
console.log(`quorlin:  ${stats(ours)}`);
console.log(`manifold: ${stats(theirs)}`);
console.log(`${ours.length} pairs, ${refused} refused, ${mismatched} volume mismatches above 1e-6`);
