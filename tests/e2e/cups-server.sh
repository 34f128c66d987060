#!/usr/bin/env bash
# A private CUPS server for the end-to-end tests, in a folder of its own.
#   cups-server.sh start DIR   starts cupsd as root on a loopback port and DIR/cups.sock, with
#                              the queues the tests use, and waits until it answers
#   cups-server.sh stop DIR    stops it by its process id
# Queues: qor-raw (raw, bytes captured in DIR/capture/qor-raw), qor-cp866 (the same for a printer
# of code page 866, in DIR/capture/qor-cp866), qor-ppd (a PPD with Letter,
# A4, Legal and A5, Letter by default; captured in DIR/capture/qor-ppd), qor-wide (the same at
# 600 x 300 dpi), qor-reject (rejects jobs), qor-full (its backend fails every write), qor-ipp
# (driverless, on an IPP Everywhere printer that keeps each document in DIR/ipp) and qor-socket
# (raw, CUPS' socket backend to 127.0.0.1 at the port in DIR/socket-port, where a test listens
# as the printer), and the queues whose jobs fail after the server took them (see the block at the
# end of start). qor-raw is the default destination.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command=${1:?start or stop}
dir=${2:?folder}

stop() {
  local name pid
  for name in cupsd ippeveprinter dbus; do
    [ -f "$dir/$name.pid" ] || continue
    pid=$(cat "$dir/$name.pid")
    kill -CONT "$pid" 2>/dev/null || true  # a test may have frozen it
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$pid" 2>/dev/null || true
    rm -f "$dir/$name.pid"
  done
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' 2>/dev/null ||
    echo $((20000 + RANDOM % 20000))
}

