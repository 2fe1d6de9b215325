#!/usr/bin/env python3
"""Memory of the client with many visitor conversations open.

Starts the local server and the client (headless, logged on as 1001), opens
N visitor conversations through the server's control interface, waits until
the client has opened each one and its processes have settled, then sums the
proportional set size (PSS) of the client and of every browser-engine process
under it.

usage: python3 scripts/measure-conversations.py [--bin DIR] [--conversations N]

DIR defaults to build-rel/bin (scripts/run-client.sh builds it), else build/bin.
The client ini there names the server's HTTP port 18080, so that port must be free.
"""
import argparse
import os
import pathlib
import signal
import struct
import subprocess
import sys
import time
import urllib.request

HTTP = "http://127.0.0.1:18080"
OPERATOR = 1001
MSG_WEB_DIALOG = 0x4001
MSG_WEB_INFO = 0x2018  # the client asks for the visitor's card once its chat pane is open
ENGINE = "QtWebEngineProc"  # the helpers' name as /proc/PID/comm gives it


def http(path, body=None):
    request = urllib.request.Request(HTTP + path, data=body, method="POST" if body is not None else "GET")
    with urllib.request.urlopen(request, timeout=10) as answer:
        return answer.read().decode()


def visitor_key(number):
    return f"MEASURE{number:04d}"


def open_conversation(number):
    # site, 4 zero bytes, key[32], state '1' (in conversation), name, third text, second key, first text
    key = visitor_key(number).encode()
    texts = "\x02".join([f"访客{number}", "measure", f"SK{number:04d}", "first"]).encode("gbk")
    payload = struct.pack("<i", 3) + bytes(4) + key.ljust(32, b"\0") + b"1" + texts
    http(f"/control/inject?user={OPERATOR}&code={MSG_WEB_DIALOG:#x}", payload)


def keys_asked_about(received):
    """Visitor keys in the MSG_WEB_INFO frames of a /control/received answer."""
    keys = set()
    for line in received.splitlines():
        code, _, payload = line.partition(" ")
        if int(code, 16) == MSG_WEB_INFO:
            keys.add(bytes.fromhex(payload).rstrip(b"\0").decode())
    return keys


def until(what, condition, seconds):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            sys.exit(f"gave up waiting for {what}")
        time.sleep(0.5)


def descendants(root):
    children = {}
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        stat = read(entry / "stat")
        if not stat:
            continue
        parent = int(stat.rsplit(")", 1)[1].split()[1])
        children.setdefault(parent, []).append(int(entry.name))
    found, open_ = [], [root]
    while open_:
        for child in children.get(open_.pop(), []):
            found.append(child)
            open_.append(child)
    return found


def read(path):
    """The text of a /proc file, empty for a process that has just ended."""
    try:
        return pathlib.Path(path).read_text()
    except OSError:
        return ""


def kib(pid, *fields):
    values = {}
    for line in read(f"/proc/{pid}/smaps_rollup").splitlines():
        name, _, rest = line.partition(":")
        values[name] = rest.split()[0] if rest.split() else "0"
    return sum(int(values.get(field, 0)) for field in fields)


def helpers_of(client):
    return [pid for pid in descendants(client) if read(f"/proc/{pid}/comm").strip() == ENGINE]


# PSS shares each page among the processes mapping it, other programs' ones
# included (Qt WebEngine's library is large); private memory is the processes' own.
PRIVATE = ("Private_Clean", "Private_Dirty")


def memory(client):
    helpers = helpers_of(client)
    return {"helpers": len(helpers), "client_pss": kib(client, "Pss"), "client_rss": kib(client, "Rss"),
            "helpers_pss": sum(kib(pid, "Pss") for pid in helpers),
            "private": kib(client, *PRIVATE) + sum(kib(pid, *PRIVATE) for pid in helpers)}


def settled(client, seconds):
    """Samples every 2 s until the helper count holds and the total moves less than 2% four times running.

    On a busy machine it may never hold that still: then the last sample, marked."""
    samples, deadline = [], time.monotonic() + seconds
    while True:
        samples.append(memory(client))
        last = samples[-4:]
        totals = [s["client_pss"] + s["helpers_pss"] for s in last]
        steady = len(last) == 4 and len({s["helpers"] for s in last}) == 1 and max(totals) - min(totals) < 0.02 * max(totals)
        if steady or time.monotonic() > deadline:
            return dict(samples[-1], note="" if steady else " (still moving when measured)")
        time.sleep(2)


def main():
    source = pathlib.Path(__file__).resolve().parent.parent
    default_bin = source / "build-rel/bin" if (source / "build-rel/bin/VekClient").exists() else source / "build/bin"
    options = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    options.add_argument("--bin", type=pathlib.Path, default=default_bin)
    options.add_argument("--conversations", type=int, default=100)
    arguments = options.parse_args()

    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen", VEK_PASSWORD="1234")
    if os.getuid() == 0:
        environment["QTWEBENGINE_DISABLE_SANDBOX"] = "1"  # Chromium's sandbox refuses to start as root
    server = subprocess.Popen([arguments.bin / "vekserver", "--no-demo", "--http-port", "18080", "--file-port", "18081",
                               "--talk-port", "18082"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    client = None
    try:
        # "vekserver tcp=P http=Q ..."
        tcp = server.stdout.readline().split()[1].removeprefix("tcp=")
        client = subprocess.Popen([arguments.bin / "VekClient", "--server", "127.0.0.1", "--port", tcp, "--user",
                                   str(OPERATOR)], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        until("the logon", lambda: str(OPERATOR) in http("/control/online").split(), 60)
        idle = settled(client.pid, 120)

        for number in range(1, arguments.conversations + 1):
            open_conversation(number)
        wanted, asked = {visitor_key(n) for n in range(1, arguments.conversations + 1)}, set()

        def all_open():
            asked.update(keys_asked_about(http(f"/control/received?user={OPERATOR}")))
            return wanted <= asked

        until(f"{arguments.conversations} conversations to open", all_open, 300)
        busy = settled(client.pid, 300)
        for name, sample in (("logged on", idle), (f"{arguments.conversations} conversations", busy)):
            total = sample["client_pss"] + sample["helpers_pss"]
            print(f"{name}: {sample['helpers']} engine processes; client PSS {sample['client_pss'] // 1024} MB "
                  f"(RSS {sample['client_rss'] // 1024} MB), engine processes' PSS {sample['helpers_pss'] // 1024} MB, "
                  f"total PSS {total // 1024} MB, total private {sample['private'] // 1024} MB{sample['note']}")
    finally:
        if client:
            client.send_signal(signal.SIGTERM)
            client.wait(30)
        try:
            http("/control/shutdown", b"")
        except OSError:
            pass
        server.wait(30)


if __name__ == "__main__":
    main()
