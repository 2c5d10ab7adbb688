#!/usr/bin/env node
// `wordhook analytics report` on DuckDB, for exports that have outgrown one machine's SQLite:
// the same schema (analytics/sql/events.sql) and the same statements
// (analytics/sql/funnel.sql), run unchanged, their tables written as the same CSV files; the
// page and the summary are then made from those files by `wordhook analytics report
// --tables`, so both engines give the same page.
//
//   node tools/report-duckdb.mjs [--out DIR] [--content DIR] [--threads N] [--wordhook EXE]
//                                [--tables-only] FILE…
//
// DuckDB comes from the npm package @duckdb/node-api that tests/web/package-lock.json pins
// (`make test-web` installs it; so does `npm ci` in tests/web).
import { spawnSync } from 'node:child_process';
import { createReadStream, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
export const SCHEMA_SQL = path.join(ROOT, 'analytics', 'sql', 'events.sql');
export const QUERIES_SQL = path.join(ROOT, 'analytics', 'sql', 'funnel.sql');

function loadDuckDb() {
  for (const from of [import.meta.url, path.join(ROOT, 'tests', 'web', 'package.json')]) {
    try {
      return createRequire(from)('@duckdb/node-api');
    } catch {
      // not installed there: try the page tests' folder
    }
  }
  throw new Error('@duckdb/node-api is not installed: run `npm ci` in tests/web');
}

/** The script's statements as the game splits them: a statement ends with a line ending in
 *  ";", and one after a line "-- table: NAME" is a result named NAME. */
export function splitSqlScript(script) {
  const out = [];
  let cur = { result: '', sql: '' };
  let any = false;
  for (const line of script.split('\n')) {
    const trimmed = line.replace(/[ \t\r]+$/, '');
    if (line.startsWith('-- table: ')) cur.result = trimmed.slice('-- table: '.length);
    const comment = line.startsWith('--');
    if (!comment && trimmed.length) any = true;
    cur.sql += line + '\n';
    if (!comment && trimmed.endsWith(';')) {
      out.push(cur);
      cur = { result: '', sql: '' };
      any = false;
    }
  }
  if (any) out.push(cur);
  return out;
}

// Why a parsed line is not an exported event, or '' (the game's own rules, word for word).
function lineProblem(line) {
  if (line === null || typeof line !== 'object' || Array.isArray(line)) return 'not a JSON object';
  for (const key of ['seq', 'session'])
    if (!Number.isInteger(line[key])) return `"${key}" is not a whole number`;
  for (const key of ['time', 'name', 'user_id'])
    if (typeof line[key] !== 'string' || line[key] === '') return `"${key}" is not a text`;
  if (!Array.isArray(line.params)) return '"params" is not a list';
  for (const p of line.params)
    if (!Array.isArray(p) || p.length !== 2 || typeof p[0] !== 'string')
      return '"params" holds something other than [name, value] pairs';
  return '';
}

function parameter(params, name) {
  const p = params.find((pair) => pair[0] === name);
  if (!p) return null;
  return typeof p[1] === 'string' ? p[1] : JSON.stringify(p[1]);
}

/** The catalogue's stages in order, with the solver's difficulty where the file has it. */
export function stageRows(contentDir) {
  const catalogue = JSON.parse(readFileSync(path.join(contentDir, 'stages.json'), 'utf8'));
  const difficulty = new Map();
  const csv = path.join(contentDir, 'solutions', 'difficulty.csv');
  if (existsSync(csv)) {
    const [header, ...lines] = readFileSync(csv, 'utf8').split('\n');
    const cols = header.split(',');
    const s = cols.indexOf('stage');
    const d = cols.indexOf('difficulty');
    for (const line of lines) {
      const cells = line.split(',');
      if (s < 0 || d < 0 || cells.length <= Math.max(s, d)) continue;
      const value = Number(cells[d]);
      if (/^-?\d+$/.test(cells[s]) && cells[d] !== '' && value >= 0)
        difficulty.set(Number(cells[s]), value);
    }
  }
  const rows = [];
  catalogue.stageBlocks.forEach((block, b) =>
    block.stages.forEach((stage, c) => {
      const id = b * 9 + c;
      rows.push([id, `${b + 1}_${c + 1}`, b, c, stage.theme ?? '', difficulty.get(id) ?? null]);
    }),
  );
  return { rows, difficulty: difficulty.size > 0 };
}

function plain(v) {
  if (typeof v === 'bigint') return Number(v);
  if (v !== null && typeof v === 'object') {
    // DECIMAL and HUGEINT values of DuckDB's own kinds
    if (typeof v.toDouble === 'function') return v.toDouble();
    return Number(String(v));
  }
  return v;
}

/** Runs the report's statements on DuckDB over the export files; resolves to
 *  { tables: [{name, columns, rows}], skipped: ["file:line: reason"], duplicates }. */
export async function runReport({ files, contentDir = path.join(ROOT, 'content'), threads = 2 }) {
  const duckdb = loadDuckDb();
  const instance = await duckdb.DuckDBInstance.create(':memory:', { threads: String(threads) });
  const db = await instance.connect();
  try {
    for (const st of splitSqlScript(readFileSync(SCHEMA_SQL, 'utf8'))) await db.run(st.sql);
    // Lines go into a staging table in the order read; an event read twice keeps its first.
    await db.run(
      'CREATE TABLE events_in(ord BIGINT, user_id TEXT, seq BIGINT, time TEXT, ' +
        'session BIGINT, name TEXT, stage_id TEXT, ad_type TEXT, params TEXT)',
    );
    const appender = await db.createAppender('events_in');
    const skipped = [];
    let ord = 0;
    for (const file of files) {
      const lines = createInterface({ input: createReadStream(file), crlfDelay: Infinity });
      let number = 0;
      for await (const text of lines) {
        ++number;
        if (!text.trim()) continue;
        let line;
        let why;
        try {
          line = JSON.parse(text);
          why = lineProblem(line);
        } catch {
          why = 'not JSON';
        }
        if (why) {
          skipped.push(`${file}:${number}: ${why}`);
          continue;
        }
        appender.appendBigInt(BigInt(++ord));
        appender.appendVarchar(line.user_id);
        appender.appendBigInt(BigInt(line.seq));
        appender.appendVarchar(line.time);
        appender.appendBigInt(BigInt(line.session));
        appender.appendVarchar(line.name);
        for (const name of ['stage_id', 'af_adrev_ad_type']) {
          const v = parameter(line.params, name);
          if (v === null) appender.appendNull();
          else appender.appendVarchar(v);
        }
        appender.appendVarchar(JSON.stringify(line.params));
        appender.endRow();
      }
    }
    appender.closeSync();
    await db.run(
      'INSERT INTO events SELECT user_id, seq, time, session, name, stage_id, ad_type, params ' +
        'FROM events_in QUALIFY row_number() OVER (PARTITION BY user_id, seq ORDER BY ord) = 1',
    );
    const counted = await db.runAndReadAll('SELECT COUNT(*) FROM events');
    const duplicates = ord - Number(counted.getRows()[0][0]);
    await db.run('DROP TABLE events_in');

    const stages = stageRows(contentDir);
    const stageAppender = await db.createAppender('stages');
    for (const [index, id, block, cell, theme, difficulty] of stages.rows) {
      stageAppender.appendBigInt(BigInt(index));
      stageAppender.appendVarchar(id);
      stageAppender.appendBigInt(BigInt(block));
      stageAppender.appendBigInt(BigInt(cell));
      stageAppender.appendVarchar(theme);
      if (difficulty === null) stageAppender.appendNull();
      else stageAppender.appendDouble(difficulty);
      stageAppender.endRow();
    }
    stageAppender.closeSync();

    const tables = [];
    for (const st of splitSqlScript(readFileSync(QUERIES_SQL, 'utf8'))) {
      if (!st.result) {
        await db.run(st.sql);
        continue;
      }
      const reader = await db.runAndReadAll(st.sql);
      tables.push({
        name: st.result,
        columns: reader.columnNames(),
        rows: reader.getRows().map((row) => row.map(plain)),
      });
    }
    return { tables, skipped, duplicates, difficulty: stages.difficulty };
  } finally {
    db.closeSync();
    instance.closeSync();
  }
}

/** A table as the game writes it: texts quoted, numbers bare, NULL empty. */
export function tableCsv(table) {
  const cell = (v) => {
    if (v === null || v === undefined) return '';
    if (typeof v === 'string') return `"${v.replaceAll('"', '""')}"`;
    return String(v);
  };
  return [table.columns.join(','), ...table.rows.map((r) => r.map(cell).join(','))].join('\n') + '\n';
}

/** What the reading found, as the game writes it beside the tables. */
export function readingTable(r) {
  return { name: 'reading', columns: ['skipped_lines', 'duplicates'], rows: [[r.skipped.length, r.duplicates]] };
}

function findWordhook(given) {
  if (given) return given;
  const built = path.join(ROOT, 'build', 'app', 'wordhook');
  return existsSync(built) ? built : 'wordhook';
}

async function main(argv) {
  const opts = { out: 'funnel-report', content: path.join(ROOT, 'content'), threads: 2 };
  const files = [];
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (['--out', '--content', '--threads', '--wordhook'].includes(a)) opts[a.slice(2)] = argv[++i];
    else if (a === '--tables-only') opts.tablesOnly = true;
    else if (a.startsWith('--')) throw new Error(`unknown option ${a}`);
    else files.push(a);
  }
  const started = process.hrtime.bigint();
  const r = await runReport({ files, contentDir: opts.content, threads: Number(opts.threads) });
  for (const line of r.skipped) process.stderr.write(`skipped ${line}\n`);
  if (r.skipped.length) process.stdout.write(`${r.skipped.length} lines skipped\n`);
  mkdirSync(opts.out, { recursive: true });
  for (const t of r.tables) writeFileSync(path.join(opts.out, `${t.name}.csv`), tableCsv(t));
  writeFileSync(path.join(opts.out, 'reading.csv'), tableCsv(readingTable(r)));
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  process.stderr.write(`duckdb: the tables in ${seconds.toFixed(2)} s\n`);
  if (opts.tablesOnly) return 0;
  // The page and the summary from the tables just written, by the game's own writer.
  const page = spawnSync(
    findWordhook(opts.wordhook),
    ['analytics', 'report', '--tables', opts.out, '--out', opts.out],
    { stdio: 'inherit' },
  );
  if (page.error) throw page.error;
  return page.status ?? 1;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main(process.argv.slice(2)).then(
    (code) => process.exit(code),
    (e) => {
      process.stderr.write(`report-duckdb: ${e.message}\n`);
      process.exit(1);
    },
  );
}
