#!/usr/bin/env bash
# The score server under load on this machine, with SQLite and with PostgreSQL: whole submissions
# accepted per second (bench/submission_load: a version check, then the encoded submission), the
# table page and the version check with wrk at 64 connections, the page again over 1,000,000
# scores, and the 99th percentile of a version check while 1,000 slow clients and 10,000 idle
# connections are held (bench/hold_connections.py; measured by bench/request_latency.py), with
# the server's memory then. For the
# machine's own limit, nginx serves a static copy of the same page to the same wrk.
#
#   bench/score_server_load.sh BUILD_DIR [SECONDS]   (each measurement runs SECONDS, default 10)
#
# SCORES_SERVER=PATH runs another build of the server (an older one, for a before-and-after).
# PostgreSQL needs scripts/throwaway-postgres.sh; without it that column is skipped.
# Only loopback addresses are used (127.0.0.0/8).
set -euo pipefail

build=$(cd "$1" && pwd)
seconds=${2:-10}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
server=${SCORES_SERVER:-$build/server/coopward-scores}
load=$build/bench/submission_load
holder=$source_dir/bench/hold_connections.py
postgres_script=$source_dir/scripts/throwaway-postgres.sh

for tool in wrk nginx sqlite3 python3 curl; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done
for program in "$server" "$load"; do
  [[ -x $program ]] || { echo "missing $program: build coopward-scores and submission_load" >&2; exit 1; }
done

work=$(mktemp -d /tmp/coopward-score-bench.XXXXXX)
chmod 755 "$work"  # nginx's workers read the static page as another user
server_pid=
holder_pid=
nginx_pid=
postgres_started=
cleanup() {
  for pid in $holder_pid $server_pid $nginx_pid; do kill "$pid" 2>/dev/null || true; done
  for pid in $holder_pid $server_pid $nginx_pid; do wait "$pid" 2>/dev/null || true; done
  [[ -n $postgres_started ]] && "$postgres_script" stop "$work/postgres" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
# 10,000 idle connections and 1,000 slow ones, on both ends.
ulimit -n "$(ulimit -Hn)"

version_url() { echo "http://127.0.0.1:$1/cgi/version.pl?version&prg=Coopward"; }
page_url() { echo "http://127.0.0.1:$1/cgi/version.pl?prg=Coopward&show&type=0"; }
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Starts the server on DATABASE with OPTIONS...; sets port and server_pid. Fails when it does not
# listen within two minutes (an index over a million rows is made at the first start).
start_server() {
  local database=$1
  shift
  port=$(free_port)
  "$server" --port "$port" --db "$database" "$@" >"$work/server.out" 2>"$work/server.err" &
  server_pid=$!
  for _ in $(seq 1200); do
    grep -q '^listening on' "$work/server.out" 2>/dev/null && return 0
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "  the server did not start: $(head -c 300 "$work/server.err")" >&2
  stop_server
  return 1
}
stop_server() {
  [[ -z $server_pid ]] && return 0
  kill -TERM "$server_pid" 2>/dev/null || true
  for _ in $(seq 300); do kill -0 "$server_pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  server_pid=
}
# The throughput figures come from one address, which the server's per-address rates would limit.
unlimited=(--version-rate 0 --submit-rate 0)

# Requests/s of wrk at CONNECTIONS on URL.
wrk_rate() {
  wrk -t2 -c"$1" -d"${seconds}s" "$2" >"$work/wrk.out" 2>&1 || true
  awk '/^Requests\/sec:/ { printf "%.0f", $2 }' "$work/wrk.out"
}
# SQLite: a file of COUNT scores made before the server starts, in the server's schema.
fill_sqlite() {
  rm -f "$1" "$1-wal" "$1-shm" "$1-journal"
  sqlite3 "$1" <<EOF
CREATE TABLE scores (id INTEGER PRIMARY KEY AUTOINCREMENT, name BLOB NOT NULL, score INTEGER NOT NULL,
                     add_text BLOB NOT NULL, received_at INTEGER NOT NULL);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $2)
INSERT INTO scores (name, score, add_text, received_at)
SELECT CAST('Player' || (i % 1000) AS BLOB), abs(random()) % 10000000, CAST('' AS BLOB), 1700000000 FROM n;
EOF
}
# PostgreSQL: the server's own table (made by its first start), emptied and filled with COUNT.
fill_postgres() {
  local type
  type=$(psql "$1" -Atc "SELECT data_type FROM information_schema.columns WHERE table_name = 'scores' AND column_name = 'name'")
  local text="'Player' || (g % 1000)" empty="''"
  if [[ $type == bytea ]]; then text="convert_to($text, 'UTF8')"; empty="'\\x'::bytea"; fi
  psql "$1" -q -v ON_ERROR_STOP=1 -c "TRUNCATE scores RESTART IDENTITY" \
    -c "INSERT INTO scores (name, score, add_text, received_at)
        SELECT $text, (random() * 10000000)::int, $empty, 1700000000 FROM generate_series(1, $2) g"
}

