#!/usr/bin/env bash
# Wine for the Windows builds: the one place that names each build's loader
# and prefix.
#
#   tools/wine.sh i686|x86_64 run PROGRAM [ARG...]   run a program (the tests' emulator)
#   tools/wine.sh i686|x86_64 start                  before ctest: the session up
#   tools/wine.sh i686|x86_64 stop                   after it
#   tools/wine.sh i686|x86_64 probe                  the loader's version, if it starts here
#
# i686 runs the 32-bit loader in the default prefix; x86_64 the 64-bit loader
# in a 64-bit prefix of its own (a prefix made by the 32-bit loader cannot run
# 64-bit programs, and the 64-bit loader needs no kernel support for 32-bit
# programs).
#
# Programs run in the ja_JP.UTF-8 locale, which gives Windows the ANSI code
# page 932 and lets Wine's console show the Japanese on a terminal; without
# it, Wine falls back to another code page and the texts turn into question
# marks. Where the locale is missing, start generates it (with localedef from
# Debian's locales package, as root).
#
# Wine's background processes must not be started by a test: they would keep
# the test runner's output pipe open and it would wait forever. So the server
# and the services come up at start, with their output sent away, and stay up
# until stop.
set -euo pipefail
export WINEDEBUG=-all
usage() {
  echo "usage: $0 i686|x86_64 run PROGRAM [ARG...] | start | stop | probe" >&2
  exit 2
}
[ $# -ge 2 ] || usage
case "$1" in
  i686) loader=/usr/lib/wine/wine ;;
  x86_64)
    export WINEPREFIX="$HOME/.wine64" WINEARCH=win64
    loader=/usr/lib/wine/wine64
    ;;
  *) usage ;;
esac
action=$2
shift 2
case "$action" in
  run) LC_ALL=ja_JP.UTF-8 exec "$loader" "$@" ;;
  probe) exec "$loader" --version ;;
  start)
    if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
      localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
    fi
    # The prefix first: on a new machine it does not exist yet, and no
    # server can start for it. The server that made it ends with its last
    # program, so it is stopped, and one that stays up takes its place.
    "$loader" wineboot -i >/dev/null 2>&1 </dev/null
    wineserver -k >/dev/null 2>&1 </dev/null || true
    wineserver -p >/dev/null 2>&1 </dev/null
    # A first program brings up the services; later starts are fast.
    "$loader" cmd /c exit >/dev/null 2>&1 </dev/null || true
    ;;
  stop) wineserver -k >/dev/null 2>&1 || true ;;
  *) usage ;;
esac
