#!/usr/bin/env python3
"""Fails when a source file includes one from a layer it may not use, a pure layer includes Qt,
or a top-level folder of sources is no layer.

The layers, lowest first: facts/ <- numbers/ <- calculators/ and quickcalc/ <- platform/ <-
mainwindow/ and quickcalcwindow/ <- app/. Each layer lists the layers it may include besides its
own: never one above, and never one beside it (mainwindow/ does not include quickcalcwindow/,
calculators/ does not include quickcalc/). platform/ knows only the facts: neither the number
texts nor the tools. Every folder is one layer, wholly plain C++ (those below platform/) or wholly
on Qt; tests/, bench/ and tools/ sit above them all.

A file and its header count as one unit; no units include each other in a circle, in one folder
or across folders (the window includes the controls, never the other way round).

    check_layers.py [ROOT]      checks the tree at ROOT (default: this checkout)
    check_layers.py --self-test checks that a tree with wrong arrows is refused
"""

import os
import pathlib
import re
import sys
import tempfile

# Each layer, lowest first, with the layers below it that it may include.
ALLOWED = {
    "facts": set(),
    "numbers": {"facts"},
    "calculators": {"facts", "numbers"},
    "quickcalc": {"facts", "numbers"},
    "platform": {"facts"},
    "mainwindow": {"facts", "numbers", "calculators", "platform"},
    "quickcalcwindow": {"facts", "numbers", "quickcalc", "platform"},
    "app": {"facts", "numbers", "calculators", "quickcalc", "platform", "mainwindow",
            "quickcalcwindow"},
}

# The layers of plain C++: no Qt header.
PURE = {"facts", "numbers", "calculators", "quickcalc"}

