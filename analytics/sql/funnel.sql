-- Where players stop: the stage funnel, the blocks, and the ads, over the tables of
-- events.sql. Plain SQL that SQLite (wordhook analytics report) and DuckDB
-- (tools/report-duckdb.mjs) both run unchanged: no median() (SQLite has none: the middle
-- rows are found with window functions), every ratio taken on a 1.0 * numerator (one engine
-- divides integers whole, the other not), no NULL among the sort keys (they sort NULLs at
-- opposite ends).
--
-- A statement ends with a line ending in ";". One after a "-- table: NAME" line is a result:
-- the page, the CSV NAME.csv and the summary are made from it, and its rows are in a fixed
-- order.

-- Each install's events on one stage, in order, with the retries so far.
CREATE TEMP TABLE stage_runs AS
SELECT user_id, stage_id, name, seq,
       SUM(CASE WHEN name = 'stage_retry' THEN 1 ELSE 0 END)
         OVER (PARTITION BY user_id, stage_id ORDER BY seq ROWS UNBOUNDED PRECEDING) AS retries_so_far,
       ROW_NUMBER() OVER (PARTITION BY user_id, stage_id, name ORDER BY seq) AS nth
FROM events
WHERE stage_id IS NOT NULL AND name IN ('stage_start', 'stage_retry', 'stage_clear', 'stage_skip', 'stage_exit');

-- Installs that started a stage.
CREATE TEMP TABLE stage_starters AS
SELECT DISTINCT stage_id, user_id FROM stage_runs WHERE name = 'stage_start';

-- An install's first clear of a stage and the retries it took to get there.
CREATE TEMP TABLE first_clears AS
SELECT r.stage_id, r.user_id, r.retries_so_far AS retries, s.block
FROM stage_runs r JOIN stages s ON s.stage_id = r.stage_id
WHERE r.name = 'stage_clear' AND r.nth = 1;

-- What each stage's players did: installs that started it, installs that cleared it, and
-- the retries, skips and exits.
CREATE TEMP TABLE stage_measures AS
SELECT s.stage_index, s.stage_id, s.block, s.cell, s.theme, s.difficulty,
       COALESCE(st.installs, 0) AS started,
       COALESCE(fc.installs, 0) AS first_clears,
       COALESCE(c.retries, 0) AS retries,
       COALESCE(c.skips, 0) AS skips,
       COALESCE(c.exits, 0) AS exits
FROM stages s
LEFT JOIN (SELECT stage_id, COUNT(*) AS installs FROM stage_starters GROUP BY stage_id) st
  ON st.stage_id = s.stage_id
LEFT JOIN (SELECT stage_id, COUNT(*) AS installs FROM first_clears GROUP BY stage_id) fc
  ON fc.stage_id = s.stage_id
LEFT JOIN (SELECT stage_id,
                  SUM(CASE WHEN name = 'stage_retry' THEN 1 ELSE 0 END) AS retries,
                  SUM(CASE WHEN name = 'stage_skip' THEN 1 ELSE 0 END) AS skips,
                  SUM(CASE WHEN name = 'stage_exit' THEN 1 ELSE 0 END) AS exits
           FROM stage_runs GROUP BY stage_id) c
  ON c.stage_id = s.stage_id;

