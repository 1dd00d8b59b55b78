#!/usr/bin/env python3
"""Invoice reading: exact fields per field kind, speed on two cores, and peak memory.

    python3 bench/invoice.py --build build --set tests/core/invoice/fixtures/invoices

Over the invoice set (each NAME.json beside its images), the clean pages (NAME.png) and the degraded photos
(NAME-photo.jpg) are read by build/bench/moltrax_bench_invoice, whose fields are compared with NAME.json after
blanks and case; it prints the share of exact fields per kind, and beside it the share whose value stands among the
words read at all, which tells a reading fault from a rules fault. Then, on cores 0 and 1 only (taskset), a
12-megapixel photo made from the first clean page and a PDF with a text layer (NAME-text.pdf) are each read several
times: the time to read inside the program and the whole run's wall time, median of the runs; and each run's peak
memory (the maximum resident set of the process, from wait4).
"""
import argparse
import glob
import os
import re
import statistics
import subprocess
import sys
import tempfile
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


def twelve_megapixel_photo(clean, folder):
    """The page as a phone takes it: 4000 x 3000, a little turned and in perspective, lit unevenly, soft, JPEG 60."""
    photo = os.path.join(folder, "photo-12mp.jpg")
    subprocess.run(["convert", clean, "-resize", "2300x3250", "-bordercolor", "gray60", "-border", "8",
                    "-background", "gray35", "-rotate", "-3",
                    "-virtual-pixel", "background", "-distort", "Perspective",
                    "0,0 40,30  %w,0 %[fx:w-10],0  0,%h 0,%h  %w,%h %w,%[fx:h-40]",
                    "-gravity", "center", "-extent", "3000x4000",
                    "(", "-size", "3000x4000", "gradient:gray100-gray70", ")", "-compose", "multiply",
                    "-composite", "-blur", "0x1.2", "-quality", "60", photo], check=True)
    return photo


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--set", required=True, help="the folder of the invoice set")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--today", default=None, help="the day the set's dates are checked against")
    parser.add_argument("--verbose", action="store_true", help="print every field that was not read exactly")
    args = parser.parse_args()
    program = os.path.join(args.build, "bench", "moltrax_bench_invoice")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    extra = ["--today", args.today] if args.today else []

    expected = sorted(glob.glob(os.path.join(args.set, "*.json")))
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

    with tempfile.TemporaryDirectory() as scratch:
        clean = kinds["clean images"][0]
        photo = twelve_megapixel_photo(clean, scratch)
        size = subprocess.run(["identify", "-format", "%wx%h", photo], capture_output=True, text=True).stdout
        for label, file in (("12-megapixel photo (" + size + ")", photo),
                            ("PDF with text", kinds["PDFs with text"][0])):
            if not os.path.exists(file):
                continue
            reads, walls, peaks = [], [], []
            for _ in range(args.runs):
                code, out, err, wall, peak = measured(["taskset", "-c", CORES, program] + extra + [file], env)
                if code != 0:
                    print(f"{label}: failed: {out}{err}")
                    break
                reads += read_ms(out)
                walls.append(wall)
                peaks.append(peak)
            if reads:
                print(f"{label} on cores {CORES}: read in {statistics.median(reads)} ms (median of {len(reads)}), "
                      f"whole run {statistics.median(walls):.2f} s, peak memory {max(peaks):.0f} MiB")


if __name__ == "__main__":
    main()
