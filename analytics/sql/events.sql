-- One row per analytics event, from a data folder's store or from the JSON Lines that
-- `wordhook analytics export` writes (one line per event; docs/analytics.md maps them).
-- An install's events are told apart by user_id and numbered by seq, so one event read
-- twice (the store and its export, or two overlapping exports) is kept once.
CREATE TABLE events(
  user_id TEXT NOT NULL,
  seq BIGINT NOT NULL,
  time TEXT NOT NULL,
  session BIGINT NOT NULL,
  name TEXT NOT NULL,
  stage_id TEXT,
  ad_type TEXT,
  params TEXT NOT NULL,
  PRIMARY KEY (user_id, seq));

-- The stage catalogue in its order, with the solver's difficulty where it is known.
CREATE TABLE stages(
  stage_index BIGINT NOT NULL PRIMARY KEY,
  stage_id TEXT NOT NULL,
  block BIGINT NOT NULL,
  cell BIGINT NOT NULL,
  theme TEXT NOT NULL,
  difficulty DOUBLE);
