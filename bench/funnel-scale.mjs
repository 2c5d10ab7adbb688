#!/usr/bin/env node
// The funnel report at scale, SQLite against DuckDB on the same cores: the installs of the
// given exports resampled (each copy a new user id and its times shifted by whole days) up to
// each size, then `wordhook analytics report` (SQLite) and tools/report-duckdb.mjs
// (DuckDB, --tables-only) timed over the same file.
//
//   node bench/funnel-scale.mjs [--sizes 100000,1000000,10000000] [--cores 0,1]
//                               [--wordhook EXE] [--seed N] EXPORT…
//
// Wall-clock seconds of the whole run, reading included; both pinned with taskset to the
// cores given, DuckDB with as many threads.
import { spawnSync } from 'node:child_process';
import { createWriteStream, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

// A small seeded generator (xorshift32), so a size's file is the same run to run.
function random(seed) {
  let s = seed >>> 0 || 1;
  return () => {
    s ^= s << 13;
    s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5;
    s >>>= 0;
    return s / 4294967296;
  };
}

function installs(files) {
  const byUser = new Map();
  for (const file of files)
    for (const text of readFileSync(file, 'utf8').split('\n')) {
      if (!text.trim()) continue;
      let line;
      try {
        line = JSON.parse(text);
      } catch {
        continue;
      }
      if (typeof line.user_id !== 'string') continue;
      if (!byUser.has(line.user_id)) byUser.set(line.user_id, []);
      byUser.get(line.user_id).push(line);
    }
  return [...byUser.values()];
}

async function resample(sources, events, file, seed) {
  const next = random(seed);
  const out = createWriteStream(file);
  let written = 0;
  for (let copy = 0; written < events; ++copy) {
    const source = sources[Math.floor(next() * sources.length)];
    const user = copy.toString(16).padStart(32, '0');
    const shift = Math.floor(next() * 365) * 86400000;
    for (const line of source) {
      if (written >= events) break;
      const time = new Date(Date.parse(line.time) + shift).toISOString();
      const text = JSON.stringify({ ...line, time, user_id: user }) + '\n';
      if (!out.write(text)) await new Promise((r) => out.once('drain', r));
      ++written;
    }
  }
  await new Promise((r) => out.end(r));
}

function timed(cmd, args) {
  const t = process.hrtime.bigint();
  const r = spawnSync(cmd, args, { encoding: 'utf8', maxBuffer: 1 << 26 });
  const seconds = Number(process.hrtime.bigint() - t) / 1e9;
  if (r.status !== 0) throw new Error(`${cmd} ${args.join(' ')} failed: ${r.stderr || r.error}`);
  return seconds;
}

async function main(argv) {
  const opts = { sizes: '100000,1000000,10000000', cores: '0,1', seed: '7' };
  opts.wordhook = path.join(ROOT, 'build', 'app', 'wordhook');
  const files = [];
  for (let i = 0; i < argv.length; ++i) {
    if (['--sizes', '--cores', '--wordhook', '--seed'].includes(argv[i])) opts[argv[i].slice(2)] = argv[++i];
    else files.push(argv[i]);
  }
  const sources = installs(files);
  if (!sources.length) throw new Error('no exported events to resample (give export files)');
  const threads = opts.cores.split(',').length;
  const dir = mkdtempSync(path.join(tmpdir(), 'funnel-scale-'));
  console.log(`resampling ${sources.length} installs; cores ${opts.cores}, DuckDB with ${threads} threads`);
  console.log('events        SQLite s   DuckDB s');
  try {
    for (const size of opts.sizes.split(',').map(Number)) {
      const file = path.join(dir, `events-${size}.jsonl`);
      await resample(sources, size, file, Number(opts.seed));
      const pin = ['-c', opts.cores];
      const empty = path.join(dir, 'no-store');
      const sqlite = timed('taskset', [...pin, opts.wordhook, 'analytics', 'report', '--data-dir', empty,
        '--out', path.join(dir, 'sqlite'), file]);
      const duck = timed('taskset', [...pin, process.execPath, path.join(ROOT, 'tools', 'report-duckdb.mjs'),
        '--threads', String(threads), '--tables-only', '--out', path.join(dir, 'duckdb'), file]);
      console.log(`${String(size).padEnd(12)}  ${sqlite.toFixed(2).padStart(8)}   ${duck.toFixed(2).padStart(8)}`);
      rmSync(file);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

main(process.argv.slice(2)).catch((e) => {
  console.error(`funnel-scale: ${e.message}`);
  process.exit(1);
});
