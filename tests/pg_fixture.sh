#!/usr/bin/env bash
# Starts or stops a throwaway PostgreSQL server for the tests.
#   pg_fixture.sh start STATE  -> server on 127.0.0.1; STATE/port holds its port,
#                                 or STATE/error says why it could not start
#   pg_fixture.sh stop STATE
# The server's data folder and socket live in a fresh private temporary folder
# owned by the server's account, so the checkout may sit anywhere (a 0700 home
# folder included). As root the server runs as "postgres" through runuser.
set -uo pipefail
cmd=${1:-}; state=${2:-}
[ -n "$state" ] || { echo "usage: $0 start|stop STATE" >&2; exit 2; }

as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop_server() {
  [ -f "$state/rundir" ] || return 0
  local run; run=$(cat "$state/rundir")
  if [ -d "$run/data" ]; then
    # Immediate: a throwaway server needs no shutdown checkpoint, which on a
    # busy machine can take a minute over the tests' many catalogs.
    as_pg "$bindir/pg_ctl" -D "$run/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$run"
  rm -f "$state/rundir" "$state/port"
}

# The tests read STATE/error and fail with its one line; every other test runs.
fail() {
  local why; why=$(printf '%s' "$1" | tr '\n' ' ' | sed 's/  */ /g')
  echo "PostgreSQL test server did not start: $why" | tee "$state/error" >&2
  exit 0
}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)

case "$cmd" in
start)
  mkdir -p "$state"
  [ -z "$bindir" ] || stop_server
  rm -f "$state/error" "$state/port" "$state/rundir"
  [ -n "$bindir" ] || fail "the PostgreSQL server binaries are not installed (package postgresql)"
  if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || fail "there is no postgres account to run the server as"
    run=$(runuser -u postgres -- mktemp -d -p /tmp staffrec-pg.XXXXXX) || fail "cannot make a temporary folder for the postgres account"
  else
    run=$(mktemp -d -t staffrec-pg.XXXXXX) || fail "cannot make a temporary folder"
  fi
  echo "$run" > "$state/rundir"
  if ! as_pg "$bindir/initdb" -A trust -E UTF8 --locale=C.UTF-8 --no-sync -U postgres \
         -D "$run/data" >"$run/initdb.log" 2>&1; then
    fail "initdb: $(tail -n 3 "$run/initdb.log")"
  fi
  started=""
  for _ in 1 2 3 4 5 6 7 8; do
    port=$((20000 + RANDOM % 40000))
    if as_pg "$bindir/pg_ctl" -D "$run/data" -w -t 30 -l "$run/server.log" \
         -o "-p $port -k $run -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" \
         start >/dev/null 2>&1; then
      started=1; break
    fi
    # A port taken by another program is the one failure worth another try.
    grep -q "could not bind\|Address already in use" "$run/server.log" 2>/dev/null || break
  done
  [ -n "$started" ] || fail "$(tail -n 3 "$run/server.log" 2>/dev/null)"
  echo "$port" > "$state/port"
  echo "PostgreSQL test server on port $port (data in $run)"
  ;;
stop)
  [ -z "$bindir" ] || stop_server
  ;;
*) echo "usage: $0 start|stop STATE" >&2; exit 2 ;;
esac
exit 0
