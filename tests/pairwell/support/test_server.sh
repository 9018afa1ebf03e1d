#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests that run against both
# engines:
#   test_server.sh start FOLDER   a new cluster in FOLDER, listening only on
#                                 a Unix socket there (no TCP)
#   test_server.sh stop FOLDER    stops it and removes FOLDER
# CTest starts it before those tests and stops it after them, also when a
# test fails (tests/CMakeLists.txt). initdb refuses to run as root, so
# under root the server runs as the user postgres, which Debian's server
# package brings; logins over the socket need no password (trust): the
# folder is the owner's alone.
set -euo pipefail
action=$1
folder=$2

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "test_server.sh: PostgreSQL's server is not installed (Debian package postgresql); ./run test installs it" >&2
  exit 1
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

stop() {
  if [ -f "$folder/data/postmaster.pid" ]; then
    as_owner "$bindir/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$folder"
}

case "$action" in
  start)
    stop # whatever an earlier run left
    mkdir -m 700 "$folder"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$folder"
    if ! as_owner "$bindir/initdb" -D "$folder/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 \
        >"$folder/initdb.log" 2>&1; then
      cat "$folder/initdb.log" >&2
      stop
      exit 1
    fi
    # fsync off: the cluster lives for one test run.
    if ! as_owner "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w \
        -o "-c listen_addresses='' -k $folder -c fsync=off -c max_connections=200" start >/dev/null; then
      cat "$folder/server.log" >&2
      stop
      exit 1
    fi
    echo "test server running, socket folder $folder"
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: test_server.sh start|stop FOLDER" >&2
    exit 2
    ;;
esac
