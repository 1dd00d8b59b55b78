#!/usr/bin/env python3
"""Prints which room includes which, top to bottom, and fails on an include that reaches up or sideways.

A room is a folder of the core, of ui/ or of app/. Each may include only the rooms listed below for it; a new
room must be added here, which is where its place in the graph is decided."""
import pathlib
import re
import sys
from collections import defaultdict

CORE_BASE = ["core/records", "core/model/common"]
BELOW_SERVICE = CORE_BASE + ["core/model/service"]
BELOW_HISTORY = BELOW_SERVICE + ["core/model/history"]
CORE = BELOW_HISTORY + ["core/model/projects", "core/model/alert", "core/model/gas", "core/model/fuel",
                        "core/model/plan", "core/model/parts", "core/model/costs", "core/model/imports",
                        "core/model/invoice"]
PLATFORM = CORE + ["ui/platform"]
BELOW_WINDOWS = PLATFORM + ["ui/forms", "ui/state", "ui/report"]
ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
# Every other folder of ui/ is a window room, as ui/CMakeLists.txt builds them.
WINDOWS = sorted(f"ui/{folder.name}" for folder in (ROOT / "ui").iterdir()
                 if folder.is_dir() and folder.name not in ("platform", "forms", "state", "report"))

ALLOWED = {
    "core/records": [],
    "core/model/common": ["core/records"],
    "core/model/projects": CORE_BASE,
    "core/model/service": CORE_BASE,
    "core/model/alert": CORE_BASE,
    "core/model/gas": CORE_BASE,
    "core/model/history": BELOW_SERVICE,
    "core/model/fuel": BELOW_HISTORY,
    "core/model/costs": BELOW_HISTORY + ["core/model/fuel"],
    # A part's price is an expense, its receipts the expense's.
    "core/model/parts": BELOW_HISTORY + ["core/model/fuel", "core/model/costs"],
    # The plan lists the expenses that come round and the parts that wear beside its items.
    "core/model/plan": BELOW_HISTORY + ["core/model/fuel", "core/model/costs", "core/model/parts"],
    # Another tracker's history goes into the fuel log, the service files and the costs.
    "core/model/imports": BELOW_HISTORY + ["core/model/fuel", "core/model/costs"],
    # Invoice lines are service cost lines in the making.
    "core/model/invoice": BELOW_HISTORY + ["core/model/fuel", "core/model/costs"],
    "ui/platform": CORE,
    "ui/forms": PLATFORM,
    "ui/state": PLATFORM,
    "ui/report": PLATFORM + ["ui/forms", "ui/state"],
    **{window: BELOW_WINDOWS for window in WINDOWS},
    "app/cli": BELOW_WINDOWS,
    "app": BELOW_WINDOWS + WINDOWS + ["app/cli"],
}
# Top to bottom, for the printout.
ORDER = ["app", "app/cli", *WINDOWS, "ui/report", "ui/forms", "ui/state", "ui/platform", "core/model/invoice",
         "core/model/plan", "core/model/imports", "core/model/parts", "core/model/costs", "core/model/fuel",
         "core/model/history", "core/model/projects", "core/model/alert", "core/model/gas",
         "core/model/service", "core/model/common", "core/records"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:core|ui|app)/[^"]+)"', re.MULTILINE)


def room_of(path: str) -> str | None:
    """The longest room that holds `path`; a plugin below a room (ui/platform/webengine) belongs to it."""
    best = None
    for room in ALLOWED:
        if path.startswith(room + "/") and (best is None or len(room) > len(best)):
            best = room
    return best


def main() -> int:
    root = ROOT
    edges = defaultdict(lambda: defaultdict(int))
    wrong = []
    unknown = set()
    for top in ("core", "ui", "app"):
        for file in sorted((root / top).rglob("*")):
            if file.suffix not in (".h", ".cpp"):
                continue
            source = file.relative_to(root).as_posix()
            room = room_of(source)
            if room is None:
                unknown.add(source)
                continue
            for target in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
                other = room_of(target)
                if other is None:
                    unknown.add(target)
                elif other != room:
                    edges[room][other] += 1
                    if other not in ALLOWED[room]:
                        wrong.append(f"{source} includes {target}: {room} may not include {other}")
    for room in ORDER:
        if edges[room]:
            targets = ", ".join(f"{other} ({edges[room][other]})" for other in ORDER if other in edges[room])
            print(f"{room} -> {targets}")
    for name in sorted(unknown):
        wrong.append(f"{name} is in no room: give its folder a place in scripts/include-graph.py")
    for line in wrong:
        print(f"include-graph: {line}", file=sys.stderr)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