start() {
  stop
  rm -rf "$dir"
  mkdir -p "$dir"/{spool/tmp,cache,state,log,bin/backend,capture/qor-raw,capture/qor-cp866,capture/qor-ppd,capture/qor-reject,capture/qor-wide,ipp}
  dir=$(cd "$dir" && pwd)
  local port
  port=$(free_port)

  # ServerBin: the system's filters and helpers, and our capture backend (mode 0700 runs as root).
  for entry in /usr/lib/cups/*; do
    [ "$(basename "$entry")" = backend ] || ln -s "$entry" "$dir/bin/$(basename "$entry")"
  done
  install -m 0700 "$here/capture-backend" "$dir/bin/backend/capture"
  ln -s /usr/lib/cups/backend/socket "$dir/bin/backend/socket"
  ln -s /usr/lib/cups/backend/ipp "$dir/bin/backend/ipp"

  # The IPP Everywhere printer: loopback only, no DNS-SD, documents kept in DIR/ipp. It still
  # wants a D-Bus system bus to talk to, which a private bus of its own stands in for.
  dbus-daemon --session --nofork --address="unix:path=$dir/dbus.sock" >"$dir/log/dbus.out" 2>&1 &
  echo $! >"$dir/dbus.pid"
  for _ in $(seq 100); do [ -S "$dir/dbus.sock" ] && break; sleep 0.02; done
  local ipp_port
  ipp_port=$(free_port)
  DBUS_SYSTEM_BUS_ADDRESS="unix:path=$dir/dbus.sock" /usr/sbin/ippeveprinter -r off -n localhost -p "$ipp_port" -d "$dir/ipp" -k \
    -f application/pdf,image/pwg-raster "QorPrint IPP" >"$dir/log/ippeveprinter.out" 2>&1 &
  echo $! >"$dir/ippeveprinter.pid"
  free_port >"$dir/socket-port"

  printf 'application/octet-stream\n' >"$dir/raw.types"
  printf 'application/octet-stream\tapplication/vnd.cups-raw\t0\t-\n' >"$dir/raw.convs"
  cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin $dir/bin
DataDir /usr/share/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
FileDevice Yes
CONF
  cat >"$dir/cupsd.conf" <<CONF
LogLevel warn
Listen 127.0.0.1:$port
Listen $dir/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
MaxJobs 0
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  /usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  echo "$port" >"$dir/port"

  export CUPS_SERVER="$dir/cups.sock"
  for _ in $(seq 200); do
    lpstat -r 2>/dev/null | grep -q "scheduler is running" && break
    sleep 0.05
  done
  lpstat -r | grep -q "scheduler is running" || { cat "$dir/log/"* >&2; exit 1; }

  lpadmin -p qor-raw -E -v "capture:$dir/capture/qor-raw" 2>/dev/null
  # A raw queue whose printer prints text in code page 866, as its option says.
  lpadmin -p qor-cp866 -E -v "capture:$dir/capture/qor-cp866" -o qor-code-page-default=CP866 2>/dev/null
  lpadmin -p qor-ppd -E -v "capture:$dir/capture/qor-ppd" -P "$here/qor-test.ppd" 2>/dev/null
  # The same printer at 600 x 300 dpi.
  sed -e 's/300dpi/600x300dpi/g' -e 's/HWResolution\[300 300\]/HWResolution[600 300]/' \
    "$here/qor-test.ppd" >"$dir/qor-wide.ppd"
  lpadmin -p qor-wide -E -v "capture:$dir/capture/qor-wide" -P "$dir/qor-wide.ppd" 2>/dev/null
  lpadmin -p qor-reject -E -v "capture:$dir/capture/qor-reject" 2>/dev/null
  cupsreject qor-reject
  lpadmin -p qor-full -E -v "capture:/dev/full" -o printer-error-policy=abort-job 2>/dev/null
  lpadmin -p qor-socket -E -v "socket://127.0.0.1:$(cat "$dir/socket-port")" 2>/dev/null
  # The driverless queue asks the printer for its attributes, so the printer must answer first.
  for _ in $(seq 100); do
    lpadmin -p qor-ipp -E -v "ipp://127.0.0.1:$ipp_port/ipp/print" -m everywhere 2>/dev/null && break
    sleep 0.1
  done
  lpstat -p qor-ipp >/dev/null 2>&1 || { cat "$dir/log/"* >&2; exit 1; }
  driver_queues
  lpadmin -d qor-raw

  # --- Queues whose jobs fail after the server took them ---
  # qor-stopping: a PPD queue whose device is full; the printer stops on the failed job (the
  # server's default error policy). qor-filter-fail: a PPD queue whose filter fails every job.
  lpadmin -p qor-stopping -E -v "capture:/dev/full" -P "$here/qor-test.ppd" \
    -o printer-error-policy=stop-printer 2>/dev/null
  install -m 0755 "$here/failing-filter" "$dir/failing-filter"
  sed -e "s|^\*cupsFilter2:.*|*cupsFilter2: \"application/pdf application/vnd.cups-raster 0 $dir/failing-filter\"|" \
    "$here/qor-test.ppd" >"$dir/qor-filter-fail.ppd"
  lpadmin -p qor-filter-fail -E -v "capture:$dir/capture/qor-raw" -P "$dir/qor-filter-fail.ppd" 2>/dev/null
}

# Queues made as Linux printer set-up makes them, with CUPS' own drivers.
#   qor-epson9, qor-epson24, qor-text: an ESC/P 9-pin and 24-pin printer and a text-only printer,
#     each on CUPS' socket backend to 127.0.0.1 at the port in DIR/socket-port-<queue>, where a
#     test listens as the printer
#   qor-ps, qor-pcl: a PostScript and a PCL printer, captured in DIR/capture/<queue>
#   classes: qor-dots (qor-epson9, qor-epson24), qor-lasers (qor-ps, qor-pcl), qor-mixed
#     (qor-raw, qor-ps)
# driver_queue NAME DEVICE MODEL: a queue with CUPS' driver MODEL. The server's driver helper runs
# unprivileged and cannot reach a server folder inside a private one (a test's temporary
# folder); the same helper, run here, then writes the driver's PPD.
driver_queue() {
  lpadmin -p "$1" -E -v "$2" -m "$3" 2>/dev/null && return
  /usr/lib/cups/daemon/cups-driverd cat "$3" >"$dir/$1.ppd" 2>/dev/null
  lpadmin -p "$1" -E -v "$2" -P "$dir/$1.ppd" 2>/dev/null
}

driver_queues() {
  local queue model
  for queue in qor-epson9:epson9 qor-epson24:epson24 qor-text:textonly; do
    model=${queue#*:}
    queue=${queue%%:*}
    free_port >"$dir/socket-port-$queue"
    case $model in
      textonly) model=drv:///cupsfilters.drv/textonly.ppd ;;
      *) model=drv:///sample.drv/$model.ppd ;;
    esac
    driver_queue "$queue" "socket://127.0.0.1:$(cat "$dir/socket-port-$queue")" "$model"
  done
  mkdir -p "$dir/capture/qor-ps" "$dir/capture/qor-pcl"
  driver_queue qor-ps "capture:$dir/capture/qor-ps" drv:///sample.drv/generic.ppd
  driver_queue qor-pcl "capture:$dir/capture/qor-pcl" drv:///sample.drv/laserjet.ppd
  lpadmin -p qor-epson9 -c qor-dots && lpadmin -p qor-epson24 -c qor-dots
  lpadmin -p qor-ps -c qor-lasers && lpadmin -p qor-pcl -c qor-lasers
  lpadmin -p qor-raw -c qor-mixed && lpadmin -p qor-ps -c qor-mixed
  local class
  for class in qor-dots qor-lasers qor-mixed; do cupsenable "$class" && cupsaccept "$class"; done
}

case $command in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
