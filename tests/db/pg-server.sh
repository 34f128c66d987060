#!/usr/bin/env bash
# A private PostgreSQL 15 server for the data tests, in a folder of its own.
#   pg-server.sh start DIR   makes a cluster in DIR/data and starts it, listening on no TCP
#                            address, only on its socket in DIR (port 5432 names the socket);
#                            waits until it answers, then writes DIR/conninfo: the libpq
#                            connection string of the test database "qor" as the user "qor"
#                            (password "qor", asked for on the socket as on any server)
#   pg-server.sh stop DIR    stops it (fast shutdown) and kills it if that does not end it
#   pg-server.sh resume DIR  starts the stopped server again on the data it had
# The server's tools refuse to run as root: as root the cluster belongs to "nobody", whom the
# folder is given to. They are not on the PATH; PG_BIN overrides where they are.
set -euo pipefail
command=${1:?start, stop or resume}
dir=${2:?folder}
bin=${PG_BIN:-/usr/lib/postgresql/15/bin}
port=5432

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- env HOME="$dir" "$@"
  else
    "$@"
  fi
}

stop() {
  [ -f "$dir/data/postmaster.pid" ] || return 0
  local pid
  pid=$(head -n 1 "$dir/data/postmaster.pid")
  as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 20 stop >/dev/null 2>&1 || true
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -CONT "$pid" 2>/dev/null || true  # a test may have frozen it
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$dir/data/postmaster.pid"
}

start() {
  [ -x "$bin/initdb" ] || { echo "No PostgreSQL 15 server tools in $bin (scripts/install-deps installs them)" >&2; exit 1; }
  if [ -d "$dir" ]; then stop; fi
  rm -rf "$dir"
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  # The socket's path must fit in a socket address (107 bytes).
  if [ ${#dir} -gt 90 ]; then echo "Folder path too long for a socket: $dir" >&2; exit 1; fi
  printf 'qor\n' >"$dir/password"
  [ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$dir"
  chmod 0700 "$dir"
  as_owner "$bin/initdb" -D "$dir/data" -U qor --pwfile="$dir/password" --auth=scram-sha-256 \
    -E UTF8 --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  cat >>"$dir/data/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$dir'
port = $port
fsync = off
synchronous_commit = off
full_page_writes = off
logging_collector = off
CONF
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 start >/dev/null ||
    { cat "$dir/server.log" >&2; exit 1; }
  PGPASSWORD=qor "$bin/psql" -X -q -h "$dir" -p $port -U qor -d postgres \
    -c 'CREATE DATABASE qor' >/dev/null
  printf 'host=%s port=%s user=qor password=qor dbname=qor\n' "$dir" $port >"$dir/conninfo"
  [ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$dir/conninfo"
  chmod 0755 "$dir"  # the tests, as root or not, reach the socket and read conninfo
}

resume() {
  dir=$(cd "$dir" && pwd)
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 start >/dev/null ||
    { cat "$dir/server.log" >&2; exit 1; }
}

case $command in
  start) start ;;
  resume) resume ;;
  stop) stop ;;
  *) echo "start, stop or resume" >&2; exit 2 ;;
esac
