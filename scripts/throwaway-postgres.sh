#!/usr/bin/env bash
# A PostgreSQL 15 cluster of its own in a folder, for tests: made with initdb, started by pg_ctl
# on 127.0.0.1 only (its unix socket in the folder too), with a database "scores".
#
#   scripts/throwaway-postgres.sh start DIR PORT   prints postgresql://USER@127.0.0.1:PORT/scores
#   scripts/throwaway-postgres.sh stop DIR         stops it (the caller removes DIR)
#
# initdb refuses to run as root: under root the cluster belongs to the postgres user the Debian
# package creates, and DIR is handed to it (DIR's parents must let that user through, as /tmp
# does). Every commit is flushed to disk (fsync, synchronous commit), as on a real server: the
# tests that use it kill programs and count what survived.
set -euo pipefail

bin=/usr/lib/postgresql/15/bin
usage() {
  echo "usage: $0 start DIR PORT | stop DIR" >&2
  exit 2
}
[[ -x $bin/initdb ]] || { echo "$bin/initdb is missing: install postgresql-15 (scripts/install-deps.sh)" >&2; exit 1; }

# Runs a command as the cluster's owner.
as_owner() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "${1:-}" in
  start)
    [[ $# -eq 3 && $3 =~ ^[0-9]+$ ]] || usage
    dir=$(realpath -m "$2")
    port=$3
    mkdir -p "$dir"
    user=$(id -un)
    if [[ $(id -u) -eq 0 ]]; then
      user=postgres
      chown postgres: "$dir"
      runuser -u postgres -- test -x "$dir" ||
        { echo "the postgres user cannot reach $dir: let it through the folders above (chmod o+x)" >&2; exit 1; }
    fi
    as_owner "$bin/initdb" -D "$dir/data" -U "$user" -E UTF8 --locale=C --auth=trust --no-sync >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    # Trust, but only from this machine: the socket in DIR and the loopback addresses.
    as_owner tee "$dir/data/pg_hba.conf" >/dev/null <<HBA
local all all trust
host all all 127.0.0.1/32 trust
host all all ::1/128 trust
HBA
    as_owner tee -a "$dir/data/postgresql.conf" >/dev/null <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$dir'
fsync = on
synchronous_commit = on
full_page_writes = on
max_connections = 100
CONF
    if ! as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 start >/dev/null; then
      cat "$dir/server.log" >&2 || true
      exit 1
    fi
    as_owner "$bin/createdb" -h "$dir" -p "$port" -U "$user" scores
    echo "postgresql://$user@127.0.0.1:$port/scores"
    ;;
  stop)
    [[ $# -eq 2 ]] || usage
    dir=$(realpath -m "$2")
    [[ -f $dir/data/postmaster.pid ]] || exit 0  # never started, or stopped already
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 30 stop >/dev/null
    ;;
  *) usage ;;
esac
