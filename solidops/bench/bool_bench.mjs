// Times manifold-3d on the operand pairs the Boolean benchmark wrote and
// compares the volumes: prints median, p99 and total of both, the counts of
// refusals and of volume mismatches above 1e-6 relative, and how the time
// grows with the triangles of the pairs above 2,000 (the exponent of a
// power fitted to them); then, for a run of 1,000 pairs or more, these
// against their targets, with the load average of the machine.
//   node bool_bench.mjs bool_bench.txt PATH_OF_MANIFOLD_3D
import { readFileSync } from 'node:fs';
import { loadavg } from 'node:os';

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
const ours = [], theirs = [], triangles = [];
// A difference refused because its tool meets nothing ("the solids are as
// before") is the program's answer where manifold-3d leaves the target's
// volume as it was: counted apart, not as a refusal.
let refused = 0, as_before = 0, mismatched = 0;
while (at < lines.length) {
  if (!lines[at].startsWith('pair ')) { at++; continue; }
  const [, kind, ok, ms, volume] = lines[at++].split(/\s+/);
  const nt = Number(lines[at].split(/\s+/)[2]);
  const tool = mesh();
  const target_nt = Number(lines[at].split(/\s+/)[2]);
  const target = mesh();
  triangles.push(nt + target_nt);
  const t0 = performance.now();
  const r = Number(kind) & 1 ? Manifold.union(target, tool) : Manifold.difference(target, tool);
  const v = r.volume();
  theirs.push(performance.now() - t0);
  ours.push(Number(ms));
  if (ok !== '1') {
    const same = !(Number(kind) & 1) && Math.abs(target.volume() - v) <= 1e-6 * Math.max(1, Math.abs(v));
    if (same) as_before++;
    else refused++;
  } else if (Math.abs(Number(volume) - v) > 1e-6 * Math.max(1, Math.abs(v))) mismatched++;
  r.delete(); tool.delete(); target.delete();
}
function stats(a) {
  const s = [...a].sort((x, y) => x - y);
  const total = s.reduce((x, y) => x + y, 0);
  return `median ${s[s.length >> 1].toFixed(3)} ms, p99 ${s[Math.min(s.length - 1, Math.floor(s.length * 0.99))].toFixed(3)} ms, total ${total.toFixed(1)} ms`;
}
console.log(`quorlin:  ${stats(ours)}`);
console.log(`manifold: ${stats(theirs)}`);
console.log(`${ours.length} pairs, ${refused} refused, ${as_before} differences left as before (their tool meets nothing, ` +
            `as manifold-3d finds too), ${mismatched} volume mismatches above 1e-6`);
// The exponent b of t = a * n^b fitted in logarithms to the pairs of more
// than 2,000 triangles that both took.
function exponent(times) {
  const xs = [], ys = [];
  for (let i = 0; i < times.length; i++)
    if (triangles[i] > 2000 && times[i] > 0 && ours[i] > 0) xs.push(Math.log(triangles[i])), ys.push(Math.log(times[i]));
  if (xs.length < 2) return NaN;
  const mx = xs.reduce((a, b) => a + b, 0) / xs.length, my = ys.reduce((a, b) => a + b, 0) / ys.length;
  let sxy = 0, sxx = 0;
  for (let i = 0; i < xs.length; i++) sxy += (xs[i] - mx) * (ys[i] - my), sxx += (xs[i] - mx) ** 2;
  return sxy / sxx;
}
const sum = (a) => a.reduce((x, y) => x + y, 0);
const p99 = (a) => [...a].sort((x, y) => x - y)[Math.min(a.length - 1, Math.floor(a.length * 0.99))];
const speed = sum(theirs) / sum(ours), e_ours = exponent(ours), e_theirs = exponent(theirs);
const verdict = (ok) => (ok ? 'met' : 'NOT MET');
const load = loadavg().map((x) => x.toFixed(2)).join(' ');
console.log(`time growing as triangles^${e_ours.toFixed(2)}, manifold's as triangles^${e_theirs.toFixed(2)} over the pairs above 2,000 triangles`);
// The targets are for the full comparison (1,000 pairs and more), not a smoke run.
if (ours.length >= 1000)
  console.log(`targets at load ${load} (1, 5, 15 min): total ${speed.toFixed(2)} x faster than manifold-3d (at least 5: ${verdict(speed >= 5)}), ` +
            `p99 ${p99(ours).toFixed(1)} ms (at most 200: ${verdict(p99(ours) <= 200)}), exponent ${e_ours.toFixed(2)} against ` +
            `${e_theirs.toFixed(2)} (no higher: ${verdict(e_ours <= e_theirs)}), ${refused} refused and ${mismatched} volume mismatches (0: ${verdict(!refused && !mismatched)})`);
