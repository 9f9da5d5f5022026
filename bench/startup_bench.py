#!/usr/bin/env python3
"""Start-up time and memory of the desktop program on a real X display.

Starts one virtual X server (xvfb-run -a -s "-screen 0 1280x1024x24") and, inside it,
starts torvane several times, each with a fresh settings folder (TORVANE_CONFIG_DIR) and
message boxes written to a file in it (TORVANE_MESSAGE_LOG), QT_QPA_PLATFORM unset, so
the real xcb platform is used. Two scenarios: no file, and a clone file as the only
argument (a copy of the shipped initial clone file unless --file names another).

For each run it measures
  - the time from starting the process to the main window being mapped: a separate X
    connection listens for MapNotify events on the root window (no polling; the window is
    the first top-level, non-override-redirect window mapped with _NET_WM_PID equal to the
    started process and a title containing --title), so the granularity is that of the
    event arriving, well under a millisecond; alongside, the time the process spent on a
    CPU by then (/proc/PID/task/*/schedstat), which a busy machine does not inflate;
  - with a clone file, the time until the main window's title names the file (the window
    is shown first and the file opened after; watched through PropertyNotify on WM_NAME);
  - the peak resident memory (VmHWM in /proc/PID/status), read after the window has been
    shown (and the file opened) and the program has been idle for --idle seconds.
Each run is then ended with SIGTERM (the program closes its windows, saves its settings
and exits 0); the exit code is checked and the clone file must be unchanged. The first
run of each scenario warms the caches and is left out of the figures.

Targets (medians of the warm runs): mapped window under 100 ms, peak RSS under 60 MiB.
The exit code is 0 whatever the figures: this is a benchmark, not a test.

    python3 bench/startup_bench.py [BUILD_FOLDER] [--runs N] [--file CLONE_FILE]
                                   (default BUILD_FOLDER: build, relative to the repository)
"""
import argparse
import os
import select
import shutil
import signal
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INSIDE_FLAG = "--inside-xvfb"
XVFB_ARGS = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"]
TARGET_MS = 100.0
TARGET_MIB = 60.0

# X11 core protocol numbers used below.
OP_CHANGE_WINDOW_ATTRIBUTES = 2
OP_INTERN_ATOM = 16
OP_GET_PROPERTY = 20
CW_EVENT_MASK = 0x800
SUBSTRUCTURE_NOTIFY_MASK = 0x80000
PROPERTY_CHANGE_MASK = 0x400000
MAP_NOTIFY = 19
PROPERTY_NOTIFY = 28
ATOM_WM_NAME = 39
ATOM_CARDINAL = 6


class XError(Exception):
    pass


def _pad(n):
    return (4 - n % 4) % 4