declare -A result
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
# Every measurement of one database: NAME, then how to make a fresh one, then how to fill one.
measure() {
  local name=$1 fresh=$2 fill=$3 database=$4
  echo "== $name"
  $fresh "$database"
  if ! start_server "$database" "${unlimited[@]}"; then
    for key in submit version page10000 page1000000 p99 rss; do result[$name,$key]="did not start"; done
    return 0
  fi
  echo "  submissions ($seconds s, 64 clients)"
  "$load" "$port" 64 "$seconds" >"$work/load.out" || true
  sed 's/^/    /' "$work/load.out"
  result[$name,submit]=$(awk '/^accepted submissions\/s:/ { print $3 }' "$work/load.out")
  echo "  version checks ($seconds s, 64 connections)"
  result[$name,version]=$(wrk_rate 64 "$(version_url "$port")")
  stop_server

  for rows in 10000 1000000; do
    echo "  table page over $rows scores ($seconds s, 64 connections)"
    $fill "$database" "$rows"
    start_server "$database" "${unlimited[@]}" || { result[$name,page$rows]="did not start"; continue; }
    result[$name,page$rows]=$(wrk_rate 64 "$(page_url "$port")")
    [[ $rows == 1000000 && $name == SQLite ]] && curl -s "$(page_url "$port")" >"$work/static/page.html"
    [[ $rows == 1000000 ]] || stop_server
  done
  [[ -n $server_pid ]] || { result[$name,p99]="did not start"; return 0; }

  echo "  holding 1,000 slow clients and 10,000 idle connections"
  python3 "$holder" "$port" --slow 1000 --idle 10000 --seconds 600 >"$work/holder.out" 2>&1 &
  holder_pid=$!
  # Until 95 % are held (the server closes and they reopen all the time), at most two minutes.
  for _ in $(seq 120); do
    sleep 1
    tail -n 1 "$work/holder.out" | awk '{ gsub(",", ""); held = $2 + $4 } END { exit !(held >= 10450) }' && break
  done
  echo "    $(tail -n 1 "$work/holder.out")"
  result[$name,p99]=$(python3 "$source_dir/bench/request_latency.py" "$port" "/cgi/version.pl?version&prg=Coopward" \
    --seconds "$seconds" --connections 4)
  result[$name,rss]=$(awk '/^VmRSS:/ { printf "%.0f MB", $2 / 1024 }' "/proc/$server_pid/status" 2>/dev/null || echo "?")
  echo "    $(tail -n 1 "$work/holder.out")"
  kill "$holder_pid" 2>/dev/null || true
  wait "$holder_pid" 2>/dev/null || true
  holder_pid=
  stop_server
}

mkdir -p "$work/static"
fresh_sqlite() { rm -f "$1" "$1-wal" "$1-shm" "$1-journal"; }
measure SQLite fresh_sqlite fill_sqlite "$work/scores.db"

if [[ -x $postgres_script ]]; then
  postgres_uri=$("$postgres_script" start "$work/postgres" "$(free_port)")
  postgres_started=1
  # The server makes its schema at its first start; each measurement starts from an empty table.
  fresh_postgres() { psql "$1" -q -c "DROP TABLE IF EXISTS scores" >/dev/null 2>&1 || true; }
  measure PostgreSQL fresh_postgres fill_postgres "$postgres_uri"
else
  echo "== PostgreSQL skipped: no scripts/throwaway-postgres.sh"
  for key in submit version page10000 page1000000 p99 rss; do result[PostgreSQL,$key]="skipped"; done
fi

echo "== nginx serving a static copy of the page over 1,000,000 scores"
nginx_rate=
if [[ -s $work/static/page.html ]]; then
  nginx_port=$(free_port)
  cat >"$work/nginx.conf" <<EOF
worker_processes auto;
daemon off;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/nginx-body;
  server { listen 127.0.0.1:$nginx_port; root $work/static; default_type text/html; }
}
EOF
  nginx -p "$work" -c "$work/nginx.conf" -e "$work/nginx-error.log" &
  nginx_pid=$!
  sleep 1
  nginx_rate=$(wrk_rate 64 "http://127.0.0.1:$nginx_port/page.html")
  kill -TERM "$nginx_pid" 2>/dev/null || true
  wait "$nginx_pid" 2>/dev/null || true
  nginx_pid=
fi

ratio() {
  [[ $1 =~ ^[0-9]+$ && ${nginx_rate:-} =~ ^[0-9]+$ && $nginx_rate -gt 0 ]] || { echo "-"; return; }
  awk -v a="$1" -v b="$nginx_rate" 'BEGIN { printf "%.0f %% of nginx", 100 * a / b }'
}
cat <<EOF

$(nproc) cores, load average $load_before before and $(cut -d' ' -f1-3 /proc/loadavg) after; wrk -t2; the server
with ${unlimited[*]} (one address sends all the load); $seconds s a figure.

| | SQLite | PostgreSQL |
|---|---|---|
| accepted submissions/s (64 clients, each a version check and a submission) | ${result[SQLite,submit]:-?} | ${result[PostgreSQL,submit]:-?} |
| version checks/s (64 connections) | ${result[SQLite,version]:-?} | ${result[PostgreSQL,version]:-?} |
| table views/s, 10,000 scores (64 connections) | ${result[SQLite,page10000]:-?} | ${result[PostgreSQL,page10000]:-?} |
| table views/s, 1,000,000 scores (64 connections) | ${result[SQLite,page1000000]:-?} ($(ratio "${result[SQLite,page1000000]:-}")) | ${result[PostgreSQL,page1000000]:-?} ($(ratio "${result[PostgreSQL,page1000000]:-}")) |
| p99 of a version check, 1,000 slow + 10,000 idle held | ${result[SQLite,p99]:-?} | ${result[PostgreSQL,p99]:-?} |
| the server's memory (RSS) then | ${result[SQLite,rss]:-?} | ${result[PostgreSQL,rss]:-?} |

nginx serving a static copy of the same page: ${nginx_rate:-?} views/s (64 connections).
EOF
