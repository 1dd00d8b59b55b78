#!/usr/bin/env python3
"""Start-up and idle cost of Moltrax beside a minimal Qt Widgets window.

Run it on a display, for example:
    xvfb-run -a -s "-screen 0 1600x1000x24" python3 bench/startup.py --build build

Each program is started many times, interleaved, by bench/startup/firstframe, which times from just before the
process starts to the first damage the X server reports on its window: the first frame of its pixels on the
screen, measured from outside the same way for every program. The yardstick is a window with a label at 400x200;
the same window at the size of Moltrax's main window is measured beside it, to show how much of the difference is
the window's size alone. Then one Moltrax is left idle, its chat tab never shown, to read its memory (PSS of the
whole process tree) 20 s after start, its main thread's wake-ups a second and the CPU share of the whole tree, the
time on a CPU summed from every thread's schedstat (exact, unlike tick-sampled utime). The same is read for the
yardstick window with no timer, from the same run: the floor of an idle Qt window on this machine.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time


# The main window's size in pixels.
MAIN_WINDOW_SIZE = "1029x646"


def first_paint(command, env, stamp, timeout=30.0):
    if os.path.exists(stamp):
        os.remove(stamp)
    start = time.monotonic_ns()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                with open(stamp) as f:
                    text = f.read().strip()
                if text:
                    return (int(text) - start) / 1e6, proc
            except FileNotFoundError:
                pass
            if proc.poll() is not None:
                raise RuntimeError(f"{command[0]} ended with {proc.returncode} before its first paint")
            time.sleep(0.001)
        raise RuntimeError(f"{command[0]} did not paint within {timeout} s")
    except BaseException:
        stop(proc)
        raise


def first_frame(firstframe, command, env):
    """Milliseconds from the start to the first frame on the screen; the program is ended after it."""
    done = subprocess.run([firstframe] + command, env=env, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise RuntimeError(done.stderr.strip())
    return float(done.stdout.strip())


def tree(pid):
    """The process and all its descendants."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(entry))
            except OSError:
                pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


def stop(proc):
    for p in reversed(tree(proc.pid)):
        try:
            os.kill(p, signal.SIGKILL)
        except ProcessLookupError:
            pass
    proc.wait()


def pss_kib(pid):
    total = 0
    for p in tree(pid):
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def cpu_ns(pid):
    """Time on a CPU of every thread of the process tree, in nanoseconds."""
    total = 0
    for p in tree(pid):
        try:
            for task in os.listdir(f"/proc/{p}/task"):
                with open(f"/proc/{p}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
        except OSError:
            pass
    return total


def main_thread_switches(pid):
    counts = {}
    with open(f"/proc/{pid}/task/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            counts[key] = value.strip()
    return int(counts["voluntary_ctxt_switches"]) + int(counts["nonvoluntary_ctxt_switches"])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the build folder")
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--idle", type=float, default=60.0, help="seconds of idle measurement (0: none)")
    args = parser.parse_args()
    moltrax = os.path.join(args.build, "app", "moltrax")
    minimal = os.path.join(args.build, "bench", "startup_minimal")
    firstframe = os.path.join(args.build, "bench", "firstframe")
    for program in (moltrax, minimal, firstframe):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing: build the targets moltrax, startup_minimal and firstframe first")

    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        env.pop("QTWEBENGINE_CHROMIUM_FLAGS", None)
        env["MOLTRAX_FIRST_PAINT_STAMP"] = stamp = os.path.join(home, "stamp")
        programs = {
            "minimal": [minimal],
            "minimal at Moltrax's size": [minimal, MAIN_WINDOW_SIZE],
            "moltrax": [moltrax],
        }
        times = {name: [] for name in programs}
        for _ in range(args.runs):
            for name, command in programs.items():
                times[name].append(first_frame(firstframe, command, env))
        a, same, b = (statistics.median(times[name]) for name in programs)
        print(f"first frame on the screen, median of {args.runs}: minimal Qt window {a:.1f} ms, Moltrax {b:.1f} ms, "
              f"ratio {b / a:.2f}")
        print(f"  the minimal window at Moltrax's size ({MAIN_WINDOW_SIZE}): {same:.1f} ms, "
              f"Moltrax's ratio to it {b / same:.2f}")

        if args.idle <= 0:
            return
        _, proc = first_paint([moltrax], env, stamp)
        try:
            time.sleep(20)
            print(f"PSS of the process tree 20 s after start, the chat tab never shown: "
                  f"{pss_kib(proc.pid) / 1024:.1f} MiB ({len(tree(proc.pid))} processes)")
            idle("Moltrax", proc, args.idle)
        finally:
            stop(proc)
        _, proc = first_paint([minimal], env, stamp)
        try:
            idle("the minimal window with no timer", proc, args.idle)
        finally:
            stop(proc)


def idle(name, proc, seconds):
    used, switches = cpu_ns(proc.pid), main_thread_switches(proc.pid)
    time.sleep(seconds)
    used = cpu_ns(proc.pid) - used
    switches = main_thread_switches(proc.pid) - switches
    print(f"idle over {seconds:.0f} s, {name}: main thread {switches / seconds:.1f} wake-ups a second, "
          f"process tree {100.0 * used / 1e9 / seconds:.3f}% of a core")


if __name__ == "__main__":
    main()