# Top-level folders of sources that are no layer: they may include any layer.
ABOVE_THE_LAYERS = {"tests", "bench", "tools"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def includes(source):
    """The file's includes as (kind, header). The project root is a public include folder, so
    <app/application.h> finds the same file as "app/application.h": an include in angle brackets
    that names a folder of the tree counts as one in quotes."""
    found = []
    for kind, header in INCLUDE.findall(source.read_text(encoding="utf-8")):
        if kind == "<" and header.split("/", 1)[0] in (*ALLOWED, *ABOVE_THE_LAYERS):
            kind = '"'
        found.append((kind, header))
    return found


def table_points_down():
    """A layer may include only layers listed before it, so the table itself has no circle."""
    seen = set()
    for layer, below in ALLOWED.items():
        assert below <= seen, f"{layer} may include a layer not below it: {sorted(below - seen)}"
        seen.add(layer)


def sources(folder):
    return [s for s in sorted(folder.rglob("*")) if s.suffix in (".h", ".cpp")]


def build_tree(folder):
    """A build folder, or a folder of build folders (build/debug/, build/release/)."""
    return any(folder.glob("CMakeCache.txt")) or any(folder.glob("*/CMakeCache.txt"))


def unknown_folders(root):
    found = []
    for folder in sorted(root.iterdir()):
        name = folder.name
        if not folder.is_dir() or name.startswith(".") or build_tree(folder):
            continue
        if name in ALLOWED or name in ABOVE_THE_LAYERS or not sources(folder):
            continue
        found.append(f"{name}/: a folder of sources that is no layer")
    return found


def violations(root):
    found = []
    for layer, below in ALLOWED.items():
        for source in sources(root / layer):
            name = source.relative_to(root).as_posix()
            for kind, header in includes(source):
                if kind == "<":
                    if layer in PURE and re.match(r"Q[A-Za-z]*(/|$)", header):
                        found.append(f"{name}: pure C++ includes Qt <{header}>")
                    continue
                if "/" not in header:
                    continue  # beside the file, in its own folder
                target = header.split("/", 1)[0]
                if target == layer or target in below:
                    continue
                if target in ALLOWED:
                    found.append(f"{name}: includes {header}, a layer {layer}/ may not use")
                else:
                    found.append(f"{name}: includes {header}, from no layer")
    return found


def unit_includes(root, folders):
    """Each unit (a file and its header, by path without suffix) with the units it includes.

    A header named with a folder is found from the root, else beside the including file."""
    edges = {}
    for folder in folders:
        for source in sources(root / folder):
            unit = source.relative_to(root).with_suffix("").as_posix()
            for kind, header in includes(source):
                if kind != '"':
                    continue
                path = root / header
                if "/" not in header or header.split("/", 1)[0] not in folders:
                    path = source.parent / header
                target = pathlib.PurePosixPath(
                    os.path.normpath(path.relative_to(root).with_suffix("").as_posix())
                ).as_posix()
                if target != unit:
                    edges.setdefault(unit, set()).add(target)
    return edges


def circles(root):
    """Units that include each other in a circle, in any folder of sources or across them."""
    edges = unit_includes(root, [*ALLOWED, *sorted(ABOVE_THE_LAYERS)])
    found = []
    state = {}  # 1 while on the path, 2 once done

    def walk(unit, path):
        state[unit] = 1
        path.append(unit)
        for nxt in sorted(edges.get(unit, ())):
            if state.get(nxt) == 1:
                found.append("include circle: " + " -> ".join(path[path.index(nxt) :] + [nxt]))
            elif nxt not in state:
                walk(nxt, path)
        path.pop()
        state[unit] = 2

    for unit in sorted(edges):
        if unit not in state:
            walk(unit, [])
    return found


def self_test():
    table_points_down()
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        files = {
            # Wrong: up a layer, Qt in a pure layer, sideways, past platform/'s short list, from
            # no layer, a circle, and a folder of sources that is no layer.
            "facts/f.h": '#include "numbers/n.h"\n',
            "numbers/n.h": "#include <string>\n",
            "calculators/c.h": '#include "numbers/n.h"\n#include "platform/w.h"\n',
            "calculators/q.cpp": "#include <QString>\n",
            "calculators/side.cpp": '#include "quickcalc/engine.h"\n',
            "quickcalc/engine.cpp": '#include "quickcalcwindow/quickcalcwindow.h"\n',
            "quickcalc/view.cpp": '#include "facts/f.h"\n#include <QWidget>\n',
            "platform/w.h": '#include "calculators/c.h"\n#include "app/pictures.h"\n',
            "platform/w.cpp": '#include "platform/w.h"\n#include "platform/x.h"\n',
            "platform/x.cpp": '#include "platform/w.h"\n',
            "platform/keys.cpp": '#include "quickcalc/engine.h"\n#include "helpers/h.h"\n',
            "platform/numbers.cpp": '#include "numbers/n.h"\n',
            # Up a layer in angle brackets: the root is an include folder, so it reaches app/.
            "platform/sound.cpp": "#include <app/application.h>\n#include <boost/x.hpp>\n",
            "mainwindow/m.cpp": '#include "quickcalcwindow/q.h"\n#include "app/a.h"\n',
            "quickcalcwindow/q.cpp": '#include "calculators/c.h"\n',
            "helpers/h.cpp": "#include <string>\n",
            # Circles outside platform/: two units of app/, units beside each other in a
            # subfolder, and one through a test's helper.
            "app/start.cpp": '#include "app/start.h"\n#include "app/check.h"\n',
            "app/check.cpp": '#include "app/start.h"\n',
            "mainwindow/handlers/one.h": '#include "two.h"\n',
            "mainwindow/handlers/two.cpp": '#include "one.h"\n',
            "tests/gui/fixture.h": '#include "tests/gui/helpers.h"\n',
            "tests/gui/helpers.cpp": '#include "fixture.h"\n',
            # Right: every arrow each layer may draw, and what the check leaves alone.
            "platform/fine.cpp": '#include "facts/f.h"\n#include "fine.moc"\n',
            "mainwindow/fine.cpp": '#include "calculators/c.h"\n#include "platform/w.h"\n',
            "quickcalcwindow/fine.cpp": '#include "quickcalc/engine.h"\n#include "platform/w.h"\n',
            "app/a.h": '#include "mainwindow/m.h"\n#include "quickcalcwindow/q.h"\n'
            '#include "quickcalc/e.h"\n',
            "tests/t.cpp": '#include "app/a.h"\n#include "helpers/h.h"\n',
            "build/CMakeCache.txt": "",
            "build/moc_w.cpp": '#include "platform/w.h"\n',
            "out/release/CMakeCache.txt": "",
            "out/release/moc_w.cpp": '#include "platform/w.h"\n',
            ".hidden/x.cpp": "",
        }
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        expected = [
            "facts/f.h: includes numbers/n.h, a layer facts/ may not use",
            "calculators/c.h: includes platform/w.h, a layer calculators/ may not use",
            "calculators/q.cpp: pure C++ includes Qt <QString>",
            "calculators/side.cpp: includes quickcalc/engine.h, a layer calculators/ may not use",
            "quickcalc/engine.cpp: includes quickcalcwindow/quickcalcwindow.h,"
            " a layer quickcalc/ may not use",
            "quickcalc/view.cpp: pure C++ includes Qt <QWidget>",
            "platform/w.h: includes calculators/c.h, a layer platform/ may not use",
            "platform/w.h: includes app/pictures.h, a layer platform/ may not use",
            "platform/keys.cpp: includes quickcalc/engine.h, a layer platform/ may not use",
            "platform/keys.cpp: includes helpers/h.h, from no layer",
            "platform/numbers.cpp: includes numbers/n.h, a layer platform/ may not use",
            "platform/sound.cpp: includes app/application.h, a layer platform/ may not use",
            "mainwindow/m.cpp: includes quickcalcwindow/q.h, a layer mainwindow/ may not use",
            "mainwindow/m.cpp: includes app/a.h, a layer mainwindow/ may not use",
            "quickcalcwindow/q.cpp: includes calculators/c.h, a layer quickcalcwindow/ may not use",
            "helpers/: a folder of sources that is no layer",
            "include circle: platform/w -> platform/x -> platform/w",
            "include circle: app/check -> app/start -> app/check",
            # The wrong arrows above also close circles across layers.
            "include circle: app/a -> mainwindow/m -> app/a",
            "include circle: calculators/c -> platform/w -> calculators/c",
            "include circle: mainwindow/handlers/one -> mainwindow/handlers/two"
            " -> mainwindow/handlers/one",
            "include circle: tests/gui/fixture -> tests/gui/helpers -> tests/gui/fixture",
        ]
        got = check(root)
        if sorted(got) != sorted(expected):
            print("self-test: expected", sorted(expected), "got", sorted(got), sep="\n")
            return 1
    print("self-test passed")
    return 0


def check(root):
    return unknown_folders(root) + violations(root) + circles(root)


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2])
    table_points_down()
    found = check(root)
    for line in found:
        print(line)
    if found:
        return 1
    print("every include is one its layer may use, and none goes round a circle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