class XConnection:
    """The few requests needed to watch windows being mapped, on the raw X11 wire."""

    def __init__(self, display):
        host, _, rest = display.partition(":")
        if host not in ("", "unix"):
            raise XError("only local displays are supported: " + display)
        self.number = rest.split(".")[0]
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect("/tmp/.X11-unix/X" + self.number)
        self.buffer = b""
        self.sequence = 0
        self.events = []
        self._setup()

    def _cookie(self):
        path = os.environ.get("XAUTHORITY") or os.path.expanduser("~/.Xauthority")
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError:
            return b"", b""
        pos = 0
        while pos + 2 <= len(data):
            pos += 2  # address family
            fields = []
            for _ in range(4):  # address, display number, auth name, auth data
                (length,) = struct.unpack_from(">H", data, pos)
                fields.append(data[pos + 2:pos + 2 + length])
                pos += 2 + length
            _address, number, name, cookie = fields
            if number.decode() == self.number and name == b"MIT-MAGIC-COOKIE-1":
                return name, cookie
        return b"", b""

    def _setup(self):
        name, cookie = self._cookie()
        request = struct.pack("<BxHHHHxx", 0x6C, 11, 0, len(name), len(cookie))
        request += name + b"\0" * _pad(len(name)) + cookie + b"\0" * _pad(len(cookie))
        self.sock.sendall(request)
        head = self._read(8)
        status, _, _, _, extra = struct.unpack("<BBHHH", head)
        body = self._read(extra * 4)
        if status != 1:
            raise XError("X connection refused: " + body[:head[1]].decode(errors="replace"))
        vendor_length, = struct.unpack_from("<H", body, 16)
        formats = body[21]
        screens_at = 32 + vendor_length + _pad(vendor_length) + 8 * formats
        (self.root,) = struct.unpack_from("<I", body, screens_at)

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise XError("X server closed the connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def _packet(self):
        packet = self._read(32)
        if packet[0] == 1:  # a reply may carry more than 32 bytes
            (extra,) = struct.unpack_from("<I", packet, 4)
            packet += self._read(extra * 4)
        return packet

    def _request(self, opcode, detail, body):
        length = 1 + (len(body) + 3) // 4
        self.sock.sendall(struct.pack("<BBH", opcode, detail, length) + body + b"\0" * _pad(len(body)))
        self.sequence = (self.sequence + 1) & 0xFFFF
        return self.sequence

    def _reply(self, sequence):
        # Events that arrive before the reply are kept for next_event().
        while True:
            packet = self._packet()
            if packet[0] == 0:
                (seq,) = struct.unpack_from("<H", packet, 2)
                if seq == sequence:
                    raise XError("X error %d on request %d" % (packet[1], packet[10]))
                continue
            if packet[0] == 1:
                (seq,) = struct.unpack_from("<H", packet, 2)
                if seq == sequence:
                    return packet
                continue
            self.events.append(packet)

    def watch_root(self):
        seq = self._request(OP_CHANGE_WINDOW_ATTRIBUTES, 0,
                            struct.pack("<III", self.root, CW_EVENT_MASK, SUBSTRUCTURE_NOTIFY_MASK))
        # The round trip also makes sure the selection is in force before a program starts.
        self.net_wm_pid = self.intern_atom("_NET_WM_PID")
        return seq

    def watch_properties(self, window):
        """Property changes of another client's window; False when the window is gone."""
        self._request(OP_CHANGE_WINDOW_ATTRIBUTES, 0,
                      struct.pack("<III", window, CW_EVENT_MASK, PROPERTY_CHANGE_MASK))
        return self.property(window, ATOM_WM_NAME) is not None

    def intern_atom(self, name):
        raw = name.encode()
        seq = self._request(OP_INTERN_ATOM, 0, struct.pack("<Hxx", len(raw)) + raw)
        (atom,) = struct.unpack_from("<I", self._reply(seq), 8)
        return atom

    def property(self, window, atom, kind=0):
        """The property's raw value, or None when the window is gone or has none."""
        seq = self._request(OP_GET_PROPERTY, 0, struct.pack("<IIIII", window, atom, kind, 0, 1024))
        try:
            reply = self._reply(seq)
        except XError:
            return None
        fmt = reply[1]
        (count,) = struct.unpack_from("<I", reply, 16)
        if fmt == 0:
            return None
        return reply[32:32 + count * fmt // 8]

    def next_event(self, timeout):
        """The next event packet, or None after timeout seconds."""
        if self.events:
            return self.events.pop(0)
        if len(self.buffer) < 32:
            ready, _, _ = select.select([self.sock], [], [], timeout)
            if not ready:
                return None
        packet = self._packet()
        if packet[0] in (0, 1):  # stray error or reply: not an event
            return self.next_event(0)
        return packet

    def drain(self):
        """Forgets the events of earlier runs."""
        while self.next_event(0) is not None:
            pass

    def close(self):
        self.sock.close()


def wait_for_main_window(x, process, title, started, timeout, notes):
    """Seconds from start to the main window's MapNotify, the window, the scheduler times
    by then; (None, None, None) when no window came."""
    deadline = started + timeout
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            notes.append("no window within %.0f s" % timeout)
            return None, None, None
        event = x.next_event(min(left, 0.05))
        if event is None:
            if process.poll() is not None:
                notes.append("the program ended with %d before showing a window" % process.returncode)
                return None, None, None
            continue
        if event[0] & 0x7F != MAP_NOTIFY:
            continue
        mapped = time.monotonic()
        window, override_redirect = struct.unpack_from("<IB", event, 8)
        if override_redirect:
            continue
        pid_value = x.property(window, x.net_wm_pid, ATOM_CARDINAL)
        if not pid_value or struct.unpack_from("<I", pid_value)[0] != process.pid:
            continue
        name = (x.property(window, ATOM_WM_NAME) or b"").decode("latin-1")
        if title in name:
            return mapped - started, window, scheduler_ms(process.pid)
        notes.append("window %r mapped before the main window" % name)


def wait_for_title(x, process, window, needle, message_log, started, timeout, notes):
    """Seconds from start until the window's title holds needle (the program names the
    opened file there), or None; a message box (the file refused) ends the wait."""
    deadline = started + timeout
    if not x.watch_properties(window):
        notes.append("the main window went away")
        return None
    while True:
        # Read after each change, and once after the selection in case the change came first.
        name = (x.property(window, ATOM_WM_NAME) or b"").decode("latin-1")
        if needle in name:
            return time.monotonic() - started
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                notes.append("the title did not name the file within %.0f s: %r" % (timeout, name))
                return None
            event = x.next_event(min(left, 0.05))
            if event is None:
                if process.poll() is not None:
                    notes.append("the program ended with %d before opening the file" % process.returncode)
                    return None
                if os.path.exists(message_log) and os.path.getsize(message_log) > 0:
                    notes.append("a message box came instead of the file")
                    return None
                continue
            if event[0] & 0x7F == PROPERTY_NOTIFY and struct.unpack_from("<II", event, 4) == (window, ATOM_WM_NAME):
                break


def scheduler_ms(pid):
    """Time on the CPU and time waiting for it, all live threads summed, in ms."""
    on_cpu = waiting = 0
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                fields = f.read().split()
            on_cpu += int(fields[0])
            waiting += int(fields[1])
    except (OSError, IndexError, ValueError):
        return None
    return on_cpu / 1e6, waiting / 1e6


def peak_rss_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


def one_run(x, program, clone_file, args):
    run_dir = tempfile.mkdtemp(prefix="torvane-startup-")
    try:
        config = os.path.join(run_dir, "config")
        os.mkdir(config)
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)
        env["TORVANE_CONFIG_DIR"] = config
        env["TORVANE_MESSAGE_LOG"] = os.path.join(config, "messages.log")
        command = [program]
        original = None
        if clone_file:
            copy = os.path.join(run_dir, os.path.basename(clone_file))
            shutil.copyfile(clone_file, copy)
            with open(copy, "rb") as f:
                original = f.read()
            command.append(copy)

        x.drain()
        with open(os.path.join(run_dir, "output.txt"), "w+") as output:
            started = time.monotonic()
            try:
                process = subprocess.Popen(command, env=env, stdout=output, stderr=subprocess.STDOUT)
            except OSError as error:  # for one, a program being linked again right now
                return {"ms": None, "file_ms": None, "cpu_ms": None, "wait_ms": None, "rss_mib": None,
                        "ok": False, "notes": ["could not start: %s" % error]}
            try:
                notes = []
                seconds, window, sched = wait_for_main_window(x, process, args.title, started, args.timeout, notes)
                rss = file_seconds = None
                if seconds is not None and clone_file:
                    file_seconds = wait_for_title(x, process, window, os.path.basename(copy),
                                                  env["TORVANE_MESSAGE_LOG"], started, args.timeout, notes)
                if seconds is not None and (file_seconds is not None or not clone_file):
                    time.sleep(args.idle)
                    if process.poll() is None:
                        rss = peak_rss_kib(process.pid)
                    else:
                        notes.append("the program ended with %d while idle" % process.returncode)
                if process.poll() is None:
                    process.send_signal(signal.SIGTERM)
                try:
                    code = process.wait(args.timeout)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
                    code = None
                    notes.append("no exit within %.0f s of SIGTERM; killed" % args.timeout)
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
            output.seek(0)
            text = output.read().strip()
        if code not in (0, None):
            notes.append("exit code %d" % code)
        if code == 0 and not os.path.exists(os.path.join(config, "torvane.ini")):
            notes.append("no torvane.ini was written on the way out")
        log = env["TORVANE_MESSAGE_LOG"]
        if os.path.exists(log):
            with open(log) as f:
                notes.append("message boxes: " + f.read().strip().replace("\n", " | "))
        changed = False
        if original is not None:
            with open(copy, "rb") as f:
                changed = f.read() != original
            if changed:
                notes.append("the clone file was changed")
        if code != 0 and text:
            notes.append("output: " + text[-500:])
        return {"ms": None if seconds is None else seconds * 1000.0,
                "file_ms": None if file_seconds is None else file_seconds * 1000.0,
                "cpu_ms": sched[0] if sched else None,
                "wait_ms": sched[1] if sched else None,
                "rss_mib": None if rss is None else rss / 1024.0,
                "ok": seconds is not None and rss is not None and code == 0 and not changed,
                "notes": notes}
    finally:
        shutil.rmtree(run_dir, ignore_errors=True)


def scenario(x, name, program, clone_file, args):
    runs = []
    for i in range(args.runs):
        result = one_run(x, program, clone_file, args)
        label = "cold" if i == 0 else "warm"
        ms = "-" if result["ms"] is None else "%.1f ms" % result["ms"]
        rss = "-" if result["rss_mib"] is None else "%.1f MiB" % result["rss_mib"]
        cpu = "" if result["cpu_ms"] is None else " (on CPU %.1f ms, waiting for a CPU %.1f ms)" % (
            result["cpu_ms"], result["wait_ms"])
        opened = "" if result["file_ms"] is None else ", file named in the title %.1f ms" % result["file_ms"]
        print("  %-10s run %d (%s): window %s%s%s, peak RSS %s%s" %
              (name, i + 1, label, ms, cpu, opened, rss, "" if result["ok"] else "  FAILED"), flush=True)
        for note in result["notes"]:
            print("      " + note, flush=True)
        runs.append(result)
    return runs


def verdict(value, target):
    return "PASS" if value is not None and value < target else "FAIL"


def report(results):
    print()
    print("%-10s %5s %10s %10s %10s %10s %10s %12s  %-14s" %
          ("scenario", "runs", "median ms", "min ms", "max ms", "cpu ms", "file ms", "median MiB", "targets"))
    for name, runs in results:
        warm = runs[1:] if len(runs) > 1 else runs
        good = [r for r in warm if r["ok"]]
        times = [r["ms"] for r in good]
        sizes = [r["rss_mib"] for r in good]
        if not good:
            print("%-10s %2d/%-2d %10s %10s %10s %10s %10s %12s  %-14s" %
                  (name, 0, len(warm), "-", "-", "-", "-", "-", "-", "time FAIL, RSS FAIL"))
            continue
        cpus = [r["cpu_ms"] for r in good if r["cpu_ms"] is not None]
        med_c = "%.1f" % statistics.median(cpus) if cpus else "-"
        files = [r["file_ms"] for r in good if r["file_ms"] is not None]
        med_f = "%.1f" % statistics.median(files) if files else "-"
        med_t, med_m = statistics.median(times), statistics.median(sizes)
        print("%-10s %2d/%-2d %10.1f %10.1f %10.1f %10s %10s %12.1f  time %s, RSS %s" %
              (name, len(good), len(warm), med_t, min(times), max(times), med_c, med_f, med_m,
               verdict(med_t, TARGET_MS), verdict(med_m, TARGET_MIB)))
    print()
    print("runs: good warm runs / warm runs (the first, cold run of each scenario is left out)")
    print("cpu ms: median time the process spent on a CPU until its window was mapped (all threads);")
    print("        on a busy machine the time to the window is larger by the time spent waiting for a CPU")
    print("file ms: median time until the main window's title names the clone file (the file is opened)")
    print("targets: median time to mapped main window < %.0f ms, median peak RSS < %.0f MiB (warm)" %
          (TARGET_MS, TARGET_MIB))


def parse(argv):
    parser = argparse.ArgumentParser(description="Start-up time and peak memory of torvane under Xvfb.")
    parser.add_argument("build", nargs="?", default="build",
                        help="build folder holding torvane, relative to the repository root (default: build)")
    parser.add_argument("--runs", type=int, default=7, help="runs per scenario, the first discarded (default: 7)")
    parser.add_argument("--file", help="clone file for the second scenario (default: the build's initial clone file)")
    parser.add_argument("--idle", type=float, default=1.0, help="seconds idle after the window shows (default: 1)")
    parser.add_argument("--title", default="Torvane", help="text in the main window's title (default: Torvane)")
    parser.add_argument("--timeout", type=float, default=30.0, help="seconds to wait for the window or exit")
    parser.add_argument(INSIDE_FLAG, action="store_true", help=argparse.SUPPRESS)
    return parser.parse_args(argv)


def main(argv):
    args = parse(argv)
    if not args.inside_xvfb:
        # One X server for every run; this script runs again inside it.
        if shutil.which("xvfb-run") is None:
            print("xvfb-run is not installed")
            return 0
        command = XVFB_ARGS + [sys.executable, os.path.abspath(__file__), INSIDE_FLAG] + argv
        return subprocess.call(command)

    build = os.path.join(REPO, args.build)
    program = os.path.join(build, "torvane")
    clone_file = os.path.abspath(args.file) if args.file else os.path.join(build, "RB8826T_Initial.icf")
    for path in (program, clone_file):
        if not os.path.isfile(path):
            print("missing: " + path)
            return 0
    print("program: %s   display: %s   runs per scenario: %d" % (program, os.environ.get("DISPLAY"), args.runs))
    # One connection held for all runs: the X server resets when its last client leaves,
    # and a connection opened during that reset is refused.
    x = XConnection(os.environ["DISPLAY"])
    x.watch_root()
    try:
        results = [("no file", scenario(x, "no file", program, None, args)),
                   ("clone file", scenario(x, "clone file", program, clone_file, args))]
    finally:
        x.close()
    report(results)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