-- The median of the retries before the first clear, per stage and per block (the key is the
-- stage id, or the block's index as text): the middle row, or the mean of the two middle rows.
CREATE TEMP TABLE medians AS
SELECT scope, scope_key, AVG(1.0 * retries) AS median
FROM (SELECT scope, scope_key, retries,
             ROW_NUMBER() OVER (PARTITION BY scope, scope_key ORDER BY retries) AS r,
             COUNT(*) OVER (PARTITION BY scope, scope_key) AS c
      FROM (SELECT 'stage' AS scope, stage_id AS scope_key, retries FROM first_clears
            UNION ALL
            SELECT 'block' AS scope, CAST(block AS TEXT) AS scope_key, retries FROM first_clears) f
     ) ranked
WHERE 2 * r IN (c, c + 1, c + 2)
GROUP BY scope, scope_key;

-- Installs that started a stage and then (or ever) the one after it in the catalogue.
CREATE TEMP TABLE stage_next AS
SELECT s.stage_id, COUNT(*) AS installs
FROM stages s
JOIN stages n ON n.stage_index = s.stage_index + 1
JOIN stage_starters a ON a.stage_id = s.stage_id
JOIN stage_starters b ON b.stage_id = n.stage_id AND b.user_id = a.user_id
GROUP BY s.stage_id;

CREATE TEMP TABLE block_starters AS
SELECT DISTINCT s.block, a.user_id
FROM stage_starters a JOIN stages s ON s.stage_id = a.stage_id;

-- table: stages
SELECT s.stage_index, s.stage_id, s.block + 1 AS block, s.cell + 1 AS cell, s.theme,
       s.started, s.first_clears,
       ROUND(1.0 * s.first_clears / NULLIF(s.started, 0), 4) AS clear_rate,
       s.retries, s.skips, s.exits,
       ROUND(m.median, 4) AS median_retries_to_clear,
       CASE WHEN s.stage_index = (SELECT MAX(stage_index) FROM stages) THEN NULL
            ELSE ROUND(1.0 * COALESCE(nx.installs, 0) / NULLIF(s.started, 0), 4) END AS next_share,
       s.difficulty
FROM stage_measures s
LEFT JOIN medians m ON m.scope = 'stage' AND m.scope_key = s.stage_id
LEFT JOIN stage_next nx ON nx.stage_id = s.stage_id
ORDER BY s.stage_index;

-- table: blocks
SELECT b.block + 1 AS block,
       b.started, b.first_clears,
       ROUND(1.0 * b.first_clears / NULLIF(b.started, 0), 4) AS clear_rate,
       b.retries, b.skips, b.exits,
       ROUND(m.median, 4) AS median_retries_to_clear,
       CASE WHEN b.block = (SELECT MAX(block) FROM stages) THEN NULL
            ELSE ROUND(1.0 * COALESCE(nx.installs, 0) / NULLIF(bs.installs, 0), 4) END AS next_share
FROM (SELECT block, SUM(started) AS started, SUM(first_clears) AS first_clears,
             SUM(retries) AS retries, SUM(skips) AS skips, SUM(exits) AS exits
      FROM stage_measures GROUP BY block) b
LEFT JOIN medians m ON m.scope = 'block' AND m.scope_key = CAST(b.block AS TEXT)
LEFT JOIN (SELECT block, COUNT(*) AS installs FROM block_starters GROUP BY block) bs
  ON bs.block = b.block
LEFT JOIN (SELECT a.block, COUNT(*) AS installs
           FROM block_starters a
           JOIN block_starters n ON n.block = a.block + 1 AND n.user_id = a.user_id
           GROUP BY a.block) nx
  ON nx.block = b.block
ORDER BY b.block;

-- table: ad_views
SELECT COALESCE(ad_type, '') AS placement, COUNT(*) AS views
FROM events WHERE name = 'af_ad_view'
GROUP BY COALESCE(ad_type, '')
ORDER BY views DESC, placement;

-- table: ad_clicks
SELECT COALESCE(ad_type, '') AS kind, COUNT(*) AS clicks
FROM events WHERE name = 'af_ad_click'
GROUP BY COALESCE(ad_type, '')
ORDER BY clicks DESC, kind;

-- table: totals
SELECT COUNT(DISTINCT user_id) AS installs,
       COUNT(*) AS events,
       COALESCE(SUM(CASE WHEN name IN ('stage_start', 'stage_retry', 'stage_clear', 'stage_skip',
                                       'stage_exit') THEN 1 ELSE 0 END), 0) AS stage_events
FROM events;
