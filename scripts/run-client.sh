#!/usr/bin/env bash
# Builds the client optimised, starts the local server in demo mode on free
# ports and runs the client against it as operator 1001. The server stops when
# the client exits.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# What a user runs: optimised and without the sanitizers of the test build, in its own folder.
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEK_SANITIZE=OFF >/dev/null
cmake --build build-rel -j"$(nproc)" --target VekClient VekUpdate vekserver robotseed vek_runtime_data vek_client_ini
bin=build-rel/bin

launcher=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if command -v xvfb-run >/dev/null; then
    echo "No display: running the client on a virtual X display (xvfb-run); its window is not visible."
    launcher=(xvfb-run -a)
  else
    echo "The client needs a display: run this from a desktop session (X11 or Wayland), or install xvfb." >&2
    exit 1
  fi
fi

# The main window's browser panes run Chromium, whose sandbox refuses to start as root.
if [ "$(id -u)" = 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

ports=$(mktemp)
# The client ini's page addresses name HTTP port 18080, its file relay port 18081, its talk relay 18082.
"$bin/vekserver" --demo --http-port 18080 --file-port 18081 --talk-port 18082 >"$ports" &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$ports"' EXIT
# Its first stdout line names the ports: "vekserver tcp=P http=Q file=R talk=T visitors=A".
for _ in $(seq 100); do
  line=$(head -n1 "$ports")
  [ -n "$line" ] || ! kill -0 "$server" 2>/dev/null && break
  sleep 0.1
done
tcp=$(sed -n 's/^vekserver tcp=\([0-9]*\) http=[0-9]* .*$/\1/p' <<<"$line")
if [ -z "$tcp" ]; then
  echo "The local server did not start." >&2
  exit 1
fi
echo "Local server: $line"

# The demo visitors ask about delivery, freight and invoices: the robot knows the answers and is on.
"$bin/robotseed" 1001
VEK_PASSWORD=1234 "${launcher[@]}" "$bin/VekClient" --server 127.0.0.1 --port "$tcp" --user 1001
