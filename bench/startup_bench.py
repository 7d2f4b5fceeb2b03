"""Start-up time (launch to window mapped) and peak resident memory of Halvenor next to
the same window written as a naive Qt program, launched in turn on one Xvfb + openbox
desktop with a D-Bus session bus, as a desktop session has.

Usage: startup_bench.py PROGRAM NAIVE_WINDOW [RUNS [OTHER_PROGRAM...]]

Each OTHER_PROGRAM is another build of Halvenor (its window has the same title), to
compare two branches against each other and against the naive window in one run."""

import os
import statistics
import subprocess
import sys
import time

# The desktop helpers are read from the source tree, where no compiled copy is left.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "desktop"))
from desktop_session import DesktopSession  # noqa: E402


def peak_resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM")


def launch_once(desktop, command, title):
    # The window manager lists a window in _NET_CLIENT_LIST when it maps it; -spy prints
    # each change as it happens, so the moment is not bound to a polling interval.
    spy = subprocess.Popen(["xprop", "-root", "-spy", "_NET_CLIENT_LIST"], env=desktop.env,
                           stdout=subprocess.PIPE, text=True)
    spy.stdout.readline()  # the list as it is before the launch
    started = time.perf_counter()
    process = subprocess.Popen(command, env=desktop.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    spy.stdout.readline()
    mapped = time.perf_counter()
    spy.terminate()
    spy.wait()
    window = desktop.window_named(title)
    time.sleep(0.3)  # let the first paint finish before reading the peak
    peak = peak_resident_kib(process.pid)
    desktop.run(["xdotool", "windowclose", str(window)])
    process.terminate()
    process.wait(timeout=10)
    return (mapped - started) * 1000.0, peak


def main():
    program, naive = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    others = [(f"other {i + 1}", [path], "Halvenor") for i, path in enumerate(sys.argv[4:])]
    contenders = [("halvenor", [program], "Halvenor"), ("naive", [naive], "Naive")] + others
    results = {name: ([], []) for name, _, _ in contenders}
    with DesktopSession(session_bus=True) as desktop:
        for _, command, title in contenders:  # warm the caches once for each
            launch_once(desktop, command, title)
        for _ in range(runs):
            for name, command, title in contenders:
                milliseconds, kib = launch_once(desktop, command, title)
                results[name][0].append(milliseconds)
                results[name][1].append(kib)
    medians = {name: (statistics.median(times), statistics.median(peaks))
               for name, (times, peaks) in results.items()}
    for name, (milliseconds, kib) in medians.items():
        print(f"{name:10} start-up {milliseconds:7.1f} ms   peak resident {kib / 1024:6.1f} MiB"
              f"   (median of {runs})")
    for name, _, _ in contenders:
        if name != "naive":
            time_ratio = medians[name][0] / medians["naive"][0]
            memory_ratio = medians[name][1] / medians["naive"][1]
            print(f"{name} / naive: start-up {time_ratio:.2f}x   peak resident {memory_ratio:.2f}x")


if __name__ == "__main__":
    main()
