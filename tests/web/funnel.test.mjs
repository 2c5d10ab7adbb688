// The report's statements on both engines: `wordhook analytics report` runs them on SQLite,
// tools/report-duckdb.mjs on DuckDB, over the same exported lines; every table must agree
// cell by cell, both must name the same damaged line, and the page made from DuckDB's tables
// must be the page SQLite's made.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { readingTable, runReport, tableCsv } from '../../tools/report-duckdb.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const WORDHOOK = path.join(process.env.WORDHOOK_BUILD ?? path.join(ROOT, 'build'), 'app', 'wordhook');
const TABLES = ['stages', 'blocks', 'ad_views', 'ad_clicks', 'totals'];

let dir;
let fixture;

function line(user, seq, name, params) {
  return JSON.stringify({ seq, time: '2027-01-04T10:00:00.000Z', session: 1, name, params, user_id: user });
}

// Three installs through the first block: retries before and after first clears, an even and
// an odd count of clears, skips, exits, a reach into block 2, ads; then one install's lines
// again (counted once) and a damaged line.
function fixtureLines() {
  const lines = [];
  const play = (user, steps) => {
    steps.forEach(([name, stage], i) => lines.push(line(user, i + 1, name, [['total_start', '1'], ['stage_id', stage]])));
    return steps.length;
  };
  play('a', [
    ['stage_start', '1_1'], ['stage_retry', '1_1'], ['stage_start', '1_1'], ['stage_retry', '1_1'],
    ['stage_start', '1_1'], ['stage_clear', '1_1'], ['stage_start', '1_2'], ['stage_skip', '1_2'],
  ]);
  const b = play('b', [
    ['stage_start', '1_1'], ['stage_clear', '1_1'], ['stage_start', '1_2'], ['stage_retry', '1_2'],
    ['stage_start', '1_2'], ['stage_clear', '1_2'], ['stage_start', '1_3'], ['stage_clear', '1_3'],
    ['stage_start', '2_1'], ['stage_exit', '2_1'],
  ]);
  ['InterstitialRetry', 'InterstitialRetry', 'RewardContinue'].forEach((tag, i) =>
    lines.push(line('b', b + 1 + i, 'af_ad_view', [['af_adrev_ad_type', tag]])),
  );
  lines.push(line('b', b + 4, 'af_ad_click', [['af_adrev_ad_type', 'Interstitial']]));
  const c = play('c', [
    ['stage_start', '1_1'], ['stage_retry', '1_1'], ['stage_retry', '1_1'], ['stage_retry', '1_1'],
    ['stage_clear', '1_1'], ['stage_start', '1_2'], ['stage_exit', '1_2'],
  ]);
  lines.push(...lines.slice(0, 4)); // a's first events, exported again
  lines.push('{"seq":99,"time":');
  lines.push(line('c', c + 1, 'stage_start', [['stage_id', '1_3']]));
  return lines.join('\n') + '\n';
}

function parseCsv(text) {
  return text
    .trimEnd()
    .split('\n')
    .map((l) => {
      const cells = [''];
      let inside = false;
      for (let i = 0; i < l.length; ++i) {
        const ch = l[i];
        if (inside && ch === '"' && l[i + 1] === '"') {
          cells[cells.length - 1] += '"';
          ++i;
        } else if (ch === '"') inside = !inside;
        else if (ch === ',' && !inside) cells.push('');
        else cells[cells.length - 1] += ch;
      }
      return cells;
    });
}

function sameCell(a, b) {
  if (a === b) return true;
  const x = Number(a);
  const y = Number(b);
  return a !== '' && b !== '' && Number.isFinite(x) && Number.isFinite(y) && Math.abs(x - y) <= 1e-9;
}

function wordhook(args) {
  const r = spawnSync(WORDHOOK, args, { encoding: 'utf8' });
  assert.equal(r.error, undefined, `cannot run ${WORDHOOK}: ${r.error}`);
  return r;
}

before(() => {
  dir = mkdtempSync(path.join(tmpdir(), 'funnel-'));
  fixture = path.join(dir, 'export.jsonl');
  writeFileSync(fixture, fixtureLines());
  mkdirSync(path.join(dir, 'data'));
});

after(() => rmSync(dir, { recursive: true, force: true }));

test('SQLite and DuckDB give the same tables from the same statements', async () => {
  const sqlite = wordhook(['analytics', 'report', '--data-dir', path.join(dir, 'data'), '--out', path.join(dir, 'sqlite'), fixture]);
  assert.equal(sqlite.status, 0, sqlite.stderr);
  const duck = await runReport({ files: [fixture], threads: 2 });

  const number = readFileSync(fixture, 'utf8').split('\n').indexOf('{"seq":99,"time":') + 1;
  const damaged = `${fixture}:${number}: not JSON`;
  assert.ok(sqlite.stderr.includes(`skipped ${damaged}`), sqlite.stderr);
  assert.deepEqual(duck.skipped, [damaged]);
  assert.equal(duck.duplicates, 4);

  for (const name of TABLES) {
    const mine = parseCsv(readFileSync(path.join(dir, 'sqlite', `${name}.csv`), 'utf8'));
    const table = duck.tables.find((t) => t.name === name);
    assert.ok(table, `DuckDB made no table ${name}`);
    const theirs = parseCsv(tableCsv(table));
    assert.deepEqual(theirs[0], mine[0], `${name}: the columns`);
    assert.equal(theirs.length, mine.length, `${name}: the rows`);
    mine.forEach((row, r) =>
      row.forEach((cell, c) =>
        assert.ok(sameCell(cell, theirs[r][c]), `${name} row ${r} ${mine[0][c]}: SQLite ${cell}, DuckDB ${theirs[r][c]}`),
      ),
    );
  }
  // And the figures are the players': 1_1's first clears took 2, 0 and 3 retries.
  const stages = duck.tables.find((t) => t.name === 'stages');
  const col = (n) => stages.columns.indexOf(n);
  const first = stages.rows[0];
  assert.equal(first[col('stage_id')], '1_1');
  assert.equal(first[col('median_retries_to_clear')], 2);
  assert.equal(first[col('retries')], 5);
  assert.equal(stages.rows[1][col('median_retries_to_clear')], 1);
  const blocks = duck.tables.find((t) => t.name === 'blocks');
  assert.equal(blocks.rows[0][blocks.columns.indexOf('median_retries_to_clear')], 1, 'the median of 0, 0, 1, 2, 3 over block 1');

  // The page from DuckDB's tables is the page from SQLite's.
  const out = path.join(dir, 'duckdb');
  mkdirSync(out, { recursive: true });
  for (const t of duck.tables) writeFileSync(path.join(out, `${t.name}.csv`), tableCsv(t));
  writeFileSync(path.join(out, 'reading.csv'), tableCsv(readingTable(duck)));
  const page = wordhook(['analytics', 'report', '--tables', out, '--out', out]);
  assert.equal(page.status, 0, page.stderr);
  assert.equal(readFileSync(path.join(out, 'index.html'), 'utf8'), readFileSync(path.join(dir, 'sqlite', 'index.html'), 'utf8'));
  assert.equal(page.stdout.replaceAll(out, 'DIR'), sqlite.stdout.replaceAll(path.join(dir, 'sqlite'), 'DIR'));
});
