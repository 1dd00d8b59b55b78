#!/usr/bin/env python3
"""Invoice reading: exact fields per field kind, speed on two cores, and peak memory.

    python3 bench/invoice.py --build build

Over the invoice set the build makes (build/tests/invoices/set: each NAME.json beside its images, context.json for
the day and date order it was made for), every clean page (NAME.png), degraded phone photo (NAME-photo.jpg, 12
megapixels), PDF with a text layer (NAME-text.pdf) and without one (NAME-scan.pdf) is read by
build/bench/moltrax_bench_invoice, whose fields are compared with NAME.json after blanks and case: the share of exact
fields per kind, and beside it the share whose value stands among the words read at all, which tells a reading fault
from a rules fault. Then, on cores 0 and 1 only (taskset), photos and PDFs with text of each layout are read several
times: the time to read inside the program (median), the whole run's wall time, and its peak memory (the maximum
resident set of the process).
"""
import argparse
import glob
import json
import os
import re
import statistics
import subprocess
import sys
import time

CORES = "0,1"


def run(command, env=None):
    """Runs `command`; its output, wall seconds and peak resident memory in MiB."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, text=True)
    stdout, stderr = process.communicate()
    wall = time.perf_counter() - start
    return process.returncode, stdout, stderr, wall


def measured(command, env=None):
    """Runs `command` in a child of its own so that its peak memory is its own; output, wall time, peak MiB."""
    wrapper = [sys.executable, "-c",
               "import os,resource,subprocess,sys,time\n"
               "t=time.perf_counter();p=subprocess.run(sys.argv[1:],capture_output=True,text=True)\n"
               "w=time.perf_counter()-t\n"
               "m=resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss/1024\n"
               "sys.stdout.write(p.stdout);sys.stderr.write(p.stderr)\n"
               "print(f'@@ {p.returncode} {w:.4f} {m:.1f}')"] + command
    code, stdout, stderr, _ = run(wrapper, env)
    last = stdout.rstrip().splitlines()[-1]
    _, rc, wall, peak = last.split()
    return int(rc), stdout[: stdout.rfind("@@")], stderr, float(wall), float(peak)


def read_ms(output):
    return [int(m) for m in re.findall(r"\t(\d+) ms read", output)]


def megapixels(file):
    """", 12.0 MP" for a JPEG, from its frame header; empty for anything else."""
    if not file.endswith(".jpg"):
        return ""
    data = open(file, "rb").read()
    i = 2
    while i + 9 < len(data):
        marker, length = data[i + 1], int.from_bytes(data[i + 2:i + 4], "big")
        if marker in (0xC0, 0xC1, 0xC2):
            h, w = int.from_bytes(data[i + 5:i + 7], "big"), int.from_bytes(data[i + 7:i + 9], "big")
            return f", {w}x{h}, {w * h / 1e6:.1f} MP"
        i += 2 + length
    return ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--set", help="the folder of the invoice set (default: the build's)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--verbose", action="store_true", help="print every field that was not read exactly")
    args = parser.parse_args()
    program = os.path.join(args.build, "bench", "moltrax_bench_invoice")
    args.set = args.set or os.path.join(args.build, "tests", "invoices", "set")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    # The day and the order of day and month the set was made for.
    context = json.load(open(os.path.join(args.set, "context.json")))
    extra = ["--today", context["today"]] + (["--day-first"] if context.get("dayOrder") == "day-first" else [])

    expected = sorted(f for f in glob.glob(os.path.join(args.set, "*.json")) if not f.endswith("context.json"))
    names = [os.path.splitext(os.path.basename(e))[0] for e in expected]
    kinds = {
        "clean images": [os.path.join(args.set, n + ".png") for n in names],
        "degraded photos": [os.path.join(args.set, n + "-photo.jpg") for n in names],
        "PDFs with text": [os.path.join(args.set, n + "-text.pdf") for n in names],
        "PDFs without text": [os.path.join(args.set, n + "-scan.pdf") for n in names],
    }
    print(f"{len(names)} invoices in {args.set}\n")
    for kind, files in kinds.items():
        files = [f for f in files if os.path.exists(f)]
        if not files:
            continue
        code, out, err, wall, peak = measured([program, "--expect"] + extra + files, env)
        table = out[out.rfind("\nfield\t"):].strip()
        times = read_ms(out)
        print(f"== {kind}: {len(files)} files, {statistics.median(times) if times else 0:.0f} ms each (median), "
              f"peak {peak:.0f} MiB for the whole run")
        if args.verbose:
            print(out[: out.rfind("\nfield\t")])
        print(table + "\n")

    # One of each layout: the set's photos are 12 megapixels, as a phone takes them.
    timed = [("photo", f) for f in kinds["degraded photos"][:3]] + [("PDF with text", f)
                                                                   for f in kinds["PDFs with text"][:3]]
    for label, file in timed:
        if not os.path.exists(file):
            continue
        reads, walls, peaks = [], [], []
        for _ in range(args.runs):
            code, out, err, wall, peak = measured(["taskset", "-c", CORES, program] + extra + [file], env)
            if code != 0:
                print(f"{file}: failed: {out}{err}")
                break
            reads += read_ms(out)
            walls.append(wall)
            peaks.append(peak)
        if reads:
            size = megapixels(file)
            print(f"{os.path.basename(file)} ({label}{size}) on cores {CORES}: read in {statistics.median(reads)} ms "
                  f"(median of {len(reads)}), whole run {statistics.median(walls):.2f} s, peak {max(peaks):.0f} MiB")


if __name__ == "__main__":
    main()
